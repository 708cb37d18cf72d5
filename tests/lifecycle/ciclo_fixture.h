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
#include "support/dbtest.h"

#include <QDate>
#include <QTime>

namespace kelba::test {

class CicloBase : public DbTest {
protected:
    static inline const QDate kHoy{2013, 1, 28};
    static inline const QTime kHora{10, 15, 0};
    static constexpr int kSemanaHoy = 5;

    void SetUp() override {
        DbTest::SetUp();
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
            "INSERT INTO folios (bdplan) VALUES (1);"
            "INSERT INTO razon (bdplan, ln01, ln02, ln03, ln11, ln13, ln17, bdciud, libre) VALUES "
            "(1, 'INSTITUTO VELMORA', 'PLANTEL CENTRO', 'AV. JUAREZ 120', 'PAGO NO REEMBOLSABLE', "
            "'GRACIAS', 'Le atendio: ', 'GUADALAJARA', 0);"
            "INSERT INTO razon (bdplan, ln01, bdciud, libre) VALUES (2, 'INSTITUTO VELMORA NORTE', 'ZAPOPAN', 0)"));
        server::createLockTable(conn(), 1);
        server::createLockTable(conn(), 2);
        for (int anio = 2011; anio <= 2014; ++anio) calendario(anio, 52);
        vacaciones(2012, 52, 1);
        vacaciones(2011, 51, 52);

        Sesion& s = sesion();
        s.intPlantel = 1;
        s.lngUsuario = 27;
        s.intPuesto = 900;
        s.strNombreUsuario = QStringLiteral("ANA CAJERA");
        s.strPCLocal = QStringLiteral("CAJA-1");
        s.datFechaActual = kHoy;
        s.datHoraActual = kHora;
        s.intSemanaActual = kSemanaHoy;
        s.intAnioCalendario = 2013;
    }

    // The program's connection, opened again when a window closed it.
    db::Connection& conn() {
        if (!DbTest::conn().isOpen()) AbrirConexion();
        return DbTest::conn();
    }

    // The Monday that starts week 1 of `anio`: the first Monday after 28 December.
    static QDate inicioAnio(int anio) {
        QDate d(anio - 1, 12, 29);
        while (d.dayOfWeek() != 1) d = d.addDays(1);
        return d;
    }
    static QDate inicioSemana(int anio, int semana) { return inicioAnio(anio).addDays(7 * (semana - 1)); }

    void calendario(int anio, int semanas) {
        server::createCalendarTables(conn(), anio);
        for (int k = 1; k <= semanas; ++k)
            conn().exec(QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)")
                            .arg(server::calendarTable(anio)),
                        {k, inicioSemana(anio, k), inicioSemana(anio, k).addDays(6)});
    }
    void vacaciones(int anio, int vac1, int vac2, const QString& codigo = QStringLiteral("LV")) {
        conn().exec(QStringLiteral("INSERT INTO %1 (bdanov, bd1vac, bd2vac) VALUES (?, ?, ?)")
                        .arg(server::vacationTable(codigo)),
                    {anio, vac1, vac2});
    }

    struct Alumno {
        QString cred;
        int plantel = 1;
        int scom = 4, sing = 4, sbeza = 4, schef = 4;
        int carrera = 1;
        QString hvac = QStringLiteral("LV");
        qint64 cole = 450;
    };
    // RUIZ SOTO ANA, schedule 5, teacher 11.
    void alumno(const Alumno& a) {
        conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat, bddomi, bdciudtxt, bdtele) "
                                   "VALUES (?, 'ANA', 'RUIZ', 'SOTO', 'CALLE MORELOS 15', 'GUADALAJARA', '3336150000')"),
                    {a.cred});
        conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdhvac, bdfalt, bdcole, bdcolevac, bdcarr, "
                                   "bdscom, bdsing, bdStatBeza, bdStatChef, bdhcom, bdpcom, bdgere) "
                                   "VALUES (?, ?, ?, '2011-06-06', ?, ?, ?, ?, ?, ?, ?, 5, 11, 'ESCUELA')"),
                    {a.cred, a.plantel, a.hvac, Money::pesos(a.cole).decimal(), Money::pesos(a.cole).decimal(),
                     a.carrera, a.scom, a.sing, a.sbeza, a.schef});
    }
    void alumno(const QString& cred) { alumno(Alumno{cred}); }

    // One tuition row as a writer left it.
    void fila(const QString& cred, int anio, int semana, const QString& codigo = QStringLiteral("C"),
              const QDate& fecha = QDate(2012, 6, 1), const QVariant& desc = {}) {
        conn().exec(QStringLiteral("INSERT INTO cobros (bdfoli, bdtipo, bdcred, bdplan, bdcome, bdfcob, bdhcob, bdturn, "
                                   "bdimpc, bdusua, bdspag, bdavig, bdfact, bddesc) "
                                   "VALUES (1, 0, ?, 1, ?, ?, '10:00:00', 0, 450, 27, ?, ?, 1, ?)"),
                    {cred, codigo, fecha, semana, anio, desc});
    }

    int cuenta(const QString& tabla, const QString& where = QStringLiteral("1 = 1"), const QVariantList& v = {}) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, where), v).toInt();
    }
    // The campus lock as a third workstation finds it: 1 free, 0 taken.
    int candado(int plantel = 1) {
        return conn().scalar(QStringLiteral("SELECT vali FROM %1").arg(server::lockTable(plantel))).toInt();
    }
    qint64 contador(const QString& columna) {
        return conn().scalar(QStringLiteral("SELECT COALESCE(%1, 0) FROM folios WHERE bdplan = 1").arg(columna)).toLongLong();
    }
};

}  // namespace kelba::test
