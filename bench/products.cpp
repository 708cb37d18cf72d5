// The bench's operations of src/products/. The product sale.
#include "comun.h"
#include "operaciones.h"

#include "core/money.h"
#include "products/productos.h"
#include "session/dataaccess.h"

namespace kelba::bench {

namespace {

QList<Operacion> operacionesProductos(const Escuela& escuela) {
    // Copied so the lambdas below, which capture it by value, keep their own school.
    const Escuela e = escuela;
    QList<Operacion> ops;
    // ---- the product sale of three lines: folio, lines, stock and ticket lines ----
    // Three products with a large stock at the campus (made untimed), sold one
    // unit each; the bare version reads the folio and writes each line and
    // each stock one statement at a time.
    const auto prepararProductos = [](Enlace& l) {
        for (const char* clave : {"BENCH-1", "BENCH-2", "BENCH-3"}) {
            // Both preparations run this, so each run of either version starts from the same three
            // products: the product insert does nothing once the product exists, and the stock row
            // is set back to 1000000 each time.
            l.crudo->exec("INSERT INTO Producto (idProducto, strDescripcion) VALUES ($1, $1) ON CONFLICT DO NOTHING",
                          {clave});
            l.crudo->exec("INSERT INTO productExitencia (idProduct, idPlantel, existencia, precio) VALUES ($1, $2, "
                          "1000000, '25.00') ON CONFLICT (idProduct, idPlantel) DO UPDATE SET existencia = 1000000",
                          {clave, n(kPlantel)});
        }
        AbrirConexion();
    };
    ops << Operacion{.nombre = QStringLiteral("Venta de productos, 3 líneas: grabado (folio, líneas, existencias, datos del ticket)"),
                     .preparar = prepararProductos,
                     .correr = [e](Enlace&) {
                         products::VentaProductos v;
                         v.estacion.plantel = kPlantel;
                         v.estacion.usuario = kCajero;
                         v.estacion.puesto = rol::kAdministrador;
                         v.estacion.ip = QStringLiteral("10.0.0.1");
                         v.estacion.pc = QStringLiteral("CAJA-BANCO");
                         v.estacion.fecha = e.hoy;
                         v.estacion.hora = QTime(10, 30, 0);
                         // Three lines of one unit at 25 pesos each, 75 in all, paid with 100 in
                         // cash.
                         for (const char* clave : {"BENCH-1", "BENCH-2", "BENCH-3"})
                             v.lineas << products::LineaVenta{QString::fromLatin1(clave), QString::fromLatin1(clave), 1,
                                                              Money::pesos(25), 1000000};
                         v.efectivo = Money::pesos(100);
                         // The only timed step: the sale saved through the program's save on
                         // cnConexion.
                         grabar(cnConexion, [&](db::SaveTx& t) { return products::GrabarVentaProductos(t, v); });
                     },
                     .base = [e](Enlace& l) {
                         PgCrudo& c = *l.crudo;
                         // Nine exec calls plus the razon read, each its own round trip, against
                         // the program's bound of two.
                         c.exec("BEGIN");
                         // COALESCE starts a null counter at 1 and RETURNING hands back the new
                         // folio in the same trip; with no folios row for the campus, the two
                         // value(0) calls give an empty folio.
                         const QByteArray folio = c.exec("UPDATE folios SET folioProd = COALESCE(folioProd, 0) + 1 "
                                                         "WHERE bdplan = $1 RETURNING folioProd",
                                                         {n(kPlantel)})
                                                      .value(0)
                                                      .value(0)
                                                      .toUtf8();
                         for (const char* clave : {"BENCH-1", "BENCH-2", "BENCH-3"}) {
                             c.exec("INSERT INTO productVenta (idProduct, idUsuario, idPlantel, cantvendida, preciounit, "
                                    "strIP, strPC, folioNo, fecha, hora) VALUES ($1, $2, $3, 1, '25.00', '10.0.0.1', "
                                    "'CAJA-BANCO', $4, $5, '10:30:00')",
                                    {clave, n(kCajero), n(kPlantel), folio, e.hoy.toString(Qt::ISODate).toUtf8()});
                             // With stock below 1 the UPDATE touches no row and raises no error;
                             // the stock set in preparation keeps it far from that.
                             c.exec("UPDATE productExitencia SET existencia = existencia - 1 WHERE idProduct = $1 AND "
                                    "idPlantel = $2 AND existencia >= 1",
                                    {clave, n(kPlantel)});
                         }
                         // The campus's razon row, the ticket's data in the operation's name, read
                         // before the COMMIT.
                         leer(c, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
                         c.exec("COMMIT");
                     },
                     .prepararBase = prepararProductos,
                     .viajes = 2};
    return ops;
}

// Constructed before main, adding this file's operations under the folder products.
const RegistroOperaciones registroProductos(QStringLiteral("products"), operacionesProductos);

}  // namespace

}  // namespace kelba::bench
