// The database layer: placeholders, values both ways, errors with their
// SQLSTATE, round trips per connection, batches, bounded lock waits, the time
// limit of long reads, and the PostgreSQL link's TLS settings.
#include "core/acentos.h"
#include "platform/db/db.h"
#include "platform/db/pending.h"
#include "platform/db/lock_wait.h"
#include "platform/db/messages.h"
#include "support/dbtest.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace kelba;

TEST(Placeholders, NumberedOutsideQuotesIdentifiersAndComments) {
    struct Caso {
        const char* sql;
        const char* esperado;
        int cuantos;
    };
    const Caso casos[] = {
        {"SELECT * FROM t WHERE a = ? AND b = ?", "SELECT * FROM t WHERE a = $1 AND b = $2", 2},
        {"SELECT '¿?', ? FROM t", "SELECT '¿?', $1 FROM t", 1},
        {"SELECT 'it''s ?' || ?", "SELECT 'it''s ?' || $1", 1},
        {"SELECT \"col?\" FROM t WHERE x = ?", "SELECT \"col?\" FROM t WHERE x = $1", 1},
        {"SELECT ? -- why?\n, ?", "SELECT $1 -- why?\n, $2", 2},
        {"SELECT /* ? */ ?", "SELECT /* ? */ $1", 1},
        {"SELECT E'a\\'?' , ?", "SELECT E'a\\'?' , $1", 1},
        {"SELECT $$ ? $$, ?::int", "SELECT $$ ? $$, $1::int", 1},
        {"SELECT $tag$ it's ? $tag$, ?", "SELECT $tag$ it's ? $tag$, $1", 1},
        {"SELECT price$1 FROM t WHERE a=?", "SELECT price$1 FROM t WHERE a=$1", 1},
    };
    for (const Caso& c : casos) {
        int n = -1;
        EXPECT_EQ(db::numberedPlaceholders(QString::fromUtf8(c.sql), &n), QString::fromUtf8(c.esperado)) << c.sql;
        EXPECT_EQ(n, c.cuantos) << c.sql;
    }
}

// The layer's own tests write the money tables as any other table (their
// columns of every type): their connection writes them with no save.
class DbLayerTest : public test::DbTest {
protected:
    void SetUp() override {
        test::DbTest::SetUp();
        if (conn().isOpen()) conn().allowMoneyOutsideSaves(true);
    }
};
KELBA_DB_TEST_SUITE(DbLayerTest);

TEST_P(DbLayerTest, AwkwardTextsNullsDatesAndMoneyGoInBoundAndComeBackIntact) {
    const QString raro = QStringLiteral("O'Higgins \"?\" -- $1 ; \\ ñandú\nlínea 2");
    conn().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, FechaCobro, HoraCobro, Credencial, Importe, PlantelId, "
                               "DescripcionTexto, NombreLibre, TipoMovimiento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {7, QDate(2025, 3, 10), QTime(16, 20, 5), QStringLiteral("A?1"), QStringLiteral("1234567890.12"), 1, raro,
                 QVariant(), QVariant(QMetaType(QMetaType::Int))});
    const db::Recordset r = conn().query(
        QStringLiteral("SELECT Folio, FechaCobro, HoraCobro, Credencial, Importe, DescripcionTexto, NombreLibre, "
                       "TipoMovimiento FROM OtrosIngresos WHERE DescripcionTexto = ? AND Credencial = ?"),
        {raro, QStringLiteral("A?1")});
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("Folio")), 7);
    EXPECT_EQ(r.date(QStringLiteral("FechaCobro")), QDate(2025, 3, 10));
    EXPECT_EQ(r.time(QStringLiteral("HoraCobro")), QTime(16, 20, 5));
    EXPECT_EQ(r.centavos(QStringLiteral("Importe")), 123456789012LL);
    EXPECT_EQ(r.text(QStringLiteral("DescripcionTexto")), raro);
    EXPECT_TRUE(r.isNull(QStringLiteral("NombreLibre")));
    EXPECT_TRUE(r.isNull(QStringLiteral("TipoMovimiento")));
}

TEST_P(DbLayerTest, ManyRowsGoAsOneValuePerColumnAndComeBackIntactInTheirOrder) {
    // Awkward texts, Nulls, dates and money through the rows source.
    const QString raro = QStringLiteral("O'Higgins \"?\" {a,b} NULL \\ ñandú\nlínea\t2");
    const QList<db::SqlType> tipos{db::SqlType::Integer, db::SqlType::Date, db::SqlType::Text, db::SqlType::Numeric,
                                   db::SqlType::Text, db::SqlType::Integer};
    QList<QVariantList> filas{
        {1, QDate(2025, 3, 10), QStringLiteral("A1"), QStringLiteral("1234567890.12"), raro, 1},
        {2, QVariant(), QStringLiteral("NULL"), QStringLiteral("7"), QVariant(), 1},
        {3, QDate(2026, 12, 31), QStringLiteral(""), QStringLiteral("0.50"), QStringLiteral("\""), 1},
    };
    for (int i = 4; i <= 2000; ++i)
        filas.push_back({i, QDate(2025, 1, 1).addDays(i), QStringLiteral("C%1").arg(i), QStringLiteral("1.00"),
                         QStringLiteral("x"), 1});
    const qint64 antes = conn().roundTrips();
    {
        db::Transaction tx(conn());
        const db::Statement s = conn().insertRows(
            QStringLiteral("OtrosIngresos"),
            {QStringLiteral("Folio"), QStringLiteral("FechaCobro"), QStringLiteral("Credencial"), QStringLiteral("Importe"),
             QStringLiteral("DescripcionTexto"), QStringLiteral("PlantelId")},
            tipos, filas);
        EXPECT_LE(s.params.size(), tipos.size());
        EXPECT_EQ(conn().batch({s}).value(0).affected, 2000);
        tx.commit();
    }
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 2);
    }
    db::Recordset r = conn().query(QStringLiteral(
        "SELECT Folio, FechaCobro, Credencial, Importe, DescripcionTexto FROM OtrosIngresos ORDER BY Folio"));
    ASSERT_EQ(r.recordCount(), 2000);
    EXPECT_EQ(r.value(0, 1).toDate(), QDate(2025, 3, 10));
    EXPECT_EQ(r.value(0, 4).toString(), raro);
    EXPECT_TRUE(r.value(1, 1).isNull());
    EXPECT_EQ(r.value(1, 2).toString(), QStringLiteral("NULL"));
    EXPECT_TRUE(r.value(1, 4).isNull());
    EXPECT_EQ(r.value(2, 2).toString(), QString());
    EXPECT_FALSE(r.value(2, 2).isNull());
    EXPECT_EQ(r.value(2, 4).toString(), QStringLiteral("\""));
    EXPECT_EQ(r.value(1999, 2).toString(), QStringLiteral("C2000"));
    r.moveFirst();
    EXPECT_EQ(r.centavos(QStringLiteral("Importe")), 123456789012LL);
    r.move(1);
    EXPECT_EQ(r.centavos(QStringLiteral("Importe")), 700);
    r.move(2);
    EXPECT_EQ(r.centavos(QStringLiteral("Importe")), 50);

    // As a FROM item of a read: the rows in the order given.
    const QList<db::SqlType> dos{db::SqlType::Text, db::SqlType::Integer};
    const db::Recordset v = conn().query(
        QStringLiteral("SELECT t.c1, t.c2 FROM %1").arg(conn().rowsSource(dos, QStringLiteral("t"))),
        conn().rowsValues(dos, {{QStringLiteral("b"), 2},
                                {QStringLiteral("a"), QVariant()},
                                {raro, -7},
                                // A number given for a text column stays text; a wide one stays whole.
                                {7, QVariant(qlonglong(4000000000LL))},
                                {QVariant(uint(5)), QVariant(uint(3000000000U))}}));
    ASSERT_EQ(v.recordCount(), 5);
    EXPECT_EQ(v.value(3, 0).toString(), QStringLiteral("7"));
    EXPECT_EQ(v.value(3, 1).toLongLong(), 4000000000LL);
    EXPECT_EQ(v.value(4, 0).toString(), QStringLiteral("5"));
    EXPECT_EQ(v.value(4, 1).toLongLong(), 3000000000LL);
    EXPECT_EQ(v.value(0, 0).toString(), QStringLiteral("b"));
    EXPECT_EQ(v.value(0, 1).toLongLong(), 2);
    EXPECT_TRUE(v.value(1, 1).isNull());
    EXPECT_EQ(v.value(2, 0).toString(), raro);
    EXPECT_EQ(v.value(2, 1).toLongLong(), -7);
    // No rows: nothing.
    EXPECT_EQ(conn().query(QStringLiteral("SELECT t.c1 FROM %1").arg(conn().rowsSource(dos, QStringLiteral("t"))),
                           conn().rowsValues(dos, {}))
                  .recordCount(),
              0);
}

