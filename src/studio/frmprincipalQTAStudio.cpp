#include "studio/frmprincipalQTAStudio.h"

#include "cashier/efectivo.h"
#include "cashier/envio.h"
#include "core/formato.h"
#include "core/numeros.h"
#include "core/teclas.h"
#include "platform/print/print.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/carga_consola.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/frmkey.h"
#include "session/general.h"
#include "session/reloj.h"
#include "session/sesion.h"
#include "studio/corte_diario.h"
#include "studio/Form4.h"
#include "studio/recibo_estudio.h"
#include "widgets/ventanas.h"
#include "widgets/boton_multilinea.h"
#include "widgets/ventana.h"

#include <QAction>
#include <algorithm>
#include <any>
#include <utility>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelba::studio {

namespace {

const QString kTitulo = QStringLiteral("Velmora Studio");
// Twips at 15 per pixel.
constexpr int kTwipsPorPixel = 15;

// The amount cell's editor passes its keys through the window's filter.
class DelegadoImporte : public QStyledItemDelegate {
public:
    DelegadoImporte(frmprincipalQTAStudio* w) : QStyledItemDelegate(w), w_(w) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QWidget* e = QStyledItemDelegate::createEditor(parent, o, i);
        if (e) EnrutarTeclas(e, [w = w_](int& k) { w->grdDetails_KeyPress(k); });
        return e;
    }

private:
    frmprincipalQTAStudio* w_;
};

void avisar(const QString& texto) {
    ui::MsgBox(texto, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Aviso"));
}

const QString kLineaCambiada = QStringLiteral(
    "La línea cambió o ya no existe (otra estación modificó el carrito). Se muestra el carrito actualizado.");

}  // namespace

