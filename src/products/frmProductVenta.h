#pragma once
// "TotPagar": the product point of sale of the operator's campus. The window
// keeps the lines on screen; the sale, its folio, stock and ticket are the
// rule's (productos.h).
#include "products/productos.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QComboBox;

namespace kelba::products {

class MarcoProducto;

class frmProductVenta : public QDialog {
public:
    explicit frmProductVenta(QWidget* parent = nullptr);

    MarcoProducto* marco;
    QLineEdit* txtClavePro;
    QComboBox* cbbProducDescrip;
    QComboBox* cbbProducto;
    QLineEdit* txtProducto;
    QLineEdit* txtExistencia;
    QLineEdit* txtPrecio;
    QLineEdit* txtCantidad;
    QTreeWidget* lsvProductos;
    QLabel* lblTotalPagar;
    QLineEdit* txtImporte;
    QLabel* lblCambio;
    QLabel* lblCantLetra;
    QPushButton* cmdCancelar;

    void Form_Load();
    void txtClavePro_KeyPress(int& KeyAscii);
    void txtClavePro_LostFocus();
    void cbbProducDescrip_KeyPress(int& KeyAscii);
    void txtCantidad_GotFocus();
    void txtCantidad_KeyPress(int& KeyAscii);
    void txtImporte_Change();
    void txtImporte_KeyPress(int& KeyAscii);
    void cmdCancelar_Click();
    void LimpiarVenta();

    const QList<LineaVenta>& lineas() const { return lineas_; }
    // The last sale recorded, for a reprint of its ticket.
    const std::optional<ResultadoVentaProductos>& ultima() const { return ultima_; }

private:
    void AgregarProducto(qint64 cantidad);
    void MostrarLineas();
    void RegistrarVenta(Money efectivo);

    QList<LineaVenta> lineas_;
    std::optional<ResultadoVentaProductos> ultima_;
};

}  // namespace kelba::products
