// A money save's body and its commit: the call alone ends its transaction
// (the handle refuses what would, and so does the connection beside it,
// whatever path asks), nothing writes beside the handle while the body runs,
// a wait goes outside the transaction, and the mark's value is the one the
// call returns from the row the body's own statement writes.
#include "grabacion_de_prueba.h"
#include "platform/db/db.h"
#include "platform/db/save.h"

#include <atomic>
#include <thread>

using namespace kelba;

namespace {
class CuerpoDeGrabacionTest : public test::GrabacionDePrueba {};
KELBA_DB_TEST_SUITE(CuerpoDeGrabacionTest);
}  // namespace

// The call owns the commit. A body holds a handle that reads and writes but
// has no commit, no trace of its own and no way to be made outside the call;
// nor can anyone trace a commit on a connection. A body that reaches the
// connection some other way (the shared one) and ends its transaction there
// is refused, and nothing of it is committed.
template <class T>
concept Confirma = requires(T& t) { t.commit(); } || requires(T& t) { t.rollback(); } || requires(T& t) { t.begin(); } ||
                   requires(T& t) { t.batchAndCommit({}); };
template <class C>
concept Traza = requires(C& c, db::CommitTrace tr) { c.traceCommit(tr); };
template <class Corredor>
concept CorreGrabaciones =
    requires(db::Connection& c) { Corredor::run(c, [](db::SaveTx&) { return db::Commit<int>{}; }); };
static_assert(!std::is_constructible_v<db::SaveTx, db::Connection&>);
static_assert(!std::is_copy_constructible_v<db::SaveTx>);
static_assert(!Confirma<db::SaveTx>);
static_assert(!Traza<db::Connection>);
static_assert(!CorreGrabaciones<db::SaveRun>);

