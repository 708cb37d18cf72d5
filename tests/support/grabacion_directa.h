#pragma once
// The database layer's own run of a money save (db::SaveRun), without the
// one call's journal: for the layer's tests of its commit and its mark.
#include "platform/db/save.h"

#include <utility>

namespace kelba::db {
SaveKey keyOfTheLayerTests();
}

namespace kelba::test {

// `mark`: the key its commit's mark carries (a new one when empty).
template <class F>
auto correrGrabacion(db::Connection& c, F&& cuerpo, const QString& mark = {}) {
    return db::SaveRun::run(db::keyOfTheLayerTests(), c, db::Ahead{mark.isEmpty() ? db::newSaveMark() : mark, {}},
                            std::forward<F>(cuerpo));
}

}  // namespace kelba::test
