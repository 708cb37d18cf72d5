#pragma once
#include "platform/db/db.h"

namespace kelba::server {
// Demo data: a campus with its settings, calendars, folio rows, catalogues,
// an administrator and a cashier with the README's demo passwords.
// `hoy` is the date the calendars are built around (current and next year).
void cargarDemo(db::Connection& c, const QDate& hoy);
}  // namespace kelba::server
