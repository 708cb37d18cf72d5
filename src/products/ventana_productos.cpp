/*
 * Builds the shared product picker and the window base around it. MarcoProducto keeps the list it
 * was filled with and two combos whose indexes match that list: a visible one of descriptions and
 * a hidden one of keys. A typed key is looked up in the list, a chosen description fills in the
 * key and the name, and LeerExistencia reads the chosen product's price and stock at a campus.
 * VentanaProducto adds a quantity field and routes Enter keys and focus changes between the
 * fields. FechasDesdeHasta and Atender are helpers that the listing windows use as well.
 */
#include "products/ventana_productos.h"

#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "widgets/foco.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kelba::products {

MarcoProducto::MarcoProducto(QWidget* parent) : QGroupBox(QStringLiteral("--> Escriba o seleccione la Clave de Producto <--"), parent) {
    QFont f = font();
    f.setBold(true);
    setFont(f);
    txtClavePro = control<QLineEdit>(this, "txtClavePro");
    // The key field accepts at most kLargoClaveProducto (50) characters.
    txtClavePro->setMaxLength(kLargoClaveProducto);
    cbbProducDescrip = control<QComboBox>(this, "cbbProducDescrip");
    cbbProducto = control<QComboBox>(this, "cbbProducto");
    // cbbProducto stays hidden; it only mirrors cbbProducDescrip's index, so that elegido() can
    // read the chosen product from it.
    cbbProducto->setVisible(false);
    txtProducto = control<QLineEdit>(this, "txtProducto");
    txtExistencia = control<QLineEdit>(this, "txtExistencia");
    txtPrecio = control<QLineEdit>(this, "txtPrecio");
    for (QLineEdit* e : {txtProducto, txtExistencia, txtPrecio}) e->setReadOnly(true);
    QFont normal = f;
    normal.setBold(false);
    for (QWidget* w : std::initializer_list<QWidget*>{txtClavePro, cbbProducDescrip, txtProducto, txtExistencia, txtPrecio})
        w->setFont(normal);
    auto* lay = new QFormLayout(this);
    lay->addRow(QStringLiteral("CLAVE DE PRODUCTO:"), txtClavePro);
    lay->addRow(QStringLiteral("CLAVE DE PRODUCTO:"), cbbProducDescrip);
    lay->addRow(QStringLiteral("PRODUCTO:"), txtProducto);
    lay->addRow(QStringLiteral("EXISTENCIA ACTUAL:"), txtExistencia);
    lay->addRow(QStringLiteral("PRECIO ACTUAL: $"), txtPrecio);
    // activated fires on a user's choice; selections made in code call cbbProducDescrip_Click
    // directly, as BuscarClave does.
    connect(cbbProducDescrip, &QComboBox::activated, this, [this](int) { cbbProducDescrip_Click(); });
}

void MarcoProducto::Llenar(const QList<Producto>& productos) {
    productos_ = productos;
    // Signals are blocked while both combos are refilled, so clearing and adding items runs no
    // handler.
    QSignalBlocker b1(cbbProducDescrip), b2(cbbProducto);
    cbbProducDescrip->clear();
    cbbProducto->clear();
    // Both combos receive items in productos_'s order, so index i in either combo names
    // productos_.at(i).
    for (const Producto& p : productos) {
        cbbProducto->addItem(p.clave);
        cbbProducDescrip->addItem(p.descripcion);
    }
    // A fresh fill leaves nothing selected: both indexes are -1.
    Deseleccionar();
}

void MarcoProducto::Deseleccionar() {
    QSignalBlocker b1(cbbProducDescrip), b2(cbbProducto);
    cbbProducDescrip->setCurrentIndex(-1);
    cbbProducto->setCurrentIndex(-1);
}

bool MarcoProducto::BuscarClave() {
    // The typed key is trimmed and must equal a product's key exactly, and the first match wins: "
    // AB1 " finds the key "AB1".
    const QString clave = txtClavePro->text().trimmed();
    for (int i = 0; i < productos_.size(); ++i) {
        if (productos_.at(i).clave != clave) continue;
        {
            // With the signal blocked, setting the index fires nothing, so the explicit call below
            // runs cbbProducDescrip_Click exactly once.
            QSignalBlocker b(cbbProducDescrip);
            cbbProducDescrip->setCurrentIndex(i);
        }
        cbbProducDescrip_Click();
        return true;
    }
    // Nothing of the product shown before stays on screen.
    Deseleccionar();
    txtClavePro->clear();
    txtProducto->clear();
    LimpiarExistencia();
    // The warning appears only after the frame has been emptied, and focus then returns to the key
    // field for a retry.
    ui::MsgBox(kClaveNoEncontrada, ui::Buttons::Ok, ui::Icon::Exclamation, kTituloClaveNoEncontrada);
    txtClavePro->setFocus();
    return false;
}

void MarcoProducto::cbbProducDescrip_Click() {
    // The hidden combo copies the index even when it is -1, so both combos deselect together
    // before the bounds check returns.
    const int i = cbbProducDescrip->currentIndex();
    {
        QSignalBlocker b(cbbProducto);
        cbbProducto->setCurrentIndex(i);
    }
    if (i < 0 || i >= productos_.size()) return;
    txtProducto->setText(productos_.at(i).descripcion);
    txtClavePro->setText(productos_.at(i).clave);
    // A stale price and stock from the previous product are dropped; they stay empty until
    // LeerExistencia is called for the new one.
    LimpiarExistencia();
}

