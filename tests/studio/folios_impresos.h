#pragma once
// The folios of the receipts a test's printer received, in the order they
// were sent ("Folio: 1", ...): a folio printed twice, or one whose sale was
// not recorded, shows here.
#include "platform/print/recorder.h"

#include <QStringList>

namespace kelba::test {

inline QStringList foliosImpresos(const print::Recorder& impresora) {
    QStringList out;
    for (const print::Document& d : impresora.documents)
        for (const print::Page& p : d.pages)
            if (const print::TextItem* t = p.findStartingWith(QStringLiteral("Folio: "))) out << t->text;
    return out;
}

}  // namespace kelba::test
