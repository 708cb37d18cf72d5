#pragma once
// The campus rule of every window that charges a student: a student of
// another campus is refused with "El alumno no pertenece al plantel actual:
// ..." unless the session's campus works with students of every campus (its
// `libre` setting). The rule reads over the connection it is given and closes
// nothing; the faces with the system's names (`ValidarPlantelAlumno`, ...)
// show the message.
#include "core/negativa.h"
#include "platform/db/db.h"
#include "platform/db/save.h"

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kelba::cashier {

// `academia`.`bdplan` of a credential (compared trimmed, in capitals);
// nullopt when the student has no `academia` row or it names no campus.
std::optional<int> PlantelDelAlumno(db::Connection& c, const QString& credencial);
std::optional<int> PlantelDelAlumno(db::SaveTx& t, const QString& credencial);
// The same read as a statement of a batch, and the campus from its rows.
db::Statement SentenciaPlantelDelAlumno(const QString& credencial);
std::optional<int> PlantelDe(const db::Recordset& rows);

// The rule itself: a student of `plantel`, a student without a campus, or
// any student when the campus is free (`libre`), passes.
bool PlantelPermitido(std::optional<int> plantelAlumno, int plantel, bool libre = false);

// "El alumno no pertenece al plantel actual: <plantel>\nPor favor cambia al
// plantel: <plantelAlumno> para procesar la información...", titled
// "Plantel no seleccionado...".
void AvisarPlantelAjeno(int plantel, int plantelAlumno);
QString TextoPlantelAjeno(int plantel, int plantelAlumno);

// A save's own refusal of a student of another campus: nothing was recorded.
class PlantelAjeno : public Negativa {
public:
    PlantelAjeno(int plantel, int plantelAlumno);
};

}  // namespace kelba::cashier

namespace kelba {

// The faces the windows call. Over a connection the window holds: reads the
// student's campus, shows the refusal, closes nothing. A typed credential no
// save would store (a NUL: core/limites.h) is refused the same way, read
// from nowhere.
bool ValidarPlantelAlumno(db::Connection& c, const QString& credencial, int plantel);
// The same where the session's campus is free (`intPlantelLibre` not 0):
// every student passes without a read.
bool ValidarPlantelAlumnoLibre(db::Connection& c, const QString& credencial, int plantel);

// For a window that opens the shared connection per lookup: opens it, and
// closes it again before returning, as such windows expect.
QString ObtenerPlantelAlumno(const QString& credencial);
bool ValidarPlantelAlumno(const QString& credencial, int plantel);
// The same for a window that shows a student: `antesDelAviso` clears what it
// shows of the previous one before the refusal is said, so no stale student
// stays on screen behind the message.
bool ValidarPlantelAlumno(const QString& credencial, int plantel, const std::function<void()>& antesDelAviso);
bool ValidarPlantelAlumnoLibre(const QString& credencial, int plantel);

}  // namespace kelba
