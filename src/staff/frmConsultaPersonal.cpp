/*
 * Lists the session campus's staff from staff::ConsultaPersonal in a four-column grid and lets the
 * short-number column be edited when PuedeEditarNumeroCorto allows it. CargarGrid fills the grid
 * and keeps each short number as read in the kValorLeido role, then FormatoGrid opens or locks
 * that column. Each committed edit reaches GrabarNumeroCorto through itemChanged. That method
 * validates the edit, writes it along with the read value, and redisplays the outcome through
 * mostrarNumeroCorto. The cargando_ flag is raised around every change the code itself makes to
 * those cells, so such changes are not taken as edits.
 */
#include "staff/frmConsultaPersonal.h"

#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "session/estacion.h"
#include "session/roles.h"
#include "staff/personal.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::staff {

namespace {
// These serve both as grid columns and as column positions in the ConsultaPersonal recordset, so
// the query must return its fields in this order.
constexpr int kColNumero = 0;
constexpr int kColNombre = 1;
constexpr int kColLetra = 2;
constexpr int kColNumeroCorto = 3;
// The column keeps the short number as it was read, for the optimistic check.
constexpr int kValorLeido = Qt::UserRole + 1;

// "###": up to three digits.
class MascaraNumeroCorto : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The "###" mask admits at most three digits; GrabarNumeroCorto still checks the 0 to 999
    // range on whatever text it receives.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        auto* e = new QLineEdit(parent);
        e->setInputMask(QStringLiteral("###"));
        return e;
    }
};

QTableWidgetItem* celdaFija(const QString& texto) {
    auto* it = new QTableWidgetItem(texto);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return it;
}
}  // namespace

frmConsultaPersonal::frmConsultaPersonal(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Consulta de Personal"));
    grdDetails = control<QTableWidget>(this, "grdDetails", 0, 4);
    grdDetails->setHorizontalHeaderLabels(
        {QStringLiteral("Numero"), QStringLiteral("Nombre"), QStringLiteral("Letra"), QStringLiteral("NumeroCorto")});
    grdDetails->setItemDelegateForColumn(kColNumeroCorto, new MascaraNumeroCorto(grdDetails));
    cmdGrabar = control<QPushButton>(this, "cmdGrabar", QStringLiteral("Grabar"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(grdDetails);
    lay->addWidget(cmdGrabar);
    resize(760, 480);
    // Only user edits of the short-number column reach the write; loads and redisplays set
    // cargando_, so their itemChanged signals are ignored.
    connect(grdDetails, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (!cargando_ && it->column() == kColNumeroCorto) Proteger([&] { GrabarNumeroCorto(it); });
    });
    // Taking the focus and clearing the current index closes any open editor, so its text is
    // committed and written before the click handler ends.
    connect(cmdGrabar, &QPushButton::clicked, this, [this] {
        cmdGrabar->setFocus();
        Proteger([this] { grdDetails_LostFocus(); });
    });
    Proteger([this] { Form_Load(); });
}

void frmConsultaPersonal::Form_Load() {
    AbrirConexion();
    CargarGrid();
}

void frmConsultaPersonal::CargarGrid() {
    const db::Recordset rs = staff::ConsultaPersonal(cnConexion, sesion().intPlantel);
    cargando_ = true;
    grdDetails->setRowCount(rs.recordCount());
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QVariant corto = rs.value(i, kColNumeroCorto);
        grdDetails->setItem(i, kColNumero, celdaFija(rs.value(i, kColNumero).toString()));
        grdDetails->setItem(i, kColNombre, celdaFija(rs.value(i, kColNombre).toString()));
        grdDetails->setItem(i, kColLetra, celdaFija(rs.value(i, kColLetra).toString()));
        // A null value shows as an empty cell; other values go through toLongLong, so a numeric
        // 12.0 shows as "12".
        auto* it = new QTableWidgetItem(corto.isNull() ? QString() : QString::number(corto.toLongLong()));
        it->setData(kValorLeido, corto);
        grdDetails->setItem(i, kColNumeroCorto, it);
    }
    cargando_ = false;
    FormatoGrid();
}

void frmConsultaPersonal::FormatoGrid() {
    const bool editable = PuedeEditarNumeroCorto(estacionActual());
    for (int i = 0; i < grdDetails->rowCount(); ++i) {
        QTableWidgetItem* it = grdDetails->item(i, kColNumeroCorto);
        it->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                              : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    // 6000 / 15 gives a 400-pixel name column.
    grdDetails->setColumnWidth(kColNombre, 6000 / 15);
}

void frmConsultaPersonal::grdDetails_LostFocus() {
    // Leaving the current cell commits an open editor; its value reaches GrabarNumeroCorto.
    grdDetails->setCurrentIndex(QModelIndex());
}

void frmConsultaPersonal::mostrarNumeroCorto(QTableWidgetItem* celda, const QVariant& valor) {
    cargando_ = true;
    celda->setData(kValorLeido, valor);
    celda->setText(valor.isNull() ? QString() : QString::number(valor.toLongLong()));
    cargando_ = false;
}

// Each path that returns calls mostrarNumeroCorto. A refusal restores the value read, a conflict
// shows the value stored now, and a success shows the new one, which also becomes the read value
// for the next edit.
void frmConsultaPersonal::GrabarNumeroCorto(QTableWidgetItem* celda) {
    const QVariant leido = celda->data(kValorLeido);
    // The grid opens the column to role 900 only; the write checks it again.
    if (!PuedeEditarNumeroCorto(estacionActual())) {
        mostrarNumeroCorto(celda, leido);
        return;
    }
    const QString texto = celda->text().trimmed();
    bool ok = true;
    const int valor = texto.toInt(&ok);
    // Empty text is accepted and stored as null; text such as "-5" or "1000" fails the check and
    // the cell reverts to the value read.
    if (!texto.isEmpty() && (!ok || valor < 0 || valor > 999)) {
        mostrarNumeroCorto(celda, leido);
        return;
    }
    const QVariant nuevo = texto.isEmpty() ? QVariant() : QVariant(valor);
    const qint64 numero = grdDetails->item(celda->row(), kColNumero)->text().toLongLong();
    // The write receives the value read along with the new one. When it returns false, the stored
    // value is re-read with staff::NumeroCorto and shown, and it becomes the read value, so a
    // second edit compares against it.
    if (!staff::GrabarNumeroCorto(cnConexion, numero, leido, nuevo)) {
        mostrarNumeroCorto(celda, staff::NumeroCorto(cnConexion, numero));
        ui::MsgBox(QStringLiteral("Otro usuario modificó el número corto de este empleado; se muestra el valor actual."),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    mostrarNumeroCorto(celda, nuevo);
}

}  // namespace kelba::staff
