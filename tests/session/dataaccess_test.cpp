#include "session/adoerr.h"
#include "core/money.h"
#include "session/acceso.h"
#include "session/dataaccess.h"
#include "session/settings.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "support/dbtest.h"
#include "support/disco_lleno.h"
#include "support/servidor_caido.h"

#include <QFileInfo>
#include <functional>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using namespace kelba;
using namespace kelba::session;

class DataAccessTest : public test::DbTest {};
KELBA_DB_TEST_SUITE(DataAccessTest);

TEST_P(DataAccessTest, SecondOpenChangesNothingAndShowsNothing) {
    AbrirConexion();
    ASSERT_TRUE(cnConexion.isOpen());
    const QString before = cnConexion.settings().describe();
    AbrirConexion();
    EXPECT_TRUE(cnConexion.isOpen());
    EXPECT_EQ(cnConexion.settings().describe(), before);
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
}

// A statement's failure reaches the work that ran it, whose handler says it:
// the next opening lists none of it, on a connection left open.
TEST_P(DataAccessTest, AnEarlierStatementsFailureIsNotListedByTheNextOpening) {
    strSQL = QStringLiteral("select * from tabla_que_no_existe");
    EXPECT_THROW(AbrirConsulta(), db::DbError);
    ASSERT_FALSE(cnConexion.errors().isEmpty());
    AbrirConexion();
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
    EXPECT_TRUE(cnConexion.errors().isEmpty());
    EXPECT_TRUE(cnConexion.isOpen());
}

// A failure is said once, by the work that met it: once the server is back
// (or the campus free again), the next pieces of work say only their own
// words, and the connection's error list holds nothing of the old failure.
TEST_P(DataAccessTest, AFailureIsNotSaidAgainOnceTheServerIsBack) {
    const QString perdida = QStringLiteral("Se perdió la conexión con el servidor. No se grabó nada; intenta de nuevo.");
    const struct {
        const char* caso;
        bool soloPg;
        bool escribe;      // the work writes the campus's counters before its look-up
        QString palabras;  // what the failing work says, once
    } casos[] = {
        // A server restart ends the program's session under a work's look-up.
        {"the connection lost", true, false, perdida},
        // Another workstation holds the campus's counters past the wait.
        {"the campus busy", false, true, db::kBusyMessage},
    };
    cnConexion.exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (1)"));
    const auto trabajo = [](bool escribe, const std::function<void()>& trasAbrir = {}) {
        return Proteger([&] {
            AbrirConexion();
            if (trasAbrir) trasAbrir();
            if (escribe) cnConexion.exec(QStringLiteral("UPDATE folios SET bdfoli2 = bdfoli2 WHERE bdplan = 1"));
            strSQL = QStringLiteral("SELECT COUNT(*) AS n FROM folios");
            AbrirConsulta();
        });
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.soloPg && !isPg()) continue;
        ui.script.clear();
        std::unique_ptr<db::Connection> otra;
        std::function<void()> corte;
        if (c.soloPg) {
            // Ended after the work opened its connection (one the server had
            // closed before is opened again by the opening itself).
            corte = [&] {
                auto mira = openAnother();
                ASSERT_TRUE(mira->scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {sessionOf(cnConexion)}).toBool());
            };
        } else {
            otra = holdFolios(1);
            ASSERT_TRUE(otra);
            shortLockWait(300);
        }
        EXPECT_FALSE(trabajo(c.escribe, corte));
        ASSERT_EQ(ui.script.messages.size(), 1) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ui.script.messages[0].text, c.palabras);
        EXPECT_TRUE(ui.script.modalShown.isEmpty());

        if (otra) otra->rollback();
        otra.reset();
        {
            // The server out at the next piece of work: its opening says so and
            // lists what it met, nothing of the failure before.
            test::ServidorCaido caido(settings());
            ui.script.clear();
            QStringList lista;
            ui.script.queueModal([&](QDialog* d) {
                const QListWidget* l = static_cast<adoerr*>(d)->lstErrors;
                for (int i = 0; i < l->count(); ++i) lista << l->item(i)->text();
                return 1;
            });
            EXPECT_FALSE(trabajo(false));
            EXPECT_EQ(ui.script.texts(), QStringList{test::kSinServidor});
            EXPECT_TRUE(lista.contains(QStringLiteral("1 provider error(s) occurred."))) << lista.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(lista.join(QLatin1Char('|')).contains(c.palabras)) << lista.join(QLatin1Char('|')).toStdString();
        }
        // The server back, the campus free: two more pieces of work, as the
        // operator goes on, and nothing of the old failure.
        ui.script.clear();
        EXPECT_TRUE(trabajo(c.escribe));
        EXPECT_TRUE(trabajo(c.escribe));
        EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(ui.script.modalShown.isEmpty()) << ui.script.modalShown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(rsConsulta.toInt(QStringLiteral("n")), 1);
        setConexionForzada(settings());
    }
}

