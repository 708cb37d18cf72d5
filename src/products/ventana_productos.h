#pragma once
// What the product and manual windows share: the product frame (key, the
// description and key lists, description, stock and price), the guard of a
// handler that shows a rule's refusal under its title, and how a manual
// window shows a save that was not recorded.
#include "cashier/grabar_obra.h"
#include "platform/ui/ui.h"
#include "products/productos.h"

#include <QDialog>
#include <QGroupBox>
#include <optional>

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace kelba::products {

class MarcoProducto : public QGroupBox {
public:
    explicit MarcoProducto(QWidget* parent);

    QLineEdit* txtClavePro;
    QComboBox* cbbProducDescrip;
    QComboBox* cbbProducto;  // hidden
    QLineEdit* txtProducto;
    QLineEdit* txtExistencia;
    QLineEdit* txtPrecio;

    void Llenar(const QList<Producto>& productos);
    // The key lookup; false (with the message, the key box emptied) when not found.
    bool BuscarClave();
    void cbbProducDescrip_Click();
    void LimpiarExistencia();
    // Price and stock of the chosen product at `plantel`; a product without a
    // stock row empties both.
    void LeerExistencia(int plantel);
    void Deseleccionar();
    // The chosen product and what was read of it.
    std::optional<Producto> elegido() const;
    const std::optional<Existencia>& existencia() const { return existencia_; }

private:
    QList<Producto> productos_;
    std::optional<Existencia> existencia_;
};

// A window that chooses a product and types a quantity of it: the sale and
// the stock-in. The key box and the description list behave alike in both.
class VentanaProducto : public QDialog {
public:
    MarcoProducto* marco;
    QLineEdit* txtClavePro;
    QComboBox* cbbProducDescrip;
    QComboBox* cbbProducto;
    QLineEdit* txtProducto;
    QLineEdit* txtExistencia;
    QLineEdit* txtPrecio;
    QLineEdit* txtCantidad;

    void txtClavePro_KeyPress(int& KeyAscii);
    void txtClavePro_LostFocus();
    void cbbProducDescrip_KeyPress(int& KeyAscii);
    virtual void txtCantidad_GotFocus() = 0;
    virtual void txtCantidad_KeyPress(int& KeyAscii) = 0;

protected:
    // `limpiaCantidad`: choosing a product empties the quantity box too.
    VentanaProducto(const QString& nombre, const QString& titulo, bool limpiaCantidad, QWidget* parent);
    // Price and stock of the chosen product at `plantel`, read while the
    // quantity box keeps the focus (the hourglass shows, nothing is disabled).
    void LeerExistencia(int plantel);

private:
    void productoElegido();
    bool limpiaCantidad_;
};

// The "Desde" and "Hasta" pickers of a listing, both on the working date, in
// a row of `lay`; `alCambiar` runs when either changes.
void FechasDesdeHasta(QWidget* w, QDateEdit*& desde, QDateEdit*& hasta, QBoxLayout* lay,
                      const std::function<void()>& alCambiar);

// A manual window's save that was not recorded or stays in doubt, shown once
// through the one call's outcome: a rule's refusal under its title (the
// program's when it has none) with the exclamation, anything else in the
// one call's own box.
template <class R>
void MostrarFallaManual(const cashier::Desenlace<R>& d) {
    if (const std::optional<Rechazo> r = d.template negativa<Rechazo>())
        cashier::MostrarDesenlace(d, ui::Icon::Exclamation, r->titulo().isEmpty() ? ui::kProgramTitle : r->titulo());
    else
        cashier::MostrarDesenlace(d);
}

// Runs a handler's work: a Rechazo shows its message (exclamation, its title
// or the program's), anything else MostrarError. False when it failed. (A
// save goes through cashier::GrabarObra, which words its own failure.)
bool Atender(const std::function<void()>& f);

}  // namespace kelba::products
