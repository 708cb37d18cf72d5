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

// A path of the source tree; found from this file when KELBA_SOURCE_DIR is not set.
// Campus 1 "CENTRO GUADALAJARA" and 2 "PATRIA ZAPOPAN", the catalogues and
// the administrator, employee 1 of campus 1.
inline void dosPlanteles(db::Connection& c) {
    plantel(c, 1, QStringLiteral("CENTRO"), QStringLiteral("GUADALAJARA"), QStringLiteral("GUADALAJARA"));
    plantel(c, 2, QStringLiteral("PATRIA"), QStringLiteral("ZAPOPAN"), QStringLiteral("ZAPOPAN"));
    catalogosPersonal(c);
    empleado(c, {1, QStringLiteral("ADMINISTRADOR"), 1, 900});
}

inline QString rutaFuente(const QString& relativa) {
    QString fuente = qEnvironmentVariable("KELBA_SOURCE_DIR");
    if (fuente.isEmpty()) fuente = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../..");
    return fuente + QLatin1Char('/') + relativa;
}
inline QString rutaFixture(const QString& nombre) { return rutaFuente(QStringLiteral("tests/fixtures/") + nombre); }

}  // namespace kelba::test
