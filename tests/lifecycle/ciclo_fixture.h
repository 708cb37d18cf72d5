/*
 * Test base class that builds a full campus scenario on top of OperadorBase and pins the session
 * to one fixed working moment. SetUp lets the base class run first, then writes catalogue rows,
 * receipt settings for two campuses, their lock tables, four years of weeks and the LV vacation
 * rows, and only then fills the Sesion fields. Every helper reaches the database through conn(),
 * which reopens the program's connection if a window closed it, so tests can mix window calls with
 * direct queries. Tests add students with alumno and tuition rows with fila, then check results
 * with cuenta, candado and contador.
 */
#pragma once
// A campus for the life-cycle tests: campus 1 with its settings row (receipt
// lines, lock table, folio row, IVA, the school's tuition), weekly calendars
// of 2011 to 2014 (52 weeks each, one after the other), the vacation rows of
// schedule LV, the catalogues, and students written with the columns the
// windows read. The working day is Monday 28 January 2013, school week 5,
// 10:15 in the morning; the operator is employee 27 of campus 1.
#include "core/money.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "support/escuela.h"
#include "support/operador_fixture.h"

#include <QDate>
#include <QTime>

namespace kelba::test {

class CicloBase : public OperadorBase {
protected:
    static inline const QDate kHoy{2013, 1, 28};
    static inline const QTime kHora{10, 15, 0};
    // Must agree with the calendar written in SetUp: inicioSemana(2013, 5) is 28 days after week 1
    // of 2013 begins and lands on kHoy.
    static constexpr int kSemanaHoy = 5;

    void SetUp() override {
        OperadorBase::SetUp();
        // Stops when the base class skipped the test or failed fatally, so no rows are written
        // into a database that may not be ready.
        if (IsSkipped() || HasFatalFailure()) return;
        conn().execScript(QStringLiteral(
            "INSERT INTO estatus (bdno, bdstat) VALUES (2, 'ALTA');"
            "INSERT INTO estatus (bdno, bdstat) VALUES (3, 'BAJA PROMOCION');"
            "INSERT INTO estatus (bdno, bdstat) VALUES (4, 'BAJA DEFINITIVA');"
            "INSERT INTO estatus (bdno, bdstat) VALUES (7, 'EGRESADO');"
            "INSERT INTO horarios (bdno, bdhora) VALUES (5, 'LUN-VIE 08:00-10:00 LV');"
            "INSERT INTO carreras (bdno, bdcarr, bdtipo, bdsema) VALUES (1, 'COMPUTACION', 0, 47);"
            "INSERT INTO carreras (bdno, bdcarr, bdtipo, bdsema) VALUES (2, 'INGLES', 0, 48);"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan) VALUES (11, 'ROBERTO DIAZ PEÑA', 7, 1);"
            "INSERT INTO iva (id, bdiva) VALUES (1, 16.00);"
            "INSERT INTO parametros (id, bdcole, bdsemb) VALUES (1, 500, 2);"
            "INSERT INTO folios (bdplan) VALUES (1)"));
        plantelConRecibo(conn(), 1,
                         {{QStringLiteral("ln02"), QStringLiteral("PLANTEL CENTRO")},
                          {QStringLiteral("ln11"), QStringLiteral("PAGO NO REEMBOLSABLE")},
                          {QStringLiteral("ln13"), QStringLiteral("GRACIAS")},
                          {QStringLiteral("ln17"), QStringLiteral("Le atendio: ")},
                          {QStringLiteral("bdciud"), QStringLiteral("GUADALAJARA")}});
        // Unlike campus 1, campus 2's receipt row holds null QVariant values in several lines.
        plantelConRecibo(conn(), 2,
                         {{QStringLiteral("ln01"), QStringLiteral("INSTITUTO VELMORA NORTE")},
                          {QStringLiteral("ln02"), QVariant()},
                          {QStringLiteral("ln03"), QVariant()},
                          {QStringLiteral("ln13"), QVariant()},
                          {QStringLiteral("ln17"), QVariant()},
                          {QStringLiteral("bdciud"), QStringLiteral("ZAPOPAN")}});
        // Each campus gets its own lock table, which candado reads back.
        server::createLockTable(conn(), 1);
        server::createLockTable(conn(), 2);
        // Each year starts on the first Monday from 29 December, and for these four years 52 weeks
        // later is exactly the next year's start, so the blocks follow one another with no gap or
        // overlap.
        for (int anio = 2011; anio <= 2014; ++anio) semanas(conn(), anio, inicioAnio(anio), 52);
        // The 2012 row gives week 52 as the first vacation week and week 1 as the second. Rows go
        // to whichever table server::vacationTable picks for the code.
        vacaciones(2012, 52, 1);
        vacaciones(2011, 51, 52);

