#pragma once
// The studio counter's rules without its window: the campus's cart
// (OtrosIngresosSalon), the ten services, and the sale that turns the lines a
// window showed into other-income rows under one folio of the bdfoli series.
// Plain functions over a connection, so that several workstations (tests:
// threads) can work on one campus at once.
#include "cashier/grabar_obra.h"
#include "studio/otros_ingresos_tabla.h"
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "session/estacion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kelba::studio {

// A service button: its control, caption, the concept it writes and its price
// in whole pesos (0 for the free concept, typed by the cashier).
struct ServicioEstudio {
    const char* control;
    const char* caption;
    const char* concepto;  // nullptr: the concept is asked for
    int precio;
};
// In the order of the block: row by row, left then right.
const std::array<ServicioEstudio, 10>& serviciosEstudio();

// The largest amount of a cart line, of the cash received and of a sale's
// total: the 35-column receipt prints a figure in eight places before the
// right edge ("99999.00" after its "$"), the total box's pattern
// "$ #####.00" holds five digits, and the words and the cut show it whole.
inline constexpr Money kImporteMaximoEstudio = Money::pesos(99999);
// Why an amount cannot be taken ("" when it can): negative, or beyond the
// largest one. `que` names it in the message ("El importe de la línea").
QString DefectoImporteEstudio(Money importe, const QString& que);

// A pending line as a window read it.
struct LineaCarrito {
    qint64 id = 0;
    QString concepto;
    Money importe;  // whole pesos in practice
    bool operator==(const LineaCarrito&) const = default;
};
Money TotalCarrito(const QList<LineaCarrito>& lineas);

// The total box's text: "$ 300.00".
QString TextoTotalEstudio(Money total);

// Adds one pending line of `plantel`. An amount out of bounds is refused
// (std::invalid_argument with the Spanish reason) and nothing is stored.
void AgregarLineaCarrito(db::Connection& c, qint32 plantel, const QString& concepto, Money importe);
// The pending lines of `plantel`, in the order they were added.
QList<LineaCarrito> LeerCarrito(db::Connection& c, qint32 plantel);
// The same read as a statement of a flight, and the lines of its rows.
db::Statement SentenciaCarrito(qint32 plantel);
QList<LineaCarrito> CarritoDe(const db::Recordset& filas);
// Adds one pending line and reads the campus's pending lines back, in one
// round trip.
QList<LineaCarrito> AgregarYLeerCarrito(db::Connection& c, qint32 plantel, const QString& concepto, Money importe);
// Deletes every pending line of `plantel` (also those of other workstations).
void LimpiarCarrito(db::Connection& c, qint32 plantel);
// Writes a new amount to a shown line; false when the line changed or was
// recorded or deleted since it was read (nothing written). An amount out of
// bounds is refused as by AgregarLineaCarrito.
bool CambiarImporteLinea(db::Connection& c, qint32 plantel, const LineaCarrito& mostrada, Money importe);
// Deletes a shown pending line; false when it changed or is gone.
bool BorrarLineaCarrito(db::Connection& c, qint32 plantel, const LineaCarrito& mostrada);

// A sale refused inside its transaction (nothing was recorded).
class VentaRechazada : public Negativa {
public:
    using Negativa::Negativa;
};

// One studio sale: the session values that go into every row, and exactly
// the lines the window showed and charged.
struct VentaEstudio {
    // The campus (PlantelId), the working date (FechaCobro) and week
    // (SemanaCobro), the session time (HoraCobro) and its shift (TurnoCobro),
    // the operator (UsuarioCobro) and workstation (PCCobro), the folio type
    // (Tipo, and the counter column bdfoli + type).
    Estacion estacion;
    QString cliente;      // NombreLibre (trimmed here)
    QList<LineaCarrito> lineas;
    Money efectivo;       // the cash received
};

// What a recorded sale leaves for its receipt: the folio and the amounts of
// the lines recorded, never read back from a screen.
struct ResultadoVenta {
    qint64 folio = 0;
    Money total;     // the sum of the recorded lines
    Money efectivo;
    Money cambio;    // efectivo - total
};

// What a recorded sale gives: the sale, and the campus's pending lines as it
// leaves them (read with its commit, or by the look that found it when its
// answer was lost), so that the console goes on as after the sale.
struct VentaGrabada {
    ResultadoVenta venta;
    QList<LineaCarrito> carrito;
};

// Records the sale, as the body of the one call that runs a money save
// (cashier::GrabarObra, which owns the transaction): the next folio of bdfoli<type>
// of the campus, one OtrosIngresos row per line under it, the lines marked
// recorded, and the campus's pending lines read with the commit (two round
// trips). `dentro(resultado)` runs inside the transaction after the writes
// (the receipt is drawn there; it is sent by the caller after this returns).
// Lines added by other workstations stay pending; a shown line that changed,
// was recorded or deleted meanwhile, a total or cash out of bounds, or cash
// below the total refuses the whole sale (VentaRechazada). Any failure rolls
// everything back and reaches the caller.
db::Commit<VentaGrabada> GrabarVentaEstudio(db::SaveTx& t, const VentaEstudio& v,
                                            const std::function<void(const ResultadoVenta&)>& dentro = {});
// The client's name as the operator typed it, refused in the sale's own words
// (VentaRechazada): the console's check before its question
// (cashier::Obra::revisar), which GrabarVentaEstudio makes again.
void RevisarClienteVenta(const VentaEstudio& v);

// What a sale writes, for the one call that runs it (cashier::GrabarObra),
// and which sale it is: the sale the operator rang (the console's capture,
// cashier::CapturaDeVenta), never its content, so that the next walk-in's
// same services are hers. Its subject is the client at the campus
// (SujetoVentaEstudio, the name folded); what it holds apart, the services
// and their amounts in any order (ContenidoVentaEstudio), for the question
// asked where the program cannot tell (the same services rung into new rows
// after a restart); in the operator's words, TrabajoTextoVentaEstudio:
// "«Corte» por $100.00, «Tinte» por $200.00".
inline const cashier::TipoObra kObraVentaEstudio{QStringLiteral("venta-estudio"), QStringLiteral("la venta de estudio"),
                                                 QStringLiteral("cóbrala de nuevo"), VigenteReciboOtroIngreso};
cashier::Sujeto SujetoVentaEstudio(const VentaEstudio& v);
QString ContenidoVentaEstudio(const VentaEstudio& v);
QString TrabajoTextoVentaEstudio(const VentaEstudio& v);
// The shown lines of a sale found recorded that are still pending (rung
// again for it) taken out of the cart, unchanged ones only, and the campus's
// pending lines read back, in one round trip: the cart as after that sale.
QList<LineaCarrito> QuitarYLeerCarrito(db::Connection& c, qint32 plantel, const QList<LineaCarrito>& mostradas);

}  // namespace kelba::studio
