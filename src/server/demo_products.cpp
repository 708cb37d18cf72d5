#include "server/demo.h"

#include "core/money.h"

#include <QTime>

namespace kelba::server {

namespace {

// A product of the catalogue with its price and stock at each demo campus.
struct ProductoDemo {
    const char* clave;
    const char* descripcion;
    int precio;  // whole pesos, the same at both campuses
    int existencia1, existencia2;
};
const ProductoDemo kProductos[] = {
    {"TIJ-6", "TIJERA PROFESIONAL DE CORTE 6 PULGADAS", 350, 10, 8},
    {"PEINE-C", "PEINE DE CORTE DE CARBONO", 45, 25, 20},
    {"SHAMPOO-1L", "SHAMPOO PROFESIONAL 1 LITRO", 120, 12, 10},
    {"USB-16", "MEMORIA USB 16 GB", 150, 20, 15},
};

// A course manual with the units received at each demo campus. Keys of five
// characters: a student is handed each of them once.
struct ManualDemo {
    const char* clave;
    const char* modulo;
    int precio;
    int venta;  // 1: also sold as a book
    int recibidos1, recibidos2;
};
const ManualDemo kManuales[] = {
    {"COM01", "MODULO 1 SISTEMA OPERATIVO", 180, 1, 30, 20},
    {"COM02", "MODULO 2 PROCESADOR DE TEXTOS", 180, 1, 30, 20},
    {"ING01", "BASICO 1", 220, 1, 25, 15},
    {"BEL01", "CORTE DE CABELLO", 250, 0, 15, 10},
};

constexpr int kAdministrador = 1;  // who the demo's stock came in by

}  // namespace

// Products and course manuals to try the point of sale and the hand-out:
// the catalogues (maintained outside the program at a school) and, at each
// demo campus, the stock as if received on the day of the load.
void cargarDemoProducts(db::Connection& c, const QDate& hoy) {
    const QString hora = QTime(9, 0).toString(QStringLiteral("HH:mm:ss"));
    for (const ProductoDemo& p : kProductos) {
        const QString clave = QString::fromUtf8(p.clave);
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Producto WHERE idProducto = ?"), {clave}).toInt() > 0) continue;
        c.exec(QStringLiteral("INSERT INTO Producto (idProducto, strDescripcion) VALUES (?, ?)"),
               {clave, QString::fromUtf8(p.descripcion)});
        for (const auto& [plantel, existencia] : {std::pair{1, p.existencia1}, std::pair{2, p.existencia2}}) {
            c.exec(QStringLiteral("INSERT INTO productExitencia (idProduct, idPlantel, existencia, precio) VALUES (?, ?, ?, ?)"),
                   {clave, plantel, existencia, Money::pesos(p.precio).decimal()});
            c.exec(QStringLiteral("INSERT INTO ProductIngresa (idProduct, idPlantel, idUsuario, cantidad, strIP, strPC, "
                                  "fecha, hora) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {clave, plantel, kAdministrador, existencia, QStringLiteral("127.0.0.1"), QStringLiteral("DEMO"), hoy,
                    hora});
        }
    }
    for (const ManualDemo& m : kManuales) {
        const QString clave = QString::fromUtf8(m.clave);
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM manuales WHERE clavman = ?"), {clave}).toInt() > 0) continue;
        c.exec(QStringLiteral("INSERT INTO manuales (clavman, modulo, precio, venta) VALUES (?, ?, ?, ?)"),
               {clave, QString::fromUtf8(m.modulo), Money::pesos(m.precio).decimal(), m.venta});
        for (const auto& [plantel, cantidad] : {std::pair{1, m.recibidos1}, std::pair{2, m.recibidos2}})
            c.exec(QStringLiteral("INSERT INTO ingresos (clavman, fecha, cantidad, bdusua, bdplan) VALUES (?, ?, ?, ?, ?)"),
                   {clave, hoy, cantidad, kAdministrador, plantel});
    }
}

}  // namespace kelba::server
