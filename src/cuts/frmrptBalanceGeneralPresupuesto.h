#pragma once
// "Reporte General para Presupuesto de Belleza": the beauty budget report of
// one school week, for the session campus or (roles 800 and 900) for all
// campuses, with or without the students; and "Cierre Actual", which rebuilds
// the budget history and closes the window.
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace kelba {
class SelectorSemana;
}  // namespace kelba

namespace kelba::cuts {

class frmrptBalanceGeneralPresupuesto : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptBalanceGeneralPresupuesto");
    explicit frmrptBalanceGeneralPresupuesto(QWidget* parent = nullptr);

    SelectorSemana* selector;
    QCheckBox* optAlu;     // "Con Alumnos"
    QCheckBox* optGlobal;  // "Reporte Global" (roles 800 and 900)
    QPushButton* Command3;  // "Cierre Actual"

    void Form_Load();
    void Command1_Click();
    void Command3_Click();

private:
    // The selector row of this user and workstation, after a consultation.
    void EscribirFilaSelectora();
};

// The key under which the report of all campuses finds its week.
inline const QString kClaveGeneral = QStringLiteral("IDXGENERAL");

}  // namespace kelba::cuts
