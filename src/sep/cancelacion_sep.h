#pragma once
// The cancellation of SEP payments (`sep`) and justifications
// (`justificasep`) of the operator's campus: the rows of a date range in one
// query with the students' names, and the cancellation of exactly the row a
// line shows (its key and campus), one row or a refusal.
#include "cashier/grabar_obra.h"
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "sep/justificasep.h"
#include "sep/pagos_sep.h"
#include "session/estacion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <stdexcept>
#include <variant>

namespace kelba::sep {

enum class TablaArancel { Pagos, Justificaciones };

// One line of the list.
struct LineaCancelacion {
    qint64 id = 0;           // the row key
    QString credencial;
    QString nombre;          // paternal, maternal surname and names; empty when the student is missing
    Money importe;
    qint64 folio = 0;
    QDate fecha;             // payments: bdfcob; justifications: bdfant
    QString area;            // the code stored
    int numCobro = 0;
    bool cancelada = false;
};

// The rows of campus `plantel` whose date (payments: bdfcob; justifications:
// the day recorded, bdfjus) lies between `desde` and `hasta`, both included,
// cancelled ones too, by that date and folio.
QList<LineaCancelacion> BuscarCancelables(db::Connection& c, TablaArancel t, int plantel, const QDate& desde,
                                          const QDate& hasta);

// The columns as the list shows them.
// The amount: Money::textoMonedaDosCifras ("$1,234.00").
QString TextoFechaArancel(const QDate& d);        // "dd/mm/yyyy"
// Payments: the instalment, a blank and the area's name ("2 Estilista
// Profesional"); justifications: the name alone. Blank for any other code.
QString TextoAreaArancel(TablaArancel t, const QString& area, int numCobro);

class CancelacionRechazada : public Negativa {
public:
    using Negativa::Negativa;
};

extern const QString kSinPermisoCancelacion;
// Sets `bdcanc` to 1 on the line's own row of the station's campus. Refused
// for an employee the console's filter keeps from the entry
// (PuedeOperarArancel), and when no row of that key and campus is left:
// nothing changed. Its commit is traced as "la cancelación del pago de
// arancel de $400.00 del alumno 250301A01 con el folio 12" (a justification's
// likewise). The body of the one call that runs a money save
// (cashier::GrabarObra).
db::Commit<std::monostate> CancelarLinea(db::SaveTx& t, TablaArancel tabla, const LineaCancelacion& l,
                                         const Estacion& estacion);

// What a cancellation writes, one work per table, for the one call that runs
// it; the line's own row is its subject (SujetoLinea). Its save keeps the row
// (DatosFilaArancel), and its mark the key of the row it cancelled: found
// recorded later, it stands while that row is still cancelled.
inline const cashier::TipoObra kObraCancelacionPagoArancel{
    QStringLiteral("cancelacion-pago-arancel"), QStringLiteral("la cancelación del pago de arancel"),
    QStringLiteral("cancélalo de nuevo"), VigenteCancelacionPagoArancel, {}, {},
    db::MarkColumn{QStringLiteral("sep"), QStringLiteral("id")}};
inline const cashier::TipoObra kObraCancelacionJustificacionArancel{
    QStringLiteral("cancelacion-justificacion-arancel"), QStringLiteral("la cancelación de la justificación de arancel"),
    QStringLiteral("cancélala de nuevo"), VigenteCancelacionJustificacion, {}, {},
    db::MarkColumn{QStringLiteral("justificasep"), QStringLiteral("id")}};
const cashier::TipoObra& ObraCancelacionArancel(TablaArancel t);
// The line's row by its key and campus; its words name its folio and student.
cashier::Sujeto SujetoLinea(const LineaCancelacion& l, int plantel);
// The cancellation through the one call that settles what a lost answer left
// on the station first (cashier::GrabarObra): this line's cancellation found
// recorded is not written again; another's verdict is said before this one.
// `ventana`: the window that asks it (cashier::Obra::ventana; 0, none).
cashier::Desenlace<std::monostate> CancelarArancel(db::Connection& c, TablaArancel t, const LineaCancelacion& l,
                                                   const Estacion& estacion, quint64 ventana);

}  // namespace kelba::sep
