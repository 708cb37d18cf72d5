#pragma once
#include "platform/db/db.h"

#include <QDate>

namespace kelba::server {
// Demo data: a campus with its settings, calendars, folio rows, catalogues,
// an administrator and a cashier with the README's demo passwords.
// `hoy` is the date the calendars are built around (current and next year).
// Loading twice changes nothing.
void cargarDemo(db::Connection& c, const QDate& hoy);

// One loader per schema part (demo_*.cpp), called in building order inside
// one transaction.
void cargarDemoConfig(db::Connection& c, const QDate& hoy);
void cargarDemoStaff(db::Connection& c, const QDate& hoy);
void cargarDemoStudents(db::Connection& c, const QDate& hoy);
void cargarDemoStudio(db::Connection& c, const QDate& hoy);
void cargarDemoGroups(db::Connection& c, const QDate& hoy);
}  // namespace kelba::server
