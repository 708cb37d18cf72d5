#pragma once
// "Deuda Individual": one student's debt statement and its report deudai.rpt.
#include "debtors/estado_cuenta.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelba::debtors {

class frmdeudaind : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmdeudaind");
    explicit frmdeudaind(QWidget* parent = nullptr);

    QLineEdit* txtcred;
    QLabel* lblnombre;
    QLabel* lblhora;
    QLabel* lblprof;
    QLabel* lblcarrera;
    QLabel* lblColeg;
    QLabel* lblsempag;
    QLabel* lblultsempag;
    QLabel* lbljustifi;
    QLabel* lbltotpen;
    QPlainTextEdit* txtsempend;
    QLabel* lblAdeudo;
    QPushButton* btnver;

    void txtcred_KeyPress(int& KeyAscii);
    void btnver_Click();

private:
    // The labels and the list from what was looked up.
    void mostrar();

    DeudaIndividual deuda_;
};

}  // namespace kelba::debtors
