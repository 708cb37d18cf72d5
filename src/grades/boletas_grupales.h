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

// The key of the grade windows' work rows: "IDX", the prefix and the text,
// each without surrounding blanks, every "." of the text as "_", the whole
// without surrounding blanks (" 7_CAJA " gives "IDX7_CAJA").
QString ClaveIdx(const QString& texto, const QString& prefijo = QString());

// The longest key the work tables store (tmpSelectoraCalif.Idx,
// TmpCalificacionesGrupales.usuario, rptUsersBalance.Usuario).
inline constexpr int kLargoClaveSeleccion = 150;

// The selection key of an employee at a workstation: ClaveIdx of the
// employee, "_" and the workstation's name, so that employee 15 at "PC.1"
// gives "IDX15_PC_1". Two different names (surrounding blanks aside) never
// share a key: a "_" or "~" of the name goes in behind a "~" ("PC_1" gives
// "IDX15_PC~_1"). A key longer than the column keeps its start and ends in
// "~" and the fingerprint of the whole.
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
