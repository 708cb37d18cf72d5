#pragma once
// "Depositos -Otros Ingresos-": records money deposited for any active campus
// as an other-income row of that campus (TipoMovimiento 1) under that
// campus's next other-income folio, and lists the campus's deposits.
#include "cashier/captura_venta.h"
#include "cashier/grabar_obra.h"
#include "platform/db/db.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kelba::studio {

class frmDepositosOtrosIngresos : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmDepositosOtrosIngresos");
    explicit frmDepositosOtrosIngresos(QWidget* parent = nullptr);

    QLabel* Label1;  // operator
    QLabel* Label2;  // session date
    QLabel* Label3;  // school week
    QComboBox* cboPlanteles;
    QDateEdit* dtpFechaMov;
    QLineEdit* txtDeposito;
    QPushButton* cmdSave;
    QPlainTextEdit* txtdesc;
    QTableWidget* grdHistoricoPagos;

    void Form_Load();
    void Form_Unload();
    void cboPlanteles_Click();
    void cmdSave_Click();
    void txtDeposito_KeyPress(int& KeyAscii);

    void LimpiarCaptura();
    void LlenarPlanteles();
    void MostrarDepositos();
    void AjustarRejilla();
    void GrabarMovimiento();

    void done(int r) override;

private:
    int plantelElegido() const;
    // After a deposit recorded: the capture cleared, the campus's deposits read again.
    void trasGrabar();
    db::Recordset rsDepositos_;
    // The deposit being rung: a deposit is repeated in earnest (two of one
    // amount on one day), so its work is the one typed and what it holds,
    // never its content alone.
    cashier::CapturaDeVenta* captura_ = nullptr;
    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::studio
