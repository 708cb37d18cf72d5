#include "studio/frmprincipalQTAStudio.h"

#include "platform/print/print.h"
#include "platform/ui/ui.h"
#include "session/carga_consola.h"
#include "session/dataaccess.h"
#include "core/formato.h"
#include "staff/frmLeerChecadas.h"
#include "session/frmkey.h"
#include "staff/frmrptasistencia.h"
#include "session/general.h"
#include "session/sesion.h"
#include "platform/ui/enrutar.h"
#include "studio/corte_diario.h"
#include "studio/Form4.h"
#include "studio/otros_ingresos.h"
#include "studio/recibo_estudio.h"
#include "widgets/ventanas.h"

#include <QAction>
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
#include <QVBoxLayout>

namespace kelba {

namespace {

const QString kTitulo = QStringLiteral("Velmora Studio");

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

bool soloDigitos(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

QString pesos(qint64 centavos) { return QString::number(centavos / 100); }

}  // namespace

frmprincipalQTAStudio::frmprincipalQTAStudio(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmprincipalQTAStudio"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitulo);
    auto panel = [this](const char* nombre) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nombre));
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
    auto etiqueta = [central](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, central);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    auto boton = [this, central](const char* nombre, const QString& texto, auto manejador) {
        auto* b = new QPushButton(texto, central);
        b->setObjectName(QString::fromLatin1(nombre));
        connect(b, &QPushButton::clicked, this, manejador);
        return b;
    };

    // Service block: two columns, five rows.
    auto* bloque = new QGridLayout;
    const auto& lista = studio::serviciosEstudio();
    for (int i = 0; i < int(lista.size()); ++i) {
        auto* b = boton(lista[size_t(i)].control, QString::fromUtf8(lista[size_t(i)].caption),
                        [this, i] { Servicio_Click(i); });
        b->setMinimumSize(145, 73);
        servicios << b;
        bloque->addWidget(b, i / 2, i % 2);
    }
    SSCommand3 = boton("SSCommand3", QStringLiteral("Terminar Sesión (Salir)"), [this] { opcCerrarSesion_Click(); });
    bloque->addWidget(SSCommand3, 5, 0, 1, 2);

    Label1 = etiqueta("Label1", QStringLiteral("CLIENTE"));
    txtinombre = new QLineEdit(QStringLiteral("Mostrador"), central);
    txtinombre->setObjectName(QStringLiteral("txtinombre"));

    grdDetails = new QTableWidget(0, 2, central);
    grdDetails->setObjectName(QStringLiteral("grdDetails"));
    grdDetails->setHorizontalHeaderLabels({QStringLiteral("CONCEPTO"), QStringLiteral("IMPORTE")});
    grdDetails->setColumnWidth(0, 300);
    grdDetails->setColumnWidth(1, 85);
    grdDetails->setMinimumSize(305, 305);
    grdDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDetails->setItemDelegateForColumn(1, new DelegadoImporte(this));
    grdDetails->installEventFilter(this);
    connect(grdDetails, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (!llenando_ && it->column() == 1) grdDetails_AfterColUpdate(it->row());
    });
    auto* cargos = etiqueta("lblCargos", QStringLiteral("Cargos"));
    Label2 = etiqueta("Label2", QStringLiteral("Para Borrar 1 Linea, Seleccionala  y presiona [Supr] "));

    Label10 = etiqueta("Label10", QStringLiteral("Total: $....................."));
    txtAbono = new QLineEdit(QStringLiteral("0"), central);
    txtAbono->setObjectName(QStringLiteral("txtAbono"));
    txtAbono->setReadOnly(true);
    connect(txtAbono, &QLineEdit::textChanged, this, [this] { txtAbono_Change(); });
    Label31 = etiqueta("Label31", QString());
    Label31->setWordWrap(true);
    Label11 = etiqueta("Label11", QStringLiteral("EFECTIVO RECIBIDO:"));
    txtefec = new QLineEdit(central);
    txtefec->setObjectName(QStringLiteral("txtefec"));
    QFont grande = txtefec->font();
    grande.setPointSize(18);
    txtefec->setFont(grande);
    EnrutarTeclas(txtefec, [this](int& k) { txtefec_KeyPress(k); });
    connect(txtefec, &QLineEdit::textChanged, this, [this] { CalcularCambio(); });
    Label7 = etiqueta("Label7", QStringLiteral("Cambio: $........................................"));
    lblCambio = etiqueta("lblCambio", QStringLiteral("0"));

    SSCommand8 = boton("SSCommand8", QStringLiteral("Grabar"), [this] { CobrarVenta(); });
    LaVolpeButton5 = boton("LaVolpeButton5", QStringLiteral("Limpiar"), [this] { LaVolpeButton5_Click(); });
    SSCommand6 = boton("SSCommand6", QStringLiteral("Corte del Día"), [this] { SSCommand6_Click(); });
    SSCommand7 = boton("SSCommand7", QStringLiteral("Corte Semanal"), [this] { SSCommand7_Click(); });
    SSCommand10 = boton("SSCommand10", QStringLiteral("Corte Otro Dia"), [this] { SSCommand10_Click(); });
    LaVolpeButton4 = boton("LaVolpeButton4", QStringLiteral("Asistencia"), [this] { LaVolpeButton4_Click(); });
    LaVolpeButton6 = boton("LaVolpeButton6", QStringLiteral("Insertar Asistencias"), [this] { LaVolpeButton6_Click(); });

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
    txtAbono_Change();
    resize(1000, 650);
}

