/*
 * A dialog for typing the beauty budget's income and expense amounts, week by week. The combo
 * lists the history weeks, and choosing one refills the grid from FilasPresupuesto. Editing one of
 * the four amount columns checks the text and saves it through GuardarImportePresupuesto; if
 * anything fails, the last saved value is put back. llenando_ is raised around every change made
 * by code, so the signal handlers ignore those. Each cell keeps its last saved text in
 * Qt::UserRole.
 */
#include "cuts/frmCapturaPresupuestos.h"

#include "cuts/cortes.h"
#include "cuts/presupuesto_belleza.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::cuts {

namespace {
constexpr int kColumnaId = 0;
// Columns 5 to 8 hold the four amounts. Subtracting this constant gives index 0 to 3 for the save,
// in the same order as importes.
constexpr int kPrimerImporte = 5;
const QString kSinSemanas = QStringLiteral(
    "No hay semanas en el histórico del presupuesto de belleza; el \"Cierre Actual\" del reporte de presupuesto las "
    "genera.");
const QString kImporteInvalido = QStringLiteral("Escriba un importe entero de hasta seis cifras.");

// "######": whole pesos, up to six digits (blank is 0).
std::optional<int> importeCaptura(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 0;
    // The largest amount is six digits, 999999. Signs, separators and decimals are refused, so
    // "12.5" gives nullopt.
    if (t.size() > 6) return std::nullopt;
    for (const QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt;
    return t.toInt();
}
}  // namespace

frmCapturaPresupuestos::frmCapturaPresupuestos(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Captura Datos Presupuestales"));
    cboinicio = control<QComboBox>(this, "cboinicio");
    grdDetails = control<QTableWidget>(this, "grdDetails");
    grdDetails->setColumnCount(9);
    grdDetails->setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Horario"), QStringLiteral("Modulo"),
                                           QStringLiteral("Profesor"), QStringLiteral("AlumnosModulo"),
                                           QStringLiteral("Ingreso"), QStringLiteral("IngresoAd"),
                                           QStringLiteral("Gasto"), QStringLiteral("GastoAd")});
    // The hidden id column is read back on each edit to know which row to save.
    grdDetails->setColumnHidden(kColumnaId, true);
    grdDetails->verticalHeader()->hide();
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("SELECCIONA SEMANA A TRATAR"), this));
    l->addWidget(cboinicio);
    l->addWidget(grdDetails);
    resize(900, 520);
    connect(cboinicio, &QComboBox::currentIndexChanged, this, [this] {
        // clear() and addItem fire this signal while LlenarSemanas runs; without the guard the
        // grid would refill once per added week.
        if (!llenando_) LlenarRejilla();
    });
    connect(grdDetails, &QTableWidget::cellChanged, this, [this](int r, int c) { importeEditado(r, c); });
    LlenarSemanas();
}

void frmCapturaPresupuestos::LlenarSemanas() {
    llenando_ = true;
    cboinicio->clear();
    Proteger([&] {
        cuts::ConexionCorte conexion;
        if (!conexion.abierta()) return;
        const db::Recordset rs =
            cnConexion.query(QStringLiteral("SELECT Id, semanaAnio FROM PresupuestoBellezaHistoricoSemanas ORDER BY Id"));
        for (const auto& f : rs.rows()) cboinicio->addItem(f.value(1).toString(), f.value(0));
    });
    llenando_ = false;
    // An empty combo, whether no weeks exist or the connection failed, leaves an empty grid and
    // tells the operator.
    if (cboinicio->count() == 0) {
        grdDetails->setRowCount(0);
        ui::MsgBox(kSinSemanas, ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    // The first addItem already made index 0 current, so setting it again fires no signal and the
    // grid is filled directly.
    cboinicio->setCurrentIndex(0);
    LlenarRejilla();
}

void frmCapturaPresupuestos::LlenarRejilla() {
    llenando_ = true;
    // llenando_ stays up while the items are created, because setItem fires cellChanged.
    grdDetails->setRowCount(0);
    const QString semana = cboinicio->currentText();
    if (!semana.isEmpty()) {
        Proteger([&] {
            cuts::ConexionCorte conexion;
            if (!conexion.abierta()) return;
            const QList<cuts::FilaPresupuesto> filas = cuts::FilasPresupuesto(cnConexion, semana, sesion().intPlantel);
            grdDetails->setRowCount(int(filas.size()));
            for (int i = 0; i < filas.size(); ++i) {
                const auto& f = filas[i];
                const QString textos[] = {QString::number(f.id), f.horario, f.modulo, f.profesor,
                                          QString::number(f.alumnos), QString::number(f.importes[0]),
                                          QString::number(f.importes[1]), QString::number(f.importes[2]),
                                          QString::number(f.importes[3])};
                for (int c = 0; c < 9; ++c) {
                    auto* item = new QTableWidgetItem(textos[c]);
                    // Columns before the amounts are read-only; only the amounts are right-aligned
                    // and editable.
                    if (c < kPrimerImporte) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                    else item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    // UserRole holds the last saved text, which a refused or failed edit goes back
                    // to.
                    item->setData(Qt::UserRole, textos[c]);
                    grdDetails->setItem(i, c, item);
                }
            }
        });
    }
    llenando_ = false;
}

void frmCapturaPresupuestos::importeEditado(int fila, int columna) {
    if (llenando_ || columna < kPrimerImporte) return;
    QTableWidgetItem* item = grdDetails->item(fila, columna);
    const QString anterior = item->data(Qt::UserRole).toString();
    const std::optional<int> importe = importeCaptura(item->text());
    // Putting the text back raises llenando_, so the setText does not run this handler again.
    const auto restaurar = [&] {
        llenando_ = true;
        item->setText(anterior);
        llenando_ = false;
    };
    if (!importe) {
        ui::MsgBox(kImporteInvalido);
        restaurar();
        return;
    }
    const qint64 id = grdDetails->item(fila, kColumnaId)->text().toLongLong();
    const QString semana = cboinicio->currentText();
    bool guardado = false;
    Proteger([&] {
        cuts::ConexionCorte conexion;
        if (!conexion.abierta()) return;
        guardado = cuts::GuardarImportePresupuesto(cnConexion, id, semana, columna - kPrimerImporte, *importe,
                                                   estacionActual());
    });
    // guardado stays false when the connection cannot open, when Proteger catches a failure, or
    // when the save returns false; in each case the cell goes back.
    if (!guardado) {
        restaurar();
        return;
    }
    llenando_ = true;
    // The cell shows the number as parsed: "0450" becomes "450" and a blank cell becomes "0". The
    // same text becomes the new saved value.
    item->setText(QString::number(*importe));
    item->setData(Qt::UserRole, QString::number(*importe));
    llenando_ = false;
}

}  // namespace kelba::cuts
