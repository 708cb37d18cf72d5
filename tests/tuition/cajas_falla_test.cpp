// What the tuition windows show when a save records nothing: each window's
// own boxes, with their titles and icons, whatever its reason says. The
// charge says it as its procedure said an error of the server: the reason
// under "SQL-Error Handle" and again under "Warning", then "R7Z cannot
// ejecute operation "; a refusal of its rules (a week paid since the
// look-up among them) as its procedure said one: the reason under "Warning",
// then "R7Z cannot ejecute operation ". The first payment says the reason in its "¡Error!"
// box, then its own sentence that nothing was recorded, in its "Error" box.
#include "cajero_fixture.h"
#include "support/buscar.h"
#include "tuition/Form1.h"
#include "tuition/frmEfectivoInscrip.h"
#include "tuition/primer_pago.h"
#include "session/comandos.h"

#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

using namespace kelba;
using namespace kelba::tuition;
using test::buscar;

namespace {

const QString kR7Z = QStringLiteral("R7Z cannot ejecute operation ");

// A reason of each kind: one that says itself that nothing was recorded (a
// lost answer looked for and not found) and the server's own (it refuses
// every write).
struct Falla {
    const char* nombre;
    std::function<void(db::Connection&, bool pg)> provocar;
};
const QList<Falla> kFallas{
    {"a reason that says nothing was recorded",
     [](db::Connection& c, bool) { c.loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommit); }},
    {"the server's own reason",
     [](db::Connection& c, bool pg) {
         c.exec(pg ? QStringLiteral("SET default_transaction_read_only = on") : QStringLiteral("PRAGMA query_only = 1"));
     }},
};

class CajasFallaTest : public test::CajeroBase {
protected:
    void SetUp() override {
        CajeroBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(QStringLiteral("250101A01"));
        pagadas(QStringLiteral("250101A01"), 1, 20);
    }
    // The database writes again after a failure it was made to give.
    void reponer() {
        AbrirConexion();
        conn().loseNextCommitAnswer(std::nullopt);
        conn().exec(isPg() ? QStringLiteral("SET default_transaction_read_only = off") : QStringLiteral("PRAGMA query_only = 0"));
    }
    // The messages after the last question the window asked.
    QList<ui::RecordedMessage> trasLaPregunta() const {
        QList<ui::RecordedMessage> m = ui.script.messages;
        while (!m.isEmpty() && m.first().text != QStringLiteral("¿Imprimir recibo?")) m.removeFirst();
        if (!m.isEmpty()) m.removeFirst();
        return m;
    }
    QString mensajes() const { return ui.script.texts().join(QStringLiteral(" | ")); }
};
KELBA_DB_TEST_SUITE(CajasFallaTest);

}  // namespace

TEST_P(CajasFallaTest, TheChargesFailureIsSaidAsItsProcedureSaidIt) {
    for (const Falla& f : kFallas) {
        SCOPED_TRACE(f.nombre);
        Form1 w;
        buscar(w, QStringLiteral("250101A01"));
        ui.script.clear();
        efectivo(QStringLiteral("1000"));
        w.txtsema->setText(QStringLiteral("2"));
        f.provocar(conn(), isPg());
        int k = 13;
        w.txtsema_KeyPress(k);
        reponer();
        const QList<ui::RecordedMessage> m = trasLaPregunta();
        ASSERT_EQ(m.size(), 3) << mensajes().toStdString();
        EXPECT_FALSE(m[0].text.isEmpty());
        EXPECT_NE(m[0].text, kR7Z);
        EXPECT_EQ(m[0].title, QStringLiteral("SQL-Error Handle"));
        EXPECT_EQ(m[0].icon, ui::Icon::Warning);
        EXPECT_EQ(m[1].text, m[0].text);
        EXPECT_EQ(m[2].text, kR7Z);
        for (const ui::RecordedMessage& caja : m.mid(1)) {
            EXPECT_EQ(caja.title, QStringLiteral("Warning"));
            EXPECT_EQ(caja.icon, ui::Icon::Critical);
        }
        EXPECT_EQ(filasDe(QStringLiteral("bdspag > 20")), 0);
        EXPECT_EQ(impresora->count(), 0);
        // Nothing taken: the day's total is as it was.
        EXPECT_EQ(w.lbltmp->text(), QStringLiteral("0.00"));
    }
}

