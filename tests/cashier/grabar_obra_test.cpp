// A money save as one call (cashier::GrabarObra) on a save of its own: what
// it returns and says when the answer to the commit is lost, what the station
// keeps, and how the next save settles it before anything is written or any
// cash asked for: the same work of the same subject, another work of the same
// subject, another subject's work; the server back or still out of reach; the
// work as it is now (cancelled since, older than the marks); a failure after
// the commit.
#include "cobro_prueba.h"
#include "core/negativa.h"
#include "platform/db/messages.h"
#include "platform/file/write.h"
#include "platform/print/print.h"
#include "platform/print/recorder.h"
#include "session/dudas_propias.h"
#include "session/diario.h"
#include "session/settings.h"
#include "support/dbtest.h"
#include "support/dicho.h"
#include "support/disco_lleno.h"

#include <QDir>
#include <memory>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace kelba;
using namespace kelba::cashier;
using Perdida = db::Connection::LostAnswer;

namespace {

using test::Negada;
const TipoObra& kCobro = test::kCobroPrueba;
const QString& kRecibo = test::kReciboPrueba;
using Cobro = test::CobroDePrueba;

class GrabarObraTest : public test::DbTest {
protected:
    static QString que(const QString& cred) { return test::queCobroDePrueba(cred); }
    static Estacion caja(const QString& pc = QStringLiteral("CAJA-01")) { return test::cajaPrueba(pc); }
    // A charge: its row under its folio and its receipt drawn before the
    // commit, its answer lost as asked; the cash is asked for between the
    // settling of the doubts and the save (counted in `efectivos`). Charged
    // at the test's cashier window, unless it names another.
    Desenlace<int> cobrar(const Cobro& k) {
        Cobro en = k;
        if (!en.ventana) en.ventana = ventana.numero();
        return test::cobrarPrueba(conn(), en, [this] {
            ++efectivos;
            return true;
        });
    }
    // The charge kept in doubt: recorded on the server or not.
    void enDuda(const Cobro& k, bool grabada) {
        Cobro c = k;
        c.como = grabada ? Perdida::AfterCommitOutOfReach : Perdida::BeforeCommitOutOfReach;
        ASSERT_EQ(cobrar(c).fin, Fin::EnDuda);
        ASSERT_EQ(filas(k.cred), grabada ? 1 : 0);
        ui.script.clear();
        impresora->clear();
        efectivos = 0;
    }
    // A save of this station kept in its journal beside others (the way a
    // second program of it, or an earlier run, left it when its answer was
    // lost), recorded on the server or not; `enviada` false: left before its
    // commit was sent. Its mark.
    QString guardarDuda(const QString& cred, int folio, bool grabada, bool enviada = true) {
        EntradaDiario e;
        e.marca = db::newSaveMark();
        if (grabada) {
            fixture().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial, Estatus) VALUES (?, 1, ?, 'C')"),
                           {folio, cred});
            conn().exec(QStringLiteral("INSERT INTO huellas_grabacion (clave) VALUES (?)"), {e.marca});
        }
        e.estacion = caja().pc;
        e.obra = kCobro.clave;
        e.sujeto = SujetoAlumno(cred).clave;
        e.trabajo = QStringLiteral("una semana");
        e.que = que(cred);
        e.repetir = kCobro.repetir;
        e.enviada = enviada;
        e.perdida = enviada;
        e.folio = QString::number(folio);
        e.datos = {{QStringLiteral("folio"), folio}, {QStringLiteral("credencial"), cred}};
        e.base = conn().databaseId();
        e.proceso = procesoTerminado();
        e.equipo = QDateTime::currentDateTime();
        EXPECT_TRUE(std::holds_alternative<diario::Asiento>(diario::Guardar(e)));
        return e.marca;
    }
    int filas(const QString& cred) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Credencial = ?"), {cred}).toInt();
    }
    QStringList dichos() const { return ui.script.texts(); }
    QStringList impresos() {
        QStringList t;
        for (const auto& d : impresora->documents) t << d.pages.value(0).allTexts();
        return t;
    }
    // The journal's one entry, edited as another program or a hand would.
    QString archivoEntrada() const {
        const QFileInfoList l = QDir(diario::Carpeta()).entryInfoList({QStringLiteral("*.json")}, QDir::Files);
        EXPECT_EQ(l.size(), 1);
        return l.value(0).filePath();
    }
    void editarEntrada(const std::function<void(QJsonObject&)>& cambio) const {
        const QString r = archivoEntrada();
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        f.close();
        cambio(o);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(o).toJson());
    }
    print::ScopedRecorder impresora;
    int efectivos = 0;
    IdentidadVentana ventana;  // the cashier window of the test's charges
    static inline const QString kAna = QStringLiteral("250101A01");
    static inline const QString kEva = QStringLiteral("250101A02");
};
KELBA_DB_TEST_SUITE(GrabarObraTest);

}  // namespace

// Nothing kept: the cash asked once, the save run once at its own cost.
TEST_P(GrabarObraTest, WithNothingKeptTheSaveRunsOnceAtItsOwnCost) {
    const qint64 antes = conn().roundTrips();
    const Desenlace<int> d = cobrar({kAna, 1});
    EXPECT_TRUE(d.grabada());
    EXPECT_EQ(d.valor, 1);
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 1);
    }
    EXPECT_EQ(efectivos, 1);
    EXPECT_TRUE(dichos().isEmpty());
    EXPECT_EQ(filas(kAna), 1);
}

