// A save's body that ends its transaction by itself on its window's
// connection, beside its handle (a COMMIT sent on the connection, its own
// commit or transaction, from the body's thread or another): while the body
// runs, the connection refuses it whatever path carries it, the save is
// spoiled, nothing of it is recorded (neither its row nor its mark), the
// journal keeps nothing of it, and the window says the guard's refusal.
#include "cobro_prueba.h"
#include "session/diario.h"
#include "support/dbtest.h"

#include <thread>

using namespace kelba;
using namespace kelba::cashier;

namespace {

class CuerpoSinSalidaTest : public test::DbTest {
protected:
    int filas(const QString& cred) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Credencial = ?"), {cred}).toInt();
    }
    int marcas() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion")).toInt(); }
    // The charge whose body writes its row through its handle, then does
    // `escapar` with the window's connection; `atrapada`: the body goes on
    // past what that throws, as code that swallows an error would.
    Desenlace<int> cobrar(const QString& cred, int folio, const std::function<void(db::Connection&)>& escapar,
                          bool atrapada) {
        test::CobroDePrueba k{.cred = cred, .folio = folio, .enVuelo = true};
        return test::cobrarPrueba(conn(), k, [] { return true; },
                                  [&] {
                                      if (!atrapada) return escapar(conn());
                                      try {
                                          escapar(conn());
                                      } catch (const db::DbError&) {
                                      }
                                  });
    }
    static QString rehusada(const QString& palabra) {
        return QStringLiteral("La grabación intentó terminar su transacción por su cuenta (%1); se deshizo y no se grabó "
                              "nada.")
            .arg(palabra);
    }
};
KELBA_DB_TEST_SUITE(CuerpoSinSalidaTest);

}  // namespace

