#pragma once
// "Reporte de Presentados x Asesor o X Coordinador": the yearly figures of an
// annual start, grouped by career and campus, by the three careers or by the
// three careers per campus, counted by adviser or by coordinator, exported to
// a workbook.
#include "groups/presentados_anuales.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kelba::groups {

class frmrptpresenAsesores : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptpresenAsesores");
    explicit frmrptpresenAsesores(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* cboinicio;
    QLabel* Label2;
    QRadioButton* Option5;  // "Asesor"
    QRadioButton* Option6;  // "Coordinador"
    QGroupBox* Frame1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QPushButton* Command2;

    void Form_Load();
    void Command2_Click();
    // The options selected.
    AgrupacionAnual agrupacion() const;
    RolAnual rol() const;
};

}  // namespace kelba::groups
