#pragma once
// Other-income rows: the recording of a charge or a campus deposit under the
// campus's other-income folio, and the reads the cashier and the deposit
// windows make. Plain functions over a connection, so that several
// workstations (tests: threads) can record at once.
#include "cashier/grabar_obra.h"
#include "core/money.h"
#include "platform/db/db.h"
#include "session/estacion.h"
#include "studio/otros_ingresos_tabla.h"
#include "studio/recibo_otros_ingresos.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QTime>
#include <optional>

namespace kelba::studio {

inline const QString kColumnaFolioOtrosIngresos = QStringLiteral("FolioOtrosIngresos");

// One row to record: an other-income charge (credential of the student, or
// "0" for a named person) or a campus deposit (credential "0", TipoMovimiento 1).
struct MovimientoOtroIngreso {
    // Who records (UsuarioCobro), his workstation (PCCobro) and campus (a
    // charge goes into its own series only; a free campus charges students of
    // every campus), the working week (SemanaCobro), the session time (HoraCobro).
    Estacion estacion;
    QDate fecha;             // FechaCobro: the working date, or the day of the deposit
    QString credencial;      // student credential, or "0"
    Money importe;
    QString descripcion;     // DescripcionTexto, as typed
    int turno = 0;           // TurnoCobro: 0 morning, 1 afternoon, of the look-up or the capture, not the station's
    qint32 plantel = 0;      // PlantelId, and the campus whose folio is taken
    QString nombre;          // NombreLibre
    QString direccion;       // DireccionLibre
    QString telefono;        // TelefonoLibre
    QString rfc;             // RFCLibre
    QString ciudad;          // CiudadyEstadoLibre
    bool deposito = false;   // writes TipoMovimiento 1
    Money efectivo;          // the cash received, for the receipt: no column holds it
};

// What a charge or deposit recorded gives: its folio and the movement as it
// was recorded, which its receipt shows (never a box's text).
struct OtroIngresoGrabado {
    qint64 folio = 0;
    MovimientoOtroIngreso movimiento;
};

// Takes the next FolioOtrosIngresos of m.plantel and inserts the row, as the
// body of the one call that runs a money save (cashier::GrabarObra), its
// flight sent with the commit (one round trip); its result is the folio.
// On any failure nothing remains (no row, no advanced counter) and the error
// reaches the caller. Refused before anything is written: an amount of 0 or
// less or beyond the column, a text longer than its column or holding a NUL
// (ValorRechazado, naming the field), a charge (not a deposit) in another
// campus's series than the session's (ValorRechazado); and, by the flight
// itself, the charge of a student of another campus unless the campus is
// free (cashier::PlantelAjeno). A student's row is held from the flight's
// first statement on, so the counter, the row and the commit's mark all see
// one campus of his, whatever another station moves meanwhile; the mark
// takes its folio from the row written, so it stands exactly when the row does.
db::Commit<OtroIngresoGrabado> GrabarOtroIngreso(db::SaveTx& t, const MovimientoOtroIngreso& m);
// What the operator typed of it (the amount, the credential, the description
// and the person's data), refused in the save's own words (ValorRechazado):
// the windows' check before their question (cashier::Obra::revisar), which
// GrabarOtroIngreso makes again.
void RevisarCapturaOtroIngreso(const MovimientoOtroIngreso& m);

// A charge's receipt drawn again from the books, as the reprint draws it:
// the charge of campus `plantel` under `folio` (CargarFolioOtroIngreso), its
// student's credential and name (a credential of no student: "0" and the
// name the row holds), paid with its own amount and no change, marked when
// cancelled, printed by `operador`. nullopt: the campus has no such charge.
std::optional<ReciboOtrosIngresos> ReciboOtroIngresoDeLibros(db::Connection& c, qint32 plantel, qint64 folio,
                                                             const QString& operador);
// That receipt drawn for a charge found recorded with no paper kept (its
// folio came with its commit), the one paper of its verdict wherever it is
// told: the campus from the save's data (DatosReciboOtroIngreso), printed by
// whoever is at the station, whatever his role; the amount the books' now,
// the cash the save kept and the change handed then (that cash less what was
// charged then, cashier::datos::kImporte); nullopt when the charge or the
// campus's receipt lines are missing.
std::optional<cashier::PapelDeLibros> PapelOtroIngresoDeLibros(db::Connection& c, const QJsonObject& datos, qint64 folio);

// What a charge and a deposit write, for the one call that runs them
// (cashier::GrabarObra), and whose they are: a student's charge is his
// (cashier::SujetoAlumno), a named person's is that person's (the name
// folded: typed again in other capitals or accents it is the same person),
// a deposit is its campus's; its work is its amount and concept (and a
// deposit's day: TrabajoOtroIngreso; in the operator's words,
// TrabajoTextoOtroIngreso), so that another charge of the same student is
// another work. Found recorded (its folio came with its commit: no receipt
// drawn before), its receipt is drawn from the books at the verdict
// (PapelOtroIngresoDeLibros), wherever the verdict is told, at the window
// that made it too: one paper for one work. A deposit rung again with what
// one found recorded holds is asked about as a deposit, never a sale
// (cashier::TipoObra::Mostrador). Either stands while its row is not
// cancelled (a deposit's: VigenteDepositoOtroIngreso).
inline const cashier::TipoObra kObraCobroOtrosIngresos{QStringLiteral("cobro-otros-ingresos"),
                                                       QStringLiteral("el cobro de otros ingresos"),
                                                       QStringLiteral("cóbralo de nuevo"),
                                                       VigenteReciboOtroIngreso,
                                                       PapelOtroIngresoDeLibros,
                                                       {},
                                                       kFolioOtroIngreso,
                                                       cashier::TipoObra::AlRepetir::Pregunta};
inline const cashier::TipoObra kObraDepositoOtrosIngresos{QStringLiteral("deposito-otros-ingresos"),
                                                          QStringLiteral("el depósito"),
                                                          QStringLiteral("regístralo de nuevo"),
                                                          VigenteDepositoOtroIngreso,
                                                          {},
                                                          {},
                                                          kFolioOtroIngreso,
                                                          cashier::TipoObra::AlRepetir::NoPregunta,
                                                          cashier::TipoObra::Mostrador::Deposito};
cashier::Sujeto SujetoOtroIngreso(const MovimientoOtroIngreso& m);
// A charge or deposit is the one the operator rang (`captura`: the window's
// capture, cashier::CapturaDeVenta): other income is repeated in earnest (the
// same concept and amount charged twice), so its work is never its content
// alone; a walk-in's content (a named person's charge, a deposit's campus,
// day, amount and concept) is kept apart (ContenidoDeMostrador, for the
// question asked where the program cannot tell: the same rung again after a
// restart). Without a capture, its amount and concept (ContenidoOtroIngreso).
QString TrabajoOtroIngreso(const MovimientoOtroIngreso& m, const QString& captura);
QString ContenidoOtroIngreso(const MovimientoOtroIngreso& m);
QString ContenidoDeMostrador(const MovimientoOtroIngreso& m);
// "el concepto «Constancia» por $100.00" (a deposit: "… del 10/03/2025").
QString TrabajoTextoOtroIngreso(const MovimientoOtroIngreso& m);
// Said of a charge found recorded whose receipt could not be drawn from the
// books then (its campus's receipt lines missing, the read failed): who
// reprints it, true whatever the role of the one at the station.
inline const QString kSinPapelOtroIngreso =
    QStringLiteral("El recibo no se pudo imprimir ahora; se reimprime con el folio %1 desde el cobro de otros ingresos "
                   "(botón «Reimprimir», del administrador).");

// The student shown by the cashier's lookup.
struct AlumnoOtrosIngresos {
    QString bdcred;
    QString nombreAlumno;    // given names first, a blank between parts even where one is missing
    QString bdstat;          // name of the computing status
    Money bdcole;            // weekly tuition
    qint64 spag = 0;         // last week paid (0 without tuition rows)
    QVariant bdfcob;         // date of that payment, as the server returns it (Null without one)
    QDate fechaCobro;        // the same date read as a date
    qint32 bdplan = 0;       // campus of the student
};
// The student of a credential with the latest tuition row (highest year, then
// week); nullopt when there is no such student.
std::optional<AlumnoOtrosIngresos> BuscarAlumnoOtrosIngresos(db::Connection& c, const QString& credencial);
// The same read as a statement of a batch: the student store's one read of a
// student with his latest tuition row, which the SEP cashier sends too
// (`students::SentenciaAlumnoConUltimoCobro`); and the student from its rows,
// his name given names first.
db::Statement SentenciaAlumnoOtrosIngresos(const QString& credencial);
std::optional<AlumnoOtrosIngresos> AlumnoOtrosIngresosDe(db::Recordset r);

// Other-income history of a credential: every row it has, of any campus,
// kind and status (cancelled and justification rows too): folio, date,
// amount, week, concept, cashier. The campus rule applies to charging, not
// to the student's history.
db::Recordset HistorialOtrosIngresos(db::Connection& c, const QString& credencial);
// The same read as a statement of a flight.
db::Statement SentenciaHistorialOtrosIngresos(const QString& credencial);

// Deposits recorded for a campus (folio, deposit date, amount, description),
// cancelled ones included.
db::Recordset DepositosDePlantel(db::Connection& c, qint32 plantel);

}  // namespace kelba::studio
