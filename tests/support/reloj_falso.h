#pragma once
// A monotonic clock the test moves by hand, for the session clock; the
// workstation's comes back when the test ends, however it ends.
#include "session/reloj.h"

namespace kelba::test {

struct RelojFalso {
    qint64 ms = 0;
    RelojFalso() { setRelojMonotonico([this] { return ms; }); }
    ~RelojFalso() { setRelojMonotonico(nullptr); }
    RelojFalso(const RelojFalso&) = delete;
    RelojFalso& operator=(const RelojFalso&) = delete;
};

}  // namespace kelba::test
