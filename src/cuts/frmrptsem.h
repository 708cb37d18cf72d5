#pragma once
// "Reporte Semanal de Ingresos ": the weekly cut of the session campus for a
// week typed (or stepped with the buttons) as a year and a week number; the
// lookup of the week is part of the cut.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelba::cuts {

class frmrptsem : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptsem");
    explicit frmrptsem(QWidget* parent = nullptr);

    QLabel* Label1;          // "Año a consultar:"
    QLineEdit* Text2;        // year
    QToolButton* cmdAnioMas;
    QToolButton* cmdAnioMenos;
    QLabel* Label2;          // "Semana:"
    QLineEdit* Text1;        // week
    QToolButton* cmdSemanaMas;
    QToolButton* cmdSemanaMenos;
    QLabel* Label4;          // first day of the week of the last cut
    QLabel* Label5;          // last day
    QPushButton* Command1;   // "Ver Reporte"

    void Form_Load();
    void Text2_KeyPress(int& KeyAscii);
    void Text1_KeyPress(int& KeyAscii);
    // The box's numeric value plus or minus one, unbounded: the cut validates.
    void Paso(QLineEdit* caja, int delta);
    void Command1_Click();
    // Looks the typed week up and runs the cut; false when refused.
    bool CorteSemanal();

private:
    bool teclaDeCaja(int& KeyAscii);
};

}  // namespace kelba::cuts
