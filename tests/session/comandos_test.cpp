/*
 * Tests the command helpers, which run a registered server procedure inside a transaction.
 * PrepararComando names the procedure and connection, AgregarParametro declares inputs and
 * outputs, EjecutarComando runs the procedure and leaves the transaction open, and
 * ResultadoComando settles it. The command commits and returns the Folio output when Status is
 * exactly "OK" or absent; otherwise it rolls back, shows warnings and returns an empty string. The
 * fixture registers three procedures: one that writes a row under the next folio, one that fails
 * midway, and one that hides a provider error. A last test checks the builders of temporary table,
 * view and index names.
 */
#include "server/folios.h"
#include "server/procedimientos.h"
#include "session/comandos.h"
#include "support/dbtest.h"

using namespace kelba;

namespace {
// A procedure that records one row under the next folio and answers with the
// status it was asked for (input "Quiero").
void spPrueba(db::Connection& c, server::Parametros& p) {
    // Takes the next folio for the campus from the folios row that SetUp inserts. The first call
    // in a fresh test gives 1.
    const qint64 folio = server::siguienteFolio(c, p.valor(QStringLiteral("Plantel")).toInt(), QStringLiteral("bdfoli0"));
    c.exec(QStringLiteral("INSERT INTO movs (folio) VALUES (?)"), {folio});
    // Outputs are set only when the caller declared them; correr leaves Status out for nullopt.
    if (p.contiene(QStringLiteral("Folio"))) p.asignar(QStringLiteral("Folio"), QString::number(folio));
    if (p.contiene(QStringLiteral("Status"))) p.asignar(QStringLiteral("Status"), p.valor(QStringLiteral("Quiero")));
}
}  // namespace

class ComandosTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // movs counts what the procedures wrote. The folios row for campus 1 is what
        // siguienteFolio draws from.
        conn().exec(QStringLiteral("CREATE TABLE movs (folio INTEGER NOT NULL)"));
        conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (1)"));
        server::registrarProcedimiento(QStringLiteral("sp_Prueba"), spPrueba);
        // Writes a row and then fails, so the test can check that the first insert was undone.
        server::registrarProcedimiento(QStringLiteral("sp_Falla"), [](db::Connection& c, server::Parametros&) {
            c.exec(QStringLiteral("INSERT INTO movs (folio) VALUES (99)"));
            c.exec(QStringLiteral("INSERT INTO tabla_inexistente VALUES (1)"));
        });
        // Swallows a provider error and still answers "OK". The test expects the command to be
        // refused anyway, with the SQL error message shown first.
        server::registrarProcedimiento(QStringLiteral("sp_ErrorCallado"), [](db::Connection& c, server::Parametros& p) {
            try {
                c.exec(QStringLiteral("SELECT * FROM tabla_inexistente"));
            } catch (const db::DbError&) {
            }
            p.asignar(QStringLiteral("Status"), QStringLiteral("OK"));
        });
    }
    // LiberarComando runs before the base TearDown, even for tests that never reached
    // ResultadoComando.
    void TearDown() override {
        LiberarComando();
        DbTest::TearDown();
    }
    // Runs sp_Prueba with the given status (or no "Status" parameter) and returns ResultadoComando.
    QString correr(const std::optional<QString>& status) {
        PrepararComando(QStringLiteral("sp_Prueba"), conn());
        AgregarParametro(QStringLiteral("Plantel"), adInteger, 1, adParamInput);
        // An absent status sends an empty "Quiero".
        AgregarParametro(QStringLiteral("Quiero"), adVarChar, status.value_or(QString()), adParamInput, 10);
        AgregarParametro(QStringLiteral("Folio"), adVarChar, QString(), adParamOutput, 50);
        if (status) AgregarParametro(QStringLiteral("Status"), adVarChar, QString(), adParamOutput, 5000);
        EjecutarComando();
        EXPECT_TRUE(conn().inTransaction());  // open until the result is taken
        return ResultadoComando();
    }
    int movs() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM movs")).toInt(); }
    QStringList titulos() {
        QStringList out;
        for (const auto& m : ui.script.messages) out << m.title;
        return out;
    }
};
KELBA_DB_TEST_SUITE(ComandosTest);

