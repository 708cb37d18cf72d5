#pragma once
// "Acerca de ...": the product and its version and, for the administrator,
// the tab from which the weekly maintenance is started by hand for a chosen
// date.
#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kelba {
struct Operador;
}

namespace kelba::consolas {

class frmacerca : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmacerca");
    explicit frmacerca(QWidget* parent = nullptr);

    QTabWidget* SSActiveTabs1;
    QLabel* PVPicture1;
    QLabel* Label1;           // product name and version
    QWidget* tabMantenimiento;
    QLabel* Label4;
    QDateEdit* dtpFechaMant;
    QLabel* Label9;
    QLineEdit* txtCodSeguridad;
    QPushButton* cmdIniciarMant;
    QLabel* lblMensaje;
    QPushButton* SSCommand1;  // Aceptar
    QPushButton* SSCommand2;  // Inf. del Sistema...

    void Form_Load();
    // Whether the maintenance tab can be reached.
    bool MantenimientoVisible() const;
    void cmdIniciarMant_Click();
    void SSCommand1_Click();
    void SSCommand2_Click();

    // The access code of the session's operator: the employee number
    // immediately followed by the role, in decimal digits.
    static QString CodigoSeguridad(const Operador& o);
};

}  // namespace kelba::consolas