void MarcoProducto::LimpiarExistencia() {
    txtPrecio->clear();
    txtExistencia->clear();
    existencia_.reset();
}

std::optional<Producto> MarcoProducto::elegido() const {
    const int i = cbbProducto->currentIndex();
    // With no selection (-1) or an index past the list, there is no chosen product.
    if (i < 0 || i >= productos_.size()) return std::nullopt;
    return productos_.at(i);
}

void MarcoProducto::LeerExistencia(int plantel) {
    // The fields are cleared first, so with no selection, or with a product that has no stock row
    // (nullopt), the fields stay empty and existencia_ stays unset.
    LimpiarExistencia();
    const std::optional<Producto> p = elegido();
    if (!p) return;
    std::optional<Existencia> e;
    {
        ConexionDeTrabajo conexion;
        // The qualified name reaches the free function, not this member of the same name.
        e = products::LeerExistencia(cnConexion, p->clave, plantel);
    }
    existencia_ = e;
    if (!e) return;
    txtPrecio->setText(e->precio.textoPesos());
    txtExistencia->setText(QString::number(e->existencia));
}

VentanaProducto::VentanaProducto(const QString& nombre, const QString& titulo, bool limpiaCantidad, QWidget* parent)
    : QDialog(parent), limpiaCantidad_(limpiaCantidad) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    // A tool window that has only a title and a close button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    marco = new MarcoProducto(this);
    txtClavePro = marco->txtClavePro;
    cbbProducDescrip = marco->cbbProducDescrip;
    cbbProducto = marco->cbbProducto;
    txtProducto = marco->txtProducto;
    txtExistencia = marco->txtExistencia;
    txtPrecio = marco->txtPrecio;
    txtCantidad = control<QLineEdit>(this, "txtCantidad");
    // The quantity field accepts at most nine characters.
    txtCantidad->setMaxLength(9);
    EnrutarTeclas(txtClavePro, [this](int& k) { txtClavePro_KeyPress(k); });
    EnrutarTeclas(cbbProducDescrip, [this](int& k) { cbbProducDescrip_KeyPress(k); });
    EnrutarTeclas(txtCantidad, [this](int& k) { txtCantidad_KeyPress(k); });
    AlPerderFoco(txtClavePro, [this] { txtClavePro_LostFocus(); });
    AlRecibirFoco(txtCantidad, [this] { txtCantidad_GotFocus(); });
}

void VentanaProducto::txtClavePro_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    // Enter in the key field is swallowed and moves focus to the description list; losing focus
    // then triggers the key lookup.
    KeyAscii = 0;
    cbbProducDescrip->setFocus();
}

void VentanaProducto::txtClavePro_LostFocus() {
    // An empty key does nothing on leaving the field, so tabbing past it raises no "not found"
    // box.
    if (txtClavePro->text().trimmed().isEmpty()) return;
    Atender([this] {
        // The product counts as chosen only on a match; a miss has already shown its warning and
        // cleared the frame.
        if (marco->BuscarClave()) productoElegido();
    });
}

void VentanaProducto::cbbProducDescrip_KeyPress(int& KeyAscii) {
    // Enter with no description selected passes through untouched.
    if (KeyAscii != 13 || cbbProducDescrip->currentIndex() < 0) return;
    KeyAscii = 0;
    // Enter confirms the highlighted description the same way a click does, then the quantity
    // field takes focus.
    marco->cbbProducDescrip_Click();
    productoElegido();
    txtCantidad->setFocus();
}

void VentanaProducto::LeerExistencia(int plantel) {
    // The busy pointer lasts for the whole read, including any message box Atender shows.
    ui::BusyPointer espera;
    Atender([this, plantel] { marco->LeerExistencia(plantel); });
}

void VentanaProducto::productoElegido() {
    // limpiaCantidad_, fixed at construction, decides whether choosing another product empties the
    // quantity.
    if (limpiaCantidad_) txtCantidad->clear();
}

void FechasDesdeHasta(QWidget* w, QDateEdit*& desde, QDateEdit*& hasta, QBoxLayout* lay,
                      const std::function<void()>& alCambiar) {
    desde = control<QDateEdit>(w, "DTPicker1");
    hasta = control<QDateEdit>(w, "DTPicker2");
    auto* fila = new QHBoxLayout;
    // Both pickers get the same setup. Each starts on the session's working date, set before
    // dateChanged is connected, so the first setDate fires no alCambiar.
    for (auto [d, etiqueta] : {std::pair{desde, "Desde"}, std::pair{hasta, "Hasta"}}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDate(sesion().datFechaActual);
        fila->addWidget(new QLabel(QString::fromLatin1(etiqueta), w));
        fila->addWidget(d);
        // alCambiar is captured by value, so the caller's function object need not outlive this
        // call.
        QObject::connect(d, &QDateEdit::dateChanged, w, [alCambiar] { alCambiar(); });
    }
    fila->addStretch();
    lay->addLayout(fila);
}

// Returns true only when f finishes without throwing. A Rechazo shows as a warning under its own
// title, or under the program title when its title is empty. Any other std::exception goes to
// MostrarError, and the call returns false.
bool Atender(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const Rechazo& r) {
        ui::MsgBox(r.texto(), ui::Buttons::Ok, ui::Icon::Exclamation,
                   r.titulo().isEmpty() ? ui::kProgramTitle : r.titulo());
    } catch (const std::exception& e) {
        MostrarError(e);
    }
    return false;
}

}  // namespace kelba::products
