#pragma once
// "Cancelaciones": cancels one receipt of the campus found by its folio: a
// tuition or other-income receipt, or, in first-payment mode, a first
// payment. The console prepares the mode through Parametros.
#include "receipts/cancelacion.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::receipts {

class frmcancelaciones : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmcancelaciones");
    explicit frmcancelaciones(QWidget* parent = nullptr);

    QLabel* lblTitulo;
    QLabel* Label2;
    QLineEdit* txtfoli;
    QCheckBox* chkOtrosIngresos;
    QCheckBox* chkTipo;
    QLabel* Label4;
    QLabel* Label10;  // credential
    QLabel* Label3;
    QLabel* Label11;  // date of the receipt
    QLabel* Label7;
    QLabel* Label12;  // student
    QLabel* Label6;
    QLabel* Label13;  // total
    QLabel* lblSemPags;
    QLabel* Label14;  // weeks paid
    QLabel* Label15;
    QLineEdit* Text1;  // the comment
    QLabel* Label8;
    QLabel* Label9;
    QPushButton* Command1;

    // Before the window is shown: a title (kept when blank) and the mode
    // (true: first payments).
    void Parametros(const QString& strTitulo, bool bolTipoInscrip);

    void txtfoli_KeyPress(int& KeyAscii);
    void Command1_Click();
    void LimpiarCancelacion();

    // The receipt the last lookup found (nothing after a refusal).
    const std::optional<ReciboACancelar>& recibo() const { return recibo_; }

private:
    void Buscar();
    void Rechazar(const QString& texto);
    void Mostrar(const ReciboACancelar& r);

    bool bolTipoInscrip_ = false;
    std::optional<ReciboACancelar> recibo_;
    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::receipts