TEST_P(DbLayerTest, PostgreSQLValuesComeBackAsTheTypesCallersRead) {
    if (!isPg()) GTEST_SKIP() << "the types of PostgreSQL's columns";
    const db::Recordset r = conn().query(QStringLiteral(
        "SELECT 1::int AS i, 2::bigint AS b, 3::smallint AS s, 12.50::numeric(12,2) AS m, 0.5::float8 AS f, true AS t, "
        "DATE '2025-03-10' AS d, TIME '16:20:05.25' AS h, TIMESTAMP '2025-03-10 16:20:05' AS ts, 'x'::text AS x, "
        "NULL::int AS ni, NULL::numeric AS nm"));
    auto tipo = [&](const char* c) { return r.field(QString::fromLatin1(c)).metaType().id(); };
    EXPECT_EQ(tipo("i"), QMetaType::Int);
    EXPECT_EQ(tipo("b"), QMetaType::LongLong);
    EXPECT_EQ(tipo("s"), QMetaType::Int);
    EXPECT_EQ(tipo("m"), QMetaType::QString);  // exact money text
    EXPECT_EQ(r.text(QStringLiteral("m")), QStringLiteral("12.50"));
    EXPECT_EQ(tipo("f"), QMetaType::Double);
    EXPECT_EQ(tipo("t"), QMetaType::Bool);
    EXPECT_TRUE(r.field(QStringLiteral("t")).toBool());
    EXPECT_EQ(r.field(QStringLiteral("d")).toDate(), QDate(2025, 3, 10));
    EXPECT_EQ(r.field(QStringLiteral("h")).toTime(), QTime(16, 20, 5, 250));
    EXPECT_EQ(r.field(QStringLiteral("ts")).toDateTime(), QDateTime(QDate(2025, 3, 10), QTime(16, 20, 5)));
    EXPECT_EQ(tipo("x"), QMetaType::QString);
    EXPECT_TRUE(r.isNull(QStringLiteral("ni")));
    EXPECT_EQ(tipo("ni"), QMetaType::Int);
    EXPECT_TRUE(r.isNull(QStringLiteral("nm")));
    EXPECT_EQ(r.columns().value(0), QStringLiteral("i"));
}

// Dates the server sends, each read as the date it names: the usual ones,
// the edges of the month and of the calendar, and those that name no date
// a workstation can hold (read as an invalid date, never as another one).
TEST_P(DbLayerTest, PostgreSQLDatesComeBackAsTheDaysTheyName) {
    if (!isPg()) GTEST_SKIP() << "the text of PostgreSQL's dates";
    const struct {
        const char* sql;
        QDate esperada;
    } casos[] = {
        {"DATE '2025-03-10'", QDate(2025, 3, 10)},   {"DATE '2024-02-29'", QDate(2024, 2, 29)},
        {"DATE '1999-12-31'", QDate(1999, 12, 31)},  {"DATE '0001-01-01'", QDate(1, 1, 1)},
        {"DATE '9999-12-31'", QDate(9999, 12, 31)},  {"DATE '10000-01-01'", QDate()},
        {"DATE 'infinity'", QDate()},                {"DATE '0044-03-15 BC'", QDate()},
    };
    QStringList columnas;
    for (const auto& caso : casos) columnas << QString::fromLatin1(caso.sql);
    const db::Recordset r = conn().query(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")));
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const QVariant v = r.value(0, i);
        EXPECT_EQ(v.metaType().id(), QMetaType::QDate) << casos[i].sql;
        EXPECT_EQ(v.toDate(), casos[i].esperada) << casos[i].sql;
    }
}

TEST_P(DbLayerTest, ProviderErrorsKeepTheirStateAndAreListed) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (1)"));
    conn().clearErrors();
    try {
        conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (?)"), {1});
        FAIL() << "a repeated key";
    } catch (const db::DbError& e) {
        if (isPg()) {
            EXPECT_EQ(e.error.sqlState, QStringLiteral("23505"));
        }
        EXPECT_FALSE(e.text().isEmpty());
        EXPECT_FALSE(e.lockWait());
    }
    EXPECT_EQ(conn().errors().size(), 1);
    try {
        conn().query(QStringLiteral("SELECT * FROM no_existe WHERE x = ?"), {1});
        FAIL() << "a missing table";
    } catch (const db::DbError& e) {
        if (isPg()) {
            EXPECT_EQ(e.error.sqlState, QStringLiteral("42P01"));
        }
    }
    EXPECT_EQ(conn().errors().size(), 2);
}

TEST_P(DbLayerTest, RoundTripsPerStatementTransactionAndBatch) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan) VALUES (1)"));
    auto viajes = [&](const std::function<void()>& f) {
        const qint64 antes = conn().roundTrips();
        f();
        return conn().roundTrips() - antes;
    };
    // A statement with values: one round trip (SQLite counts statements).
    EXPECT_EQ(viajes([&] { conn().query(QStringLiteral("SELECT bdplan FROM folios WHERE bdplan = ?"), {1}); }), 1);
    // BEGIN travels with the first statement on PostgreSQL.
    EXPECT_EQ(viajes([&] {
                  db::Transaction tx(conn());
                  conn().exec(QStringLiteral("UPDATE folios SET bdfoli0 = ? WHERE bdplan = ?"), {5, 1});
                  tx.commit();
              }),
              isPg() ? 2 : 3);
    // A transaction that sent nothing costs nothing.
    EXPECT_EQ(viajes([&] {
                  db::Transaction tx(conn());
                  tx.commit();
              }),
              isPg() ? 0 : 2);
    // A batch is one flight; with its commit, still one.
    QList<db::Statement> cuatro;
    for (int i = 1; i <= 4; ++i)
        cuatro << db::Statement{QStringLiteral("UPDATE folios SET bdfoli1 = COALESCE(bdfoli1, 0) + ? WHERE bdplan = ?"), {i, 1}};
    cuatro << db::Statement{QStringLiteral("SELECT bdfoli1 FROM folios WHERE bdplan = ?"), {1}};
    QList<db::StatementResult> r;
    EXPECT_EQ(viajes([&] {
                  db::Transaction tx(conn());
                  r = tx.commitWith(cuatro);
              }),
              isPg() ? 1 : 7);
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0].affected, 1);
    EXPECT_EQ(r[4].rows.value(0, 0).toInt(), 10);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdfoli1 FROM folios WHERE bdplan = 1")).toInt(), 10);
    // A new connection counts its start-up.
    auto otra = openAnother();
    ASSERT_TRUE(otra);
    EXPECT_EQ(otra->roundTrips(), isPg() ? 1 : 0);
}

TEST_P(DbLayerTest, AStatementKeptIsPreparedOnceAndRunByNameUntilTheConnectionCloses) {
    for (int plantel : {1, 2, 3}) conn().exec(QStringLiteral("INSERT INTO folios (bdplan, bdfoli0) VALUES (?, ?)"), {plantel, plantel * 10});
    const QString sql = QStringLiteral("SELECT bdfoli0 FROM folios WHERE bdplan = ?");
    const auto leer = [&](int plantel) { return db::Statement{sql, {plantel}, true}; };
    // How often the server holds it prepared, and how often it ran by name.
    const auto enServidor = [&]() -> std::pair<int, int> {
        const db::Recordset r = conn().query(
            QStringLiteral("SELECT COUNT(*), COALESCE(SUM(generic_plans + custom_plans), 0) FROM pg_prepared_statements "
                           "WHERE statement = ?"),
            {db::numberedPlaceholders(sql)});
        return {r.value(0, 0).toInt(), r.value(0, 1).toInt()};
    };
    auto viajes = [&](const std::function<void()>& f) {
        const qint64 antes = conn().roundTrips();
        f();
        return conn().roundTrips() - antes;
    };
    QList<db::StatementResult> r;
    // Prepared in the flight that first sends it: still one round trip. The
    // same statement twice in that flight is prepared once.
    EXPECT_EQ(viajes([&] { r = conn().batch({leer(1), leer(2)}); }), isPg() ? 1 : 2);
    EXPECT_EQ(r.value(0).rows.value(0, 0).toInt(), 10);
    EXPECT_EQ(r.value(1).rows.value(0, 0).toInt(), 20);
    EXPECT_EQ(viajes([&] { r = conn().batch({leer(3)}); }), 1);
    EXPECT_EQ(r.value(0).rows.value(0, 0).toInt(), 30);
    if (isPg()) {
        EXPECT_EQ(enServidor(), std::make_pair(1, 3));
    }

    // A flight that fails: one kept statement prepared before the failure,
    // another that the failure kept from being prepared; both run afterwards.
    const QString otraSql = QStringLiteral("SELECT COUNT(*) FROM folios WHERE bdplan >= ?");
    const QString terceraSql = QStringLiteral("SELECT MAX(bdfoli0) FROM folios WHERE bdplan <= ?");
    {
        db::Transaction tx(conn());
        EXPECT_THROW(tx.commitWith({{otraSql, {1}, true},
                                    {QStringLiteral("INSERT INTO folios (bdplan) VALUES (?)"), {1}},
                                    {terceraSql, {2}, true}}),
                     db::DbError);
    }
    EXPECT_THROW(conn().batch({{QStringLiteral("SELECT * FROM no_existe WHERE x = ?"), {1}, true}}), db::DbError);
    r = conn().batch({{otraSql, {2}, true}, {terceraSql, {2}, true}, leer(1)});
    EXPECT_EQ(r.value(0).rows.value(0, 0).toInt(), 2);
    EXPECT_EQ(r.value(1).rows.value(0, 0).toInt(), 20);
    EXPECT_EQ(r.value(2).rows.value(0, 0).toInt(), 10);
    // A write kept, inside a transaction, rolled back and run again.
    const db::Statement subir{QStringLiteral("UPDATE folios SET bdfoli0 = bdfoli0 + ? WHERE bdplan = ?"), {5, 3}, true};
    {
        db::Transaction tx(conn());
        conn().batch({subir});
        tx.rollback();
    }
    {
        db::Transaction tx(conn());
        EXPECT_EQ(tx.commitWith({subir, leer(3)}).value(1).rows.value(0, 0).toInt(), 35);
    }

    // A new session knows none of the names: the statement is prepared again.
    conn().close();
    ASSERT_TRUE(conn().open(fixtureSettings()));
    if (isPg()) {
        EXPECT_EQ(enServidor(), std::make_pair(0, 0));
    }
    EXPECT_EQ(conn().batch({leer(2)}).value(0).rows.value(0, 0).toInt(), 20);
    EXPECT_EQ(conn().batch({leer(3)}).value(0).rows.value(0, 0).toInt(), 35);
    if (isPg()) {
        EXPECT_EQ(enServidor(), std::make_pair(1, 2));
    }
}

