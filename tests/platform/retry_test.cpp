// A deadlock or a serialization failure: how the layer names it and words it,
// which flights may have left something committed, and the save run once
// more when nothing was.
#include "platform/db/db.h"
#include "platform/db/messages.h"
#include "platform/db/retry.h"
#include "support/choque.h"
#include "support/dbtest.h"

#include <functional>

using namespace kelba;

namespace {

class ConflictoTest : public test::DbTest {
protected:
    // A server failure with SQLSTATE `estado`, raised by the server itself
    // (PostgreSQL): what a deadlock or a serialization failure gives a
    // statement, at the moment the test chooses.
    static db::Statement fallaDelServidor(const char* estado) {
        return {QStringLiteral("DO $$ BEGIN RAISE EXCEPTION 'prueba' USING ERRCODE = '%1'; END $$")
                    .arg(QString::fromLatin1(estado)),
                {}};
    }
    void escribir(db::Connection& c, int folio) {
        c.exec(QStringLiteral("UPDATE folios SET bdfoli0 = ? WHERE bdplan = 1"), {folio});
    }
    int folio() { return conn().scalar(QStringLiteral("SELECT COALESCE(bdfoli0, 0) FROM folios WHERE bdplan = 1")).toInt(); }
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (1)"));
    }
};
KELBA_DB_TEST_SUITE(ConflictoTest);

// Two workstations that wait for each other: the server ends one of them with
// 40P01, which the layer names a conflict and words in Spanish; the other goes on.
TEST_P(ConflictoTest, ARealDeadlockIsAConflictSaidInSpanish) {
    if (!isPg()) GTEST_SKIP() << "SQLite has no deadlocks: its writers wait for each other's whole transaction";
    test::CajaQueChoca otra(conn(), settings());
    db::Transaction tx(conn());
    escribir(conn(), 5);
    try {
        otra.chocarDentro(1);
        ADD_FAILURE() << "no deadlock";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.error.sqlState, QStringLiteral("40P01"));
        EXPECT_TRUE(e.conflict());
        EXPECT_FALSE(e.lockWait());
        EXPECT_EQ(e.text(), db::conflictMessage());
        EXPECT_EQ(e.text(), QStringLiteral("Otra caja grababa los mismos datos al mismo tiempo. No se grabó nada; "
                                           "intenta de nuevo."));
    }
    tx.rollback();
    EXPECT_EQ(otra.terminar(), "");
    EXPECT_EQ(otra.cruces(), 1);
    EXPECT_EQ(folio(), 0);
    // The serialization failure is worded alike.
    EXPECT_EQ(db::stateMessage(QStringLiteral("40001")), db::conflictMessage());
    EXPECT_TRUE(db::DbError({.sqlState = QStringLiteral("40001")}).conflict());
    EXPECT_FALSE(db::DbError({.sqlState = QStringLiteral("55P03")}).conflict());
}

// What each kind of flight may leave committed.
TEST_P(ConflictoTest, CommittedFlightsCountCommitsAndWhatRanOutsideATransaction) {
    db::Connection& c = conn();
    const struct {
        const char* caso;
        std::function<void()> hacer;
        qint64 sqlite, pg;  // the count's change on each backend
    } casos[] = {
        {"a read outside a transaction", [&] { c.scalar(QStringLiteral("SELECT 1")); }, 1, 1},
        {"a transaction committed",
         [&] {
             db::Transaction tx(c);
             escribir(c, 1);
             tx.commit();
         },
         1, 1},
        {"the writes with the commit",
         [&] {
             db::Transaction tx(c);
             tx.commitWith({{QStringLiteral("UPDATE folios SET bdfoli0 = 2 WHERE bdplan = 1"), {}}});
         },
         1, 1},
        {"a transaction rolled back",
         [&] {
             db::Transaction tx(c);
             escribir(c, 3);
             tx.rollback();
         },
         0, 0},
        {"a transaction that failed",
         [&] {
             try {
                 db::Transaction tx(c);
                 escribir(c, 4);
                 c.exec(QStringLiteral("SELECT x FROM no_existe"));
             } catch (const db::DbError&) {
             }
         },
         0, 0},
        // PostgreSQL undoes the whole flight; on SQLite the statements before the failure stayed.
        {"a flight outside a transaction that failed",
         [&] {
             try {
                 c.batch({{QStringLiteral("UPDATE folios SET bdfoli0 = 9 WHERE bdplan = 1"), {}},
                          {QStringLiteral("SELECT x FROM no_existe"), {}}});
             } catch (const db::DbError&) {
             }
         },
         1, 0},
    };
    for (const auto& k : casos) {
        const qint64 antes = c.committedFlights();
        k.hacer();
        EXPECT_EQ(c.committedFlights() - antes, isPg() ? k.pg : k.sqlite) << k.caso;
        EXPECT_FALSE(c.inTransaction()) << k.caso;
    }
}