// What the call returns for each way a save fails, in the words the operator
// reads; the window's own "nothing recorded" only where it is known, and said
// once (a failure whose words say it already is not wrapped again).
TEST_P(GrabarObraTest, EachFailureComesBackAsOneValueInItsOwnWords) {
    const Desenlace<int> negada = cobrar({.cred = kAna, .folio = 1, .negar = true});
    EXPECT_EQ(negada.fin, Fin::NoGrabada);
    EXPECT_EQ(cashier::TextoDeFalla(negada), QStringLiteral("El adeudo cambió. No se grabó nada."));
    EXPECT_TRUE(negada.negativa<Negada>());
    EXPECT_FALSE(negada.negativa<db::DbError>());

    const Desenlace<int> noEsta = cobrar({.cred = kAna, .folio = 2, .como = Perdida::BeforeCommit});
    EXPECT_EQ(noEsta.fin, Fin::NoGrabada);
    EXPECT_EQ(cashier::TextoDeFalla(noEsta), db::notRecordedAfterLostAnswer(que(kAna)));
    EXPECT_EQ(cashier::TextoDeFalla(noEsta).count(QStringLiteral("No se grabó")), 1);

    const Desenlace<int> duda = cobrar({.cred = kAna, .folio = 3, .como = Perdida::AfterCommitOutOfReach});
    EXPECT_EQ(duda.fin, Fin::EnDuda);
    EXPECT_EQ(cashier::TextoDeFalla(duda), test::Dicho(dudas::TextoEnDuda(que(kAna), QStringLiteral("3"), {kRecibo})));
    EXPECT_TRUE(cashier::TextoDeFalla(duda).contains(QStringLiteral("que llevaría el folio 3 si se grabó")));
    EXPECT_FALSE(cashier::TextoDeFalla(duda).contains(QStringLiteral("no se grab"), Qt::CaseInsensitive));
    EXPECT_EQ(impresora->count(), 0) << "a receipt of a save in doubt was sent";
    for (const db::ProviderError& e : conn().errors()) EXPECT_NE(e.sqlState, QStringLiteral("08007"));
    ui.script.clear();
    MostrarDesenlace(duda, ui::Icon::Exclamation, QStringLiteral("Aviso"));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Exclamation);
}

// The same work of the same subject after its doubt, in each way the look
// ends, all before the cash is asked for. Found: said once, its receipt
// printed now, nothing written, no cash asked, and the window given that
// save's result. Not there: said so first, as the doubt's words promised,
// then saved now (the cash asked then). Still out of reach: refused, nothing
// written, no cash asked, the doubt kept.
TEST_P(GrabarObraTest, TheSameWorkOfTheSameSubjectIsNeverWrittenTwice) {
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        enDuda({kAna, 1}, grabada);
        ASSERT_EQ(dudas::EnElDiario().size(), 1);

        db::lookOutOfReachForTests(1);
        const Desenlace<int> fuera = cobrar({kAna, 1});
        db::lookOutOfReachForTests(0);
        EXPECT_EQ(fuera.fin, Fin::NoGrabada);
        EXPECT_EQ(cashier::TextoDeFalla(fuera), test::Dicho(dudas::TextoSinServidor(que(kAna))));
        EXPECT_TRUE(dichos().isEmpty());
        EXPECT_EQ(efectivos, 0) << "cash taken for a work nobody can record";
        EXPECT_EQ(filas(kAna), grabada ? 1 : 0);
        EXPECT_EQ(dudas::EnElDiario().size(), 1);

        const Desenlace<int> otra = cobrar({kAna, 1});
        EXPECT_EQ(filas(kAna), 1);
        ASSERT_TRUE(otra.valor);
        EXPECT_EQ(*otra.valor, 1);
        if (grabada) {
            EXPECT_EQ(otra.fin, Fin::YaGrabada);
            EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {kRecibo}))});
            EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO 1 250101A01")});
            EXPECT_EQ(efectivos, 0) << "cash taken for a work recorded already";
        } else {
            EXPECT_EQ(otra.fin, Fin::Grabada);
            EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoNoGrabada(que(kAna), QString()))});
            EXPECT_EQ(efectivos, 1);
        }
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
}

// The same student's other work after his doubt (two weeks after one week in
// doubt) is never taken for it. Found recorded, the verdict is said with its
// receipt, and nothing of the new work is written or charged: the window reads
// the student again and asks again. Not there, the verdict is said as a
// warning and the new work is done. A work that does not rest on what the
// window read of him (a free concept) goes on after the verdict either way.
TEST_P(GrabarObraTest, AnotherWorkOfTheSameSubjectIsNeverSwallowed) {
    const Cobro dos{.cred = kAna,
                    .folio = 2,
                    .trabajo = QStringLiteral("dos semanas"),
                    .trabajoTexto = QStringLiteral("dos semanas por $200.00")};
    const QString noSeCobro =
        QStringLiteral("\n\nNo se grabó ahora el cobro de prueba del alumno 250101A01 (dos semanas por $200.00): revisa "
                       "lo que se muestra ahora y vuelve a pedirlo si todavía hace falta.");
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        enDuda({kAna, 1}, grabada);
        const Desenlace<int> d = cobrar(dos);
        if (grabada) {
            EXPECT_EQ(d.fin, Fin::Releer);
            EXPECT_FALSE(d.valor);
            EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {kRecibo})) + noSeCobro});
            EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO 1 250101A01")});
            EXPECT_EQ(efectivos, 0) << "cash taken for a work that was not recorded";
            EXPECT_EQ(filas(kAna), 1) << "the second work was written";
            ui.script.clear();
            MostrarDesenlace(d);
            EXPECT_TRUE(dichos().isEmpty()) << "said twice";
        } else {
            EXPECT_EQ(d.fin, Fin::Grabada);
            EXPECT_EQ(d.valor, 2);
            EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoNoGrabada(que(kAna), QStringLiteral("cóbralo de nuevo")))});
            EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Exclamation);
            EXPECT_EQ(efectivos, 1);
            EXPECT_EQ(filas(kAna), 1);
        }
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    }
    // A free concept of his: the verdict, then the work asked for.
    fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
    enDuda({kAna, 1}, true);
    Cobro libre = dos;
    libre.leeAlSujeto = false;
    const Desenlace<int> d = cobrar(libre);
    EXPECT_EQ(d.fin, Fin::Grabada);
    EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {kRecibo}))});
    EXPECT_EQ(filas(kAna), 2);
}

