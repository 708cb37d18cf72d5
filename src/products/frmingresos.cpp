/*
 * Takes in one receipt of manuals. Enter on a key looks the manual up with BuscarManual, shows its
 * name and price, and enables the quantity box and the Ingresar button. ingreso_Click checks the
 * quantity, builds an IngresoManual for this station and records it through cashier::GrabarObra
 * with GrabarIngresoManual. The window then closes. manual_ holds the manual found and is the only
 * state the click depends on.
 */
#include "products/frmingresos.h"

#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "platform/ui/enrutar.h"
#include "products/productos.h"
#include "products/ventana_productos.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "widgets/credencial.h"
#include "widgets/ventana.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kelba::products {

frmingresos::frmingresos(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("INGRESO DE MANUALES"));
    txtclavman = control<QLineEdit>(this, "txtclavman");
    txtclavman->setMaxLength(kLargoClaveManual);
    txtmodulo = control<QLineEdit>(this, "txtmodulo");
    txtPrecio = control<QLineEdit>(this, "txtPrecio");
    txtmodulo->setReadOnly(true);
    txtPrecio->setReadOnly(true);
    txtCantidad = control<QLineEdit>(this, "txtCantidad");
    // Allows at most five digits. GrabarIngresoManual still refuses zero and anything above 32767,
    // for example 99999.
    SoloDigitos(txtCantidad, 5);
    txtCantidad->setEnabled(false);
    ingreso = control<QPushButton>(this, "ingreso", QStringLiteral("&Ingresar"));
    ingreso->setEnabled(false);
    auto* lay = new QFormLayout(this);
    lay->addRow(QStringLiteral("CLAVE MANUAL"), txtclavman);
    lay->addRow(QStringLiteral("NOMBRE DEL MANUAL"), txtmodulo);
    lay->addRow(QStringLiteral("PRECIO ACTUAL DE VENTA"), txtPrecio);
    lay->addRow(QStringLiteral("CANTIDAD RECIBIDA"), txtCantidad);
    lay->addRow(ingreso);
    EnrutarTeclas(txtclavman, [this](int& k) { txtclavman_KeyPress(k); });
    connect(ingreso, &QPushButton::clicked, this, [this] { ingreso_Click(); });
    AbrirCentrada(this, QSize(480, 0));
}

// The lookup runs in its own connection scope, and the form is updated after that scope closes.
void frmingresos::txtclavman_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || txtclavman->text().isEmpty()) return;
    KeyAscii = 0;
    Atender([this] {
        std::optional<Manual> m;
        {
            ConexionDeTrabajo conexion;
            m = BuscarManual(cnConexion, txtclavman->text());
        }
        // An unknown key clears the box for another try and leaves everything else disabled.
        if (!m) {
            ui::MsgBox(kManualNoExiste);
            txtclavman->clear();
            txtclavman->setFocus();
            return;
        }
        manual_ = m;
        txtclavman->setEnabled(false);
        ingreso->setEnabled(true);
        txtmodulo->setText(m->modulo);
        txtPrecio->setText(m->precio.textoPesos());
        txtCantidad->setEnabled(true);
        txtCantidad->setFocus();
    });
}

void frmingresos::ingreso_Click() {
    // The button is only enabled once a manual is found, so this guard matters only when the
    // method is called directly.
    if (!manual_) return;
    // An empty result means the typed text is not an accepted quantity.
    const std::optional<qint32> cantidad = CantidadTecleada(txtCantidad->text());
    if (!cantidad) {
        ui::MsgBox(kCantidadMayorACero);
        txtCantidad->setFocus();
        return;
    }
    const IngresoManual i{manual_->clavman, *cantidad, estacionActual()};
    cashier::Desenlace<std::monostate> d;
    {
        ConexionDeTrabajo conexion;
        // One call settles what a lost answer left on this station first:
        // this entry found recorded closes the window as after it, another's
        // verdict is said before this one is recorded.
        d = cashier::GrabarObra(cnConexion, i.estacion,
                                {.tipo = kObraEntradaManual,
                                 .sujeto = SujetoEntradaManual(i),
                                 .leeAlSujeto = false,
                                 .ventana = identidad_.numero()},
                                [&](db::SaveTx& t) { return GrabarIngresoManual(t, i); });
    }
    // Any outcome other than recorded now or found already recorded is shown by
    // MostrarFallaManual. The window stays open for another attempt.
    if (!d.grabada() && !d.yaGrabada()) {
        MostrarFallaManual(d);
        return;
    }
    // A look that found it recorded has said so.
    if (d.grabada()) ui::MsgBox(kIngresoExitoso);
    // Both recorded outcomes close the window, so one window records at most one receipt.
    accept();
}

}  // namespace kelba::products
