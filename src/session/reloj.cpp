/*
 * Derives the session's time of day from the login time plus elapsed monotonic milliseconds,
 * keeping the start reading in the shared session record so each advance adds only time not yet
 * counted.
 */
#include "session/reloj.h"

#include "session/sesion.h"

#include <QElapsedTimer>

namespace kelba {

namespace {
std::function<qint64()>& fuente() {
    static std::function<qint64()> f;
    return f;
}
}  // namespace

qint64 RelojMonotonicoMs() {
    if (fuente()) return fuente()();
    // Started on the first call without an installed source, so readings count from that call.
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.elapsed();
}

void setRelojMonotonico(std::function<qint64()> ms) { fuente() = std::move(ms); }

void IniciarRelojSesion(const QTime& hora) {
    Sesion& s = sesion();
    s.datHoraActual = hora;
    s.relojMs = RelojMonotonicoMs();
}

void AvanzarRelojSesion() {
    Sesion& s = sesion();
    if (s.relojMs < 0 || !s.datHoraActual.isValid()) return;
    const qint64 transcurrido = RelojMonotonicoMs() - s.relojMs;
    if (transcurrido < 1000) return;
    const qint64 segundos = transcurrido / 1000;
    // Whole days add nothing to a time of day.
    s.datHoraActual = s.datHoraActual.addSecs(int(segundos % 86400));
    // Only the whole seconds used move the start reading: after 2500 ms the time gains 2 s, and
    // the remaining 500 ms count toward the next call.
    s.relojMs += segundos * 1000;
}

QTime HoraSesion() {
    AvanzarRelojSesion();
    return sesion().datHoraActual;
}

}  // namespace kelba