// Another student's charge after Ana's doubt, at the same cashier window:
// never swallowed by it. While the server is away it is refused naming both,
// before its cash is asked for; once it answers, Ana's verdict is said in its
// own words (her receipt printed where it stands), counted by the window,
// and Eva is charged, her own folio handed back. Said once: Ana's next charge
// hears nothing more of it.
TEST_P(GrabarObraTest, AnotherSubjectsWorkHearsTheEarlierVerdictAndIsDone) {
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        enDuda({kAna, 1}, grabada);

        db::lookOutOfReachForTests(1);
        const Desenlace<int> fuera = cobrar({kEva, 2});
        db::lookOutOfReachForTests(0);
        EXPECT_EQ(fuera.fin, Fin::NoGrabada);
        EXPECT_EQ(cashier::TextoDeFalla(fuera), test::Dicho(dudas::TextoSinServidor(que(kAna), QStringLiteral("el cobro de prueba del alumno 250101A02"))));
        EXPECT_EQ(efectivos, 0);
        EXPECT_EQ(filas(kEva), 0);

        const Desenlace<int> eva = cobrar({kEva, 2});
        EXPECT_EQ(eva.fin, Fin::Grabada);
        EXPECT_EQ(eva.valor, 2);
        EXPECT_EQ(eva.halladas, grabada ? QList<int>{1} : QList<int>{});
        EXPECT_EQ(filas(kEva), 1);
        EXPECT_EQ(filas(kAna), grabada ? 1 : 0);
        EXPECT_EQ(dichos(), QStringList{grabada ? test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {kRecibo}))
                                                : test::Dicho(dudas::TextoNoGrabada(que(kAna), QStringLiteral("cóbralo de nuevo")))});
        // Ana's receipt where hers stands, then Eva's.
        const QStringList esperados = grabada ? QStringList{QStringLiteral("RECIBO 1 250101A01"),
                                                            QStringLiteral("RECIBO 2 250101A02")}
                                              : QStringList{QStringLiteral("RECIBO 2 250101A02")};
        EXPECT_EQ(impresos(), esperados);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());

        ui.script.clear();
        impresora->clear();
        efectivos = 0;
        const Desenlace<int> ana = cobrar({kAna, 3});
        EXPECT_EQ(ana.fin, Fin::Grabada);
        EXPECT_TRUE(ana.halladas.isEmpty());
        EXPECT_TRUE(dichos().isEmpty()) << dichos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(efectivos, 1);
        EXPECT_EQ(filas(kAna), grabada ? 2 : 1);
    }
}

// The journal's folder is the station's: a doubt kept under another name of
// it (the workstation renamed since) is settled and said like any other.
TEST_P(GrabarObraTest, ADoubtKeptUnderAnotherNameOfTheStationIsItsOwn) {
    enDuda({kAna, 1}, true);
    EXPECT_EQ(cobrar({.cred = kEva, .folio = 2, .pc = QStringLiteral("CAJA-02")}).fin, Fin::Grabada);
    EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {kRecibo}))});
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
}

// A doubt read from the file by a program that did not make it (a restart):
// found, the same work goes on as after it without its result, which only the
// program that made it could build; its receipt is printed from the file.
TEST_P(GrabarObraTest, ADoubtOfAnEarlierRunIsSettledFromItsFile) {
    enDuda({kAna, 1}, true);
    dudas::OlvidarProcesoParaPruebas();
    const Desenlace<int> d = cobrar({kAna, 1});
    EXPECT_EQ(d.fin, Fin::YaGrabada);
    EXPECT_FALSE(d.valor);
    EXPECT_EQ(filas(kAna), 1);
    EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO 1 250101A01")});
}

// A verdict reads the work as it is now. Its receipt cancelled at another
// station since: said cancelled, its paper never printed, and the window
// reads the student again. A doubt kept longer than the server keeps the
// marks that would tell (a station left off, a file brought back): its mark
// not found is never "not recorded", but one that can no longer be checked,
// with what to look at by hand, and nothing is written; found, it is recorded.
TEST_P(GrabarObraTest, AVerdictReadsTheWorkAsItIsNow) {
    enDuda({kAna, 1}, true);
    fixture().exec(QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE Credencial = ?"), {kAna});
    const Desenlace<int> cancelada = cobrar({kAna, 1});
    EXPECT_EQ(cancelada.fin, Fin::Releer);
    ASSERT_EQ(dichos().size(), 1);
    EXPECT_TRUE(dichos()[0].startsWith(test::Dicho(dudas::TextoGrabadaCancelada(que(kAna), QStringLiteral("1"), {kRecibo}))));
    EXPECT_EQ(impresora->count(), 0) << "a cancelled receipt printed as good";
    EXPECT_EQ(efectivos, 0);
    EXPECT_EQ(filas(kAna), 1);

    // Kept 95 days ago by this station's clock.
    for (const bool grabada : {false, true}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        enDuda({kEva, 5}, grabada);
        const QDateTime entonces = QDateTime::currentDateTime().addDays(-95);
        editarEntrada([&](QJsonObject& o) { o.insert(QStringLiteral("equipo"), entonces.toString(Qt::ISODate)); });
        const Desenlace<int> vieja = cobrar({kEva, 5});
        if (grabada) {
            EXPECT_EQ(vieja.fin, Fin::YaGrabada);
            EXPECT_EQ(filas(kEva), 1);
        } else {
            EXPECT_EQ(vieja.fin, Fin::Releer);
            ASSERT_EQ(dichos().size(), 1);
            EXPECT_TRUE(dichos()[0].startsWith(test::Dicho(dudas::TextoYaNoSeRevisa(que(kEva), QStringLiteral("5"), 95, entonces.date()))))
                << dichos()[0].toStdString();
            EXPECT_FALSE(dichos()[0].contains(QStringLiteral("no está")));
            EXPECT_EQ(filas(kEva), 0) << "written while nobody can tell whether it was";
            EXPECT_EQ(efectivos, 0);
        }
    }
}

// A failure after the commit is never told "not recorded": the commit carried
// its mark, so the work is recorded; the call says so once and prints the
// receipt drawn before the commit, and the window goes on as after it.
TEST_P(GrabarObraTest, AFailureAfterTheCommitIsToldRecorded) {
    const Desenlace<int> d = cobrar({.cred = kAna, .folio = 7, .fallarTrasElCommit = true});
    EXPECT_EQ(d.fin, Fin::YaGrabada);
    EXPECT_FALSE(d.valor);
    EXPECT_EQ(filas(kAna), 1);
    EXPECT_EQ(dichos(), QStringList{dudas::TextoGrabadaConFalla(que(kAna), QStringLiteral("7"),
                                                                QStringLiteral("no se pudo leer lo grabado"), {kRecibo})});
    EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO 7 250101A01")});
    ui.script.clear();
    MostrarDesenlace(d);
    EXPECT_TRUE(dichos().isEmpty());
}

// The same doubts settled when a console loads: each verdict said once, its
// receipt printed where it stands; one still out of reach stays.
TEST_P(GrabarObraTest, AConsoleLoadSaysEachKeptVerdictOnce) {
    enDuda({kAna, 1}, true);
    guardarDuda(kEva, 2, false);
    SaldarDudasAlEntrar(conn(), caja());
    EXPECT_EQ(dichos(), (QStringList{test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {kRecibo})),
                                     test::Dicho(dudas::TextoNoGrabada(que(kEva), QStringLiteral("cóbralo de nuevo")))}));
    EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO 1 250101A01")});
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    ui.script.clear();
    SaldarDudasAlEntrar(conn(), caja());
    EXPECT_TRUE(dichos().isEmpty());
}

