#pragma once
// Database tests run on both backends: SQLite always, PostgreSQL when
// KELBA_TEST_PG holds its connection data ("host=... port=... user=...
// dbname=..."). Each test gets a database of its own with the whole schema
// (a copy of a prepared SQLite file or PostgreSQL database), or an empty one
// (a temporary SQLite file, a fresh PostgreSQL schema) when it makes the
// schema itself.
#include "core/money.h"
#include "platform/db/db.h"
#include "platform/db/money_guard.h"
#include "platform/ui/ui.h"

#include <QTemporaryDir>
#include <ostream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// Readable failures: texts and amounts print as themselves.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QTime& t, std::ostream* os) { *os << t.toString(QStringLiteral("HH:mm:ss.zzz")).toStdString(); }
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString(Qt::ISODate).toStdString(); }
namespace kelba {
inline void PrintTo(const Money& m, std::ostream* os) { *os << m.formato(QStringLiteral("0.00")).toStdString(); }
}  // namespace kelba

namespace kelba::db {
inline void PrintTo(Backend b, std::ostream* os) { *os << (b == Backend::SQLite ? "SQLite" : "PostgreSQL"); }
}  // namespace kelba::db

namespace kelba::test {

class DbTest : public ::testing::TestWithParam<db::Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings of this test's database (to open more connections, or to
    // point the program's AbrirConexion at it): money guarded as the
    // program's connections guard it.
    db::ConnectionSettings settings() const { return settings_; }
    // The same for a connection of the test's fixture (another workstation's
    // history, a row an operator edits by hand), which writes money rows
    // with no save.
    db::ConnectionSettings fixtureSettings() const {
        db::ConnectionSettings s = settings_;
        s.moneyOutsideSaves = true;
        return s;
    }
    // Another connection to the same database (a second workstation, of the
    // test's hand: it writes money rows with no save, as fixtureSettings());
    // with `lockWaitMs`, its waits for a row or database held by another end
    // then.
    std::unique_ptr<db::Connection> openAnother(std::optional<int> lockWaitMs = std::nullopt) const;
    // A second workstation stopped in the middle of an operation: its open
    // transaction holds the campus's `folios` row (on SQLite, the database's
    // write lock) until the returned connection rolls back or goes.
    std::unique_ptr<db::Connection> holdFolios(int plantel);
    // The server session of a connection of this test (PostgreSQL; 0 on
    // SQLite), for waitUntilAnotherWaitsFor.
    qint64 sessionOf(db::Connection& c) const;
    // Returns once a statement of another connection waits for what the
    // server session `holder` holds (PostgreSQL, asked from a connection of
    // its own; a failure when it never does). SQLite's writer waits for the
    // whole write transaction from its BEGIN: a moment is enough for it to be
    // waiting.
    void waitUntilAnotherWaitsFor(qint64 holder);
    // The program's connection (cnConexion) reopens with waits for locks
    // that end after `ms`.
    void shortLockWait(int ms);
    bool isPg() const { return GetParam() == db::Backend::PostgreSQL; }
    // The server process of a session opened and closed again (PostgreSQL;
    // none on SQLite): a save's process that is gone, for a kept save that
    // a look must prove not recorded.
    std::optional<db::ServerProcess> procesoTerminado() const;

    // The test's own connection, also installed as the program's cnConexion
    // (AbrirConexion opens it on the test database). It guards money as the
    // program's does: money rows are written by the one call alone.
    db::Connection& conn();
    // While it lives, the program's connection writes the money rows of the
    // test's fixture with no save (db::MoneyOutsideSaves); as before after it.
    db::MoneyOutsideSaves fixtureMoney() { return db::MoneyOutsideSaves(conn()); }
    // A connection of the test's own hand to the same database
    // (fixtureSettings(), another workstation than the program's): what it
    // writes, money rows included, is the school the test runs on, or what an
    // operator or another station did meanwhile, committed at once. Opened at
    // its first use; it spends none of the program connection's round trips.
    db::Connection& fixture();

    // Message boxes, input boxes and modal windows answer from this script.
    ui::ScopedScript ui;
    // Whether the schema is created before the test runs.
    virtual bool createSchema() const { return true; }

    QTemporaryDir tmp;

private:
    db::ConnectionSettings settings_;
    std::unique_ptr<db::Connection> fixture_;
    QString pgSchema_;    // PostgreSQL without the schema: an empty schema of its own
    QString pgDatabase_;  // PostgreSQL with the schema: a copy of the prepared database
};

std::string backendName(const ::testing::TestParamInfo<db::Backend>& info);

// The PostgreSQL settings of KELBA_TEST_PG (nullopt when unset).
std::optional<db::ConnectionSettings> pgSettings();

// The prepared PostgreSQL database the tests of the program at `program`
// copy (dbtest.cpp says how it is kept and dropped), and its hold on the
// connection `c`, as every process that copies it takes it: nobody drops it
// while `c` holds it.
QString pgTemplateName(const QString& program);
void holdPgTemplate(db::Connection& c, const QString& name);
// At the end of a test process: this program's prepared database is dropped
// unless another process holds it; a test run by ctest leaves it to the
// run's cleanup, which passes `endOfRun`.
void releasePgTemplate(bool endOfRun);
// The argument that runs the program as that cleanup.
inline constexpr const char* kEndOfRunArgument = "--fin-de-corrida";

}  // namespace kelba::test

// Instantiate a DbTest-derived suite on both backends.
#define KELBA_DB_TEST_SUITE(Suite)                                                                  \
    INSTANTIATE_TEST_SUITE_P(Db, Suite,                                                             \
                             ::testing::Values(::kelba::db::Backend::SQLite,                       \
                                               ::kelba::db::Backend::PostgreSQL),                  \
                             ::kelba::test::backendName)
