// A money save as one call (cashier::GrabarObra) on a save of its own: what
// it returns and says when the answer to the commit is lost, what the station
// keeps, and how the next save settles it before anything is written or any
// cash asked for: the same work of the same subject, another work of the same
// subject, another subject's work; the server back or still out of reach; the
// work as it is now (cancelled since, older than the marks); a failure after
// the commit.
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
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
const QString kRecibo = QStringLiteral("el recibo");

// One charge as a window asks it.
struct Cobro {
    QString cred;
    int folio = 0;
    QString trabajo = QStringLiteral("una semana");
    std::optional<Perdida> como = std::nullopt;  // its answer lost so
    QString pc = QStringLiteral("CAJA-01");
    bool negar = false;                          // refused by its rule before anything is written
    bool leeAlSujeto = true;
    bool fallarTrasElCommit = false;             // its result cannot be built after the commit
};

class GrabarObraTest : public test::DbTest {
protected:
    // The words a charge of `cred` is named by (its folio apart).
    static QString que(const QString& cred) { return QStringLiteral("el cobro de $100.00 del alumno %1").arg(cred); }
    static Estacion caja(const QString& pc = QStringLiteral("CAJA-01")) {
        return {.usuario = 27, .plantel = 1, .pc = pc, .fecha = QDate(2025, 3, 10)};
    }
    // A charge: its row under its folio and its receipt drawn before the
    // commit, its answer lost as asked; the cash is asked for between the
    // settling of the doubts and the save (counted in `efectivos`).
    Desenlace<int> cobrar(const Cobro& k) {
        print::Printer recibo;
        conn().loseNextCommitAnswer(k.como);
        const Desenlace<int> d = GrabarObra(
            conn(), caja(k.pc),
            {.tipo = kCobro,
             .sujeto = SujetoAlumno(k.cred),
             .trabajo = k.trabajo,
             .leeAlSujeto = k.leeAlSujeto,
             .antes =
                 [this] {
                     ++efectivos;
                     return true;
                 },
             .papeles = {{&recibo, kRecibo}},
             .noSeGrabo = QStringLiteral("No se grabó el cobro: %1")},
            [&](db::SaveTx&) {
                if (k.negar) throw Negada(QStringLiteral("El adeudo cambió. No se grabó nada."));
                recibo.printAt(1, 1, QStringLiteral("RECIBO %1 %2").arg(k.folio).arg(k.cred));
                db::Commit<int> c = db::Commit<int>::known(
                    que(k.cred), k.folio,
                    {{QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial, Estatus) VALUES (?, 1, ?, 'C')"),
                      {k.folio, k.cred}}},
                    QString::number(k.folio));
                c.stands = db::Statement{
                    QStringLiteral("SELECT 1 FROM OtrosIngresos WHERE Folio = ? AND Credencial = ? AND Estatus = 'C'"),
                    {k.folio, k.cred}};
                if (k.fallarTrasElCommit)
                    c.value = [](const QList<db::StatementResult>&) -> int {
                        throw std::runtime_error("no se pudo leer lo grabado");
                    };
                return c;
            });
        conn().loseNextCommitAnswer(std::nullopt);
        if (d.grabada()) recibo.endDoc();  // as the window sends it after the commit
        return d;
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
    // A doubt of this station kept beside others (the way a second program
    // of it, or an earlier run, left it), recorded on the server or not.
    void guardarDuda(const QString& cred, int folio, bool grabada, const QString& marca) {
        if (grabada) {
            conn().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial, Estatus) VALUES (?, 1, ?, 'C')"),
                        {folio, cred});
            conn().exec(QStringLiteral("INSERT INTO huellas_grabacion (clave) VALUES (?)"), {marca});
        }
        DudaGuardada d;
        d.estacion = caja().pc;
        d.obra = kCobro.clave;
        d.sujeto = SujetoAlumno(cred).clave;
        d.trabajo = QStringLiteral("una semana");
        d.repetir = kCobro.repetir;
        d.cuando = QDateTime::currentDateTime();
        d.duda.settings = settings();
        d.duda.what = que(cred);
        d.duda.folio = QString::number(folio);
        d.duda.mark = marca;
        ASSERT_TRUE(dudas::Guardar(d).isEmpty());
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
    // The station's file, edited as another program or an older one would.
    QJsonObject archivo() const {
        QFile f(ajustes().archivoDudas);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    void escribirArchivo(const QJsonObject& o) const {
        QFile f(ajustes().archivoDudas);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(o).toJson());
    }
    print::ScopedRecorder impresora;
    int efectivos = 0;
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
    EXPECT_EQ(negada.palabras, QStringLiteral("El adeudo cambió. No se grabó nada."));
    EXPECT_TRUE(negada.negativa<Negada>());
    EXPECT_FALSE(negada.negativa<db::DbError>());

    const Desenlace<int> noEsta = cobrar({.cred = kAna, .folio = 2, .como = Perdida::BeforeCommit});
    EXPECT_EQ(noEsta.fin, Fin::NoGrabada);
    EXPECT_EQ(noEsta.palabras, db::notRecordedAfterLostAnswer(que(kAna)));
    EXPECT_EQ(noEsta.palabras.count(QStringLiteral("No se grabó")), 1);

    const Desenlace<int> duda = cobrar({.cred = kAna, .folio = 3, .como = Perdida::AfterCommitOutOfReach});
    EXPECT_EQ(duda.fin, Fin::EnDuda);
    EXPECT_EQ(duda.palabras, dudas::TextoEnDuda(que(kAna), QStringLiteral("3"), {kRecibo}));
    EXPECT_TRUE(duda.palabras.contains(QStringLiteral("que llevaría el folio 3 si se grabó")));
    EXPECT_FALSE(duda.palabras.contains(QStringLiteral("no se grab"), Qt::CaseInsensitive));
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
// save's result. Not there: saved now (the cash asked then), no word of the
// earlier. Still out of reach: refused, nothing written, no cash asked, the
// doubt kept.
TEST_P(GrabarObraTest, TheSameWorkOfTheSameSubjectIsNeverWrittenTwice) {
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        conn().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        enDuda({kAna, 1}, grabada);
        ASSERT_EQ(dudas::DeEstacion(caja().pc).size(), 1);

        db::settleOutOfReachForTests(1);
        const Desenlace<int> fuera = cobrar({kAna, 1});
        db::settleOutOfReachForTests(0);
        EXPECT_EQ(fuera.fin, Fin::NoGrabada);
        EXPECT_EQ(fuera.palabras, dudas::TextoSinServidor(que(kAna)));
        EXPECT_TRUE(dichos().isEmpty());
        EXPECT_EQ(efectivos, 0) << "cash taken for a work nobody can record";
        EXPECT_EQ(filas(kAna), grabada ? 1 : 0);
        EXPECT_EQ(dudas::DeEstacion(caja().pc).size(), 1);

        const Desenlace<int> otra = cobrar({kAna, 1});
        EXPECT_EQ(filas(kAna), 1);
        ASSERT_TRUE(otra.valor);
        EXPECT_EQ(*otra.valor, 1);
        if (grabada) {
            EXPECT_EQ(otra.fin, Fin::YaGrabada);
            EXPECT_EQ(dichos(), QStringList{dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {kRecibo})});
            EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO 1 250101A01")});
            EXPECT_EQ(efectivos, 0) << "cash taken for a work recorded already";
        } else {
            EXPECT_EQ(otra.fin, Fin::Grabada);
            EXPECT_TRUE(dichos().isEmpty());
            EXPECT_EQ(efectivos, 1);
        }
        EXPECT_TRUE(dudas::DeEstacion(caja().pc).isEmpty());
    }
}

