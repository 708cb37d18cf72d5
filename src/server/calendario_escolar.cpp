/*
 * Builds a school year's calendar tables and fills each one only when it has no rows for that
 * year, so running it again for the same year writes nothing new. The year starts on the Monday of
 * the week holding 1 January and ends the Sunday before the next year's start.
 */
#include "server/calendario_escolar.h"

#include "server/schema.h"

namespace kelba::server {

QDate inicioAnioEscolar(int anio) {
    const QDate d(anio, 1, 1);
    // Qt numbers Monday as 1, so this steps back to that week's Monday; 1 January 2025 is a
    // Wednesday (3), so the start is 2024-12-30.
    return d.addDays(1 - d.dayOfWeek());
}

void crearAnioEscolar(db::Connection& c, int anio, const VacacionesAnio& v) {
    createCalendarTables(c, anio);
    // Built from the validated year only.
    const QString semanas = calendarTable(anio);
    const QString meses = monthlyCalendarTable(anio);
    const QDate inicio = inicioAnioEscolar(anio);
    // Ending the day before the next year's start makes consecutive years' weeks meet with no gap
    // or overlap.
    const QDate fin = inicioAnioEscolar(anio + 1).addDays(-1);
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(semanas)).toInt() == 0) {
        QList<db::Statement> filas;
        int n = 1;
        // The weeks are numbered from 1 and each spans Monday to Sunday; a year ends up with 52 or
        // 53 weeks.
        for (QDate lunes = inicio; lunes <= fin; lunes = lunes.addDays(7), ++n)
            filas.push_back({QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)").arg(semanas),
                             {n, lunes, lunes.addDays(6)}});
        c.batch(filas);
    }
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(meses)).toInt() == 0) {
        QList<db::Statement> filas;
        for (int m = 1; m <= 12; ++m) {
            // The first month starts on the year's Monday and the last ends on its final Sunday,
            // so January may begin in the previous December and December may end in the next
            // January.
            const QDate desde = m == 1 ? inicio : QDate(anio, m, 1);
            const QDate hasta = m == 12 ? fin : QDate(anio, m + 1, 1).addDays(-1);
            filas.push_back({QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)").arg(meses),
                             {m, desde, hasta}});
        }
        c.batch(filas);
    }
    // The administrative console's month grid: the week number of each month's first day.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM semanasprincipal WHERE bdanyo = ?"), {anio}).toInt() == 0) {
        QList<db::Statement> filas;
        for (int m = 1; m <= 12; ++m)
            filas.push_back({QStringLiteral("INSERT INTO semanasprincipal (bdanyo, bdmes, bdini) VALUES (?, ?, ?)"),
                             {anio, m, int(inicio.daysTo(QDate(anio, m, 1)) / 7) + 1}});
        c.batch(filas);
    }
    // The same vacation row for every vacation schedule (its table named by
    // the fixed code list).
    for (const QString& codigo : {QStringLiteral("LV"), QStringLiteral("DOS"), QStringLiteral("GOS"), QString()}) {
        // Each listed code has its own table, and each gets the same vacation values unless it
        // already holds a row for this year.
        const QString tabla = vacationTable(codigo);
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE bdanov = ?").arg(tabla), {anio}).toInt() == 0)
            c.exec(QStringLiteral("INSERT INTO %1 (bdanov, bd1vac, bd2vac, VacSemSanta, bdapar) VALUES (?, ?, ?, ?, ?)").arg(tabla),
                   {anio, v.semana1, v.semana2, v.semanaSanta, v.desde});
    }
    // The configuration row is keyed by year×100+1, e.g. 202501 for 2025, with 202553 as its final
    // value.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM vacconfig WHERE SemInicial = ?"), {anio * 100 + 1}).toInt() == 0)
        c.exec(QStringLiteral("INSERT INTO vacconfig (SemInicial, SemFinal, NumSemVac, SemPreguntaLimite) VALUES (?, ?, ?, ?)"),
               {anio * 100 + 1, anio * 100 + 53, v.enVigor, v.preguntaLimite});
}

}  // namespace kelba::server
