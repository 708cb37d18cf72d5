/*
 * A dialog that lists the rows of one table (payments or justifications, chosen by `tabla_`)
 * recorded at the session's campus between two dates, and cancels the selected row on F10. busca
 * reloads `lineas_` and rebuilds the list, with each item keeping its index into `lineas_`.
 * Cancelar checks permission, asks for confirmation, calls CancelarArancel and searches again only
 * on the outcomes that changed the row. The constructor ends with Form_Load, which sets both dates
 * to the working date and runs the first search.
 */
#include "sep/ventana_cancelacion_sep.h"

#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "sep/justificacion_sep.h"
#include "session/dataaccess.h"
#include "session/sesion.h"

#include <QDateEdit>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelba::sep {

namespace {
// The key code ListView1_KeyUp compares against; eventFilter turns Qt::Key_F10 into it.
constexpr int kF10 = 121;
const QString kAvisoCancelacion = QStringLiteral("Aviso");
}  // namespace

VentanaCancelacionArancel::VentanaCancelacionArancel(QWidget* parent, TablaArancel tabla, const QString& nombre,
                                                     const QString& titulo, const char* boton)
    : QDialog(parent), tabla_(tabla) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(203, 216, 220));
    setPalette(pal);

    auto* raiz = new QVBoxLayout(this);
    QFont negrita = font();
    negrita.setBold(true);
    auto* fechas = new QHBoxLayout;
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("Desde"));
    Label2 = control<QLabel>(this, "Label2", QStringLiteral("Hasta"));
    DTPicker1 = control<QDateEdit>(this, "DTPicker1");
    DTPicker2 = control<QDateEdit>(this, "DTPicker2");
    // Each label sits above its date picker, and both pickers share the popup calendar and the
    // day/month/year format.
    for (auto [etiqueta, fecha] : {std::pair{Label1, DTPicker1}, std::pair{Label2, DTPicker2}}) {
        etiqueta->setFont(negrita);
        fecha->setCalendarPopup(true);
        fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        auto* v = new QVBoxLayout;
        v->addWidget(etiqueta);
        v->addWidget(fecha);
        fechas->addLayout(v);
    }
    fechas->addStretch();
    mostrar_ = control<QPushButton>(this, boton, QStringLiteral("&Mostrar"));
    mostrar_->setFont(negrita);
    fechas->addWidget(mostrar_, 0, Qt::AlignBottom);
    raiz->addLayout(fechas);

    ListView1 = control<QTreeWidget>(this, "ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setAllColumnsShowFocus(true);
    // Without this filter, key releases on the list would never reach eventFilter and F10 would do
    // nothing.
    ListView1->installEventFilter(this);
    raiz->addWidget(ListView1, 1);
    StatusBar1 = control<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    raiz->addWidget(StatusBar1);
    // Every column in sight: the area and the cancellation mark are what the operator checks.
    resize(900, 400);

    connect(mostrar_, &QPushButton::clicked, this, [this] { busca(); });
    Form_Load();
}

bool VentanaCancelacionArancel::eventFilter(QObject* o, QEvent* e) {
    if (o == ListView1 && e->type() == QEvent::KeyRelease) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Only the release of F10 on the list acts. The second argument is 1 when any modifier is
        // held, and ListView1_KeyUp ignores it.
        if (k->key() == Qt::Key_F10) ListView1_KeyUp(kF10, int(k->modifiers() != Qt::NoModifier));
    }
    // The event is passed on rather than consumed, so the list still handles the key as usual.
    return QDialog::eventFilter(o, e);
}

void VentanaCancelacionArancel::Form_Load() {
    DTPicker1->setDate(sesion().datFechaActual);
    DTPicker2->setDate(sesion().datFechaActual);
    // The 35 blanks before "Nombre" pad that header.
    ListView1->setHeaderLabels({QStringLiteral("Credencial"), QString(35, QLatin1Char(' ')) + QStringLiteral("Nombre"),
                                QStringLiteral("Importe"), QStringLiteral("Folio"), QStringLiteral("Fecha Cob."),
                                QStringLiteral("Área"), QStringLiteral("Observación")});
    const int anchos[] = {80, 280, 90, 60, 85, 170, 90};
    // Seven widths, one for each of the seven header labels.
    for (int i = 0; i < 7; ++i) ListView1->setColumnWidth(i, anchos[i]);
    busca();
}

