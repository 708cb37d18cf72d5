// Whoever settles a work, the window at that work tells its verdict. Two
// windows of one program (two callers of the one call, each at its own
// student's charge): A's charge left in doubt, the server out of reach; B's
// charge settles it (says A's verdict, prints A's receipt). A's window,
// pressed again, then says before any question or cash the verdict of its
// own work from the books (recorded with its folio, or not recorded), reads
// its student again where its work rests on him, counts a recorded charge in
// its running total once, and never charges it again: a window that does not
// read its subject again (the other-income cashier's kind) too. The same
// with two programs of the station: the doubt this program left, settled by
// another program, is told here with its folio and counted.
#include "caja_de_prueba.h"
#include "session/dudas_propias.h"
#include "session/textos_duda.h"
#include "support/programa_hijo.h"

#include <utility>

using namespace kelba;
using namespace kelba::cashier;
using test::CobroDePrueba;
using Perdida = db::Connection::LostAnswer;

namespace {

// A window at one student's charge: what it took is its running total
// ("Total cobrado"), counted from what the one call hands back.
struct Ventana {
    CobroDePrueba cobro;
    int efectivos = 0;  // its cash dialogs
    qint64 total = 0;   // pesos
    Desenlace<int> pulsar(db::Connection& c) {
        Desenlace<int> d = test::cobrarPrueba(c, cobro, [this] {
            ++efectivos;
            return true;
        });
        if (d.grabada() || (d.yaGrabada() && d.valor)) total += 100;
        total += 100 * d.halladas.size();
        return d;
    }
};

struct CasoVentana {
    const char* nombre;
    bool leeAlSujeto;
    bool grabada;
};
const CasoVentana kVentanas[] = {
    {"a window that reads its student again, its charge recorded", true, true},
    {"a window that reads its student again, its charge not recorded", true, false},
    {"a window that does not read its subject again, its charge recorded", false, true},
    {"a window that does not read its subject again, its charge not recorded", false, false},
};

class VeredictoEnSuVentanaTest : public test::CajaDePruebaBase {
protected:
    // A's charge with its answer lost and the server out of reach: kept.
    void enDuda(Ventana& a, bool grabada) {
        a.cobro.como = grabada ? Perdida::AfterCommitOutOfReach : Perdida::BeforeCommitOutOfReach;
        ASSERT_EQ(a.pulsar(conn()).fin, Fin::EnDuda);
        a.cobro.como.reset();
        ASSERT_EQ(filas(a.cobro.cred), grabada ? 1 : 0);
        EXPECT_EQ(a.total, 0);
        a.efectivos = 0;
        ui.script.clear();
        impresora->clear();
    }
    // A's window pressed again, its doubt settled elsewhere: the verdict of
    // its own charge said from the books before any cash; counted once where
    // recorded and never charged again.
    void suVentanaLoDice(Ventana& a, bool grabada) {
        const int antes = filas(a.cobro.cred);
        // Were it saved again, it would take the campus counter's next folio.
        const int suFolio = std::exchange(a.cobro.folio, a.cobro.folio + 50);
        const Desenlace<int> d = a.pulsar(conn());
        ASSERT_FALSE(dichos().isEmpty()) << "its window said nothing of its charge";
        EXPECT_TRUE(dichos()[0].startsWith(dudas::TextoRevisadaEnOtraParte(
            que(a.cobro.cred), grabada, grabada ? QString::number(suFolio) : QString(), {test::kReciboPrueba})))
            << todoDicho().toStdString();
        if (grabada) {
            EXPECT_EQ(a.efectivos, 0) << "cash asked for a charge recorded, the call ending in " << int(d.fin) << ": "
                                      << todoDicho().toStdString();
            EXPECT_EQ(filas(a.cobro.cred), antes) << "its charge recorded again";
            EXPECT_EQ(a.total, 100) << "the window's total counts " << a.total / 100 << " charges";
            EXPECT_EQ(dichos().size(), 1) << todoDicho().toStdString();
        }
        if (a.cobro.leeAlSujeto) {
            EXPECT_EQ(d.fin, Fin::Releer) << "its window did not read its student again";
            EXPECT_EQ(a.efectivos, 0);
        } else if (!grabada) {
            // Not recorded, and nothing to read again: charged now, once.
            EXPECT_TRUE(d.grabada());
            EXPECT_EQ(a.efectivos, 1);
            EXPECT_EQ(filas(a.cobro.cred), 1);
        }
        if (grabada) {
            EXPECT_TRUE(impresos().isEmpty()) << "its receipt printed again: " << impresos().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }

    static inline const QString kEva = QStringLiteral("250101A02");
};
KELBA_DB_TEST_SUITE(VeredictoEnSuVentanaTest);

}  // namespace

TEST_P(VeredictoEnSuVentanaTest, TheWindowAtAWorkSettledByAnotherWindowTellsItsVerdict) {
    int n = 0;
    for (const CasoVentana& caso : kVentanas) {
        SCOPED_TRACE(caso.nombre);
        const QString ana = QStringLiteral("250101A1%1").arg(++n);
        const QString eva = QStringLiteral("250101A2%1").arg(n);
        Ventana a{.cobro = {.cred = ana, .folio = 10 + n, .leeAlSujeto = caso.leeAlSujeto}};
        Ventana b{.cobro = {.cred = eva, .folio = 20 + n}};
        enDuda(a, caso.grabada);

        // B's window settles it: A's verdict in its own words, A's receipt printed.
        EXPECT_TRUE(b.pulsar(conn()).grabada()) << todoDicho().toStdString();
        const QString veredicto = caso.grabada
                                      ? dudas::TextoGrabada(que(ana), QString::number(a.cobro.folio), {test::kReciboPrueba})
                                      : dudas::TextoNoGrabada(que(ana), test::kCobroPrueba.repetir);
        EXPECT_EQ(dichos(), QStringList{veredicto});
        QStringList recibos{QStringLiteral("RECIBO %1 %2").arg(b.cobro.folio).arg(eva)};
        if (caso.grabada) recibos.prepend(QStringLiteral("RECIBO %1 %2").arg(a.cobro.folio).arg(ana));
        EXPECT_EQ(impresos(), recibos);
        EXPECT_EQ(b.total, 100) << "A's charge counted at B's window";
        ui.script.clear();
        impresora->clear();

        suVentanaLoDice(a, caso.grabada);
        EXPECT_LE(filas(ana), 1) << "charged twice";
        // Said once: the next press of B's window hears nothing of it.
        ui.script.clear();
        b.cobro.folio += 100;
        b.cobro.trabajo = QStringLiteral("otra semana");
        EXPECT_TRUE(b.pulsar(conn()).grabada());
        EXPECT_TRUE(dichos().isEmpty()) << todoDicho().toStdString();
        ui.script.clear();
        impresora->clear();
    }
}

// This program's charge left in doubt, settled by another program of the
// station (a process of its own, charging another student, which says the
// verdict and prints the receipt there): this program's window at that
// charge tells it from the books with its folio before any cash, counts it
// once, and never charges it again (a window that does not read its subject
// again too).
TEST_P(VeredictoEnSuVentanaTest, TheWindowAtAWorkSettledByAnotherProgramTellsItsVerdict) {
    int n = 0;
    for (const CasoVentana& caso : {kVentanas[0], kVentanas[1], kVentanas[2]}) {
        SCOPED_TRACE(caso.nombre);
        const bool grabada = caso.grabada;
        const QString ana = QStringLiteral("250101A3%1").arg(++n);
        Ventana a{.cobro = {.cred = ana, .folio = 30 + n, .leeAlSujeto = caso.leeAlSujeto}};
        enDuda(a, grabada);
        {
            // The other program's charge of another student, run to its end
            // (ObraDeOtroPrograma, programas_muertos_test.cpp).
            test::ProgramaHijo otro(QStringLiteral("ObraDeOtroPrograma.*"),
                                    QStringLiteral("libre:%1:%2").arg(kEva).arg(40 + n), settings(),
                                    tmp.filePath(QStringLiteral("pasos-%1").arg(n)));
            QString desenlace;
            ASSERT_TRUE(otro.esperar(QStringLiteral("DESENLACE "), &desenlace)) << otro.dicho().toStdString();
            EXPECT_TRUE(desenlace.startsWith(QStringLiteral("Grabada"))) << desenlace.toStdString();
            otro.seguir(QStringLiteral("fin"));
            EXPECT_TRUE(otro.terminar()) << otro.dicho().toStdString();
        }
        EXPECT_TRUE(dudas::EnElDiario().isEmpty()) << "the other program left it";
        suVentanaLoDice(a, grabada);
        EXPECT_LE(filas(ana), 1) << "charged twice";
        ui.script.clear();
    }
}
