#include "server/schema_parts.h"
#include "server/tablas_calificaciones.h"

namespace kelba::server {

const TablaCalificaciones& TablaCalificaciones::computacion() {
    static const TablaCalificaciones t{QStringLiteral("califica"), QStringLiteral("bdhcom"), QStringLiteral("bdpcom"),
                                       QStringLiteral("bdmodu")};
    return t;
}

const TablaCalificaciones& TablaCalificaciones::ingles() {
    static const TablaCalificaciones t{QStringLiteral("calificaing"), QStringLiteral("bdhing"), QStringLiteral("bdping"),
                                       QStringLiteral("bdnivi")};
    return t;
}

const TablaCalificaciones& TablaCalificaciones::belleza() {
    static const TablaCalificaciones t{QStringLiteral("CalifBeza"), QStringLiteral("bdHBeza"),
                                       QStringLiteral("bdProfBeza"), QStringLiteral("bdModBeza")};
    return t;
}

QString TablaCalificaciones::columnasClave() const {
    return QStringLiteral("bdcred, %1, %2, bdfini, bdffin, bdcali, bdclas, %3").arg(horario, profesor, modulo);
}

QString TablaCalificaciones::columnas() const { return columnasClave() + QStringLiteral(", bdusua, bdpc, bdip"); }

namespace {

// One grade table. A grade is told apart by its first eight columns: the
// unique key lets two workstations record the same grade at once and keep
// one row. The grade has one decimal from 0 to 10; a row of older data may
// lack it (its report card is then not offered). The group report cards
// list a teacher's group by teacher, schedule, module and start date.
void tablaCalificaciones(db::Connection& c, const TablaCalificaciones& t) {
    ddl(c, QStringLiteral(R"(
CREATE TABLE %1 (
  bdcred VARCHAR(9) NOT NULL,
  %2 INTEGER NOT NULL,
  %3 INTEGER NOT NULL,
  bdfini DATE NOT NULL,
  bdffin DATE NOT NULL,
  bdcali NUMERIC(3,1) CHECK (bdcali >= 0 AND bdcali <= 10),
  bdclas VARCHAR(14) NOT NULL,
  %4 INTEGER NOT NULL,
  bdusua INTEGER,
  bdpc VARCHAR(100),
  bdip VARCHAR(50));
CREATE UNIQUE INDEX ux_%1_registro ON %1 (%5);
CREATE INDEX ix_%1_grupo ON %1 (%3, %2, %4, bdfini);
)")
                 .arg(t.tabla, t.horario, t.profesor, t.modulo, t.columnasClave()));
}

}  // namespace

SchemaPart schemaGrades() {
    SchemaPart p;
    p.name = QStringLiteral("grades");
    p.steps.push_back({1, [](db::Connection& c) {
        for (const TablaCalificaciones* t :
             {&TablaCalificaciones::computacion(), &TablaCalificaciones::ingles(), &TablaCalificaciones::belleza()})
            tablaCalificaciones(c, *t);
    }});
    return p;
}

}  // namespace kelba::server
