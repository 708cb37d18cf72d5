/*
 * Trims the code before comparing, so a padded column value such as "ABOC  " still counts as
 * unpaid.
 */
#include "cashier/codigos.h"

namespace kelba::cashier {

bool codigoCuentaComoPagada(const QString& bdcome) {
    const QString k = bdcome.trimmed();
    return k != codigo::ABOC && k != codigo::CANCEL && k != codigo::CANCCPCI;
}

QString textoFolioFinal(qint64 folio) { return kFolioFinal + QString::number(folio); }

}  // namespace kelba::cashier
