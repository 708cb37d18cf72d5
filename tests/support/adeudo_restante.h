#pragma once
// The "Adeudo Restante --->" line of a first-payment receipt as it came out of
// the printer: its label and amount, the blanks between them made one.
#include "platform/print/recorder.h"

#include <QString>

namespace kelba::test {

inline QString renglonAdeudoRestante(const print::Page& pagina) {
    for (const QString& l : print::cellLines(pagina))
        if (l.contains(QLatin1String("Adeudo Restante"))) return l.section(QLatin1Char('|'), 1).simplified();
    return {};
}

}  // namespace kelba::test