// A session the server ended while the program was idle (a restart of the
// server overnight): the next work's opening knows it closed and opens it
// again, and the work runs with nothing said.
TEST_P(DataAccessTest, ASessionTheServerEndedMeanwhileIsOpenedAgainByTheNextWork) {
    if (!isPg()) GTEST_SKIP() << "only a server ends a session";
    AbrirConexion();
    const qint64 antes = sessionOf(cnConexion);
    {
        auto mira = openAnother();
        ASSERT_TRUE(mira->scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {antes}).toBool());
    }
    ui.script.clear();
    EXPECT_TRUE(Proteger([] {
        AbrirConexion();
        strSQL = QStringLiteral("SELECT 1 AS uno");
        AbrirConsulta();
    }));
    EXPECT_TRUE(ui.script.messages.isEmpty()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(ui.script.modalShown.isEmpty());
    EXPECT_EQ(rsConsulta.toInt(QStringLiteral("uno")), 1);
    EXPECT_NE(sessionOf(cnConexion), antes);
}

TEST_P(DataAccessTest, FailingStatementReachesTheCallerAndIsShownByTheGuard) {
    strSQL = QStringLiteral("select nada from ninguna");
    const bool ok = Proteger([] { AbrirConsulta(); });
    EXPECT_FALSE(ok);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("¡Error!"));
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Critical);
    // The connection is still usable afterwards.
    strSQL = QStringLiteral("select 1 as uno");
    AbrirConsulta();
    EXPECT_EQ(rsConsulta.toInt(QStringLiteral("UNO")), 1);
}

TEST_P(DataAccessTest, BoundValuesWithQuotesAndPercentRoundTrip) {
    cnConexion.exec(QStringLiteral("CREATE TABLE prueba (id INTEGER PRIMARY KEY, texto VARCHAR(100), monto NUMERIC(12,2), dia DATE)"));
    const QString raro = QStringLiteral("O'Brien \"100%\" ; -- ñ' OR '1'='1");
    cnConexion.exec(QStringLiteral("INSERT INTO prueba (id, texto, monto, dia) VALUES (?, ?, ?, ?)"),
                    {1, raro, Money::centavos(123456).decimal(), QDate(2024, 2, 29)});
    strSQL = QStringLiteral("SELECT * FROM prueba WHERE texto = ?");
    AbrirConsulta({raro});
    ASSERT_EQ(rsConsulta.recordCount(), 1);
    EXPECT_EQ(rsConsulta.text(QStringLiteral("TEXTO")), raro);
    EXPECT_EQ(rsConsulta.centavos(QStringLiteral("monto")), 123456);
    EXPECT_EQ(rsConsulta.date(QStringLiteral("dia")), QDate(2024, 2, 29));
    strSQL = QStringLiteral("SELECT COUNT(*) AS n FROM prueba WHERE texto LIKE ?");
    AbrirConsulta({QStringLiteral("%100\\%%")});
    EXPECT_EQ(rsConsulta.toInt(QStringLiteral("n")), isPg() ? 1 : 0);  // LIKE escapes differ; the value itself is intact
}

