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
// The products on screen are those of the sale left in doubt, whose verdict
// cannot be told yet: no line joins that sale.
inline const QString kProductosDeLaDuda =
    QStringLiteral("Los productos que están en pantalla son los de la venta que quedó en duda: no se le agregó nada. "
                   "Cuando se sepa si se grabó, la venta siguiente empezará vacía.");
// Another sale pressed over the products a doubt left, with the cash typed
// for that sale: it is not this customer's.
inline const QString kImporteDeLaDuda =
    QStringLiteral("El importe que estaba en pantalla era el de la venta que quedó en duda: escribe el que te dio este "
                   "cliente.");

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
    // Before a line is typed after this window's sale was left in doubt:
    // that sale settled first (its verdict said) and the next one started
    // from an empty cart. False: no line is taken now (said why; while its
    // verdict cannot be told, that its products are the ones on screen).
    bool SaldarAntesDeLaLinea();
    // The lines, the cash and the change off the screen; the product chosen stays.
    void VaciarVenta();

    QList<LineaVenta> lineas_;
    std::optional<ResultadoVentaProductos> ultima_;
    // The sale being rung: the same work until anything is typed or rung in
    // it or its verdict is said, so that a retry after a lost answer is that
    // sale and the next customer's same products are hers.
    cashier::CapturaDeVenta* captura_;
    cashier::IdentidadVentana identidad_;
    // The capture of this window's sale left in doubt, while its verdict is
    // not said: the lines it left are that sale's. And whether the cash on
    // screen is the one typed for it (nothing typed since).
    QString capturaEnDuda_;
    bool importeDeLaDuda_ = false;
};

}  // namespace kelba::products