bool frmprincipalQTAStudio::Form_Load() {
    if (!PasoCargaConsola()) return false;
    const Sesion& s = sesion();
    Panel1->setText(QStringLiteral("Hoy es %1  Semana (%2) Mes(%3)")
                        .arg(formatoFecha(s.datFechaActual, QStringLiteral("dddd, dd mmmm yyyy")))
                        .arg(s.intSemanaActual)
                        .arg(s.intMesActual));
    Panel2->setText(QStringLiteral("Velmora Studio QTA Ver. ") + s.strVersion);
    Panel3->setText(QStringLiteral("Sesion de: ") + s.strNombreUsuario);
    ActualizarCarrito();
    return true;
}

void frmprincipalQTAStudio::opcCerrarSesion_Click() {
    // The login window first, so that the console is never the last window.
    MostrarAcceso();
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
    // The new line and the cart it joins come back in one round trip.
    const bool ok = Proteger([&] {
        AbrirConexion();
        lineas_ = studio::AgregarYLeerCarrito(cnConexion, sesion().intPlantel, concepto, qint64(precio) * 100);
    });
    if (ok) mostrarLineas();
    else ActualizarCarrito();
}

void frmprincipalQTAStudio::ActualizarCarrito() {
    // The total is the sum of the lines shown, so that the cash check, the
    // receipt and the recorded rows all speak of the same lines.
    const bool ok = Proteger([&] {
        AbrirConexion();
        lineas_ = studio::LeerCarrito(cnConexion, sesion().intPlantel);
    });
    if (!ok) lineas_.clear();
    mostrarLineas();
}

void frmprincipalQTAStudio::mostrarLineas() {
    llenando_ = true;
    grdDetails->setRowCount(int(lineas_.size()));
    for (int i = 0; i < lineas_.size(); ++i) {
        auto* concepto = new QTableWidgetItem(lineas_[i].concepto);
        concepto->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        grdDetails->setItem(i, 0, concepto);
        auto* importe = new QTableWidgetItem(pesos(lineas_[i].importe));
        importe->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdDetails->setItem(i, 1, importe);
    }
    llenando_ = false;
    txtAbono->setText(pesos(studio::TotalCarrito(lineas_)));
}

void frmprincipalQTAStudio::LaVolpeButton5_Click() {
    Proteger([&] {
        AbrirConexion();
        studio::LimpiarCarrito(cnConexion, sesion().intPlantel);
    });
    ActualizarCarrito();
}

void frmprincipalQTAStudio::grdDetails_KeyPress(int& KeyAscii) {
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8) return;
    KeyAscii = 7;
}

