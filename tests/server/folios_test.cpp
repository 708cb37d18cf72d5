/*
 * Tests that server::siguienteFolio gives the next number of a named folio series for one campus
 * inside the caller's transaction. A null counter starts at one, and a campus with no row gets
 * one. A rolled-back number is handed out again. Unknown columns and calls outside a transaction
 * are refused. Concurrent transactions get distinct, consecutive numbers. The fixture's tomar
 * commits each take in its own transaction, and guardado reads the stored counter back.
 */
#include "server/folios.h"
#include "support/dbtest.h"

#include <latch>
#include <thread>

using namespace kelba;

class FoliosTest : public test::DbTest {
protected:
    qint64 tomar(db::Connection& c, int plantel, const QString& col) {
        db::Transaction tx(c);
        const qint64 f = server::siguienteFolio(c, plantel, col);
        tx.commit();
        return f;
    }
    QVariant guardado(int plantel, const QString& col) {
        // The column name goes into the SQL through arg because it is an identifier, not a bound
        // value; it is only called with the test's literals.
        return conn().scalar(QStringLiteral("SELECT %1 FROM folios WHERE bdplan = ?").arg(col), {plantel});
    }
};
KELBA_DB_TEST_SUITE(FoliosTest);

TEST_P(FoliosTest, NullCounterStartsAtOneAndEachTakeAddsOne) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, folioIns) VALUES (1, 41)"));
    // Traced: bdfoli0 is NULL, so it gives 1, then 2; folioIns holds 41, so it gives 42, and both
    // values are stored.
    EXPECT_EQ(tomar(conn(), 1, QStringLiteral("bdfoli0")), 1);
    EXPECT_EQ(tomar(conn(), 1, QStringLiteral("bdfoli0")), 2);
    EXPECT_EQ(tomar(conn(), 1, QStringLiteral("FOLIOINS")), 42);  // names ignore case
    EXPECT_EQ(guardado(1, QStringLiteral("bdfoli0")).toLongLong(), 2);
    EXPECT_EQ(guardado(1, QStringLiteral("folioIns")).toLongLong(), 42);
    EXPECT_TRUE(guardado(1, QStringLiteral("bdfoli1")).isNull());  // other series untouched
}

TEST_P(FoliosTest, CampusWithoutCounterRowGetsOneAndStartsAtOne) {
    // Campus 7 has no row: the first take inserts it, and the count below shows the second take
    // reuses that row instead of adding another.
    EXPECT_EQ(tomar(conn(), 7, QStringLiteral("FolioOtrosIngresos")), 1);
    EXPECT_EQ(tomar(conn(), 7, QStringLiteral("FolioOtrosIngresos")), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM folios WHERE bdplan = 7")).toInt(), 1);
}

TEST_P(FoliosTest, RolledBackFolioIsHandedOutAgain) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, folioProd) VALUES (2, 10)"));
    {
        // The transaction ends without commit, so its destructor rolls back and the counter
        // returns to 10.
        db::Transaction tx(conn());
        EXPECT_EQ(server::siguienteFolio(conn(), 2, QStringLiteral("folioProd")), 11);
    }  // rolled back
    EXPECT_EQ(tomar(conn(), 2, QStringLiteral("folioProd")), 11);
}

TEST_P(FoliosTest, RefusesOutsideATransactionAndUnknownColumns) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (1)"));
    try {
        server::siguienteFolio(conn(), 1, QStringLiteral("bdfoli0"));
        FAIL() << "a folio outside a transaction";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("El folio debe tomarse dentro de la transacción que registra el movimiento."));
    }
    db::Transaction tx(conn());
    // A key column, a series number out of range and a text that tries to add a SET clause are all
    // refused with the same message, which echoes the name as given.
    for (const QString& malo : {QStringLiteral("bdplan"), QStringLiteral("bdfoli10"), QStringLiteral("bdfoli0 = 0, bdplan")}) {
        try {
            server::siguienteFolio(conn(), 1, malo);
            FAIL() << malo.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("No existe la serie de folios '%1' en la tabla de folios.").arg(malo));
        }
    }
    // Type 3 maps to bdfoli3; columnaFolio trims the name and gives back the column's stored
    // spelling.
    EXPECT_EQ(server::columnaFolioTipo(3), QStringLiteral("bdfoli3"));
    EXPECT_EQ(server::columnaFolio(QStringLiteral(" foliosep2chef ")), QStringLiteral("FolioSep2Chef"));
}

// Eight workstations record at once on one counter; one of them fails and
// rolls back. The folios recorded are 1..7, each once: no repeat, no gap.
TEST_P(FoliosTest, ConcurrentTransactionsGetDistinctConsecutiveFolios) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (1)"));
    conn().exec(QStringLiteral("CREATE TABLE vendidos (folio INTEGER NOT NULL, caja INTEGER NOT NULL)"));
    constexpr int kCajas = 8;
    // Each thread connects first and then waits here, so all eight transactions start together and
    // contend on the same counter row.
    std::latch salida(kCajas);
    std::vector<std::string> fallas(kCajas);
    std::vector<std::thread> hilos;
    for (int caja = 0; caja < kCajas; ++caja) {
        hilos.emplace_back([&, caja] {
            try {
                auto c = openAnother();
                if (!c) throw std::runtime_error("no connection");
                salida.arrive_and_wait();
                db::Transaction tx(*c);
                const qint64 folio = server::siguienteFolio(*c, 1, QStringLiteral("bdfoli1"));
                c->exec(QStringLiteral("INSERT INTO vendidos (folio, caja) VALUES (?, ?)"), {folio, caja});
                // Returning before commit rolls back both the sale row and its folio. There are
                // eight takes, so reaching 1..7 with no gap means a later transaction gets the
                // number caja 3 gave up.
                if (caja == 3) return;  // this sale fails: rolled back with its folio
                tx.commit();
            } catch (const std::exception& e) {
                // Failures are kept by index and checked on the main thread after join.
                fallas[caja] = e.what();
            }
        });
    }
    for (auto& h : hilos) h.join();
    for (int i = 0; i < kCajas; ++i) EXPECT_EQ(fallas[i], "") << "caja " << i;
    const auto rs = conn().query(QStringLiteral("SELECT folio FROM vendidos ORDER BY folio"));
    QList<qint64> folios;
    for (const auto& r : rs.rows()) folios << r.value(0).toLongLong();
    EXPECT_EQ(folios, (QList<qint64>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdfoli1 FROM folios WHERE bdplan = 1")).toLongLong(), 7);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM vendidos WHERE caja = 3")).toInt(), 0);
}
