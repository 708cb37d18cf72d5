#pragma once
// "Control de Egresos": shows a student's weeks paid against his career's
// and, when they reach them, records his graduation.
#include "lifecycle/egreso.h"
#include "widgets/controles.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::lifecycle {

class frmegreso : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmegreso");
    explicit frmegreso(QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QLabel* Label4;
    QLineEdit* txtcred;
    QLabel* Label5;
    QLabel* Label23;  // name
    QLabel* Label12;
    QLabel* Label24;  // last registered week
    QLabel* Label1;
    QLabel* Label2;   // career
    QLabel* Label3;
    QLabel* Label10;  // career's weeks
    QLabel* Label9;
    QLabel* Label26;  // weekly tuition
    QLabel* Label6;
    QLabel* Label27;  // schedule
    QLabel* Label8;
    QLabel* Label28;  // date of the last registered week
    QLabel* Label7;
    QLabel* Label29;  // weeks paid
    QPushButton* Command1;

    void txtcred_KeyPress(int& KeyAscii);
    void Command1_Click();
    void LimpiarEgreso();

private:
    void Buscar();
    void Egresar();

    QString credencial_;
};

}  // namespace kelba::lifecycle
