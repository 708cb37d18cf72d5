/*
 * Serves the campus product counter: lists of products (those in stock at a campus, or the whole
 * catalogue), the price and stock of one key, and the campuses. A sale is built in memory with
 * AgregarProducto against the stock shown. GrabarVentaProductos then records it in one batch: the
 * folio is taken, the lines are written under it, each stock is lowered and the receipt lines are
 * read; the ticket is printed from the result. GrabarIngresoProducto records a stock-in the same
 * way. Each save returns Datos* fields that the matching Vigente* query uses to find the work
 * already recorded when the answer to its commit is lost.
 */
#include "products/productos.h"

#include "cashier/datos_obra.h"
#include "cashier/efectivo.h"
#include "cashier/totales_recibo.h"
#include "core/limites.h"
#include "server/folios.h"

#include <QRegularExpression>

namespace kelba::products {

namespace {

// The folio column passed to both sentenciaSiguienteFolio and folioEnTransaccion, so the line
// inserts read the folio that the same batch just took.
const QString kColumnaFolio = QStringLiteral("folioProd");

// Walks the recordset from its first row; an empty recordset yields an empty list.
QList<Producto> productosDe(db::Recordset r) {
    QList<Producto> out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out << Producto{r.text(QStringLiteral("idProducto")), r.text(QStringLiteral("strDescripcion"))};
    return out;
}

// A blank key (after trimming) is refused with the "not found" message before its length is
// checked. Any defect DefectoTexto reports against kLargoClaveProducto becomes the refusal.
void exigirClave(const QString& clave) {
    if (clave.trimmed().isEmpty()) throw Rechazo(kClaveNoEncontrada, kTituloClaveNoEncontrada);
    if (const auto d = DefectoTexto(QStringLiteral("Clave de producto"), clave, kLargoClaveProducto)) throw Rechazo(*d);
}

}  // namespace

// Only products whose stock row at this campus is above 0. Ties in description are ordered by id,
// so the order is stable.
QList<Producto> ProductosConExistencia(db::Connection& c, int plantel) {
    return productosDe(c.query(QStringLiteral("SELECT P.idProducto, P.strDescripcion FROM Producto P "
                                              "INNER JOIN productExitencia PE ON P.idProducto = PE.idProduct "
                                              "WHERE PE.existencia > 0 AND PE.idPlantel = ? "
                                              "ORDER BY P.strDescripcion, P.idProducto"),
                               {plantel}));
}

QList<Producto> CatalogoProductos(db::Connection& c) {
    return productosDe(c.query(
        QStringLiteral("SELECT idProducto, strDescripcion FROM Producto ORDER BY strDescripcion, idProducto")));
}

// nullopt means the product has no stock row at the campus at all, which is not the same as a row
// holding 0.
std::optional<Existencia> LeerExistencia(db::Connection& c, const QString& clave, int plantel) {
    const db::Recordset r =
        c.query(QStringLiteral("SELECT precio, existencia FROM productExitencia WHERE idProduct = ? AND idPlantel = ?"),
                {clave, plantel});
    if (r.empty()) return std::nullopt;
    return Existencia{r.money(QStringLiteral("precio")), r.toInt(QStringLiteral("existencia"))};
}

QList<PlantelProducto> PlantelesProductos(db::Connection& c) {
    // Rows with bdplan 0 are left out; the rest are ordered by their ln02 text, then by number.
    db::Recordset r = c.query(QStringLiteral("SELECT bdplan, ln02 FROM razon WHERE bdplan <> 0 ORDER BY ln02, bdplan"));
    QList<PlantelProducto> out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out << PlantelProducto{int(r.toInt(QStringLiteral("bdplan"))), r.text(QStringLiteral("ln02"))};
    return out;
}

// ---- the sale --------------------------------------------------------------

Money TotalVenta(const QList<LineaVenta>& lineas) {
    // Sum of each line's total; an empty list gives a default-constructed Money.
    Money t;
    for (const LineaVenta& l : lineas) t += l.total();
    return t;
}

// Checks only against the stock shown on screen (mostrada), not against the database. A key
// already in the list is merged into its line. Example: shown 5, line at 3: adding 3 makes 6, so
// ExcedeExistencia and the line stays 3; adding 2 makes 5, so Sumada.
Agregado AgregarProducto(QList<LineaVenta>& lineas, const Producto& p, qint64 cantidad, const Existencia& mostrada) {
    // The requested quantity alone must fit before any existing line is looked at.
    if (mostrada.existencia < cantidad) return Agregado::SinExistencia;
    for (LineaVenta& l : lineas) {
        if (l.clave != p.clave) continue;
        const qint64 nueva = l.cantidad + cantidad;
        if (mostrada.existencia < nueva) return Agregado::ExcedeExistencia;
        l.cantidad = nueva;
        return Agregado::Sumada;
    }
    // A new line keeps the price and stock that were shown when it was added.
    lineas << LineaVenta{p.descripcion, p.clave, cantidad, mostrada.precio, mostrada.existencia};
    return Agregado::Nueva;
}


namespace {
// A sale line under the folio just taken, read back inside the sale's transaction.
QString insercionLinea() {
    // %1 becomes the SQL from folioEnTransaccion, so each insert must run after the
    // sentenciaSiguienteFolio statement in the same transaction.
    return QStringLiteral("INSERT INTO productVenta (idProduct, idUsuario, idPlantel, cantvendida, preciounit, strIP, "
                          "strPC, folioNo, fecha, hora) VALUES (?, ?, ?, ?, ?, ?, ?, %1, ?, ?)")
        .arg(server::folioEnTransaccion(kColumnaFolio));
}
}  // namespace

// The same insert text, for callers that need the statements this save sends.
QStringList SentenciasProductos() { return {insercionLinea()}; }

db::Commit<ResultadoVentaProductos> GrabarVentaProductos(
    db::SaveTx& t, const VentaProductos& v, const std::function<void(const ResultadoVentaProductos&)>& dentro) {
    // Every refusal up to the batch is thrown before any statement is sent.
    if (!PuedeVenderProductos(v.estacion)) throw Rechazo(kSinPermiso, kTituloVenta);
    if (v.lineas.isEmpty()) throw Rechazo(QStringLiteral("La venta no tiene productos; no se grabó nada."), kTituloVenta);
    ResultadoVentaProductos r;
    r.lineas = v.lineas;
    for (const LineaVenta& l : v.lineas) {
        exigirClave(l.clave);
        // Each quantity must lie in 1..kMaximoExistencia.
        if (l.cantidad <= 0 || l.cantidad > kMaximoExistencia)
            throw Rechazo(QStringLiteral("La cantidad del producto %1 no es válida; no se grabó nada.").arg(l.clave),
                          kTituloVenta);
        if (const auto d = DefectoImporteNoNegativo(QStringLiteral("El precio de %1").arg(l.clave), l.precio))
            throw Rechazo(*d, kTituloVenta);
    }
    r.total = TotalVenta(v.lineas);
    r.efectivo = v.efectivo;
    for (const auto& [m, que] : {std::pair{r.total, QStringLiteral("El total de la venta")},
                                 std::pair{r.efectivo, QStringLiteral("El importe recibido")}})
        if (const auto d = DefectoImporte(que, m)) throw Rechazo(*d, kTituloVenta);
    // Example: a total of 150.00 with 100.00 received is refused; with 200.00 received, Cambio
    // computes the change.
    if (r.efectivo < r.total)
        throw Rechazo(QStringLiteral("¡¡¡El importe tiene que ser mayor o igual al total a pagar!!!"),
                      QStringLiteral("Importe incorrecto"));
    r.cambio = cashier::Cambio(r.efectivo, r.total);
    // Both the IP and the PC name must pass DefectoTexto with a limit of 50.
    for (const QString& texto : {v.estacion.ip, v.estacion.pc})
        if (const auto d = DefectoTexto(QStringLiteral("Estación"), texto, 50)) throw Rechazo(*d, kTituloVenta);

    // One flight: the folio, the lines under it, each stock lowered only
    // while it holds the line's quantity, and the campus's receipt lines.
    QList<db::Statement> s{server::sentenciaSiguienteFolio(t.connection(), v.estacion.plantel, kColumnaFolio)};
    for (const LineaVenta& l : v.lineas)
        s << db::Statement{insercionLinea(),
                           {l.clave, v.estacion.usuario, v.estacion.plantel, l.cantidad, l.precio.decimal(),
                            v.estacion.ip, v.estacion.pc, v.estacion.plantel, v.estacion.fecha,
                            v.estacion.hora.toString(QStringLiteral("HH:mm:ss"))}};
    // Index of the first UPDATE. The folio statement sits at 0 and the n inserts at 1..n, so this
    // is n+1. With 2 lines the updates are at 3 and 4 and the receipt statement at 5.
    const int primeraExistencia = int(s.size());
    // The guard existencia >= ? makes an UPDATE touch 0 rows when stock is short; the check after
    // the batch refuses the sale on that, naming the line's description.
    for (const LineaVenta& l : v.lineas)
        s << db::Statement{QStringLiteral("UPDATE productExitencia SET existencia = existencia - ? "
                                          "WHERE idProduct = ? AND idPlantel = ? AND existencia >= ?"),
                           {l.cantidad, l.clave, v.estacion.plantel, l.cantidad}};
    s << sentenciaRazon(v.estacion.plantel);
    const QList<db::StatementResult> res = t.batch(s);
    for (int i = 0; i < v.lineas.size(); ++i)
        if (res.value(primeraExistencia + i).affected != 1)
            throw Rechazo(kVenderMasQueExistencia + QStringLiteral("\n%1: la venta no se grabó.")
                                                        .arg(v.lineas.at(i).descripcion.trimmed()),
                          kTituloVenta);
    // The folio comes from the first result and the receipt lines from the last (sentenciaRazon),
    // matching the order the statements were queued in.
    r.folio = server::folioTomado(res.value(0));
    r.razon = razonDe(res.value(res.size() - 1).rows);
    // The hook gets the complete result (folio, receipt lines, change) before the commit is built.
    if (dentro) dentro(r);
    // Should the answer to the commit be lost, its mark is looked for; found,
    // the sale stands while every line of its folio is there.
    db::Commit<ResultadoVentaProductos> k = db::Commit<ResultadoVentaProductos>::known(
        QStringLiteral("la venta de productos de %1").arg(r.total.textoMoneda()), r, {}, QString::number(r.folio));
    // Campus, folio and line count are the fields VigenteVentaProductos needs to recognise the
    // sale.
    k.data = DatosVentaProductos(v.estacion.plantel, r.folio, int(v.lineas.size()));
    return k;
}

QJsonObject DatosVentaProductos(int plantel, qint64 folio, int lineas) {
    return {{QStringLiteral("plantel"), plantel},
            {QStringLiteral("folio"), cashier::datos::entero(folio)},
            {QStringLiteral("lineas"), lineas}};
}

// nullopt when any field is missing. The statement yields a row only when the count of
// productVenta rows under that campus and folio equals the recorded count: 3 recorded and 3 found
// gives a row, 2 found gives none.
std::optional<db::Statement> VigenteVentaProductos(const db::Connection&, const QJsonObject& d, const QString&) {
    const std::optional<int> plantel = cashier::datos::numero(d, QStringLiteral("plantel"));
    const std::optional<qint64> folio = cashier::datos::entero(d, QStringLiteral("folio"));
    const std::optional<int> lineas = cashier::datos::numero(d, QStringLiteral("lineas"));
    if (!plantel || !folio || !lineas) return std::nullopt;
    return db::Statement{QStringLiteral("SELECT 1 FROM (SELECT COUNT(*) AS n FROM productVenta WHERE idPlantel = ? "
                                        "AND folioNo = ?) t WHERE t.n = ?"),
                         {*plantel, *folio, *lineas}};
}

// Each line reads as "key xN a price", joined by "; ", with the total kept as a separate text.
cashier::Sujeto SujetoVentaProductos(const VentaProductos& v) {
    QStringList lineas;
    for (const LineaVenta& l : v.lineas)
        lineas << QStringLiteral("%1 x%2 a %3").arg(l.clave.trimmed()).arg(l.cantidad).arg(l.precio.decimal());
    // What was rung, not the cash received for it (nor its change).
    return {QStringLiteral("venta %1").arg(lineas.join(QStringLiteral("; "))),
            QStringLiteral("de %1").arg(TotalVenta(v.lineas).textoMoneda())};
}

// The 6- and 8-character limits keep every padding count at 0 or more: a 6-digit quantity ends at
// column 25 and an 8-character price at column 33.
QString RenglonTicket(const LineaVenta& l) {
    const QString cantidad = QString::number(l.cantidad);
    const QString precio = l.precio.textoPesos();
    if (cantidad.size() > 6 || precio.size() > 8)
        throw TicketSinEspacio(QStringLiteral("El renglón de %1 no cabe en el ticket (cantidad de más de 6 cifras o "
                                              "precio de más de 8); la venta no se grabó.")
                                   .arg(l.clave.trimmed())
                                   .toStdString());
    const QString d = l.descripcion.left(17);
    // Example: "LAPIZ" has size 5, so 14 blanks bring it to column 19 and the quantity "3" ends at
    // 20. The next pad adds 5 blanks, so the price starts at 25.
    QString t = d.trimmed() + QString(19 - d.size(), QLatin1Char(' ')) + cantidad;
    t += QString(25 - t.trimmed().size(), QLatin1Char(' ')) + precio;
    t += QString(33 - t.trimmed().size(), QLatin1Char(' ')) + l.total().textoPesos();
    return t;
}

void DibujarTicketProductos(print::Printer& p, const LineasRazon& razon, const TicketProductos& t) {
    Recibo35::Formato f = Recibo35::Formato::centrado();
    f.lineasLn11Ln12 = false;
    Recibo35 r(p, razon, f, QStringLiteral("ticket de productos"));
    r.encabezado();
    r.folio(t.folio);
    r.renglon(QStringLiteral("  DESCRIP.     CANT. PRECIO  IMP."));
    r.fuente(QStringLiteral("Courier New"), 7.8);
    for (const LineaVenta& l : t.lineas) r.renglon(RenglonTicket(l));
    // The ticket prints no SUBTOTAL nor I.V.A. rows: its total, cash and change only.
    const cashier::TotalesRecibo totales = cashier::totalesRecibo(cashier::ClaseTotales::SinIva, t.total, TasaIva(),
                                                                  cashier::FilasEfectivo::pago(t.efectivo, t.cambio));
    r.inicioTotales();
    r.renglonImporte(QStringLiteral("TOTAL --->"), totales.textoTotal);
    r.filaGuiones();
    r.renglonImporte(QStringLiteral("Efectivo --->"), totales.textoEfectivo);
    r.renglonImporte(QStringLiteral("Cambio --->"), totales.textoCambio);
    r.avanzar(1.7);
    r.fuente(QStringLiteral("Courier10 BT Bold"), 9);
    r.escribir(0, totales.conLetra());
    r.reglaCierre();
    r.pie(0, t.fecha, t.operador);
}

// ---- the stock-in ----------------------------------------------------------

std::optional<qint32> CantidadTecleada(const QString& texto) {
    // Accepts 1 to 9 digits only, with no sign and no inner blanks, so toInt cannot overflow; the
    // value must then lie in 1..32767. Examples: " 40 " gives 40; "0", "+5" and "40000" give
    // nullopt.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = texto.trimmed();
    if (!digitos.match(t).hasMatch()) return std::nullopt;
    const qint32 n = t.toInt();
    if (n <= 0 || n > 32767) return std::nullopt;
    return n;
}

// The stock update never lets the stock pass kMaximoExistencia. An existing row is raised only
// while it holds at most kMaximoExistencia minus the quantity. Otherwise DO UPDATE is skipped,
// RETURNING yields no row, and the save is refused. A new row starts at the quantity with a price
// of 0.
db::Commit<qint64> GrabarIngresoProducto(db::SaveTx& t, const IngresoProducto& i) {
    if (!PuedeIngresarProductos(i.estacion)) throw Rechazo(kSinPermiso);
    exigirClave(i.clave);
    if (i.cantidad <= 0 || i.cantidad > 32767) throw Rechazo(kCantidadMayorACero);
    for (const QString& texto : {i.estacion.ip, i.estacion.pc})
        if (const auto d = DefectoTexto(QStringLiteral("Estación"), texto, 50)) throw Rechazo(*d);
    // The stock is added to whatever the row holds when the statement runs,
    // so a sale recorded meanwhile is never overwritten.
    const QList<db::StatementResult> r = t.batch(
        {{QStringLiteral("INSERT INTO ProductIngresa (idProduct, idPlantel, idUsuario, cantidad, strIP, strPC, fecha, hora) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
          {i.clave, i.plantel, i.estacion.usuario, i.cantidad, i.estacion.ip, i.estacion.pc, i.estacion.fecha,
           i.estacion.hora.toString(QStringLiteral("HH:mm:ss"))}},
         {QStringLiteral("INSERT INTO productExitencia (idProduct, idPlantel, existencia, precio) VALUES (?, ?, ?, 0) "
                         "ON CONFLICT (idProduct, idPlantel) DO UPDATE SET existencia = productExitencia.existencia + "
                         "excluded.existencia WHERE productExitencia.existencia <= ? RETURNING existencia"),
          {i.clave, i.plantel, i.cantidad, kMaximoExistencia - i.cantidad}}});
    if (r.value(1).rows.empty())
        throw Rechazo(QStringLiteral("La existencia del producto pasaría de %1 unidades; no se grabó nada.")
                          .arg(kMaximoExistencia));
    // The stock after the addition, as returned by the upsert.
    const qint64 existencia = r.value(1).rows.value(0, 0).toLongLong();
    // Should the answer to the commit be lost, its mark is looked for; found,
    // the stock-in stands while its log row is there.
    db::Commit<qint64> k = db::Commit<qint64>::known(QStringLiteral("la entrada ") + SujetoEntradaProducto(i).texto, existencia);
    // The id comes from the log insert's RETURNING, so the recovery query can find that exact row.
    k.data = DatosIngresoProducto(i.plantel, r.value(0).rows.value(0, 0).toLongLong(), i.clave, i.cantidad);
    return k;
}

QJsonObject DatosIngresoProducto(int plantel, qint64 id, const QString& clave, qint32 cantidad) {
    return {{QStringLiteral("plantel"), plantel},
            {QStringLiteral("id"), cashier::datos::entero(id)},
            {QStringLiteral("clave"), clave},
            {QStringLiteral("cantidad"), cantidad}};
}

// nullopt when any field is missing; otherwise a row exists only while the log row with that id
// still has the same campus, key and quantity.
std::optional<db::Statement> VigenteIngresoProducto(const db::Connection&, const QJsonObject& d, const QString&) {
    namespace datos = cashier::datos;
    const std::optional<int> plantel = datos::numero(d, QStringLiteral("plantel"));
    const std::optional<qint64> id = datos::entero(d, QStringLiteral("id"));
    const std::optional<QString> clave = datos::texto(d, QStringLiteral("clave"));
    const std::optional<int> cantidad = datos::numero(d, QStringLiteral("cantidad"));
    if (!plantel || !id || !clave || !cantidad) return std::nullopt;
    return db::Statement{
        QStringLiteral("SELECT 1 FROM ProductIngresa WHERE id = ? AND idPlantel = ? AND idProduct = ? AND cantidad = ?"),
        {*id, *plantel, *clave, *cantidad}};
}

// A compact text, then the same receipt in words: pieces, product and campus.
cashier::Sujeto SujetoEntradaProducto(const IngresoProducto& i) {
    return {QStringLiteral("producto %1 plantel %2 cantidad %3").arg(i.clave.trimmed()).arg(i.plantel).arg(i.cantidad),
            QStringLiteral("de %1 piezas del producto %2 al plantel %3").arg(i.cantidad).arg(i.clave.trimmed()).arg(i.plantel)};
}

}  // namespace kelba::products
