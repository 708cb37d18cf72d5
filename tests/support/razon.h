#pragma once
// A campus's receipt lines for a test that draws a receipt without reading
// them: the numbered lines given (as stored: blanks kept), the others empty.
#include "cashier/recibo35.h"

#include <QString>
#include <initializer_list>
#include <utility>

namespace kelba::test {

inline LineasRazon lineasRazon(std::initializer_list<std::pair<int, QString>> lineas) {
    LineasRazon l;
    for (const auto& [n, texto] : lineas) l[n] = texto;
    return l;
}

}  // namespace kelba::test
