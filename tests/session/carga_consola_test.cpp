/*
 * Tests PasoCargaConsola, the console's load step, against a logged-in test database on each
 * backend of the parameterised suite, where isPg() tells a PostgreSQL run from a SQLite one. Each
 * test sets up the session or the schema, runs the load, and checks three things: the session
 * fields it fills, the messages it shows through ui.script, and the schema objects left behind.
 * The fixture pins campus 1 and Monday 10/03/2025 at 9:00, so the week, month and morning folio
 * type are known in advance. Schema tests drop or replace objects the way another tool would. They
 * then compare a sorted list of the schema's objects taken before and after the load. A refused
 * load must leave intSemanaActual at a sentinel value, which shows that nothing was half-filled.
 */
#include "server/schema.h"
#include "server/vistas_carrera.h"
#include "session/carga_consola.h"
#include "support/escuela.h"
#include "session/frmkey.h"
#include "support/login_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>

using namespace kelba;
using namespace kelba::session;

class CargaConsolaTest : public test::LoginDb {
protected:
    // Returns early when the base fixture skipped or failed, so the session is not set when there
    // is no usable login database.
    void SetUp() override {
        test::LoginDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sesion().intPlantel = 1;
        sesion().datFechaActual = QDate(2025, 3, 10);
        sesion().datHoraActual = QTime(9, 0, 0);
    }
};
KELBA_DB_TEST_SUITE(CargaConsolaTest);

