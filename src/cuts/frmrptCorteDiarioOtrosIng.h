#pragma once
// "Corte Diario Otros Ingresos": the other-income rows of the session campus
// for a day, one shift or both.
#include <QDialog>

class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kelba::cuts {

class frmrptCorteDiarioOtrosIng : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptCorteDiarioOtrosIng");
    explicit frmrptCorteDiarioOtrosIng(QWidget* parent = nullptr);

    QDateEdit* DTPicker1;
    QGroupBox* Frame1;        // "Turno"
    QRadioButton* Option3;    // "Todos" (first in the focus order, chosen at opening)
    QRadioButton* Option2;    // "Vespertino"
    QRadioButton* Option1;    // "Matutino"
    QPushButton* Command1;    // "Ver Reporte"

    void Form_Load();
    void Command1_Click();
};

}  // namespace kelba::cuts
