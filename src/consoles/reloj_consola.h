#pragma once
// The administrative console's clock: one step per second of its timer.
// It moves the session time on, re-reads the server clock for the
// administrator at 23:40 (once per console: the original re-read on every
// tick of that minute), says when the Saturday-night maintenance is due (at
// most once per console) and when the console closes at 05:00. The working
// date changes only at the login and at that re-read: it is the school's
// working day, not the calendar's, so it does not move at midnight.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace kelba::consolas {

// What one console has already done; it starts empty when the console loads.
struct EstadoReloj {
    bool releido = false;         // the 23:40 re-read has run
    bool mantenimiento = false;   // the Saturday maintenance has been started
};

struct PasoReloj {
    QDate fecha;          // the working date after the step
    QTime hora;           // the session time after the step
    QTime horaMostrada;   // the time the status bar shows ("Son las hh:mm horas")
    bool releyo = false;  // the server clock was read
    // The weekly maintenance is due for `fecha`; after it the session time
    // moves on one minute and the console closes.
    bool mantenimiento = false;
    bool cerrar = false;  // the console closes (05:00, any role)
};

// One tick. `mantenimiento` says whether the operator runs the nightly
// re-read and the Saturday maintenance (PuedeCorrerMantenimiento).
// `leerServidor` reads the server's clock ("SELECT GETDATE()"); it is called
// at most once in a console's life. When it cannot be read
// (nothing returned) the session clock runs on its own.
PasoReloj TickReloj(const QDate& fecha, const QTime& hora, bool mantenimiento, EstadoReloj& estado,
                    const std::function<std::optional<QDateTime>()>& leerServidor);

// The session time after the maintenance: one minute more.
QTime HoraTrasMantenimiento(const QTime& hora);

// "Son las hh:mm horas".
QString TextoHora(const QTime& hora);

}  // namespace kelba::consolas
