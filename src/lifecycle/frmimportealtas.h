#pragma once
// "CAMBIO IMPORTE FIJO ALTAS": the fixed enrolment amount of any campus,
// each change recorded, and the report of every change.
#include "widgets/controles.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::lifecycle {

class frmimportealtas : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmimportealtas");
    explicit frmimportealtas(QWidget* parent = nullptr);

    QComboBox* cboplantel;
    QLabel* lblreg;
    QLineEdit* txtreg;
    QPushButton* cmdreg;
    QPushButton* cmdregrpt;

    void Form_Load();
    void LlenarPlanteles();
    void cboplantel_Click();
    void txtreg_KeyPress(int& KeyAscii);
    void cmdreg_Click();
    void cmdregrpt_Click();
};

}  // namespace kelba::lifecycle
