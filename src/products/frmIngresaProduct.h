#pragma once
// "Ingreso de Productos": units of a catalogue product added to the stock of
// any campus (the operator's preselected), with a log row.
#include "products/productos.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace kelba::products {

class MarcoProducto;

class frmIngresaProduct : public QDialog {
public:
    explicit frmIngresaProduct(QWidget* parent = nullptr);

    QComboBox* cbbPlantel;
    QLineEdit* txtPlantel;
    MarcoProducto* marco;
    QLineEdit* txtClavePro;
    QComboBox* cbbProducDescrip;
    QComboBox* cbbProducto;
    QLineEdit* txtProducto;
    QLineEdit* txtExistencia;
    QLineEdit* txtPrecio;
    QLineEdit* txtCantidad;

    void Form_Load();
    void cbbPlantel_Click();
    void cbbPlantel_KeyPress(int& KeyAscii);
    void txtClavePro_KeyPress(int& KeyAscii);
    void txtClavePro_LostFocus();
    void cbbProducDescrip_KeyPress(int& KeyAscii);
    void txtCantidad_GotFocus();
    void txtCantidad_KeyPress(int& KeyAscii);
    void LimpiarProducto();

private:
    void RegistrarIngreso(qint32 cantidad);
    std::optional<int> plantel() const;
};

}  // namespace kelba::products
