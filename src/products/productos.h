#pragma once
// The campus's counter products without their windows: the lists and the
// price and stock of a product at a campus, the lines of a sale, the sale
// itself under one folio of the product series with its ticket, and the
// stock-in. Stock never goes below zero and never loses a unit: a sale lowers
// it by its quantity only while the row still holds it, a stock-in adds to
// whatever the row holds, both inside one statement.
#include "cashier/grabar_obra.h"
#include "cashier/recibo35.h"
#include "core/money.h"
#include "platform/db/db.h"
#include "platform/print/print.h"
#include "products/comun.h"
#include "session/estacion.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace kelba::products {

inline constexpr int kLargoClaveProducto = 50;
// Stock figures and quantities are 32-bit.
inline constexpr qint64 kMaximoExistencia = 2147483647;

inline const QString kClaveNoEncontrada =
    QStringLiteral("¡¡¡Clave de Producto no encontrada!!!, por favor rectifique la clave...");
inline const QString kTituloClaveNoEncontrada = QStringLiteral("Clave no encontrada");
inline const QString kVenderMasQueExistencia =
    QStringLiteral("¡¡¡No puede vender más productos que los que están en existencia!!!");
inline const QString kAsignarMasQueExistencia = QStringLiteral("¡¡¡No puede asignar mas productos de los existentes!!!");
inline const QString kTituloAsignar = QStringLiteral("Asignar Productos dentro de Existencia...");
inline const QString kIngresoExitoso = QStringLiteral("SE INGRESO EXITOSAMENTE");

struct Producto {
    QString clave;
    QString descripcion;
    bool operator==(const Producto&) const = default;
};
// Products with stock above 0 at `plantel`, by description.
QList<Producto> ProductosConExistencia(db::Connection& c, int plantel);
// The whole catalogue, by description.
QList<Producto> CatalogoProductos(db::Connection& c);

struct Existencia {
    Money precio;
    qint64 existencia = 0;
};
// Price and stock of a product at a campus; nullopt when it has no stock row.
std::optional<Existencia> LeerExistencia(db::Connection& c, const QString& clave, int plantel);

// A campus of the stock-in's list: `razon`.`bdplan` and `ln02`, by name, row 0 left out.
struct PlantelProducto {
    int bdplan = 0;
    QString nombre;
};
QList<PlantelProducto> PlantelesProductos(db::Connection& c);

// ---- the sale --------------------------------------------------------------

// One line of a sale as the window showed it.
struct LineaVenta {
    QString descripcion;
    QString clave;
    qint64 cantidad = 0;
    Money precio;           // the unit price shown when the product was added
    qint64 existencia = 0;  // the stock shown when the product was first added
    Money total() const { return precio * cantidad; }
    bool operator==(const LineaVenta&) const = default;
};
Money TotalVenta(const QList<LineaVenta>& lineas);

enum class Agregado {
    Nueva,             // a new last line
    Sumada,            // the product's line took the quantity
    SinExistencia,     // more than the stock shown: kVenderMasQueExistencia
    ExcedeExistencia,  // the line would pass the stock shown: kAsignarMasQueExistencia, nothing changed
};
// Adds `cantidad` units of a product whose price and stock the window shows;
// a product occurs on one line only.
Agregado AgregarProducto(QList<LineaVenta>& lineas, const Producto& p, qint64 cantidad, const Existencia& mostrada);

struct VentaProductos {
    Estacion estacion;  // who, his role, campus and workstation, the working date and the session time
    QList<LineaVenta> lineas;
    Money efectivo;
};

struct ResultadoVentaProductos {
    qint64 folio = 0;
    QList<LineaVenta> lineas;
    Money total;
    Money efectivo;
    Money cambio;
    std::optional<LineasRazon> razon;  // the campus's receipt lines, read in the sale's flight
};

inline const QString kTituloVenta = QStringLiteral("Venta no realizada");