// An empty optional text is one thing on both backends: a QString bound is
// its text, '' when empty (null or not); NULL only from a value that holds
// none; a date that names none is NULL. The rows source binds alike.
TEST_P(DbLayerTest, AnEmptyTextIsStoredAsTheEmptyTextAndNullOnlyWhereTheValueHoldsNone) {
    conn().exec(QStringLiteral("CREATE TABLE prueba_vacios (k INTEGER NOT NULL, t VARCHAR(20), d DATE)"));
    const QVariant leidoNulo =
        conn().scalar(QStringLiteral("SELECT CAST(NULL AS VARCHAR(20))"));  // what a NULL column reads as
    ASSERT_TRUE(leidoNulo.isNull());
    const struct {
        const char* que;
        QVariant texto;
        QVariant fecha;
        bool textoNulo;
        bool fechaNula;
    } casos[] = {
        {"a null QString", QString(), QDate(2025, 3, 10), false, false},
        {"an empty QString", QStringLiteral(""), QDate(2025, 3, 10), false, false},
        {"a QString of blanks", QStringLiteral("  "), QDate(2025, 3, 10), false, false},
        {"an invalid QVariant", QVariant(), QVariant(), true, true},
        {"a typed NULL", QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<QDate>()), true, true},
        {"a NULL read back", leidoNulo, QVariant(QMetaType::fromType<QDate>()), true, true},
        {"a date that names none", QStringLiteral("X"), QDate(), false, true},
    };
    const QList<db::SqlType> tipos{db::SqlType::Integer, db::SqlType::Text, db::SqlType::Date};
    for (const bool filas : {false, true}) {
        conn().exec(QStringLiteral("DELETE FROM prueba_vacios"));
        QList<QVariantList> lote;
        for (int i = 0; i < int(std::size(casos)); ++i) {
            if (filas)
                lote << QVariantList{i, casos[i].texto, casos[i].fecha};
            else
                conn().exec(QStringLiteral("INSERT INTO prueba_vacios (k, t, d) VALUES (?, ?, ?)"),
                            {i, casos[i].texto, casos[i].fecha});
        }
        if (filas) {
            const db::Statement s = conn().insertRows(QStringLiteral("prueba_vacios"),
                                                      {QStringLiteral("k"), QStringLiteral("t"), QStringLiteral("d")},
                                                      tipos, lote);
            conn().exec(s.sql, s.params);
        }
        const db::Recordset r = conn().query(
            QStringLiteral("SELECT k, CASE WHEN t IS NULL THEN 1 ELSE 0 END AS tn, CASE WHEN d IS NULL THEN 1 ELSE 0 END "
                           "AS dn, t FROM prueba_vacios ORDER BY k"));
        ASSERT_EQ(r.recordCount(), int(std::size(casos)));
        for (int i = 0; i < r.recordCount(); ++i) {
            const auto& k = casos[i];
            const QString que = QString::fromLatin1(k.que) + (filas ? QStringLiteral(" (rows)") : QString());
            EXPECT_EQ(r.value(i, 1).toInt(), k.textoNulo ? 1 : 0) << que.toStdString();
            EXPECT_EQ(r.value(i, 2).toInt(), k.fechaNula ? 1 : 0) << que.toStdString();
            if (!k.textoNulo) {
                EXPECT_EQ(r.value(i, 3).toString(), k.texto.toString()) << que.toStdString();
            }
        }
    }
}

// A NULL text and an empty one read back alike on both backends (an empty
// QString however the window reads it), and a guard's condition takes them
// as the same value whichever form the row and the bound value have.
TEST_P(DbLayerTest, NullAndTheEmptyTextReadAsAnEmptyTextAndAGuardTakesThemAsOne) {
    conn().exec(QStringLiteral("CREATE TABLE prueba_vacios (k INTEGER NOT NULL, t VARCHAR(20))"));
    conn().exec(QStringLiteral("INSERT INTO prueba_vacios (k, t) VALUES (1, NULL), (2, ''), (3, 'X'), (4, ' ')"));
    db::Recordset r = conn().query(QStringLiteral("SELECT k, t FROM prueba_vacios WHERE k IN (1, 2) ORDER BY k"));
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        SCOPED_TRACE(r.toInt(QStringLiteral("k")));
        EXPECT_TRUE(r.text(QStringLiteral("t")).isEmpty());
        EXPECT_TRUE(r.field(QStringLiteral("t")).toString().isEmpty());
        EXPECT_EQ(r.field(QStringLiteral("t")).metaType().id(), QMetaType::QString);
        EXPECT_EQ(r.isNull(QStringLiteral("t")), r.toInt(QStringLiteral("k")) == 1);
    }

    const QVariant leidoNulo = conn().scalar(QStringLiteral("SELECT t FROM prueba_vacios WHERE k = 1"));
    const struct {
        const char* que;
        QVariant visto;
        QList<int> filas;
    } casos[] = {
        {"a null QString", QString(), {1, 2}},
        {"an empty QString", QStringLiteral(""), {1, 2}},
        {"a NULL read back", leidoNulo, {1, 2}},
        {"an invalid QVariant", QVariant(), {1, 2}},
        {"a text", QStringLiteral("X"), {3}},
        {"a blank", QStringLiteral(" "), {4}},
    };
    for (const auto& k : casos) {
        const db::Recordset f = conn().query(
            QStringLiteral("SELECT k FROM prueba_vacios WHERE ") + db::sameText(QStringLiteral("t")) +
                QStringLiteral(" ORDER BY k"),
            {k.visto});
        QList<int> claves;
        for (const auto& fila : f.rows()) claves << fila.value(0).toInt();
        EXPECT_EQ(claves, k.filas) << k.que;
    }
}

// A guard over a whole-number column takes the number the user saw, and a
// value that holds none matches only a row that holds none, in whichever form
// the row holds it (NULL, or on SQLite an older row's empty text).
TEST_P(DbLayerTest, AGuardOverANumberTakesNoneAsNoneAndZeroAsANumber) {
    conn().exec(QStringLiteral("CREATE TABLE prueba_numeros (k INTEGER NOT NULL, n INTEGER)"));
    conn().exec(QStringLiteral("INSERT INTO prueba_numeros (k, n) VALUES (1, NULL), (2, 0), (3, 5)"));
    // Only a SQLite file can hold a text in a number column.
    if (!isPg()) conn().exec(QStringLiteral("INSERT INTO prueba_numeros (k, n) VALUES (4, '')"));
    const QList<int> ninguno = isPg() ? QList<int>{1} : QList<int>{1, 4};
    const struct {
        const char* que;
        QVariant visto;
        QList<int> filas;
    } casos[] = {
        {"none", QVariant(), ninguno},
        {"a NULL read back", conn().scalar(QStringLiteral("SELECT n FROM prueba_numeros WHERE k = 1")), ninguno},
        {"zero", qint64(0), {2}},
        {"a number", qint64(5), {3}},
        {"a number nobody holds", qint64(7), {}},
    };
    for (const auto& k : casos) {
        const db::Recordset f = conn().query(QStringLiteral("SELECT k FROM prueba_numeros WHERE ") +
                                                 conn().sameNumber(QStringLiteral("n")) + QStringLiteral(" ORDER BY k"),
                                             {k.visto});
        QList<int> claves;
        for (const auto& fila : f.rows()) claves << fila.value(0).toInt();
        EXPECT_EQ(claves, k.filas) << k.que;
    }
}

// A kept statement waits between its runs without holding anything: a
// writer's rows show at its next run, a SQLite file's log can be folded in
// meanwhile, and an index made or dropped by another workstation leaves it
// answering the same.
TEST_P(DbLayerTest, AKeptStatementHoldsNothingBetweenItsRuns) {
    for (int plantel : {1, 2}) conn().exec(QStringLiteral("INSERT INTO folios (bdplan, bdfoli0) VALUES (?, ?)"), {plantel, 7});
    const db::Statement leer{QStringLiteral("SELECT bdplan FROM folios WHERE bdfoli0 = ? ORDER BY bdplan"), {7}, true};
    const auto planteles = [&] {
        QList<int> out;
        for (const auto& f : conn().batch({leer}).value(0).rows.rows()) out << f.value(0).toInt();
        return out;
    };
    EXPECT_EQ(planteles(), (QList<int>{1, 2}));
    auto otra = openAnother(500);
    ASSERT_TRUE(otra);
    otra->exec(QStringLiteral("INSERT INTO folios (bdplan, bdfoli0) VALUES (3, 7)"));
    if (!isPg()) {
        // busy = 0: no reader kept the log from being folded into the file.
        EXPECT_EQ(otra->query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).value(0, 0).toInt(), 0);
    }
    EXPECT_EQ(planteles(), (QList<int>{1, 2, 3}));
    otra->exec(QStringLiteral("CREATE INDEX ix_prueba_foli0 ON folios (bdfoli0)"));
    EXPECT_EQ(planteles(), (QList<int>{1, 2, 3}));
    otra->exec(QStringLiteral("DROP INDEX ix_prueba_foli0"));
    otra->exec(QStringLiteral("UPDATE folios SET bdfoli0 = 8 WHERE bdplan = 1"));
    EXPECT_EQ(planteles(), (QList<int>{2, 3}));
}

