#pragma once
// The movement codes of the tuition rows (`cobros`.`bdcome`) and the marks a
// receipt leaves on other rows (the instalments it closed, the week it charged
// again). Every cashier that writes or reads tuition rows (tuition,
// re-enrolment, receipts, the weekly maintenance, the later SEP and group
// cashiers) names them from here.
#include <QString>

namespace kelba::cashier {

namespace codigo {
inline const QString C = QStringLiteral("C");                 // one week paid, or the instalment that completes it
inline const QString CRA = QStringLiteral("CRA");             // a week paid through a re-enrolment by an adviser
inline const QString CPCI = QStringLiteral("CPCI");           // part of a first payment
inline const QString CANCCPCI = QStringLiteral("CANCCPCI");   // cancelled first-payment part
inline const QString CANCEL = QStringLiteral("CANCEL");       // row of a cancelled receipt
inline const QString JUSTIF = QStringLiteral("JUSTIF");       // justified week, no payment
inline const QString ABOC = QStringLiteral("ABOC");           // instalment towards a week's tuition
inline const QString AVAC = QStringLiteral("AVAC");           // instalment towards a vacation week
}  // namespace codigo

// A week counts as paid when one of its rows has a code other than these
// (an open instalment, a cancelled receipt, a cancelled first-payment part).
bool codigoCuentaComoPagada(const QString& bdcome);

// The text that closes an instalment row: "FOLIO FINAL " and the folio of the
// receipt that completed the week.
inline const QString kFolioFinal = QStringLiteral("FOLIO FINAL ");
QString textoFolioFinal(qint64 folio);

// The start of the mark (`bdjust`) a repeated charge leaves on the earlier
// rows of the week it charges again, followed by the operator's description;
// the reprint tells a repeated charge's receipt by it.
inline const QString kSemanaDuplicada = QStringLiteral("SemanaDuplicada ");

}  // namespace kelba::cashier