// Before a cash dialog whose work is not named whole yet (an instalment's
// amount): go on, read the student again, or stop, the reason said.
TEST_P(GrabarObraTest, BeforeACashDialogTheDoubtsAreSettled) {
    const Obra obra{.tipo = kCobro, .sujeto = SujetoAlumno(kAna)};
    EXPECT_EQ(SaldarAntesDeCobrar(conn(), caja(), obra), TrasLasDudas::Seguir);
    enDuda({kAna, 1}, true);
    db::lookOutOfReachForTests(1);
    EXPECT_EQ(SaldarAntesDeCobrar(conn(), caja(), obra), TrasLasDudas::Detener);
    db::lookOutOfReachForTests(0);
    EXPECT_EQ(dichos(),
              QStringList{test::Dicho(dudas::TextoSinServidor(que(kAna), QStringLiteral("el cobro de prueba del alumno 250101A01")))});
    ui.script.clear();
    EXPECT_EQ(SaldarAntesDeCobrar(conn(), caja(), obra), TrasLasDudas::Releer);
    EXPECT_EQ(dichos().size(), 1);
    EXPECT_EQ(SaldarAntesDeCobrar(conn(), caja(), obra), TrasLasDudas::Seguir);
}


// ---- the station's journal ----------------------------------------------------

// Nothing of a save is written to the journal before its work is whole:
// its entry, whole, as its COMMIT goes (its one synced write), and it stays
// until the answer came and the window sent its papers.
TEST_P(GrabarObraTest, EachSaveIsKeptBeforeItsCommitAndLeavesWithItsPapers) {
    print::Printer recibo;
    QList<EntradaDiario> durante, alConfirmar;
    // The journal's syncs on the save's path: its entry's alone, before its commit.
    const qint64 syncs = file::syncsSoFar();
    qint64 enElCuerpo = -1, alCommit = -1;
    Desenlace<int> d = GrabarObra(
        conn(), caja(),
        {.tipo = kCobro,
         .sujeto = SujetoAlumno(kAna),
         .trabajo = QStringLiteral("una semana"),
         .antes = [&] {
             durante = dudas::EnElDiario();
             return true;
         },
         .papeles = {{&recibo, kRecibo}}},
        [&](db::SaveTx&) {
            enElCuerpo = file::syncsSoFar() - syncs;
            recibo.printAt(1, 1, QStringLiteral("RECIBO 9"));
            db::Commit<int> c = db::Commit<int>::known(
                que(kAna), 9,
                {{QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial, Estatus) VALUES (9, 1, ?, 'C')"),
                  {kAna}}},
                QStringLiteral("9"));
            c.data = {{QStringLiteral("folio"), 9}, {QStringLiteral("credencial"), kAna}};
            // What the journal holds once the commit went: the whole entry.
            c.value = [&](const QList<db::StatementResult>&) {
                alCommit = file::syncsSoFar() - syncs;
                alConfirmar = dudas::EnElDiario();
                return 9;
            };
            return c;
        });
    ASSERT_TRUE(d.grabada());
    EXPECT_TRUE(durante.isEmpty()) << "written before its work was whole";
    ASSERT_EQ(alConfirmar.size(), 1);
    EXPECT_TRUE(alConfirmar[0].enviada);
    EXPECT_EQ(alConfirmar[0].sujeto, SujetoAlumno(kAna).clave);
    EXPECT_EQ(alConfirmar[0].folio, QStringLiteral("9"));
    EXPECT_EQ(alConfirmar[0].papeles.size(), 1);
    EXPECT_TRUE(db::isSaveMark(alConfirmar[0].marca));
    EXPECT_EQ(dudas::EnElDiario().size(), 1) << "the save left the journal before its papers";
    d.PapelesEnviados();
    EXPECT_TRUE(dudas::EnElDiario().isEmpty()) << "the save stayed in the journal after its papers";
    EXPECT_EQ(enElCuerpo, 0) << "the journal synced before the save's body";
    EXPECT_EQ(alCommit, 2) << "the entry's content and its folder, once, before the commit";
    EXPECT_EQ(file::syncsSoFar() - syncs, 2) << "the journal synced after the commit";
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion WHERE clave = ?"), {alConfirmar[0].marca}).toInt(),
              1);

    // In doubt: the entry stays, whole, as data alone.
    enDuda({kEva, 2}, true);
    const QList<EntradaDiario> quedan = dudas::EnElDiario();
    ASSERT_EQ(quedan.size(), 1);
    EXPECT_TRUE(quedan[0].enviada);
    EXPECT_EQ(quedan[0].folio, QStringLiteral("2"));
    EXPECT_EQ(quedan[0].base, conn().databaseId());
    EXPECT_EQ(quedan[0].datos.value(QStringLiteral("credencial")).toString(), kEva);
    EXPECT_EQ(quedan[0].papeles.size(), 1);
    QFile f(archivoEntrada());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    for (const char* nada : {"SELECT", "INSERT", "sqlite", "password", "host"})
        EXPECT_FALSE(bytes.contains(nada)) << nada << " in the journal";
}

