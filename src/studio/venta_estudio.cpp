#include "studio/venta_estudio.h"

#include <algorithm>

#include "cashier/datos_obra.h"
#include "cashier/efectivo.h"
#include "core/acentos.h"
#include "core/limites.h"
#include "core/money.h"
#include "server/folios.h"
#include "studio/otros_ingresos_tabla.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace kelba::studio {

const std::array<ServicioEstudio, 10>& serviciosEstudio() {
    static const std::array<ServicioEstudio, 10> s{{
        {"SSCommand9", "Paquete novia $2,500", "Paquete Novia", 2500},
        {"SSCommand4", "Paquete quinceañera $2,500", "Paquete Quinceañera", 2500},
        {"SSCommand1", "Pestañas Mink Clásicas $800", "Pestañas Mink Clásicas", 800},
        {"cbo2c", "Maquillaje con bases normales $800", "Maquillaje con Bases Normales", 800},
        {"SSCommand2", "Pestañas Mink Volumen $1,000", "Pestañas Mink Volumen", 1000},
        {"cbo1cAbo", "Maquillaje de larga duración $1,000", "Maquillaje de LArga Duración", 1000},
        {"SSCommand5", "Pestañas Mink Mega Volumen $1,200", "Pestañas Mink Mega Volumen", 1200},
        {"cbo1AVac", "Maquillaje con aerografo $1,200", "Maquillaje con Aerógrafo", 1200},
        {"cbo1C", "Retoque de pestañas $400", "Retoque de Pestañas", 400},
        {"cbo1V", "Otro Concepto e Importe", nullptr, 0},
    }};
    return s;
}

QString DefectoImporteEstudio(Money importe, const QString& que) {
    if (importe < Money()) return QStringLiteral("%1 no puede ser negativo.").arg(que);
    if (importe > kImporteMaximoEstudio)
        return QStringLiteral("%1 no puede pasar de $%2.").arg(que, kImporteMaximoEstudio.formato(QStringLiteral("0,0.00")));
    return {};
}

namespace {
void exigirImporte(Money importe) {
    const QString defecto = DefectoImporteEstudio(importe, QStringLiteral("El importe de la línea"));
    if (!defecto.isEmpty()) throw std::invalid_argument(defecto.toStdString());
}
}  // namespace

Money TotalCarrito(const QList<LineaCarrito>& lineas) {
    Money t;
    for (const auto& l : lineas) t += l.importe;
    return t;
}


QString TextoTotalEstudio(Money total) { return QStringLiteral("$ ") + total.textoImporte(); }

namespace {
db::Statement nuevaLinea(qint32 plantel, const QString& concepto, Money importe) {
    if (const auto d = DefectoTexto(QStringLiteral("Concepto"), concepto, 255)) throw std::invalid_argument(d->toStdString());
    return {QStringLiteral("INSERT INTO OtrosIngresosSalon (CONCEPTO, IMPORTE, PLANTELID, GRABADO) VALUES (?, ?, ?, 0)"),
            {concepto.isNull() ? QStringLiteral("") : concepto, importe.decimal(), plantel}};
}
db::Statement pendientes(qint32 plantel) {
    return {QStringLiteral("SELECT ID, CONCEPTO, IMPORTE FROM OtrosIngresosSalon "
                           "WHERE GRABADO = 0 AND PLANTELID = ? ORDER BY ID"),
            {plantel}};
}
}  // namespace

void AgregarLineaCarrito(db::Connection& c, qint32 plantel, const QString& concepto, Money importe) {
    exigirImporte(importe);
    const db::Statement s = nuevaLinea(plantel, concepto, importe);
    c.exec(s);
}

namespace {

QList<LineaCarrito> lineasDe(const db::Recordset& r) {
    QList<LineaCarrito> out;
    for (int i = 0; i < r.recordCount(); ++i) {
        LineaCarrito l;
        l.id = r.value(i, 0).toLongLong();
        l.concepto = r.value(i, 1).toString();
        l.importe = db::moneyFromVariant(r.value(i, 2));
        out << l;
    }
    return out;
}

}  // namespace

db::Statement SentenciaCarrito(qint32 plantel) { return pendientes(plantel); }

QList<LineaCarrito> CarritoDe(const db::Recordset& filas) { return lineasDe(filas); }

QList<LineaCarrito> LeerCarrito(db::Connection& c, qint32 plantel) {
    const db::Statement s = pendientes(plantel);
    return lineasDe(c.query(s.sql, s.params));
}

