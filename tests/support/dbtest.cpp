#include "platform/db/marks.h"
#include "support/dbtest.h"


#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/dudas_propias.h"
#include "session/sesion.h"
#include "session/settings.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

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

// A test program's build: its path and when and how big it was made.
struct ProgramKey {
    QString program, build;
};
static ProgramKey programKey(const QString& path) {
    const QFileInfo program(path);
    QCryptographicHash where(QCryptographicHash::Sha1);
    where.addData(program.absoluteFilePath().toUtf8());
    QCryptographicHash build(QCryptographicHash::Sha1);
    build.addData(program.absoluteFilePath().toUtf8());
    build.addData(QByteArray::number(program.lastModified().toMSecsSinceEpoch()));
    build.addData(QByteArray::number(program.size()));
    return {QString::fromLatin1(where.result().toHex().left(12)), QString::fromLatin1(build.result().toHex().left(16))};
}

// The whole schema is made once per build of a test program, into a prepared
// database that every later test of it copies: making it anew took most of a
// test's time (hundreds of statements, each step a transaction of its own).
// The key changes whenever the program is rebuilt, so a changed schema is
// never read from an older copy.
static QString schemaKey() { return programKey(QCoreApplication::applicationFilePath()).build; }

// SQLite: a file in the temporary folder, made under a lock file by the first
// test that needs it and put in place whole (renamed once written).
static QString sqliteTemplate() {
    const QString dir = QDir::temp().filePath(QStringLiteral("kelba-plantillas"));
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(schemaKey() + QStringLiteral(".db"));
    if (QFileInfo::exists(path)) return path;
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.lock()) return {};
    if (QFileInfo::exists(path)) return path;
    // Copies of earlier builds are of no more use after a while.
    for (const QFileInfo& f : QDir(dir).entryInfoList({QStringLiteral("*.db")}, QDir::Files))
        if (f.lastModified() < QDateTime::currentDateTime().addDays(-2)) QFile::remove(f.absoluteFilePath());
    const QString partial = path + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(partial);
    {
        db::ConnectionSettings s;
        s.backend = db::Backend::SQLite;
        s.sqliteFile = partial;
        s.createSqliteFile = true;
        db::Connection c;
        if (!c.open(s)) return {};
        server::ensureSchema(c);
        // The copy is the main file alone: the write-ahead log is folded in.
        c.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        c.close();
    }
    QFile::remove(partial + QStringLiteral("-wal"));
    QFile::remove(partial + QStringLiteral("-shm"));
    if (!QFile::rename(partial, path)) return {};
    return path;
}

// PostgreSQL: a database that every test's database is created from
// (CREATE DATABASE ... TEMPLATE), made under an advisory lock and renamed to
// its key only when whole. Nobody stays connected to it: a template in use
// cannot be copied.
//
// It goes when the program's run ends. Every process of the program that
// copies it holds it, from before it looks for it until the process ends, by
// a shared advisory lock of a connection kept for that time; the one that
// drops it takes that lock alone first, so it never drops it under a process
// that is about to copy it. Run by hand, a process drops it at its end when no
// other holds it. Under ctest each test is a process of its own, and the
// template stays for the next one: ctest's cleanup test of the program (its
// fixture, cmake/KelbaTargets.cmake) drops it after the program's last test.
// A template of an earlier build of the program (a run killed half way) is
// dropped when the next build makes its own.
static constexpr int kTemplateHold = 4277010;
static constexpr int kTemplateMaking = 4277009;

static QString templateName(const ProgramKey& k) { return QStringLiteral("kelba_tpl_%1_%2").arg(k.program, k.build); }

QString pgTemplateName(const QString& program) { return templateName(programKey(program)); }

void holdPgTemplate(db::Connection& c, const QString& name) {
    c.exec(QStringLiteral("SELECT pg_advisory_lock_shared(%1, hashtext(?))").arg(kTemplateHold), {name});
}

