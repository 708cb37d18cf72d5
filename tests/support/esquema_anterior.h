#pragma once
// A database as an older program left it, for the tests of a schema step
// that makes a view again: the whole schema but the named parts, which stop
// at the step given; and a view read whole, to compare before and after.
#include "platform/db/db.h"
#include "server/schema.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kelba::test {

// Every schema part, each of `hasta` (part name, last step) cut after that step.
QList<server::SchemaPart> partesHasta(const QList<QPair<QString, int>>& hasta);

// A view's columns and rows in the order given, each value with its type.
QStringList filasDeVista(db::Connection& c, const QString& vista, const QString& orden);

}  // namespace kelba::test