QList<LineaCarrito> AgregarYLeerCarrito(db::Connection& c, qint32 plantel, const QString& concepto, Money importe) {
    exigirImporte(importe);
    return lineasDe(c.batch({nuevaLinea(plantel, concepto, importe), pendientes(plantel)}).value(1).rows);
}

void LimpiarCarrito(db::Connection& c, qint32 plantel) {
    c.exec(QStringLiteral("DELETE FROM OtrosIngresosSalon WHERE GRABADO = 0 AND PLANTELID = ?"), {plantel});
}

bool CambiarImporteLinea(db::Connection& c, qint32 plantel, const LineaCarrito& mostrada, Money importe) {
    exigirImporte(importe);
    return c.exec(QStringLiteral("UPDATE OtrosIngresosSalon SET IMPORTE = ? WHERE ID = ? AND PLANTELID = ? "
                                 "AND GRABADO = 0 AND IMPORTE = ? AND CONCEPTO = ?"),
                  {importe.decimal(), mostrada.id, plantel, mostrada.importe.decimal(), mostrada.concepto}) == 1;
}

namespace {
db::Statement borrarLinea(qint32 plantel, const LineaCarrito& mostrada) {
    return {QStringLiteral("DELETE FROM OtrosIngresosSalon WHERE ID = ? AND PLANTELID = ? AND GRABADO = 0 "
                           "AND IMPORTE = ? AND CONCEPTO = ?"),
            {mostrada.id, plantel, mostrada.importe.decimal(), mostrada.concepto}};
}
}  // namespace

bool BorrarLineaCarrito(db::Connection& c, qint32 plantel, const LineaCarrito& mostrada) {
    return c.exec(borrarLinea(plantel, mostrada)) == 1;
}

void RevisarClienteVenta(const VentaEstudio& v) {
    if (const auto d = DefectoTexto(QStringLiteral("Cliente"), v.cliente.trimmed(), 100)) throw VentaRechazada(*d);
}

