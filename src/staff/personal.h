#pragma once
// The staff windows' reads and writes without the windows: the staff records
// of a campus and their update, the short numbers of the staff query, the
// staff transfer and the operator's campus switch. Plain functions over a
// connection.
#include "core/negativa.h"
#include "platform/db/db.h"
#include "session/estacion.h"
#include "session/roles.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kelba::staff {

// ---- staff records (frmpersonal) ----------------------------------------------

// The staff list of a campus: its rows of `personal` but numbers 1 and 800,
// by number.
db::Recordset ListaPersonal(db::Connection& c, qint32 plantel);

// An employee as stored, with the names of its city, state and role. A
// number the row holds none of (NULL, or an older SQLite row's empty text)
// is nullopt, so that it is never taken for the catalogue's number 0.
struct Empleado {
    qint32 bdno = 0;
    QString bdnomb, bddomi, bdtele, bdtelc, bdtitu, bdmail, bdhttp;
    QDate bdfalt, bdfnac;
    qint32 bdstat = 0;
    std::optional<qint64> bdesta, bdciud;
    std::optional<Rol> bdpues;
    QString estado, ciudad, puesto;  // catalogue names (empty when missing)
};
std::optional<Empleado> LeerEmpleado(db::Connection& c, qint32 bdno);

// A catalogue entry: its number and name.
struct Catalogo {
    qint64 bdno = 0;
    QString nombre;
};
// Every state, by number.
QList<Catalogo> Estados(db::Connection& c);
// The cities of the state of that name, by name (none when no state has it).
QList<Catalogo> CiudadesDelEstado(db::Connection& c, const QString& estado);

// What the update writes: the fields the window opens, and the state, city and
// role numbers. nullopt is a box the operator left as it showed the row: its
// column keeps exactly what it holds (a NULL title or phone, a phone kept
// without the box's mask, an address with blanks at its end; for the numbers
// NULL or an older SQLite row's empty text, the role's column, which takes no
// NULL, its ''), the guard holding the row to what was shown.
struct CambioEmpleado {
    std::optional<QString> bdtitu, bddomi, bdtele, bdtelc, bdmail;
    std::optional<qint64> bdesta, bdciud;
    std::optional<Rol> bdpues;
};
// The numbers of the state, the city of that state, and the role named in the
// boxes. A box that still shows the name `mostrado` showed (the city: under
// the state shown) keeps the number read with it, none included, so that an
// unchanged save stores what it read; another name is looked up, and
// std::invalid_argument (Spanish) when it names nothing.
CambioEmpleado NumerosDeNombres(db::Connection& c, const Empleado& mostrado, const QString& estado,
                                const QString& ciudad, const QString& puesto);

// An update refused without writing anything (Spanish text).
class ActualizacionRechazada : public Negativa {
public:
    using Negativa::Negativa;
};

// How long the update waits for an employee row another workstation is
// changing (its question may be open on that workstation's screen).
inline constexpr int kEsperaBloqueoMs = 10000;

// Writes `cambio` over the employee, in one transaction of `c`, as the window
// asks: the row is updated first and `confirmar()` (the question) is asked
// with the transaction open; true commits, false rolls back. The row must
// still hold the values `mostrado` had when the user saw them: a row changed
// meanwhile is refused (nothing is written, the question is not asked). A row
// held by another workstation is waited for `esperaMs` at most and then
// refused. A text longer than its column or holding a NUL is refused first,
// naming the field. Returns whether it was committed.
bool ActualizarEmpleado(db::Connection& c, const Empleado& mostrado, const CambioEmpleado& cambio,
                        const std::function<bool()>& confirmar, int esperaMs = kEsperaBloqueoMs);

// ---- short numbers (frmConsultaPersonal) --------------------------------------

// The active staff of an active campus from number 400 (not 8244): Numero,
// Nombre, Letra (the campus letter in capitals), NumeroCorto.
db::Recordset ConsultaPersonal(db::Connection& c, qint32 plantel);
// Writes a short number (Null: none) when the row still holds `leido`;
// false when it changed meanwhile (nothing written).
bool GrabarNumeroCorto(db::Connection& c, qint64 bdno, const QVariant& leido, const QVariant& nuevo);
QVariant NumeroCorto(db::Connection& c, qint64 bdno);

// ---- staff transfer (frmpertransfer) -------------------------------------------

struct EmpleadoTransferible {
    qint64 bdno = 0;
    QString nombre;
    QString plantelActual;      // the campus's name
    qint64 plantelActualNum = 0;
};
std::optional<EmpleadoTransferible> BuscarEmpleadoTransferible(db::Connection& c, qint64 bdno);
// Moves the employee to `destino` and records the move with the campus it
// belongs to at that moment and the station's operator, in one transaction;
// the origin campus, or nullopt when the employee is gone (nothing written).
std::optional<qint64> TransferirEmpleado(db::Connection& c, qint64 bdno, qint32 destino, const Estacion& estacion);

// ---- operator campus switch (frmcambioplan) -------------------------------------

// The campuses in force: PLANTEL, NUMERO, MINIMOINS.
db::Recordset PlantelesVigentes(db::Connection& c);
struct PlantelDestino {
    QString nombre;      // ln01, a blank, ln02
    QString caja;        // ln02, what the console's campus box shows
    QString ciudad;      // bdciud
    QString carreraVar;  // CarreraVar trimmed: its fourth programme
};
// A campus other than 0 with its settings row; nullopt otherwise.
std::optional<PlantelDestino> LeerPlantelDestino(db::Connection& c, qint32 plantel);
// Moves the station's operator's own staff row to `destino` and runs `dentro`
// (the logo and the session) in the same transaction: a failure of either
// undoes both.
void CambiarPlantelOperador(db::Connection& c, const Estacion& estacion, qint32 destino,
                            const std::function<void()>& dentro);

}  // namespace kelba::staff
