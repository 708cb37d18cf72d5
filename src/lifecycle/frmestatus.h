#pragma once
// "Cambio de Estatus": sets the status of a student of the operator's
// campus in his four programmes at once and records the change.
#include "widgets/controles.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::lifecycle {

class frmestatus : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmestatus");
    explicit frmestatus(QWidget* parent = nullptr);

    QLineEdit* cred;
    QLabel* lblnombre;
    QComboBox* cbstatus;
    QPushButton* cmdgrabar;

    // The student of the last successful lookup (empty: none).
    QString credencialEncontrada;

    void cred_KeyPress(int& KeyAscii);
    void cmdgrabar_Click();
};

}  // namespace kelba::lifecycle
