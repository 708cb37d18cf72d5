#include "operaciones.h"

#include <algorithm>

namespace kelba::bench {

namespace {

struct Registrada {
    QString carpeta;
    OperacionesDe operaciones = nullptr;
};

// Filled before main by the bench files' registration objects.
QList<Registrada>& registradas() {
    static QList<Registrada> r;
    return r;
}

// The subsystems' folders in their order of building, as the build gives them.
QStringList ordenDeConstruccion() {
    return QString::fromLatin1(KELBA_SUBSISTEMAS).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QList<Registrada> enOrden() {
    const QStringList orden = ordenDeConstruccion();
    QList<Registrada> r = registradas();
    // A shared layer is no subsystem of the list (-1): first, by name.
    std::stable_sort(r.begin(), r.end(), [&orden](const Registrada& a, const Registrada& b) {
        const qsizetype ia = orden.indexOf(a.carpeta), ib = orden.indexOf(b.carpeta);
        if (ia != ib) return ia < ib;
        return a.carpeta < b.carpeta;
    });
    return r;
}

}  // namespace

RegistroOperaciones::RegistroOperaciones(const QString& carpeta, OperacionesDe operaciones) {
    registradas() << Registrada{carpeta, operaciones};
}

QStringList carpetasRegistradas() {
    QStringList out;
    for (const Registrada& r : enOrden()) out << r.carpeta;
    return out;
}

QList<Operacion> operaciones(const Escuela& escuela) {
    QList<Operacion> ops;
    for (const Registrada& r : enOrden()) ops << r.operaciones(escuela);
    return ops;
}

}  // namespace kelba::bench
