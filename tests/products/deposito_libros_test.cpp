// The book-sale deposit driven through "Depósitos Realizados": what it
// records and says, its refusals, the server out of reach, and its answer
// lost at the commit (the layer's hook, and a real cut on PostgreSQL): a
// deposit typed again after a lost answer is never written twice.
#include "productos_fixture.h"

#include "platform/db/messages.h"
#include "products/frmdep.h"
#include "session/dudas_propias.h"
#include "support/corte_conexion.h"
#include "support/dicho.h"
#include "support/duda_en_ventana.h"
#include "support/servidor_caido.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <optional>

using namespace kelba;
using namespace kelba::products;

namespace {

// What the deposit of 12 books at $150.00, $1,800.00 in all, is named by.
const QString kQue = QStringLiteral("el depósito de libros de $1,800.00 del plantel 1");

class DepositoLibrosTest : public test::ProductosBase {
protected:
    static void capturar(frmdep& w, const QString& libros, const QString& costo, const QString& total) {
        w.txtlib->setText(libros);
        w.txtcosto->setText(costo);
        w.txttotal->setText(total);
    }
    // The deposit of 12 books, as the operator types it and clicks.
    static void depositar(frmdep& w, const QString& total = QStringLiteral("1800")) {
        capturar(w, QStringLiteral("12"), QStringLiteral("150"), total);
        w.Command1_Click();
    }
    int depositos() { return filas(QStringLiteral("depositoslib")); }
    int depositosDe(int pesos) {
        return bd()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM depositoslib WHERE imp = ?"), {Money::pesos(pesos).decimal()})
            .toInt();
    }
};
KELBA_DB_TEST_SUITE(DepositoLibrosTest);

}  // namespace

// The picker opens on the working date and the deposit carries whatever it
// shows; recorded by the session's operator for its campus, said in the
// window's words (no icon, the program's title), and the window closes.
TEST_P(DepositoLibrosTest, ADepositIsRecordedAsTypedAndTheWindowCloses) {
    frmdep w;
    EXPECT_EQ(w.fecha->date(), test::kHoyProductos);
    EXPECT_GT(w.fecha->maximumDate(), QDate(2020, 12, 31));
    w.fecha->setDate(QDate(2025, 3, 7));
    capturar(w, QStringLiteral(" 12 "), QStringLiteral("150.50"), QStringLiteral("1806"));
    w.Command1_Click();
    ASSERT_EQ(ui.script.texts(), QStringList{kDepositoRegistrado});
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::None);
    EXPECT_EQ(ui.script.messages[0].title, ui::kProgramTitle);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const db::Recordset r =
        bd().query(QStringLiteral("SELECT fecha, nolib, costo, imp, bdusua, bdplan FROM depositoslib"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.date(QStringLiteral("fecha")), QDate(2025, 3, 7));
    EXPECT_EQ(r.toInt(QStringLiteral("nolib")), 12);
    EXPECT_EQ(r.money(QStringLiteral("costo")), Money::centavos(15050));
    EXPECT_EQ(r.money(QStringLiteral("imp")), Money::pesos(1806));
    EXPECT_EQ(r.toInt(QStringLiteral("bdusua")), 5);
    EXPECT_EQ(r.toInt(QStringLiteral("bdplan")), 1);

    frmrptdepositos l;
    l.DTPicker1->setDate(QDate(2025, 3, 1));
    ASSERT_EQ(l.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(l.ListView1->topLevelItem(0)->text(0), QStringLiteral("07/marzo/2025"));
    EXPECT_EQ(l.ListView1->topLevelItem(0)->text(3), QStringLiteral("1806"));
    EXPECT_EQ(l.lbldepositados->text(), QStringLiteral("12"));
    EXPECT_EQ(l.lblentregados->text(), QStringLiteral("0"));
    EXPECT_EQ(l.lblaclarar->text(), QStringLiteral("-12"));
    l.DTPicker1->setDate(QDate(2025, 3, 8));
    EXPECT_EQ(l.ListView1->topLevelItemCount(), 0);
}

// What the window refuses, before anything is sent, in its own words (no
// icon, the program's title); what the save refuses, under the program's
// title with the exclamation. Nothing is written, the window stays with
// what was typed, and the same values are recorded once they are right.
TEST_P(DepositoLibrosTest, RefusalsSayTheirWordsWriteNothingAndKeepTheWindow) {
    const struct {
        const char* caso;
        const char* libros;
        const char* costo;
        const char* total;
        QString mensaje;
    } casos[] = {
        {"no books", "", "150", "1800", kLlenaDatos},
        {"no unit cost", "12", "", "1800", kLlenaDatos},
        {"blanks for a total", "12", "150", "  ", kLlenaDatos},
        {"books in words", "doce", "150", "1800", kLlenaDatos},
        {"half a book", "1.5", "150", "1800", kLlenaDatos},
        {"a third decimal", "12", "150.555", "1800", kLlenaDatos},
        {"SQL for a total", "12", "150", "1800); DROP", kLlenaDatos},
        {"a total beyond its column", "12", "150", "99999999999", kLlenaDatos},
    };
    frmdep w;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ui.script.clear();
        capturar(w, QString::fromLatin1(c.libros), QString::fromLatin1(c.costo), QString::fromLatin1(c.total));
        w.Command1_Click();
        ASSERT_EQ(ui.script.texts(), QStringList{c.mensaje});
        EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::None);
        EXPECT_EQ(ui.script.messages[0].title, ui::kProgramTitle);
        EXPECT_EQ(w.txttotal->text(), QString::fromLatin1(c.total));
        EXPECT_NE(w.result(), QDialog::Accepted);
    }
    EXPECT_EQ(depositos(), 0);

    // An operator the menu keeps from deposits is refused by the save itself.
    sesion().lngUsuario = 400;
    ui.script.clear();
    depositar(w);
    ASSERT_EQ(ui.script.texts(), QStringList{kSinPermiso});
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Exclamation);
    EXPECT_EQ(ui.script.messages[0].title, ui::kProgramTitle);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.txtlib->text(), QStringLiteral("12"));
    EXPECT_EQ(depositos(), 0);

    sesion().lngUsuario = 5;
    ui.script.clear();
    depositar(w);
    EXPECT_EQ(ui.script.texts(), QStringList{kDepositoRegistrado});
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(depositos(), 1);
}

