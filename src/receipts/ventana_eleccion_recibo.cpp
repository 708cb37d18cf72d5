/*
 * Shows the receipts one folio names as a single-selection list, a row per option in the order
 * given, and gives back the chosen row's position among those options. ElegirEnVentana wraps the
 * dialog in an ElegirRecibo callback: it opens it modally over the asking window, hands the focus
 * back to that window, and returns the chosen index, or nullopt when the operator cancels. Aceptar
 * stays disabled until exactly one row is selected.
 */
#include "receipts/ventana_eleccion_recibo.h"

#include "core/formato.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "widgets/ventana.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelba::receipts {

namespace {
// The index of "Total" in the header list (Credencial is 0), right-aligned in the rows and in the
// header.
constexpr int kColumnaTotal = 5;
}  // namespace

VentanaEleccionRecibo::VentanaEleccionRecibo(qint64 folio, const QList<OpcionRecibo>& opciones, QWidget* parent)
    : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Elige el recibo"));
    setModal(true);
    lblAviso = control<QLabel>(
        this, "lblAviso",
        QStringLiteral("El folio %1 corresponde a %2 recibos. Elige el que corresponde al recibo que tienes:")
            .arg(folio)
            .arg(opciones.size()));
    lsvRecibos = control<QTreeWidget>(this, "lsvRecibos");
    lsvRecibos->setRootIsDecorated(false);
    lsvRecibos->setSelectionMode(QAbstractItemView::SingleSelection);
    lsvRecibos->setHeaderLabels({QStringLiteral("Credencial"), QStringLiteral("Alumno"), QStringLiteral("Fecha de cobro"),
                                 QStringLiteral("Concepto"), QStringLiteral("Serie"), QStringLiteral("Total"),
                                 QStringLiteral("Semanas")});
    for (const OpcionRecibo& o : opciones) {
        // Rows are added in the order of `opciones`, so a row's top-level index is the option's
        // position, which elegido() returns.
        auto* fila = new QTreeWidgetItem(
            lsvRecibos, {o.credencial, o.alumno, formatoFecha(o.fecha, QStringLiteral("dd/mmmm/yyyy")), o.concepto,
                         TextoSerie(o.serie), o.total.textoMoneda(), o.semanas});
        fila->setTextAlignment(kColumnaTotal, Qt::AlignRight | Qt::AlignVCenter);
    }
    lsvRecibos->headerItem()->setTextAlignment(kColumnaTotal, Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < lsvRecibos->columnCount(); ++i) lsvRecibos->resizeColumnToContents(i);
    // No row is chosen for him: the first one is not a guess of his.
    lsvRecibos->setCurrentItem(nullptr);
    lsvRecibos->clearSelection();

    cmdAceptar = control<QPushButton>(this, "cmdAceptar", QStringLiteral("&Aceptar"));
    cmdCancelar = control<QPushButton>(this, "cmdCancelar", QStringLiteral("&Cancelar"));
    cmdAceptar->setEnabled(false);
    // Aceptar follows the selection, so it is enabled only while elegido() has a value.
    connect(lsvRecibos, &QTreeWidget::itemSelectionChanged, this,
            [this] { cmdAceptar->setEnabled(elegido().has_value()); });
    // Enter or a double click on a row chooses it.
    connect(lsvRecibos, &QTreeWidget::itemActivated, this, [this] {
        // Activation without a selection leaves elegido() empty and the dialog open.
        if (elegido()) accept();
    });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        if (elegido()) accept();
    });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblAviso);
    lay->addWidget(lsvRecibos, 1);
    lay->addLayout(botones);
    int ancho = 40;
    for (int i = 0; i < lsvRecibos->columnCount(); ++i) ancho += lsvRecibos->columnWidth(i);
    // Width is 40 plus the columns as sized to their contents, but never narrower than the notice
    // plus 40; height is 150 plus 24 per option, so three options ask for 222.
    AbrirCentrada(this, QSize(qMax(ancho, lblAviso->sizeHint().width() + 40), 150 + 24 * int(opciones.size())));
}

std::optional<int> VentanaEleccionRecibo::elegido() const {
    const QList<QTreeWidgetItem*> elegidas = lsvRecibos->selectedItems();
    // None selected (and, with single selection, nothing else) gives nullopt.
    if (elegidas.size() != 1) return std::nullopt;
    return lsvRecibos->indexOfTopLevelItem(elegidas.first());
}

ElegirRecibo ElegirEnVentana(QWidget* padre) {
    return [padre](qint64 folio, const QList<OpcionRecibo>& opciones) -> std::optional<int> {
        // The dialog lives on the stack only for this call; `padre` is captured as a pointer and
        // may be null, in which case no window is re-activated.
        VentanaEleccionRecibo v(folio, opciones, padre);
        const bool aceptada = ui::ShowModal(&v) == QDialog::Accepted;
        // The keys go back to the window that asked (its next box), also
        // where no window manager hands the focus back by itself.
        if (padre) padre->window()->activateWindow();
        // Cancel or closing the window counts as no choice; otherwise the selection is read after
        // the dialog has closed but before it is destroyed.
        if (!aceptada) return std::nullopt;
        return v.elegido();
    };
}

}  // namespace kelba::receipts
