#pragma once
// Cancelling a receipt of the campus by its folio: tuition receipts (their
// rows become "CANCEL", the instalments they closed open again, a row of
// `cancelaciones`), first payments (their rows become "CANCCPCI", a row of
// `cancelaAbono`, the student's first-payment obligation unpaid again) and
// other-income receipts (their rows' Estatus becomes "CANCEL"). Each log row
// records the working date and time of the cancellation and the concept the
// receipt printed, which the week's cancellations report lists.
//
// A lookup finds the receipt and says what the window shows; the
// cancellation then acts on exactly that receipt in one transaction that
// reads again what the lookup decided on: when the receipt changed meanwhile
// (cancelled at another workstation, instalment applied) nothing is written.
#include "cashier/grabar_obra.h"
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "receipts/eleccion_recibo.h"
#include "session/estacion.h"
#include "studio/otros_ingresos_tabla.h"
#include "tuition/cobros_tabla.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <stdexcept>
#include <variant>

namespace kelba::receipts {

enum class ClaseRecibo { Colegiatura, PrimerPago, OtroIngreso };

// The receipt a lookup found.
struct ReciboACancelar {
    ClaseRecibo clase = ClaseRecibo::Colegiatura;
    int plantel = 0;
    qint64 folio = 0;
    // The receipt's own folio type (tuition: the one looked up with; first
    // payment: that of its latest row).
    int tipoFolio = 0;
    // The folio type of the session time when the folio was entered; the
    // first-payment log records it.
    int tipoFolioSesion = 0;
    // Tuition and first payment: the counter column that numbered it (empty
    // for rows that name none).
    QString serie;
    QString credencial;  // as its rows hold it
    // Tuition and first payment: the concept its paper printed
    // (ConceptoDeRecibo), which the cancellation's log records.
    QString concepto;
    QDate fechaCobro;
    QString alumno;       // surnames and names; empty without a student row
    Money total;
    int semanas = 0;      // tuition: the receipt's rows of the credential with an amount (shown)
    int filasCobro = 0;   // tuition: all the receipt's rows of the credential (cancelled)
    QList<qint64> filas;  // other income: the rows shown (OtrosIngresos.id)
};

// A lookup or a cancellation refused, with the operator's message; nothing
// was written.
class CancelacionRechazada : public Negativa {
public:
    using Negativa::Negativa;
};

namespace mensaje {
inline const QString kFolioNoExiste = QStringLiteral("no existe el folio, favor de verificar el numero");
inline const QString kPrimerPagoNoExiste =
    QStringLiteral("no existe el folio o ya fué cancelado, favor de verificar el numero");
inline const QString kYaCancelado = QStringLiteral("folio ya cancelado o abono aplicado a colegiatura total");
inline const QString kUnicoIngreso = QStringLiteral("No se puede realizar la cancelación, ya que es el unico ingreso");
inline const QString kSinPrimerPago = QStringLiteral(
    "El alumno no tiene registro de primer pago en este plantel; no se realizó la cancelación");
inline const QString kSinPermiso = QStringLiteral("No tienes permiso para cancelar recibos");
}  // namespace mensaje

// ---- lookups ---------------------------------------------------------------

// The tuition receipt `folio` of folio type `tipoFolio` at `plantel`: the
// rows of one series and student. Refused: no such folio; no receipt of it
// whose latest row lets it be cancelled (cancelled, a justified week, an
// instalment already applied); the receipt being the student's only income
// ("C", "CRA" or "CPCI" rows at any campus: exactly one). When the folio
// names several receipts that can be cancelled (two series, or two
// students), `elegir` is asked which, the latest first (ReciboNoElegido when
// it chose none).
ReciboACancelar BuscarCobro(db::Connection& c, int plantel, qint64 folio, int tipoFolio,
                            const ElegirRecibo& elegir = {});
// The first payment `folio` at `plantel`, whatever its folio type: the live
// "CPCI" rows of one series, student and type, its amount the sum of those
// rows (what the cancellation marks). Refused when there is none; several are
// offered to `elegir`, each named as its paper ("Inscrip. y/o 1er. Coleg.",
// "Reporte Efectivo Alta.").
ReciboACancelar BuscarPrimerPago(db::Connection& c, int plantel, qint64 folio, int tipoFolioSesion,
                                 const ElegirRecibo& elegir = {});
// The other-income receipt `folio` at `plantel`: the latest group of its
// valid rows (same date, time, week, credential, cashier, workstation and
// shift), with its total. Refused when the folio has no valid row.
ReciboACancelar BuscarOtroIngreso(db::Connection& c, int plantel, qint64 folio);

// ---- the cancellation ------------------------------------------------------

struct DatosCancelacion {
    Estacion estacion;   // the operator, the working date, the session time
    QString comentario;  // as typed
    // The window that asks it (cashier::Obra::ventana): it tells the verdict
    // of its cancellation left in doubt while it lives; 0, none.
    quint64 ventana = 0;
};

// Cancels the receipt found by a lookup, as the body of the one call that
// runs a money save (cashier::GrabarObra, which owns the transaction), or
// refuses (CancelacionRechazada) with nothing written: an operator whose role
// may not cancel receipts (PuedeCancelarRecibos of the request's station,
// mensaje::kSinPermiso), or a receipt that no longer stands as it was found.
// Database failures roll back and reach the caller. Its commit is traced as
// "la cancelación del recibo de $350.00 del alumno 210101E01 con el folio 40"
// (the first payment's, the other income's likewise).
db::Commit<std::monostate> Cancelar(db::SaveTx& t, const ReciboACancelar& r, const DatosCancelacion& d);
// The comment as the operator typed it, in the words Cancelar refuses it
// with: the window's check before its question, which Cancelar makes again.
std::optional<QString> DefectoComentarioCancelacion(const QString& comentario);

// What a cancellation writes, one work per kind of receipt, for the one call
// that runs it; the receipt (SujetoRecibo) is its subject. Its save keeps the
// receipt (cashier::DatosDeRecibo; other income: its rows,
// studio::DatosCancelacionOtroIngreso): found recorded later, it stands
// while every row of it is still cancelled.
inline const cashier::TipoObra kObraCancelacionCobro{
    QStringLiteral("cancelacion-recibo"), QStringLiteral("la cancelación del recibo"),
    QStringLiteral("cancélalo de nuevo"), tuition::VigenteCancelacionRecibo};
inline const cashier::TipoObra kObraCancelacionPrimerPago{
    QStringLiteral("cancelacion-primer-pago"), QStringLiteral("la cancelación del primer pago"),
    QStringLiteral("cancélalo de nuevo"), tuition::VigenteCancelacionRecibo};
inline const cashier::TipoObra kObraCancelacionOtroIngreso{
    QStringLiteral("cancelacion-otros-ingresos"), QStringLiteral("la cancelación del recibo de otros ingresos"),
    QStringLiteral("cancélalo de nuevo"), studio::VigenteCancelacionOtroIngreso};
const cashier::TipoObra& ObraCancelacion(ClaseRecibo clase);

// The cancellation through the one call that settles what a lost answer left
// on the request's station first (cashier::GrabarObra): this receipt's
// cancellation found recorded is not written again (YaGrabada); another
// receipt's verdict is said before this one is cancelled.
cashier::Desenlace<std::monostate> CancelarRecibo(db::Connection& c, const ReciboACancelar& r,
                                                  const DatosCancelacion& d);

// Whether the operator may cancel receipts: the administrative console
// offers its two cancellation items to the administrator, to role 600 (its
// "Otras Opciones" menu) and to role 800 with an employee number of 400 or
// more; never to a station that names no operator (EstacionConOperador).
bool PuedeCancelarRecibos(const Estacion& e);

// The statements the cancellation builds from parts (for the schema check).
QStringList SentenciasCancelacion();

}  // namespace kelba::receipts