// A kept statement whose plan a schema step made stale (the type of a column
// it returns changed) is prepared again and answers with the new type, with
// no error: outside a transaction and in one whose BEGIN goes with it, its
// flight is sent again (what the flight wrote is written once). In a
// transaction that had run before, the server has undone it: refused in
// Spanish, and the next run prepares it again.
TEST_P(DbLayerTest, AKeptStatementWhosePlanNoLongerFitsIsPreparedAgain) {
    if (!isPg()) GTEST_SKIP() << "SQLite prepares a kept statement again by itself";
    conn().exec(QStringLiteral("CREATE TABLE prueba_plan (k INTEGER NOT NULL, v INTEGER)"));
    conn().exec(QStringLiteral("CREATE TABLE prueba_plan_otra (k INTEGER NOT NULL)"));
    conn().exec(QStringLiteral("INSERT INTO prueba_plan (k, v) VALUES (1, 10)"));
    const db::Statement leer{QStringLiteral("SELECT v FROM prueba_plan WHERE k = ?"), {1}, true};
    const auto viajes = [&](const std::function<void()>& f) {
        const qint64 antes = conn().roundTrips();
        f();
        return conn().roundTrips() - antes;
    };
    const auto tipo = [](const QList<db::StatementResult>& r, int i) { return r.value(i).rows.value(0, 0).metaType().id(); };
    QList<db::StatementResult> r = conn().batch({leer});
    EXPECT_EQ(tipo(r, 0), QMetaType::Int);

    // A schema step on another workstation (the admin tool).
    auto paso = openAnother();
    ASSERT_TRUE(paso);
    const qsizetype errores = conn().errors().size();

    // Outside a transaction: the flight again, once.
    paso->exec(QStringLiteral("ALTER TABLE prueba_plan ALTER COLUMN v TYPE VARCHAR(10)"));
    EXPECT_EQ(viajes([&] { r = conn().batch({leer, {QStringLiteral("SELECT COUNT(*) FROM prueba_plan"), {}}}); }), 2);
    EXPECT_EQ(tipo(r, 0), QMetaType::QString);
    EXPECT_EQ(r.value(0).rows.value(0, 0).toString(), QStringLiteral("10"));
    EXPECT_EQ(r.value(1).rows.value(0, 0).toInt(), 1);
    EXPECT_EQ(viajes([&] { r = conn().batch({leer}); }), 1);  // by its new name from then on
    EXPECT_EQ(r.value(0).rows.value(0, 0).toString(), QStringLiteral("10"));

    // In a transaction whose BEGIN goes with it: rolled back, begun again, and
    // what the flight wrote ahead of the statement written once.
    paso->exec(QStringLiteral("ALTER TABLE prueba_plan ALTER COLUMN v TYPE BIGINT USING v::bigint"));
    {
        db::Transaction tx(conn());
        EXPECT_EQ(viajes([&] {
                      r = tx.commitWith({{QStringLiteral("INSERT INTO prueba_plan_otra (k) VALUES (?)"), {2}}, leer});
                  }),
                  3);  // the flight, its rollback, the flight again
    }
    EXPECT_EQ(tipo(r, 1), QMetaType::LongLong);
    EXPECT_EQ(r.value(1).rows.value(0, 0).toLongLong(), 10);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM prueba_plan_otra WHERE k = 2")).toInt(), 1);
    EXPECT_EQ(conn().errors().size(), errores);  // silently

    // In a transaction that had already run: the server undid it.
    {
        db::Transaction tx(conn());
        conn().exec(QStringLiteral("INSERT INTO prueba_plan_otra (k) VALUES (?)"), {3});
        paso->exec(QStringLiteral("ALTER TABLE prueba_plan ALTER COLUMN v TYPE NUMERIC(12,2)"));
        try {
            conn().batch({leer});
            ADD_FAILURE() << "a stale plan in a running transaction went through";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("La base de datos se actualizó durante la operación. No se grabó nada; "
                                               "intenta de nuevo."));
        }
    }
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM prueba_plan_otra WHERE k = 3")).toInt(), 0);
    EXPECT_EQ(viajes([&] { r = conn().batch({leer}); }), 1);  // prepared again on its next run
    EXPECT_EQ(r.value(0).rows.value(0, 0).metaType().id(), QMetaType::QString);  // numeric: exact text
    EXPECT_EQ(db::centavosFromVariant(r.value(0).rows.value(0, 0)), 1000);
}

TEST_P(DbLayerTest, AFailureInABatchStopsItAndTheTransactionRollsBack) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, bdfoli0) VALUES (1, 1)"));
    {
        db::Transaction tx(conn());
        EXPECT_THROW(tx.commitWith({{QStringLiteral("UPDATE folios SET bdfoli0 = 50 WHERE bdplan = ?"), {1}},
                                    {QStringLiteral("INSERT INTO folios (bdplan) VALUES (?)"), {1}},
                                    {QStringLiteral("UPDATE folios SET bdfoli1 = 9 WHERE bdplan = ?"), {1}}}),
                     db::DbError);
    }
    EXPECT_FALSE(conn().inTransaction());
    const db::Recordset r = conn().query(QStringLiteral("SELECT bdfoli0, bdfoli1 FROM folios WHERE bdplan = 1"));
    EXPECT_EQ(r.toInt(QStringLiteral("bdfoli0")), 1);
    EXPECT_TRUE(r.isNull(QStringLiteral("bdfoli1")));
    // The connection goes on working.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM folios WHERE bdplan = ?"), {1}).toInt(), 1);
}

TEST_P(DbLayerTest, DeferredStatementsTravelWithTheNextFlightAndGoWithARollback) {
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, bdfoli0) VALUES (1, 1)"));
    const db::Statement subir{QStringLiteral("UPDATE folios SET bdfoli0 = bdfoli0 + 1 WHERE bdplan = ?"), {1}};
    const db::Statement leer{QStringLiteral("SELECT bdfoli0 FROM folios WHERE bdplan = ?"), {1}};
    const auto valor = [&] { return conn().scalar(leer.sql, leer.params).toInt(); };
    // Each way the next flight leaves: the held statement runs first, in that
    // flight (one round trip on PostgreSQL), and its result is nobody's.
    const struct {
        const char* como;
        std::function<QList<db::StatementResult>(db::Transaction&)> vuelo;
        int resultados;
    } casos[] = {
        {"a read", [&](db::Transaction&) { return QList<db::StatementResult>{{conn().query(leer.sql, leer.params), 0}}; }, 1},
        {"a batch", [&](db::Transaction&) { return conn().batch({leer, leer}); }, 2},
        {"the commit with reads", [&](db::Transaction& tx) { return tx.commitWith({leer}); }, 1},
        {"the commit alone", [&](db::Transaction& tx) { tx.commit(); return QList<db::StatementResult>{}; }, 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.como);
        const int antes = valor();
        db::Transaction tx(conn());
        const qint64 viajes = conn().roundTrips();
        conn().defer({subir});
        EXPECT_EQ(conn().roundTrips(), viajes) << "held back, nothing sent";
        const QList<db::StatementResult> r = k.vuelo(tx);
        if (isPg()) {
            EXPECT_EQ(conn().roundTrips() - viajes, 1);
        }
        ASSERT_EQ(r.size(), k.resultados);
        if (k.resultados > 0) {
            EXPECT_EQ(r[0].rows.value(0, 0).toInt(), antes + 1) << "the held statement ran first";
        }
        if (conn().inTransaction()) tx.commit();
        EXPECT_EQ(valor(), antes + 1);
    }
    // A rollback drops what was held with the transaction.
    const int antes = valor();
    {
        db::Transaction tx(conn());
        conn().defer({subir});
        tx.rollback();
    }
    EXPECT_EQ(valor(), antes);
    EXPECT_EQ(valor(), antes) << "nothing held is left for a later flight";
    // A held statement that fails is the failure of the flight it went with.
    {
        db::Transaction tx(conn());
        conn().defer({{QStringLiteral("INSERT INTO folios (bdplan) VALUES (?)"), {1}}});
        EXPECT_THROW(conn().query(leer.sql, leer.params), db::DbError);
    }
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(valor(), antes);
    // Outside a transaction nothing waits: it runs at once.
    conn().defer({subir});
    EXPECT_EQ(valor(), antes + 1);
}

TEST_P(DbLayerTest, ALockHeldByAnotherWorkstationIsWaitedForABoundedTimeThenRefusedInSpanish) {
    auto duena = holdFolios(1);
    auto espera = openAnother(700);
    ASSERT_TRUE(duena && espera);
    try {
        db::Transaction tx(*espera);
        espera->exec(QStringLiteral("UPDATE folios SET bdfoli0 = 2 WHERE bdplan = ?"), {1});
        FAIL() << "waited past the bound";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.lockWait());
        EXPECT_EQ(e.text(), db::kBusyMessage);
    }
    EXPECT_FALSE(espera->inTransaction());
    duena->rollback();
    // Once the lock is free the same connection writes.
    db::Transaction tx(*espera);
    espera->exec(QStringLiteral("UPDATE folios SET bdfoli0 = 3 WHERE bdplan = ?"), {1});
    tx.commit();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT bdfoli0 FROM folios WHERE bdplan = 1")).toInt(), 3);
}

