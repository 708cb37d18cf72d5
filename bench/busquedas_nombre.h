#pragma once
// The look-ups of students by name (the new student's duplicate check, the
// record window's load by names, the search by parts of the names) on the
// generated school's PostgreSQL database and on a SQLite copy of its
// students: the embedded file must answer them as the server does, one
// statement each, its index on the folded names in use.
#include <QByteArray>
#include <QString>

namespace kelba::bench {

// Runs each look-up `repeticiones` times on both backends (after one untimed
// run) and returns the lines to print. `directo` reaches the PostgreSQL
// server without a proxy. Throws std::runtime_error when a look-up fails or
// finds another number of students on one backend than on the other.
QString medirBusquedasNombre(const QByteArray& directo, int repeticiones);

}  // namespace kelba::bench
