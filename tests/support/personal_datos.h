#pragma once
// Small staff data for the staff, time-clock and attendance tests: campuses,
// catalogues and employees inserted with bound values.
#include "platform/db/db.h"

#include <QDate>
#include <QFileInfo>
#include <QString>

namespace kelba::test {

inline void plantel(db::Connection& c, int numero, const QString& ln01, const QString& ln02, const QString& ciudad,
                    int activo = 1, const QString& letra = QStringLiteral("a")) {
    c.exec(QStringLiteral("INSERT INTO razon (bdplan, ln01, ln02, bdciud, bdActivo, LetraID, CarreraVar, libre, minimoins) "
                          "VALUES (?, ?, ?, ?, ?, ?, 'Chef', 0, 300)"),
           {numero, ln01, ln02, ciudad, activo, letra});
}

inline void catalogosPersonal(db::Connection& c) {
    c.exec(QStringLiteral("INSERT INTO puestos (bdno, bdpues) VALUES (0, 'SIN MAESTRO'), (2, 'DIRECTOR'), "
                          "(8, 'CHECADOR'), (100, 'CAJERO'), (900, 'ADMINISTRADOR')"));
    c.exec(QStringLiteral("INSERT INTO estados (bdno, bdesta, bdcurp) VALUES (1, 'JALISCO', 'JC'), (2, 'MICHOACAN', 'MN')"));
    c.exec(QStringLiteral("INSERT INTO ciudades (bdno, bdciud, bdedo) VALUES (1, 'ZAPOPAN', 1), (2, 'GUADALAJARA', 1), "
                          "(3, 'URUAPAN', 2), (4, 'MORELIA', 2)"));
}

struct Empleado {
    int bdno;
    QString nombre;
    int plantel;
    int puesto = 100;
    int activo = 1;
    int estado = 1;
    int ciudad = 1;
    QVariant consecutivo = {};
};

inline void empleado(db::Connection& c, const Empleado& e) {
    c.exec(QStringLiteral("INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu, bddomi, bdtele, bdtelc, "
                          "bdmail, bdhttp, bdfalt, bdfnac, bdesta, bdciud, ConsecutivoID) "
                          "VALUES (?, ?, ?, ?, ?, 'LIC', 'CALLE 1', '(333) - 111 - 22 - 33', '', 'A@B.MX', 'WWW.KELBA.MX', "
                          "?, ?, ?, ?, ?)"),
           {e.bdno, e.nombre, e.puesto, e.plantel, e.activo, QDate(2010, 1, 4), QDate(1980, 5, 17), e.estado, e.ciudad,
            e.consecutivo});
}

// Campus 1 "CENTRO GUADALAJARA" and 2 "PATRIA ZAPOPAN", the catalogues and
// the administrator, employee 1 of campus 1.
inline void dosPlanteles(db::Connection& c) {
    plantel(c, 1, QStringLiteral("CENTRO"), QStringLiteral("GUADALAJARA"), QStringLiteral("GUADALAJARA"));
    plantel(c, 2, QStringLiteral("PATRIA"), QStringLiteral("ZAPOPAN"), QStringLiteral("ZAPOPAN"));
    catalogosPersonal(c);
    empleado(c, {1, QStringLiteral("ADMINISTRADOR"), 1, 900});
}

// The attendance of early January 2013 at campus 1: employees 401 and 402
// (and 403 of campus 2), punches the day before, inside and after the range
// 5 to 7 January, and an exit before its entry.
inline void checadasDeAsistencia(db::Connection& c) {
    dosPlanteles(c);
    empleado(c, {401, QStringLiteral("EVA MORA"), 1});
    empleado(c, {402, QStringLiteral("JUAN PEREZ"), 1, 100, 0});
    empleado(c, {403, QStringLiteral("OTRO PLANTEL"), 2});
    struct Checada {
        int bdno;
        const char* cuando;
        int tipo;
        int plantel;
    };
    const Checada checadas[] = {
        {401, "2013-01-04 23:59:00", 0, 1},  // the day before the range
        {401, "2013-01-05 08:00:00", 0, 1}, {401, "2013-01-05 14:00:00", 1, 1},
        {401, "2013-01-05 15:00:00", 0, 1}, {401, "2013-01-05 19:30:00", 1, 1},
        {402, "2013-01-05 07:30:00", 0, 1}, {402, "2013-01-05 07:00:00", 1, 1},  // an exit before its entry counts no time
        {402, "2013-01-05 16:15:00", 0, 1},
        {403, "2013-01-05 08:00:00", 0, 2},  // another campus
        {401, "2013-01-07 09:00:00", 0, 1}, {401, "2013-01-07 13:45:00", 1, 1},
        {401, "2013-01-08 09:00:00", 0, 1},  // the day after the range
    };
    for (const Checada& k : checadas)
        c.exec(QStringLiteral("INSERT INTO asist2004per (bdno, bdfecha, bdhora, detipo, bdusua, tipo, usrtipo, bdplan) "
                              "VALUES (?, ?, ?, ?, 1, 3, 1, ?)"),
               {k.bdno, QString::fromLatin1(k.cuando), QString::fromLatin1(k.cuando), k.tipo, k.plantel});
}

// A path of the source tree; found from this file when KELBA_SOURCE_DIR is not set.
inline QString rutaFuente(const QString& relativa) {
    QString fuente = qEnvironmentVariable("KELBA_SOURCE_DIR");
    if (fuente.isEmpty()) fuente = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../..");
    return fuente + QLatin1Char('/') + relativa;
}
inline QString rutaFixture(const QString& nombre) { return rutaFuente(QStringLiteral("tests/fixtures/") + nombre); }

}  // namespace kelba::test
