#pragma once
// A realistic school generated from a seed: campuses with their settings,
// calendars, folio counters and cashiers; students; years of weekly tuition
// (cobros) and other-income rows (charges, deposits, studio-sale lines).
#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>

namespace kelba::bench {

struct OpcionesEscuela {
    quint32 semilla = 1;
    int planteles = 2;
    int alumnos = 600;
    int anios = 1;          // years of tuition and other income up to `hoy`
    int cargosPorDia = 6;   // other-income charges of a campus on a working day
    QDate hoy;
    // A database that holds a school already (the same options, generated
    // earlier) is kept as it is: runs after the first skip the generation.
    bool reusar = false;
    static OpcionesEscuela rapida();    // a quick run: small
    static OpcionesEscuela completa();  // 10 campuses, 50,000 students, 3 years
};

struct Escuela {
    QDate hoy;
    int planteles = 0;
    QMap<QString, qint64> filas;  // rows loaded per table
    QString cajeroClave;           // the cashiers' password (employee 2 and 1000 + campus)
};

// Creates the schema on an empty database and fills it. `conninfo` reaches
// the server directly (no delay).
Escuela generarEscuela(const QByteArray& conninfo, const OpcionesEscuela& o);

}  // namespace kelba::bench
