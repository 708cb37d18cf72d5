/*
 * Lets the operator pick a .dat time-clock file, splits it with lineasArchivoChecadas and passes
 * the lines to importarChecadas with the current station. The grid is filled from the per-line
 * callback as each line is decided. A run ends with either "Importado OK" or a message naming the
 * line that stopped it and why; the lines before that stop stay stored and listed.
 */
#include "staff/frmLeerChecadas.h"

#include "platform/ui/ui.h"
#include "staff/checadas.h"
#include "widgets/controles.h"
#include "session/dataaccess.h"
#include "session/sesion.h"

#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::staff {

namespace {
// Twips at 15 per pixel.
constexpr int kPixelesPorTwip = 15;
const QString kTituloInforme = QStringLiteral("Informe Sistema");

void ponerCelda(QTableWidget* g, int fila, int col, const QString& texto) {
    auto* it = new QTableWidgetItem(texto);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    g->setItem(fila, col, it);
}
}  // namespace

frmLeerChecadas::frmLeerChecadas(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Insertar Checadas desde Archivo"));
    Command1 = control<QPushButton>(this, "Command1");
    MSFlexGrid1 = control<QTableWidget>(this, "MSFlexGrid1", 1, 4);
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Command1);
    lay->addWidget(MSFlexGrid1);
    resize(640, 480);
    connect(Command1, &QPushButton::clicked, this, [this] { Proteger([this] { Command1_Click(); }); });
    Form_Load();
}

void frmLeerChecadas::Form_Load() { Command1->setText(QStringLiteral(" Cargar Archivo Checadas ... ")); }

void frmLeerChecadas::Command1_Click() {
    ArchivoChecadas.clear();
    // An empty name means the dialog was cancelled, and the grid keeps its previous listing.
    ArchivoChecadas = ui::service().openFileName(windowTitle(), QString(), QStringLiteral("Archivo Checadas (*.dat)"));
    if (ArchivoChecadas.isEmpty()) return;
    // clearContents empties the cells but keeps the row count; LeerArchivoChecadas then shrinks
    // the grid to one row.
    MSFlexGrid1->clearContents();
    LeerArchivoChecadas(ArchivoChecadas);
}

void frmLeerChecadas::LeerArchivoChecadas(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        ui::MsgBox(QStringLiteral("No se pudo abrir el archivo de checadas \"%1\".").arg(ruta), ui::Buttons::Ok,
                   ui::Icon::Critical, kTituloInforme);
        return;
    }
    const QStringList lineas = lineasArchivoChecadas(f.readAll());
    f.close();

    QTableWidget* g = MSFlexGrid1;
    g->setRowCount(1);
    const ImportacionChecadas imp =
        importarChecadas(cnConexion, lineas, estacionActual(), [g](const ResultadoLineaChecada& r) {
            g->setRowCount(r.numeroLinea + 1);
            ponerCelda(g, r.numeroLinea, 0, r.linea.numero);
            ponerCelda(g, r.numeroLinea, 1, r.linea.fechaHora);
            ponerCelda(g, r.numeroLinea, 2, r.linea.estatus);
            ponerCelda(g, r.numeroLinea, 3, r.resultado);
            g->setColumnWidth(0, 1000 / kPixelesPorTwip);
            g->setColumnWidth(1, 4000 / kPixelesPorTwip);
            g->setColumnWidth(3, 2000 / kPixelesPorTwip);
        });
    // Unknown employees and duplicates do not stop the import; only an invalid number, an invalid
    // date for a known employee or a database error does.
    if (!imp.completa) {
        // The punches of the lines before stay stored; the operator learns
        // where the file went wrong instead of finding a silent stop.
        ui::MsgBox(QStringLiteral("La importación se detuvo en la línea %1 del archivo: %2\n"
                                  "Las checadas de las líneas anteriores quedaron guardadas.")
                       .arg(imp.lineaDetenida)
                       .arg(imp.motivo),
                   ui::Buttons::Ok, ui::Icon::Critical, kTituloInforme);
        return;
    }
    ui::MsgBox(QStringLiteral("Importado OK"), ui::Buttons::Ok, ui::Icon::Information, kTituloInforme);
}

}  // namespace kelba::staff