frmprincipalQTAStudio::frmprincipalQTAStudio(QWidget* parent) : QMainWindow(parent) {
    setObjectName(kNombreVentana);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitulo);
    auto panel = [this](const char* nombre) {
        auto* l = control<QLabel>(this, nombre);
        statusBar()->addWidget(l, 1);
        return l;
    };
    Panel1 = panel("Panel1");
    Panel2 = panel("Panel2");
    Panel3 = panel("Panel3");
    opcCerrarSesion = menuBar()->addAction(QStringLiteral("Cerrar sesión"));
    opcCerrarSesion->setObjectName(QStringLiteral("opcCerrarSesion"));
    connect(opcCerrarSesion, &QAction::triggered, this, [this] { opcCerrarSesion_Click(); });

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto boton = [this, central](const char* nombre, const QString& texto, auto manejador) {
        auto* b = control<QPushButton>(central, nombre, texto);
        connect(b, &QPushButton::clicked, this, manejador);
        return b;
    };

    // Service block: two columns, five rows of tall buttons whose captions
    // break into lines.
    auto* bloque = new QGridLayout;
    const auto& lista = studio::serviciosEstudio();
    for (int i = 0; i < int(lista.size()); ++i) {
        auto* b = control<BotonMultilinea>(central, lista[size_t(i)].control, QString::fromUtf8(lista[size_t(i)].caption));
        connect(b, &QPushButton::clicked, this, [this, i] { Servicio_Click(i); });
        b->setMinimumSize(2175 / kTwipsPorPixel, 1095 / kTwipsPorPixel);
        servicios << b;
        bloque->addWidget(b, i / 2, i % 2);
    }
    SSCommand3 = boton("SSCommand3", QStringLiteral("Terminar Sesión (Salir)"), [this] { opcCerrarSesion_Click(); });
    bloque->addWidget(SSCommand3, 5, 0, 1, 2);

    Label1 = control<QLabel>(central, "Label1", QStringLiteral("CLIENTE"));
    txtinombre = control<QLineEdit>(central, "txtinombre", QStringLiteral("Mostrador"));

    grdDetails = control<QTableWidget>(central, "grdDetails", 0, 2);
    grdDetails->setHorizontalHeaderLabels({QStringLiteral("CONCEPTO"), QStringLiteral("IMPORTE")});
    // The amount keeps its width and the concept takes the rest, so that
    // both columns stay in sight whatever the window's size.
    grdDetails->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdDetails->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    grdDetails->setColumnWidth(1, 1280 / kTwipsPorPixel);
    grdDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdDetails->setMinimumSize(4575 / kTwipsPorPixel, 4575 / kTwipsPorPixel);
    grdDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDetails->setItemDelegateForColumn(1, new DelegadoImporte(this));
    grdDetails->installEventFilter(this);
    connect(grdDetails, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // Handled once the editor has closed: a message or a refresh inside
        // the grid's own commit would leave its editor behind.
        if (!llenando_ && it->column() == 1) {
            const int fila = it->row();
            QMetaObject::invokeMethod(this, [this, fila] { grdDetails_AfterColUpdate(fila); }, Qt::QueuedConnection);
        }
    });
    auto* cargos = control<QLabel>(central, "lblCargos", QStringLiteral("Cargos"));
    Label2 = control<QLabel>(central, "Label2", QStringLiteral("Para Borrar 1 Linea, Seleccionala  y presiona [Supr] "));

    Label10 = control<QLabel>(central, "Label10", QStringLiteral("Total: $....................."));
    txtAbono = control<QLineEdit>(central, "txtAbono");
    txtAbono->setReadOnly(true);
    connect(txtAbono, &QLineEdit::textChanged, this, [this] { txtAbono_Change(); });
    Label31 = control<QLabel>(central, "Label31");
    Label31->setWordWrap(true);
    Label11 = control<QLabel>(central, "Label11", QStringLiteral("EFECTIVO RECIBIDO:"));
    txtefec = control<QLineEdit>(central, "txtefec");
    QFont grande = txtefec->font();
    grande.setPointSize(18);
    txtefec->setFont(grande);
    EnrutarTeclas(txtefec, [this](int& k) { txtefec_KeyPress(k); });
    connect(txtefec, &QLineEdit::textChanged, this, [this] {
        empezarVenta();
        CalcularCambio();
    });
    captura_->vigilar({txtinombre, txtefec});
    connect(txtefec, &QLineEdit::textEdited, this, [this] { efectivoDeLaDuda_ = false; });
    Label7 = control<QLabel>(central, "Label7", QStringLiteral("Cambio: $........................................"));
    lblCambio = control<QLabel>(central, "lblCambio", QStringLiteral("0"));

    SSCommand8 = boton("SSCommand8", QStringLiteral("Grabar"), [this] { CobrarVenta(); });
    LaVolpeButton5 = boton("LaVolpeButton5", QStringLiteral("Limpiar"), [this] { LaVolpeButton5_Click(); });
    SSCommand6 = boton("SSCommand6", QStringLiteral("Corte del Día"), [this] { SSCommand6_Click(); });
    SSCommand7 = boton("SSCommand7", QStringLiteral("Corte Semanal"), [this] { SSCommand7_Click(); });
    SSCommand10 = boton("SSCommand10", QStringLiteral("Corte Otro Dia"), [this] { SSCommand10_Click(); });
    LaVolpeButton4 = boton("LaVolpeButton4", QStringLiteral("Asistencia"), [this] { LaVolpeButton4_Click(); });
    LaVolpeButton6 = boton("LaVolpeButton6", QStringLiteral("Insertar Asistencias"), [this] { LaVolpeButton6_Click(); });

    // The session clock runs while the console is open.
    Timer1 = control<QTimer>(this, "Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [] { AvanzarRelojSesion(); });
    Timer1->start();

    auto* medio = new QVBoxLayout;
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(Label1);
    cliente->addWidget(txtinombre, 1);
    medio->addLayout(cliente);
    medio->addWidget(cargos);
    medio->addWidget(grdDetails, 1);
    medio->addWidget(Label2);
    auto* cortes = new QHBoxLayout;
    cortes->addWidget(SSCommand6);
    cortes->addWidget(SSCommand7);
    cortes->addWidget(SSCommand10);
    medio->addLayout(cortes);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(Label10);
    derecha->addWidget(txtAbono);
    derecha->addWidget(Label31);
    derecha->addWidget(Label11);
    derecha->addWidget(txtefec);
    auto* cambio = new QHBoxLayout;
    cambio->addWidget(Label7);
    cambio->addWidget(lblCambio, 1);
    derecha->addLayout(cambio);
    auto* grabar = new QHBoxLayout;
    grabar->addWidget(SSCommand8);
    grabar->addWidget(LaVolpeButton5);
    derecha->addLayout(grabar);
    derecha->addStretch(1);
    derecha->addWidget(LaVolpeButton4);
    derecha->addWidget(LaVolpeButton6);

    auto* todo = new QHBoxLayout(central);
    auto* izquierda = new QVBoxLayout;
    izquierda->addLayout(bloque);
    izquierda->addStretch(1);
    todo->addLayout(izquierda);
    todo->addLayout(medio, 1);
    todo->addLayout(derecha);
    mostrarTotal(Money());
    AbrirCentrada(this, QSize(1000, 680));
}