TEST_P(DataAccessTest, SecondOpenerReplacesTheFirstResultSet) {
    strSQL = QStringLiteral("select 1 as a");
    AbrirConsulta();
    strSQL = QStringLiteral("select 2 as b");
    AbrirConsulta();
    EXPECT_FALSE(rsConsulta.hasField(QStringLiteral("a")));
    EXPECT_EQ(rsConsulta.toInt(QStringLiteral("b")), 2);
    LiberarConsulta();
    EXPECT_FALSE(rsConsulta.isOpen());
}

TEST_P(DataAccessTest, TransactionRollsBackOnError) {
    cnConexion.exec(QStringLiteral("CREATE TABLE t1 (id INTEGER PRIMARY KEY)"));
    try {
        db::Transaction tx(cnConexion);
        cnConexion.exec(QStringLiteral("INSERT INTO t1 (id) VALUES (1)"));
        cnConexion.exec(QStringLiteral("INSERT INTO t1 (id) VALUES (1)"));
        tx.commit();
    } catch (const db::DbError&) {
    }
    EXPECT_FALSE(cnConexion.inTransaction());
    EXPECT_EQ(cnConexion.scalar(QStringLiteral("SELECT COUNT(*) FROM t1")).toInt(), 0);
}

// An unreachable server: the message, then the list with the count line; the
// caller goes on with a closed connection.
class UnreachableTest : public ::testing::Test {
protected:
    ui::ScopedScript ui;
};

TEST_F(UnreachableTest, MessageThenErrorListThenClosedConnection) {
    cnConexion.close();
    cnConexion.clearErrors();
    db::ConnectionSettings s;
    s.backend = db::Backend::PostgreSQL;
    s.host = QStringLiteral("127.0.0.1");
    s.port = 1;  // nothing listens there
    s.database = QStringLiteral("kelba");
    s.user = QStringLiteral("zrv0_users");
    setConexionForzada(s);
    QStringList lines;
    ui.script.queueModal([&](QDialog* d) {
        auto* w = static_cast<adoerr*>(d);
        for (int i = 0; i < w->lstErrors->count(); ++i) lines << w->lstErrors->item(i)->text();
        w->cmdClearErrLog->click();
        EXPECT_EQ(w->lstErrors->count(), 0);
        w->cmdError->click();
        EXPECT_FALSE(w->isVisible());
        return 1;
    });
    AbrirConexion();
    setConexionForzada(std::nullopt);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("No se estableció conexion con el servidor"));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Conexión al Servidor"));
    ASSERT_GE(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Error Number: ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  Description: ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("  Source: ")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("  SQL State: ")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("  Native Error: ")));
    EXPECT_EQ(lines[5], QString());
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("1 provider error(s) occurred."));
    EXPECT_FALSE(cnConexion.isOpen());
    EXPECT_EQ(intEstadoConexion, 2);
}

TEST(ResolverConexion, AHostTypedAfterAtMustBeAKnownServerAndIsAPostgreSqlHost) {
    setConexionForzada(std::nullopt);
    const Sesion guardada = sesion();
    const Ajustes antes = ajustes();
    ajustes().enlace1 = QStringLiteral("sqlite:/datos/kelba.db");
    ajustes().enlace2 = QStringLiteral("central.escuela:5433");
    ajustes().servidores = {QStringLiteral("equipo.db"), QStringLiteral("otro")};
    const struct {
        const char* tecleado;
        const char* host;  // nullptr: refused
        int puerto;
    } casos[] = {
        {"Enlace2", "central.escuela", 5433},
        {"CENTRAL.escuela", "central.escuela", 5433},  // the known server's port
        {"central.escuela:5433", "central.escuela", 5433},
        {"central.escuela:5432", nullptr, 0},
        {"equipo.db", "equipo.db", 5432},              // a host, never a file of the workstation
        {"otro:5432", "otro", 5432},
        {"otro:6000", nullptr, 0},
        {"kelba.db", nullptr, 0},
        {"/datos/kelba.db", nullptr, 0},
        {"sqlite:/datos/kelba.db", nullptr, 0},
        {"evil.example", nullptr, 0},
        {"127.0.0.1:5432", nullptr, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        sesion().strServidor = QString::fromLatin1(c.tecleado);
        if (!c.host) {
            EXPECT_FALSE(EnlaceServidorConocido(sesion().strServidor, ajustes()).has_value());
            try {
                resolverConexion();
                ADD_FAILURE() << "an unknown server was resolved";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.text(), MensajeServidorDesconocido(sesion().strServidor));
            }
            continue;
        }
        const auto s = resolverConexion();
        EXPECT_EQ(s.backend, db::Backend::PostgreSQL);
        EXPECT_EQ(s.host, QString::fromLatin1(c.host));
        EXPECT_EQ(s.port, c.puerto);
    }
    ajustes() = antes;
    sesion() = guardada;
}