TEST_P(CuerpoDeGrabacionTest, ABodyThatEndsItsTransactionByItselfCommitsNothing) {
    struct Caso {
        const char* nombre;
        std::function<void(db::Connection&)> terminar;
    };
    int folio = 70;
    for (const Caso& k : {Caso{"commit", [](db::Connection& c) { c.commit(); }},
                          Caso{"commit with its writes", [](db::Connection& c) { c.batchAndCommit({fila(99)}); }},
                          Caso{"a transaction of its own", [](db::Connection& c) { db::Transaction otra(c); }},
                          Caso{"rollback and write alone", [](db::Connection& c) {
                                   c.rollback();
                                   c.exec(fila(98));
                               }}}) {
        SCOPED_TRACE(k.nombre);
        ++folio;
        EXPECT_THROW(test::correrGrabacion(conn(),
                                           [&](db::SaveTx& t) {
                                               t.exec(fila(folio));
                                               try {
                                                   k.terminar(conn());
                                               } catch (const db::DbError&) {
                                               }
                                               return db::Commit<int>::known(QStringLiteral("el folio"), folio);
                                           }),
                     db::DbError);
        EXPECT_EQ(filas(folio), 0);
        EXPECT_EQ(filas(98) + filas(99), 0);
        EXPECT_FALSE(conn().inTransaction());
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion")).toInt(), 0);
}

// A mark's value is the one the call returns from the row the body's own
// statement writes, of the column the body names: a write that wrote no row
// (its own condition stopped it), one that wrote several, a statement that
// writes no row of a table (a read, a constant), a RETURNING of its own (a
// subquery that reads another row), a column of a joined table, a target
// named through an alias, a column that is no plain name, or one its kind
// does not declare, fail before the commit: nothing is recorded, and the save
// says why in its own words (ifNoRow) or in the layer's. Where the statement
// reads another row (a join of the table with itself), the mark keeps the
// written row's value.
TEST_P(CuerpoDeGrabacionTest, AMarkKeepsTheWrittenRowsValueOrFailsTheCommit) {
    const auto insercion = [](const QString& donde) {
        return db::Statement{QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial) SELECT 40, 1, 'X' ") +
                                 donde,
                             {}};
    };
    {
        const auto dinero = fixtureMoney();
        conn().exec(fila(90));
        conn().exec(fila(91));
    }
    const db::MarkColumn declarada{QStringLiteral("OtrosIngresos"), QStringLiteral("Folio")};
    struct Caso {
        const char* nombre;
        db::Statement marca;
        QString columna = QStringLiteral("Folio");
        bool conPorQue = false;
        std::optional<db::MarkColumn> declarada = std::nullopt;
        qsizetype de = 0;
        // Refused by the call itself (the server's or the engine's own words otherwise).
        bool porLaLlamada = true;
    };
    const QList<Caso> casos{
        {"a write that wrote no row", insercion(QStringLiteral("WHERE 1 = 0"))},
        {"the same, said by the save", insercion(QStringLiteral("WHERE 1 = 0")), QStringLiteral("Folio"), true},
        {"a write of several rows",
         {QStringLiteral("UPDATE OtrosIngresos SET Credencial = 'Y' WHERE Folio IN (90, 91)"), {}}},
        {"a constant", {QStringLiteral("SELECT 40"), {}}},
        {"another row's value", {QStringLiteral("SELECT Folio FROM OtrosIngresos WHERE Folio = 90"), {}}},
        {"a RETURNING of its own that reads another row",
         {insercion(QStringLiteral("WHERE 1 = 1")).sql +
              QStringLiteral(" RETURNING (SELECT Folio FROM OtrosIngresos WHERE Folio = 90) AS huella"),
          {}}},
        {"the same after a comment",
         {insercion(QStringLiteral("WHERE 1 = 1 /* */ returning Folio")).sql, {}}},
        {"a column of a joined table",
         {QStringLiteral("UPDATE OtrosIngresos SET Credencial = 'Y' FROM folios WHERE OtrosIngresos.Folio = 90"), {}},
         QStringLiteral("FolioOtrosIngresos"), false, std::nullopt, 0, false},
        {"its table through an alias",
         {QStringLiteral("UPDATE OtrosIngresos AS otro SET Credencial = 'Y' WHERE otro.Folio = 90"), {}}},
        {"a column that is no name", insercion(QStringLiteral("WHERE 1 = 1")), QStringLiteral("Folio, Credencial")},
        {"a statement the flight does not hold", insercion(QStringLiteral("WHERE 1 = 1")), QStringLiteral("Folio"), false,
         std::nullopt, 1},
        {"a column its kind does not declare", insercion(QStringLiteral("WHERE 1 = 1")), QStringLiteral("id"), false,
         declarada},
        {"another table than its kind declares",
         {QStringLiteral("UPDATE folios SET FolioOtrosIngresos = 5 WHERE bdplan = 1"), {}}, QStringLiteral("Folio"), false,
         declarada},
    };
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, FolioOtrosIngresos) VALUES (1, 7)"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        try {
            test::correrGrabacion(
                conn(),
                [&](db::SaveTx&) {
                    db::Commit<int> k = db::Commit<int>::known(QStringLiteral("el folio 40"), 40, {caso.marca});
                    k.markValue = db::MarkValue{caso.de, caso.columna};
                    if (caso.conPorQue)
                        k.ifNoRow = [](db::Connection&) { throw std::runtime_error("el plantel no es el suyo"); };
                    return k;
                },
                {}, caso.declarada);
            ADD_FAILURE() << "recorded";
        } catch (const db::DbError& e) {
            EXPECT_FALSE(caso.conPorQue) << e.text().toStdString();
            if (caso.porLaLlamada) {
                EXPECT_TRUE(e.text().contains(QStringLiteral("no se grabó nada"))) << e.text().toStdString();
            }
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(caso.conPorQue) << e.what();
        }
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion")).toInt(), 0);
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Credencial = 'Y' OR Folio = 40"))
                      .toInt(),
                  0);
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT FolioOtrosIngresos FROM folios WHERE bdplan = 1")).toInt(), 7);
        EXPECT_FALSE(conn().inTransaction());
    }
    // The row written, its mark with it, its value as the call returned it.
    EXPECT_EQ(test::correrGrabacion(
                  conn(),
                  [&](db::SaveTx&) {
                      db::Commit<int> k = db::Commit<int>::known(QStringLiteral("el folio 40"), 40,
                                                                 {insercion(QStringLiteral("WHERE 1 = 1 -- al final"))});
                      k.markValue = db::MarkValue{0, QStringLiteral("folio")};
                      return k;
                  },
                  {}, declarada),
              40);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT valor FROM huellas_grabacion")).toLongLong(), 40);
    // A write that reads another row of its table: the mark keeps the
    // written row's folio, never the row it read.
    const QString marca = db::newSaveMark();
    test::correrGrabacion(
        conn(),
        [&](db::SaveTx&) {
            db::Commit<int> k = db::Commit<int>::known(
                QStringLiteral("el folio 91"), 91,
                {{QStringLiteral("UPDATE OtrosIngresos SET Credencial = 'Z' FROM OtrosIngresos AS leida "
                                 "WHERE leida.Folio = 90 AND OtrosIngresos.Folio = 91"),
                  {}}});
            k.markValue = db::MarkValue{0, QStringLiteral("Folio")};
            return k;
        },
        marca, declarada);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT valor FROM huellas_grabacion WHERE clave = ?"), {marca}).toLongLong(), 91);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Credencial FROM OtrosIngresos WHERE Folio = 91")).toString(),
              QStringLiteral("Z"));
}

