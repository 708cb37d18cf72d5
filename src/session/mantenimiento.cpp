/*
 * Holds the installed maintenance function and runs it through one guarded entry that reports
 * whether it is missing, already running, finished or stopped.
 */
#include "session/mantenimiento.h"

#include <QString>

namespace kelba {

namespace {
FuncionMantenimiento& instalada() {
    static FuncionMantenimiento f;
    return f;
}
bool enCurso = false;
}  // namespace

void setIniciarMantenimiento(FuncionMantenimiento f) { instalada() = std::move(f); }

bool MantenimientoDisponible() { return bool(instalada()); }

ResultadoMantenimiento EjecutarMantenimiento(const QDate& fecha) {
    if (!instalada()) return ResultadoMantenimiento::NoDisponible;
    if (enCurso) return ResultadoMantenimiento::EnCurso;
    // The guard's destructor clears the flag on a return and on an exception alike, so a failed
    // run does not block later ones.
    struct Marca {
        Marca() { enCurso = true; }
        ~Marca() { enCurso = false; }
    } marca;
    // The copy keeps the running function alive even if another is installed during the run.
    const FuncionMantenimiento f = instalada();
    return f(fecha) ? ResultadoMantenimiento::Terminado : ResultadoMantenimiento::NoTerminado;
}

QString TextoMantenimientoNoDisponible() {
    return QStringLiteral("El mantenimiento semanal todavía no está disponible en esta versión del programa; "
                          "no se realizó ningún mantenimiento.");
}

}  // namespace kelba