static bool dropTemplateUnlessHeld(db::Connection& c, const QString& name) {
    if (!c.scalar(QStringLiteral("SELECT pg_try_advisory_lock(%1, hashtext(?))").arg(kTemplateHold), {name}).toBool())
        return false;
    c.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    c.exec(QStringLiteral("SELECT pg_advisory_unlock(%1, hashtext(?))").arg(kTemplateHold), {name});
    return true;
}

// This process's hold of its template, once it copied it.
static std::unique_ptr<db::Connection>& templateHolder() {
    static std::unique_ptr<db::Connection> holder;
    return holder;
}

static QString pgTemplate(db::Connection& admin, const db::ConnectionSettings& pg) {
    const ProgramKey key = programKey(QCoreApplication::applicationFilePath());
    const QString name = templateName(key);
    if (!templateHolder()) {
        auto holder = std::make_unique<db::Connection>();
        if (!holder->open(pg)) return {};
        holdPgTemplate(*holder, name);
        templateHolder() = std::move(holder);
    }
    const QString exists = QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?");
    if (admin.scalar(exists, {name}).toInt() > 0) return name;
    admin.exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kTemplateMaking));
    struct Unlock {
        db::Connection& c;
        ~Unlock() {
            try {
                c.exec(QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kTemplateMaking));
            } catch (...) {
            }
        }
    } unlock{admin};
    if (admin.scalar(exists, {name}).toInt() > 0) return name;
    // Those of the program's earlier builds (and a partial one) nobody holds.
    const db::Recordset earlier = admin.query(
        QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ? AND datname <> ? ORDER BY datname"),
        {QStringLiteral("kelba\\_tpl\\_%1\\_%").arg(key.program), name});
    for (const auto& row : earlier.rows()) dropTemplateUnlessHeld(admin, row.value(0).toString());
    const QString partial = name + QStringLiteral("_tmp");
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(partial));
    admin.exec(QStringLiteral("CREATE DATABASE %1").arg(partial));
    {
        db::ConnectionSettings s = pg;
        s.database = partial;
        s.schema.clear();
        db::Connection c;
        if (!c.open(s)) return {};
        server::ensureSchema(c);
        c.close();
    }
    admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(partial, name));
    return name;
}

void releasePgTemplate(bool endOfRun) {
    const auto pg = pgSettings();
    if (!pg) return;
    std::unique_ptr<db::Connection> holder = std::move(templateHolder());
    // Neither the end of the run nor a process that copied it: nothing of its own.
    if (!endOfRun && !holder) return;
    // A test of a run under ctest: the run's cleanup drops it.
    if (!endOfRun && !qEnvironmentVariableIsEmpty("KELBA_PLANTILLA_DE_CTEST")) return;
    try {
        if (holder) holder->close();  // its hold goes with its session
        db::Connection admin;
        if (!admin.open(*pg)) return;
        dropTemplateUnlessHeld(admin, templateName(programKey(QCoreApplication::applicationFilePath())));
    } catch (const db::DbError&) {
        // A server gone: nothing left to drop on it.
    }
}

