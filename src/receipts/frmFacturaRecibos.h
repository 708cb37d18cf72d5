#pragma once
// "Facturación Individual de Recibos": invoices one tuition receipt to the
// student's tax data and marks it so that the invoice of the day leaves it
// out.
#include "core/iva.h"
#include "receipts/facturacion.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::receipts {

class frmFacturaRecibos : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmFacturaRecibos");
    explicit frmFacturaRecibos(QWidget* parent = nullptr);

    QLineEdit* txtfoli;
    QLabel* Label11;  // date of collection
    QLabel* Label10;  // credential
    QLabel* Label12;  // student
    QLabel* Label14;  // weeks paid
    QLabel* Label13;  // total
    QLabel* Label24;  // amount in words
    QLabel* Label19;  // tax name
    QLabel* Label17;  // address
    QLabel* Label16;  // city
    QLabel* Label15;  // RFC
    QCheckBox* fto2;
    QPushButton* Command1;

    void Form_Load();
    void txtfoli_KeyPress(int& KeyAscii);
    void BuscarFolio();
    void Command1_Click();
    void LimpiarDatos();

    std::optional<TasaIva> tasaIva;
    // The receipt shown (none while the window is empty).
    std::optional<ReciboAFacturar> recibo;

private:
    void Vaciar();

    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::receipts
