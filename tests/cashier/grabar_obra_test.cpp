// A money save as one call (cashier::GrabarObra) on a save of its own: what
// it returns and says when the answer to the commit is lost, what the station
// keeps, and how the next save settles it, for the same work of the same
// subject and for another's, with the server back or still out of reach.
#include "cashier/grabar_obra.h"
#include "core/negativa.h"
#include "platform/db/messages.h"
#include "platform/print/print.h"
#include "platform/print/recorder.h"
#include "session/dudas_guardadas.h"
#include "session/settings.h"
#include "support/dbtest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace kelba;
using namespace kelba::cashier;
using Perdida = db::Connection::LostAnswer;

namespace {

class Negada : public Negativa {
public:
    using Negativa::Negativa;
};

const TipoObra kCobro{QStringLiteral("cobro-prueba"), QStringLiteral("el cobro de prueba"),
                      QStringLiteral("cóbralo de nuevo")};

class GrabarObraTest : public test::DbTest {
protected:
    // The words a charge of `cred` under `folio` is named by.
    static QString que(const QString& cred, int folio) {
        return QStringLiteral("el cobro de $100.00 del alumno %1 con el folio %2").arg(cred).arg(folio);
    }
    Estacion caja(const QString& pc = QStringLiteral("CAJA-01")) const {
        return {.usuario = 27, .plantel = 1, .pc = pc, .fecha = QDate(2025, 3, 10)};
    }
    // A charge of `cred`: its row under `folio` and its receipt drawn before
    // the commit; its answer lost as `como` says. The save returns its folio.
    Desenlace<int> cobrar(const QString& cred, int folio, std::optional<Perdida> como = std::nullopt,
                          const Estacion* en = nullptr, bool negar = false) {
        print::Printer recibo;
        conn().loseNextCommitAnswer(como);
        const Desenlace<int> d = GrabarObra(
            conn(), en ? *en : caja(),
            {.tipo = kCobro,
             .sujeto = SujetoAlumno(cred),
             .papeles = {{&recibo, QStringLiteral("el recibo")}},
             .noSeGrabo = QStringLiteral("No se grabó el cobro: %1")},
            [&](db::Connection& c) {
                if (negar) throw Negada(QStringLiteral("El adeudo cambió. No se grabó nada."));
                db::Transaction tx(c);
                recibo.printAt(1, 1, QStringLiteral("RECIBO %1 %2").arg(folio).arg(cred));
                const db::TraceToken t = c.traceCommit({.what = que(cred, folio),
                                                        .lookups = {},
                                                        .found = {},
                                                        .value = std::nullopt,
                                                        .result = [folio](const QList<db::StatementResult>&) {
                                                            return std::any(folio);
                                                        }});
                tx.commitWith({{QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial) VALUES (?, 1, ?)"),
                                {folio, cred}}});
                return db::Traced<int>{folio, t};
            });
        conn().loseNextCommitAnswer(std::nullopt);
        if (d.grabada()) recibo.endDoc();  // as the window sends it after the commit
        return d;
    }
    int filas(const QString& cred) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Credencial = ?"), {cred}).toInt();
    }
    QStringList dichos() const { return ui.script.texts(); }
    print::ScopedRecorder impresora;
    static inline const QString kAna = QStringLiteral("250101A01");
    static inline const QString kEva = QStringLiteral("250101A02");
};
KELBA_DB_TEST_SUITE(GrabarObraTest);

}  // namespace

// Nothing kept: the save runs once and costs no round trip of the call's own.
TEST_P(GrabarObraTest, WithNothingKeptTheSaveRunsOnceAtItsOwnCost) {
    const qint64 antes = conn().roundTrips();
    const Desenlace<int> d = cobrar(kAna, 1);
    EXPECT_TRUE(d.grabada());
    EXPECT_EQ(d.valor, 1);
    if (isPg()) EXPECT_EQ(conn().roundTrips() - antes, 1);
    EXPECT_TRUE(dichos().isEmpty());
    EXPECT_EQ(filas(kAna), 1);
}

