#pragma once
// "Emisión de Credenciales": an ID card of typed values, computing or beauty.
#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace kelba::debtors {

class frmrptcred : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptcred");
    explicit frmrptcred(QWidget* parent = nullptr);

    QLineEdit* txtcred;
    QLineEdit* txtnomb;
    QLineEdit* txtdirec;
    QLineEdit* txttele;
    QLineEdit* txtciud;
    QLineEdit* txtcarr;
    QDateEdit* dtpFechaIni;
    QDateEdit* dtpFechaFin;
    QPushButton* Command1;  // "Ver Credencial"

    void TipoCredencial(bool bolCredenBeza) { belleza_ = bolCredenBeza; }
    void Command1_Click();

private:
    bool belleza_ = false;
};

}  // namespace kelba::debtors
