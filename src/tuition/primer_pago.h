#pragma once
// The first payment of a student: the enrolment fee, the first week of
// tuition and the campus registration amount ("Reporte"), paid at once or in
// several payments, each recorded as one or two 'CPCI' rows of `cobros`
// under folios of their own, with its receipt. Plain rules and statements
// over a connection; the dialog frmEfectivoInscrip and the new-student save
// call them.
#include "cashier/concepto_recibo.h"
#include "cashier/efectivo.h"
#include "cashier/grabar_obra.h"
#include "tuition/cobros_tabla.h"
#include "cashier/guardia_pagos.h"
#include "cashier/recibo35.h"
#include "core/iva.h"
#include "core/money.h"
#include "platform/db/db.h"
#include "session/estacion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace kelba::tuition {

// What a first payment still owes, like with like: what is due (the
// registration amount "Reporte" when the enrolment had one, the inscription
// and the first week's tuition, as the enrolment agreed them) against what
// was paid toward it (the student's live 'CPCI' rows, the "Reporte" row
// included). The dialog, the look-up flow's save (re-read in its
// transaction), the new student's save and the payment card judge by it
// alone: an obligation is settled only when the money paid toward it covers
// what is due. What is due never follows a later change of his fees: a
// tuition changed after he enrolled changes his weeks, not his first payment.
struct SaldoPrimerPago {
    Money registro;     // "Reporte"
    Money inscripcion;
    Money colegiatura;  // the first week
    Money cubierto;     // already paid ('CPCI' rows of the student)
    // In whole pesos, as the dialog charges them: the amounts due without
    // their centavos, what was paid rounded to the peso.
    static SaldoPrimerPago enPesos(Money registro, Money inscripcion, Money colegiatura, Money cubierto);
    // The same of an obligation that holds what was agreed for the
    // inscription and the first week together (`PrimerPago`.`cantPagar`):
    // the inscription as the enrolment holds it (never above the agreed
    // sum), the first week what the agreement leaves beside it.
    static SaldoPrimerPago acordado(Money registro, Money inscripcionYSemana, Money inscripcion, Money cubierto);
    Money debido() const { return registro + inscripcion + colegiatura; }
    // May be below zero when more was paid than is due.
    Money adeudo() const { return debido() - cubierto; }
    // Whether a payment of `abono` leaves nothing owed.
    bool saldadoCon(Money abono) const { return adeudo() - abono <= Money(); }
};

// What a student owes of his first payment, read as the rule takes it: his
// registration amount (`academia`.bdRegistro), what his latest obligation
// agreed (`PrimerPago`.cantPagar, the obligation the cashier's header and the
// cancellation take), and the sum of his 'CPCI' rows, one statement for any
// flight; Null amounts as 0. A student without an obligation row (stored
// before the obligations were kept) owes his enrolment's fees as they stand
// (bdInscrip, bdcole). No row without an `academia` row.
db::Statement SentenciaSaldoPrimerPago(const QString& credencial);
// Its answer; nullopt without a row.
std::optional<SaldoPrimerPago> SaldoDe(const db::Recordset& r);

// The rows one payment writes. The "Reporte" row (the registration amount) is
// due with the first payment of a new student (nothing covered yet, a minimum
// above 0); the main row whenever something is covered already, there is no
// minimum, or the payment exceeds it. A payment exactly equal to the minimum
// writes the "Reporte" row alone.
struct FilasPrimerPago {
    bool reporte = false;
    Money importeReporte;
    bool principal = false;
    Money importePrincipal;
    // What the rows written take in.
    Money total() const {
        return (reporte ? importeReporte : Money()) + (principal ? importePrincipal : Money());
    }
};
FilasPrimerPago RepartirPrimerPago(Money cubierto, Money minimo, Money abono);

// One payment as it is recorded.
struct MovimientoPrimerPago {
    QString credencial;
    int plantel = 0;        // intPlantelAlumno, not the station's: folio counters, bdplan, receipt header
    Estacion estacion;      // who, the working date and the time
    int tipoFolio = 0;      // bytTipoFolio, of the dialog's opening, not the station's
    int turno = 0;          // bytTurno, likewise
    int anioVig = 0;        // strAnioVig
    int semanaCob = 0;      // strSemanaCob
    bool folioIns = true;   // bolTiRP: the main row under folioIns, else under bdfoli<type>
    FilasPrimerPago filas;
};

// The folios a payment took: F1 of the "Reporte" row, F2 of the main row.
struct FoliosPrimerPago {
    std::optional<qint64> f1, f2;
};

// The statements that take the payment's folios, F1 first, inside the
// caller's transaction (so that F2 = F1 + 1 when both use bdfoli<type>).
QList<db::Statement> SentenciasFoliosPrimerPago(const db::Connection& c, const MovimientoPrimerPago& m);
// The folios from the results of those statements, starting at `desde`.
FoliosPrimerPago FoliosDe(const MovimientoPrimerPago& m, const QList<db::StatementResult>& r, int desde);
// The receipt a payment's rows make under those folios, as its save keeps it
// for the look-up of its work: the main row's when it wrote one, else the
// "Reporte" row's; nullopt when it took no folio.
std::optional<cashier::ReciboCobros> ReciboCobrosPrimerPago(const MovimientoPrimerPago& m, const FoliosPrimerPago& f);
// The 'CPCI' rows of the payment under its folios.
QList<db::Statement> SentenciasCobrosPrimerPago(const MovimientoPrimerPago& m, const FoliosPrimerPago& f);
// Marks the student's first-payment obligation paid.
db::Statement SentenciaPrimerPagoPagado(const QString& credencial, qint64 idPrimerPago);

