#pragma once
// "Cambio de Plantel de Personal": moves an employee of any campus to the
// operator's session campus and records the move in Mov_TransferXPersonal.
// Only role 900 looks employees up and moves them; any role sees the report.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::staff {

class frmpertransfer : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmpertransfer");
    explicit frmpertransfer(QWidget* parent = nullptr);

    QLineEdit* cred;
    QLabel* lblcredencial;
    QLabel* lblnombre;
    QLabel* lblplantelactual;
    QLabel* lblplantelatransferir;
    QPushButton* cmdgrabar;
    QPushButton* Command1;

    // The employee of the last successful lookup (0: none) and the campus
    // it belonged to then.
    qint64 empleadoEncontrado = 0;
    qint64 plantelOrigen = 0;

    void cred_KeyPress(int& KeyAscii);
    void Buscar();
    void cmdgrabar_Click();
    void Command1_Click();

private:
    void olvidarEmpleado();
};

}  // namespace kelba::staff
