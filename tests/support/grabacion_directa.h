#pragma once
// The database layer's own run of a money save (db::SaveRun), without the
// one call's journal: for the layer's tests of its commit and its mark.
#include "platform/db/save.h"

#include <optional>
#include <utility>

namespace kelba::db {
// The layer tests' key (grabacion_directa.cpp), which the program does not link.
const SaveKey& keyOfTheLayerTests();
}

namespace kelba::test {

// The handle of the save this thread runs now, for a test's callback inside
// the body (a receipt drawn) that must read or write in the save's own
// transaction, as the body does: only through its handle.
inline thread_local db::SaveTx* tGrabacionEnCurso = nullptr;
struct EnGrabacion {
    explicit EnGrabacion(db::SaveTx& t) : antes(std::exchange(tGrabacionEnCurso, &t)) {}
    ~EnGrabacion() { tGrabacionEnCurso = antes; }
    db::SaveTx* antes;
};

// `mark`: the key its commit's mark carries (a new one when empty);
// `markColumn`: where its kind takes its mark's value from, if it declares it.
template <class F>
auto correrGrabacion(db::Connection& c, F&& cuerpo, const QString& mark = {},
                     const std::optional<db::MarkColumn>& markColumn = std::nullopt) {
    return db::SaveRun::run(db::keyOfTheLayerTests(), c,
                            db::Ahead{mark.isEmpty() ? db::newSaveMark() : mark, {}, {}, {}, markColumn},
                            [&](db::SaveTx& t) {
                                const EnGrabacion en(t);
                                return cuerpo(t);
                            });
}

}  // namespace kelba::test