// The same student's other work after his doubt (two weeks after one week in
// doubt) is never taken for it. Found recorded, the verdict is said with its
// receipt, and nothing of the new work is written or charged: the window reads
// the student again and asks again. Not there, the verdict is said as a
// warning and the new work is done. A work that does not rest on what the
// window read of him (a free concept) goes on after the verdict either way.
TEST_P(GrabarObraTest, AnotherWorkOfTheSameSubjectIsNeverSwallowed) {
    const Cobro dos{.cred = kAna, .folio = 2, .trabajo = QStringLiteral("dos semanas")};
    const QString noSeCobro =
        QStringLiteral(" No se grabó el cobro de prueba del alumno 250101A01: revisa lo que se muestra ahora y vuelve a "
                       "pedirlo si todavía hace falta.");
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        conn().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        enDuda({kAna, 1}, grabada);
        const Desenlace<int> d = cobrar(dos);
        if (grabada) {
            EXPECT_EQ(d.fin, Fin::Releer);
            EXPECT_FALSE(d.valor);
            EXPECT_EQ(dichos(), QStringList{dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {kRecibo}) + noSeCobro});
            EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO 1 250101A01")});
            EXPECT_EQ(efectivos, 0) << "cash taken for a work that was not recorded";
            EXPECT_EQ(filas(kAna), 1) << "the second work was written";
            ui.script.clear();
            MostrarDesenlace(d);
            EXPECT_TRUE(dichos().isEmpty()) << "said twice";
        } else {
            EXPECT_EQ(d.fin, Fin::Grabada);
            EXPECT_EQ(d.valor, 2);
            EXPECT_EQ(dichos(), QStringList{dudas::TextoNoGrabada(que(kAna), QStringLiteral("cóbralo de nuevo"))});
            EXPECT_EQ(ui.script.messages.value(0).icon, ui::Icon::Exclamation);
            EXPECT_EQ(efectivos, 1);
            EXPECT_EQ(filas(kAna), 1);
        }
        EXPECT_TRUE(dudas::DeEstacion(caja().pc).isEmpty());
    }
    // A free concept of his: the verdict, then the work asked for.
    conn().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
    enDuda({kAna, 1}, true);
    Cobro libre = dos;
    libre.leeAlSujeto = false;
    const Desenlace<int> d = cobrar(libre);
    EXPECT_EQ(d.fin, Fin::Grabada);
    EXPECT_EQ(dichos(), QStringList{dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {kRecibo})});
    EXPECT_EQ(filas(kAna), 2);
}