// A save whose entry the journal cannot keep is refused before anything is
// sent to the server and before any cash is asked for, in the true reason
// with the journal's path: a path that is no folder, a full disk.
TEST_P(GrabarObraTest, ASaveTheJournalCannotKeepIsRefusedBeforeAnythingIsSent) {
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QString razon;
    };
    const QString archivo = tmp.filePath(QStringLiteral("no-es-carpeta"));
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QList<Caso> casos{{"a file where the folder goes",
                             [&] { ajustes().diarioGrabaciones = archivo; },
                             QStringLiteral("no es una carpeta")},
                            {"a folder under a file",
                             [&] { ajustes().diarioGrabaciones = archivo + QStringLiteral("/diario"); },
                             QStringLiteral("la ruta no es una carpeta")}};
    const QString antes = ajustes().diarioGrabaciones;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        k.preparar();
        ui.script.clear();
        const qint64 viajes = conn().roundTrips();
        const Desenlace<int> d = cobrar({kAna, 1});
        EXPECT_EQ(d.fin, Fin::NoGrabada);
        EXPECT_TRUE(cashier::TextoDeFalla(d).contains(QDir::toNativeSeparators(ajustes().diarioGrabaciones))) << cashier::TextoDeFalla(d).toStdString();
        EXPECT_TRUE(cashier::TextoDeFalla(d).contains(k.razon)) << cashier::TextoDeFalla(d).toStdString();
        EXPECT_TRUE(cashier::TextoDeFalla(d).endsWith(QStringLiteral("No se grabó el cobro de prueba del alumno 250101A01.")));
        EXPECT_FALSE(cashier::TextoDeFalla(d).contains(QStringLiteral("Otro programa")));
        EXPECT_EQ(efectivos, 0) << "cash asked for a save that cannot be kept";
        EXPECT_EQ(conn().roundTrips(), viajes) << "something was sent";
        EXPECT_EQ(filas(kAna), 0);
    }
    ajustes().diarioGrabaciones = antes;
    // A full disk: the entry cannot be written (in place of the journal's
    // first write); nothing is sent, nothing half-written stays.
    {
        const test::DiscoLleno lleno(64);
        if (!lleno.activo()) GTEST_SKIP() << "no file size limit here";
        const Desenlace<int> d = cobrar({kAna, 1});
        EXPECT_EQ(d.fin, Fin::NoGrabada);
        EXPECT_TRUE(cashier::TextoDeFalla(d).contains(QDir::toNativeSeparators(ajustes().diarioGrabaciones))) << cashier::TextoDeFalla(d).toStdString();
    }
    EXPECT_EQ(filas(kAna), 0);
    EXPECT_EQ(efectivos, 0);
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
}

// A save an earlier version left before its commit was sent (killed in its
// cash dialog, say) was never recorded: the next save says so once, and the
// same work is saved now. The file is never trusted for it: one that says so
// of a save its mark proves recorded (edited by hand) is told recorded, from
// the books; with the server out of reach, nothing is said or written.
TEST_P(GrabarObraTest, ASaveLeftBeforeItsCommitWasNeverRecorded) {
    guardarDuda(kEva, 2, false, /*enviada=*/false);
    db::lookOutOfReachForTests(1);
    EXPECT_EQ(cobrar({kAna, 1}).fin, Fin::NoGrabada);
    db::lookOutOfReachForTests(0);
    EXPECT_EQ(filas(kAna), 0);
    ui.script.clear();
    const Desenlace<int> d = cobrar({kAna, 1});
    EXPECT_EQ(d.fin, Fin::Grabada);
    EXPECT_EQ(dichos(), QStringList{dudas::TextoNuncaEnviada(que(kEva), QStringLiteral("cóbralo de nuevo"))});
    EXPECT_EQ(filas(kAna), 1);
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
    // The same work left so is told first, then saved now, once.
    ui.script.clear();
    guardarDuda(kEva, 2, false, /*enviada=*/false);
    EXPECT_EQ(cobrar({kEva, 2}).fin, Fin::Grabada);
    EXPECT_EQ(dichos(), QStringList{dudas::TextoNuncaEnviada(que(kEva), QString())});
    EXPECT_EQ(filas(kEva), 1);
    // A recorded save whose file says it was never sent: recorded, not "charge it again".
    ui.script.clear();
    guardarDuda(QStringLiteral("250101A03"), 3, true, /*enviada=*/false);
    EXPECT_EQ(cobrar({kAna, 4, QStringLiteral("otra semana")}).fin, Fin::Grabada);
    ASSERT_FALSE(dichos().isEmpty());
    EXPECT_TRUE(dichos()[0].contains(QStringLiteral("sí se grabó"))) << dichos()[0].toStdString();
}

