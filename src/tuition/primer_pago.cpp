#include "tuition/primer_pago.h"

#include "core/formato.h"
#include "server/folios.h"
#include "tuition/cobros.h"

namespace kelba::tuition {

namespace {
const QString kSqlInsertarCobro = QStringLiteral(
    "INSERT INTO cobros (bdfcob, bdhcob, bdfoli, bdimpc, bdavig, bdusua, bdtipo, bdturn, bdcome, bdcred, bdplan, "
    "bdspag, bdfact) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kSqlPagado =
    QStringLiteral("UPDATE PrimerPago SET bolPagado = 1 WHERE CredAlum = ? AND IdPrimerPago = ?");
const QString kSqlCubierto =
    QStringLiteral("SELECT SUM(bdimpc) AS Abonado FROM cobros WHERE bdcome = 'CPCI' AND bdcred = ?");
const QString kSqlIva = QStringLiteral("SELECT bdiva FROM iva LIMIT 1");

QString columnaPrincipal(const MovimientoPrimerPago& m) {
    return m.folioIns ? QStringLiteral("folioIns") : server::columnaFolioTipo(m.tipoFolio);
}

db::Statement insertarCobro(const MovimientoPrimerPago& m, qint64 folio, qint64 importe, int fact) {
    return {kSqlInsertarCobro,
            {m.fecha, m.hora, folio, Money::pesos(importe).decimal(), m.anioVig, m.usuario, m.tipoFolio, m.turno,
             codigo::CPCI, m.credencial.trimmed(), m.plantel, m.semanaCob, fact}};
}
}  // namespace

FilasPrimerPago RepartirPrimerPago(qint64 cubierto, qint64 minimo, qint64 abono) {
    FilasPrimerPago f;
    f.reporte = cubierto == 0 && minimo > 0;
    if (f.reporte) f.importeReporte = minimo;
    f.principal = cubierto > 0 || minimo == 0 || abono > minimo;
    if (f.principal) f.importePrincipal = f.reporte ? abono - minimo : abono;
    return f;
}

QList<db::Statement> SentenciasFoliosPrimerPago(db::Connection& c, const MovimientoPrimerPago& m) {
    QList<db::Statement> l;
    if (m.filas.reporte)
        l << server::sentenciaSiguienteFolio(c, m.plantel, server::columnaFolioTipo(m.tipoFolio));
    if (m.filas.principal) l << server::sentenciaSiguienteFolio(c, m.plantel, columnaPrincipal(m));
    return l;
}

FoliosPrimerPago FoliosDe(const MovimientoPrimerPago& m, const QList<db::StatementResult>& r, int desde) {
    FoliosPrimerPago f;
    int i = desde;
    if (m.filas.reporte) f.f1 = server::folioTomado(r.value(i++));
    if (m.filas.principal) f.f2 = server::folioTomado(r.value(i++));
    return f;
}

QList<db::Statement> SentenciasCobrosPrimerPago(const MovimientoPrimerPago& m, const FoliosPrimerPago& f) {
    QList<db::Statement> l;
    if (m.filas.reporte && f.f1) l << insertarCobro(m, *f.f1, m.filas.importeReporte, 2);
    if (m.filas.principal && f.f2) l << insertarCobro(m, *f.f2, m.filas.importePrincipal, 1);
    return l;
}

db::Statement SentenciaPrimerPagoPagado(const QString& credencial, qint64 idPrimerPago) {
    return {kSqlPagado, {credencial.trimmed(), idPrimerPago}};
}

db::Statement SentenciaCubiertoPrimerPago(const QString& credencial) { return {kSqlCubierto, {credencial.trimmed()}}; }

FoliosPrimerPago GrabarPrimerPago(db::Connection& c, const MovimientoPrimerPago& m, qint64 idPrimerPago,
                                  bool saldado, const std::function<void(const FoliosPrimerPago&)>& dibujar) {
    db::Transaction tx(c);
    const FoliosPrimerPago f = FoliosDe(m, c.batch(SentenciasFoliosPrimerPago(c, m)), 0);
    if (dibujar) dibujar(f);
    QList<db::Statement> escribir = SentenciasCobrosPrimerPago(m, f);
    // The obligation is settled in the same transaction as the payment that settles it.
    if (saldado) escribir << SentenciaPrimerPagoPagado(m.credencial, idPrimerPago);
    tx.commitWith(escribir);
    return f;
}

// ---- the receipt -------------------------------------------------------------

ImporteConIva DesglosarIva(qint64 pesos, Money iva) {
    // In thousandths of a peso: the amount / (1 + iva / 100), three decimals.
    const qint64 tasa = iva.centavos();  // percent in hundredths
    const qint64 subtotalMilesimas = dividirRedondeoPar(pesos * 1000 * 10000, 10000 + tasa);
    const qint64 ivaMilesimas = pesos * 1000 - subtotalMilesimas;
    ImporteConIva r;
    r.subtotal = formatoImporte(dividirRedondeoPar(subtotalMilesimas, 10), QStringLiteral("0.00"));
    r.iva = tasa == 0 ? QStringLiteral("0")
                      : formatoImporte(dividirRedondeoPar(ivaMilesimas, 10), QStringLiteral("0,0.00"));
    return r;
}

db::Statement SentenciaIva() { return {kSqlIva, {}}; }

Money IvaDe(const db::Recordset& rows) {
    if (rows.empty()) return Money();
    return Money::centavos(db::centavosFromVariant(rows.value(0, 0)));
}

void dibujarReciboPrimerPago(print::Printer& p, const LineasRazon& razon, Money iva, const ReciboPrimerPago& r) {
    Recibo35 recibo(p, razon, Recibo35::Formato::centrado());
    recibo.encabezado();
    recibo.folio(r.folio);
    recibo.renglon(QStringLiteral("Credencial:  ") + r.credencial);
    recibo.renglon(r.alumno);
    recibo.renglon(QStringLiteral("Concepto: ") + r.concepto);
    recibo.renglon(QStringLiteral("Importe del Pago: $") + r.importe);
    const qint64 pesos = PesosDeEtiqueta(r.importe);
    const ImporteConIva desglose = DesglosarIva(pesos, iva);
    recibo.totales(desglose.subtotal, desglose.iva, r.importe, r.efectivo, r.cambio);
    recibo.renglonImporte(QStringLiteral("Adeudo Restante --->"), r.adeudoRestante);
    recibo.conLetra(r.conLetra);
    recibo.reglaCierre();
    recibo.pie(r.tipoFolio, r.fecha, r.operador);
}

qint64 PesosDeEtiqueta(const QString& texto) {
    QString t = texto.trimmed();
    t.remove(QLatin1Char(','));
    t.remove(QLatin1Char('$'));
    t = t.trimmed();
    const int punto = t.indexOf(QLatin1Char('.'));
    if (punto >= 0) t = t.left(punto);
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? n : 0;
}

QString PesosPunto00(qint64 pesos) { return QString::number(pesos) + QStringLiteral(".00"); }

}  // namespace kelba::tuition
