/*
 * Builds the student search dialog and runs its two steps. Enter in any of the three name boxes
 * calls buskar, which queries through the dialog's connection and fills gridalumno. Enter on a
 * grid row stores that row's first cell as the chosen credential and closes the dialog. rsAlumnos_
 * keeps the rows behind the grid, and elegida_ keeps the choice. MostrarBusquedaAlumnos reads
 * elegida_ once the modal run ends, so a dialog closed without Enter on a row that holds a
 * credential yields nothing.
 */
#include "students/frmbuskeda.h"

#include "core/limites.h"
#include "core/teclas.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "students/busqueda_alumnos.h"
#include "widgets/rejilla.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace kelba::students {

namespace {
// Every label of the dialog is bold; the font is taken from the label, changed and set back.
QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto) {
    auto* l = control<QLabel>(padre, nombre, texto);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
}  // namespace

frmbuskeda::frmbuskeda(QWidget* parent)
    : VentanaConexion(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                  Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Busqueda de Alumnos"));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog#frmbuskeda { background-color: rgb(219, 228, 232); }"));
    // 7140 x 3165 twips.
    setFixedSize(476, 211);

    Label2 = etiqueta(this, "Label2", QStringLiteral("Nombre(s)"));
    Label5 = etiqueta(this, "Label5", QStringLiteral("Paterno"));
    Label6 = etiqueta(this, "Label6", QStringLiteral("Materno"));
    txtinombre = control<QLineEdit>(this, "txtinombre");
    txtipaterno = control<QLineEdit>(this, "txtipaterno");
    txtimaterno = control<QLineEdit>(this, "txtimaterno");
    gridalumno = control<QTableWidget>(this, "gridalumno");
    // One whole row is selected at a time and cells cannot be edited, so Enter on the grid picks
    // the selected row.
    gridalumno->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridalumno->setSelectionMode(QAbstractItemView::SingleSelection);
    gridalumno->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridalumno->verticalHeader()->hide();
    gridalumno->horizontalHeader()->setStretchLastSection(true);

    // Labels sit in row 0 above their boxes in row 1; the grid spans all three columns in row 2,
    // which alone takes the extra height.
    auto* g = new QGridLayout(this);
    g->setContentsMargins(5, 5, 5, 5);
    g->addWidget(Label2, 0, 0);
    g->addWidget(Label5, 0, 1);
    g->addWidget(Label6, 0, 2);
    g->addWidget(txtinombre, 1, 0);
    g->addWidget(txtipaterno, 1, 1);
    g->addWidget(txtimaterno, 1, 2);
    g->addWidget(gridalumno, 2, 0, 1, 3);
    g->setRowStretch(2, 1);

    // Each key of the three boxes and of the grid goes to its KeyPress handler as a character code
    // passed by reference.
    EnrutarTeclas(txtinombre, [this](int& k) { txtinombre_KeyPress(k); });
    EnrutarTeclas(txtipaterno, [this](int& k) { txtipaterno_KeyPress(k); });
    EnrutarTeclas(txtimaterno, [this](int& k) { txtimaterno_KeyPress(k); });
    EnrutarTeclas(gridalumno, [this](int& k) { gridalumno_KeyPress(k); });
}

void frmbuskeda::txtinombre_KeyPress(int& KeyAscii) { teclaNombre(KeyAscii); }
void frmbuskeda::txtipaterno_KeyPress(int& KeyAscii) { teclaNombre(KeyAscii); }
void frmbuskeda::txtimaterno_KeyPress(int& KeyAscii) { teclaNombre(KeyAscii); }

void frmbuskeda::teclaNombre(int& KeyAscii) {
    // The letters the name boxes of the record let a name hold, its accents included.
    FiltroLetrasNombre(KeyAscii);
    // Enter is tested after the filter, so it sees the key as the filter left it.
    if (KeyAscii == 13) buskar();
}

void frmbuskeda::buskar() {
    // The trimmed texts are what the search is given.
    const QString nombre = txtinombre->text().trimmed();
    const QString paterno = txtipaterno->text().trimmed();
    const QString materno = txtimaterno->text().trimmed();
    Proteger([&] {
        AbrirConexion();
        // When all three boxes are empty, nothing is searched and the grid keeps its rows.
        if (txtinombre->text().isEmpty() && txtipaterno->text().isEmpty() && txtimaterno->text().isEmpty()) {
            ui::MsgBox(QStringLiteral("Debes escribir en el nombre o en los apellidos"));
            return;
        }
        const Sesion& s = sesion();
        db::Recordset rs;
        try {
            // rs is assigned only when the search succeeds; a rejected value is caught below.
            rs = BuscarAlumnos(cnConexion, nombre, paterno, materno, s.intPlantel, s.intPlantelLibre != 0);
        } catch (const ValorRechazado& e) {
            // Told as a miss is: the grid keeps what it showed.
            ui::MsgBox(e.texto(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Atención"));
            txtinombre->setFocus();
            return;
        }
        // With no rows, rsAlumnos_ and the grid stay as they were, so an earlier result can still
        // be picked.
        if (rs.empty()) {
            ui::MsgBox(QStringLiteral("No se localizó"), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("Atención"));
            txtinombre->setFocus();
            return;
        }
        // The rows are kept in the member before the grid shows them. Every cell gets the same
        // background, and the first row is selected with the focus on the grid, so a second Enter
        // picks it.
        rsAlumnos_ = std::move(rs);
        MostrarEnRejilla(gridalumno, rsAlumnos_);
        const QColor fondo(230, 236, 238);
        for (int r = 0; r < gridalumno->rowCount(); ++r)
            for (int c = 0; c < gridalumno->columnCount(); ++c)
                if (auto* item = gridalumno->item(r, c)) item->setBackground(fondo);
        gridalumno->selectRow(0);
        gridalumno->setFocus();
    });
}

void frmbuskeda::gridalumno_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    const QList<QTableWidgetSelectionRange> rangos = gridalumno->selectedRanges();
    if (rangos.isEmpty()) return;
    // The topmost row across the selected ranges is taken; for example, ranges starting at rows 4
    // and 2 give row 2.
    int fila = rangos.first().topRow();
    for (const auto& r : rangos) fila = std::min(fila, r.topRow());
    // If column 0 of that row has no cell, the handler returns without closing; otherwise the
    // credential is read from that cell.
    const QTableWidgetItem* celda = gridalumno->item(fila, 0);
    if (!celda) return;
    const QString credencial = celda->text().trimmed();
    // An empty cell closes the dialog as a choice of nobody.
    if (!credencial.isEmpty()) elegida_ = credencial;
    done(QDialog::Accepted);
}

std::optional<QString> MostrarBusquedaAlumnos(QWidget* parent) {
    // The dialog lives on the stack; the returned optional is copied from elegida() before the
    // dialog is destroyed.
    frmbuskeda dlg(parent);
    ui::ShowModal(&dlg);
    return dlg.elegida();
}

}  // namespace kelba::students