// An entry of the journal that cannot be read is set aside whole, said once
// with what can still be read of it, and that press stops: nothing written,
// no cash asked. The next press goes on.
TEST_P(GrabarObraTest, AnUnreadableEntryIsSetAsideAndThatPressStops) {
    struct Caso {
        const char* nombre;
        std::function<void(const QString&)> hacer;
        QString razon;
    };
    const QList<Caso> casos{
        {"damaged",
         [](const QString& r) {
             QFile f(r);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("{ esto no es lo que el programa escribe");
         },
         QStringLiteral("no es una grabación del diario de este programa")},
        {"of another shape",
         [](const QString& r) {
             QFile f(r);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(R"({"dudas": [{"obra": "x"}], "otra": 1})");
         },
         QStringLiteral("no es una grabación del diario de este programa")},
        {"cut in half",
         [this](const QString& r) {
             EntradaDiario e;
             e.marca = QFileInfo(r).completeBaseName();
             e.estacion = caja().pc;
             e.obra = kCobro.clave;
             e.sujeto = SujetoAlumno(kEva).clave;
             e.que = que(kEva);
             e.enviada = true;
             e.equipo = QDateTime::currentDateTime();
             ASSERT_TRUE(std::holds_alternative<diario::Asiento>(diario::Guardar(e)));
             QFile f(r);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         QStringLiteral("no es una grabación del diario de este programa")},
        {"a folder", [](const QString& r) { ASSERT_TRUE(QDir().mkpath(r)); }, QStringLiteral("es una carpeta")},
        {"over its size",
         [](const QString& r) {
             QFile f(r);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("{}");
             ASSERT_TRUE(f.resize(9 * 1024 * 1024));
         },
         QStringLiteral("es más grande que cualquier grabación del diario")},
    };
    int n = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ++n;
        QDir().mkpath(diario::Carpeta());
        const QString ruta = diario::ArchivoDe(db::newSaveMark());
        k.hacer(ruta);
        const QByteArray antes = QFileInfo(ruta).isFile() ? [&] {
            QFile f(ruta);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }()
                                                          : QByteArray();
        ui.script.clear();
        efectivos = 0;
        const Desenlace<int> d = cobrar({kAna, 10 + n});
        EXPECT_EQ(d.fin, Fin::NoGrabada);
        EXPECT_EQ(efectivos, 0) << "cash asked after a journal was set aside";
        EXPECT_EQ(filas(kAna), 0);
        const QStringList apartados = QDir(diario::Carpeta())
                                          .entryList({QFileInfo(ruta).fileName() + QStringLiteral(".ilegible-*")},
                                                     QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(apartados.size(), 1);
        const QString apartado = QDir(diario::Carpeta()).filePath(apartados[0]);
        if (QFileInfo(apartado).isFile()) {
            QFile f(apartado);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), antes) << "the file set aside is not the one that was there";
        }
        EXPECT_TRUE(cashier::TextoDeFalla(d).contains(QDir::toNativeSeparators(ruta))) << cashier::TextoDeFalla(d).toStdString();
        EXPECT_TRUE(cashier::TextoDeFalla(d).contains(QDir::toNativeSeparators(apartado)));
        EXPECT_TRUE(cashier::TextoDeFalla(d).contains(k.razon)) << cashier::TextoDeFalla(d).toStdString();
        EXPECT_TRUE(cashier::TextoDeFalla(d).contains(QStringLiteral("revísala a mano")));
        if (std::string(k.nombre) == "cut in half") {
            EXPECT_TRUE(cashier::TextoDeFalla(d).contains(que(kEva))) << cashier::TextoDeFalla(d).toStdString();
        }
        // Said once: the next press goes on.
        const Desenlace<int> otra = cobrar({kAna, 10 + n});
        EXPECT_EQ(otra.fin, Fin::Grabada) << cashier::TextoDeFalla(otra).toStdString();
        EXPECT_EQ(filas(kAna), 1);
        fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
    }
}

// An entry of a kind of work this program does not know, or kept against
// another database than the one the station uses now, is set aside and said
// by name; nothing of it is looked for or run, and that press stops.
TEST_P(GrabarObraTest, AnEntryOfAnotherKindOrDatabaseIsSetAsideByName) {
    struct Caso {
        const char* nombre;
        std::function<void(QJsonObject&)> cambio;
        QString razon;
    };
    const QList<Caso> casos{
        {"unknown kind", [](QJsonObject& o) { o.insert(QStringLiteral("obra"), QStringLiteral("obra-desconocida")); },
         QStringLiteral("es de un tipo de grabación que este programa no conoce (\"obra-desconocida\")")},
        {"another database", [](QJsonObject& o) { o.insert(QStringLiteral("base"), db::newSaveMark()); },
         QStringLiteral("se grabó en otra base de datos que la que usa ahora esta estación")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        // Not found: were it found, its mark would prove the database its own.
        enDuda({kEva, 2}, false);
        editarEntrada(k.cambio);
        const Desenlace<int> d = cobrar({kAna, 1});
        EXPECT_EQ(d.fin, Fin::NoGrabada);
        EXPECT_TRUE(cashier::TextoDeFalla(d).contains(k.razon)) << cashier::TextoDeFalla(d).toStdString();
        EXPECT_TRUE(cashier::TextoDeFalla(d).contains(que(kEva))) << cashier::TextoDeFalla(d).toStdString();
        EXPECT_EQ(efectivos, 0);
        EXPECT_EQ(filas(kAna), 0);
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        EXPECT_EQ(cobrar({kAna, 1}).fin, Fin::Grabada);
        ui.script.clear();
        efectivos = 0;
    }
}

// On SQLite another station's write holds the whole file: the look for a
// save in doubt reads without waiting on it and says the verdict, whether its
// commit went through or not (never "not known yet" for that hold); the
// books' record that it was said waits for the file to be free, and it is
// never said again.
TEST_P(GrabarObraTest, ALookReadsWithoutWaitingOnAnotherStationsHoldOfTheFile) {
    if (isPg()) GTEST_SKIP() << "a hold of the whole database file";
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        enDuda({kAna, 1}, grabada);
        const QString marca = dudas::EnElDiario().value(0).marca;
        const auto dicha = [&] {
            return conn()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion WHERE clave = ? AND dicha IS NOT NULL"), {marca})
                .toInt();
        };
        {
            const std::unique_ptr<db::Connection> otra = holdFolios(1);
            SaldarDudasAlEntrar(conn(), caja());
            EXPECT_EQ(dichos(), QStringList{grabada ? test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {kRecibo}))
                                                    : test::Dicho(dudas::TextoNoGrabada(que(kAna), kCobro.repetir))});
        }
        EXPECT_TRUE(dudas::EnElDiario().isEmpty());
        EXPECT_EQ(dicha(), 0) << "written while another station held the file";
        ui.script.clear();
        EXPECT_TRUE(cobrar({kEva, 2}).grabada());
        EXPECT_TRUE(dichos().isEmpty()) << dichos().join(QLatin1Char('|')).toStdString();
        // Its mark, where the books hold one, kept said once the file was free.
        EXPECT_EQ(dicha(), grabada ? 1 : 0);
        conn().exec(QStringLiteral("DELETE FROM huellas_grabacion"));
        ui.script.clear();
        efectivos = 0;
    }
}

