#pragma once
// "Cambio de Plantel": moves a student of any campus to the operator's
// campus and records the move; shows the report of every transfer. Only the
// administrator, or an operator of a campus whose settings free it, looks
// students up and moves them; any operator sees the report.
#include "widgets/controles.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::lifecycle {

class frmalutransfer : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmalutransfer");
    explicit frmalutransfer(QWidget* parent = nullptr);

    QLineEdit* cred;
    QLabel* lblcredencial;
    QLabel* lblnombre;
    QLabel* lblplantelactual;
    QLabel* lblplantelatransferir;
    QPushButton* cmdgrabar;
    QPushButton* Command1;

    // The student of the last successful lookup (empty: none) and the
    // campus he was at then.
    QString credencialEncontrada;
    int intPlantelOrigen = 0;

    void cred_KeyPress(int& KeyAscii);
    void cmdgrabar_Click();
    void Command1_Click();

private:
    bool permitido() const;
    void olvidarAlumno();
};

}  // namespace kelba::lifecycle