// The weeks a payment writes, for the paid-week guard: its first-payment
// week, once per row.
QList<cashier::SemanaNueva> SemanasPrimerPago(const MovimientoPrimerPago& m);

// A payment of the tuition cashier's lookup flow, as the body of the one call
// that runs a money save (cashier::GrabarObra, which owns the transaction):
// the paid-week guard (the student held and read again: refused when his
// first-payment week holds a payment other than first-payment rows, or when
// his rows changed since `visto`, what the dialog read of him), what he owes
// read again under that hold (SaldoPrimerPago: a payment above it is refused,
// cashier::PagoRechazado with kAdeudoPrimerPagoCambio), the folios, the rows
// and, when the payment leaves nothing owed by that same rule, the obligation
// marked paid. `alDibujar` runs with the folios before the commit (the
// receipts are drawn there and sent by the caller after it; a deadlock or
// serialization failure runs the body once more, and `alDibujar` again: it
// draws afresh); a refusal
// (cashier::PagoRechazado: also a credential of no student, looked up before
// or not), a credential or amount its column cannot hold (ValorRechazado),
// or a failure anywhere leaves nothing written and no folio used. Should the
// answer to the commit be lost, its mark is looked for (db::Commit): found,
// the folios return as after any commit.
db::Commit<FoliosPrimerPago> GrabarPrimerPago(db::SaveTx& t, const MovimientoPrimerPago& m, qint64 idPrimerPago,
                                              const std::function<void(const FoliosPrimerPago&)>& alDibujar = {},
                                              const std::optional<cashier::PagosAlumno>& visto = std::nullopt);
// A first payment's failure (the dialog's and the new-student save's) as its
// rule shows it: the reason in its own box, then this sentence in another,
// whatever the reason says.
QList<cashier::Caja> CajasErrorAlGrabarPago();
inline const QString kErrorAlGrabarPago = QStringLiteral(
    "Se produjo un error, no se grabo ningun registro, intente nuevamente, si el error persiste reportelo...");
// What a first payment writes, for the one call that runs it
// (cashier/grabar_obra.h): the subject is the student who pays, the work
// its amount (TrabajoPrimerPago); found not recorded, a first payment of his
// taken since is looked for (PrimerPagoHechoDespues).
inline const cashier::TipoObra kObraPrimerPago{QStringLiteral("primer-pago"), QStringLiteral("el primer pago"),
                                               QStringLiteral("cóbralo de nuevo"), VigenteRecibo, {},
                                               PrimerPagoHechoDespues, std::nullopt,
                                               cashier::TipoObra::AlRepetir::Pregunta};
QString TrabajoPrimerPago(const MovimientoPrimerPago& m);
// The same in the operator's words (cashier::Obra::trabajoTexto): "por $300.00".
QString TextoTrabajoPrimerPago(const MovimientoPrimerPago& m);
inline const QString kAdeudoPrimerPagoCambio =
    QStringLiteral("Lo que el alumno debe de su inscripción y primera colegiatura cambió desde que se consultó; "
                   "no se grabó nada. Búscalo de nuevo.");

// An obligation whose rows already cover what is due, marked paid: the
// student held, what he owes read again under the hold and judged by
// SaldoPrimerPago, in one transaction. Marks nothing (false) while anything
// is owed.
bool CerrarPrimerPagoCubierto(db::Connection& c, const QString& credencial, qint64 idPrimerPago);

// ---- the receipt -------------------------------------------------------------

// One receipt of a payment. The payment's receipt prints its amounts "0.00";
// the "Reporte" receipt prints the registration amount "0,0.00", as the
// enrolment shows it. The amount in words is the amount's.
struct ReciboPrimerPago {
    QString credencial;
    QString concepto;       // "Inscrip. y/o 1er. Coleg." or "Reporte Efectivo Alta."
    QString folio;          // may be empty
    QString alumno;
    Money importe;
    Money efectivo;
    Money cambio;
    Money adeudoRestante;   // what remains owed after the payment
    int tipoFolio = 0;
    QDate fecha;
    QString operador;       // strNombreUsuario
};
inline const QString kConceptoPrimerPago = cashier::ConceptoRecibo(cashier::ClaseTotales::PrimerPago);
inline const QString kConceptoReporte = cashier::ConceptoRecibo(cashier::ClaseTotales::Reporte);

// A first payment the operator accepted, as the dialog hands it to whoever
// records it.
struct PagoAceptado {
    Money abono;       // txtAbono
    Money efectivo;    // txtefec
    Money minimo;      // the registration amount
    Money cubierto;
    Money adeudo;      // before this payment
    FilasPrimerPago filas;
    QString credencial, alumno;
    int tipoFolio = 0;
    int turno = 0;
    Money cambio() const { return cashier::Cambio(efectivo, abono); }
    // What remains owed after it, never below zero.
    Money porCubrir() const { return adeudo > abono ? adeudo - abono : Money(); }
};

// The receipts of an accepted payment under the folios it took: A for the
// payment (empty folio without a main row), then B for the "Reporte" row.
QList<ReciboPrimerPago> RecibosDePago(const PagoAceptado& p, const FoliosPrimerPago& f);

// Draws the receipt on the 35-column frame with the campus lines of the
// student's campus, its totals split at the rate of `iva` (`tasa`, to the
// hundredth); the caller sends it (endDoc) after the commit.
void dibujarReciboPrimerPago(print::Printer& p, const LineasRazon& razon, TasaIva tasa, const ReciboPrimerPago& r);


}  // namespace kelba::tuition