// Another student's charge after Ana's doubt: never swallowed by it. While
// the server is away it is refused naming both, before its cash is asked
// for; once it answers, Ana's verdict is said in its own words (her receipt
// printed where it stands) and Eva is charged, her own folio handed back.
TEST_P(GrabarObraTest, AnotherSubjectsWorkHearsTheEarlierVerdictAndIsDone) {
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        conn().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        enDuda({kAna, 1}, grabada);

        db::settleOutOfReachForTests(1);
        const Desenlace<int> fuera = cobrar({kEva, 2});
        db::settleOutOfReachForTests(0);
        EXPECT_EQ(fuera.fin, Fin::NoGrabada);
        EXPECT_EQ(fuera.palabras, dudas::TextoSinServidor(que(kAna), QStringLiteral("el cobro de prueba del alumno 250101A02")));
        EXPECT_EQ(efectivos, 0);
        EXPECT_EQ(filas(kEva), 0);

        const Desenlace<int> eva = cobrar({kEva, 2});
        EXPECT_EQ(eva.fin, Fin::Grabada);
        EXPECT_EQ(eva.valor, 2);
        EXPECT_EQ(filas(kEva), 1);
        EXPECT_EQ(filas(kAna), grabada ? 1 : 0);
        EXPECT_EQ(dichos(), QStringList{grabada ? dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {kRecibo})
                                                : dudas::TextoNoGrabada(que(kAna), QStringLiteral("cóbralo de nuevo"))});
        // Ana's receipt where hers stands, then Eva's.
        const QStringList esperados = grabada ? QStringList{QStringLiteral("RECIBO 1 250101A01"),
                                                            QStringLiteral("RECIBO 2 250101A02")}
                                              : QStringList{QStringLiteral("RECIBO 2 250101A02")};
        EXPECT_EQ(impresos(), esperados);
        EXPECT_TRUE(dudas::DeEstacion(caja().pc).isEmpty());
    }
}

