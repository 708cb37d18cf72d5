// A save's entry in the station's journal stays until its papers are out.
// Another program of the station (this test program run again, on the
// test's database and journal) charges a student and is killed at a step of
// the save that comes once its entry was begun: halfway through writing the
// entry; with the entry whole and its COMMIT not at the server; and after
// the answer came, its receipt not sent yet (the outcome still held: the
// window has not printed). The next program of the station settles what it
// left truthfully and once, in words that say its program closed before its
// answer was known: recorded, said with its folio and that receipt printed
// again marked as a copy (it may have gone out already), where nothing else
// of it is drawn and naming the cashier who took the money (the receipt has
// no line for him), nothing written again and no cash asked; never sent, said once that it was left halfway
// and not recorded; sent and not recorded, said so once; and nothing is
// charged twice.
#include "caja_de_prueba.h"
#include "session/diario.h"
#include "session/dudas_propias.h"
#include "session/textos_duda.h"
#include "support/corte_conexion.h"
#include "support/dicho.h"
#include "support/marca_copia.h"
#include "support/programa_hijo.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <memory>

using namespace kelba;
using namespace kelba::cashier;

namespace {

// Where the other program is killed, and what the next program hears.
enum class Queda { Grabada, AMedias, NoGrabada };
struct CasoMuerte {
    const char* nombre;
    const char* paso;
    Queda queda;
};
const CasoMuerte kMuertes[] = {
    {"after its answer came, before its receipt was sent", "papeles", Queda::Grabada},
    {"halfway through writing its entry", "escritura", Queda::AMedias},
    {"its entry whole, its COMMIT not at the server", "commit", Queda::NoGrabada},
};

class EntradaHastaPapelesTest : public test::CajaDePruebaBase {
protected:
    // What a write cut short left in the journal's folder.
    static QStringList temporales() {
        return QDir(diario::Carpeta()).entryList({QStringLiteral(".~*.tmp")}, QDir::Files | QDir::Hidden);
    }

    static inline const QString kOtro = QStringLiteral("250101A09");
};
KELBA_DB_TEST_SUITE(EntradaHastaPapelesTest);

}  // namespace

TEST_P(EntradaHastaPapelesTest, TheNextProgramSettlesWhatAKilledProgramLeftOnce) {
    int n = 0;
    for (const CasoMuerte& caso : kMuertes) {
        SCOPED_TRACE(caso.nombre);
        const QString paso = QString::fromLatin1(caso.paso);
        const QString cred = QStringLiteral("250101A1%1").arg(++n);
        const int folio = 10 + n;
        // On PostgreSQL the other program's COMMIT is held by its link.
        const bool retenido = paso == QLatin1String("commit") && isPg();
        std::unique_ptr<test::CorteDeConexion> corte;
        if (retenido) {
            corte = std::make_unique<test::CorteDeConexion>(settings());
            corte->cortar(test::CorteDeConexion::Momento::CommitRetenido, "huellas_grabacion");
        }
        {
            test::ProgramaHijo otro(QStringLiteral("ObraDeOtroPrograma.*"), QStringLiteral("%1:%2:%3").arg(paso, cred).arg(folio),
                                    retenido ? corte->ajustes() : settings(), tmp.filePath(QStringLiteral("pasos-%1").arg(n)));
            if (retenido) {
                const QDeadlineTimer hasta(60000);
                while (!corte->cortado() && !hasta.hasExpired()) QThread::msleep(20);
                ASSERT_TRUE(corte->cortado()) << otro.dicho().toStdString();
            } else {
                ASSERT_TRUE(otro.esperar(QStringLiteral("EN ") + paso)) << otro.dicho().toStdString();
            }
            if (caso.queda == Queda::Grabada) {
                EXPECT_TRUE(otro.dicho().contains(QStringLiteral("RESPUESTA Grabada"))) << otro.dicho().toStdString();
                EXPECT_EQ(dudas::EnElDiario().size(), 1) << "its entry left before its papers were out";
            }
            otro.matar();
        }
        corte.reset();
        ASSERT_EQ(filas(cred), caso.queda == Queda::Grabada ? 1 : 0);
        // Halfway: its entry's file begun under a temporary name, never put in place.
        if (caso.queda == Queda::AMedias) {
            EXPECT_FALSE(temporales().isEmpty()) << "no entry's file was begun";
            EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        }

        // The next program of the station.
        ui.script.clear();
        impresora->clear();
        efectivos = 0;
        const QString recibo = QStringLiteral("RECIBO %1 %2").arg(folio).arg(cred);
        switch (caso.queda) {
        case Queda::Grabada: {
            // The same charge asked again: found, said once with its folio,
            // the receipt the killed program drew printed now. It knew its
            // answer: nothing is said of a doubt it never had.
            const Desenlace<int> d = cobrar({cred, folio});
            EXPECT_EQ(d.fin, Fin::YaGrabada) << todoDicho().toStdString();
            EXPECT_EQ(dichos(),
                      QStringList{dudas::PorCierre(test::Dicho(dudas::TextoGrabada(que(cred), QString::number(folio), {})), true) +
                                  QLatin1Char(' ') + dudas::TextoSeImprimeCopia({test::kReciboPrueba})});
            EXPECT_EQ(impresos(), (QStringList{dudas::MarcaCopia(test::kCajeraPrueba), recibo}));
            EXPECT_TRUE(test::MarcaLegible(impresora->last().pages.first(), QStringLiteral("COPIA — cobró ANA LOPEZ")));
            EXPECT_EQ(efectivos, 0);
            break;
        }
        case Queda::AMedias:
            // Nothing of it was sent: said once that it was left halfway,
            // and the same charge is recorded now.
            EXPECT_TRUE(cobrar({cred, folio}).grabada()) << todoDicho().toStdString();
            EXPECT_EQ(dichos(), QStringList{dudas::TextoNuncaEnviada(QStringLiteral("el cobro de prueba del alumno ") + cred,
                                                                     test::kCobroPrueba.repetir)});
            EXPECT_EQ(impresos(), QStringList{recibo});
            EXPECT_EQ(efectivos, 1);
            break;
        case Queda::NoGrabada:
            // Another student's charge hears once that it was not recorded;
            // the same charge asked then is recorded, nothing more said.
            EXPECT_TRUE(cobrar({kOtro, 100 + n}).grabada()) << todoDicho().toStdString();
            EXPECT_EQ(dichos(), QStringList{dudas::PorCierre(test::Dicho(dudas::TextoNoGrabada(que(cred), test::kCobroPrueba.repetir)))});
            ui.script.clear();
            EXPECT_TRUE(cobrar({cred, folio}).grabada()) << todoDicho().toStdString();
            EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
            break;
        }
        EXPECT_EQ(filas(cred), 1) << "charged twice, or not at all";
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        EXPECT_TRUE(temporales().isEmpty()) << temporales().join(QLatin1Char(' ')).toStdString();
        // Said once: the next charge hears nothing of it.
        ui.script.clear();
        EXPECT_TRUE(cobrar({kOtro, 200 + n}).grabada());
        EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
    }
}
