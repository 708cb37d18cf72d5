#include "support/dbtest.h"

#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/sesion.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>

namespace kelba::test {

std::optional<db::ConnectionSettings> pgSettings() {
    const QByteArray v = qgetenv("KELBA_TEST_PG");
    if (v.isEmpty()) return std::nullopt;
    return db::ConnectionSettings::fromPgConnInfo(QString::fromUtf8(v));
}

std::string backendName(const ::testing::TestParamInfo<db::Backend>& info) {
    return info.param == db::Backend::SQLite ? "SQLite" : "PostgreSQL";
}

static QAtomicInt g_schemaCounter;

void DbTest::SetUp() {
    sesion() = Sesion{};
    db::Connection::pinServerNow(std::nullopt);
    if (GetParam() == db::Backend::SQLite) {
        settings_.backend = db::Backend::SQLite;
        settings_.sqliteFile = tmp.filePath(QStringLiteral("test.db"));
        settings_.createSqliteFile = true;
    } else {
        auto pg = pgSettings();
        if (!pg) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                FAIL() << "KELBA_TEST_PG is not set: PostgreSQL tests must run in CI";
            GTEST_SKIP() << "KELBA_TEST_PG not set: PostgreSQL tests skipped";
        }
        db::Connection admin;
        ASSERT_TRUE(admin.open(*pg)) << pg->describe().toStdString();
        pgSchema_ = QStringLiteral("t_%1_%2_%3")
                        .arg(QCoreApplication::applicationPid())
                        .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
                        .arg(g_schemaCounter.fetchAndAddRelaxed(1));
        admin.exec(QStringLiteral("CREATE SCHEMA ") + pgSchema_);
        settings_ = *pg;
        settings_.schema = pgSchema_;
    }
    setConexionForzada(settings_);
    cnConexion.close();
    cnConexion.clearErrors();
    ASSERT_TRUE(cnConexion.open(settings_));
    if (createSchema()) server::ensureSchema(cnConexion);
}

void DbTest::TearDown() {
    cnConexion.close();
    cnConexion.clearErrors();
    setConexionForzada(std::nullopt);
    db::Connection::pinServerNow(std::nullopt);
    if (!pgSchema_.isEmpty()) {
        db::Connection admin;
        if (admin.open(*pgSettings())) {
            try {
                admin.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(pgSchema_));
            } catch (...) {
            }
        }
    }
}

db::Connection& DbTest::conn() { return cnConexion; }

std::unique_ptr<db::Connection> DbTest::openAnother(std::optional<int> lockWaitMs) const {
    db::ConnectionSettings s = settings_;
    if (lockWaitMs) s.lockWaitMs = *lockWaitMs;
    auto c = std::make_unique<db::Connection>();
    if (!c->open(s)) return nullptr;
    return c;
}

std::unique_ptr<db::Connection> DbTest::holdFolios(int plantel) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (?) ON CONFLICT (bdplan) DO NOTHING"), {plantel});
    auto c = openAnother();
    if (!c) return nullptr;
    c->begin();
    c->exec(QStringLiteral("UPDATE folios SET bdplan = bdplan WHERE bdplan = ?"), {plantel});
    return c;
}

void DbTest::shortLockWait(int ms) {
    db::ConnectionSettings s = settings_;
    s.lockWaitMs = ms;
    cnConexion.close();
    setConexionForzada(s);
}

}  // namespace kelba::test