// A doubt is the station's that left it: another workstation's save neither
// settles nor hears it.
TEST_P(GrabarObraTest, ADoubtBelongsToItsStation) {
    enDuda({kAna, 1}, true);
    EXPECT_EQ(cobrar({.cred = kEva, .folio = 2, .pc = QStringLiteral("CAJA-02")}).fin, Fin::Grabada);
    EXPECT_TRUE(dichos().isEmpty());
    EXPECT_EQ(dudas::DeEstacion(caja().pc).size(), 1);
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
    conn().exec(QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE Credencial = ?"), {kAna});
    const Desenlace<int> cancelada = cobrar({kAna, 1});
    EXPECT_EQ(cancelada.fin, Fin::Releer);
    ASSERT_EQ(dichos().size(), 1);
    EXPECT_TRUE(dichos()[0].startsWith(dudas::TextoGrabadaCancelada(que(kAna), QStringLiteral("1"), {kRecibo})));
    EXPECT_EQ(impresora->count(), 0) << "a cancelled receipt printed as good";
    EXPECT_EQ(efectivos, 0);
    EXPECT_EQ(filas(kAna), 1);

    // Kept 95 days ago by this station's clock.
    for (const bool grabada : {false, true}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        conn().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        enDuda({kEva, 5}, grabada);
        QJsonObject o = archivo();
        QJsonArray lista = o.value(QStringLiteral("dudas")).toArray();
        ASSERT_EQ(lista.size(), 1);
        QJsonObject d = lista[0].toObject();
        const QDateTime entonces = QDateTime::currentDateTime().addDays(-95);
        d.insert(QStringLiteral("cuando"), entonces.toString(Qt::ISODate));
        lista[0] = d;
        o.insert(QStringLiteral("dudas"), lista);
        escribirArchivo(o);
        const Desenlace<int> vieja = cobrar({kEva, 5});
        if (grabada) {
            EXPECT_EQ(vieja.fin, Fin::YaGrabada);
            EXPECT_EQ(filas(kEva), 1);
        } else {
            EXPECT_EQ(vieja.fin, Fin::Releer);
            ASSERT_EQ(dichos().size(), 1);
            EXPECT_TRUE(dichos()[0].startsWith(dudas::TextoYaNoSeRevisa(que(kEva), QStringLiteral("5"), 95, entonces.date())))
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

// A doubt kept by an older program names no work and no "what to do": of the
// same kind and student it is never taken for this work (found recorded, the
// window reads him again), and its verdict never ends in an empty sentence.
TEST_P(GrabarObraTest, ADoubtOfAnOlderProgramIsNeverTakenForThisWork) {
    for (const bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded" : "not recorded");
        conn().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
        enDuda({kAna, 1}, grabada);
        QJsonObject o = archivo();
        QJsonArray lista = o.value(QStringLiteral("dudas")).toArray();
        QJsonObject d = lista[0].toObject();
        d.remove(QStringLiteral("trabajo"));
        d.remove(QStringLiteral("repetir"));
        lista[0] = d;
        o.insert(QStringLiteral("dudas"), lista);
        escribirArchivo(o);
        const Desenlace<int> r = cobrar({kAna, 1});
        if (grabada) {
            EXPECT_EQ(r.fin, Fin::Releer);
            EXPECT_EQ(filas(kAna), 1);
        } else {
            EXPECT_EQ(r.fin, Fin::Grabada);
            EXPECT_EQ(dichos(), QStringList{dudas::TextoNoGrabada(que(kAna), QString())});
            EXPECT_TRUE(dichos()[0].endsWith(QStringLiteral("no se grabó.")));
        }
    }
}

// The same doubts settled when a console loads: each verdict said once, its
// receipt printed where it stands; one still out of reach stays.
TEST_P(GrabarObraTest, AConsoleLoadSaysEachKeptVerdictOnce) {
    enDuda({kAna, 1}, true);
    guardarDuda(kEva, 2, false, QStringLiteral("marca-de-eva"));
    SaldarDudasAlEntrar(conn(), caja());
    EXPECT_EQ(dichos(), (QStringList{dudas::TextoGrabada(que(kAna), QStringLiteral("1"), {kRecibo}),
                                     dudas::TextoNoGrabada(que(kEva), QStringLiteral("cóbralo de nuevo"))}));
    EXPECT_EQ(impresos(), QStringList{QStringLiteral("RECIBO 1 250101A01")});
    EXPECT_TRUE(dudas::DeEstacion(caja().pc).isEmpty());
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
    db::settleOutOfReachForTests(1);
    EXPECT_EQ(SaldarAntesDeCobrar(conn(), caja(), obra), TrasLasDudas::Detener);
    db::settleOutOfReachForTests(0);
    EXPECT_EQ(dichos(),
              QStringList{dudas::TextoSinServidor(que(kAna), QStringLiteral("el cobro de prueba del alumno 250101A01"))});
    ui.script.clear();
    EXPECT_EQ(SaldarAntesDeCobrar(conn(), caja(), obra), TrasLasDudas::Releer);
    EXPECT_EQ(dichos().size(), 1);
    EXPECT_EQ(SaldarAntesDeCobrar(conn(), caja(), obra), TrasLasDudas::Seguir);
}

// ---- the station's file -------------------------------------------------------

// A file the program cannot read, whatever the reason, is set aside whole,
// never written over, and said once before the next save, naming where it
// went; the save then goes on, and the doubt it leaves is kept in a new file.
TEST_P(GrabarObraTest, AnUnreadableFileIsSetAsideWholeAndSaidOnce) {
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
         QStringLiteral("no es un archivo de grabaciones en duda de este programa")},
        {"of another shape",
         [](const QString& r) {
             QFile f(r);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(R"({"dudas": [{"obra": "x"}], "otra": 1})");
         },
         QStringLiteral("no es un archivo de grabaciones en duda de este programa")},
        {"a folder", [](const QString& r) { ASSERT_TRUE(QDir().mkpath(r)); }, QStringLiteral("es una carpeta")},
        {"over its size",
         [](const QString& r) {
             QFile f(r);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("{\"dudas\": []}");
             ASSERT_TRUE(f.resize(17 * 1024 * 1024));
         },
         QStringLiteral("es más grande que cualquier archivo de dudas")},
    };
    int n = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        const QString ruta = tmp.filePath(QStringLiteral("caso%1/dudas.json").arg(++n));
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        ajustes().archivoDudas = ruta;
        k.hacer(ruta);
        const QByteArray antes = QFileInfo(ruta).isFile() ? [&] {
            QFile f(ruta);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }()
                                                          : QByteArray();
        ui.script.clear();
        const Desenlace<int> d = cobrar({kAna, 10 + n, QStringLiteral("una semana"), Perdida::AfterCommitOutOfReach});
        EXPECT_EQ(d.fin, Fin::EnDuda);
        const QStringList apartados = QDir(QFileInfo(ruta).absolutePath())
                                          .entryList({QStringLiteral("dudas.json.ilegible-*")},
                                                     QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(apartados.size(), 1);
        const QString apartado = QFileInfo(ruta).absoluteDir().filePath(apartados[0]);
        if (QFileInfo(apartado).isFile()) {
            QFile f(apartado);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), antes) << "the file set aside is not the one that was there";
        }
        ASSERT_EQ(dichos().size(), 1) << dichos().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(dichos()[0].contains(QDir::toNativeSeparators(ruta)));
        EXPECT_TRUE(dichos()[0].contains(QDir::toNativeSeparators(apartado)));
        EXPECT_TRUE(dichos()[0].contains(k.razon)) << dichos()[0].toStdString();
        EXPECT_TRUE(dichos()[0].contains(QStringLiteral("revísalas a mano")));
        EXPECT_EQ(dudas::DeEstacion(caja().pc).size(), 1) << "the new doubt was not kept";
        // Said once: the next save hears it no more.
        ui.script.clear();
        (void)dudas::Leer(caja().pc);
        EXPECT_FALSE(dudas::Leer(caja().pc).apartado);
        conn().exec(QStringLiteral("DELETE FROM OtrosIngresos"));
    }
}

