#pragma once
// What the admin tool says of a database failure, in Spanish: the layer's
// own texts as they are; the server's or the engine's English told as what
// happened and what to do, its words kept after it for whoever looks after
// the server.
#include "platform/db/db.h"

#include <QString>

namespace kelba::admin {

QString TextoFallaBase(const db::DbError& e);

}  // namespace kelba::admin