void VentanaCancelacionArancel::busca() {
    // Nothing of an earlier search stays, whatever this one answers.
    ListView1->clear();
    lineas_.clear();
    const QDate desde = DTPicker1->date();
    const QDate hasta = DTPicker2->date();
    // If the search does not return, `lineas_` keeps its cleared state and the list stays empty.
    Proteger([&] {
        AbrirConexion();
        lineas_ = BuscarCancelables(cnConexion, tabla_, sesion().intPlantel, desde, hasta);
    });
    if (!lineas_.isEmpty()) StatusBar1->showMessage(QStringLiteral("F10 - Cancela el registro seleccionado"));
    for (int i = 0; i < lineas_.size(); ++i) {
        const LineaCancelacion& l = lineas_.at(i);
        auto* item = new QTreeWidgetItem(ListView1);
        item->setText(0, l.credencial);
        item->setText(1, l.nombre);
        item->setText(2, l.importe.textoMonedaDosCifras());
        item->setText(3, QString::number(l.folio));
        item->setText(4, TextoFechaArancel(l.fecha));
        item->setText(5, TextoAreaArancel(tabla_, l.area, l.numCobro));
        item->setText(6, l.cancelada ? QStringLiteral("Cancelado") : QString());
        for (int c : {2, 3, 5, 6}) item->setTextAlignment(c, Qt::AlignCenter);
        // The index into `lineas_` is stored on the item, so Cancelar finds its line by index and
        // not by the displayed text.
        item->setData(0, Qt::UserRole, i);
    }
}

void VentanaCancelacionArancel::ListView1_KeyUp(int KeyCode, int) {
    if (KeyCode == kF10) Cancelar();
}

void VentanaCancelacionArancel::Cancelar() {
    const QTreeWidgetItem* item = ListView1->currentItem();
    // Nothing happens unless the current item is also selected.
    if (!item || !item->isSelected()) return;
    const int i = item->data(0, Qt::UserRole).toInt();
    // The index is checked against the current `lineas_`, so a stale item cannot read past it.
    if (i < 0 || i >= lineas_.size()) return;
    // The line is copied, so it stays valid when busca later clears `lineas_`.
    const LineaCancelacion linea = lineas_.at(i);
    // Permission is checked before the confirmation box, so an operator without it is never asked
    // to confirm.
    if (!PuedeOperarArancel(estacionActual())) {
        ui::MsgBox(kSinPermisoCancelacion, ui::Buttons::Ok, ui::Icon::Exclamation, kAvisoCancelacion);
        return;
    }
    if (ui::MsgBox(QStringLiteral("¿Seguro de Cancelar el cobro del Folio %1?").arg(item->text(3)), ui::Buttons::YesNo,
                   ui::Icon::Question, QStringLiteral("Grabar")) != ui::Answer::Yes)
        return;
    AbrirConexion();
    // One call settles what a lost answer left on this station first: this
    // line's cancellation found recorded shows the list again as after it;
    // another's verdict is said before this one is cancelled.
    const cashier::Desenlace<std::monostate> d = CancelarArancel(cnConexion, tabla_, linea, estacionActual(), identidad_.numero());
    // A CancelacionRechazada refusal is shown with an exclamation icon under "Aviso"; every other
    // outcome uses the default presentation.
    const bool negada = d.negativa<CancelacionRechazada>().has_value();
    if (negada)
        cashier::MostrarDesenlace(d, ui::Icon::Exclamation, kAvisoCancelacion);
    else
        cashier::MostrarDesenlace(d);
    // Done, or refused because the row moved: the list shows it as it stands.
    // Any other failure leaves it as it was: a read now would only fail
    // again, a second box for the same event.
    if (d.grabada() || d.yaGrabada() || negada) busca();
}

}  // namespace kelba::sep
