#pragma once
// "Ingreso de Productos": units of a catalogue product added to the stock of
// any campus (the operator's preselected), with a log row.
#include "products/productos.h"
#include "products/ventana_productos.h"

class QComboBox;
class QLineEdit;

namespace kelba::products {

class frmIngresaProduct : public VentanaProducto {
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmIngresaProduct");
    explicit frmIngresaProduct(QWidget* parent = nullptr);

    QComboBox* cbbPlantel;
    QLineEdit* txtPlantel;

    void Form_Load();
    void cbbPlantel_Click();
    void cbbPlantel_KeyPress(int& KeyAscii);
    void txtCantidad_GotFocus() override;
    void txtCantidad_KeyPress(int& KeyAscii) override;
    void LimpiarProducto();

private:
    void RegistrarIngreso(qint32 cantidad);
    // After an entry recorded: the product cleared for the next one, the campus kept.
    void trasIngreso();
    std::optional<int> plantel() const;

    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::products