// The handle refuses every statement that would end or split its
// transaction, in any spelling, through each of its ways in; a text that
// only holds such a word goes through. Refused, the save rolls back whole.
TEST_P(CuerpoDeGrabacionTest, TheHandleRefusesWhatWouldEndItsTransaction) {
    struct Caso {
        const char* nombre;
        QString sql;
    };
    const QList<Caso> casos{
        {"commit", QStringLiteral("COMMIT")},
        {"end", QStringLiteral("end")},
        {"rollback", QStringLiteral("  rollback  ")},
        {"abort", QStringLiteral("ABORT")},
        {"begin", QStringLiteral("BEGIN")},
        {"start", QStringLiteral("START TRANSACTION")},
        {"savepoint", QStringLiteral("SAVEPOINT a")},
        {"release", QStringLiteral("RELEASE SAVEPOINT a")},
        {"prepared", QStringLiteral("PREPARE TRANSACTION 'x'")},
        {"after comments", QStringLiteral("-- nota\n/* otra */ COMMIT")},
        {"after empty statements", QStringLiteral(" ; ;COMMIT")},
        {"second statement", QStringLiteral("SELECT 1; COMMIT")},
        {"after a quoted semicolon", QStringLiteral("SELECT ';'; END")},
        // What a reader of the text could be fooled by: the drivers refuse a
        // second statement whatever quoting hides it.
        {"after an escaped quote", QStringLiteral("SELECT E'\\'';COMMIT")},
        {"after a dollar-quoted name", QStringLiteral("SELECT 1 AS a$z$;COMMIT;SELECT '$z$'")},
        {"after a comment's end", QStringLiteral("SELECT 1 /* */;COMMIT")},
        {"with values", QStringLiteral("SELECT ?; COMMIT")},
    };
    int folio = 200;
    for (const Caso& k : casos)
        for (int via = 0; via < 5; ++via) {
            SCOPED_TRACE(std::string(k.nombre) + " via " + std::to_string(via));
            ++folio;
            try {
                test::correrGrabacion(conn(), [&](db::SaveTx& t) {
                    t.exec(fila(folio));
                    const db::Statement s{k.sql, k.sql.contains(QLatin1Char('?')) ? QVariantList{1} : QVariantList{}};
                    if (via == 0) t.exec(s);
                    if (via == 1) t.batch({s});
                    if (via == 2) t.defer({s});
                    if (via == 3) t.scalar(s);
                    if (via == 4) t.query(s);
                    return db::Commit<int>::known(QStringLiteral("el folio"), folio);
                });
                ADD_FAILURE() << "recorded";
            } catch (const db::DbError& e) {
                // SQLite cannot even read the escaped quote: its own words, nothing recorded either.
                if (isPg() || !k.sql.contains(QLatin1String("E'"))) {
                    EXPECT_TRUE(e.text().contains(QStringLiteral("no se grabó nada"))) << e.text().toStdString();
                }
            }
            EXPECT_EQ(filas(folio), 0);
            EXPECT_FALSE(conn().inTransaction());
        }
    // Only a word inside a text, or part of a longer name.
    EXPECT_EQ(test::correrGrabacion(conn(),
                                    [](db::SaveTx& t) {
                                        t.exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial, "
                                                              "DescripcionTexto) VALUES (300, 1, 'X', 'COMMIT; END')"));
                                        t.query(QStringLiteral("SELECT COUNT(*) AS ending FROM OtrosIngresos"));
                                        return db::Commit<int>::known(QStringLiteral("el folio 300"), 300);
                                    }),
              300);
    EXPECT_EQ(filas(300), 1);
}

