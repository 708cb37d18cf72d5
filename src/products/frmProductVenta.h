#pragma once
// "TotPagar": the product point of sale of the operator's campus. The window
// keeps the lines on screen; the sale, its folio, stock and ticket are the
// rule's (productos.h).
#include "cashier/captura_venta.h"
#include "cashier/grabar_obra.h"
#include "products/productos.h"
#include "products/ventana_productos.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kelba::products {

// A sale that failed: this box first, then the failure's own words in the
// error box ("¡Error!").
inline const QString kNoSeRegistroLaVenta = QStringLiteral("¡¡¡No se pudo registrar la venta!!!");
inline const QString kErrorAlRegistrar = QStringLiteral("Error al registrar");

class frmProductVenta : public VentanaProducto {
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmProductVenta");
    explicit frmProductVenta(QWidget* parent = nullptr);

    QTreeWidget* lsvProductos;
    QLabel* lblTotalPagar;
    QLineEdit* txtImporte;
    QLabel* lblCambio;
    QLabel* lblCantLetra;
    QPushButton* cmdCancelar;

    void Form_Load();
    void txtCantidad_GotFocus() override;
    void txtCantidad_KeyPress(int& KeyAscii) override;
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
    // The sale being rung: the same work until anything is typed or rung in
    // it or its verdict is said, so that a retry after a lost answer is that
    // sale and the next customer's same products are hers.
    cashier::CapturaDeVenta* captura_;
    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::products
