#pragma once
// A save meeting a commit whose answer is lost, through the database layer's
// test hook (db::Connection::loseNextCommitAnswer), on either backend: the
// same path a cut link takes on PostgreSQL.
#include "platform/db/db.h"

#include <any>
#include <functional>
#include <gtest/gtest.h>

namespace kelba::test {

// Runs `grabar` with the answer to its commit lost after the server
// committed: it must return as any save returns (its result is the caller's
// to check), having left what it wrote to be looked for (the hook fired).
template <typename F>
auto GrabadaConRespuestaPerdida(db::Connection& c, F&& grabar) -> decltype(grabar()) {
    c.loseNextCommitAnswer(db::Connection::LostAnswer::AfterCommit);
    struct Comprobar {
        db::Connection& c;
        ~Comprobar() {
            EXPECT_FALSE(c.losesNextCommitAnswer()) << "the save left nothing to look for";
            c.loseNextCommitAnswer(std::nullopt);
        }
    } comprobar{c};
    return grabar();
}

// Runs `grabar` with the answer to its commit lost before the commit reached
// the server: it must fail with the database layer's word that what it
// wrote is not there and nothing was recorded (never "not known"), naming
// `nombrado` (a part of what it wrote, as the operator reads it).
void NoGrabadaConRespuestaPerdida(db::Connection& c, const std::function<void()>& grabar, const QString& nombrado);

// Runs `grabar` with the answer to its commit lost after the server committed
// and the server out of reach of the look: it must fail with the doubt, which,
// settled once the server answers, finds its work. Returns what the save's
// trace builds then (db::CommitTrace::result), what a window goes on with.
std::any ResultadoDeLaDuda(db::Connection& c, const std::function<void()>& grabar);

}  // namespace kelba::test