// An entry edited by hand but still readable (its data not what its kind
// keeps, its words holding a NUL) is looked for by its mark: the books hold,
// its verdict is said, and the press goes on; nothing is set aside, and the
// journal's words are never sent to the server.
TEST_P(GrabarObraTest, AnEntryEditedByHandButReadableIsSaidFromTheBooksAndThePressGoesOn) {
    struct Caso {
        const char* nombre;
        std::function<void(QJsonObject&)> cambio;
    };
    const QList<Caso> casos{
        {"damaged data",
         [](QJsonObject& o) { o.insert(QStringLiteral("datos"), QJsonObject{{QStringLiteral("folio"), QStringLiteral("x")}}); }},
        {"a NUL in its words", [](QJsonObject& o) { o.insert(QStringLiteral("que"), QStringLiteral("el cobro") + QChar(0)); }},
    };
    for (const Caso& k : casos) {
        for (const bool grabada : {true, false}) {
            SCOPED_TRACE(std::string(k.nombre) + (grabada ? ", recorded" : ", not recorded"));
            fixture().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
            enDuda({kEva, 2}, grabada);
            editarEntrada(k.cambio);
            const Desenlace<int> d = cobrar({kAna, 1});
            EXPECT_EQ(d.fin, Fin::Grabada) << cashier::TextoDeFalla(d).toStdString();
            ASSERT_EQ(dichos().size(), 1);
            EXPECT_TRUE(dichos()[0].contains(grabada ? QStringLiteral("sí se grabó, con el folio 2") : QStringLiteral("no se grabó")))
                << dichos()[0].toStdString();
            EXPECT_EQ(efectivos, 1);
            EXPECT_EQ(filas(kAna), 1);
            EXPECT_EQ(filas(kEva), grabada ? 1 : 0);
            EXPECT_TRUE(dudas::EnElDiario().isEmpty());
            EXPECT_TRUE(QDir(diario::Carpeta()).entryList({QStringLiteral("*.ilegible-*")}, QDir::Files).isEmpty());
            ui.script.clear();
            efectivos = 0;
        }
    }
}

// A look the server answers and refuses is said as that, never as a server
// out of reach; nothing is written, and the entry stays to be looked for again.
TEST_P(GrabarObraTest, ALookTheServerRefusesIsSaidAsThat) {
    static const TipoObra roto{QStringLiteral("prueba-roto"), QStringLiteral("el cobro roto"),
                               QStringLiteral("cóbralo de nuevo"),
                               [](const db::Connection&, const QJsonObject&, const QString&) -> std::optional<db::Statement> {
                                   return db::Statement{QStringLiteral("SELECT columna_que_no_hay FROM OtrosIngresos"), {}};
                               }};
    RegistrarTiposObra({roto});
    const QString marca = guardarDuda(kEva, 2, true);
    editarEntrada([](QJsonObject& o) { o.insert(QStringLiteral("obra"), QStringLiteral("prueba-roto")); });
    const Desenlace<int> d = cobrar({kAna, 1});
    EXPECT_EQ(d.fin, Fin::NoGrabada);
    EXPECT_TRUE(cashier::TextoDeFalla(d).startsWith(
        test::Dicho(QStringLiteral("No se pudo revisar en el servidor si se grabó %1").arg(que(kEva)))))
        << cashier::TextoDeFalla(d).toStdString();
    EXPECT_TRUE(cashier::TextoDeFalla(d).contains(test::Dicho(QStringLiteral("el servidor rechazó la revisión"))));
    EXPECT_FALSE(cashier::TextoDeFalla(d).contains(QStringLiteral("Todavía no se puede revisar")));
    EXPECT_EQ(efectivos, 0);
    EXPECT_EQ(filas(kAna), 0);
    ASSERT_EQ(dudas::EnElDiario().size(), 1);
    EXPECT_EQ(dudas::EnElDiario()[0].marca, marca);
}

// A save dated ahead of today (the workstation's clock ran ahead when it was
// kept) whose mark is not found cannot be told: never "not recorded".
TEST_P(GrabarObraTest, ASaveDatedAheadIsNeverToldNotRecorded) {
    enDuda({kEva, 5}, false);
    const QDateTime adelante = QDateTime::currentDateTime().addDays(3);
    editarEntrada([&](QJsonObject& o) { o.insert(QStringLiteral("equipo"), adelante.toString(Qt::ISODate)); });
    const Desenlace<int> d = cobrar({kEva, 5});
    EXPECT_EQ(d.fin, Fin::Releer);
    ASSERT_EQ(dichos().size(), 1);
    EXPECT_TRUE(dichos()[0].startsWith(test::Dicho(dudas::TextoFechaAdelantada(que(kEva), QStringLiteral("5"), adelante.date()))))
        << dichos()[0].toStdString();
    EXPECT_FALSE(dichos()[0].contains(QStringLiteral("no está")));
    EXPECT_EQ(filas(kEva), 0);
    EXPECT_EQ(efectivos, 0);
}

