/*
 * A window that adds units of a catalogue product to a chosen campus's stock. The constructor lays
 * out the base's product frame and quantity field under a campus combo and queues Form_Load
 * through Atender. Form_Load fills the combo, preselecting the session's campus, and fills the
 * catalogue. Enter on the campus moves to the product key, and focusing the quantity reads that
 * campus's stock. Enter on a positive quantity records the entry through GrabarObra; when it is
 * recorded, only the product fields are cleared and the campus stays.
 */
#include "products/frmIngresaProduct.h"

#include "cashier/grabar_obra.h"
#include "core/teclas.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "platform/ui/enrutar.h"
#include "products/ventana_productos.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "widgets/ventana.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelba::products {

namespace {
constexpr int kEnter = 13;
}

frmIngresaProduct::frmIngresaProduct(QWidget* parent)
    : VentanaProducto(kNombreVentana, QStringLiteral("Ingreso de Productos"), true, parent) {
    cbbPlantel = control<QComboBox>(this, "cbbPlantel");
    txtPlantel = control<QLineEdit>(this, "txtPlantel");
    // The text here is only the combo's current text, copied by cbbPlantel_Click.
    txtPlantel->setReadOnly(true);
    auto* arriba = new QFormLayout;
    arriba->addRow(QStringLiteral("Selecciona un Plantel:"), cbbPlantel);
    auto* abajo = new QFormLayout;
    abajo->addRow(QStringLiteral("CANTIDAD A ASIGNAR:"), txtCantidad);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(arriba);
    lay->addWidget(marco);
    lay->addLayout(abajo);
    lay->addWidget(txtPlantel);

    // Every index change refreshes that copy and clears the stock shown.
    connect(cbbPlantel, &QComboBox::currentIndexChanged, this, [this](int) { cbbPlantel_Click(); });
    EnrutarTeclas(cbbPlantel, [this](int& k) { cbbPlantel_KeyPress(k); });
    AbrirCentrada(this, QSize(520, 380));
    Atender([this] { Form_Load(); });
}

void frmIngresaProduct::Form_Load() {
    ConexionDeTrabajo conexion;
    const QList<PlantelProducto> planteles = PlantelesProductos(cnConexion);
    cbbPlantel->clear();
    // If the session's campus is not in the list, elegido stays 0 and the first campus is chosen.
    int elegido = 0;
    for (int i = 0; i < planteles.size(); ++i) {
        cbbPlantel->addItem(planteles.at(i).nombre, planteles.at(i).bdplan);
        if (planteles.at(i).bdplan == sesion().intPlantel) elegido = i;
    }
    // An empty list leaves the index at -1, so plantel() gives nullopt and focusing the quantity
    // sends the operator back to the combo.
    if (!planteles.isEmpty()) cbbPlantel->setCurrentIndex(elegido);
    // setCurrentIndex emits nothing when the index is already the one asked for, as when the first
    // addItem made it 0, so the copy is refreshed here directly.
    cbbPlantel_Click();
    marco->Llenar(CatalogoProductos(cnConexion));
    cbbPlantel->setFocus();
}

std::optional<int> frmIngresaProduct::plantel() const {
    if (cbbPlantel->currentIndex() < 0) return std::nullopt;
    // The data is the bdplan stored with each item by Form_Load.
    return cbbPlantel->currentData().toInt();
}

void frmIngresaProduct::cbbPlantel_Click() {
    if (cbbPlantel->currentIndex() >= 0) txtPlantel->setText(cbbPlantel->currentText());
    // The stock shown was another campus's.
    marco->LimpiarExistencia();
}

void frmIngresaProduct::cbbPlantel_KeyPress(int& KeyAscii) {
    // Enter counts only with a campus chosen; setting KeyAscii to 0 swallows it.
    if (KeyAscii != kEnter || cbbPlantel->currentIndex() < 0) return;
    KeyAscii = 0;
    txtClavePro->setFocus();
}

// The campus is checked first, then the product key, so the stock is read only for a real campus
// and a typed key.
void frmIngresaProduct::txtCantidad_GotFocus() {
    if (!plantel()) {
        cbbPlantel->setFocus();
        return;
    }
    if (txtClavePro->text().trimmed().isEmpty()) {
        txtClavePro->setFocus();
        return;
    }
    LeerExistencia(*plantel());
}

void frmIngresaProduct::txtCantidad_KeyPress(int& KeyAscii) {
    const QString t = txtCantidad->text().trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // Any key but Enter, and Enter on empty, non-numeric or non-positive text such as "0", is only
    // filtered to digits.
    if (KeyAscii != kEnter || !ok || n <= 0) {
        KeyAscii = FiltrarTecla(QStringLiteral("1234567890"), KeyAscii);
        return;
    }
    KeyAscii = 0;
    // A second reading into qint32 can still refuse the text; then a message is shown and nothing
    // is recorded.
    const std::optional<qint32> cantidad = CantidadTecleada(t);
    if (!cantidad) {
        ui::MsgBox(kCantidadMayorACero);
        return;
    }
    RegistrarIngreso(*cantidad);
}

void frmIngresaProduct::RegistrarIngreso(qint32 cantidad) {
    const std::optional<Producto> p = marco->elegido();
    // With no product chosen or no campus, nothing is written and nothing is said.
    if (!p || !plantel()) return;
    const IngresoProducto i{p->clave, *plantel(), estacionActual(), cantidad};
    cashier::Desenlace<qint64> d;
    {
        ConexionDeTrabajo conexion;
        // One call settles what a lost answer left on this station first:
        // this entry found recorded goes on as after it, another's verdict is
        // said before this one is recorded.
        d = cashier::GrabarObra(cnConexion, i.estacion,
                                {.tipo = kObraEntradaProducto,
                                 .sujeto = SujetoEntradaProducto(i),
                                 .leeAlSujeto = false,
                                 .ventana = identidad_.numero()},
                                [&](db::SaveTx& t) { return GrabarIngresoProducto(t, i); });
    }
    // A recorded entry found again skips the success box and only clears the product.
    if (d.yaGrabada()) {
        trasIngreso();
        return;
    }
    // On failure the outcome is shown as critical and trasIngreso is not called, so the product
    // and quantity stay for another try.
    if (!d.grabada()) {
        cashier::MostrarDesenlace(d, ui::Icon::Critical, ui::kProgramTitle);
        return;
    }
    ui::MsgBox(kIngresoExitoso);
    trasIngreso();
}

void frmIngresaProduct::trasIngreso() {
    LimpiarProducto();
    txtClavePro->setFocus();
}

// The campus combo is left alone, so successive entries go to the same campus.
void frmIngresaProduct::LimpiarProducto() {
    marco->Deseleccionar();
    txtClavePro->clear();
    txtProducto->clear();
    marco->LimpiarExistencia();
    txtCantidad->clear();
}

}  // namespace kelba::products