void DbTest::SetUp() {
    sesion() = Sesion{};
    db::Connection::pinServerNow(std::nullopt);
    // Each test's workstation keeps the journal of its saves in a folder of
    // its own: an earlier test's save names that test's database.
    ajustes().diarioGrabaciones = tmp.filePath(QStringLiteral("diario_grabaciones"));
    ajustes().archivoDudas = tmp.filePath(QStringLiteral("grabaciones_en_duda.json"));
    db::lookOutOfReachForTests(0);
    // A test is a run of the program of its own: nothing it remembers of an
    // earlier test's saves in doubt.
    dudas::OlvidarProcesoParaPruebas();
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
        const QString name = QStringLiteral("t_%1_%2_%3")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
                                 .arg(g_schemaCounter.fetchAndAddRelaxed(1));
        settings_ = *pg;
        if (createSchema()) {
            const QString plantilla = pgTemplate(admin, *pg);
            ASSERT_FALSE(plantilla.isEmpty()) << "the prepared database could not be made";
            // A file copy: the default strategy writes the whole copy to the log.
            admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, plantilla));
            pgDatabase_ = name;
            settings_.database = name;
            settings_.schema.clear();
        } else {
            admin.exec(QStringLiteral("CREATE SCHEMA ") + name);
            pgSchema_ = name;
            settings_.schema = name;
        }
    }
    if (GetParam() == db::Backend::SQLite && createSchema()) {
        const QString plantilla = sqliteTemplate();
        ASSERT_FALSE(plantilla.isEmpty()) << "the prepared database could not be made";
        ASSERT_TRUE(QFile::copy(plantilla, settings_.sqliteFile));
        QFile(settings_.sqliteFile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The program's connection guards money as the program's own opening
    // does (AbrirConexion): a money row written outside the one call fails
    // the test. The test's fixtures write the money rows of the school they
    // test on inside db::MoneyOutsideSaves (fixtureMoney()).
    settings_.moneyOutsideSaves = false;
    setConexionForzada(settings_);
    cnConexion.close();
    cnConexion.clearErrors();
    ASSERT_TRUE(cnConexion.open(settings_));
}

void DbTest::TearDown() {
    fixture_.reset();
    cnConexion.close();
    cnConexion.clearErrors();
    setConexionForzada(std::nullopt);
    db::Connection::pinServerNow(std::nullopt);
    if (!pgSchema_.isEmpty() || !pgDatabase_.isEmpty()) {
        db::Connection admin;
        if (admin.open(*pgSettings())) {
            try {
                if (!pgSchema_.isEmpty()) admin.exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(pgSchema_));
                // Connections a test left open (a second workstation) go with it.
                if (!pgDatabase_.isEmpty())
                    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgDatabase_));
            } catch (...) {
            }
        }
    }
}

db::Connection& DbTest::conn() { return cnConexion; }

db::Connection& DbTest::fixture() {
    if (!fixture_) {
        fixture_ = std::make_unique<db::Connection>();
        fixture_->actAsAnotherWorkstation();
        EXPECT_TRUE(fixture_->open(fixtureSettings())) << "the fixture's connection did not open";
    }
    return *fixture_;
}

std::unique_ptr<db::Connection> DbTest::openAnother(std::optional<int> lockWaitMs) const {
    // The test's hand at another workstation: what it writes outside a save
    // (another station's rows, a save of it left half way) is the fixture's.
    db::ConnectionSettings s = fixtureSettings();
    if (lockWaitMs) s.lockWaitMs = *lockWaitMs;
    auto c = std::make_unique<db::Connection>();
    // Another workstation's: a save the program runs meanwhile does not hold it.
    c->actAsAnotherWorkstation();
    if (!c->open(s)) return nullptr;
    return c;
}

qint64 DbTest::sessionOf(db::Connection& c) const {
    return isPg() ? c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() : 0;
}

void DbTest::waitUntilAnotherWaitsFor(qint64 holder) {
    if (!isPg()) {
        QThread::msleep(300);
        return;
    }
    auto mira = openAnother();
    ASSERT_TRUE(mira);
    QDeadlineTimer limite(10000);
    while (mira->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE ? = ANY(pg_blocking_pids(pid))"),
                        {holder})
               .toInt() == 0) {
        ASSERT_FALSE(limite.hasExpired()) << "the other workstation never waited";
        QThread::msleep(20);
    }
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

std::optional<db::ServerProcess> DbTest::procesoTerminado() const {
    db::Connection c;
    if (!c.open(settings_)) return std::nullopt;
    db::Transaction tx(c);
    c.scalar(QStringLiteral("SELECT 1"));
    tx.commit();
    return c.serverProcess();
}

}  // namespace kelba::test
