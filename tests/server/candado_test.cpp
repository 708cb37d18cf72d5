#include "server/candado.h"
#include "server/schema.h"
#include "support/dbtest.h"

#include <QElapsedTimer>
#include <QSet>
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

// A hold dies with its holder: on PostgreSQL when the holder's session ends
// (a workstation killed or cut off: its connection goes without releasing),
// on SQLite when its lease runs out unrenewed. A holder that is alive keeps
// the campus: the next one is refused after the bounded wait, naming him.
TEST_P(CandadoTest, AHoldWhoseHolderIsGoneIsFreeALiveHolderKeepsIt) {
    // The other workstation: takes the lock and renews it while `viva`; then
    // goes without releasing (PostgreSQL: its connection closes; SQLite: it
    // stops renewing).
    std::atomic<int> paso{0};  // 1: taken, 2: told to go, 3: gone
    std::atomic<bool> viva{true};
    std::string falla;
    std::thread otra([&] {
        try {
            auto c = openAnother(300);  // its lease: 0.9 s on SQLite
            if (!c) throw std::runtime_error("no connection");
            server::tomarCandado(*c, 1, QStringLiteral("7@CAJA-9"));
            paso = 1;
            while (viva) {
                server::renovarCandado(*c, 1, QStringLiteral("7@CAJA-9"));
                QThread::msleep(100);
            }
            if (GetParam() == db::Backend::PostgreSQL) c->close();
            paso = 3;
            while (paso != 4) QThread::msleep(10);  // on SQLite the connection stays open, its lease runs out
        } catch (const std::exception& e) {
            falla = e.what();
            paso = 3;
        }
    });
    while (paso == 0) QThread::msleep(5);

    // Alive: refused after a wait longer than the lease, naming him.
    QElapsedTimer desde;
    desde.start();
    try {
        server::tomarCandado(conn(), 1, QStringLiteral("5@CAJA-1"), 1500);
        ADD_FAILURE() << "took a live holder's lock";
    } catch (const server::CandadoOcupado& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("El plantel está ocupado por otra operación (7@CAJA-9")))
            << e.text().toStdString();
    }
    EXPECT_GE(desde.elapsed(), 1500);
    EXPECT_EQ(titular(), QStringLiteral("7@CAJA-9"));
    const auto enTransaccion = [&] {
        db::Transaction tx(conn());  // rolled back: the row stays as it was
        return conn()
            .batch({server::sentenciaTomarCandado(conn(), 1, QStringLiteral("5@CAJA-1"),
                                                   QDateTime(QDate(2025, 3, 10), QTime(9, 0)))})[0]
            .affected;
    };
    // Inside a transaction (the re-enrolment's way) a live hold is not taken either.
    EXPECT_EQ(enTransaccion(), 0);

    // The holder goes without releasing.
    viva = false;
    while (paso != 3) QThread::msleep(5);
    if (!isPg()) QThread::msleep(3 * 300 + 200);
    // (A closed connection's server process ends a moment later.)
    int tomadas = 0;
    for (int i = 0; i < 40 && (tomadas = enTransaccion()) == 0; ++i) QThread::msleep(50);
    EXPECT_EQ(tomadas, 1);
    server::tomarCandado(conn(), 1, QStringLiteral("5@CAJA-1"), 3000);
    EXPECT_EQ(titular(), QStringLiteral("5@CAJA-1"));
    EXPECT_EQ(libres(), 0);
    paso = 4;
    otra.join();
    EXPECT_EQ(falla, "");
}