// While a body runs, nothing writes beside its handle, from any thread: a
// write on the body's own connection other than through its handle, a
// statement on it from a thread the body starts, a write on another
// connection of the workstation (an insert, a table made from a select) are
// refused and spoil the save; another workstation's connection, and a read
// anywhere from the body's thread, go on.
TEST_P(CuerpoDeGrabacionTest, ABodyWritesThroughItsHandleAlone) {
    // Connections that may write money outside a save: what refuses their
    // writes is the running body's guard alone.
    db::Connection suya, deOtraEstacion;
    deOtraEstacion.actAsAnotherWorkstation();
    ASSERT_TRUE(suya.open(fixtureSettings()));
    ASSERT_TRUE(deOtraEstacion.open(fixtureSettings()));
    struct Caso {
        const char* nombre;
        std::function<void()> escribir;
        bool enOtroHilo;
    };
    const QString tablaNueva = isPg() ? QStringLiteral("SELECT 1 AS x INTO tabla_de_paso")
                                      : QStringLiteral("CREATE TABLE tabla_de_paso AS SELECT 1 AS x");
    int folio = 400;
    const QList<Caso> casos{
        {"the body's connection, from the body", [&] { conn().exec(fila(folio + 1)); }, false},
        {"the body's connection, from a thread it starts", [&] { conn().exec(fila(folio + 1)); }, true},
        {"another connection, from the body", [&] { suya.exec(fila(folio + 1)); }, false},
        {"a connection a thread it starts opens",
         [&] {
             db::Connection propia;
             if (propia.open(fixtureSettings())) propia.exec(fila(folio + 1));
         },
         true},
        {"a table made from a select on a connection a thread opens",
         [&] {
             db::Connection propia;
             if (propia.open(fixtureSettings())) propia.exec(tablaNueva);
         },
         true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        folio += 10;
        try {
            test::correrGrabacion(conn(), [&](db::SaveTx& t) {
                t.exec(fila(folio));
                // A read on its own connection beside the handle is no write.
                EXPECT_NO_THROW(conn().query(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")));
                const auto intentar = [&] {
                    try {
                        caso.escribir();
                    } catch (const db::DbError&) {
                    }
                };
                if (caso.enOtroHilo) {
                    std::thread hilo(intentar);
                    hilo.join();
                } else {
                    intentar();
                }
                // A read elsewhere is no write; another workstation is not held
                // (on SQLite the save's transaction holds the whole file).
                EXPECT_NO_THROW(suya.query(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")));
                if (isPg()) {
                    EXPECT_NO_THROW(deOtraEstacion.exec(fila(folio + 2)));
                }
                return db::Commit<int>::known(QStringLiteral("el folio"), folio);
            });
            ADD_FAILURE() << "recorded";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("no se grabó nada"))) << e.text().toStdString();
        }
        EXPECT_EQ(filas(folio) + filas(folio + 1), 0);
        EXPECT_EQ(filas(folio + 2), isPg() ? 1 : 0);
        EXPECT_FALSE(conn().tableExists(QStringLiteral("tabla_de_paso")));
    }
    // Outside a body, the same writes go through.
    suya.exec(fila(420));
    EXPECT_EQ(filas(420), 1);
}

// A body that waits for a hold another keeps waits with no transaction of its
// own open: meanwhile another connection writes (on SQLite the write
// transaction holds the whole database).
TEST_P(CuerpoDeGrabacionTest, ABodyWaitsOutsideItsTransaction) {
    std::atomic<bool> esperando{false}, escrito{false};
    std::thread otra([&] {
        while (!esperando) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Another workstation's own write, not a save of the program's.
        db::ConnectionSettings s = fixtureSettings();
        s.lockWaitMs = 200;
        db::Connection c;
        c.actAsAnotherWorkstation();
        if (!c.open(s)) return;
        try {
            c.begin();
            c.exec(fila(501));
            c.commit();
            escrito = true;
        } catch (const db::DbError&) {
        }
    });
    try {
        test::correrGrabacion(conn(), [&](db::SaveTx& t) {
            t.exec(fila(500));
            esperando = true;
            for (int i = 0; i < 40 && !escrito; ++i) t.waitOutside(std::chrono::milliseconds(25));
            t.exec(fila(502));
            return db::Commit<int>::known(QStringLiteral("el folio 502"), 502);
        });
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    esperando = true;
    otra.join();
    EXPECT_TRUE(escrito) << "the other connection waited on the save's transaction";
    EXPECT_EQ(filas(500), 0) << "what the body wrote before its wait was rolled back";
    EXPECT_EQ(filas(501), 1);
    EXPECT_EQ(filas(502), 1);
}