TEST_P(DbLayerTest, ALockWaitScopeBoundsItsOperationsWaitsAndPutsTheConnectionsBoundBack) {
    auto duena = holdFolios(1);
    auto espera = openAnother(4000);
    ASSERT_TRUE(duena && espera);
    // The bound the server holds for the next statement, as the scope left it.
    auto enVigor = [&] {
        const QVariant v = espera->scalar(isPg() ? QStringLiteral("SELECT current_setting('lock_timeout')")
                                                 : QStringLiteral("PRAGMA busy_timeout"));
        return v.toString();
    };
    auto rechazada = [&](const std::function<void()>& escribir) {
        QElapsedTimer t;
        t.start();
        try {
            escribir();
            ADD_FAILURE() << "waited past the bound";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.lockWait());
            EXPECT_EQ(e.text(), db::kBusyMessage);
        }
        return t.elapsed();
    };
    {
        db::LockWaitScope corta(*espera, 300);
        EXPECT_EQ(espera->lockWaitMs(), 300);
        // Inside a transaction: the bound goes in the flight of its BEGIN, no round trip of its own.
        const qint64 antes = espera->roundTrips();
        EXPECT_LT(rechazada([&] {
                      db::Transaction tx(*espera);
                      espera->exec(QStringLiteral("UPDATE folios SET bdfoli0 = 2 WHERE bdplan = ?"), {1});
                  }),
                  3000);
        if (isPg()) {
            EXPECT_EQ(espera->roundTrips() - antes, 2);  // the flight and the rollback
        }
        EXPECT_FALSE(espera->inTransaction());
        // Outside one, for the statement alone.
        EXPECT_LT(rechazada([&] { espera->exec(QStringLiteral("UPDATE folios SET bdfoli0 = 2 WHERE bdplan = ?"), {1}); }),
                  3000);
        // (SQLite's transactions take the database: the other workstation lets it go.)
        duena->rollback();
        EXPECT_EQ(enVigor(), isPg() ? QStringLiteral("300ms") : QStringLiteral("300"));
        {
            // Scopes nest.
            db::LockWaitScope mas(*espera, 200);
            db::Transaction tx(*espera);
            EXPECT_EQ(enVigor(), isPg() ? QStringLiteral("200ms") : QStringLiteral("200"));
        }
        db::Transaction tx(*espera);
        EXPECT_EQ(enVigor(), isPg() ? QStringLiteral("300ms") : QStringLiteral("300"));
    }
    // The connection's own bound is back, in a transaction and out of one.
    EXPECT_EQ(espera->lockWaitMs(), 4000);
    EXPECT_EQ(enVigor(), isPg() ? QStringLiteral("4s") : QStringLiteral("4000"));
    {
        db::Transaction tx(*espera);
        EXPECT_EQ(enVigor(), isPg() ? QStringLiteral("4s") : QStringLiteral("4000"));
    }
    EXPECT_EQ(espera->exec(QStringLiteral("UPDATE folios SET bdfoli0 = 3 WHERE bdplan = ?"), {1}), 1);
}

TEST_P(DbLayerTest, ALongReadStopsAtItsLimitOrWhenCancelledAndTheConnectionGoesOn) {
    db::ConnectionSettings s = settings();
    s.longQueryLimitMs = 400;
    db::Connection c;
    ASSERT_TRUE(c.open(s));
    // Slow on either backend: a sleep on the server, a long count on SQLite.
    const QString lenta = isPg() ? QStringLiteral("SELECT pg_sleep(?) AS x")
                                 : QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                                  "WHERE x < 2000000000 + ?) SELECT max(x) FROM n");
    QElapsedTimer t;
    t.start();
    try {
        c.queryLong(lenta, {isPg() ? 20 : 0});
        FAIL() << "ran past its limit";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("La consulta pasó del límite de 1 s y se detuvo")))
            << e.text().toStdString();
    }
    // The limit belongs to long reads only.
    if (isPg()) {
        EXPECT_NO_THROW(c.query(QStringLiteral("SELECT pg_sleep(0.6)")));
    }
    t.restart();
    try {
        c.queryLong(lenta, {isPg() ? 20 : 0}, [&] { return t.elapsed() > 150; });
        FAIL() << "not cancelled";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Se canceló la consulta; se detuvo sin leer nada."));
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT ? + 1"), {1}).toInt(), 2);
}

TEST_P(DbLayerTest, ExistingTablesInOneRoundTripAndDialectForms) {
    const qint64 antes = conn().roundTrips();
    const QStringList hay =
        conn().existingTables({QStringLiteral("folios"), QStringLiteral("RAZON"), QStringLiteral("no_existe")});
    EXPECT_EQ(conn().roundTrips() - antes, 1);
    EXPECT_EQ(QSet<QString>(hay.begin(), hay.end()), (QSet<QString>{QStringLiteral("folios"), QStringLiteral("razon")}));
    // The same check inside a flight of other reads; an empty list finds nothing.
    const QList<db::StatementResult> vuelo =
        conn().batch({conn().existingTablesStatement({QStringLiteral("Folios"), QStringLiteral("no_existe")}),
                      conn().existingTablesStatement({}), conn().clockStatement(),
                      {QStringLiteral("SELECT ") + conn().localTimestamp(), {}}});
    EXPECT_EQ(db::Connection::tablesFrom(vuelo[0].rows), QStringList{QStringLiteral("folios")});
    EXPECT_TRUE(db::Connection::tablesFrom(vuelo[1].rows).isEmpty());
    // The server's local time as an expression: the clock's reading, to the second.
    const QDateTime reloj = QDateTime::fromString(vuelo[2].rows.value(0, 0).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QVariant local = vuelo[3].rows.value(0, 0);
    const QDateTime sello = local.metaType().id() == QMetaType::QDateTime
                                ? local.toDateTime()
                                : QDateTime::fromString(local.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(reloj.isValid() && sello.isValid()) << local.toString().toStdString();
    EXPECT_EQ(sello.time().msec(), 0);
    EXPECT_LE(qAbs(reloj.secsTo(sello)), 1);
    // A date and a time bound where the server infers no type.
    const db::Recordset r = conn().query(QStringLiteral("SELECT %1 AS d, %2 AS h")
                                             .arg(conn().param(db::SqlType::Date), conn().param(db::SqlType::Time)),
                                         {QDate(2025, 12, 31), QStringLiteral("07:08:09")});
    EXPECT_EQ(r.date(QStringLiteral("d")), QDate(2025, 12, 31));
    EXPECT_EQ(r.time(QStringLiteral("h")), QTime(7, 8, 9));
}

TEST_P(DbLayerTest, TheYearOfADateAndTodayAreTheServersOwn) {
    struct Caso {
        QVariant fecha;
        QVariant anio;
    };
    const Caso casos[] = {
        {QDate(2025, 12, 31), 2025},
        {QDate(2026, 1, 1), 2026},
        {QDate(2000, 2, 29), 2000},
        {QDate(1999, 6, 15), 1999},
        {QVariant(), QVariant()},
    };
    for (const Caso& k : casos) {
        const QVariant v = conn().scalar(QStringLiteral("SELECT %1").arg(conn().yearOf(conn().param(db::SqlType::Date))),
                                         {k.fecha});
        EXPECT_EQ(v.isNull(), k.anio.isNull()) << k.fecha.toDate().toString(Qt::ISODate).toStdString();
        if (!k.anio.isNull()) {
            EXPECT_EQ(v.toInt(), k.anio.toInt()) << k.fecha.toDate().toString(Qt::ISODate).toStdString();
        }
    }
    // A stored date column, as the views read it.
    conn().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, FechaCobro, HoraCobro, Credencial, Importe, PlantelId) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {41, QDate(2024, 12, 30), QTime(23, 59, 59), QStringLiteral("C1"), QStringLiteral("5.00"), 1});
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT %1 FROM OtrosIngresos WHERE Folio = ?")
                              .arg(conn().yearOf(QStringLiteral("FechaCobro"))),
                          {41})
                  .toInt(),
              2024);
    // Today is the date of the server's local time, read in the same statement.
    const db::Recordset r = conn().query(
        QStringLiteral("SELECT %1 AS hoy, %2 AS ahora").arg(conn().localDate(), conn().localTimestamp()));
    ASSERT_TRUE(r.date(QStringLiteral("hoy")).isValid());
    EXPECT_EQ(r.date(QStringLiteral("hoy")), r.date(QStringLiteral("ahora")));
}

TEST_P(DbLayerTest, AHoldNamesItsHoldersServerSessionOrCarriesALeaseOnTheDatabasesClock) {
    // The lease's clock counts milliseconds since 1970 (this test's host runs
    // the database; a minute covers any difference between their clocks).
    const qint64 antes = QDateTime::currentMSecsSinceEpoch();
    const qint64 ms = conn().scalar(QStringLiteral("SELECT %1").arg(conn().epochMsExpression())).toLongLong();
    EXPECT_GT(ms, antes - 60000);
    EXPECT_LT(ms, QDateTime::currentMSecsSinceEpoch() + 60000);

    // Whether the session named by a pid and a start has ended, seen from this connection.
    const QString terminada = QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END FROM "
                                             "(SELECT CAST(? AS INTEGER) AS pid, CAST(? AS BIGINT) AS sesion) t")
                                  .arg(conn().sessionEnded(QStringLiteral("t.pid"), QStringLiteral("t.sesion")));
    auto haTerminado = [&](const QVariant& pid, const QVariant& inicio) {
        return conn().scalar(terminada, {pid, inicio}).toInt() == 1;
    };
    EXPECT_TRUE(haTerminado(QVariant(), QVariant()));  // a row naming no session
    EXPECT_EQ(conn().hasServerSessions(), isPg());
    if (!conn().hasServerSessions()) {
        // No session to name: the hold carries a lease, and no row outlives it by a session.
        EXPECT_TRUE(conn().sessionPidExpression().isEmpty());
        EXPECT_TRUE(conn().sessionStartExpression().isEmpty());
        EXPECT_TRUE(haTerminado(1, 1));
        return;
    }
    auto otra = openAnother();
    ASSERT_TRUE(otra);
    const db::Recordset suya = otra->query(QStringLiteral("SELECT %1 AS pid, %2 AS sesion")
                                               .arg(otra->sessionPidExpression(), otra->sessionStartExpression()));
    const QVariant pid = suya.field(QStringLiteral("pid"));
    const QVariant inicio = suya.field(QStringLiteral("sesion"));
    ASSERT_FALSE(pid.isNull());
    ASSERT_FALSE(inicio.isNull());
    EXPECT_NE(pid.toLongLong(), conn().scalar(QStringLiteral("SELECT ") + conn().sessionPidExpression()).toLongLong());
    EXPECT_FALSE(haTerminado(pid, inicio));
    EXPECT_FALSE(haTerminado(pid, QVariant()));  // a row that names the process alone
    // The same process id in a later session is another holder.
    EXPECT_TRUE(haTerminado(pid, inicio.toLongLong() + 1));
    otra->close();
    // The server lets the backend go on its own time: wait for it, bounded.
    QElapsedTimer t;
    t.start();
    while (!haTerminado(pid, inicio) && t.elapsed() < 10000) QThread::msleep(20);
    EXPECT_TRUE(haTerminado(pid, inicio));
}

