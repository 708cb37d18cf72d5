#pragma once
// "Cambio de Colegiatura": the weekly tuition and the vacation-week tuition
// of a student of the operator's campus.
#include "widgets/controles.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::lifecycle {

class frmCambioColeg : public VentanaConexion {
    Q_OBJECT
public:
    explicit frmCambioColeg(QWidget* parent = nullptr);

    QLineEdit* cred;
    QLabel* lblnombre;
    QLabel* lblColeg;
    QLineEdit* txtColeg;
    QLabel* lblColegVac;
    QLineEdit* txtColegVac;
    QPushButton* cmdgrabar;

    QString credencialEncontrada;

    void cred_KeyPress(int& KeyAscii);
    void cmdgrabar_Click();

private:
    void olvidarAlumno();
};

}  // namespace kelba::lifecycle