bool frmprincipalQTAStudio::Form_Load() {
    // The cart travels with the load step's reads.
    QList<db::StatementResult> carrito;
    bool cargada = false;
    try {
        cargada = PasoCargaConsola({studio::SentenciaCarrito(sesion().intPlantel)}, &carrito);
    } catch (const db::DbError&) {
        // The step alone says what failed; the cart is then read (and shown) apart.
        carrito.clear();
        cargada = PasoCargaConsola();
    }
    if (!cargada) return false;
    const Sesion& s = sesion();
    Panel1->setText(TextoHoyConsola());
    Panel2->setText(QStringLiteral("Velmora Studio QTA Ver. ") + s.strVersion);
    Panel3->setText(QStringLiteral("Sesion de: ") + s.strNombreUsuario);
    if (carrito.isEmpty()) {
        ActualizarCarrito();
    } else {
        lineas_ = studio::CarritoDe(carrito[0].rows);
        mostrarLineas();
    }
    return true;
}

void frmprincipalQTAStudio::opcCerrarSesion_Click() {
    // The login window first, so that the console is never the last window.
    session::MostrarAcceso();
    close();
}

frmprincipalQTAStudio* frmprincipalQTAStudio::Abrir() {
    auto* w = new frmprincipalQTAStudio;
    bool ok = false;
    try {
        ok = w->Form_Load();
    } catch (...) {
        delete w;
        throw;
    }
    if (!ok) {
        delete w;
        return nullptr;
    }
    w->show();
    return w;
}

// ---- cart -------------------------------------------------------------------

void frmprincipalQTAStudio::Servicio_Click(int i) {
    const auto& s = studio::serviciosEstudio().at(size_t(i));
    // A line rung over this window's sale in doubt: that sale's verdict
    // first, before the concept is asked.
    if (!carritoSinLaDuda()) return;
    QString concepto;
    if (s.concepto) {
        concepto = QString::fromUtf8(s.concepto);
    } else {
        // A cancelled box gives an empty concept, as typed.
        concepto = ui::InputBox(QStringLiteral("Describe brevemente el Concepto"), kTitulo).value_or(QString());
    }
    AgregarServicio(concepto, s.precio);
}

void frmprincipalQTAStudio::AgregarServicio(const QString& concepto, int precio) {
    if (txtinombre->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Captura el Nombre de la persona"), ui::Buttons::Ok, ui::Icon::None,
                   QStringLiteral("Aviso"));
        return;
    }
    if (!carritoSinLaDuda()) return;
    const Money importe = Money::pesos(precio);
    const QString defecto = studio::DefectoImporteEstudio(total_ + importe, QStringLiteral("El total de la venta"));
    if (!defecto.isEmpty()) {
        avisar(defecto + QStringLiteral(" No se agregó la línea."));
        return;
    }
    if (!conServidor()) return;
    empezarVenta();
    // The new line and the cart it joins come back in one round trip.
    const bool ok = Proteger(
        [&] { lineas_ = studio::AgregarYLeerCarrito(cnConexion, sesion().intPlantel, concepto, importe); });
    if (ok) mostrarLineas();
    else trasFalla();
}