// The SQLite lease is renewed by its holder only, and only while he holds it;
// on PostgreSQL there is nothing to renew.
TEST_P(CandadoTest, OnlyTheHolderRenewsHisLease) {
    server::tomarCandado(conn(), 1, QStringLiteral("15@CAJA-1"));
    const auto vence = [&] { return conn().scalar(QStringLiteral("SELECT vence FROM valida1")).toLongLong(); };
    if (isPg()) {
        EXPECT_EQ(server::renovarCandado(conn(), 1, QStringLiteral("15@CAJA-1")), 0);
        EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT vence FROM valida1")).isNull());
        EXPECT_FALSE(conn().scalar(QStringLiteral("SELECT pid FROM valida1")).isNull());
        return;
    }
    const qint64 antes = vence();
    QThread::msleep(20);
    EXPECT_EQ(server::renovarCandado(conn(), 1, QStringLiteral("15@CAJA-1")), 1);
    EXPECT_GT(vence(), antes);
    EXPECT_EQ(server::renovarCandado(conn(), 1, QStringLiteral("20@CAJA-2")), 0);
    server::liberarCandado(conn(), 1, QStringLiteral("15@CAJA-1"));
    EXPECT_EQ(server::renovarCandado(conn(), 1, QStringLiteral("15@CAJA-1")), 0);
    EXPECT_EQ(libres(), 1);
}

// What this workstation left behind (a program of it that ended holding the
// lock) is freed; what an operation of this program, or another running
// program of this workstation, still keeps is not, nor what another
// workstation holds, also one whose name a LIKE would take for this one's.
TEST_P(CandadoTest, ALeftoverHoldOfThisWorkstationIsFreedAKeptOneIsNot) {
    const auto deEstacion = [](const char* pc, qint64 proceso) {
        return server::textoTitular({15, QString::fromLatin1(pc), proceso, QStringLiteral("k%1").arg(proceso)});
    };
    const QString yo = deEstacion("CAJA_1", 100);
    QSet<qint64> vivos{100};  // the programs this workstation runs
    bool preguntado = false;
    const auto vivo = [&](const server::Titular& t) {
        preguntado = true;
        return vivos.contains(t.proceso);
    };
    // (A closed connection's server process ends a moment later.)
    const auto liberadas = [&](int esperadas) {
        int n = 0;
        for (int i = 0; i < 40 && (n += server::liberarCandadoSobrante(conn(), 1, yo, vivo)) < esperadas; ++i)
            QThread::msleep(50);
        return n;
    };
    // Another program's hold, taken on a connection of its own.
    const auto tomadaPor = [&](const QString& quien) {
        auto c = openAnother();
        EXPECT_TRUE(c);
        if (c) server::tomarCandado(*c, 1, quien);
        return c;
    };

    // An operation of this program.
    server::tomarCandado(conn(), 1, yo);
    EXPECT_EQ(server::liberarCandadoSobrante(conn(), 1, yo, vivo), 0);
    EXPECT_EQ(titular(), yo);
    server::liberarCandado(conn(), 1, yo);

    // This program's hold on an opening of its connection that went.
    auto anterior = tomadaPor(yo);
    anterior->close();
    EXPECT_EQ(liberadas(1), 1);
    EXPECT_EQ(libres(), 1);

    // Another program of this workstation, running: kept; gone: freed.
    const QString otro = deEstacion("CAJA_1", 200);
    vivos << 200;
    auto otroPrograma = tomadaPor(otro);
    EXPECT_EQ(server::liberarCandadoSobrante(conn(), 1, yo, vivo), 0);
    EXPECT_EQ(titular(), otro);
    vivos.remove(200);
    otroPrograma->close();  // a dead program's connection goes with it
    EXPECT_EQ(liberadas(1), 1);
    EXPECT_EQ(libres(), 1);

    // Another workstation's, gone: its session or lease frees it, never this one.
    for (const char* pc : {"CAJA-1", "CAJAX1", "CAJA_10"}) {
        SCOPED_TRACE(pc);
        const QString ajeno = deEstacion(pc, 300);
        auto suya = tomadaPor(ajeno);
        suya->close();
        QThread::msleep(300);
        preguntado = false;
        EXPECT_EQ(server::liberarCandadoSobrante(conn(), 1, yo, vivo), 0);
        EXPECT_FALSE(preguntado) << "asked about another workstation's program";
        EXPECT_EQ(titular(), ajeno);
        server::forzarLiberacionCandado(conn(), 1);
    }
}
