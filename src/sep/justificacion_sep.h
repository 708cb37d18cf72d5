#pragma once
// The SEP justification (`frmjustisep`) without its window: the campus fee
// and the half a justification records, which options a student's live
// payments and justifications leave open, the folio (one sequence for every
// campus), who may justify or cancel, the look-up (student, schedule and live
// rows of the area in one flight) and the save (one transaction: the table
// held, the folio, the campus's receipt lines, the receipt drawn, the row
// sent with the commit).
#include "cashier/grabar_obra.h"
#include "cashier/recibo35.h"
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "server/estatus_alumno.h"
#include "sep/justificasep.h"
#include "session/estacion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kelba::print {
class Printer;
}

namespace kelba::sep {

// The campus fee as the window keeps it: `razon`.`bdsep` in whole pesos.
Money CuotaArancel(Money bdsep);
// The fee of campus `plantel` (`razon`.`bdsep`, whole pesos); 0 without a row.
Money CuotaDelPlantel(db::Connection& c, int plantel);
// What a justification records: half the fee in whole pesos, a half to the
// even peso (801 gives 400, 803 gives 402).
Money MitadCuota(Money cuota);

// One live payment (`sep`) or justification of the area looked up.
struct RenglonArancel {
    int numCobro = 0;
    Money importe;
};

// The window's two option frames: "Cantidad" (whole fee, half fee) and
// "Cobro" (first, second instalment), enabled and selected.
struct OpcionesJustificacion {
    bool costo1 = false;  // whole fee: starts disabled, never stays selected
    bool costo2 = true;   // half fee: always the one selected
    bool cobro1 = true;
    bool cobro2 = true;
    int cobro = 1;        // the instalment selected
    // Every option locked: nothing is left to justify in the area.
    bool nadaPorJustificar() const { return !costo1 && !costo2 && !cobro1 && !cobro2; }
    bool operator==(const OpcionesJustificacion&) const = default;
};
// The look-up's effect: the four options enabled (the selection kept), then
// row by row, with F the fee and H its recorded half: a first instalment of
// F, or a second of F or H, locks all four; a first instalment of H locks
// the whole fee and the first instalment and selects the second; any other
// amount changes nothing. Last, an enabled first instalment is selected.
OpcionesJustificacion OpcionesPorRenglones(OpcionesJustificacion antes, Money cuota,
                                           const QList<RenglonArancel>& renglones);
// The instalment's label on the receipt, four characters: "1er." or "2o. ".
QString EtiquetaCobro(int numCobro);

class JustificacionRechazada : public Negativa {
public:
    using Negativa::Negativa;
};

// The folio after the highest of every campus (1 on an empty table); one
// beyond the 32-bit range is refused.
qint64 SiguienteFolioJustificacion(std::optional<qint64> ultimo);

// Whether the employee reaches the SEP menu's justification and cancellation
// entries through the console's role filter: role 900, and 800 from employee
// number 400 on, never a station that names no operator (EstacionConOperador).
// The saves and the cancellations ask it in the action.
bool PuedeOperarArancel(const Estacion& e);
extern const QString kSinPermisoArancel;

// The student the look-up found.
struct AlumnoJustificacion {
    QString credencial;      // as stored, trimmed
    QString nombre;          // paternal and maternal surnames, given names
    QString horario;         // his own programme's schedule's text; empty without one
    std::optional<int> plantel;  // `academia`.`bdplan`
    server::Programa programa = server::Programa::Computacion;  // his own (students/programa_alumno.h)
};
struct ConsultaJustificacion {
    std::optional<AlumnoJustificacion> alumno;
    QList<RenglonArancel> renglones;  // live justifications, then live payments
};
// The student of a credential with his live justifications and payments of
// the area (any case), in one flight. No student: nothing else.
ConsultaJustificacion ConsultarJustificacion(db::Connection& c, const QString& credencial, const QString& area);

// A justification to record.
struct NuevaJustificacion {
    QString credencial;      // the student looked up
    QString area;            // "com", "ing", "est"
    int numCobro = 1;
    Money importe;           // whole pesos
    QString concepto;        // as typed
    QDate fechaCobro;        // the charge excused
    Estacion estacion;       // who, his role and campus, the working date and week, the session time
    // The window that asks it (cashier::Obra::ventana): it tells the verdict
    // of its justification left in doubt while it lives; 0, none.
    quint64 ventana = 0;
};
struct ResultadoJustificacion {
    JustificacionArancel fila;  // as recorded, its folio taken
    LineasRazon razon;          // the campus's receipt lines
};
// Checks the role, the credential and concept (not empty, within their
// columns), the area, the instalment and the amount (above 0), then, as the
// body of the one call that runs a money save (cashier::GrabarObra, which
// owns the transaction), holds the table and the counter rows a SEP payment holds (the
// student's campus and the operator's), reads the highest folio, the campus's
// receipt lines and fee, the student and his live justifications and
// payments of the area; refuses a credential of no student, an amount beyond
// the fee or other than half the fee (`MitadCuota`) or the whole fee (the
// only amounts that close an instalment), and an instalment that those rows no longer leave open (paid or
// justified, or the second while the first is open); takes the folio, runs
// `dentro` (the receipt is drawn there) and sends the row with the commit. A
// refusal throws JustificacionRechazada; any failure rolls back. Its commit
// is traced as "la justificación de arancel «est» de $400.00 del alumno
// 250301A01", with folio 1.
db::Commit<ResultadoJustificacion> GrabarJustificacionArancel(
    db::SaveTx& t, const NuevaJustificacion& j, const std::function<void(const ResultadoJustificacion&)>& dentro = {});
// The concept as the operator typed it, refused in the save's own words
// (JustificacionRechazada): checked before the window's question by the one
// call (JustificarArancel and SaldarJustificacionArancel: cashier::Obra::revisar),
// and again by GrabarJustificacionArancel.
void RevisarConceptoJustificacion(const NuevaJustificacion& j);

// What a justification writes, for the one call that runs it; its subject is
// the student (SujetoJustificacion), its work the area, instalment and amount
// (TrabajoJustificacion). Its save keeps the row it writes
// (DatosJustificacionArancel): found recorded later, it stands while that
// row is not cancelled.
inline const cashier::TipoObra kObraJustificacionArancel{
    QStringLiteral("justificacion-arancel"), QStringLiteral("la justificación de arancel"),
    QStringLiteral("justifícala de nuevo"), VigenteJustificacionArancel};
// The student by his credential, named with the area ("«est» del alumno
// 250301A01"); another instalment or area of his is another work.
cashier::Sujeto SujetoJustificacion(const NuevaJustificacion& j);
QString TrabajoJustificacion(const NuevaJustificacion& j);
// The justification through the one call that settles what a lost answer left
// on the request's station first (cashier::GrabarObra), then asks `antes`
// (the window's question; none: nothing asked): the receipt drawn in
// `dentro` on `recibo` is kept with a doubt and printed once it is known
// recorded; this instalment's justification found recorded is not written again.
cashier::Desenlace<ResultadoJustificacion> JustificarArancel(
    db::Connection& c, const NuevaJustificacion& j, print::Printer* recibo, const std::function<bool()>& antes = {},
    const std::function<void(const ResultadoJustificacion&)>& dentro = {});
// What a lost answer left on the station, settled as that justification
// would settle it, before the window's rule reads what it showed of the
// student: nullopt, go on; else how it ended (this same justification found
// recorded: YaGrabada; another work of his: Releer, said; NoGrabada, its
// words not said yet).
std::optional<cashier::Desenlace<ResultadoJustificacion>> SaldarJustificacionArancel(db::Connection& c,
                                                                                      const NuevaJustificacion& j);

}  // namespace kelba::sep