bool frmprincipalQTAStudio::conServidor() {
    AbrirConexion();
    return cnConexion.isOpen();
}

void frmprincipalQTAStudio::trasFalla() {
    // A failure with the server there (a refusal, a busy campus): the cart the
    // campus holds now. With the link gone (said by the failure), asking again
    // would only say it twice: the lines read last stay on screen.
    if (cnConexion.isOpen()) ActualizarCarrito();
    else mostrarLineas();
}

void frmprincipalQTAStudio::ActualizarCarrito() {
    // The total is the sum of the lines shown, so that the cash check, the
    // receipt and the recorded rows all speak of the same lines. Without a
    // server nothing was read, and the lines read last stay.
    if (conServidor()) {
        const bool ok = Proteger([&] { lineas_ = studio::LeerCarrito(cnConexion, sesion().intPlantel); });
        // A read refused by a server that answers shows no cart it did not read.
        if (!ok && cnConexion.isOpen()) lineas_.clear();
    }
    mostrarLineas();
}

void frmprincipalQTAStudio::mostrarLineas() {
    llenando_ = true;
    grdDetails->setRowCount(int(lineas_.size()));
    for (int i = 0; i < lineas_.size(); ++i) {
        auto* concepto = new QTableWidgetItem(lineas_[i].concepto);
        concepto->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        grdDetails->setItem(i, 0, concepto);
        auto* importe = new QTableWidgetItem(lineas_[i].importe.textoPesos());
        importe->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdDetails->setItem(i, 1, importe);
    }
    llenando_ = false;
    mostrarTotal(studio::TotalCarrito(lineas_));
}

void frmprincipalQTAStudio::mostrarTotal(Money total) {
    total_ = total;
    txtAbono->setText(studio::TextoTotalEstudio(total));
    // The words and the change follow every change of the total, also when
    // the box's text happens to stay the same.
    txtAbono_Change();
    CalcularCambio();
}

void frmprincipalQTAStudio::LaVolpeButton5_Click() {
    if (!carritoSinLaDuda() || !conServidor()) return;
    empezarVenta();
    if (Proteger([&] { studio::LimpiarCarrito(cnConexion, sesion().intPlantel); })) ActualizarCarrito();
    else trasFalla();
}

void frmprincipalQTAStudio::grdDetails_KeyPress(int& KeyAscii) {
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8) return;
    KeyAscii = 7;
}

void frmprincipalQTAStudio::grdDetails_AfterColUpdate(int fila) {
    if (fila < 0 || fila >= lineas_.size() || !grdDetails->item(fila, 1)) return;
    const studio::LineaCarrito mostrada = lineas_[fila];
    const QString texto = grdDetails->item(fila, 1)->text().trimmed();
    if (texto == mostrada.importe.textoPesos()) return;  // nothing changed
    if (!lineasEnDuda_.isEmpty()) {
        // A line of this window's sale in doubt, or beside it: that sale's
        // verdict first. Its own lines left the cart with it.
        const bool deLaDuda = lineasEnDuda_.contains(mostrada.id);
        if (!carritoSinLaDuda()) {
            mostrarLineas();
            return;
        }
        if (deLaDuda) {
            avisar(kLineaDeLaDuda);
            return;
        }
    }
    empezarVenta();
    // A refused amount asks nothing of the server: it says why and puts the
    // line back as it was read.
    auto rechazar = [this](const QString& motivo) {
        avisar(motivo);
        mostrarLineas();
    };
    const std::optional<Money> importe = cashier::ImporteTecleado(texto);
    if (!importe) {
        rechazar(QStringLiteral("El importe debe ser una cantidad entera de pesos."));
        return;
    }
    QString defecto = studio::DefectoImporteEstudio(*importe, QStringLiteral("El importe de la línea"));
    if (defecto.isEmpty())
        defecto = studio::DefectoImporteEstudio(total_ - mostrada.importe + *importe, QStringLiteral("El total de la venta"));
    if (!defecto.isEmpty()) {
        rechazar(defecto + QStringLiteral(" No se guardó el cambio."));
        return;
    }
    if (!conServidor()) {
        mostrarLineas();  // the amount as read last
        return;
    }
    bool escrito = false;
    try {
        escrito = studio::CambiarImporteLinea(cnConexion, sesion().intPlantel, mostrada, *importe);
    } catch (const std::exception& e) {
        MostrarError(e);
        trasFalla();
        return;
    }
    if (!escrito) {
        // Another workstation changed it: the cart as it is now.
        avisar(kLineaCambiada);
        ActualizarCarrito();
        return;
    }
    for (studio::LineaCarrito& l : lineas_)
        if (l.id == mostrada.id) l.importe = *importe;
    mostrarLineas();
}