TEST_P(CajasFallaTest, TheFirstPaymentsFailureKeepsItsOwnSentenceAfterTheReason) {
    const QString cred = QStringLiteral("250301A01");
    alumno(cred);
    primerPago(cred, 0);  // 900 owed
    const qint64 id =
        conn().scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago WHERE CredAlum = ?"), {cred}).toLongLong();
    sesion().intPlantelAlumno = 1;
    for (const Falla& f : kFallas) {
        SCOPED_TRACE(f.nombre);
        frmEfectivoInscrip dlg;
        dlg.lblCredencial->setText(cred);
        dlg.ParametrosPrimerPago(id, 2025, 11, true, true, 0);
        dlg.show();
        dlg.txtAbono->setText(QStringLiteral("300"));
        dlg.txtefec->setText(QStringLiteral("300"));
        ui.script.clear();
        f.provocar(conn(), isPg());
        dlg.cmdAceptar->click();
        reponer();
        const QList<ui::RecordedMessage> m = trasLaPregunta();
        ASSERT_EQ(m.size(), 2) << mensajes().toStdString();
        // The reason first, then the dialog's own words, each in its box.
        EXPECT_FALSE(m[0].text.isEmpty()) << "the reason is said";
        EXPECT_FALSE(m[0].text.contains(kErrorAlGrabarPago));
        EXPECT_EQ(m[0].title, QStringLiteral("¡Error!"));
        EXPECT_EQ(m[1].text, kErrorAlGrabarPago);
        EXPECT_EQ(m[1].title, QStringLiteral("Error"));
        for (const ui::RecordedMessage& caja : m) EXPECT_EQ(caja.icon, ui::Icon::Critical);
        EXPECT_FALSE(dlg.grabado());
        EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open for another try";
        EXPECT_EQ(filasDe(QStringLiteral("bdcome = 'CPCI'")), 0);
        EXPECT_EQ(impresora->count(), 0);
    }
}

// A week paid at another window since the look-up is a refusal of the
// procedure's rules: the window says it in the boxes the procedure called by
// name shows for the same refusal (texts, titles and icons), and clears the
// stale screen; nothing is recorded.
TEST_P(CajasFallaTest, AWeekPaidSinceIsSaidAsTheProcedureSaysItsRefusals) {
    Form1 otra;
    Form1 w;
    buscar(otra, QStringLiteral("250101A01"));
    buscar(w, QStringLiteral("250101A01"));
    efectivo(QStringLiteral("800"));
    otra.txtsema->setText(QStringLiteral("2"));
    int k = 13;
    otra.txtsema_KeyPress(k);
    ASSERT_EQ(ui.script.texts().last(), QStringLiteral("Se grabo el movimiento")) << mensajes().toStdString();
    ASSERT_EQ(filasDe(QStringLiteral("bdspag IN (21, 22)")), 2);

    // The same week by name: the procedure's refusal and its boxes.
    ui.script.clear();
    PrepararComando(QStringLiteral("sp_SaveCobros"), conn(), adCmdStoredProc);
    AgregarParametro(QStringLiteral("Filas"), server::adVariant,
                     QVariant::fromValue(QList<FilaCobro>{cobro(QStringLiteral("250101A01"), 21)}), adParamInput);
    AgregarParametro(QStringLiteral("Plantel"), adVarChar, QStringLiteral("1"), adParamInput, 50);
    AgregarParametro(QStringLiteral("Tipo"), adVarChar, QStringLiteral("2"), adParamInput, 50);
    AgregarParametro(QStringLiteral("Folio"), adVarChar, QString(), adParamOutput, 50);
    AgregarParametro(QStringLiteral("Status"), adVarChar, QString(), adParamOutput, 5000);
    EjecutarComando();
    EXPECT_TRUE(ResultadoComando().isEmpty());
    LiberarComando();
    const QList<ui::RecordedMessage> porNombre = ui.script.messages;
    ASSERT_EQ(porNombre.size(), 2) << mensajes().toStdString();

    ui.script.clear();
    efectivo(QStringLiteral("800"));
    w.txtsema->setText(QStringLiteral("2"));
    k = 13;
    w.txtsema_KeyPress(k);
    const QList<ui::RecordedMessage> m = trasLaPregunta();
    ASSERT_EQ(m.size(), 2) << mensajes().toStdString();
    EXPECT_EQ(m[0].text, QStringLiteral("La semana 21 del 2025 ya está pagada; no se grabó nada."));
    EXPECT_EQ(m[1].text, kR7Z);
    for (int i = 0; i < m.size(); ++i) {
        EXPECT_EQ(m[i].text, porNombre[i].text);
        EXPECT_EQ(m[i].title, porNombre[i].title);
        EXPECT_EQ(m[i].icon, porNombre[i].icon);
        EXPECT_EQ(m[i].title, QStringLiteral("Warning"));
        EXPECT_EQ(m[i].icon, ui::Icon::Critical);
    }
    EXPECT_EQ(filasDe(QStringLiteral("bdspag IN (21, 22)")), 2);
    EXPECT_EQ(filasDe(QStringLiteral("bdfoli = 2")), 0);
    EXPECT_EQ(impresora->count(), 2);  // the first charge's receipt and pass only
    EXPECT_TRUE(w.Label23->text().isEmpty()) << "the stale screen is cleared";
    EXPECT_EQ(w.lbltmp->text(), QStringLiteral("0.00"));
}
