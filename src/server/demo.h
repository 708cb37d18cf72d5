#pragma once
#include "platform/db/db.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kelba::server {
// Demo data: two campuses with their settings, calendars (the year before,
// the year of `hoy` and the next), folio rows, catalogues, an administrator
// and a cashier with the README's demo passwords, students in every
// standing the weekly maintenance tells apart, with their payments up to
// `hoy`, and products and course manuals in stock at both campuses.
// Loading twice changes nothing.
void cargarDemo(db::Connection& c, const QDate& hoy);

// One loader per schema part (demo_*.cpp), called in building order inside
// one transaction.
void cargarDemoConfig(db::Connection& c, const QDate& hoy);
void cargarDemoStaff(db::Connection& c, const QDate& hoy);
void cargarDemoStudents(db::Connection& c, const QDate& hoy);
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
