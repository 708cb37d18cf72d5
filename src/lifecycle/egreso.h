#pragma once
// Graduation: a student who paid the weeks his career requires is marked as
// graduated. The count and the rule are plain functions; the look-up and the
// recording are functions over a connection.
#include "core/money.h"
#include "lifecycle/reingreso.h"
#include "platform/db/db.h"
#include "session/estacion.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kelba::lifecycle {

// ---- rules -----------------------------------------------------------------

// Weeks paid: the weekly tuition rows ("C" and "CRA", of any year), plus one
// when the first payment is settled.
int SemanasPagadasEgreso(int filasColegiatura, bool primerPagoLiquidado);
// The student has paid at least the weeks of his career.
bool EgresoPermitido(int semanasPagadas, int semanasCarrera);
// Computing and English statuses both 7 (graduated) or both 4 (definitive
// drop): he cannot graduate. Any other pair, mixed ones and 3 included, can.
bool EstatusImpideEgreso(int bdscom, int bdsing);

inline const QString kTextoNoExisteEgreso = QStringLiteral("No existe la credencial, verifícalo");
inline const QString kTextoEstatusEgreso =
    QStringLiteral("El alumno Egresó o está dado de Baja Difinitiva, no se puede Egresar");

// ---- look-up ---------------------------------------------------------------

struct AlumnoEgreso {
    QString bdcred;
    QString nombre;               // paternal, maternal surname and given names
    bool academia = false;        // he has an `academia` row
    int bdscom = 0;
    int bdsing = 0;
    std::optional<Money> colegiatura;
    QString horario;  // his own programme's schedule
    QString carrera;
    std::optional<int> semanasCarrera;   // `carreras`.`bdsema`
    std::optional<SemanaAnio> ultima;    // latest week of his rows that are not cancelled
    QDate fechaUltima;                   // its `bdfcob`
    int filasColegiatura = 0;            // rows "C" and "CRA"
    bool primerPagoLiquidado = false;
    int semanasPagadas() const { return SemanasPagadasEgreso(filasColegiatura, primerPagoLiquidado); }
    bool puedeEgresar() const {
        return academia && !EstatusImpideEgreso(bdscom, bdsing) && semanasCarrera &&
               EgresoPermitido(semanasPagadas(), *semanasCarrera);
    }
};
// Everything the window shows, in one round trip; nullopt when no `alumnos`
// row has the credential.
std::optional<AlumnoEgreso> LeerAlumnoEgreso(db::Connection& c, const QString& credencial);

// ---- recording -------------------------------------------------------------

enum class ResultadoEgreso {
    Grabado,
    NoExiste,      // no student (or no `academia` row) with the credential
    Estatus,       // graduated or definitively dropped meanwhile
    Semanas,       // the weeks paid do not reach the career's weeks
};
// Re-reads the rule and marks the student graduated in computing, English and
// beauty (the fourth programme keeps its status), with who (the station's
// operator) and when (its working date), in one transaction. Anything but
// Grabado writes nothing.
ResultadoEgreso GrabarEgreso(db::Connection& c, const QString& credencial, const Estacion& estacion);

}  // namespace kelba::lifecycle