// A program whose own save in doubt another program of the station settled
// meanwhile (said, its receipt printed there) tells its verdict from the
// books, with its folio, counts it, and reads the student again before any
// cash; it never charges that work again.
TEST_P(GrabarObraTest, AProgramsOwnDoubtSettledByAnotherIsSaidSoBeforeAnyCash) {
    enDuda({kAna, 1}, true);
    const QString marca = dudas::EnElDiario().value(0).marca;
    // Its hold let go (as a program that lost it), and another program took
    // it, said it and took it out.
    dudas::PropiaDe(marca)->asiento->Soltar();
    {
        diario::Toma t = diario::Tomar(marca);
        ASSERT_TRUE(std::holds_alternative<diario::Asiento>(t));
        EXPECT_TRUE(std::get<diario::Asiento>(t).Quitar().isEmpty());
    }
    const Desenlace<int> d = cobrar({kAna, 1});
    EXPECT_EQ(d.fin, Fin::Releer);
    ASSERT_EQ(dichos().size(), 1);
    EXPECT_TRUE(dichos()[0].startsWith(test::Dicho(dudas::TextoRevisadaEnOtraParte(que(kAna), true, QStringLiteral("1"), {kRecibo}))))
        << dichos()[0].toStdString();
    EXPECT_EQ(d.halladas, QList<int>{1});
    EXPECT_EQ(efectivos, 0);
    EXPECT_EQ(filas(kAna), 1);
    ui.script.clear();
    EXPECT_EQ(cobrar({kAna, 2}).fin, Fin::Grabada) << "said once";
    EXPECT_TRUE(dichos().isEmpty());
}

// The earlier version's file of doubts comes into the journal once: its
// saves settled by their marks alone; the statements it held are never run.
TEST_P(GrabarObraTest, TheEarlierFileOfDoubtsComesInWithoutItsStatements) {
    const QString marca = db::newSaveMark();
    fixture().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial, Estatus) VALUES (1, 1, ?, 'C')"), {kAna});
    conn().exec(QStringLiteral("INSERT INTO huellas_grabacion (clave) VALUES (?)"), {marca});
    const QJsonObject sql{{QStringLiteral("sql"), QStringLiteral("UPDATE OtrosIngresos SET Importe = 1")},
                          {QStringLiteral("valores"), QString()}};
    const QJsonObject vieja{
        {QStringLiteral("estacion"), caja().pc},
        {QStringLiteral("obra"), kCobro.clave},
        {QStringLiteral("sujeto"), SujetoAlumno(kAna).clave},
        {QStringLiteral("trabajo"), QStringLiteral("una semana")},
        {QStringLiteral("repetir"), kCobro.repetir},
        {QStringLiteral("cuando"), QDateTime::currentDateTime().toString(Qt::ISODate)},
        {QStringLiteral("duda"), QJsonObject{{QStringLiteral("que"), que(kAna)},
                                            {QStringLiteral("folio"), QStringLiteral("1")},
                                            {QStringLiteral("marca"), marca},
                                            {QStringLiteral("lecturas"), QJsonArray{sql}},
                                            {QStringLiteral("vigente"), sql}}},
        {QStringLiteral("papeles"), QJsonArray{}}};
    {
        QFile f(ajustes().archivoDudas);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{{QStringLiteral("dudas"), QJsonArray{vieja}}}).toJson());
    }
    const Desenlace<int> d = cobrar({kAna, 1});
    EXPECT_EQ(d.fin, Fin::YaGrabada);
    EXPECT_EQ(dichos(), QStringList{test::Dicho(dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {}))});
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Importe = 1")).toInt(), 0)
        << "a statement of the file was run";
    EXPECT_FALSE(QFileInfo::exists(ajustes().archivoDudas));
    EXPECT_TRUE(dudas::EnElDiario().isEmpty());
}

// A window whose rule quotes the boxes of a failure of its save gets them as
// quoted, in their order, titles and icons, the failure's own words where the
// rule puts them, even when those words also say that nothing was recorded;
// a rule's refusal and the call's own words stand alone.
TEST_P(GrabarObraTest, TheBoxesAWindowsRuleQuotesAreShownWhole) {
    const QList<Caja> cajas{{QStringLiteral("¡¡¡No se pudo registrar!!!"), ui::Icon::Critical, QStringLiteral("Error al registrar")},
                            {QStringLiteral("%1"), ui::Icon::Critical, QStringLiteral("¡Error!")}};
    const auto cobrarCon = [&](const Cobro& k) {
        conn().loseNextCommitAnswer(k.como);
        const Desenlace<int> d = GrabarObra(
            conn(), caja(), {.tipo = kCobro, .sujeto = SujetoAlumno(k.cred), .trabajo = k.trabajo, .cajas = cajas},
            [&](db::SaveTx&) {
                if (k.negar) throw Negada(QStringLiteral("El adeudo cambió. No se grabó nada."));
                return db::Commit<int>::known(que(k.cred), k.folio, {}, QString::number(k.folio));
            });
        conn().loseNextCommitAnswer(std::nullopt);
        return d;
    };
    const Desenlace<int> perdida = cobrarCon({.cred = kAna, .folio = 1, .como = Perdida::BeforeCommit});
    MostrarDesenlace(perdida, ui::Icon::Exclamation, QStringLiteral("Aviso"));
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("¡¡¡No se pudo registrar!!!"));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Error al registrar"));
    EXPECT_EQ(ui.script.messages[1].text, db::notRecordedAfterLostAnswer(que(kAna)));
    EXPECT_EQ(ui.script.messages[1].title, QStringLiteral("¡Error!"));
    EXPECT_EQ(ui.script.messages[1].icon, ui::Icon::Critical);

    ui.script.clear();
    const Desenlace<int> negada = cobrarCon({.cred = kAna, .folio = 2, .negar = true});
    MostrarDesenlace(negada, ui::Icon::Exclamation, QStringLiteral("Aviso"));
    EXPECT_EQ(dichos(), QStringList{QStringLiteral("El adeudo cambió. No se grabó nada.")});
    EXPECT_EQ(ui.script.messages.value(0).title, QStringLiteral("Aviso"));
}
