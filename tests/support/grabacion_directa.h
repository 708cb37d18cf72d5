#pragma once
// The database layer's own run of a money save (db::SaveRun), without the
// one call's doubts: for the layer's tests of its commit and its mark.
#include "platform/db/save.h"

#include <utility>

namespace kelba::test {

struct GrabacionDirecta {
    template <class F>
    static auto correr(db::Connection& c, F&& cuerpo) {
        return db::SaveRun::run(c, std::forward<F>(cuerpo));
    }
};

template <class F>
auto correrGrabacion(db::Connection& c, F&& cuerpo) {
    return GrabacionDirecta::correr(c, std::forward<F>(cuerpo));
}

}  // namespace kelba::test