TEST_P(DbLayerTest, AFailedFlightOutsideATransactionIsUndoneWholeOnlyWhereTheConnectionSaysSo) {
    EXPECT_THROW(conn().batch({{QStringLiteral("INSERT INTO folios (bdplan, bdfoli0) VALUES (?, ?)"), {7, 1}},
                               {QStringLiteral("SELECT x FROM no_existe"), {}}}),
                 db::DbError);
    EXPECT_FALSE(conn().inTransaction());
    const int quedaron = conn().scalar(QStringLiteral("SELECT COUNT(*) FROM folios WHERE bdplan = ?"), {7}).toInt();
    EXPECT_EQ(quedaron, conn().undoesFailedFlight() ? 0 : 1);
    EXPECT_EQ(conn().undoesFailedFlight(), isPg());
}

TEST_P(DbLayerTest, AWriteTransactionHoldsOtherWritersOffWhatItReadOnlyWhereTheConnectionSaysSo) {
    EXPECT_EQ(conn().writesHoldWholeDatabase(), !isPg());
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, bdfoli0) VALUES (?, ?)"), {9, 40});
    db::Transaction tx(conn());
    const int leido = conn().scalar(QStringLiteral("SELECT bdfoli0 FROM folios WHERE bdplan = ?"), {9}).toInt();
    // Another workstation changes the row just read, without waiting long.
    auto otra = openAnother(300);
    ASSERT_TRUE(otra);
    bool rechazada = false;
    try {
        otra->exec(QStringLiteral("UPDATE folios SET bdfoli0 = bdfoli0 + 5 WHERE bdplan = ?"), {9});
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.lockWait()) << e.text().toStdString();
        rechazada = true;
    }
    EXPECT_EQ(rechazada, conn().writesHoldWholeDatabase());
    // Where it was let through, the transaction's next read sees the change:
    // what it read first was overtaken.
    const int otraVez = conn().scalar(QStringLiteral("SELECT bdfoli0 FROM folios WHERE bdplan = ?"), {9}).toInt();
    EXPECT_EQ(otraVez, conn().writesHoldWholeDatabase() ? leido : leido + 5);
    tx.rollback();
}

TEST_P(DbLayerTest, DuplicatesOfTheKeyColumnsAreDeletedKeepingTheLastRowOfEach) {
    conn().exec(QStringLiteral("CREATE TABLE repetidas (k1 INTEGER, k2 VARCHAR(5), valor INTEGER NOT NULL)"));
    struct Fila {
        QVariant k1, k2;
        int valor;
        bool queda;
    };
    const QVariant sinNumero(QMetaType::fromType<int>()), sinTexto(QMetaType::fromType<QString>());
    const Fila filas[] = {
        {1, QStringLiteral("a"), 1, false},  {1, QStringLiteral("a"), 2, false}, {1, QStringLiteral("a"), 3, true},
        {1, QStringLiteral("b"), 4, true},   // same first key, another second
        {2, QStringLiteral("a"), 5, true},   // alone
        {sinNumero, QStringLiteral("a"), 6, false}, {sinNumero, QStringLiteral("a"), 7, true},  // Nulls are equal
        {sinNumero, sinTexto, 8, false},     {sinNumero, sinTexto, 9, true},
        {2, sinTexto, 10, true},             // a Null is not equal to a value
        {1, QStringLiteral("A"), 11, true},  // texts compare as they are
    };
    for (const Fila& f : filas)
        conn().exec(QStringLiteral("INSERT INTO repetidas (k1, k2, valor) VALUES (?, ?, ?)"), {f.k1, f.k2, f.valor});
    const db::Statement borrar =
        conn().deleteDuplicatesStatement(QStringLiteral("repetidas"), {QStringLiteral("k1"), QStringLiteral("k2")});
    int borradas = 0;
    for (const Fila& f : filas) borradas += f.queda ? 0 : 1;
    EXPECT_EQ(conn().exec(borrar.sql, borrar.params), borradas);
    QList<int> quedan, esperadas;
    // The rows are walked in a recordset that outlives the loop.
    const db::Recordset restantes = conn().query(QStringLiteral("SELECT valor FROM repetidas ORDER BY valor"));
    for (const auto& fila : restantes.rows()) quedan << fila.value(0).toInt();
    for (const Fila& f : filas)
        if (f.queda) esperadas << f.valor;
    EXPECT_EQ(quedan, esperadas);
    // Once clean, nothing more goes; the keys now take a unique index.
    EXPECT_EQ(conn().exec(borrar.sql, borrar.params), 0);
    conn().exec(QStringLiteral("CREATE UNIQUE INDEX ux_repetidas ON repetidas (k1, k2, valor)"));
}

TEST_P(DbLayerTest, ACoveringIndexCarriesItsColumnsWhereTheBackendCan) {
    conn().exec(QStringLiteral("CREATE TABLE cubierta (a INTEGER, b INTEGER, c VARCHAR(5))"));
    const QList<db::Statement> crear = conn().coveringIndexStatements(
        QStringLiteral("ix_cubierta"), QStringLiteral("cubierta"), {QStringLiteral("a"), QStringLiteral("b DESC NULLS LAST")},
        {QStringLiteral("c")});
    for (const db::Statement& s : crear) conn().exec(s.sql, s.params);
    const QString definicion =
        isPg() ? conn()
                     .scalar(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE schemaname = current_schema() "
                                            "AND indexname = 'ix_cubierta'"))
                     .toString()
               : conn().scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'ix_cubierta'")).toString();
    if (isPg())
        EXPECT_TRUE(definicion.endsWith(QStringLiteral("(a, b DESC NULLS LAST) INCLUDE (c)"))) << definicion.toStdString();
    else
        EXPECT_TRUE(crear.isEmpty() && definicion.isEmpty()) << definicion.toStdString();

    // Names are identifiers (a key may carry its order), never SQL of the caller's.
    struct Malo {
        QString indice, tabla, clave, columna;
    };
    const Malo malos[] = {
        {QStringLiteral("ix x"), QStringLiteral("cubierta"), QStringLiteral("a"), QStringLiteral("c")},
        {QStringLiteral("ix_x"), QStringLiteral("cubierta; DROP TABLE folios"), QStringLiteral("a"), QStringLiteral("c")},
        {QStringLiteral("ix_x"), QStringLiteral("cubierta"), QStringLiteral("a DESC) --"), QStringLiteral("c")},
        {QStringLiteral("ix_x"), QStringLiteral("cubierta"), QStringLiteral("a"), QStringLiteral("c)")},
    };
    for (const Malo& m : malos)
        EXPECT_THROW(conn().coveringIndexStatements(m.indice, m.tabla, {m.clave}, {m.columna}), db::DbError)
            << m.tabla.toStdString() << ' ' << m.clave.toStdString();
    EXPECT_THROW(conn().deleteDuplicatesStatement(QStringLiteral("repetidas x"), {QStringLiteral("k1")}), db::DbError);
    EXPECT_THROW(conn().deleteDuplicatesStatement(QStringLiteral("repetidas"), {QStringLiteral("k1, 1")}), db::DbError);
    EXPECT_THROW(conn().deleteDuplicatesStatement(QStringLiteral("repetidas"), {}), db::DbError);
}

// Texts brought to one case on both sides and compared: accented letters and
// the eñe must change case on the embedded database as on the server.
TEST_P(DbLayerTest, UpperAndLowerChangeAccentedLettersAsOnTheServer) {
    const struct {
        const char* texto;
        const char* mayusculas;
        const char* minusculas;
    } casos[] = {
        {"ñáéíóúü", "ÑÁÉÍÓÚÜ", "ñáéíóúü"},
        {"MUÑOZ", "MUÑOZ", "muñoz"},
        {"José Peña Güemes", "JOSÉ PEÑA GÜEMES", "josé peña güemes"},
        {"O'Brien 12-b", "O'BRIEN 12-B", "o'brien 12-b"},
        {"", "", ""},
    };
    auto otra = openAnother();  // every connection, not only the first
    ASSERT_TRUE(otra);
    for (db::Connection* c : {&conn(), otra.get()}) {
        for (const auto& k : casos) {
            const QString t = QString::fromUtf8(k.texto);
            const db::Recordset r = c->query(QStringLiteral("SELECT UPPER(?) AS m, LOWER(?) AS n"), {t, t});
            EXPECT_EQ(r.value(0, 0).toString(), QString::fromUtf8(k.mayusculas)) << k.texto;
            EXPECT_EQ(r.value(0, 1).toString(), QString::fromUtf8(k.minusculas)) << k.texto;
        }
        EXPECT_TRUE(c->scalar(QStringLiteral("SELECT UPPER(NULL)")).isNull());
        EXPECT_TRUE(c->scalar(QStringLiteral("SELECT LOWER(NULL)")).isNull());
    }
    // Both sides brought to one case: LIKE matches whatever case was typed.
    const struct {
        const char* guardado;
        const char* tecleado;
        bool coincide;
    } busquedas[] = {
        {"MUÑOZ", "muñoz", true},
        {"Muñoz", "MUÑOZ", true},
        {"muñoz", "Muñ", true},
        {"JOSÉ", "josé", true},
        {"José", "JOSE", false},  // an accent is a different letter
        {"MUNOZ", "muñoz", false},
    };
    for (const auto& b : busquedas) {
        const QVariantList v{QString::fromUtf8(b.guardado), QStringLiteral("%") + QString::fromUtf8(b.tecleado) + QStringLiteral("%")};
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT CASE WHEN UPPER(?) LIKE UPPER(?) THEN 1 ELSE 0 END"), v).toInt(),
                  int(b.coincide))
            << b.guardado << " / " << b.tecleado;
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT CASE WHEN LOWER(?) LIKE LOWER(?) THEN 1 ELSE 0 END"), v).toInt(),
                  int(b.coincide))
            << b.guardado << " / " << b.tecleado;
    }
}

