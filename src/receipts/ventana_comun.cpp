/*
 * Builds the controls and layouts the receipt windows share: masked credential and folio boxes,
 * sunken labels for a found receipt's values, and two-column grids of captioned controls that a
 * framed group can take as its layout.
 */
#include "receipts/ventana_comun.h"

#include "platform/ui/control.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace kelba::receipts {

void MascaraCredencial(QLineEdit* caja) {
    // Nine is six, one and two positions added up.
    caja->setMaxLength(9);
    // Either up to six digits or blanks, or exactly six, then any one character, then up to two:
    // "123456A01" passes, while "12A" does not, because the free position comes only after six.
    // The validator has the box as its parent.
    caja->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9 ]{0,6}|[0-9 ]{6}.[0-9 ]{0,2}")), caja));
}

QLineEdit* CajaFolio(QWidget* padre, const char* nombre) {
    auto* caja = control<QLineEdit>(padre, nombre);
    caja->setMaxLength(10);
    caja->setAlignment(Qt::AlignRight);
    // Digits only, no sign or blank; an empty box is acceptable input.
    caja->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), caja));
    return caja;
}

QLabel* DatoRecibo(QWidget* padre, const char* nombre) {
    auto* l = control<QLabel>(padre, nombre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(300);
    return l;
}

QGridLayout* FilasEtiquetadas(QWidget* padre, const QList<QPair<QString, QWidget*>>& filas) {
    auto* g = new QGridLayout;
    for (int i = 0; i < filas.size(); ++i) {
        // The caption is parented to `padre`; the control is placed as given, in column 1 of row
        // i.
        g->addWidget(new QLabel(filas[i].first, padre), i, 0);
        g->addWidget(filas[i].second, i, 1);
    }
    return g;
}

void FilasDelMarco(QGroupBox* marco, const QList<QPair<QString, QWidget*>>& filas) {
    marco->setLayout(FilasEtiquetadas(marco, filas));
}

}  // namespace kelba::receipts