void frmprincipalQTAStudio::grdDetails_BorrarSeleccion() {
    QList<int> filas;
    for (const QModelIndex& i : grdDetails->selectionModel()->selectedRows()) filas << i.row();
    if (filas.isEmpty() && grdDetails->currentRow() >= 0) filas << grdDetails->currentRow();
    QList<studio::LineaCarrito> borrar;
    for (int f : filas)
        if (f < lineas_.size()) borrar << lineas_[f];
    if (borrar.isEmpty()) return;
    // Lines of this window's sale in doubt left the cart with its verdict,
    // said first: never another station's change.
    const QSet<qint64> dela = lineasEnDuda_;
    if (!carritoSinLaDuda() || !conServidor()) return;
    borrar.removeIf([&](const studio::LineaCarrito& l) { return dela.contains(l.id); });
    empezarVenta();
    bool todas = true;
    const bool ok = Proteger([&] {
        for (const studio::LineaCarrito& l : borrar)
            todas = studio::BorrarLineaCarrito(cnConexion, sesion().intPlantel, l) && todas;
    });
    if (!ok) {
        trasFalla();
        return;
    }
    if (!todas) avisar(kLineaCambiada);
    ActualizarCarrito();
}

bool frmprincipalQTAStudio::eventFilter(QObject* o, QEvent* e) {
    if (o == grdDetails && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        grdDetails_BorrarSeleccion();
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

// ---- sale -------------------------------------------------------------------

void frmprincipalQTAStudio::txtAbono_Change() { Label31->setText(ImporteConLetra(total_)); }

void frmprincipalQTAStudio::txtefec_KeyPress(int& KeyAscii) {
    if (!TeclaDeDigitos(KeyAscii)) return;
    if (KeyAscii == 13) {
        KeyAscii = 0;
        CobrarVenta();
    } else if (KeyAscii == 8) {
        KeyAscii = 0;
        txtefec->clear();
        lblCambio->setText(QString());
    }
}

void frmprincipalQTAStudio::empezarVenta() {
    cambioVenta_.reset();
    captura_->renovar();
}

void frmprincipalQTAStudio::CalcularCambio() {
    // Cash less the total being charged, whichever of the two changed; after
    // a sale, that sale's own change until the next one begins.
    const Money efectivo = cashier::ImporteTecleado(txtefec->text()).value_or(Money());
    const Money cambio = cambioVenta_.value_or(cashier::Cambio(efectivo, total_));
    lblCambio->setText(cambio.formato(QStringLiteral("0.00")));
}

void frmprincipalQTAStudio::CobrarVenta() {
    if (total_ > Money() && !txtefec->text().isEmpty()) {
        const std::optional<Money> efectivo = cashier::ImporteTecleado(txtefec->text());
        QString defecto = studio::DefectoImporteEstudio(total_, QStringLiteral("El total de la venta"));
        if (defecto.isEmpty())
            defecto = efectivo ? studio::DefectoImporteEstudio(*efectivo, QStringLiteral("El efectivo recibido"))
                               : QStringLiteral("El efectivo recibido debe ser una cantidad entera de pesos.");
        if (!defecto.isEmpty())
            avisar(defecto + QStringLiteral(" No se grabó el movimiento."));
        else if (total_ <= *efectivo)
            GrabarMovimiento();
        else
            ui::MsgBox(QStringLiteral("Debes recibir una cantidad mayor o igual que el Total a Pagar"), ui::Buttons::Ok,
                       ui::Icon::Information, QStringLiteral("Aviso"));
    } else {
        ui::MsgBox(QStringLiteral("Escribe una Cantidad o Captura un Movimiento"));
    }
    txtefec->setFocus();
}

void frmprincipalQTAStudio::GrabarMovimiento() {
    const QString cliente = txtinombre->text().trimmed();
    if (cliente.isEmpty()) {
        ui::MsgBox(QStringLiteral("Captura el Nombre de la persona"), ui::Buttons::Ok, ui::Icon::None,
                   QStringLiteral("Aviso"));
        return;
    }
    // Another sale over the lines a doubt left, with the cash typed for that
    // sale: this customer's cash is typed first, before any verdict.
    if (efectivoDeLaDuda_ && captura_->clave() != capturaEnDuda_ && dudaEnPantalla() &&
        cashier::CapturaEnDuda(capturaEnDuda_)) {
        txtefec->clear();
        avisar(kEfectivoDeLaDuda);
        return;
    }
    studio::VentaEstudio v;
    v.cliente = cliente;
    v.lineas = lineas_;
    v.efectivo = cashier::ImporteTecleado(txtefec->text()).value_or(Money());
    v.estacion.plantel = sesion().intPlantel;
    bool sinRazon = false;
    print::Printer impresora;  // drawn inside the sale, sent only after its commit
    // No server (its opening said so once): nothing is asked of a sale that
    // cannot be recorded, and its lines stay on screen.
    if (!conServidor()) return;
    if (!lineasDeLaDudaParaElla(v)) return;
    v.lineas = lineas_;
    // One call settles what a lost answer left on this station first, before
    // the question: this sale (the rows rung for this client) found recorded
    // goes on as after it, its receipt printed then; another sale's verdict,
    // the next walk-in's same services among them, is said before this one
    // is recorded as hers.
    cashier::Obra obra = obraDeVenta(v);
    obra.resumen = cashier::ResumenVenta{studio::TotalCarrito(v.lineas), v.efectivo, sesion().strNombreUsuario};
    // The client's name is refused before the question, as the sale refuses it.
    obra.revisar = [&] { studio::RevisarClienteVenta(v); };
    obra.antes = [] {
        if (ui::MsgBox(QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"), ui::Buttons::OkCancel,
                       ui::Icon::None, QStringLiteral("aviso")) == ui::Answer::Ok)
            return true;
        ui::MsgBox(QStringLiteral("Operacion cancelada, no se grabará ningún registro"), ui::Buttons::Ok, ui::Icon::None,
                   QStringLiteral("aviso"));
        return false;
    };
    obra.papeles = {{&impresora, QStringLiteral("el recibo")}};
    const cashier::Desenlace<studio::VentaGrabada> d = cashier::GrabarObra(
        cnConexion, estacionActual(), obra,
        [&](db::SaveTx& k) {
            Sesion& s = sesion();
            // Today's folio types and the campus's receipt lines in one round trip.
            const auto leidos = k.batch({SentenciaTiposFolio(), sentenciaRazon(s.intPlantel)});
            AplicarTiposFolio(leidos[0].rows);
            // The row's time and shift are those of this moment, its folio type that of the shift among today's.
            v.estacion = estacionActual();
            const auto razon = razonDe(leidos[1].rows);
            sinRazon = !razon;
            return studio::GrabarVentaEstudio(k, v, [&](const studio::ResultadoVenta& r) {
                if (!razon) return;
                studio::ReciboEstudio recibo;
                recibo.folio = r.folio;
                recibo.fecha = s.datFechaActual;
                recibo.cliente = txtinombre->text();
                for (const auto& l : v.lineas) recibo.lineas << studio::LineaVentaRecibo{l.concepto, l.importe};
                recibo.total = r.total;
                recibo.efectivo = r.efectivo;
                recibo.cambio = r.cambio;
                recibo.operador = s.strNombreUsuario;
                studio::dibujarReciboEstudio(impresora, *razon, recibo);
            });
        });
    captura_->trasGrabar(d.fin);
    if (d.fin == cashier::Fin::EnDuda) {
        lineasEnDuda_.clear();
        for (const studio::LineaCarrito& l : v.lineas) lineasEnDuda_ << l.id;
        capturaEnDuda_ = captura_->clave();
        efectivoDeLaDuda_ = true;
    } else if (!cashier::CapturaEnDuda(capturaEnDuda_)) {
        // Its verdict said (or another's press held back by one still
        // unknown: its lines are still that sale's).
        lineasEnDuda_.clear();
    }
    if (d.yaGrabada()) {
        // Said, and its receipt printed: the console as after that sale. A
        // sale this run did not make (found after a restart) was rung again
        // into new lines: they leave the cart, so that it is never sold twice,
        // and the cash typed for them was not taken.
        if (d.valor) {
            trasLaVenta(d.valor->venta, d.valor->carrito);
            return;
        }
        txtefec->clear();
        if (Proteger([&] { lineas_ = studio::QuitarYLeerCarrito(cnConexion, sesion().intPlantel, v.lineas); }))
            mostrarLineas();
        else
            trasFalla();
        return;
    }
    if (!d.grabada()) {
        const bool rechazada = d.negativa<studio::VentaRechazada>().has_value();
        cashier::MostrarDesenlace(d, rechazada ? ui::Icon::Exclamation : ui::Icon::Critical,
                                  rechazada ? QStringLiteral("Aviso") : QStringLiteral("¡Error!"));
        // A sale that failed shows the cart the campus holds; one in doubt,
        // or held back by an earlier one still unknown, keeps its lines on
        // screen for the next Grabar, which settles it.
        if (d.fin == cashier::Fin::NoGrabada && d.falla) trasFalla();
        return;
    }

    const studio::ResultadoVenta& venta = d.valor->venta;
    const QString grabado = QStringLiteral("Se grabó el movimiento con el folio %1").arg(venta.folio);
    if (sinRazon)
        cashier::AvisarNoSeImprimio(grabado, QStringLiteral("el recibo"), cashier::kSinRazonRecibo);
    else if (cashier::EnviarTrasGrabar(grabado, QStringLiteral("el recibo"), impresora))
        ui::MsgBox(QStringLiteral("Se grabo el movimiento"), ui::Buttons::Ok, ui::Icon::None, QStringLiteral("Grabado"));
    trasLaVenta(venta, d.valor->carrito);
}

cashier::Obra frmprincipalQTAStudio::obraDeVenta(const studio::VentaEstudio& v) const {
    return {.tipo = studio::kObraVentaEstudio,
            .sujeto = studio::SujetoVentaEstudio(v),
            .trabajo = captura_->clave(),
            .trabajoTexto = studio::TrabajoTextoVentaEstudio(v),
            .contenido = studio::ContenidoVentaEstudio(v),
            .leeAlSujeto = false,
            .ventana = identidad_.numero()};
}

bool frmprincipalQTAStudio::lineasDeLaDudaParaElla(const studio::VentaEstudio& v) {
    // The same capture pressed again is that same sale: the one call tells it.
    if (lineasEnDuda_.isEmpty() || captura_->clave() == capturaEnDuda_) return true;
    const bool sobreEllas = std::any_of(lineas_.begin(), lineas_.end(),
                                        [&](const studio::LineaCarrito& l) { return lineasEnDuda_.contains(l.id); });
    if (!sobreEllas) return true;
    QList<std::any> halladas;
    std::optional<cashier::TrasLasDudas> tras;
    if (!Proteger([&] {
            tras = cashier::SaldarAntesDeCobrar(cnConexion, estacionActual(), obraDeVenta(v), &halladas);
        }))
        return false;
    if (tras == cashier::TrasLasDudas::Detener) return false;
    // Said: the lines are hers now, or, where that sale took them, her own
    // rung again (the same services and amounts).
    const QSet<qint64> dela = std::exchange(lineasEnDuda_, {});
    const bool vendidas = std::any_of(halladas.begin(), halladas.end(),
                                      [](const std::any& h) { return std::any_cast<studio::VentaGrabada>(&h) != nullptr; });
    if (!vendidas) return true;
    const QList<studio::LineaCarrito> suyas = lineas_;
    const bool ok = Proteger([&] {
        for (const studio::LineaCarrito& l : suyas)
            if (dela.contains(l.id)) lineas_ = studio::AgregarYLeerCarrito(cnConexion, sesion().intPlantel, l.concepto, l.importe);
    });
    if (!ok) {
        trasFalla();
        return false;
    }
    // The cart as it stands now, her lines among them; the cash she gave stays typed.
    cambioVenta_.reset();
    mostrarLineas();
    return true;
}

bool frmprincipalQTAStudio::dudaEnPantalla() const {
    return std::any_of(lineas_.begin(), lineas_.end(),
                       [&](const studio::LineaCarrito& l) { return lineasEnDuda_.contains(l.id); });
}

bool frmprincipalQTAStudio::carritoSinLaDuda() {
    if (lineasEnDuda_.isEmpty()) return true;
    std::optional<cashier::TrasLasDudas> tras;
    if (cashier::CapturaEnDuda(capturaEnDuda_)) {
        // The server out of reach said so when it did not open.
        if (conServidor())
            Proteger([&] {
                tras = cashier::SaldarAntesDeCobrar(cnConexion, estacionActual(),
                                                    cashier::ObraSiguiente(studio::kObraVentaEstudio, identidad_.numero()));
            });
    }
    if (cashier::CapturaEnDuda(capturaEnDuda_)) {
        if (dudaEnPantalla()) avisar(kLineasDeLaDuda);
        return false;
    }
    // Said: its lines still pending leave the cart (recorded, they left it
    // with the sale), and its cash and change the screen.
    const QSet<qint64> dela = std::exchange(lineasEnDuda_, {});
    QList<studio::LineaCarrito> suyas;
    for (const studio::LineaCarrito& l : lineas_)
        if (dela.contains(l.id)) suyas << l;
    txtefec->clear();
    efectivoDeLaDuda_ = false;
    empezarVenta();
    if (!conServidor()) return false;
    if (!Proteger([&] { lineas_ = studio::QuitarYLeerCarrito(cnConexion, sesion().intPlantel, suyas); })) {
        trasFalla();
        return false;
    }
    mostrarLineas();
    return tras != cashier::TrasLasDudas::Detener;
}

void frmprincipalQTAStudio::trasLaVenta(const studio::ResultadoVenta& venta, const QList<studio::LineaCarrito>& carrito) {
    // The cart as the sale left it came back with the commit; the change
    // shown stays the one recorded.
    cambioVenta_ = venta.cambio;
    lineas_ = carrito;
    mostrarLineas();
}

// ---- commands ---------------------------------------------------------------

void frmprincipalQTAStudio::SSCommand6_Click() {
    Proteger([&] { studio::CorteDiarioEstudio(this, sesion().datFechaActual); });
}

void frmprincipalQTAStudio::SSCommand7_Click() {
    // The weekly cut window belongs to the cuts, registered by name at start-up.
    if (!AbrirVentana(QStringLiteral("frmrptsem"), this))
        ui::MsgBox(QStringLiteral("El Corte Semanal no está disponible en esta versión del programa."), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Aviso"));
}

void frmprincipalQTAStudio::SSCommand10_Click() {
    Form4 f(this);
    ui::ShowModal(&f);
}

// The staff windows belong to the staff subsystem, registered by name at start-up.
void frmprincipalQTAStudio::LaVolpeButton4_Click() {
    if (!AbrirVentana(QStringLiteral("frmrptasistencia"), this)) AvisarOpcionNoDisponible();
}

void frmprincipalQTAStudio::LaVolpeButton6_Click() {
    if (!AbrirVentana(QStringLiteral("frmLeerChecadas"), this)) AvisarOpcionNoDisponible();
}

}  // namespace kelba::studio
