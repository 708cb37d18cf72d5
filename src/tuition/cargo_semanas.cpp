/*
 * Builds what a tuition charge writes, from plain input values and two callbacks. GenerarSemanas
 * first takes up to two owed vacation weeks, asking through `confirmar` when `preguntar` is set.
 * It then fills the remaining count with ordinary weeks, moving into the next year through
 * `ultimoPeriodo`. TextosVacaciones supplies the questions and detail words for the cashier or the
 * justification window. TextoSemanas and TextoSemanasPedidas turn weeks, or a bare count, into
 * Spanish phrases for messages.
 */
#include "tuition/cargo_semanas.h"

#include <QStringList>

namespace kelba::tuition {

TextosVacaciones TextosVacaciones::cajero() {
    return {QStringLiteral("¿Desea pagar la primera semana de vacaciones?"),
            QStringLiteral("¿Deseas pagar la segunda semana de vacaciones?"), QStringLiteral("Vacaciones 1ra("),
            QStringLiteral("Vacaciones 2da("), QStringLiteral("y la 2da(")};
}

TextosVacaciones TextosVacaciones::justificacion() {
    return {QStringLiteral("¿Deseas pagar la primera semana de vacaciones?"), QStringLiteral("deseas pagar la vacacion 2??"),
            QStringLiteral("Vacaciones 1ra("), QStringLiteral("Vacaciones ("), QStringLiteral("y la (")};
}

// True only when questions are on, vacation weeks are offered, at least one week is requested and
// either week is still owed. That matches GenerarSemanas, which asks about the first week when it
// is owed and otherwise about the second.
bool PreguntaPorVacaciones(const EntradaSemanas& e) {
    // The first owed one is asked about, or the second once the first is paid.
    return e.preguntar && e.ofrecerVacaciones && e.semanas > 0 && (e.vacpag1 || e.vacpag2);
}

SemanasCargo GenerarSemanas(const EntradaSemanas& e) {
    SemanasCargo out;
    out.vacpag1 = e.vacpag1;
    out.vacpag2 = e.vacpag2;
    int restantes = e.semanas;
    // Without `preguntar` every owed week is taken; with it, an empty `confirmar` counts as No.
    auto tomar = [&](const QString& pregunta) { return !e.preguntar || (e.confirmar && e.confirmar(pregunta)); };

    // The owed vacation weeks first, each counting as one of the N weeks.
    if (out.vacpag1 && e.ofrecerVacaciones && restantes > 0 && tomar(e.textos.preguntaPrimera)) {
        // With semvac1 28 and the cashier texts this gives "Vacaciones 1ra(28) ".
        out.detalleVacaciones = e.textos.primera + QString::number(e.semvac1) + QStringLiteral(") ");
        out.vacpag1 = false;
        // The vacation row's year comes from anioFilaVacacion using the working date's year and
        // week, not from anioVigencia; the row is flagged as a vacation.
        out.filas.push_back({e.semvac1, anioFilaVacacion(e.anioActual, e.semanaActual, e.semvac1, e.reglas), true});
        --restantes;
        ++out.vacPagadas;
    }
    // The second only once the first is paid, before or in this charge.
    if (out.vacpag2 && e.ofrecerVacaciones && !out.vacpag1 && restantes > 0 && tomar(e.textos.preguntaSegunda)) {
        // If the first week was taken just above, the second is joined to it: "Vacaciones 1ra(28)
        // y la 2da(29) ". If the first was paid earlier, it starts alone: "Vacaciones 2da(29) ".
        out.detalleVacaciones = (out.detalleVacaciones.isEmpty() ? e.textos.segundaSola
                                                                 : out.detalleVacaciones + e.textos.segundaUnida) +
                                QString::number(e.semvac2) + QStringLiteral(") ");
        out.vacpag2 = false;
        out.filas.push_back({e.semvac2, anioFilaVacacion(e.anioActual, e.semanaActual, e.semvac2, e.reglas), true});
        --restantes;
        ++out.vacPagadas;
    }

    // The ordinary weeks after the last one paid.
    int anio = e.anioVigencia;
    int ultima = e.ultimaSemana;
    int semana = e.primeraSemana;
    QString& d = out.detalle;
    // When the vacation weeks used up all N, restantes is 0, so no ordinary row is written and
    // `detalle` stays empty.
    for (int k = 1; k <= restantes; ++k) {
        // The first ordinary week opens the detail with its year, "(2016) - ". Each later week
        // only adds " - ".
        d = k == 1 ? QStringLiteral("(%1) - ").arg(anio) : d + QStringLiteral(" - ");
        if (e.saltarSemvac1 && semana == e.semvac1) ++semana;
        // Example: with ultima 52, the week after 52 is 53, which passes the bound. The year
        // becomes the next one, and its last week is read through `ultimoPeriodo`.
        if (semana > ultima) {
            ++anio;
            const std::optional<int> l = e.ultimoPeriodo ? e.ultimoPeriodo(anio) : std::nullopt;
            if (!l) {
                SemanasCargo falla;
                falla.error = QStringLiteral("No existe el calendario del año %1; no se grabó ningún registro.").arg(anio);
                // The result carries only the error: rows built so far, vacation rows included,
                // are dropped, and both vacpag flags are back to false.
                return falla;
            }
            ultima = *l;
            const QString anioTexto = QStringLiteral(" (%1) - ").arg(anio);
            // A rollover on the first ordinary week replaces the "(2016) - " written above with "
            // (2017) - ". Later rollovers append it, giving "(2016) - 52 -  (2017) - 1".
            d = k == 1 ? anioTexto : d + anioTexto;
            // Vacation weeks at the start of the year are not ordinary weeks.
            semana = e.semvac2 < 10 ? e.semvac2 + 1 : 1;
        }
        out.filas.push_back({semana, anio, false});
        d += QString::number(semana);
        ++semana;
    }
    return out;
}

namespace {
// "a", "a y b", "a, b y c".
QString enumerarConY(const QStringList& partes) {
    // An empty list gives an empty string through value(0); a single item is returned as it is.
    if (partes.size() <= 1) return partes.value(0);
    return partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") + partes.last();
}
}  // namespace

// Weeks are grouped only while consecutive entries share a year, so a year that comes back later
// forms a group of its own. The singular is chosen from the total number of weeks, not the number
// of groups. An empty list yields "las semanas " with a trailing space.
QString TextoSemanas(const QList<SemanaEscrita>& semanas, bool mensual) {
    QList<int> anios;
    QList<QStringList> numeros;
    for (const SemanaEscrita& s : semanas) {
        if (anios.isEmpty() || anios.last() != s.anio) {
            anios << s.anio;
            numeros << QStringList();
        }
        numeros.last() << QString::number(s.semana);
    }
    QStringList grupos;
    for (qsizetype i = 0; i < anios.size(); ++i)
        grupos << QStringLiteral("%1 del %2").arg(enumerarConY(numeros[i])).arg(anios[i]);
    const bool una = semanas.size() == 1;
    const QString nombre = mensual ? (una ? QStringLiteral("el mes") : QStringLiteral("los meses"))
                                   : (una ? QStringLiteral("la semana") : QStringLiteral("las semanas"));
    return nombre + QLatin1Char(' ') + enumerarConY(grupos);
}

// Only n == 1 is singular, so 0 gives "0 semanas".
QString TextoSemanasPedidas(int n, bool mensual) {
    const QString nombre = mensual ? (n == 1 ? QStringLiteral("mes") : QStringLiteral("meses"))
                                   : (n == 1 ? QStringLiteral("semana") : QStringLiteral("semanas"));
    return QStringLiteral("%1 %2").arg(n).arg(nombre);
}

}  // namespace kelba::tuition