// A name typed to find it is folded by the program (PlegarNombre) and the
// stored one by the database (foldedName): both must give the same text, on
// every connection of both backends, for the spellings a person may type.
TEST_P(DbLayerTest, ANameFoldsInTheDatabaseAsTheTypedTextFoldsInTheProgram) {
    const char* const textos[] = {"MARÍA", "MARIA", "maría", "María", "PÉREZ", "LÓPEZ", "ÜBER", "güemes", "NUÑEZ",
                                  "nuñez", "NUNEZ", "Ángel Íñigo Úrsula Óscar Éder", "JOSÈ ÄÖ ç", "O'BRIEN 100%_!",
                                  "  ana  ", ""};
    auto otra = openAnother();
    ASSERT_TRUE(otra);
    for (db::Connection* c : {&conn(), otra.get()}) {
        for (const char* t : textos) {
            const QString texto = QString::fromUtf8(t);
            EXPECT_EQ(c->scalar(QStringLiteral("SELECT ") + db::foldedName(QStringLiteral("?")), {texto}).toString(),
                      PlegarNombre(texto))
                << t;
        }
        EXPECT_TRUE(c->scalar(QStringLiteral("SELECT ") + db::foldedName(QStringLiteral("NULL"))).isNull());
    }
    // Stored and typed spellings: the same name or not.
    const struct {
        const char* guardado;
        const char* tecleado;
        bool coincide;
    } casos[] = {
        {"MARÍA", "MARIA", true}, {"MARIA", "MARÍA", true}, {"MARÍA", "maría", true}, {"maría", "María", true},
        {"PÉREZ", "perez", true}, {"LÓPEZ", "LOPEZ", true}, {"ÜBER", "uber", true}, {"NUÑEZ", "nuñez", true},
        {"NUÑEZ", "NUNEZ", false}, {"NUNEZ", "NUÑEZ", false}, {"JOSÉ", "JOSÈ", false}, {"ANA", "ANA ", false},
    };
    for (const auto& k : casos) {
        const QVariantList v{QString::fromUtf8(k.guardado), PlegarNombre(QString::fromUtf8(k.tecleado))};
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT CASE WHEN ") + db::foldedName(QStringLiteral("?")) +
                                    QStringLiteral(" = ? THEN 1 ELSE 0 END"),
                                v)
                      .toInt(),
                  int(k.coincide))
            << k.guardado << " / " << k.tecleado;
    }
    // SQLite's translate() is PostgreSQL's: a letter beyond the replacements
    // is dropped, and the first of a repeated one counts.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT translate('abcabc', 'ab', 'x')")).toString(), QStringLiteral("xcxc"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT translate('aña', 'aña', 'xyz')")).toString(), QStringLiteral("xyx"));
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT translate('a', NULL, 'b')")).isNull());
}

// A text holding a NUL reaches neither backend: PostgreSQL took a text up to
// it (a credential "X\0Y" found "X") and a LIKE pattern stopped at it on both
// ("%A\0B%" found every name ending in "A"). Refused before anything is sent,
// in the input checker's words; bytes are bytes and go as they are.
TEST_P(DbLayerTest, ATextHoldingANulIsRefusedBeforeItIsSent) {
    conn().exec(QStringLiteral("CREATE TABLE prueba_nulos (k VARCHAR(20), b %1)").arg(isPg() ? "BYTEA" : "BLOB"));
    conn().exec(QStringLiteral("INSERT INTO prueba_nulos (k) VALUES ('X'), ('ANA'), ('MARIA')"));
    const QString nulo = QString(QChar(0));
    const QString mensaje = QStringLiteral("Un texto: contiene un carácter nulo, que no puede grabarse. No se grabó nada.");
    const struct {
        const char* que;
        QString sql;
        QVariantList valores;
    } casos[] = {
        {"an exact look-up", QStringLiteral("SELECT k FROM prueba_nulos WHERE k = ?"), {QStringLiteral("X") + nulo + QStringLiteral("Y")}},
        {"a pattern", QStringLiteral("SELECT k FROM prueba_nulos WHERE k LIKE ?"),
         {QStringLiteral("%A") + nulo + QStringLiteral("B%")}},
        {"a write", QStringLiteral("INSERT INTO prueba_nulos (k) VALUES (?)"), {QStringLiteral("Z") + nulo}},
        {"among other values", QStringLiteral("SELECT k FROM prueba_nulos WHERE k = ? OR k = ?"),
         {QStringLiteral("ANA"), nulo}},
    };
    for (const auto& k : casos) {
        const qint64 antes = conn().roundTrips();
        try {
            conn().query(k.sql, k.valores);
            ADD_FAILURE() << k.que << ": sent";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.text(), mensaje) << k.que;
        }
        EXPECT_EQ(conn().roundTrips(), antes) << k.que;
    }
    // In a transaction: nothing of it is written, and the connection goes on.
    {
        db::Transaction tx(conn());
        conn().exec(QStringLiteral("INSERT INTO prueba_nulos (k) VALUES ('W')"));
        EXPECT_THROW(tx.commitWith({{QStringLiteral("INSERT INTO prueba_nulos (k) VALUES (?)"), {QStringLiteral("V") + nulo}}}),
                     db::DbError);
    }
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM prueba_nulos")).toInt(), 3);
    const QByteArray bytes("a\0b", 3);
    conn().exec(QStringLiteral("INSERT INTO prueba_nulos (k, b) VALUES ('BYTES', ?)"), {bytes});
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT b FROM prueba_nulos WHERE k = 'BYTES'")).toByteArray(), bytes);
}

// The fold an index holds matches exactly what the query's fold matches, on
// every text a person may store or type: an index that answered otherwise
// would find another student than the search does.
TEST_P(DbLayerTest, TheIndexedFoldMatchesWhatTheFoldMatches) {
    const char* const textos[] = {"MARÍA", "MARIA", "maría", "María", "marÍa", "PÉREZ", "perez", "ÜBER", "über",
                                  "güemes", "GÜEMES", "NUÑEZ", "nuñez", "NUNEZ", "nunez", "Ángel Íñigo", "ANGEL INIGO",
                                  "JOSÈ", "JOSE", "ç", "Ç", "ß", "O'BRIEN 100%_!", "o'brien 100%_!", "ana", ""};
    const QString pregunta = QStringLiteral("SELECT CASE WHEN %1 = ? THEN 1 ELSE 0 END, CASE WHEN %2 = ? THEN 1 ELSE 0 END")
                                 .arg(db::foldedName(QStringLiteral("?")), conn().indexedFoldedName(QStringLiteral("?")));
    for (const char* guardado : textos)
        for (const char* tecleado : textos) {
            const QString g = QString::fromUtf8(guardado), t = PlegarNombre(QString::fromUtf8(tecleado));
            const db::Recordset r = conn().query(pregunta, {g, t, g, t});
            EXPECT_EQ(r.value(0, 1).toInt(), r.value(0, 0).toInt()) << guardado << " / " << tecleado;
        }
    // Blanks at the end count for neither: the index holds the names trimmed.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT CASE WHEN ") + conn().indexedFoldedName(QStringLiteral("rtrim(?)")) +
                                QStringLiteral(" = ? THEN 1 ELSE 0 END"),
                            {QStringLiteral("muñoz  "), QStringLiteral("MUÑOZ")})
                  .toInt(),
              1);
}

// A catalogue entry picked by a typed name: any spelling finds it, and of two
// entries alike but for their accents the one spelt as typed comes first.
TEST_P(DbLayerTest, ATypedNamePicksItsEntryAndTheOneSpeltAsTypedFirst) {
    conn().exec(QStringLiteral("CREATE TABLE nombres (bdno INTEGER, nombre VARCHAR(20))"));
    for (const auto& [n, t] : {std::pair{1, "JOSÉ PÉREZ"}, std::pair{2, "JOSE PEREZ"}, std::pair{3, "ANA NUÑEZ"},
                               std::pair{4, "CIUDAD DE MÉXICO"}})
        conn().exec(QStringLiteral("INSERT INTO nombres (bdno, nombre) VALUES (?, ?)"), {n, QString::fromUtf8(t)});
    const struct {
        const char* tecleado;
        QVariant bdno;
    } casos[] = {
        {"JOSE PEREZ", 2}, {"JOSÉ PÉREZ", 1}, {"JOSÉ PEREZ", 1}, {"jose perez", 1}, {"ana nuñez", 3},
        {"ANA NUNEZ", QVariant()}, {"CIUDAD DE MEXICO", 4}, {"ciudad de méxico", 4}, {"", QVariant()},
    };
    for (const auto& k : casos) {
        const qint64 antes = conn().roundTrips();
        const QVariant v = conn().scalar(QStringLiteral("SELECT bdno FROM nombres WHERE ") +
                                             db::pickedByName(QStringLiteral("nombre")),
                                         db::typedName(QString::fromUtf8(k.tecleado)));
        EXPECT_EQ(conn().roundTrips() - antes, 1) << k.tecleado;
        EXPECT_EQ(v.isValid() && !v.isNull() ? QVariant(v.toInt()) : QVariant(), k.bdno) << k.tecleado;
    }
}

