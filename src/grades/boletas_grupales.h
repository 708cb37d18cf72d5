#pragma once
// The group report cards of the three programmes. A search copies the grade
// rows of one group (teacher, schedule, module or level, optionally one start
// date) into the selection `tmpSelectoraCalif` under the key of this employee
// at this workstation and the programme searched, those whose student has his
// `alumnos`, `academia`, career and campus rows and whose teacher, schedule
// and module are in their catalogues; each selection row copies
// its grade row's own columns, so it names exactly one grade and lists once.
// The operator clears the ticks of the cards not to print; the programme's
// report prints a card per ticked row of the key and programme.
#include "grades/listas_grupo.h"
#include "platform/db/db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelba::grades {

// The programme of a tab, as stored in the selection (`Programa`).
enum class ProgramaBoletas { Computacion = 1, Ingles = 2, Belleza = 3 };

// The grade table of a programme and its report file.
const TablaCalificaciones& TablaBoletas(ProgramaBoletas p);
QString ReporteBoletas(ProgramaBoletas p);  // "rptCalificacionesComp.rpt", "...Ingles.rpt", "...Beza.rpt"

// The selection key of an employee at a workstation: employee 15 at "PC.1"
// gives "IDX15_PC_1".
QString ClaveSeleccionCalif(qint32 usuario, const QString& pc);

// The lists of a tab: the campus's teachers of the programme (those who left
// too: their grades can still be printed), its schedules and modules or
// levels, each entry with its catalogue number. One round trip.
ListasGrupo LeerListasBoletas(db::Connection& c, ProgramaBoletas p, qint32 plantel);

struct GrupoBoletas {
    ProgramaBoletas programa = ProgramaBoletas::Computacion;
    qint32 profesor = 0;
    qint32 horario = 0;
    qint32 modulo = 0;
    std::optional<QDate> inicio;  // only grades of this start date
};

// One line of the grid: one selection row.
struct FilaSeleccionCalif {
    qint64 id = 0;
    QString credencial;
    QString alumno;  // empty when no `alumnos` row has the credential
    QDate inicio, fin;
    std::optional<Calificacion> calificacion;
    QString clase;
    bool seleccionada = true;
};

// Replaces every selection row of the key (any programme) by the group's
// grade rows and reads them back, newest start first: one transaction, one
// round trip. An empty list: the group has no grades, and the key has no
// rows left.
QList<FilaSeleccionCalif> BuscarBoletasGrupo(db::Connection& c, const QString& clave, const GrupoBoletas& g);

// Stores a tick of one selection row of the key; false when the row is no
// longer there (a later search replaced it).
bool MarcarBoleta(db::Connection& c, const QString& clave, qint64 id, bool seleccionada);

// The statements built from the tables' description, for the check against
// the schema.
QStringList SentenciasBoletasGrupales();

}  // namespace kelba::grades
