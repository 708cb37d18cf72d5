#pragma once
// Every kind of money save the program registers, run for real through the
// one call with the whole flight of its COMMIT held back by the network
// (CorteDeConexion::CommitTardio, PostgreSQL) and delivered in each order of
// events against the look that follows the lost answer: run before the look
// begins, run once the look began (before it ends the save's session), and
// arriving once the look ended that session. The call either finds the save
// recorded or proves it never can be, and says so; it never says "not
// recorded" of a save that is recorded, nor "recorded" of one that is not:
// the save's rows are in the books exactly when the call said recorded, and
// the rows it held are free for the next save at once.
//
// The saves are the look-up cases of each kind (support/vigencia.h), which
// run each kind's body for real. Each kind is held to one group of cases (a
// test suite of its folder's program), by the table below: a kind the
// program registers with no row here fails (tests/esquema), and a group
// whose cases miss a kind of its rows fails where it runs (tipos_tardios.h).
#include "platform/db/money_guard.h"
#include "server/candado.h"
#include "session/dataaccess.h"
#include "support/corte_conexion.h"
#include "support/tipos_tardios.h"
#include "support/vigencia.h"

#include <QSet>

namespace kelba::test {

namespace detail {

// Whether the books hold the save of `marca` as recorded: its mark, written
// by its commit alone (a look that proved it never can be writes one of its
// own, of state 1).
inline bool marcaGrabada(db::Connection& c, const QString& marca) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM huellas_grabacion WHERE clave = ? AND estado = 0"), {marca})
               .toInt() == 1;
}

// Every row of every table of the test's database written by another
// connection, whose waits for a lock end well before the program's bound:
// nothing the lost save held still holds them. Rolled back.
inline void filasLibres(const db::ConnectionSettings& base) {
    db::ConnectionSettings s = base;
    s.lockWaitMs = 2000;
    // Writes of every table, money ones included, none of them a save's.
    s.moneyOutsideSaves = true;
    db::Connection otra;
    ASSERT_TRUE(otra.open(s));
    const db::Recordset columnas = otra.query(QStringLiteral(
        "SELECT c.table_name, MIN(c.column_name) FROM information_schema.columns c JOIN information_schema.tables t "
        "ON t.table_schema = c.table_schema AND t.table_name = c.table_name WHERE c.table_schema = current_schema() "
        "AND t.table_type = 'BASE TABLE' AND c.is_identity = 'NO' AND c.is_generated = 'NEVER' GROUP BY c.table_name"));
    QList<db::Statement> escrituras;
    for (int i = 0; i < columnas.recordCount(); ++i)
        escrituras << db::Statement{QStringLiteral("UPDATE \"%1\" SET \"%2\" = \"%2\"")
                                        .arg(columnas.value(i, 0).toString(), columnas.value(i, 1).toString()),
                                    {}};
    ASSERT_GT(escrituras.size(), 20);
    otra.begin();
    EXPECT_NO_THROW(otra.batch(escrituras)) << "a row the lost save held is still held";
    otra.rollback();
    // The campus lock, which a save takes as a row naming its session.
    if (otra.tableExists(QStringLiteral("valida1"))) {
        const QString otroTitular = QStringLiteral("99@OTRA-CAJA#1-tardio");
        EXPECT_NO_THROW(server::tomarCandado(otra, 1, otroTitular, 1000)) << "the campus lock is still held";
        server::liberarCandado(otra, 1, otroTitular);
    }
}

}  // namespace detail