// Records the sale, as the body of the one call that runs a money save
// (cashier::GrabarObra, which owns the transaction): the next folio of `folioProd`, one
// `productVenta` row per line, each line's stock lowered while it holds the
// quantity (else the whole sale is refused with kVenderMasQueExistencia), and
// the campus's receipt lines, in one flight. `dentro` runs before the commit
// (the ticket is drawn there, and a ticket that cannot be drawn rolls the sale
// back). Throws Rechazo for a refusal (role, no lines, cash, stock), anything
// else for a failure; nothing stays recorded either way.
db::Commit<ResultadoVentaProductos> GrabarVentaProductos(
    db::SaveTx& t, const VentaProductos& v, const std::function<void(const ResultadoVentaProductos&)>& dentro = {});
// What a sale writes, for the one call that runs it (cashier::GrabarObra),
// and which sale it is: its lines (product, quantity, price) and its cash.
// Its save keeps its campus, folio and count of lines: found recorded later,
// it stands while every line of that folio is there.
QJsonObject DatosVentaProductos(int plantel, qint64 folio, int lineas);
std::optional<db::Statement> VigenteVentaProductos(const db::Connection& c, const QJsonObject& datos, const QString& marca);
inline const cashier::TipoObra kObraVentaProductos{QStringLiteral("venta-productos"), QStringLiteral("la venta de productos"),
                                                   QStringLiteral("cóbrala de nuevo"), VigenteVentaProductos};
cashier::Sujeto SujetoVentaProductos(const VentaProductos& v);

// The statements the sale builds from parts, for the statement check.
QStringList SentenciasProductos();

// The line of the ticket: the first 17 characters of the description, the
// quantity from column 19, the price from 25 and the line total from 33.
// A figure too long to be laid out (quantity over 6, price over 8
// characters) is a failure of the ticket, not a refusal: it throws
// TicketSinEspacio, which names the line, and the sale drawing it is rolled
// back as any failure while printing.
class TicketSinEspacio : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
QString RenglonTicket(const LineaVenta& l);

struct TicketProductos {
    qint64 folio = 0;
    QList<LineaVenta> lineas;
    Money total;
    Money efectivo;
    Money cambio;
    QDate fecha;
    QString operador;
};
// Draws the ticket in the 35-column receipt frame; the caller sends it.
void DibujarTicketProductos(print::Printer& p, const LineasRazon& razon, const TicketProductos& t);

// ---- the stock-in ----------------------------------------------------------

inline const QString kCantidadMayorACero = QStringLiteral("INSERTA UNA CANTIDAD MAYOR A CERO");
// The quantity typed: whole units from 1 to 32,767; nullopt otherwise.
std::optional<qint32> CantidadTecleada(const QString& texto);

struct IngresoProducto {
    QString clave;
    int plantel = 0;  // the campus that receives the units, not the station's
    Estacion estacion;  // who, his role and workstation, the working date and the session time
    qint32 cantidad = 0;
};
// The log row and the stock raised by the quantity (a new stock row at price
// 0 when the product had none at the campus), as the body of the one call
// (cashier::GrabarObra); its result is the stock after it. Throws Rechazo for
// a refusal.
db::Commit<qint64> GrabarIngresoProducto(db::SaveTx& t, const IngresoProducto& i);
// The same for a stock-in: its product, campus and quantity. Its save keeps
// the log row it wrote: found recorded later, it stands while that row is there.
QJsonObject DatosIngresoProducto(int plantel, qint64 id, const QString& clave, qint32 cantidad);
std::optional<db::Statement> VigenteIngresoProducto(const db::Connection& c, const QJsonObject& datos,
                                                    const QString& marca);
inline const cashier::TipoObra kObraEntradaProducto{QStringLiteral("entrada-producto"), QStringLiteral("la entrada"),
                                                    QStringLiteral("regístrala de nuevo"), VigenteIngresoProducto};
cashier::Sujeto SujetoEntradaProducto(const IngresoProducto& i);

}  // namespace kelba::products
