#pragma once
// The installation settings are one static of the test program: a fixture
// that changes them holds one of these as a member, so that what was in
// force before the test comes back after it, also when SetUp stopped early
// (a skipped PostgreSQL run) and never saw the settings.
#include "session/settings.h"

namespace kelba::test {

class AjustesGuardados {
public:
    AjustesGuardados() : antes_(ajustes()) {}
    ~AjustesGuardados() { ajustes() = antes_; }
    AjustesGuardados(const AjustesGuardados&) = delete;
    AjustesGuardados& operator=(const AjustesGuardados&) = delete;

private:
    const Ajustes antes_;
};

}  // namespace kelba::test