TEST_P(ComandosTest, StatusOkCommitsAndGivesTheFolio) {
    // The first folio is 1, and taking the result commits, which closes the transaction.
    EXPECT_EQ(correr(QStringLiteral("OK")), QStringLiteral("1"));
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(movs(), 1);
    // Without a "Status" parameter the command counts as OK.
    EXPECT_EQ(correr(std::nullopt), QStringLiteral("2"));
    EXPECT_EQ(movs(), 2);
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(ComandosTest, AnyOtherStatusShowsTheWarningsAndRollsBack) {
    // "ok" and "OK " are refused too, so the match is exact: same case, no blanks.
    for (const QString& status : {QStringLiteral("ok"), QStringLiteral("Saldo insuficiente"), QStringLiteral("OK ")}) {
        ui.script.clear();
        EXPECT_EQ(correr(status), QString()) << status.toStdString();
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(movs(), 0);
        // Two Critical messages titled Warning: first the status text itself, then the fixed line.
        ASSERT_EQ(ui.script.messages.size(), 2);
        EXPECT_EQ(ui.script.messages[0].text, status);
        EXPECT_EQ(ui.script.messages[1].text, QStringLiteral("R7Z cannot ejecute operation "));
        EXPECT_EQ(titulos(), (QStringList{QStringLiteral("Warning"), QStringLiteral("Warning")}));
        EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Critical);
        EXPECT_EQ(ui.script.messages[1].icon, ui::Icon::Critical);
    }
    // The folio went back with the rollback.
    EXPECT_EQ(correr(QStringLiteral("OK")), QStringLiteral("1"));
}

TEST_P(ComandosTest, ProviderErrorOfTheCommandRollsBack) {
    // An error left on the connection earlier does not count against this command.
    EXPECT_THROW(conn().exec(QStringLiteral("SELECT * FROM otra_inexistente")), db::DbError);
    EXPECT_EQ(correr(QStringLiteral("OK")), QStringLiteral("1"));
    ui.script.clear();

    PrepararComando(QStringLiteral("sp_ErrorCallado"), conn());
    AgregarParametro(QStringLiteral("Status"), adVarChar, QString(), adParamOutput, 5000);
    EjecutarComando();
    EXPECT_EQ(ResultadoComando(), QString());
    EXPECT_FALSE(conn().inTransaction());
    // Three messages: a "SQL-Error Handle" Warning with the provider's text, then the two Warning
    // messages of a refused status. The third message is the fixed line.
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("SQL-Error Handle"), QStringLiteral("Warning"), QStringLiteral("Warning")}));
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Warning);
    EXPECT_FALSE(ui.script.messages[0].text.isEmpty());
    EXPECT_EQ(ui.script.messages[2].text, QStringLiteral("R7Z cannot ejecute operation "));
}

TEST_P(ComandosTest, FailureInsideTheRunRollsBackAndReachesTheCaller) {
    PrepararComando(QStringLiteral("sp_Falla"), conn());
    // The exception reaches the caller with the transaction already closed and the first insert
    // undone. Because of that, the ResultadoComando that follows has nothing to settle.
    EXPECT_THROW(EjecutarComando(), db::DbError);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(movs(), 0);
    EXPECT_EQ(ResultadoComando(), QString());  // nothing to settle, nothing shown
    EXPECT_TRUE(ui.script.messages.isEmpty());

    // An unregistered name throws DbError with the text checked below.
    PrepararComando(QStringLiteral("sp_NoExiste"), conn());
    try {
        EjecutarComando();
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("No existe el procedimiento 'sp_NoExiste' en el servidor."));
    }
    EXPECT_FALSE(conn().inTransaction());
    // The connection works on afterwards.
    EXPECT_EQ(correr(QStringLiteral("OK")), QStringLiteral("1"));
}

TEST(NombresTemporales, BlanksDashesAndPoints) {
    // Gives "153CAJA-1 NORTE". Blanks and dashes become underscores, and the base name is trimmed.
    // Tables get the prefix "##tmp_", views only "tmp_".
    const QString texto = QStringLiteral("15") + QStringLiteral("3") + QStringLiteral("CAJA-1 NORTE");
    EXPECT_EQ(NombreTablaTemporal(texto, QStringLiteral(" CobrosColegiaturas ")),
              QStringLiteral("##tmp_CobrosColegiaturas153CAJA_1_NORTE"));
    EXPECT_EQ(NombreVistaTemporal(texto, QStringLiteral("ViewCobrosHead")), QStringLiteral("tmp_ViewCobrosHead153CAJA_1_NORTE"));
    // ClaveIdx joins "IDX", the trimmed second argument and the first argument with blanks, dashes
    // and points turned into underscores. For example, " C " and "15_PC 2" give "IDXC15_PC_2".
    EXPECT_EQ(ClaveIdx(QStringLiteral("15_CAJA-1.escuela.local"), QString()), QStringLiteral("IDX15_CAJA_1_escuela_local"));
    EXPECT_EQ(ClaveIdx(QStringLiteral("15_PC 2"), QStringLiteral(" C ")), QStringLiteral("IDXC15_PC_2"));
    // A point survives in the work-table names.
    EXPECT_EQ(NombreVistaTemporal(QStringLiteral("a.b"), QStringLiteral("T")), QStringLiteral("tmp_Ta.b"));
}