TEST_P(DbLayerTest, SqliteWritesEveryCommitThroughToTheDisk) {
    if (isPg()) GTEST_SKIP() << "a SQLite setting";
    EXPECT_EQ(conn().scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);  // FULL
}

TEST_P(DbLayerTest, PostgreSQLLinkTakesItsTlsSettings) {
    if (!isPg()) GTEST_SKIP() << "the PostgreSQL link";
    // A server that answers a request for TLS with "no": what libpq sends
    // first says whether the link asked for TLS.
    const int escucha = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(escucha, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(escucha, reinterpret_cast<sockaddr*>(&dir), sizeof dir), 0);
    ASSERT_EQ(::listen(escucha, 1), 0);
    socklen_t largo = sizeof dir;
    ::getsockname(escucha, reinterpret_cast<sockaddr*>(&dir), &largo);
    QByteArray primero;
    std::thread servidor([&] {
        const int c = ::accept(escucha, nullptr, nullptr);
        if (c < 0) return;
        char buf[8];
        const ssize_t n = ::recv(c, buf, sizeof buf, MSG_WAITALL);
        if (n > 0) primero = QByteArray(buf, int(n));
        ::send(c, "N", 1, 0);
        ::close(c);
    });
    db::ConnectionSettings s = settings();
    s.host = QStringLiteral("127.0.0.1");
    s.port = ntohs(dir.sin_port);
    s.sslMode = QStringLiteral("require");
    s.sslRootCert = QStringLiteral("/nonexistent/raiz.crt");
    db::Connection c;
    EXPECT_FALSE(c.open(s));
    servidor.join();
    ::close(escucha);
    // SSLRequest: length 8, code 80877103.
    EXPECT_EQ(primero.toHex(), QByteArray("0000000804d2162f"));
    ASSERT_FALSE(c.errors().isEmpty());
    EXPECT_TRUE(c.errors().last().description.contains(QStringLiteral("SSL"), Qt::CaseInsensitive))
        << c.errors().last().description.toStdString();

    s = settings();
    s.sslMode = QStringLiteral("cifrado");
    EXPECT_FALSE(c.open(s));
    EXPECT_TRUE(c.errors().last().description.startsWith(QStringLiteral("Modo de cifrado de la conexión no válido")));
    s.sslMode = QStringLiteral("prefer");
    EXPECT_TRUE(c.open(s));
    const auto leido = db::ConnectionSettings::fromPgConnInfo(
        QStringLiteral("host=h port=5433 dbname=k user=u sslmode=verify-full sslrootcert=/etc/kelba/raiz.crt"));
    EXPECT_EQ(leido.sslMode, QStringLiteral("verify-full"));
    EXPECT_EQ(leido.sslRootCert, QStringLiteral("/etc/kelba/raiz.crt"));
}

// What the server refuses in English reaches the cashier in Spanish, saying
// that nothing was recorded; the SQLSTATE stays for the program.
TEST_P(DbLayerTest, ServerRefusalsACashierCanMeetAreSaidInSpanish) {
    if (!isPg()) GTEST_SKIP() << "SQLite checks neither lengths nor the range of NUMERIC";
    const struct {
        const char* caso;
        QString sql;
        QVariantList valores;
        const char* estado;
    } casos[] = {
        {"texto largo", QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, RFCLibre) VALUES (1, 1, ?)"),
         {QString(31, QLatin1Char('X'))}, "22001"},
        {"importe fuera de la columna", QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Importe) VALUES (1, 1, ?)"),
         {QStringLiteral("10000000000.00")}, "22003"},
    };
    for (const auto& c : casos) {
        try {
            db::Transaction tx(conn());
            conn().exec(c.sql, c.valores);
            tx.commit();
            ADD_FAILURE() << c.caso << ": stored";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.error.sqlState, QString::fromLatin1(c.estado)) << c.caso;
            EXPECT_EQ(e.text(), db::stateMessage(e.error.sqlState)) << c.caso;
            EXPECT_TRUE(e.text().endsWith(QStringLiteral("No se grabó nada."))) << c.caso;
        }
        EXPECT_FALSE(conn().inTransaction()) << c.caso;
    }
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), 0);
}

TEST_P(DbLayerTest, ALostConnectionSaysWhetherTheOperationMayHaveBeenRecorded) {
    if (!isPg()) GTEST_SKIP() << "a server connection to lose";
    const auto perder = [this] {
        const qint64 pid = conn().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        db::Connection otra;
        ASSERT_TRUE(otra.open(settings()));
        otra.exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    };
    // Lost before the commit: nothing was recorded.
    perder();
    try {
        db::Transaction tx(conn());
        conn().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId) VALUES (1, 1)"));
        tx.commit();
        ADD_FAILURE() << "recorded";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), db::lostConnectionMessage(false));
        EXPECT_EQ(e.text(), QStringLiteral("Se perdió la conexión con el servidor. No se grabó nada; intenta de nuevo."));
    }
    // Lost with the commit on its way: the cashier is told to check.
    ASSERT_TRUE(conn().open(fixtureSettings()));
    perder();
    try {
        db::Transaction tx(conn());
        tx.commitWith({{QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId) VALUES (2, 1)"), {}}});
        ADD_FAILURE() << "recorded";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), db::lostConnectionMessage(true));
        EXPECT_TRUE(e.commitInDoubt());
        EXPECT_FALSE(e.text().contains(QStringLiteral("No se grabó nada")));
    }
    // A write outside a transaction commits as it runs: lost on its way, nobody knows either.
    ASSERT_TRUE(conn().open(fixtureSettings()));
    perder();
    try {
        conn().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId) VALUES (3, 1)"));
        ADD_FAILURE() << "recorded";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.commitInDoubt());
        EXPECT_EQ(e.text(), db::lostConnectionMessage(true));
    }
    // A read alone records nothing.
    ASSERT_TRUE(conn().open(fixtureSettings()));
    perder();
    try {
        conn().query(QStringLiteral("SELECT Folio FROM OtrosIngresos"));
        ADD_FAILURE() << "read";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.commitInDoubt());
        EXPECT_EQ(e.text(), db::lostConnectionMessage(false));
    }
    ASSERT_TRUE(conn().open(fixtureSettings()));
}

TEST_P(DbLayerTest, AConnectionOpenedAheadIsTakenOverOnceWithItsSettingsOrClosedWhenDropped) {
    db::ConnectionSettings s = settings();
    s.lockWaitMs = 4321;
    if (!isPg()) {
        // No start-up to hide: nothing is opened ahead, and the taker is told so without an error.
        db::PendingConnection p(s);
        EXPECT_FALSE(p.wait());
        db::Connection c;
        EXPECT_FALSE(c.open(p));
        EXPECT_FALSE(c.isOpen());
        EXPECT_TRUE(c.errors().isEmpty());
        return;
    }
    const auto sesionesVivas = [this](qint64 pid) {
        return conn().scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt();
    };
    {
        db::PendingConnection p(s);
        ASSERT_TRUE(p.wait());
        db::Connection c;
        ASSERT_TRUE(c.open(p));
        EXPECT_EQ(c.roundTrips(), 0);  // its start-up was over before the taking
        EXPECT_EQ(c.settings().lockWaitMs, 4321);
        EXPECT_EQ(c.scalar(QStringLiteral("SHOW lock_timeout")).toString(), QStringLiteral("4321ms"));
        EXPECT_EQ(c.roundTrips(), 1);
        // Taken once: nothing is left for another.
        db::Connection d;
        EXPECT_FALSE(d.open(p));
        EXPECT_FALSE(p.wait());
    }
    {
        // Taken while still on its way: the taking waited for the start-up, which counts.
        db::PendingConnection p(s);
        db::Connection c;
        ASSERT_TRUE(c.open(p));
        EXPECT_LE(c.roundTrips(), 1);
    }
    // Dropped untaken: its session ends (the newest on the database, the
    // sessions above may still be leaving).
    qint64 pid = 0;
    {
        db::PendingConnection p(s);
        ASSERT_TRUE(p.wait());
        pid = conn().scalar(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                                           "AND pid <> pg_backend_pid() AND backend_type = 'client backend' "
                                           "ORDER BY backend_start DESC LIMIT 1")).toLongLong();
        ASSERT_NE(pid, 0);
        EXPECT_EQ(sesionesVivas(pid), 1);
    }
    for (int i = 0; i < 200 && sesionesVivas(pid) > 0; ++i) QThread::msleep(25);
    EXPECT_EQ(sesionesVivas(pid), 0);
    // Settings that are never tried stay down, silently.
    s.schema = QStringLiteral("no valido;");
    db::PendingConnection mal(s);
    EXPECT_FALSE(mal.wait());
    db::Connection c;
    EXPECT_FALSE(c.open(mal));
    EXPECT_TRUE(c.errors().isEmpty());
}

TEST(DbErrors, ALostConnectionIsToldFromOtherFailures) {
    const struct {
        const char* estado;
        bool perdida;
    } casos[] = {{"08006", true}, {"08001", true}, {"57P01", true}, {"57P03", true},
                 {"57014", false}, {"55P03", false}, {"23505", false}, {"", false}};
    for (const auto& c : casos) {
        db::ProviderError e;
        e.sqlState = QString::fromLatin1(c.estado);
        EXPECT_EQ(db::DbError(e).connectionLost(), c.perdida) << c.estado;
    }
}
