/*
 * Handles the first payment (CPCI) of a student. It reads what he owes for registration, enrolment
 * and first week, either from his academia amounts or from his latest agreed PrimerPago. It splits
 * a payment into an optional "Reporte" row and a principal row, takes a folio for each and writes
 * the cobros rows. It marks the agreement paid when the payment settles it. GrabarPrimerPago reads
 * everything in one flight under the student lock: guard rows, balance, earlier rows, folios. It
 * then checks, lets the caller draw, and returns a known commit. Agreements already covered are
 * closed in their own transaction, and the receipts are built and drawn here.
 */
#include "tuition/primer_pago.h"

#include "cashier/datos_obra.h"
#include "cashier/totales_recibo.h"
#include "core/formato.h"
#include "core/limites.h"
#include "platform/db/retry.h"
#include "server/folios.h"
#include "server/marca_factura.h"
#include "session/sesion.h"
#include "tuition/cobros.h"

#include <algorithm>

namespace kelba::tuition {

namespace {
const QString kSqlPagado =
    QStringLiteral("UPDATE PrimerPago SET bolPagado = 1 WHERE CredAlum = ? AND IdPrimerPago = ?");
// Abonado sums every CPCI row of the student. The LEFT JOIN ON 1 = 1 attaches his highest-id
// PrimerPago or nulls. The credential is bound three times.
const QString kSqlSaldo = QStringLiteral(
    "SELECT a.bdRegistro, a.bdInscrip, a.bdcole, pp.IdPrimerPago, pp.cantPagar, "
    "(SELECT SUM(bdimpc) FROM cobros WHERE bdcome = 'CPCI' AND bdcred = ?) AS Abonado "
    "FROM academia a "
    "LEFT JOIN (SELECT IdPrimerPago, cantPagar FROM PrimerPago WHERE CredAlum = ? "
    "ORDER BY IdPrimerPago DESC LIMIT 1) pp ON 1 = 1 "
    "WHERE a.bdcred = ?");

QString columnaPrincipal(const MovimientoPrimerPago& m) {
    // An enrolment-folio payment takes its folio from `folioIns`; any other takes it from the
    // column of its folio type.
    return m.folioIns ? QStringLiteral("folioIns") : server::columnaFolioTipo(m.tipoFolio);
}

FilaCobro filaPrimerPago(const MovimientoPrimerPago& m, qint64 folio, const QString& serie, Money importe, int fact) {
    return {.bdfoli = folio, .bdcome = codigo::CPCI, .bdfcob = m.estacion.fecha, .bdhcob = m.estacion.hora,
            .bdtipo = m.tipoFolio, .bdturn = m.turno, .bdimpc = importe, .bdusua = m.estacion.usuario,
            .bdspag = m.semanaCob, .bdcred = m.credencial.trimmed(), .bdavig = m.anioVig, .bdplan = m.plantel,
            .bdfact = fact, .bdserie = serie};
}

// What a payment's save says it wrote should the answer to its commit be
// lost, and what it returns once that is known recorded: its folios; a doubt
// settled later asks whether its receipt still stands.
db::Commit<FoliosPrimerPago> huellaPrimerPago(const MovimientoPrimerPago& m, const FoliosPrimerPago& f,
                                              QList<db::Statement> escribir, const db::Recordset& previas) {
    // The commit's mark is the receipt's folio, or "0" when no folio was taken.
    const std::optional<cashier::ReciboCobros> recibo = ReciboCobrosPrimerPago(m, f);
    db::Commit<FoliosPrimerPago> k = db::Commit<FoliosPrimerPago>::known(
        QStringLiteral("el primer pago de %1 del alumno %2").arg(m.filas.total().textoMoneda(), m.credencial.trimmed()), f,
        std::move(escribir), QString::number(recibo ? recibo->folio : 0));
    if (recibo) {
        k.data = cashier::DatosDeRecibo(*recibo);
        // Found not recorded, a first payment of his taken since (never one
        // there before it: the enrolment's, an earlier part) is said so.
        cashier::AnotarPrevias(k.data, previas);
    }
    return k;
}

}  // namespace

std::optional<cashier::ReciboCobros> ReciboCobrosPrimerPago(const MovimientoPrimerPago& m, const FoliosPrimerPago& f) {
    // The principal row's folio names the receipt when there is one; otherwise the "Reporte" folio
    // does, and with neither there is no receipt.
    const bool principal = m.filas.principal && f.f2;
    const std::optional<qint64> folio = principal ? f.f2 : f.f1;
    if (!folio) return std::nullopt;
    return cashier::ReciboCobros{m.plantel, *folio, m.tipoFolio, cashier::ClaseRecibo::PrimerPago,
                                 principal ? columnaPrincipal(m) : server::columnaFolioTipo(m.tipoFolio),
                                 m.credencial.trimmed()};
}

SaldoPrimerPago SaldoPrimerPago::enPesos(Money registro, Money inscripcion, Money colegiatura, Money cubierto) {
    // Prices drop their cents, and what is covered is rounded to whole pesos.
    return {registro.sinCentavos(), inscripcion.sinCentavos(), colegiatura.sinCentavos(), cubierto.redondeadoAPesos()};
}

SaldoPrimerPago SaldoPrimerPago::acordado(Money registro, Money inscripcionYSemana, Money inscripcion,
                                          Money cubierto) {
    // The agreed amount, without cents and never below zero, is split: enrolment clamped into it
    // and the week taking the rest. For example, 1500.40 agreed with 900 enrolment gives 900 and
    // 600, while 2000 enrolment gives 1500 and 0.
    const Money total = std::max(Money(), inscripcionYSemana.sinCentavos());
    const Money ins = std::clamp(inscripcion.sinCentavos(), Money(), total);
    return {registro.sinCentavos(), ins, total - ins, cubierto.redondeadoAPesos()};
}

db::Statement SentenciaSaldoPrimerPago(const QString& credencial) {
    const QString cred = credencial.trimmed();
    return {kSqlSaldo, {cred, cred, cred}};
}

// No academia row gives nullopt, and any null amount reads as zero. A null IdPrimerPago means no
// agreement, so the academia prices apply.
std::optional<SaldoPrimerPago> SaldoDe(const db::Recordset& r) {
    if (r.empty()) return std::nullopt;
    const auto importe = [&r](const char* col) {
        const QString c = QLatin1String(col);
        return r.isNull(c) ? Money() : r.money(c);
    };
    if (r.isNull(QStringLiteral("IdPrimerPago")))
        return SaldoPrimerPago::enPesos(importe("bdRegistro"), importe("bdInscrip"), importe("bdcole"),
                                        importe("Abonado"));
    return SaldoPrimerPago::acordado(importe("bdRegistro"), importe("cantPagar"), importe("bdInscrip"),
                                     importe("Abonado"));
}

// For example, with nothing covered and a minimum of 300, paying 1000 gives a Reporte of 300 and a
// principal of 700, while paying 300 gives only the Reporte. With something covered or no minimum,
// the whole payment is the principal.
FilasPrimerPago RepartirPrimerPago(Money cubierto, Money minimo, Money abono) {
    FilasPrimerPago f;
    f.reporte = cubierto.esCero() && minimo > Money();
    if (f.reporte) f.importeReporte = minimo;
    f.principal = cubierto > Money() || minimo.esCero() || abono > minimo;
    if (f.principal) f.importePrincipal = f.reporte ? abono - minimo : abono;
    return f;
}

// The order, Reporte then principal, must match the order in which FoliosDe reads the results.
QList<db::Statement> SentenciasFoliosPrimerPago(const db::Connection& c, const MovimientoPrimerPago& m) {
    QList<db::Statement> l;
    if (m.filas.reporte)
        l << server::sentenciaSiguienteFolio(c, m.plantel, server::columnaFolioTipo(m.tipoFolio));
    if (m.filas.principal) l << server::sentenciaSiguienteFolio(c, m.plantel, columnaPrincipal(m));
    return l;
}

// `desde` is the index of the first folio result in the batch.
FoliosPrimerPago FoliosDe(const MovimientoPrimerPago& m, const QList<db::StatementResult>& r, int desde) {
    FoliosPrimerPago f;
    int i = desde;
    if (m.filas.reporte) f.f1 = server::folioTomado(r.value(i++));
    if (m.filas.principal) f.f2 = server::folioTomado(r.value(i++));
    return f;
}

// A row is written only for a folio actually taken; the Reporte carries the registration invoice
// mark and the principal the ordinary one.
QList<db::Statement> SentenciasCobrosPrimerPago(const MovimientoPrimerPago& m, const FoliosPrimerPago& f) {
    QList<FilaCobro> filas;
    if (m.filas.reporte && f.f1)
        filas << filaPrimerPago(m, *f.f1, server::columnaFolioTipo(m.tipoFolio), m.filas.importeReporte,
                                server::factura::Registro);
    if (m.filas.principal && f.f2)
        filas << filaPrimerPago(m, *f.f2, columnaPrincipal(m), m.filas.importePrincipal, server::factura::Ordinaria);
    if (filas.isEmpty()) return {};
    return SentenciasInsertarCobros(filas);
}

db::Statement SentenciaPrimerPagoPagado(const QString& credencial, qint64 idPrimerPago) {
    return {kSqlPagado, {credencial.trimmed(), idPrimerPago}};
}


// One guard entry per row, so the same week appears twice when both rows are written.
QList<cashier::SemanaNueva> SemanasPrimerPago(const MovimientoPrimerPago& m) {
    QList<cashier::SemanaNueva> l;
    const cashier::SemanaNueva semana{m.anioVig, m.semanaCob, codigo::CPCI};
    if (m.filas.reporte) l << semana;
    if (m.filas.principal) l << semana;
    return l;
}

db::Commit<FoliosPrimerPago> GrabarPrimerPago(db::SaveTx& t, const MovimientoPrimerPago& m, qint64 idPrimerPago,
                                              const std::function<void(const FoliosPrimerPago&)>& alDibujar,
                                              const std::optional<cashier::PagosAlumno>& visto) {
    // Text and amount limits are checked before anything is read.
    RevisarTexto(QStringLiteral("Credencial"), m.credencial.trimmed(), 9);
    if (m.filas.reporte) RevisarImporte(QStringLiteral("Reporte"), m.filas.importeReporte, true);
    if (m.filas.principal) RevisarImporte(QStringLiteral("Importe"), m.filas.importePrincipal, true);
    // The student held and read again, what he owes read under that hold,
    // then the folios: one flight. A credential of no student is refused
    // there, before anything is drawn.
    QList<db::Statement> lecturas = cashier::SentenciasPagos(t.connection(), m.credencial, cashier::Bloqueo::Alumno);
    // Batch layout: guard rows from 0, then the balance at iSaldo, the earlier rows at iPrevias,
    // and the folios from iPrevias + 1.
    const int iSaldo = int(lecturas.size());
    lecturas << SentenciaSaldoPrimerPago(m.credencial);
    const int iPrevias = int(lecturas.size());
    lecturas << SentenciaFilasPrimerPago(m.credencial.trimmed());
    lecturas << SentenciasFoliosPrimerPago(t.connection(), m);
    const QList<db::StatementResult> r = t.batch(lecturas);
    cashier::ExigirPagos(cashier::PagosDe(m.credencial, r, 0), SemanasPrimerPago(m), visto);
    // What the payment takes in never goes beyond what is owed now.
    const SaldoPrimerPago saldo = SaldoDe(r.value(iSaldo).rows).value_or(SaldoPrimerPago{});
    if (m.filas.total() > saldo.adeudo()) throw cashier::PagoRechazado(kAdeudoPrimerPagoCambio);
    const FoliosPrimerPago f = FoliosDe(m, r, iPrevias + 1);
    // The caller draws with the folios before the writes are built and committed.
    if (alDibujar) alDibujar(f);
    QList<db::Statement> escribir = SentenciasCobrosPrimerPago(m, f);
    // Settled in the same transaction as the payment that settles it, by the same rule.
    if (saldo.saldadoCon(m.filas.total())) escribir << SentenciaPrimerPagoPagado(m.credencial, idPrimerPago);
    return huellaPrimerPago(m, f, escribir, r.value(iPrevias).rows);
}

// TrabajoPrimerPago gives the plain decimal amount; TextoTrabajoPrimerPago below gives the
// money-formatted one.
QString TrabajoPrimerPago(const MovimientoPrimerPago& m) { return QStringLiteral("por ") + m.filas.total().decimal(); }
QString TextoTrabajoPrimerPago(const MovimientoPrimerPago& m) {
    return QStringLiteral("por ") + m.filas.total().textoMoneda();
}

bool CerrarPrimerPagoCubierto(db::Connection& c, const QString& credencial, qint64 idPrimerPago) {
    // Retried once on a conflict. With no balance row or anything still owed, it rolls back and
    // returns false; otherwise the mark commits and it returns true.
    return db::retryOnceOnConflict(c, [&] {
        db::Transaction tx(c);
        QList<db::Statement> lecturas = cashier::SentenciasPagos(c, credencial, cashier::Bloqueo::Alumno);
        const int iSaldo = int(lecturas.size());
        lecturas << SentenciaSaldoPrimerPago(credencial);
        const QList<db::StatementResult> r = c.batch(lecturas);
        const std::optional<SaldoPrimerPago> saldo = SaldoDe(r.value(iSaldo).rows);
        if (!saldo || saldo->adeudo() > Money()) {
            tx.rollback();
            return false;
        }
        tx.commitWith({SentenciaPrimerPagoPagado(credencial, idPrimerPago)});
        return true;
    });
}

// ---- the receipt -------------------------------------------------------------

void dibujarReciboPrimerPago(print::Printer& p, const LineasRazon& razon, TasaIva tasa, const ReciboPrimerPago& r) {
    // The payment's receipt and the registration's "Reporte" may share a
    // folio (or have none): each is named after what it is.
    const cashier::ClaseTotales clase =
        r.concepto == kConceptoReporte ? cashier::ClaseTotales::Reporte : cashier::ClaseTotales::PrimerPago;
    Recibo35 recibo(p, razon, Recibo35::Formato::centrado(), cashier::DocumentoRecibo(clase), r.credencial);
    recibo.encabezado();
    recibo.folio(r.folio);
    recibo.renglon(QStringLiteral("Credencial:  ") + r.credencial);
    recibo.renglon(r.alumno);
    recibo.renglon(QStringLiteral("Concepto: ") + r.concepto);
    // The "Reporte" receipt writes its amounts as the enrolment shows them.
    const cashier::TotalesRecibo t =
        cashier::totalesRecibo(clase, r.importe, tasa, cashier::FilasEfectivo::pago(r.efectivo, r.cambio));
    recibo.renglon(QStringLiteral("Importe del Pago: $") + t.textoTotal);
    recibo.totales(t);
    // The remaining debt is printed with two decimals.
    recibo.renglonImporte(QStringLiteral("Adeudo Restante --->"), r.adeudoRestante.formato(QStringLiteral("0.00")));
    recibo.conLetra(t.conLetra());
    recibo.reglaCierre();
    recibo.pie(r.tipoFolio, r.fecha, r.operador);
}

// The principal receipt always comes first, with an empty folio when none was taken. The Reporte
// receipt follows only with its own folio, for the minimum, paid exactly and with no change.
QList<ReciboPrimerPago> RecibosDePago(const PagoAceptado& p, const FoliosPrimerPago& f) {
    const Sesion& s = sesion();
    QList<ReciboPrimerPago> l;
    ReciboPrimerPago a;
    a.credencial = p.credencial;
    a.concepto = kConceptoPrimerPago;
    a.folio = f.f2 ? QString::number(*f.f2) : QString();
    a.alumno = p.alumno;
    a.importe = p.abono;
    a.efectivo = p.efectivo;
    a.cambio = p.cambio();
    a.adeudoRestante = p.porCubrir();
    a.tipoFolio = p.tipoFolio;
    a.fecha = s.datFechaActual;
    a.operador = s.strNombreUsuario;
    l << a;
    if (f.f1) {
        ReciboPrimerPago b = a;
        b.concepto = kConceptoReporte;
        b.folio = QString::number(*f.f1);
        b.importe = p.minimo;
        b.efectivo = p.minimo;
        b.cambio = Money();
        l << b;
    }
    return l;
}

QList<cashier::Caja> CajasErrorAlGrabarPago() {
    // The first box's text is the bare "%1", followed by the fixed error box.
    return {{QStringLiteral("%1"), ui::Icon::Critical, QStringLiteral("¡Error!")},
            {kErrorAlGrabarPago, ui::Icon::Critical, QStringLiteral("Error")}};
}

}  // namespace kelba::tuition
