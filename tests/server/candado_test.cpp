#include "server/candado.h"
#include "server/schema.h"
#include "support/dbtest.h"

#include <QThread>
#include <atomic>
#include <thread>

using namespace kelba;

class CandadoTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        server::createLockTable(conn(), 1);
    }
    QString titular() {
        return conn().scalar(QStringLiteral("SELECT holder FROM valida1 WHERE vali = 0")).toString();
    }
    int libres() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM valida1 WHERE vali = 1")).toInt(); }
};
KELBA_DB_TEST_SUITE(CandadoTest);

TEST_P(CandadoTest, HolderTakesAndOnlyTheHolderReleases) {
    server::tomarCandado(conn(), 1, QStringLiteral("15@CAJA-1"));
    EXPECT_EQ(libres(), 0);
    EXPECT_EQ(titular(), QStringLiteral("15@CAJA-1"));
    EXPECT_FALSE(conn().inTransaction());  // taken in a transaction of its own, already committed

    auto otra = openAnother();
    ASSERT_TRUE(otra);
    EXPECT_EQ(server::liberarCandado(*otra, 1, QStringLiteral("20@CAJA-2")), 0);
    EXPECT_EQ(titular(), QStringLiteral("15@CAJA-1"));

    // The same holder takes its own hold again (an operation that ended without releasing).
    server::tomarCandado(conn(), 1, QStringLiteral("15@CAJA-1"), 0);
    EXPECT_EQ(server::liberarCandado(conn(), 1, QStringLiteral("15@CAJA-1")), 1);
    EXPECT_EQ(libres(), 1);
    EXPECT_TRUE(titular().isEmpty());
}

TEST_P(CandadoTest, BusyLockRefusesAfterTheWaitNamingTheHolder) {
    server::tomarCandado(conn(), 1, QStringLiteral("15@CAJA-1"));
    auto otra = openAnother();
    ASSERT_TRUE(otra);
    try {
        server::tomarCandado(*otra, 1, QStringLiteral("20@CAJA-2"), 200);
        FAIL() << "took a busy lock";
    } catch (const server::CandadoOcupado& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("El plantel está ocupado por otra operación (15@CAJA-1")))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().endsWith(QStringLiteral("). Intenta de nuevo en unos momentos.")));
    }
    EXPECT_FALSE(otra->inTransaction());
    EXPECT_TRUE(otra->errors().isEmpty());  // a busy lock is not a provider error
    EXPECT_EQ(titular(), QStringLiteral("15@CAJA-1"));
    server::forzarLiberacionCandado(*otra, 1);
    EXPECT_EQ(libres(), 1);
}

TEST_P(CandadoTest, MissingTableAndOpenTransactionAreClearErrors) {
    try {
        server::tomarCandado(conn(), 9, QStringLiteral("15@CAJA-1"), 0);
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("No existe la tabla de candado del plantel 9 (valida9). Avisa al administrador del sistema."));
    }
    EXPECT_THROW(server::liberarCandado(conn(), 9, QStringLiteral("x")), db::DbError);
    db::Transaction tx(conn());
    EXPECT_THROW(server::tomarCandado(conn(), 1, QStringLiteral("15@CAJA-1"), 0), db::DbError);
}

// Two workstations race: the second waits while the first holds the lock,
// and gets it once the first releases it.
TEST_P(CandadoTest, WaitingWorkstationGetsTheLockAfterRelease) {
    server::tomarCandado(conn(), 1, QStringLiteral("15@CAJA-1"));
    std::atomic<bool> empezo{false};
    std::string falla;
    std::thread segunda([&] {
        try {
            auto c = openAnother();
            if (!c) throw std::runtime_error("no connection");
            empezo = true;
            server::tomarCandado(*c, 1, QStringLiteral("20@CAJA-2"), 60000);
        } catch (const std::exception& e) {
            falla = e.what();
        }
    });
    while (!empezo) QThread::msleep(5);
    QThread::msleep(300);  // the second is waiting meanwhile (its outcome does not depend on it)
    EXPECT_EQ(titular(), QStringLiteral("15@CAJA-1"));
    EXPECT_EQ(server::liberarCandado(conn(), 1, QStringLiteral("15@CAJA-1")), 1);
    segunda.join();
    EXPECT_EQ(falla, "");
    EXPECT_EQ(titular(), QStringLiteral("20@CAJA-2"));
    EXPECT_EQ(libres(), 0);
}
