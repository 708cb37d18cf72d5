#pragma once
// The tuition summary of the active students of one beauty group, as the
// group cashier console lists them: nothing keeps it in `academia`, so it is
// worked out at each reading from `cobros` with the tuition store's own
// rules, for the whole group at once in one flight of set-based reads.
#include "core/money.h"
#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace kelba::tuition {

// A beauty group: the students' beauty schedule, module and teacher numbers.
struct GrupoBelleza {
    int horario = 0;
    int modulo = 0;
    int profesor = 0;
};

struct ResumenAlumno {
    QString credencial;
    QString nombre;        // given names, first and second surname, single blanks
    Money colegiatura;     // bdcole
    // The last valid movement (cancellations left out), latest by year, week
    // and date, instalments too: its week, date and code. Null and empty for
    // a student without any.
    QVariant uspag;
    QVariant ufcob;
    QString ucome;
    int uspagtotal = 0;    // weeks paid, as the tuition header counts them
    Money colegiaturaVacaciones;  // bdcolevac (the tuition when empty)
    // "NOT" when the tuition standing of the working week owes that vacation
    // week, "C" otherwise (also when no vacation is configured).
    QString vac1;
    QString vac2;
};

// Which group's students: a condition over their `academia` row (alias g)
// with its values; the group by its numbers, or a group a subquery picks.
struct CondicionGrupo {
    QString sql;
    QVariantList valores;
};
CondicionGrupo CondicionDeGrupo(const GrupoBelleza& g);

// The statements of the one flight LeerResumenGrupo sends (the statement check),
// and the summary from their results, the first at `desde`.
QList<db::Statement> SentenciasResumenGrupo(int plantel, const GrupoBelleza& g, int anio, int semana);
QList<db::Statement> SentenciasResumenGrupo(int plantel, const CondicionGrupo& g, int anio, int semana);
QList<ResumenAlumno> ResumenGrupoDe(const QList<db::StatementResult>& r, int desde, int anio, int semana);

// The active students (estatus::kActivos) of a beauty career of group `g` at campus `plantel`,
// in credential order, each with his summary for week `semana` of the
// working year `anio`. One round trip whatever the group's size.
QList<ResumenAlumno> LeerResumenGrupo(db::Connection& c, int plantel, const GrupoBelleza& g, int anio, int semana);

}  // namespace kelba::tuition