// The server out of reach at the click: its opening says so once, nothing
// more is said nor written, and the window stays with what was typed.
TEST_P(DepositoLibrosTest, AServerOutOfReachIsSaidOnceAndNothingIsWritten) {
    frmdep w;
    {
        test::ServidorCaido caido(settings());
        ui.script.clear();
        depositar(w);
        EXPECT_EQ(ui.script.texts(), QStringList{test::kSinServidor});
    }
    EXPECT_EQ(depositos(), 0);
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.txttotal->text(), QStringLiteral("1800"));
}

// A deposit whose answer is lost with the server out of reach: the window
// says only that nobody knows, keeps its values and stays open; the next
// click while the server is still away writes nothing; once it answers,
// recorded, the window says so (that alone) and closes as after it, writing
// nothing; not recorded, it is recorded once, in the window's words.
TEST_P(DepositoLibrosTest, ADepositWhoseAnswerWasLostIsLookedForAtTheNextClick) {
    std::optional<frmdep> w;
    const test::GuardadoDeVentana g{[&] { depositar(*w); }, [&] { return depositos(); }, kQue};
    const test::ComprobarVentana ver{
        [&](bool) {
            EXPECT_NE(w->result(), QDialog::Accepted);
            EXPECT_EQ(w->txttotal->text(), QStringLiteral("1800"));
        },
        [&](bool grabada) {
            // Not recorded: told first, then recorded.
            const QStringList dicho = grabada ? QStringList{test::Dicho(dudas::TextoGrabada(kQue, {}, {}))}
                                              : QStringList{test::Dicho(dudas::TextoNoGrabada(kQue, {})), kDepositoRegistrado};
            EXPECT_EQ(ui.script.texts(), dicho);
            EXPECT_EQ(w->result(), QDialog::Accepted);
        }};
    for (bool grabada : {true, false}) {
        w.emplace();
        test::DudaSaldada(cnConexion, ui.script, g, grabada, ver);
    }
    EXPECT_EQ(depositos(), 2);
}

