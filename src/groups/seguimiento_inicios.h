#pragma once
// The start-group follow-up: the groups of the beauty budget history that
// began a module in a start week at a campus, their students, the active
// modules none of them has taken (nor one paired as compatible with a module
// taken), and the next module saved for each group.
#include "groups/inicios.h"
#include "widgets/exportar_xl.h"

#include <optional>

namespace kelba::groups {

// Students and candidate modules are read only for start groups from this
// week of this year on.
inline constexpr int kAnioSeguimiento = 2017;
inline constexpr int kSemanaSeguimiento = 18;

// A start group: its real group (campus, schedule, module, teacher) and the
// week and year it began the module in. Its ID is made of these alone, the
// same number the schema's view gives it (AgrupadoCalificacionesVacio).
struct GrupoInicio {
    int anio = 0;
    int semana = 0;
    int plantel = 0;
    int horario = 0;
    int modulo = 0;
    int profesor = 0;

    bool valido() const;
    qint64 id() const;
    static std::optional<GrupoInicio> DeId(qint64 id);
    // The budget history's week key, "yyyy-ww".
    QString semanaAnio() const;
    bool operator==(const GrupoInicio&) const = default;
};

struct SemanaInicio {
    int semana = 0;
    int anio = 0;
    QString texto;  // "18-2017"
};
// The weeks in which groups of the campus began a module, the latest first.
QList<SemanaInicio> SemanasInicio(db::Connection& c, int plantel);

struct GrupoListado {
    qint64 id = 0;
    QString texto;  // schedule-module-teacher
};
// The start groups of the campus in that week of that year.
QList<GrupoListado> GruposInicio(db::Connection& c, int plantel, int semana, int anio);

struct ModuloCandidato {
    int bdno = 0;
    QString nombre;
};
// The active modules the group's students have not taken in any week of the
// history, minus those paired as `modulo_compatible_id` with a taken
// `modulo_id` (that direction only), by number.
QList<ModuloCandidato> ModulosSiguientes(db::Connection& c, const GrupoInicio& g);
// The group's students, by credential.
QStringList AlumnosGrupo(db::Connection& c, const GrupoInicio& g);
// Both of the group, as its window shows them: one flight.
struct DetalleGrupoInicio {
    QList<ModuloCandidato> modulos;
    QStringList alumnos;
};
DetalleGrupoInicio LeerDetalleGrupo(db::Connection& c, const GrupoInicio& g);

// Every role the administrative menu shows "Reportes" to (all but 700 and 8).
bool PuedeGuardarSiguienteModulo(const Estacion& e);
// Saves `modulo` as the group's next module: one row per group, the later
// save's module, in one statement. Throws Rechazo (the station's role, no
// group).
void GuardarSiguienteModulo(db::Connection& c, qint64 grupo, int modulo, const Estacion& estacion);

// The exports: each group of the week with the modules its students took;
// each student of the group with his modules; the week's start groups with
// their next module, by the week box's text.
PasoExportXL PasoExportarGruposSemana(int plantel, int semana, int anio);
PasoExportXL PasoExportarAlumnosGrupo(const GrupoInicio& g);
PasoExportXL PasoReporteFinal(int plantel, const QString& semanaTexto);

QStringList SentenciasSeguimiento();

}  // namespace kelba::groups