// What the call returns for each way a save fails, in the words the operator
// reads; the window's own "nothing recorded" only where it is known.
TEST_P(GrabarObraTest, EachFailureComesBackAsOneValueInItsOwnWords) {
    const Desenlace<int> negada = cobrar(kAna, 1, std::nullopt, nullptr, true);
    EXPECT_EQ(negada.fin, Fin::NoGrabada);
    EXPECT_EQ(negada.palabras, QStringLiteral("El adeudo cambió. No se grabó nada."));
    EXPECT_TRUE(negada.negativa<Negada>());
    EXPECT_FALSE(negada.negativa<db::DbError>());

    const Desenlace<int> noEsta = cobrar(kAna, 2, Perdida::BeforeCommit);
    EXPECT_EQ(noEsta.fin, Fin::NoGrabada);
    EXPECT_EQ(noEsta.palabras, QStringLiteral("No se grabó el cobro: %1").arg(db::notRecordedAfterLostAnswer(que(kAna, 2))));

    const Desenlace<int> duda = cobrar(kAna, 3, Perdida::AfterCommitOutOfReach);
    EXPECT_EQ(duda.fin, Fin::EnDuda);
    EXPECT_EQ(duda.palabras, dudas::TextoEnDuda(que(kAna, 3), {QStringLiteral("el recibo")}));
    EXPECT_FALSE(duda.palabras.contains(QStringLiteral("no se grab"), Qt::CaseInsensitive));
    EXPECT_EQ(impresora->count(), 0) << "a receipt of a save in doubt was sent";
    for (const db::ProviderError& e : conn().errors()) EXPECT_NE(e.sqlState, QStringLiteral("08007"));
    ui.script.clear();
    MostrarDesenlace(duda, ui::Icon::Exclamation, QStringLiteral("Aviso"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Exclamation);
}

// The same work of the same subject after its doubt, in each way the look
// ends. Found: said once, its receipt printed now, nothing written, and the
// window given that save's result. Not there: saved now, no word of the
// earlier. Still out of reach: refused, nothing written, the doubt kept.
TEST_P(GrabarObraTest, TheSameWorkOfTheSameSubjectIsNeverWrittenTwice) {
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        conn().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        impresora->clear();
        ASSERT_EQ(cobrar(kAna, 1, grabada ? Perdida::AfterCommitOutOfReach : Perdida::BeforeCommitOutOfReach).fin,
                  Fin::EnDuda);
        ASSERT_EQ(dudas::DeEstacion(caja().pc).size(), 1);

        ui.script.clear();
        db::settleOutOfReachForTests(1);
        const Desenlace<int> fuera = cobrar(kAna, 1);
        db::settleOutOfReachForTests(0);
        EXPECT_EQ(fuera.fin, Fin::NoGrabada);
        EXPECT_EQ(fuera.palabras, dudas::TextoSinServidor(que(kAna, 1)));
        EXPECT_TRUE(dichos().isEmpty());
        EXPECT_EQ(filas(kAna), grabada ? 1 : 0);
        EXPECT_EQ(dudas::DeEstacion(caja().pc).size(), 1);

        ui.script.clear();
        const Desenlace<int> otra = cobrar(kAna, 1);
        EXPECT_EQ(filas(kAna), 1);
        ASSERT_TRUE(otra.valor);
        EXPECT_EQ(*otra.valor, 1);
        EXPECT_EQ(impresora->count(), 1);
        if (grabada) {
            EXPECT_EQ(otra.fin, Fin::YaGrabada);
            EXPECT_EQ(dichos(), QStringList{dudas::TextoGrabada(que(kAna, 1), {QStringLiteral("el recibo")})});
            EXPECT_EQ(impresora->last().pages.value(0).allTexts(), QStringList{QStringLiteral("RECIBO 1 250101A01")});
        } else {
            EXPECT_EQ(otra.fin, Fin::Grabada);
            EXPECT_TRUE(dichos().isEmpty());
        }
        EXPECT_TRUE(dudas::DeEstacion(caja().pc).isEmpty());
    }
}

