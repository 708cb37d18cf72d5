#pragma once
#include "core/money.h"
#include "platform/db/db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>

namespace kelba::server {
// Demo data: two campuses with their settings, calendars (the year before,
// the year of `hoy` and the next), folio rows, catalogues, an administrator
// and a cashier with the README's demo passwords, students in every
// standing the weekly maintenance tells apart, with their payments up to
// `hoy`, and products and course manuals in stock at both campuses.
// Loading twice changes nothing.
// The parts of the subsystems above the server (the payments' rows, which
// the tuition store writes) are those registered with registrarParteDemo:
// whatever loads the demo registers them first (the admin tool, the bench).
// `avance`, when given, hears what each part is about to load (a tool tells
// its user as it goes).
void cargarDemo(db::Connection& c, const QDate& hoy, const std::function<void(const QString& que)>& avance = {});

// One payment of a demo student's history, as the tuition cashier took it:
// under the next folio of its campus's series (the counters already moved
// past it), by the demo cashier at ten in the morning.
struct PagoDemo {
    QString credencial;
    int plantel = 0;
    qint64 folio = 0;
    QString serie;       // the counter column that numbered the folio
    QString movimiento;  // "CPCI" or "C"
    QDate fecha;
    QTime hora;
    qint32 usuario = 0;
    Money importe;
    int semana = 0;
    int anio = 0;    // of the school week
    int factura = 1; // bdfact: 2 the registration ("Reporte") part of a first payment, 1 the rest
};

// What the server's parts of a load wrote, for the subsystems' parts: the
// payments of the students this load wrote (none on a second load), in
// the order they were taken.
struct DemoCargado {
    QDate hoy;
    QList<PagoDemo> pagos;
};
// A subsystem's part of the demo, run by cargarDemo in the same transaction
// after the server's own parts, in the order first registered (the building
// order). Registering a subsystem again replaces its part.
// `descripcion` says what it loads ("los pagos de los alumnos"); the
// subsystem's name stands for it when empty.
using ParteDemo = std::function<void(db::Connection&, const DemoCargado&)>;
void registrarParteDemo(const QString& subsistema, ParteDemo parte, const QString& descripcion = {});

// One loader per schema part (demo_*.cpp), called in building order inside
// one transaction.
void cargarDemoConfig(db::Connection& c, const QDate& hoy);
void cargarDemoStaff(db::Connection& c, const QDate& hoy);
// The students and their payments' folios; the payments are the tuition's part.
QList<PagoDemo> cargarDemoStudents(db::Connection& c, const QDate& hoy);
void cargarDemoStudio(db::Connection& c, const QDate& hoy);
void cargarDemoGroups(db::Connection& c, const QDate& hoy);
void cargarDemoProducts(db::Connection& c, const QDate& hoy);

// Where a demo student stands on the day the demo is loaded.
enum class SituacionDemo {
    AlCorriente,        // every week paid up to the current one
    PrimerPagoAbierto,  // only the registration of his first payment paid, this week
    AtrasadoUna,        // the last paid week is the one before the current
    AtrasadoDos,        // two weeks behind
    MuyAtrasado,        // only his first payment, months ago: the weekly maintenance drops him
    BajaConPagos,       // dropped months ago after paying some weeks: one to re-enrol
};

struct AlumnoDemo {
    QString credencial;
    QString nombre;  // names and surnames, as the README lists them
    int plantel = 0;
    SituacionDemo situacion = SituacionDemo::AlCorriente;
    QDate alta;  // start of classes (gives the credential's year and month)
};

// The demo students a load on `hoy` writes, in credential order per campus.
QList<AlumnoDemo> alumnosDemo(const QDate& hoy);
}  // namespace kelba::server
