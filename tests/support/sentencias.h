#pragma once
// The check that every statement the program runs fits the schema: each one
// is prepared (parsed and bound against the tables, never executed) on a
// fresh database of each backend. The statements come from the sources (every
// complete SQL text written in a QStringLiteral) and from the modules that
// build theirs at run time (their own lists of the texts they build).
#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kelba::test {

struct SentenciaFuente {
    QString origen;  // "src/studio/otros_ingresos.cpp:62", or the module of a built statement
    QString sql;
};

// The complete statements (SELECT, INSERT, UPDATE, DELETE, WITH) written as
// string literals in the .cpp files under `carpeta`, but for its subfolders
// named in `excluir`. A literal that is only part of a statement (followed by
// "+" or ".arg(", holding "%1", with unbalanced parentheses or ending in a
// keyword that wants more) is left out and listed in `partes` when given.
QList<SentenciaFuente> SentenciasEnFuentes(const QString& carpeta, const QStringList& excluir = {},
                                           QStringList* partes = nullptr);

// Prepares `sql` ('?' placeholders) on `c` without running it: SQLite
// compiles it (EXPLAIN), PostgreSQL prepares it on the server and frees it.
// A missing table or column, or a syntax error, throws db::DbError.
void PrepararSinEjecutar(db::Connection& c, const QString& sql);

}  // namespace kelba::test
