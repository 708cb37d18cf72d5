#pragma once
// A role in a test: written out by its number in the test's messages
// (SCOPED_TRACE, <<, a failed EXPECT_EQ), and made from a number the way the
// staff table holds it, for the tables of cases that list roles by number.
#include "session/roles.h"

#include <ostream>

namespace kelba {

inline std::ostream& operator<<(std::ostream& os, Rol r) { return os << rol::Texto(r).toStdString(); }
inline void PrintTo(Rol r, std::ostream* os) { *os << r; }

namespace test {

// The role of that number, named by the program or not.
inline Rol rolNumero(int n) { return *rol::DeColumna(n); }

}  // namespace test
}  // namespace kelba