// The same deposit in doubt, the window closed and another opened: typed
// again, it is found recorded and said, never written twice; not recorded,
// it is recorded once.
TEST_P(DepositoLibrosTest, TheSameDepositTypedAgainInAnotherWindowIsNeverWrittenTwice) {
    for (bool grabada : {true, false}) {
        SCOPED_TRACE(grabada ? "recorded before the answer was lost" : "lost before it reached the server");
        fixture().exec(QStringLiteral("DELETE FROM depositoslib"));
        {
            frmdep w;
            test::GuardarSinSaber(cnConexion, ui.script, {[&] { depositar(w); }, [&] { return depositos(); }, kQue},
                                  grabada);
            w.reject();
        }
        frmdep otra;
        ui.script.clear();
        depositar(otra);
        EXPECT_EQ(ui.script.texts(), (grabada ? QStringList{test::Dicho(dudas::TextoGrabada(kQue, {}, {}))}
                                              : QStringList{test::Dicho(dudas::TextoNoGrabada(kQue, {})), kDepositoRegistrado}));
        EXPECT_EQ(depositos(), 1);
        EXPECT_EQ(otra.result(), QDialog::Accepted);
    }
}

// A deposit in doubt, then another of the same campus (another amount):
// never taken for the first. While the server is away it is refused, naming
// both; once it answers the first's verdict is said, and the other is
// recorded once, its window closing as after it.
TEST_P(DepositoLibrosTest, AnotherDepositHearsTheEarlierVerdictAndIsRecorded) {
    for (bool grabada : {true, false}) {
        fixture().exec(QStringLiteral("DELETE FROM depositoslib"));
        bool cerrada = false;
        const auto depositarEn = [&](const QString& total) {
            frmdep w;
            depositar(w, total);
            cerrada = w.result() == QDialog::Accepted;
        };
        const test::GuardadoDeVentana primero{[&] { depositarEn(QStringLiteral("1800")); },
                                              [&] { return depositosDe(1800); }, kQue};
        const test::OtroSujeto otro{{[&] { depositarEn(QStringLiteral("700")); },
                                     [&] { return depositosDe(700); }, QString()},
                                    QStringLiteral("el depósito de libros del plantel 1"),
                                    QStringLiteral("regístralo de nuevo")};
        test::OtroSujetoTrasLaDuda(cnConexion, ui.script, primero, otro, grabada);
        EXPECT_TRUE(cerrada);
        EXPECT_EQ(ui.script.texts().last(), kDepositoRegistrado);
    }
}

// The link cut at the deposit's commit, for real on PostgreSQL (the layer's
// hook on SQLite). Cut before the server had it: not recorded, said so once,
// and the window stays. Cut after: recorded, said in the window's words, the
// window closes. Cut after with the server then out of reach: in doubt, and
// the same deposit typed again once it answers is found, never written twice.
TEST_P(DepositoLibrosTest, ADepositCutAtItsCommitSaysWhatTheServerHolds) {
    using Momento = test::CorteAlGrabar::Momento;
    const struct {
        const char* caso;
        Momento momento;
        QString dicho;
        int filas;
        bool cerrada;
    } casos[] = {
        {"cut before the server had it", Momento::AntesDelCommit, db::notRecordedAfterLostAnswer(kQue), 0, false},
        {"cut after it", Momento::TrasElCommit, kDepositoRegistrado, 1, true},
        {"cut after it, the server then away", Momento::TrasElCommitSinVuelta, test::Dicho(dudas::TextoEnDuda(kQue, {}, {})), 2,
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        {
            test::CorteAlGrabar corte(settings());
            frmdep w;
            ui.script.clear();
            corte.cortar(c.momento, "INSERT INTO depositoslib");
            depositar(w);
            corte.reabrir();
            EXPECT_TRUE(corte.cortado());
            EXPECT_EQ(ui.script.texts(), QStringList{c.dicho});
            EXPECT_EQ(w.result() == QDialog::Accepted, c.cerrada);
        }
        EXPECT_EQ(depositos(), c.filas);
    }
    frmdep otra;
    ui.script.clear();
    depositar(otra);
    EXPECT_EQ(ui.script.texts(), QStringList{test::Dicho(dudas::TextoGrabada(kQue, {}, {}))});
    EXPECT_EQ(otra.result(), QDialog::Accepted);
    EXPECT_EQ(depositos(), 2);
}
