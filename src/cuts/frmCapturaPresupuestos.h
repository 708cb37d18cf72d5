#pragma once
// "Captura Datos Presupuestales": the beauty budget's groups of one week of
// the history and the session campus, where each group's income, additional
// income, expense and additional expense are typed (whole pesos, up to six
// digits). Each amount is written as soon as its edit is committed; nothing
// else of the row, and no other campus's or week's row, is ever written.
#include <QDialog>

class QComboBox;
class QTableWidget;

namespace kelba::cuts {

class frmCapturaPresupuestos : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmCapturaPresupuestos");
    explicit frmCapturaPresupuestos(QWidget* parent = nullptr);

    QComboBox* cboinicio;      // the weeks, by semanaAnio
    QTableWidget* grdDetails;  // Id (hidden), Horario, Modulo, Profesor, AlumnosModulo, the four amounts

    void LlenarSemanas();
    void LlenarRejilla();

private:
    void importeEditado(int fila, int columna);
    bool llenando_ = false;
};

}  // namespace kelba::cuts