// Each case's save through the one call on the program's connection, its
// COMMIT's flight held and delivered as `entrega` orders it against the look
// (PostgreSQL only; a failure on SQLite, which has no link to cut). `grupo`:
// the suite, whose rows of the table its cases must cover.
inline void ComprobarCommitTardio(const db::ConnectionSettings& base, const QString& grupo, const QList<CasoVigencia>& casos,
                                  CorteDeConexion::Entrega entrega) {
    using Entrega = CorteDeConexion::Entrega;
    ASSERT_EQ(base.backend, db::Backend::PostgreSQL) << "a link to the server to cut";
    SCOPED_TRACE(entrega == Entrega::AntesDeLaMirada     ? "run before the look begins"
                 : entrega == Entrega::AlEmpezarLaMirada ? "run once the look began"
                                                         : "arriving once the look ended its session");
    QSet<QString> cubiertas;
    for (const CasoVigencia& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        cubiertas << caso.tipo->clave;
        GrabacionVista g;
        bool entregado = false;
        {
            VerGrabaciones ver(caso.tipo);
            CorteAlGrabar corte(base);
            // The COMMIT of the save's own transaction: the one that writes its mark.
            corte.cortar(CorteAlGrabar::Momento::CommitTardio, "huellas_grabacion", entrega);
            try {
                caso.grabar();
            } catch (const std::exception&) {
                // Said below by what the call ended in.
            }
            EXPECT_TRUE(corte.cortado()) << "no COMMIT of a save was held back";
            entregado = corte.entregado();
            // Once the call said its verdict, the held flight ran or never will.
            detail::filasLibres(base);
            ASSERT_EQ(ver.vistas.size(), 1) << "the case ran no save, or more than one, through the one call";
            g = ver.vistas[0];
        }
        SCOPED_TRACE(g.palabras.toStdString());
        db::Connection c;
        ASSERT_TRUE(c.open(base));
        const bool grabada = detail::marcaGrabada(c, g.marca);
        const std::optional<bool> enPie = sigueEnPie(c, *caso.tipo, {g.datos, g.marca});
        // Before the look ended the save's session the COMMIT reached the
        // server and ran: the order this test is for took place.
        if (entrega != Entrega::TrasLaMirada) {
            EXPECT_TRUE(entregado) << "the held COMMIT never reached the server";
            EXPECT_TRUE(grabada) << "the held COMMIT ran before the look ended its session, and nothing is recorded";
        }
        switch (g.fin) {
        case cashier::Fin::Grabada:
        case cashier::Fin::YaGrabada:
            EXPECT_TRUE(grabada) << "told recorded, and its mark is not in the books";
            EXPECT_EQ(enPie, std::optional<bool>(true)) << "told recorded, and its work is not in the books";
            break;
        case cashier::Fin::NoGrabada:
            EXPECT_FALSE(grabada) << "told not recorded, and it is recorded";
            EXPECT_NE(enPie, std::optional<bool>(true)) << "told not recorded, and its work is in the books";
            break;
        default:
            ADD_FAILURE() << "with the server within reach the call ended in neither recorded nor not recorded ("
                          << int(g.fin) << ")";
        }
        // Undone where it stands, as the look-up cases undo it, so that the
        // next case finds the school it was written for.
        if (grabada) {
            const db::MoneyOutsideSaves comoLoDeshaceLaPrueba(cnConexion);
            caso.deshacer({g.datos, g.marca});
        }
    }
    for (const QString& clave : ClavesDelGrupo(grupo))
        EXPECT_TRUE(cubiertas.contains(clave)) << clave.toStdString() << " has no case in " << grupo.toStdString();
}

}  // namespace kelba::test

// The three orders' tests of a suite of DbTest whose fixture gives its
// cases (`casos()`, the school written on the test's database); the suite's
// name is its group in the table.
#define KELBA_COMMIT_TARDIO_A(Suite, Nombre, entrega)                                                    \
    TEST_P(Suite, Nombre) {                                                                             \
        if (!isPg()) GTEST_SKIP() << "a link to the server to cut";                                     \
        ::kelba::test::ComprobarCommitTardio(settings(), QStringLiteral(#Suite), casos(),                \
                                             ::kelba::test::CorteDeConexion::Entrega::entrega);         \
    }
#define KELBA_COMMIT_TARDIO(Suite)                                                                       \
    KELBA_COMMIT_TARDIO_A(Suite, ACommitRunBeforeTheLookBeginsIsToldRecorded, AntesDeLaMirada)           \
    KELBA_COMMIT_TARDIO_A(Suite, ACommitRunAfterTheLookBeganIsToldRecorded, AlEmpezarLaMirada)           \
    KELBA_COMMIT_TARDIO_A(Suite, ACommitArrivingAfterTheLookEndedItsSessionIsToldAsItIs, TrasLaMirada)
