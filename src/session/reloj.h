#pragma once
// The session clock. The working time is the server's time at the login plus
// the time elapsed since, measured on the workstation's monotonic clock (never
// its wall clock, which may be wrong or change), so that a row's time and
// shift are those of the moment it is recorded. The working date does not
// follow it: it changes only at the login and at the nightly re-read.
#include <QTime>
#include <functional>

namespace kelba {

// Sets the session time (datHoraActual) to `hora` and starts the clock from
// this moment: the login and the nightly re-read of the server clock.
void IniciarRelojSesion(const QTime& hora);
// Moves datHoraActual on by the whole seconds elapsed since it was last exact;
// past midnight it wraps to 00:00:00, the date staying as it is. Nothing
// happens while the clock is not running. Every console calls it from its
// one-second timer, and a window calls it before it stamps a row.
void AvanzarRelojSesion();
// The session time now (advances the clock first).
QTime HoraSesion();

// Milliseconds of the monotonic clock; tests install their own (nullptr puts
// the workstation's back).
void setRelojMonotonico(std::function<qint64()> ms);
qint64 RelojMonotonicoMs();

}  // namespace kelba
