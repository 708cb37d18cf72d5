/*
 * Advances the console's clock by one second per tick and decides from the new time what the
 * console does next. It rereads the server's time once at 23:40, starts maintenance when that
 * reading falls on a Saturday, and closes at 05:00. EstadoReloj carries the once-only flags
 * between ticks, and the caller supplies the server reading.
 */
#include "consoles/reloj_consola.h"

namespace kelba::consolas {

namespace {
QString hhmm(const QTime& t) { return t.toString(QStringLiteral("HH:mm")); }
}  // namespace

PasoReloj TickReloj(const QDate& fecha, const QTime& hora, bool mantenimiento, EstadoReloj& estado,
                    const std::function<std::optional<QDateTime>()>& leerServidor) {
    PasoReloj p;
    p.fecha = fecha;
    // A time of day: after 23:59:59 it reads 00:00:00, early morning.
    p.hora = hora.addSecs(1);
    p.horaMostrada = p.hora;
    if (hhmm(p.hora) == QLatin1String("23:40") && mantenimiento && !estado.releido) {
        estado.releido = true;
        // The server's date as it comes, without the login's holiday substitution.
        const std::optional<QDateTime> servidor = leerServidor();
        if (!servidor) return p;
        const QTime t = servidor->time();
        p.fecha = servidor->date();
        p.hora = QTime(t.hour(), t.minute(), t.second());
        p.releyo = true;
        if (p.fecha.dayOfWeek() == Qt::Saturday && !estado.mantenimiento) {
            estado.mantenimiento = true;
            p.mantenimiento = true;
            return p;
        }
    }
    // The test compares only hour and minute, so cerrar is set on each of the sixty ticks within
    // 05:00.
    if (hhmm(p.hora) == QLatin1String("05:00")) p.cerrar = true;
    return p;
}

QTime HoraTrasMantenimiento(const QTime& hora) { return hora.addSecs(60); }

QString TextoHora(const QTime& hora) { return QStringLiteral("Son las ") + hhmm(hora) + QStringLiteral(" horas"); }

}  // namespace kelba::consolas
