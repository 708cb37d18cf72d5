#pragma once
// The weekly maintenance of every active campus for the school week that
// holds a date. The administrative console starts it on Saturday night and
// from its about box; the enrolment life-cycle subsystem provides it and
// installs it here at start-up. Until one is installed it is not available.
#include <QDate>
#include <functional>

namespace kelba {

// Runs the maintenance for `fecha` and shows its own messages (its closing
// message included). True when it ran to its end; false, or an exception,
// when it did not.
using FuncionMantenimiento = std::function<bool(const QDate& fecha)>;

// Installs it (an empty function: none).
void setIniciarMantenimiento(FuncionMantenimiento f);
bool MantenimientoDisponible();

// What the caller learns of a run.
enum class ResultadoMantenimiento { Terminado, NoTerminado, NoDisponible, EnCurso };
// Runs the installed maintenance. A run asked for while another is still
// going (a nested event loop) is refused, never started twice. Exceptions of
// the maintenance reach the caller.
ResultadoMantenimiento EjecutarMantenimiento(const QDate& fecha);

// The words shown where the maintenance is not available yet.
QString TextoMantenimientoNoDisponible();

}  // namespace kelba