// The scratch database is a file of the workstation: a folder that is gone or
// a disk that is full is a failure that reaches the caller, and the failed
// write leaves nothing half done.
TEST(BaseLocal, AFolderThatIsGoneOrAFullDiskIsAFailure) {
    QTemporaryDir dir;
    const Ajustes antes = ajustes();
    LiberarConexionLocal();
    ajustes().bdLocal = dir.filePath(QStringLiteral("no/existe/bdtmp.db"));
    EXPECT_THROW(AbrirConexionLocal(), db::DbError);
    EXPECT_FALSE(cnLocal.isOpen());

    ajustes().bdLocal = dir.filePath(QStringLiteral("bdtmp.db"));
    AbrirConexionLocal();
    cnLocal.exec(QStringLiteral("CREATE TABLE tmp_trabajo (texto TEXT)"));
    cnLocal.exec(QStringLiteral("INSERT INTO tmp_trabajo VALUES ('uno')"));
    {
        test::DiscoLleno lleno(QFileInfo(ajustes().bdLocal).size());  // not a byte more
        ASSERT_TRUE(lleno.activo());
        EXPECT_THROW(cnLocal.exec(QStringLiteral("INSERT INTO tmp_trabajo VALUES (?)"), {QString(200000, QLatin1Char('x'))}),
                     db::DbError);
    }
    EXPECT_EQ(cnLocal.query(QStringLiteral("SELECT COUNT(*) FROM tmp_trabajo")).value(0, 0).toInt(), 1);
    cnLocal.exec(QStringLiteral("INSERT INTO tmp_trabajo VALUES ('dos')"));
    LiberarConexionLocal();
    ajustes() = antes;
}

// A server that does not answer, met by any window that opens the shared
// connection (the record window's enrolment among them): its error list
// speaks Spanish, never the client library's English ("connection to server
// at … failed: …").
TEST_P(DataAccessTest, AServerOutOfReachIsListedInSpanish) {
    if (!isPg()) GTEST_SKIP() << "a server to be out of reach";
    db::ConnectionSettings fuera = settings();
    fuera.host = QStringLiteral("127.0.0.1");
    fuera.port = 1;
    setConexionForzada(fuera);
    cnConexion.close();
    cnConexion.clearErrors();
    QStringList lineas;
    ui.script.queueModal([&](QDialog* d) {
        const QListWidget* l = static_cast<adoerr*>(d)->lstErrors;
        for (int i = 0; i < l->count(); ++i) lineas << l->item(i)->text();
        return 1;
    });
    AbrirConexion();
    EXPECT_FALSE(cnConexion.isOpen());
    const QString descripciones = lineas.filter(QStringLiteral("Description:")).join(QLatin1Char('\n'));
    EXPECT_TRUE(descripciones.contains(QStringLiteral("no responde"))) << lineas.join(QLatin1Char('\n')).toStdString();
    for (const char* ingles : {"connection to server", "failed", "refused", "Is the server running"})
        EXPECT_FALSE(descripciones.contains(QLatin1String(ingles), Qt::CaseInsensitive)) << descripciones.toStdString();
    setConexionForzada(settings());
}
