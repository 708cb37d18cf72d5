#pragma once
// The group cashier console's rules, without a window: the beauty groups of a
// campus (`V_LOADHMP`), the group key split into its three numbers, the
// filling of a group (lists, students, their tuition summary) in few round
// trips, and what each charge button does with the selected row.
#include "platform/db/db.h"
#include "tuition/resumen_grupo.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelba::consolas {

// One entry of the group lists: the key (`ID`) and the text shown (`IDTEXT`).
struct GrupoConsola {
    QString id;
    QString texto;
};

// The beauty groups of `plantel`, in `IDTEXT` order, each key beside its own
// text (read together, so the two lists can never drift apart; equal texts
// keep their keys in key order). One round trip.
QList<GrupoConsola> LeerGrupos(db::Connection& c, int plantel);
db::Statement SentenciaGrupos(int plantel);

// The key "schedule-module-teacher" as three integers; nullopt for any other
// text (the key is never pasted into SQL).
std::optional<tuition::GrupoBelleza> ClaveGrupo(const QString& id);

// The students of one group, as the grid shows them.
struct AlumnosGrupo {
    bool hallado = false;  // false: the key did not parse or the group has no active student
    QList<tuition::ResumenAlumno> alumnos;
};
// One round trip (the summary's flight) for any group size.
AlumnosGrupo LeerAlumnosGrupo(db::Connection& c, int plantel, const QString& id, int anio, int semana);

// The console's fill: the groups of `plantel` and the students of the first
// one (the group shown first), in one round trip whatever the group's size.
struct GruposYPrimero {
    QList<GrupoConsola> grupos;
    AlumnosGrupo primero;  // not found when there is no group or its key does not parse
};
GruposYPrimero LeerGruposYPrimero(db::Connection& c, int plantel, int anio, int semana);

// ---- the charge buttons -------------------------------------------------

enum class BotonCobro {
    Cobra1,           // cbo1C "Cobra 1 Colegiatura"
    Cobra2,           // cbo2c "Cobra 2 colegiaturas"
    Abono,            // cbo1cAbo "Cobra 1Abono Colegiatura"
    AbonoVacaciones,  // cbo1AVac "Cobra 1Abono Vacaciones"
};

// The cells of the selected row a charge button reads.
struct FilaCobro {
    QString credencial;
    QString ucome;
    QString vac1;
    QString vac2;
};

// What the console does with the tuition cashier.
struct DecisionCobro {
    bool vacio = false;          // shown without a student
    bool avisoVacaciones = false;// "No Debe Vacaciones, se cobra semana normal" first
    bool vacaciones = false;     // "Abono a Vacaciones" ticked before the look-up
    std::optional<int> semanas;  // weeks typed after the look-up (0: the instalment dialog)
    bool operator==(const DecisionCobro&) const = default;
};

// The charge table. Without a selected row every button opens the cashier
// empty, "Cobra 1Abono Vacaciones" too.
DecisionCobro DecidirCobro(BotonCobro boton, const std::optional<FilaCobro>& fila);

inline const QString kAvisoSinVacaciones = QStringLiteral("No Debe Vacaciones, se cobra semana normal");

}  // namespace kelba::consolas
