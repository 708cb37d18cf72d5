/*
 * Input limits for the credential box and the digit-only boxes.
 */
#include "widgets/credencial.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace kelba {

void MascaraCredencial(QLineEdit* caja) {
    caja->setMaxLength(9);
    caja->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,6}|\\d{6}\\S\\d{0,2}")), caja));
}

void SoloDigitos(QLineEdit* caja, int digitos) {
    caja->setMaxLength(digitos);
    caja->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digitos)), caja));
}

}  // namespace kelba
