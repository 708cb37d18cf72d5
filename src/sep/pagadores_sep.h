#pragma once
// The SEP payers lookup: the students with a SEP payment in an area, of any
// campus, cancelled payments included, each once, narrowed by the beginning
// of the paternal surname. It only reads.
#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelba::sep {

struct PagadorSEP {
    QString credencial;
    QString nombre;  // paternal, maternal surname and names; blank when the paternal surname is missing
    bool operator==(const PagadorSEP&) const = default;
};

// The payers of area `area` ("com", "ing"), by surnames, names and credential.
// With a prefix, those whose paternal surname begins with it, without regard
// to case; the prefix is taken literally ("%", "_" and quotes are no
// wildcards). One query. A prefix no save would store (a NUL) is refused
// with ValorRechazado (core/limites.h).
QList<PagadorSEP> BuscarPagadoresSEP(db::Connection& c, const QString& area,
                                     const std::optional<QString>& prefijo = std::nullopt);

}  // namespace kelba::sep
