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
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmCambioColeg");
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
