#include "products/frmProductVenta.h"

#include "cashier/efectivo.h"
#include "cashier/envio.h"
#include "core/numeros.h"
#include "core/teclas.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "platform/ui/enrutar.h"
#include "products/ventana_productos.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "widgets/ventana.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <any>

namespace kelba::products {

namespace {
constexpr int kEnterVenta = 13;

qint64 cantidadDe(const QString& t) {
    bool ok = false;
    const qint64 n = t.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

Money totalDe(const QList<LineaVenta>& l) { return TotalVenta(l); }
}  // namespace

frmProductVenta::frmProductVenta(QWidget* parent)
    : VentanaProducto(kNombreVentana, QStringLiteral("TotPagar"), false, parent) {
    lsvProductos = control<QTreeWidget>(this, "lsvProductos");
    lsvProductos->setRootIsDecorated(false);
    lsvProductos->setHeaderLabels({QStringLiteral("Producto"), QStringLiteral("Clave"), QStringLiteral("Cantidad"),
                                   QStringLiteral("Precio Unit."), QStringLiteral("Total"),
                                   QStringLiteral("Existencia Actual")});
    lsvProductos->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lblTotalPagar = control<QLabel>(this, "lblTotalPagar");
    txtImporte = control<QLineEdit>(this, "txtImporte", QStringLiteral("0"));
    txtImporte->setMaxLength(16);
    lblCambio = control<QLabel>(this, "lblCambio", QStringLiteral("0"));
    lblCambio->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #87CEFA; font-size: 12pt; }"));
    lblCantLetra = control<QLabel>(this, "lblCantLetra");
    lblCantLetra->setWordWrap(true);
    cmdCancelar = control<QPushButton>(this, "cmdCancelar", QStringLiteral("&Cancelar"));

    auto* cantidad = new QFormLayout;
    cantidad->addRow(QStringLiteral("CANTIDAD A VENDER:"), txtCantidad);
    auto* pago = new QGridLayout;
    pago->addWidget(new QLabel(QStringLiteral("CANTIDAD A PAGAR: $"), this), 0, 0);
    pago->addWidget(lblTotalPagar, 0, 1);
    pago->addWidget(new QLabel(QStringLiteral("IMPORTE: $"), this), 1, 0);
    pago->addWidget(txtImporte, 1, 1);
    pago->addWidget(new QLabel(QStringLiteral("CAMBIO: $"), this), 2, 0);
    pago->addWidget(lblCambio, 2, 1);
    pago->addWidget(cmdCancelar, 0, 2, 3, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(marco);
    lay->addLayout(cantidad);
    lay->addWidget(lsvProductos);
    lay->addLayout(pago);
    lay->addWidget(lblCantLetra);

    captura_ = new cashier::CapturaDeVenta(this);
    captura_->vigilar({txtClavePro, txtProducto, txtCantidad, txtImporte});
    EnrutarTeclas(txtImporte, [this](int& k) { txtImporte_KeyPress(k); });
    connect(txtImporte, &QLineEdit::textChanged, this, [this] { txtImporte_Change(); });
    connect(txtImporte, &QLineEdit::textEdited, this, [this] { importeDeLaDuda_ = false; });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    AbrirCentrada(this, QSize(640, 560));
    Atender([this] { Form_Load(); });
}

void frmProductVenta::Form_Load() {
    lblCantLetra->clear();
    lblTotalPagar->clear();
    ConexionDeTrabajo conexion;
    marco->Llenar(ProductosConExistencia(cnConexion, sesion().intPlantel));
}

void frmProductVenta::txtCantidad_GotFocus() {
    if (txtClavePro->text().trimmed().isEmpty()) {
        txtClavePro->setFocus();
        return;
    }
    LeerExistencia(sesion().intPlantel);
}

void frmProductVenta::txtCantidad_KeyPress(int& KeyAscii) {
    const qint64 cantidad = cantidadDe(txtCantidad->text());
    if (KeyAscii != kEnterVenta || cantidad <= 0) {
        KeyAscii = FiltrarTecla(QStringLiteral("1234567890"), KeyAscii);
        return;
    }
    KeyAscii = 0;
    // The products on screen are a sale's left in doubt: its verdict first,
    // and this line is the next sale's, the stock read again.
    if (!SaldarAntesDeLaLinea()) return;
    // No product chosen, or one without a stock row: nothing to sell.
    const std::optional<Existencia>& e = marco->existencia();
    if (!marco->elegido() || !e || e->existencia < cantidad) {
        ui::MsgBox(kVenderMasQueExistencia);
        return;
    }
    AgregarProducto(cantidad);
}

bool frmProductVenta::SaldarAntesDeLaLinea() {
    if (capturaEnDuda_.isEmpty()) return true;
    std::optional<cashier::TrasLasDudas> tras;
    QList<std::any> halladas;
    if (cashier::CapturaEnDuda(capturaEnDuda_)) {
        ConexionDeTrabajo conexion;
        // The server out of reach said so when it did not open.
        if (cnConexion.isOpen()) {
            tras = cashier::SaldarAntesDeCobrar(cnConexion, estacionActual(),
                                                cashier::ObraSiguiente(kObraVentaProductos, identidad_.numero()),
                                                &halladas);
        }
    }
    if (cashier::CapturaEnDuda(capturaEnDuda_)) {
        if (!lineas_.isEmpty())
            ui::MsgBox(kProductosDeLaDuda, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Aviso"));
        return false;
    }
    // Said (found recorded, it is the sale a reprint gives): its products and
    // cash leave the screen, and the stock, which it may have taken, is read
    // again for the line.
    for (const std::any& h : halladas)
        if (const auto* v = std::any_cast<ResultadoVentaProductos>(&h)) ultima_ = *v;
    capturaEnDuda_.clear();
    VaciarVenta();
    if (tras == cashier::TrasLasDudas::Detener) return false;
    LeerExistencia(sesion().intPlantel);
    return true;
}

void frmProductVenta::AgregarProducto(qint64 cantidad) {
    const Agregado a = products::AgregarProducto(lineas_, *marco->elegido(), cantidad, *marco->existencia());
    if (a == Agregado::SinExistencia) {
        ui::MsgBox(kVenderMasQueExistencia);
        return;
    }
    if (a == Agregado::ExcedeExistencia) {
        ui::MsgBox(kAsignarMasQueExistencia, ui::Buttons::Ok, ui::Icon::Exclamation, kTituloAsignar);
        return;
    }
    // A line rung makes another sale.
    captura_->renovar();
    MostrarLineas();
    txtCantidad->clear();
    txtClavePro->clear();
    marco->Deseleccionar();
    txtImporte->setFocus();
}

void frmProductVenta::MostrarLineas() {
    lsvProductos->clear();
    for (const LineaVenta& l : lineas_)
        lsvProductos->addTopLevelItem(new QTreeWidgetItem(
            lsvProductos, {l.descripcion, l.clave, QString::number(l.cantidad), l.precio.textoPesos(),
                           l.total().textoPesos(), QString::number(l.existencia)}));
    const Money total = totalDe(lineas_);
    lblTotalPagar->setText(lineas_.isEmpty() ? QString() : total.textoPesos());
    lblCantLetra->setText(lineas_.isEmpty() ? QString() : ImporteConLetra(total));
    txtImporte_Change();
}

void frmProductVenta::txtImporte_Change() {
    const std::optional<Money> efectivo =
        cashier::ImporteTecleado(txtImporte->text(), cashier::Captura::Importe, cashier::Vacio::Cero);
    const Money total = totalDe(lineas_);
    // Whole pesos as the amount to pay shows them ("12"); the ticket adds ".00".
    if (efectivo && !lineas_.isEmpty() && *efectivo > total)
        lblCambio->setText(cashier::Cambio(*efectivo, total).textoPesos());
    else
        lblCambio->setText(QStringLiteral("0"));
}

void frmProductVenta::txtImporte_KeyPress(int& KeyAscii) {
    const QString texto = txtImporte->text().trimmed();
    if (KeyAscii == kEnterVenta && texto == QLatin1String("0")) {
        KeyAscii = 0;
        txtClavePro->setFocus();
        return;
    }
    if (KeyAscii == kEnterVenta && !lineas_.isEmpty()) {
        KeyAscii = 0;
        // Another sale over the products a doubt left, with that sale's cash:
        // this customer's is typed first.
        if (importeDeLaDuda_ && captura_->clave() != capturaEnDuda_ && cashier::CapturaEnDuda(capturaEnDuda_)) {
            txtImporte->setText(QStringLiteral("0"));
            ui::MsgBox(kImporteDeLaDuda, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Importe incorrecto"));
            txtImporte->setFocus();
            return;
        }
        // Cash of two decimals at most; nothing else reads as an amount.
        const std::optional<Money> efectivo = cashier::ImporteTecleado(texto, cashier::Captura::Importe);
        if (!efectivo) {
            ui::MsgBox(QStringLiteral("El importe debe ser una cantidad con dos decimales a lo más."), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("Importe incorrecto"));
            return;
        }
        if (totalDe(lineas_) > *efectivo) {
            ui::MsgBox(QStringLiteral("¡¡¡El importe tiene que ser mayor o igual al total a pagar!!!"), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("Importe incorrecto"));
            return;
        }
        RegistrarVenta(*efectivo);
        return;
    }
    KeyAscii = FiltrarTecla(QStringLiteral("1234567890."), KeyAscii);
}

void frmProductVenta::RegistrarVenta(Money efectivo) {
    const Sesion& s = sesion();
    VentaProductos v;
    v.estacion = estacionActual();
    v.lineas = lineas_;
    v.efectivo = efectivo;
    print::Printer p;
    cashier::Desenlace<ResultadoVentaProductos> d;
    {
        ConexionDeTrabajo conexion;
        // No server (its opening said so once): nothing is asked of a sale
        // that cannot be recorded, and it stays on screen.
        if (!cnConexion.isOpen()) return;
        // One call settles what a lost answer left on this station first,
        // before the sale is confirmed: this sale (the one rung on screen)
        // found recorded goes on as after it (its ticket printed then);
        // another's verdict, the next customer's same products among them, is
        // said before this one is recorded as hers.
        d = cashier::GrabarObra(
            cnConexion, v.estacion,
            {.tipo = kObraVentaProductos,
             .sujeto = SujetoVentaProductos(v),
             .trabajo = captura_->clave(),
             .contenido = SujetoVentaProductos(v).clave,
             .resumen = cashier::ResumenVenta{totalDe(v.lineas), efectivo, s.strNombreUsuario},
             .leeAlSujeto = false,
             .ventana = identidad_.numero(),
             .antes =
                 [] {
                     if (ui::MsgBox(QStringLiteral("¿Seguro de registrar la venta?"), ui::Buttons::YesNoCancel,
                                    ui::Icon::None, QStringLiteral("¿Registrar Venta?")) != ui::Answer::Yes) {
                         ui::MsgBox(QStringLiteral("¡¡¡Venta no registrada!!!"), ui::Buttons::Ok, ui::Icon::Exclamation,
                                    QStringLiteral("Venta no realizada"));
                         return false;
                     }
                     ui::MsgBox(QStringLiteral("Prepare su impresora para continuar..."), ui::Buttons::Ok,
                                ui::Icon::Information, QStringLiteral("Prepare su impresora"));
                     return true;
                 },
             .papeles = {{&p, QStringLiteral("el ticket")}},
             // A failure of the sale: the window's own box, then the
             // failure's own words in the error box, whatever they say.
             .cajas = {{kNoSeRegistroLaVenta, ui::Icon::Critical, kErrorAlRegistrar},
                       {QStringLiteral("%1"), ui::Icon::Critical, QStringLiteral("¡Error!")}}},
            [&](db::SaveTx& t) {
                return GrabarVentaProductos(t, v, [&](const ResultadoVentaProductos& g) {
                    if (!g.razon)
                        throw Rechazo(
                            QStringLiteral("No están los datos del plantel %1 para el ticket; la venta no se grabó.")
                                .arg(v.estacion.plantel),
                            kErrorAlRegistrar);
                    DibujarTicketProductos(
                        p, *g.razon, {g.folio, g.lineas, g.total, g.efectivo, g.cambio, s.datFechaActual, s.strNombreUsuario});
                });
            });
    }
    captura_->trasGrabar(d.fin);
    if (d.fin == cashier::Fin::EnDuda) {
        capturaEnDuda_ = captura_->clave();
        importeDeLaDuda_ = true;
    } else if (!cashier::CapturaEnDuda(capturaEnDuda_)) {
        capturaEnDuda_.clear();
    }
    if (d.yaGrabada()) {
        // Said, and its ticket printed: the window as after that sale.
        if (d.valor) ultima_ = d.valor;
        LimpiarVenta();
        return;
    }
    if (d.fin == cashier::Fin::Desistida) return;
    if (!d.grabada()) {
        // The sale stays on screen for another try.
        if (const std::optional<Rechazo> r = d.negativa<Rechazo>())
            cashier::MostrarDesenlace(d, ui::Icon::Exclamation, r->titulo().isEmpty() ? kTituloVenta : r->titulo());
        else if (d.fin == cashier::Fin::EnDuda)
            cashier::MostrarDesenlace(d);  // a doubt, not an error of the sale: titled as every doubt
        else
            cashier::MostrarDesenlace(d, ui::Icon::Critical, kErrorAlRegistrar);
        return;
    }
    ultima_ = d.valor;
    const bool impreso = cashier::EnviarTrasGrabar(
        QStringLiteral("Se registró la venta con el folio %1").arg(d.valor->folio), QStringLiteral("el ticket"), p);
    LimpiarVenta();
    if (impreso)
        ui::MsgBox(QStringLiteral("Datos registrados correctamente..."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("¡Exito!"));
}

void frmProductVenta::cmdCancelar_Click() {
    if (ui::MsgBox(QStringLiteral("¿Esta seguro de cancelar la venta?"), ui::Buttons::YesNoCancel, ui::Icon::None,
                   QStringLiteral("¿Cancelar Venta?")) == ui::Answer::Yes)
        LimpiarVenta();
    txtClavePro->setFocus();
}

void frmProductVenta::LimpiarVenta() {
    VaciarVenta();
    marco->LimpiarExistencia();
    txtClavePro->clear();
    txtProducto->clear();
    marco->Deseleccionar();
    txtClavePro->setFocus();
}

void frmProductVenta::VaciarVenta() {
    captura_->renovar();
    lineas_.clear();
    lsvProductos->clear();
    txtImporte->setText(QStringLiteral("0"));
    importeDeLaDuda_ = false;
    lblCambio->setText(QStringLiteral("0"));
    lblCantLetra->clear();
    lblTotalPagar->clear();
}

}  // namespace kelba::products