db::Commit<VentaGrabada> GrabarVentaEstudio(db::SaveTx& t, const VentaEstudio& v,
                                            const std::function<void(const ResultadoVenta&)>& dentro) {
    const db::Connection& c = t.connection();
    if (v.lineas.isEmpty()) throw VentaRechazada(QStringLiteral("No hay líneas que grabar en el carrito."));
    ResultadoVenta resultado;
    resultado.total = TotalCarrito(v.lineas);
    resultado.efectivo = v.efectivo;
    for (const auto& l : v.lineas) {
        const QString defecto = DefectoImporteEstudio(l.importe, QStringLiteral("El importe de la línea"));
        if (!defecto.isEmpty()) throw VentaRechazada(defecto + QStringLiteral(" No se grabó el movimiento."));
    }
    // A free concept still at 0 rides along with priced lines (the counter
    // prints it at $0.00); only a sale of nothing is refused, in the words
    // the counter uses, so a forgotten 0 line never blocks the cart.
    if (!(resultado.total > Money()))
        throw VentaRechazada(QStringLiteral("Escribe una Cantidad o Captura un Movimiento"));
    for (const auto& [importe, que] : {std::pair{resultado.total, QStringLiteral("El total de la venta")},
                                       std::pair{resultado.efectivo, QStringLiteral("El efectivo recibido")}}) {
        const QString defecto = DefectoImporteEstudio(importe, que);
        if (!defecto.isEmpty()) throw VentaRechazada(defecto + QStringLiteral(" No se grabó el movimiento."));
    }
    if (resultado.efectivo < resultado.total) throw VentaRechazada(cashier::kEfectivoInsuficiente);
    RevisarClienteVenta(v);
    resultado.cambio = cashier::Cambio(resultado.efectivo, resultado.total);

    const QString columna = server::columnaFolioTipo(v.estacion.tipoFolio);

    // The lines this window charged, as it showed them: a cart shared by the
    // campus may have changed since. Only rows still pending and equal to
    // what was shown are copied and marked; the counts tell whether all were.
    QStringList mostradas;
    QVariantList valoresMostradas{v.estacion.plantel};
    for (const auto& l : v.lineas) {
        mostradas << QStringLiteral("(ID = ? AND IMPORTE = ? AND CONCEPTO = ?)");
        valoresMostradas << l.id << l.importe.decimal() << l.concepto;
    }
    const QString deLaVenta =
        QStringLiteral("GRABADO = 0 AND PLANTELID = ? AND (%1)").arg(mostradas.join(QStringLiteral(" OR ")));

    // One flight: the counter, one copy of the lines under the folio just
    // taken (read back inside the transaction), one mark.
    const db::Statement folio = server::sentenciaSiguienteFolio(c, v.estacion.plantel, columna);
    FilaOtroIngreso fila;
    fila.fecha = v.estacion.fecha;
    fila.hora = v.estacion.hora;
    fila.semana = v.estacion.semana;
    fila.credencial = QStringLiteral("N/A");
    fila.usuario = v.estacion.usuario;
    fila.pc = v.estacion.pc;
    fila.turno = v.estacion.turno;
    fila.plantel = v.estacion.plantel;
    fila.nombre = v.cliente.trimmed();
    // A sale knows no address, phone, RFC or city: empty texts, as always.
    fila.direccion = QStringLiteral("");
    fila.telefono = fila.rfc = fila.ciudad = QStringLiteral("");
    fila.tipo = v.estacion.tipoFolio;
    const db::Statement copia = SentenciaInsertarLineasCarrito(c, fila, columna, {deLaVenta, valoresMostradas});
    const db::Statement marca{QStringLiteral("UPDATE OtrosIngresosSalon SET GRABADO = 1 WHERE ") + deLaVenta,
                              valoresMostradas};
    const auto r = t.batch({folio, copia, marca});

    const int n = int(v.lineas.size());
    if (r[1].affected != n)
        throw VentaRechazada(QStringLiteral(
            "El carrito cambió desde que se mostró (una línea fue modificada, borrada o ya se grabó en otra venta). "
            "No se grabó el movimiento; revisa las líneas y vuelve a grabar."));
    if (r[2].affected != n)
        throw VentaRechazada(QStringLiteral("El carrito cambió mientras se grababa (otra venta tomó una de sus líneas). "
                                            "No se grabó el movimiento."));
    resultado.folio = server::folioTomado(r[0]);
    // The receipt is drawn from what the sale already holds: no read here.
    if (dentro) dentro(resultado);
    // Should the answer to the commit be lost, the sale's mark is looked
    // for, and the cart read again with it (also at a later look: the
    // console then shows the cart as it stands); a doubt settled later asks
    // whether the sale still stands.
    db::Commit<VentaGrabada> k;
    k.what = QStringLiteral("la venta de estudio de %1 a %2").arg(resultado.total.textoMoneda(), fila.nombre);
    k.folio = QString::number(resultado.folio);
    // Read after the mark, inside the transaction: what the commit leaves pending.
    k.with = {pendientes(v.estacion.plantel)};
    k.value = [resultado](const QList<db::StatementResult>& leido) {
        return VentaGrabada{resultado, lineasDe(leido.value(0).rows)};
    };
    k.lookups = {pendientes(v.estacion.plantel)};
    k.found = [resultado](const QList<db::StatementResult>& h) { return VentaGrabada{resultado, lineasDe(h.value(1).rows)}; };
    k.data = DatosReciboOtroIngreso(v.estacion.plantel, resultado.folio, v.estacion.tipoFolio);
    k.data.insert(cashier::datos::kImporte, cashier::datos::dinero(resultado.total));
    return k;
}

cashier::Sujeto SujetoVentaEstudio(const VentaEstudio& v) {
    // The client as typed again after a restart, in other capitals or accents, is the same one.
    return {QStringLiteral("venta de estudio del plantel %1 a %2").arg(v.estacion.plantel).arg(PlegarNombre(v.cliente.simplified())),
            QStringLiteral("de %1 a %2").arg(TotalCarrito(v.lineas).textoMoneda(), v.cliente.trimmed())};
}

QString ContenidoVentaEstudio(const VentaEstudio& v) {
    // The services and their amounts, whatever order they were rung in.
    QStringList servicios;
    for (const LineaCarrito& l : v.lineas)
        servicios << QStringLiteral("%1 por %2").arg(PlegarNombre(l.concepto.simplified()), l.importe.decimal());
    servicios.sort();
    return servicios.join(QStringLiteral("; "));
}

QString TrabajoTextoVentaEstudio(const VentaEstudio& v) {
    QStringList servicios;
    for (const LineaCarrito& l : v.lineas)
        servicios << QStringLiteral("«%1» por %2").arg(l.concepto.simplified(), l.importe.textoMoneda());
    return servicios.join(QStringLiteral(", "));
}

QList<LineaCarrito> QuitarYLeerCarrito(db::Connection& c, qint32 plantel, const QList<LineaCarrito>& mostradas) {
    QList<db::Statement> vuelo;
    for (const LineaCarrito& l : mostradas) vuelo << borrarLinea(plantel, l);
    vuelo << pendientes(plantel);
    return lineasDe(c.batch(vuelo).last().rows);
}

}  // namespace kelba::studio
