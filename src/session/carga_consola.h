#pragma once
// The load step every console repeats: completes the session state after the
// login (workstation, school week and month of the working date, today's
// folio types and the campus settings).
#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <functional>

namespace kelba {

// How many years past the working date's year the calendar searches look
// before they give up.
inline constexpr int kAniosBusquedaCalendario = 2;

// Runs the step on the connection the login left open. When a calendar table
// is missing, the working date is in no calendar within the bound, or the
// campus settings row is missing or incomplete, the reason is shown
// ("Atención") and the result is false: the console must not open. Nothing of
// the session is changed then, apart from the folio types.
// `tambien` are reads of the console's own that go in the step's flight;
// their results are put in `suyos` (in order) when the step succeeds.
bool PasoCargaConsola(const QList<db::Statement>& tambien = {}, QList<db::StatementResult>* suyos = nullptr);

// What the step runs last once it succeeded, the session complete (the
// program settles here the saves in doubt the workstation keeps; this layer
// knows no cashier). An empty function: nothing.
void setTrasCargaConsola(std::function<void()> f);

// The consoles' first status panel: "Hoy es " + the working date
// ("dddd, dd mmmm yyyy") + "  Semana (" week ") Mes(" month ")".
QString TextoHoyConsola();

// The workstation's address: the first IPv4 address that is not a loopback
// one (127.0.0.1 when there is none).
QString DireccionIPLocal();
// The workstation's host name.
QString NombreEquipoLocal();

}  // namespace kelba
