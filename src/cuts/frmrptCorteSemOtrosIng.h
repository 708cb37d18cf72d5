#pragma once
// "Corte Semanal Otros Ingresos": the other-income rows of the session campus
// for a school week chosen with the week picker.
#include <QDialog>

namespace kelba {
class SelectorSemana;
}  // namespace kelba

namespace kelba::cuts {

class frmrptCorteSemOtrosIng : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptCorteSemOtrosIng");
    explicit frmrptCorteSemOtrosIng(QWidget* parent = nullptr);

    SelectorSemana* selector;  // Text2, Text1, Label4, Label5, "Consultar", "Ver Reporte"

    // The cut of the week found; "Ver Reporte" needs a new lookup afterwards.
    void Command1_Click();
};

}  // namespace kelba::cuts
