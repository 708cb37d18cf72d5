#pragma once
// "Impresion de Factura del Día" (free invoice): an invoice whose customer,
// concept and amount the operator types; nothing is recorded.
#include "core/iva.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::receipts {

class Form6x : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("Form6x");
    explicit Form6x(QWidget* parent = nullptr);

    QDateEdit* DTPicker1;
    QLineEdit* txtdesc;
    QLineEdit* txt8;
    QLabel* txtimp;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QCheckBox* fto2;
    QPushButton* Command1;

    void Form_Load();
    void txt8_LostFocus();
    void Command1_Click();

    std::optional<TasaIva> tasaIva;  // read when the window opens
};

}  // namespace kelba::receipts
