#pragma once
// The roles (`personal`.`bdpues`) as a type of their own, the one home of
// their numbers, and the checks the windows ask of a role. A role is a `Rol`
// from the column to every comparison: a bare number is no role, so it does
// not compile where one is meant, and a statement binds a role as a value
// (rol::ValorColumna), never pastes it into its text. A window checks a role
// inside the action it guards, not only by hiding a control, and asks it of
// a `Puede…` here or of its subsystem's save, never of the session's role
// itself; an action's check takes the station (`Estacion`), or the operator
// (`Operador`) where no station is at hand, never the employee number and
// the role as two loose integers.
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <optional>

namespace kelba {

// The role catalogue `puestos` is open: a school numbers its own roles, and
// the system gives a meaning only to those named here. The type holds every
// number the column may hold (its underlying type is the column's), so a
// role the program does not name is read as itself, passes no check that
// names a role, and is written back unchanged.
enum class Rol : qint32 {
    kSinProfesor = 0,  // placeholder rows that stand for no teacher, offered in every teacher list
    kDirector = 2,
    kMaestroIngles = 6,
    kMaestroComputacion = 7,
    kAsistenciaRP = 8,  // sees the attendance report of its own file
    // Three roles the system names only to refuse them at the login.
    kSinAcceso9 = 9,
    kSinAcceso11 = 11,
    kSinAcceso13 = 13,
    // Roles that the administrative console's menu filter names: 14 works with
    // products, 600 reports and processes ("Otras Opciones"), 650 the
    // personalised options ("Opciones Personalizadas").
    kProductos = 14,
    kMaestroBelleza = 15,
    kMaestroCarreraVar = 16,
    kCajero = 100,
    kReportesProcesos = 600,
    kOpcionesPersonalizadas = 650,
    kCoordinador = 700,
    kSupervisor = 800,
    kAdministrador = 900,
};

namespace rol {

using enum Rol;

// The employee number from which the console's menu filter opens
// "Movimientos" to every role (below it only the administrator has them) and
// hides the campus change, the SEP reports, the manual stock-in and the
// deposits; the actions behind those entries ask the same.
inline constexpr qint32 kPrimerUsuarioConMovimientos = 400;

// The role as the staff table's column holds it, read and written here only.
// A column without a number (NULL, or an older SQLite row's empty text) is
// none; any number, named above or not, is the role of that number.
std::optional<Rol> DeColumna(const QVariant& v);
// The value a statement binds for a role: its number.
QVariant ValorColumna(Rol r);
// Its number written out, where a text shows it (the about box's code).
QString Texto(Rol r);

// Roles refused at the login ("PERSONAL NO AUTORIZADO"): the teachers who do
// not log in, and three roles the system names only to refuse them.
bool NoAutorizado(Rol r);

}  // namespace rol

struct Estacion;

// The operator as the role rules see him where no station is at hand (the
// console's menu filter, computed when the console loads): his employee
// number and his role as one value, so that the two cannot change places.
struct Operador {
    qint32 usuario = 0;  // lngUsuario
    Rol puesto{};        // intPuesto
};

// The session's operator.
Operador operadorActual();

// ---- what a role may do, asked by the windows ------------------------------
// The actions the system's rules give to a role, each checked in the action
// (and the control that starts it shown or enabled by the same question).

// The administrator: the about box's maintenance tab and its start, the
// administrative console's nightly re-read of the server clock and Saturday
// maintenance.
bool PuedeCorrerMantenimiento(const Estacion& e);
// The administrator: the short numbers of the staff query window.
bool PuedeEditarNumeroCorto(const Estacion& e);
// The administrator: moving an employee to the session's campus.
bool PuedeTransferirPersonal(const Estacion& e);
// The administrator: graduating a student.
bool PuedeRealizarEgresos(const Estacion& e);
// The administrator: the withdrawal as a promotion's beneficiary
// ("Baja Alumno Beneficiario Promoción").
bool PuedeDarBajaPromocion(const Estacion& e);
// The administrator: "Reimprimir" in the other-income cashier.
bool PuedeReimprimirOtrosIngresos(const Estacion& e);
// The administrator: "Exportar Todos Excel" of the enrolment report.
bool PuedeExportarTodosExcel(const Estacion& e);
// The supervisor and the administrator: the beauty budget balance of every
// campus ("Reporte Global").
bool PuedeVerReporteGlobal(const Estacion& e);
// Every role but the academic coordinator (700), who reports only weeks that
// began 70 or more days before the working date.
bool PuedeVerSemanasRecientes(const Estacion& e);
// Every role but the academic coordinator (700), who reports only the
// re-enrolments of recovery (type 2).
bool PuedeElegirTipoReingreso(const Estacion& e);
// The RP attendance role (8) sees the staff attendance report of its own file.
bool VeAsistenciaRP(const Estacion& e);

}  // namespace kelba
