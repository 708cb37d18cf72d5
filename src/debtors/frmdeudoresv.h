#pragma once
// "ANALISIS DEUDORES CON VACACIONES": the vacation-period debtor analysis of
// the campus's computing or beauty students, and its report.
#include "debtors/deudores_vacaciones.h"

#include <QDialog>
#include <array>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace kelba::debtors {

class frmdeudoresv : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmdeudoresv");
    explicit frmdeudoresv(QWidget* parent = nullptr);

    // The console's preparation: programme (0 computing, 1 beauty) and report
    // kind (1, the analysis).
    void Parametros(int PTipo, int Treporte);
    void cmdPreview_Click();

    // "Actual" / "Siguiente" of each schedule: optSemana[2i] / optSemana[2i+1].
    std::array<QRadioButton*, 8> optSemana{};
    // The two programme combos of each schedule: cboVacaciones[2i], [2i+1].
    std::array<QComboBox*, 8> cboVacaciones{};
    QPushButton* cmdPreview;

    // What the last run wrote and showed (tests).
    const QString& clave() const { return clave_; }

private:
    void LlenarVacaciones();
    void PreView();
    std::array<EleccionHorario, 4> elecciones() const;

    int tipo_ = 0;
    int reporte_ = 1;
    SemanasAnalisis semanas_;
    QString clave_;
};

// Registers the window by name with the console's preparation.
void RegistrarVentanaDeudoresVacaciones();

}  // namespace kelba::debtors