// The save runs once more only when its failed run was a conflict and left
// nothing committed; a second conflict says nothing was recorded; any other
// failure reaches the caller after one run.
TEST_P(ConflictoTest, ASaveRunsOnceMoreAfterAConflictThatCommittedNothing) {
    const struct {
        const char* caso;
        QList<const char*> fallas;  // the state each run fails with; nullptr: it goes through
        bool confirmaAntes;         // each run commits a first transaction before the failing one
        int corridas;
        const char* texto;          // the message that reaches the caller; nullptr: none
        int folio;                  // what stays recorded
        bool soloPg;
    } casos[] = {
        {"a deadlock once", {"40P01", nullptr}, false, 2, nullptr, 2, true},
        {"a serialization failure once", {"40001", nullptr}, false, 2, nullptr, 2, true},
        {"a conflict twice", {"40P01", "40001"}, false, 2, "conflict", 0, true},
        {"a conflict after a commit of the same save", {"40P01", nullptr}, true, 1, "partly", 10, true},
        {"another failure", {"P0001", nullptr}, false, 1, "prueba", 0, true},
        {"no failure", {nullptr}, false, 1, nullptr, 1, false},
    };
    for (const auto& k : casos) {
        if (k.soloPg && !isPg()) continue;
        escribir(conn(), 0);
        conn().clearErrors();
        int corridas = 0;
        const auto correr = [&] {
            return db::retryOnceOnConflict(conn(), [&] {
                const char* falla = k.fallas.value(corridas);
                ++corridas;
                if (k.confirmaAntes) {
                    db::Transaction primera(conn());
                    escribir(conn(), 10);
                    primera.commit();
                }
                db::Transaction tx(conn());
                escribir(conn(), corridas);
                if (falla) {
                    const db::Statement s = fallaDelServidor(falla);
                    conn().exec(s.sql, s.params);
                }
                tx.commit();
                return corridas;
            });
        };
        if (!k.texto) {
            EXPECT_EQ(correr(), k.corridas) << k.caso;
            // The conflict undone is no error of the save's.
            EXPECT_TRUE(conn().errors().isEmpty()) << k.caso;
        } else {
            try {
                correr();
                ADD_FAILURE() << k.caso << ": recorded";
            } catch (const db::DbError& e) {
                const QString esperado = QString::fromLatin1(k.texto) == QLatin1String("conflict") ? db::conflictMessage()
                                         : QString::fromLatin1(k.texto) == QLatin1String("partly")
                                             ? db::conflictMessage(true)
                                             : QString::fromLatin1(k.texto);
                EXPECT_EQ(e.text(), esperado) << k.caso;
            }
        }
        EXPECT_EQ(corridas, k.corridas) << k.caso;
        EXPECT_FALSE(conn().inTransaction()) << k.caso;
        EXPECT_EQ(folio(), k.folio) << k.caso;
    }
    EXPECT_EQ(db::conflictMessage(true), QStringLiteral("Otra caja grababa los mismos datos al mismo tiempo y la operación "
                                                        "se detuvo a la mitad: una parte pudo quedar grabada. Revísala "
                                                        "antes de repetirla."));
}

// Inside a transaction of the caller's the caller decides: the conflict
// reaches it as it came, and the save is not run again.
TEST_P(ConflictoTest, AConflictInsideTheCallersTransactionIsNotRunAgain) {
    if (!isPg()) GTEST_SKIP() << "SQLite has no deadlocks";
    conn().begin();
    int corridas = 0;
    try {
        db::retryOnceOnConflict(conn(), [&] {
            ++corridas;
            const db::Statement s = fallaDelServidor("40P01");
            conn().exec(s.sql, s.params);
        });
        ADD_FAILURE() << "no failure";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.conflict());
    }
    conn().rollback();
    EXPECT_EQ(corridas, 1);
}

}  // namespace
