// "mantenimiento FECHA": the weekly maintenance of every active campus for
// the school week of FECHA, for the night runs of a central server. One
// progress line per campus, then the run's summary; the exit status says
// whether every campus was done (a pass already running on another
// workstation: 1, nothing written).
#include "lifecycle/ventana_avance_mantenimiento.h"
#include "lifecycle/mantenimiento.h"
#include "tools/admin_commands.h"

#include <QTextStream>

namespace kelba::admin {

Comando comandoMantenimiento() {
    return {QStringLiteral("mantenimiento"),
            QStringLiteral("mantenimiento FECHA       mantenimiento semanal de los planteles activos (FECHA: AAAA-MM-DD)"),
            [](db::Connection& c, QStringList args) {
                QTextStream out(stdout), err(stderr);
                const QDate fecha = QDate::fromString(args.value(0), Qt::ISODate);
                if (!fecha.isValid()) {
                    err << "uso: mantenimiento AAAA-MM-DD\n";
                    return 2;
                }
                const lifecycle::ResumenMantenimiento r =
                    lifecycle::CorrerMantenimiento(c, fecha, [&out](const lifecycle::ProgresoMantenimiento& p) {
                        out << lifecycle::AvanceMantenimiento::texto(p) << "\n";
                        out.flush();
                    });
                if (!r.error.isEmpty()) {
                    err << r.error << "\n";
                    return 1;
                }
                for (const lifecycle::ResultadoPlantel& p : r.planteles)
                    if (p.realizado)
                        out << "Plantel " << p.plantel << ": " << p.alumnos << " alumnos, " << p.bajasSinPagos
                            << " bajas sin pagos, " << p.bajasAdeudo << " bajas por adeudo.\n";
                out << "Semana " << r.entrada.semana.semana << " de " << r.entrada.semana.anio << ".\n";
                out << "Resumen:\n";
                for (const QString& linea : r.resumen().mid(1)) out << linea << "\n";
                if (!r.completo()) {
                    err << r.textoFallas() << "\n";
                    return 1;
                }
                out << "Mantenimiento realizado correctamente.\n";
                return 0;
            }};
}

}  // namespace kelba::admin
