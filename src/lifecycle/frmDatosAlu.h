#pragma once
// "Datos RP de Alumnos": the adviser, manager and coordinator of a student
// of the operator's campus.
#include "widgets/controles.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::lifecycle {

class frmDatosAlu : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmDatosAlu");
    explicit frmDatosAlu(QWidget* parent = nullptr);

    QLineEdit* txtcred;
    QPushButton* cmdBuscar;
    QLabel* lblNombreAlum;
    QPushButton* cmdSalir;
    QGroupBox* fraAcademia;
    QLineEdit* cbirp;
    QLineEdit* cbirp2;
    QLineEdit* cbirp3;
    QLineEdit* txtStatus;
    QPushButton* cmdGuardar;

    void Form_Load();
    void txtcred_KeyPress(int& KeyAscii);
    void cmdBuscar_Click();
    void CargarDatosRP();
    void cmdGuardar_Click();
    void cmdSalir_Click();
};

}  // namespace kelba::lifecycle
