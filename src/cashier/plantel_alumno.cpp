/*
 * Decides whether the current window may charge a student by reading his `academia`.`bdplan` and
 * comparing it with the session's campus; a mismatch becomes a message box or a `Negativa`
 * refusal. The `cashier` functions hold the read, as a statement, a parse, or a query over a
 * `Connection` or `SaveTx`, and the pure rule. The `kelba` functions first reject a malformed
 * credential, then read, then warn. The overloads without a connection open the shared
 * `cnConexion` and close it through `CerrarConexionAlSalir` on every way out.
 */
#include "cashier/plantel_alumno.h"

#include "core/limites.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"

namespace kelba::cashier {

db::Statement SentenciaPlantelDelAlumno(const QString& credencial) {
    // Credentials are stored trimmed and in capitals; a typed one is compared the same way.
    return {QStringLiteral("SELECT bdplan FROM academia WHERE bdcred = ?"), {credencial.trimmed().toUpper()}};
}

// Takes the first column of the first row as trimmed text, so " 3 " gives 3, while an empty or
// non-numeric `bdplan` gives nullopt, as does no row.
std::optional<int> PlantelDe(const db::Recordset& rows) {
    if (rows.empty()) return std::nullopt;
    bool ok = false;
    const int p = rows.value(0, 0).toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(p) : std::nullopt;
}

std::optional<int> PlantelDelAlumno(db::Connection& c, const QString& credencial) {
    return PlantelDe(c.query(SentenciaPlantelDelAlumno(credencial)));
}

std::optional<int> PlantelDelAlumno(db::SaveTx& t, const QString& credencial) {
    return PlantelDe(t.query(SentenciaPlantelDelAlumno(credencial)));
}

// Checked in order: `libre`, then no campus, then equality. With plantel 2, nullopt passes, 2
// passes and 5 fails. It returns false only when `plantelAlumno` holds a value, which callers rely
// on when they dereference it afterwards.
bool PlantelPermitido(std::optional<int> plantelAlumno, int plantel, bool libre) {
    return libre || !plantelAlumno || *plantelAlumno == plantel;
}

QString TextoPlantelAjeno(int plantel, int plantelAlumno) {
    return QStringLiteral("El alumno no pertenece al plantel actual: %1\nPor favor cambia al plantel: %2 para "
                          "procesar la información...")
        .arg(plantel)
        .arg(plantelAlumno);
}

void AvisarPlantelAjeno(int plantel, int plantelAlumno) {
    ui::MsgBox(TextoPlantelAjeno(plantel, plantelAlumno), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Plantel no seleccionado..."));
}

namespace {
// The save's refusal adds the "nothing recorded" line that the window's warning lacks.
QString textoRechazo(int plantel, int plantelAlumno) {
    return TextoPlantelAjeno(plantel, plantelAlumno) + QStringLiteral("\nNo se grabó nada.");
}
}  // namespace

PlantelAjeno::PlantelAjeno(int plantel, int plantelAlumno)
    : Negativa(textoRechazo(plantel, plantelAlumno)) {}

}  // namespace kelba::cashier

namespace kelba {

namespace {
// A credential no save stores (a NUL) is said why and looks nobody up.
bool credencialRechazada(const QString& credencial, const std::function<void()>& antesDelAviso = {}) {
    // `DefectoBusqueda` yields a message only for a credential it finds faulty, and nullopt lets
    // the lookup go on.
    const std::optional<QString> defecto = DefectoBusqueda(QStringLiteral("Credencial"), credencial);
    if (!defecto) return false;
    // The caller's screen is cleared before the box is shown, so the message never sits over the
    // previous student.
    if (antesDelAviso) antesDelAviso();
    ui::MsgBox(*defecto, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Atención"));
    return true;
}
}  // namespace

bool ValidarPlantelAlumno(db::Connection& c, const QString& credencial, int plantel) {
    if (credencialRechazada(credencial)) return false;
    const std::optional<int> p = cashier::PlantelDelAlumno(c, credencial);
    if (cashier::PlantelPermitido(p, plantel)) return true;
    // `p` holds a value here, because `PlantelPermitido` failed.
    cashier::AvisarPlantelAjeno(plantel, *p);
    return false;
}

bool ValidarPlantelAlumnoLibre(db::Connection& c, const QString& credencial, int plantel) {
    // A free campus skips even the credential check.
    if (sesion().intPlantelLibre != 0) return true;
    return ValidarPlantelAlumno(c, credencial, plantel);
}

QString ObtenerPlantelAlumno(const QString& credencial) {
    // The connection is closed on every way out, as callers expect.
    CerrarConexionAlSalir cerrar;
    AbrirConexion();
    const std::optional<int> p = cashier::PlantelDelAlumno(cnConexion, credencial);
    // An unknown student and an unreadable campus both give an empty string.
    return p ? QString::number(*p) : QString();
}

bool ValidarPlantelAlumno(const QString& credencial, int plantel) {
    CerrarConexionAlSalir cerrar;
    AbrirConexion();
    return ValidarPlantelAlumno(cnConexion, credencial, plantel);
}

bool ValidarPlantelAlumno(const QString& credencial, int plantel, const std::function<void()>& antesDelAviso) {
    if (credencialRechazada(credencial, antesDelAviso)) return false;
    std::optional<int> p;
    {
        CerrarConexionAlSalir cerrar;
        AbrirConexion();
        p = cashier::PlantelDelAlumno(cnConexion, credencial);
    }
    if (cashier::PlantelPermitido(p, plantel)) return true;
    if (antesDelAviso) antesDelAviso();
    cashier::AvisarPlantelAjeno(plantel, *p);
    return false;
}

bool ValidarPlantelAlumnoLibre(const QString& credencial, int plantel) {
    if (sesion().intPlantelLibre != 0) return true;
    return ValidarPlantelAlumno(credencial, plantel);
}

}  // namespace kelba