        Sesion& s = sesion();
        s.strNombreUsuario = QStringLiteral("ANA CAJERA");
        s.strPCLocal = QStringLiteral("CAJA-1");
        s.datFechaActual = kHoy;
        s.datHoraActual = kHora;
        s.intSemanaActual = kSemanaHoy;
        s.intAnioCalendario = 2013;
    }

    // The program's connection, opened again when a window closed it.
    db::Connection& conn() {
        // Reopens only when the connection is closed; callers always get the same DbTest
        // connection object back.
        if (!DbTest::conn().isOpen()) AbrirConexion();
        return DbTest::conn();
    }

    // The Monday that starts week 1 of `anio`: the first Monday after 28 December.
    static QDate inicioAnio(int anio) {
        // Starts at 29 December of the prior year and steps forward a day at a time, so week 1
        // always begins between 29 December and 4 January.
        QDate d(anio - 1, 12, 29);
        while (d.dayOfWeek() != 1) d = d.addDays(1);
        return d;
    }
    // Week n starts 7·(n−1) days after inicioAnio. Nothing checks that semana is within 1..52.
    static QDate inicioSemana(int anio, int semana) { return inicioAnio(anio).addDays(7 * (semana - 1)); }

    // The code only picks the table name; the year and the two weeks are bound as parameters.
    void vacaciones(int anio, int vac1, int vac2, const QString& codigo = QStringLiteral("LV")) {
        conn().exec(QStringLiteral("INSERT INTO %1 (bdanov, bd1vac, bd2vac) VALUES (?, ?, ?)")
                        .arg(server::vacationTable(codigo)),
                    {anio, vac1, vac2});
    }

    struct Alumno {
        QString cred;
        int plantel = 1;
        // Every status column defaults to 4, which the catalogue names BAJA DEFINITIVA.
        int scom = 4, sing = 4, sbeza = 4, schef = 4;
        int carrera = 1;
        QString hvac = QStringLiteral("LV");
        // Whole pesos, written through Money::pesos into both bdcole and bdcolevac.
        qint64 cole = 450;
    };
    // RUIZ SOTO ANA, schedule 5, teacher 11.
    void alumno(const Alumno& a) {
        test::alumno(conn(), {a.cred, a.plantel, QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("SOTO"),
                              {{QStringLiteral("bddomi"), QStringLiteral("CALLE MORELOS 15")},
                               {QStringLiteral("bdciudtxt"), QStringLiteral("GUADALAJARA")},
                               {QStringLiteral("bdtele"), QStringLiteral("3336150000")}},
                              {{QStringLiteral("bdhvac"), a.hvac},
                               {QStringLiteral("bdfalt"), QDate(2011, 6, 6)},
                               {QStringLiteral("bdcole"), Money::pesos(a.cole).decimal()},
                               {QStringLiteral("bdcolevac"), Money::pesos(a.cole).decimal()},
                               {QStringLiteral("bdcarr"), a.carrera},
                               {QStringLiteral("bdscom"), a.scom},
                               {QStringLiteral("bdsing"), a.sing},
                               {QStringLiteral("bdStatBeza"), a.sbeza},
                               {QStringLiteral("bdStatChef"), a.schef},
                               {QStringLiteral("bdhcom"), 5},
                               {QStringLiteral("bdpcom"), 11},
                               {QStringLiteral("bdgere"), QStringLiteral("ESCUELA")}}});
    }
    // Builds a student with every other field at its default.
    void alumno(const QString& cred) { alumno(Alumno{cred}); }

    // One tuition row as a writer left it.
    void fila(const QString& cred, int anio, int semana, const QString& codigo = QStringLiteral("C"),
              const QDate& fecha = QDate(2012, 6, 1), const QVariant& desc = {}) {
        // Each row is 450 pesos at 10:00, by employee 27 with bdfact 1. Leaving desc empty passes
        // a null QVariant as bddesc.
        test::cobro(conn(), {cred, anio, semana, codigo, Money::pesos(450), 1, fecha, QTime(10, 0), 1, 0, 0,
                             {{QStringLiteral("bdusua"), 27}, {QStringLiteral("bdfact"), 1}, {QStringLiteral("bddesc"), desc}}});
    }

    int cuenta(const QString& tabla, const QString& where = QStringLiteral("1 = 1"), const QVariantList& v = {}) {
        // where is pasted into the SQL text while v is bound. The default 1 = 1 counts every row.
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, where), v).toInt();
    }
    // The campus lock as a third workstation finds it: 1 free, 0 taken.
    int candado(int plantel = 1) {
        // scalar returns the single vali value of the campus's lock table.
        return conn().scalar(QStringLiteral("SELECT vali FROM %1").arg(server::lockTable(plantel))).toInt();
    }
    qint64 contador(const QString& columna) {
        // COALESCE makes a counter that was never written read as 0. Only campus 1 has a folio
        // row.
        return conn().scalar(QStringLiteral("SELECT COALESCE(%1, 0) FROM folios WHERE bdplan = 1").arg(columna)).toLongLong();
    }
};

}  // namespace kelba::test