// Another student's charge after Ana's doubt: never swallowed by it. While
// the server is away it is refused naming both; once it answers, Ana's
// verdict is said in its own words (her receipt printed where it stands) and
// Eva is charged, her own folio handed back.
TEST_P(GrabarObraTest, AnotherSubjectsWorkHearsTheEarlierVerdictAndIsDone) {
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        conn().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        impresora->clear();
        ASSERT_EQ(cobrar(kAna, 1, grabada ? Perdida::AfterCommitOutOfReach : Perdida::BeforeCommitOutOfReach).fin,
                  Fin::EnDuda);

        ui.script.clear();
        db::settleOutOfReachForTests(1);
        const Desenlace<int> fuera = cobrar(kEva, 2);
        db::settleOutOfReachForTests(0);
        EXPECT_EQ(fuera.fin, Fin::NoGrabada);
        EXPECT_EQ(fuera.palabras, dudas::TextoSinServidor(que(kAna, 1), QStringLiteral("el cobro de prueba del alumno 250101A02")));
        EXPECT_EQ(filas(kEva), 0);

        ui.script.clear();
        const Desenlace<int> eva = cobrar(kEva, 2);
        EXPECT_EQ(eva.fin, Fin::Grabada);
        EXPECT_EQ(eva.valor, 2);
        EXPECT_EQ(filas(kEva), 1);
        EXPECT_EQ(filas(kAna), grabada ? 1 : 0);
        EXPECT_EQ(dichos(), QStringList{grabada ? dudas::TextoGrabada(que(kAna, 1), {QStringLiteral("el recibo")})
                                                : dudas::TextoNoGrabada(que(kAna, 1), QStringLiteral("cóbralo de nuevo"))});
        // Ana's receipt where hers stands, then Eva's.
        ASSERT_EQ(impresora->count(), grabada ? 2 : 1);
        EXPECT_EQ(impresora->last().pages.value(0).allTexts(), QStringList{QStringLiteral("RECIBO 2 250101A02")});
        EXPECT_TRUE(dudas::DeEstacion(caja().pc).isEmpty());
    }
}

// A doubt is the station's that left it: another workstation's save neither
// settles nor hears it.
TEST_P(GrabarObraTest, ADoubtBelongsToItsStation) {
    ASSERT_EQ(cobrar(kAna, 1, Perdida::AfterCommitOutOfReach).fin, Fin::EnDuda);
    ui.script.clear();
    const Estacion otra = caja(QStringLiteral("CAJA-02"));
    EXPECT_EQ(cobrar(kEva, 2, std::nullopt, &otra).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty());
    EXPECT_EQ(dudas::DeEstacion(caja().pc).size(), 1);
}

// A doubt read from the file by a program that did not make it (a restart):
// found, the same work goes on as after it without its result, which only the
// program that made it could build; its receipt is printed from the file.
TEST_P(GrabarObraTest, ADoubtOfAnEarlierRunIsSettledFromItsFile) {
    ASSERT_EQ(cobrar(kAna, 1, Perdida::AfterCommitOutOfReach).fin, Fin::EnDuda);
    const QString otroProceso = ajustes().archivoDudas + QStringLiteral(".nuevo");
    ASSERT_TRUE(QFile::copy(ajustes().archivoDudas, otroProceso));
    ajustes().archivoDudas = otroProceso;
    ui.script.clear();
    const Desenlace<int> d = cobrar(kAna, 1);
    EXPECT_EQ(d.fin, Fin::YaGrabada);
    EXPECT_FALSE(d.valor);
    EXPECT_EQ(filas(kAna), 1);
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_EQ(impresora->last().pages.value(0).allTexts(), QStringList{QStringLiteral("RECIBO 1 250101A01")});
}

// A file the program cannot read is set aside whole, never written over.
TEST_P(GrabarObraTest, AnUnreadableFileIsSetAsideNotWrittenOver) {
    const QString ruta = ajustes().archivoDudas;
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{ esto no es lo que el programa escribe");
    }
    ajustes().archivoDudas = ruta + QStringLiteral(".otra");
    (void)dudas::DeEstacion(caja().pc);
    ajustes().archivoDudas = ruta;  // read afresh
    EXPECT_TRUE(dudas::DeEstacion(caja().pc).isEmpty());
    ASSERT_EQ(cobrar(kAna, 1, Perdida::AfterCommitOutOfReach).fin, Fin::EnDuda);
    const QStringList apartados =
        QDir(QFileInfo(ruta).absolutePath()).entryList({QFileInfo(ruta).fileName() + QStringLiteral(".ilegible-*")});
    ASSERT_EQ(apartados.size(), 1);
    QFile apartado(QFileInfo(ruta).absoluteDir().filePath(apartados[0]));
    ASSERT_TRUE(apartado.open(QIODevice::ReadOnly));
    EXPECT_EQ(apartado.readAll(), QByteArray("{ esto no es lo que el programa escribe"));
}
