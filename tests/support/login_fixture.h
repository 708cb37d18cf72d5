/*
 * Provides a gtest fixture over DbTest. Before each test it seeds its rows, swaps the initial
 * console and the program's end for counters, and pins the server clock. Tests add staff through
 * empleado and read consolasAbiertas and finesDePrograma to see what a login opened or ended.
 * TearDown removes both hooks and the quick password limits before DbTest's own teardown.
 */
#pragma once
// A small school for the login tests: campus 1 with its settings, the
// parameters row, calendars, folio types and a few employees whose passwords
// are hashed with the quick test limits.
#include "server/schema.h"
#include "session/claves.h"
#include "session/dataaccess.h"
#include "session/main_window.h"
#include "session/sesion.h"
#include "support/dbtest.h"
#include "support/escuela.h"

#include <QWidget>
#include <memory>

namespace kelba::test {

class LoginDb : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skipped or failed base setup has nothing to seed, so the rest is skipped.
        if (IsSkipped() || HasFatalFailure()) return;
        // This comes before every hashClave call below, so each hash is made under the quick
        // limits.
        setLimitesClaveMinimos(true);
        consolasAbiertas = 0;
        finesDePrograma = 0;
        // The console hook counts each call and returns consolaFalsa, a member of the fixture, so
        // no real window is opened.
        setConsolaInicial([this]() -> QWidget* {
            ++consolasAbiertas;
            return &consolaFalsa;
        });
        setFinPrograma([this] { ++finesDePrograma; });
        conn().exec(QStringLiteral("INSERT INTO razon (bdplan, ln01, ln02, bdciud, CarreraVar, libre, minimoins, bdActivo) "
                                   "VALUES (1, 'KELBA', 'CENTRO', 'GUADALAJARA', ' Chef ', 0, 300, 1)"));
        // The three passwords are bound as hashes, so the quote in o'super never reaches the SQL
        // text.
        conn().exec(QStringLiteral("INSERT INTO parametros (id, bdversQTA, bdverstestQTA, bdavisoversQTA, bdavisovers, "
                                   "bddire, bdsupe, bdadmi) VALUES (1, 1.08, 1.08, '', '', ?, ?, ?)"),
                    {hashClave(QStringLiteral("director")), hashClave(QStringLiteral("o'super")),
                     hashClave(QStringLiteral("admin1"))});
        empleado(1234, QStringLiteral("ANA PRUEBA"), QStringLiteral("secreta"), 100);
        conn().exec(QStringLiteral("INSERT INTO ConfigFoliType (bdplan, bdTurn, Day1, Day2, Day3, Day4, Day5, Day6, Day7) "
                                   "VALUES (1, 1, 3, 3, 3, 3, 3, 3, 3), (1, 2, 5, 5, 5, 5, 5, 5, NULL)"));
        semanas(conn(), 2025, QDate(2025, 1, 6), 51);  // weeks 1..51: 06/01/2025 to 28/12/2025
        meses(conn(), 2025);
        // The clock is pinned to Monday 10 March 2025 09:30:15, 63 days after 6 January, which is
        // the first day of week 10.
        Connection_pin(QDate(2025, 3, 10), QTime(9, 30, 15));
    }
    void TearDown() override {
        // The hooks are cleared before DbTest tears down, so no later test calls lambdas that
        // capture this fixture.
        setConsolaInicial(nullptr);
        setFinPrograma(nullptr);
        setLimitesClaveMinimos(false);
        DbTest::TearDown();
    }

    // A null `clave` stores NULL in bdcont instead of a hash. The status and the campus default to
    // 1.
    void empleado(int no, const QString& nombre, const QString& clave, int puesto, int activo = 1, int plantel = 1) {
        conn().exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdcont, bdpues, bdplan, bdstat) VALUES (?, ?, ?, ?, ?, ?)"),
                    {no, nombre, clave.isNull() ? QVariant() : QVariant(hashClave(clave)), puesto, plantel, activo});
    }
    static void Connection_pin(QDate d, QTime t) { db::Connection::pinServerNow(QDateTime(d, t)); }

    QWidget consolaFalsa;
    int consolasAbiertas = 0;
    int finesDePrograma = 0;
};

}  // namespace kelba::test