TEST_P(CuerpoSinSalidaTest, WhatEndsTheTransactionBesideTheHandleIsRefusedAndRecordsNothing) {
    using Sql = db::Statement;
    struct Escape {
        const char* nombre;
        QString palabra;  // what the refusal names
        std::function<void(db::Connection&)> hacer;
        bool soloSqlite = false;
    };
    const QList<Escape> escapes{
        {"a COMMIT sent", QStringLiteral("COMMIT"), [](db::Connection& c) { c.exec(QStringLiteral("COMMIT")); }},
        {"an END read", QStringLiteral("END"), [](db::Connection& c) { c.query(QStringLiteral("end")); }},
        {"a ROLLBACK asked for a value", QStringLiteral("ROLLBACK"),
         [](db::Connection& c) { c.scalar(QStringLiteral("  rollback")); }},
        {"an ABORT after comments", QStringLiteral("ABORT"),
         [](db::Connection& c) { c.exec(QStringLiteral("-- nota\n/* otra */ ABORT")); }},
        {"a COMMIT after an empty statement", QStringLiteral("COMMIT"),
         [](db::Connection& c) { c.exec(QStringLiteral(";COMMIT")); }},
        {"a BEGIN in a batch", QStringLiteral("BEGIN"),
         [](db::Connection& c) { c.batch({Sql{QStringLiteral("SELECT 1"), {}}, Sql{QStringLiteral("BEGIN"), {}}}); }},
        {"a START TRANSACTION", QStringLiteral("START"),
         [](db::Connection& c) { c.exec(QStringLiteral("START TRANSACTION")); }},
        {"a SAVEPOINT held back for the next flight", QStringLiteral("SAVEPOINT"),
         [](db::Connection& c) { c.defer({Sql{QStringLiteral("SAVEPOINT escape"), {}}}); }},
        {"a RELEASE as a long read", QStringLiteral("RELEASE"),
         [](db::Connection& c) { c.queryLong(QStringLiteral("RELEASE SAVEPOINT escape")); }},
        {"a PREPARE TRANSACTION", QStringLiteral("PREPARE TRANSACTION"),
         [](db::Connection& c) { c.exec(QStringLiteral("PREPARE TRANSACTION 'escape'")); }},
        {"a script", QStringLiteral("COMMIT"), [](db::Connection& c) { c.execScript(QStringLiteral("COMMIT;")); }},
        {"the connection's commit", QStringLiteral("COMMIT"), [](db::Connection& c) { c.commit(); }},
        {"its rollback", QStringLiteral("ROLLBACK"), [](db::Connection& c) { c.rollback(); }},
        {"its begin", QStringLiteral("BEGIN"), [](db::Connection& c) { c.begin(); }},
        {"a transaction of its own", QStringLiteral("BEGIN"),
         [](db::Connection& c) {
             db::Transaction otra(c);
             otra.commit();
         }},
        {"its writes with a commit", QStringLiteral("COMMIT"), [](db::Connection& c) { c.batchAndCommit({}); }},
        {"its long reads with a commit", QStringLiteral("COMMIT"),
         [](db::Connection& c) { c.queryLongBatchAndCommit({Sql{QStringLiteral("SELECT 1"), {}}}); }},
        {"a COMMIT from a thread the body starts", QStringLiteral("COMMIT"),
         [](db::Connection& c) {
             std::thread hilo([&c] {
                 try {
                     c.exec(QStringLiteral("COMMIT"));
                 } catch (const db::DbError&) {
                 }
             });
             hilo.join();
         }},
        // SQLite's comments do not nest: its COMMIT after "/* /* */".
        {"a COMMIT after a comment that does not nest", QStringLiteral("COMMIT"),
         [](db::Connection& c) { c.exec(QStringLiteral("/* /* */ COMMIT")); }, true},
    };
    int folio = 10;
    for (const Escape& e : escapes) {
        if (e.soloSqlite && isPg()) continue;
        for (const bool atrapada : {false, true}) {
            SCOPED_TRACE(std::string(e.nombre) + (atrapada ? ", the error swallowed" : ""));
            ++folio;
            const QString cred = QStringLiteral("2501%1").arg(folio);
            const Desenlace<int> d = cobrar(cred, folio, e.hacer, atrapada);
            EXPECT_EQ(d.fin, Fin::NoGrabada);
            EXPECT_EQ(TextoDeFalla(d), rehusada(e.palabra));
            EXPECT_EQ(filas(cred), 0) << "its row stayed";
            EXPECT_EQ(marcas(), 0) << "its mark stayed";
            EXPECT_FALSE(conn().inTransaction());
            EXPECT_TRUE(diario::Leer().entradas.isEmpty()) << "the journal kept it";
            EXPECT_TRUE(ui.script.texts().isEmpty()) << ui.script.texts().join(QLatin1Char('\n')).toStdString();
        }
    }
    // The next save of the window goes through as ever.
    const Desenlace<int> d = cobrar(QStringLiteral("250199"), 99, [](db::Connection&) {}, false);
    EXPECT_EQ(d.fin, Fin::Grabada);
    EXPECT_EQ(filas(QStringLiteral("250199")), 1);
    EXPECT_EQ(marcas(), 1);
}

// The same connection closed by the body: its transaction rolled back with
// it, and nothing its handle sends after it commits on its own.
TEST_P(CuerpoSinSalidaTest, ABodyThatClosesItsConnectionRecordsNothing) {
    for (const bool reabierta : {false, true}) {
        SCOPED_TRACE(reabierta ? "opened again" : "left closed");
        const QString cred = reabierta ? QStringLiteral("250102") : QStringLiteral("250101");
        const db::ConnectionSettings s = conn().settings();
        RegistrarTiposObra({test::kCobroPrueba});
        const Desenlace<int> d = GrabarObra(
            conn(), test::cajaPrueba(),
            {.tipo = test::kCobroPrueba, .sujeto = SujetoAlumno(cred), .trabajo = QStringLiteral("una semana")},
            [&](db::SaveTx& t) {
                conn().close();
                if (reabierta) conn().open(s);
                try {
                    t.exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial, Estatus) VALUES (5, 1, ?, 'C')"),
                           {cred});
                } catch (const db::DbError&) {
                }
                return db::Commit<int>::known(test::queCobroDePrueba(cred), 5);
            });
        EXPECT_EQ(d.fin, Fin::NoGrabada);
        EXPECT_TRUE(TextoDeFalla(d).endsWith(QStringLiteral("se deshizo y no se grabó nada."))) << TextoDeFalla(d).toStdString();
        if (!conn().isOpen()) {
            ASSERT_TRUE(conn().open(s));
        }
        EXPECT_EQ(filas(cred), 0);
        EXPECT_EQ(marcas(), 0);
        EXPECT_TRUE(diario::Leer().entradas.isEmpty());
    }
}