TEST_P(CargaConsolaTest, FillsWeekMonthFolioTypesCampusAndWorkstation) {
    // On failure, every text the load showed is printed, joined with '|', so the reason for the
    // refusal appears in the test output.
    ASSERT_TRUE(PasoCargaConsola()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    const Sesion& s = sesion();
    EXPECT_EQ(s.intAnioCalendario, 2025);
    EXPECT_EQ(s.intSemanaActual, 10);  // 10/03/2025 is the Monday of week 10
    EXPECT_EQ(s.intMesActual, 3);
    // At 9:00 the login falls in the morning, so the session's folio type equals the morning type,
    // 3, and not the afternoon type, 5.
    EXPECT_EQ(s.intTipoFolioMatutino, 3);
    EXPECT_EQ(s.intTipoFolioVespertino, 5);
    EXPECT_EQ(s.intTipoFolio, 3);
    EXPECT_EQ(s.strCarreraVar, QStringLiteral("Chef"));
    EXPECT_EQ(s.strNombrePlantel, QStringLiteral("KELBA CENTRO"));
    EXPECT_EQ(s.strCiudadPlantel, QStringLiteral("GUADALAJARA"));
    EXPECT_EQ(s.intPlantelLibre, 0);
    EXPECT_EQ(s.intMinimoIns, 300);
    EXPECT_FALSE(s.strIPLocal.isEmpty());
    EXPECT_EQ(s.strPCLocal, QSysInfo::machineHostName());
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

TEST_P(CargaConsolaTest, TheLoadReadsInTwoRoundTrips) {
    // The connection's round-trip counter is read just before the load, so the difference counts
    // only the load's own trips.
    const qint64 antes = conn().roundTrips();
    ASSERT_TRUE(PasoCargaConsola()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    // Which tables exist, then everything else in one flight (SQLite:
    // statements, the read of its schema objects and campuses' programmes
    // among them).
    EXPECT_LE(conn().roundTrips() - antes, isPg() ? 2 : 8);
}

namespace {
// Runs the connection's own schema-objects statement and joins the second and third columns of
// each row as "x: y". The list is sorted so that two reads compare equal whatever order the rows
// come back in.
QStringList objetosDelEsquema(db::Connection& c) {
    const db::Statement leer = c.schemaObjectsStatement();
    QStringList out;
    for (const auto& f : c.query(leer.sql, leer.params).rows()) out << f.value(1).toString() + QStringLiteral(": ") + f.value(2).toString();
    out.sort();
    return out;
}
}  // namespace

// A SQLite file that another tool left without an index or view of the
// schema, or with one made otherwise, gets it back at the console's load,
// which goes on as always: the operator is asked nothing.
TEST_P(CargaConsolaTest, TheLoadMakesAgainWhatTheSqliteFileLostOrHoldsOtherwise) {
    if (isPg()) GTEST_SKIP() << "PostgreSQL keeps its own form of its objects' SQL: names alone are compared (below)";
    const QStringList antes = objetosDelEsquema(conn());
    // Each case has a label for SCOPED_TRACE and the statements that damage the schema, which are
    // run in order.
    const struct {
        const char* que;
        QStringList sql;
    } casos[] = {
        {"an index lost", {QStringLiteral("DROP INDEX ix_alumnos_nombre_plegado")}},
        {"an index made otherwise",
         {QStringLiteral("DROP INDEX ix_alumnos_nombre_plegado"),
          QStringLiteral("CREATE INDEX ix_alumnos_nombre_plegado ON alumnos (bdapat, bdamat, bdnomb)")}},
        {"a view lost", {QStringLiteral("DROP VIEW vBalanceGeneralVacacionesAcademia")}},
        {"two lost", {QStringLiteral("DROP VIEW V_DatosAlumno"), QStringLiteral("DROP INDEX ix_cobros_fecha")}},
    };
    // The cases run one after another on the same database. Each one must end with the list equal
    // to antes, so the next case starts from the same schema.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        for (const QString& sql : k.sql) conn().exec(sql);
        // Guards against a vacuous pass: the damage has to change the object list before the load
        // can be credited with restoring it.
        ASSERT_NE(objetosDelEsquema(conn()), antes);
        // Clears earlier messages, so the emptiness check below sees only this load's messages.
        ui.script.clear();
        ASSERT_TRUE(PasoCargaConsola()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(objetosDelEsquema(conn()), antes);
        EXPECT_EQ(sesion().intSemanaActual, 10);
    }
}

// Every kind of object the program makes, dropped as another tool drops it,
// is made again by the console's load on both backends, the operator asked
// nothing: a part's index and view, a campus's fourth programme's lists and
// a calendar's index (the schema makes no trigger).
TEST_P(CargaConsolaTest, TheLoadMakesAgainEveryKindOfObjectAnotherToolDropped) {
    // Adds campus 2 with the programme Diseño and makes its views before the baseline is read, so
    // those views count among the objects the load must restore.
    test::plantelConRecibo(conn(), 2, {{QStringLiteral("CarreraVar"), QStringLiteral("Diseño")}});
    server::crearVistasCarrera(conn(), QStringLiteral("Diseño"));
    const QStringList antes = objetosDelEsquema(conn());
    const struct {
        const char* que;
        QStringList sql;
    } casos[] = {
        {"a part's index", {QStringLiteral("DROP INDEX ix_alumnos_nombre_plegado")}},
        {"a part's view", {QStringLiteral("DROP VIEW vPagosSep")}},
        {"a campus's programme views", {QStringLiteral("DROP VIEW vModulosDiseño"), QStringLiteral("DROP VIEW vHDiseño")}},
        {"the session's own programme's list", {QStringLiteral("DROP VIEW vModulosChef")}},
        {"a calendar's indexes",
         {QStringLiteral("DROP INDEX ix_calendario2025_fechas"), QStringLiteral("DROP INDEX ix_calendario2025Mensual_fechas")}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        for (const QString& sql : k.sql) conn().exec(sql);
        ASSERT_NE(objetosDelEsquema(conn()), antes);
        ui.script.clear();
        ASSERT_TRUE(PasoCargaConsola()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(objetosDelEsquema(conn()), antes);
        EXPECT_EQ(sesion().intSemanaActual, 10);
    }
}

// Another tool's table where the program makes a view: the operator is
// told what holds the name and to tell the administrator, nothing of the
// schema is touched, and the console opens.
TEST_P(CargaConsolaTest, AnotherToolsTableWhereAViewBelongsIsSaidAndTheConsoleOpens) {
    // A table now holds the view's name, and an index is also dropped. The test checks that the
    // index stays missing, because the load touches no part of the schema in this case.
    conn().exec(QStringLiteral("DROP VIEW vPagosSep"));
    conn().exec(QStringLiteral("CREATE TABLE vPagosSep (folio INTEGER)"));
    conn().exec(QStringLiteral("DROP INDEX ix_cobros_fecha"));
    ASSERT_TRUE(PasoCargaConsola()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    // Exactly one message is expected: the one naming the table that holds the view's name. The
    // load still succeeds.
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text,
              QStringLiteral("La base de datos tiene una tabla vPagosSep donde el programa hace la vista vPagosSep. Esa "
                             "tabla no es del programa: cámbiale el nombre o bórrala con la herramienta con que se hizo "
                             "(guarda antes lo que tenga), y el programa hará la vista vPagosSep al volver a entrar a la "
                             "consola o con kelba-admin init. Avisa al administrador del sistema."));
    EXPECT_EQ(sesion().intSemanaActual, 10);
    EXPECT_TRUE(conn().tableExists(QStringLiteral("vPagosSep")));
    EXPECT_FALSE(objetosDelEsquema(conn()).join('\n').contains(QStringLiteral("ix_cobros_fecha")));
}

// An older schema is the administrator's to upgrade (its steps make these
// objects); and a file another workstation is writing is left as it is,
// with a word to the operator, and the load goes on.
TEST_P(CargaConsolaTest, TheLoadLeavesAnOlderSchemaAndABusyFileAsTheyAre) {
    if (isPg()) GTEST_SKIP() << "PostgreSQL keeps its own form of its objects' SQL: nothing to compare";
    // Drops an index and lowers the students part's version by one. The load then treats that part
    // as older and leaves the index missing, with no message.
    conn().exec(QStringLiteral("DROP INDEX ix_alumnos_nombre_plegado"));
    conn().exec(QStringLiteral("UPDATE kelba_schema SET version = version - 1 WHERE part = 'students'"));
    ASSERT_TRUE(PasoCargaConsola()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_FALSE(objetosDelEsquema(conn()).join('\n').contains(QStringLiteral("ix_alumnos_nombre_plegado")));

    // Restores the version, so the next load tries to rebuild the index.
    conn().exec(QStringLiteral("UPDATE kelba_schema SET version = version + 1 WHERE part = 'students'"));
    // The lock wait is shortened to 200 ms before the connection is opened again, so the rebuild
    // blocked by the other transaction below gives up quickly.
    shortLockWait(200);
    AbrirConexion();
    // otra is a second transaction holding the folios of campus 1; it stands for a workstation
    // that is writing. Its rollback releases the hold.
    auto otra = holdFolios(1);
    ASSERT_TRUE(otra);
    ui.script.clear();
    ASSERT_TRUE(PasoCargaConsola()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(ui.script.messages.size(), 1);
    // The message starts with the index name and ends with the note to tell the administrator; the
    // text in between is not fixed.
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(
        QStringLiteral("No se pudo rehacer el índice ix_alumnos_nombre_plegado de la base de datos: ")))
        << ui.script.messages[0].text.toStdString();
    EXPECT_TRUE(ui.script.messages[0].text.endsWith(QStringLiteral("Avisa al administrador del sistema.")));
    EXPECT_EQ(sesion().intSemanaActual, 10);
    // Once the hold is released, the next load rebuilds the index silently.
    otra->rollback();
    ui.script.clear();
    ASSERT_TRUE(PasoCargaConsola());
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_TRUE(objetosDelEsquema(conn()).join('\n').contains(QStringLiteral("ix_alumnos_nombre_plegado")));
}

TEST_P(CargaConsolaTest, ADatabaseOfANewerProgramIsRefused) {
    struct Caso {
        const char* sql;
        const char* deshacer;
        const char* parte;
    } casos[] = {
        {"UPDATE kelba_schema SET version = version + 1 WHERE part = 'studio'",
         "UPDATE kelba_schema SET version = version - 1 WHERE part = 'studio'", "'studio'"},
        {"INSERT INTO kelba_schema (part, version) VALUES ('futura', 1)", "DELETE FROM kelba_schema WHERE part = 'futura'",
         "'futura' en la versión 1; este programa llega a la 0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        conn().exec(QString::fromLatin1(c.sql));
        ui.script.clear();
        // Sentinel value: the refused load must leave it at 99.
        sesion().intSemanaActual = 99;
        EXPECT_FALSE(PasoCargaConsola());
        ASSERT_EQ(ui.script.messages.size(), 1);
        EXPECT_TRUE(ui.script.messages[0].text.startsWith(
            QStringLiteral("La base de datos es de una versión más nueva del programa (esquema ") + QString::fromUtf8(c.parte)))
            << ui.script.messages[0].text.toStdString();
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Atención"));
        EXPECT_EQ(sesion().intSemanaActual, 99);
        // The admin tool's upgrade refuses it too, before any step.
        EXPECT_THROW(server::ensureSchema(conn()), db::DbError);
        // Undoes the case, so the next case and the final load start from the matching schema.
        conn().exec(QString::fromLatin1(c.deshacer));
    }
    ui.script.clear();
    // With both changes undone, the same load is accepted again.
    EXPECT_TRUE(PasoCargaConsola()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
}

TEST_P(CargaConsolaTest, WeekFoundInTheNextYearsTable) {
    // 30/12/2025 lies after the last week of 2025; week 1 of 2026 starts on 29/12/2025.
    test::semanas(conn(), 2026, QDate(2025, 12, 29), 2);
    // Month row for week 1 of 2026, from 29/12/2025 to 31/01/2026. This is why the expected month
    // is 1, not 12.
    conn().exec(QStringLiteral("INSERT INTO calendario2026Mensual (bdsema, bdfini, bdffin) VALUES (1, ?, ?)"),
                {QDate(2025, 12, 29), QDate(2026, 1, 31)});
    sesion().datFechaActual = QDate(2025, 12, 30);
    ASSERT_TRUE(PasoCargaConsola()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sesion().intAnioCalendario, 2026);
    EXPECT_EQ(sesion().intSemanaActual, 1);
    EXPECT_EQ(sesion().intMesActual, 1);
}

TEST_P(CargaConsolaTest, MissingYearTableIsAClearMessage) {
    // The fixture has no 2026 calendar tables, so looking up 30/12/2025 beyond 2025 fails. The
    // message names the missing table.
    sesion().datFechaActual = QDate(2025, 12, 30);
    sesion().intSemanaActual = 99;
    EXPECT_FALSE(PasoCargaConsola());
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.contains(QStringLiteral("calendario2026"))) << ui.script.messages[0].text.toStdString();
    EXPECT_EQ(sesion().intSemanaActual, 99);  // nothing half-filled
}

TEST_P(CargaConsolaTest, SearchIsBounded) {
    // Every table exists but none holds the date: the search stops at the bound.
    for (int anio = 2026; anio <= 2025 + kAniosBusquedaCalendario + 3; ++anio) server::createCalendarTables(conn(), anio);
    sesion().datFechaActual = QDate(2025, 12, 30);
    EXPECT_FALSE(PasoCargaConsola());
    ASSERT_EQ(ui.script.messages.size(), 1);
    // The message shows the date in day/month/year form.
    EXPECT_TRUE(ui.script.messages[0].text.contains(QStringLiteral("30/12/2025")));
}

TEST_P(CargaConsolaTest, CampusWithoutSettingsDoesNotOpen) {
    // Campus 7 has no row in razon, so the message names the campus.
    sesion().intPlantel = 7;
    EXPECT_FALSE(PasoCargaConsola());
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.contains(QStringLiteral("plantel 7")));

    ui.script.clear();
    // A row with a NULL bdciud is still refused, and the message names the column.
    conn().exec(QStringLiteral("INSERT INTO razon (bdplan, ln01, ln02, bdciud, CarreraVar, libre, minimoins) "
                               "VALUES (7, 'KELBA', '', NULL, 'Diseño', 1, 250)"));
    EXPECT_FALSE(PasoCargaConsola());
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.contains(QStringLiteral("bdciud")));

    // Once a city is set, the load accepts the row. ln01 'KELBA', a blank and the empty ln02 make
    // "KELBA ", and libre 1 becomes intPlantelLibre.
    conn().exec(QStringLiteral("UPDATE razon SET bdciud = 'ZAPOPAN' WHERE bdplan = 7"));
    EXPECT_TRUE(PasoCargaConsola());
    EXPECT_EQ(sesion().strNombrePlantel, QStringLiteral("KELBA "));  // an empty ln02 leaves the blank
    EXPECT_EQ(sesion().intPlantelLibre, 1);
}

// Logs in through the frmkey window, so intTipoFolio comes from the time the login sees. Noon
// itself is still morning, one second after is afternoon, and Saturday has no type.
TEST_P(CargaConsolaTest, AfternoonFolioTypeAfterNoonAtLogin) {
    struct Caso {
        QDate dia;
        QTime hora;
        int tipo;
    };
    const Caso casos[] = {
        {QDate(2025, 3, 10), QTime(12, 0, 0), 3},   // Monday, up to noon included: morning
        {QDate(2025, 3, 10), QTime(12, 0, 1), 5},   // after noon: afternoon
        {QDate(2025, 3, 15), QTime(16, 0, 0), 0},   // Saturday afternoon has no type: 0
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.hora.toString().toStdString());
        // The counter is reset for each case, so the check below proves that this login opened
        // exactly one console.
        consolasAbiertas = 0;
        Connection_pin(c.dia, c.hora);
        auto* w = new frmkey;
        w->txtUserName->setText(QStringLiteral("1234"));
        w->txtpassword->setText(QStringLiteral("secreta"));
        w->btnaceptar->click();
        ASSERT_EQ(consolasAbiertas, 1);
        ASSERT_TRUE(PasoCargaConsola());
        EXPECT_EQ(sesion().intTipoFolio, c.tipo);
        // Flushes deferred deletions, so windows scheduled with deleteLater during this case are
        // destroyed before the next login.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