// Several programs of the station share the file: each reads it again under
// its lock before it writes, so none writes over another's doubts, and a
// doubt another program took (and said) is not said again here.
TEST_P(GrabarObraTest, TheFileIsTheStationsNotOneProgramsAlone) {
    enDuda({kAna, 1}, true);
    // Another program keeps Eva's doubt meanwhile, writing its own file whole.
    QJsonObject o = archivo();
    QJsonArray lista = o.value(QStringLiteral("dudas")).toArray();
    QJsonObject eva = lista[0].toObject();
    QJsonObject dudaEva = eva.value(QStringLiteral("duda")).toObject();
    dudaEva.insert(QStringLiteral("marca"), QStringLiteral("marca-de-otro-programa"));
    dudaEva.insert(QStringLiteral("que"), que(kEva));
    eva.insert(QStringLiteral("duda"), dudaEva);
    eva.insert(QStringLiteral("sujeto"), SujetoAlumno(kEva).clave);
    lista.append(eva);
    o.insert(QStringLiteral("dudas"), lista);
    escribirArchivo(o);
    // This program keeps another of its own: the other program's stays.
    guardarDuda(QStringLiteral("250101A03"), 3, false, QStringLiteral("marca-de-la-tercera"));
    EXPECT_EQ(dudas::DeEstacion(caja().pc).size(), 3);
    // The other program takes Eva's and says it: here it is heard no more.
    EXPECT_EQ(dudas::Tomar(QStringLiteral("marca-de-otro-programa")), dudas::Toma::Tomada);
    EXPECT_EQ(dudas::Tomar(QStringLiteral("marca-de-otro-programa")), dudas::Toma::YaNoEsta);
    SaldarDudasAlEntrar(conn(), caja());
    for (const QString& t : dichos()) EXPECT_FALSE(t.contains(kEva)) << t.toStdString();
    EXPECT_EQ(dichos().size(), 2);
    EXPECT_TRUE(dudas::DeEstacion(caja().pc).isEmpty());
}