void frmprincipalQTAStudio::grdDetails_AfterColUpdate(int fila) {
    if (fila < 0 || fila >= lineas_.size()) return;
    // Called from the grid's own change signal: the rows are rebuilt after it
    // returns, never inside it.
    auto refrescar = [this] { QMetaObject::invokeMethod(this, [this] { ActualizarCarrito(); }, Qt::QueuedConnection); };
    const QString texto = grdDetails->item(fila, 1)->text().trimmed();
    if (!soloDigitos(texto)) {
        ui::MsgBox(QStringLiteral("El importe debe ser una cantidad entera de pesos."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("Aviso"));
        refrescar();
        return;
    }
    const qint64 importe = texto.toLongLong() * 100;
    bool escrito = false;
    Proteger([&] {
        AbrirConexion();
        escrito = studio::CambiarImporteLinea(cnConexion, sesion().intPlantel, lineas_[fila], importe);
    });
    if (!escrito) {
        ui::MsgBox(QStringLiteral("La línea cambió o ya no existe (otra estación modificó el carrito). "
                                  "Se muestra el carrito actualizado."),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Aviso"));
        refrescar();
        return;
    }
    lineas_[fila].importe = importe;
    txtAbono->setText(pesos(studio::TotalCarrito(lineas_)));
}

void frmprincipalQTAStudio::grdDetails_BorrarSeleccion() {
    QList<int> filas;
    for (const QModelIndex& i : grdDetails->selectionModel()->selectedRows()) filas << i.row();
    if (filas.isEmpty() && grdDetails->currentRow() >= 0) filas << grdDetails->currentRow();
    if (filas.isEmpty()) return;
    bool todas = true;
    Proteger([&] {
        AbrirConexion();
        for (int f : filas)
            if (f < lineas_.size()) todas = studio::BorrarLineaCarrito(cnConexion, sesion().intPlantel, lineas_[f]) && todas;
    });
    if (!todas)
        ui::MsgBox(QStringLiteral("La línea cambió o ya no existe (otra estación modificó el carrito). "
                                  "Se muestra el carrito actualizado."),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Aviso"));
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

void frmprincipalQTAStudio::txtAbono_Change() { Label31->setText(studio::TextoConLetraEstudio(txtAbono->text())); }

void frmprincipalQTAStudio::txtefec_KeyPress(int& KeyAscii) {
    if (KeyAscii >= '0' && KeyAscii <= '9') return;
    if (KeyAscii == 13) {
        KeyAscii = 0;
        CobrarVenta();
        return;
    }
    if (KeyAscii == 8) {
        KeyAscii = 0;
        txtefec->clear();
        lblCambio->setText(QString());
        return;
    }
    KeyAscii = 7;
}

void frmprincipalQTAStudio::CalcularCambio() { lblCambio->setText(studio::TextoCambio(txtefec->text(), txtAbono->text())); }

void frmprincipalQTAStudio::CobrarVenta() {
    const qint64 total = studio::PesosDeTexto(txtAbono->text());
    if (total > 0 && !txtefec->text().isEmpty()) {
        if (total <= studio::PesosDeTexto(txtefec->text()))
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
    if (ui::MsgBox(QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"), ui::Buttons::OkCancel,
                   ui::Icon::None, QStringLiteral("aviso")) != ui::Answer::Ok) {
        ui::MsgBox(QStringLiteral("Operacion cancelada, no se grabará ningún registro"), ui::Buttons::Ok, ui::Icon::None,
                   QStringLiteral("aviso"));
        return;
    }

    qint64 folio = 0;
    bool sinRazon = false;
    print::Printer impresora;  // drawn inside the sale, sent only after its commit
    try {
        AbrirConexion();
        Sesion& s = sesion();
        int turno = 0, tipo = 0;
        TurnoYTipoFolio(turno, tipo);
        // Today's folio types and the campus's receipt lines in one round trip.
        const auto leidos = cnConexion.batch({SentenciaTiposFolio(), sentenciaRazon(s.intPlantel)});
        AplicarTiposFolio(leidos[0].rows);
        studio::VentaEstudio v;
        v.plantel = s.intPlantel;
        v.fecha = s.datFechaActual;
        v.hora = s.datHoraActual;
        v.semana = s.intSemanaActual;
        v.usuario = s.lngUsuario;
        v.pc = s.strPCLocal;
        v.cliente = cliente;
        v.turno = turno;
        v.tipoFolio = s.intTipoFolio;
        v.lineas = lineas_;
        const auto razon = razonDe(leidos[1].rows);
        sinRazon = !razon;
        folio = studio::GrabarVentaEstudio(cnConexion, v, [&](qint64 f) {
            if (!razon) return;
            studio::ReciboEstudio r;
            r.folio = f;
            r.fecha = s.datFechaActual;
            r.cliente = txtinombre->text();
            for (const auto& l : lineas_) r.lineas << studio::LineaVentaRecibo{l.concepto, l.importe};
            r.total = txtAbono->text();
            r.efectivo = txtefec->text();
            r.cambio = lblCambio->text();
            r.conLetra = Label31->text();
            r.operador = s.strNombreUsuario;
            studio::dibujarReciboEstudio(impresora, *razon, r);
        });
    } catch (const studio::VentaRechazada& e) {
        ui::MsgBox(e.text(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Aviso"));
        ActualizarCarrito();
        return;
    } catch (const std::exception& e) {
        MostrarError(e);
        ActualizarCarrito();
        return;
    }

    if (sinRazon) {
        ui::MsgBox(QStringLiteral("Se grabó el movimiento con el folio %1, pero no se imprimió el recibo: "
                                  "el plantel no tiene sus datos de recibo (razon).")
                       .arg(folio),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Grabado"));
    } else {
        try {
            impresora.endDoc();
            ui::MsgBox(QStringLiteral("Se grabo el movimiento"), ui::Buttons::Ok, ui::Icon::None,
                       QStringLiteral("Grabado"));
        } catch (const std::exception& e) {
            ui::MsgBox(QStringLiteral("Se grabó el movimiento con el folio %1, pero no se imprimió el recibo: %2")
                           .arg(folio)
                           .arg(QString::fromUtf8(e.what())),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Grabado"));
        }
    }
    ActualizarCarrito();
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

void frmprincipalQTAStudio::LaVolpeButton4_Click() {
    frmrptasistencia f(this);
    ui::ShowModal(&f);
}

void frmprincipalQTAStudio::LaVolpeButton6_Click() {
    frmLeerChecadas f(this);
    ui::ShowModal(&f);
}

}  // namespace kelba
