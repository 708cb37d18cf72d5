/*
 * Shows the stock of every manual at the operator's campus in a read-only three-column grid,
 * filled once on opening by ExistenciasManuales. The export reads the campus heading lines with
 * leerRazon and writes the sheet through EscribirHojaExistencias into the documents folder under a
 * time-stamped name, then opens it. The rows exported are the ones filas_ kept from opening, not a
 * fresh read.
 */
#include "products/frmrptexmanuales.h"

#include "cashier/recibo35.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "products/ventana_productos.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "widgets/excel.h"
#include "widgets/ventana.h"

#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::products {

frmrptexmanuales::frmrptexmanuales(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Existencias de Manuales"));
    fgrid = control<QTableWidget>(this, "fgrid", 0, 3);
    // The headings carry the blanks that give each column its width.
    const QStringList titulos{QStringLiteral("Clave").leftJustified(20), QStringLiteral("Modulo").leftJustified(127),
                              QString(8, QLatin1Char(' ')) + QStringLiteral("Existencia")};
    for (int c = 0; c < titulos.size(); ++c) {
        auto* t = new QTableWidgetItem(titulos.at(c));
        t->setTextAlignment(c == 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        fgrid->setHorizontalHeaderItem(c, t);
        // Each column starts as wide as the header's size hint, which the padded headings set. The
        // stretched last column can then grow with the window.
        fgrid->setColumnWidth(c, fgrid->horizontalHeader()->sectionSizeHint(c));
    }
    fgrid->verticalHeader()->setVisible(false);
    fgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgrid->horizontalHeader()->setStretchLastSection(true);
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("EXPORTAR"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(fgrid);
    lay->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    AbrirCentrada(this, QSize(720, 480));
    // The load runs through Atender, so a failed read is handled there rather than in the
    // constructor.
    Atender([this] { Form_Load(); });
}

void frmrptexmanuales::Form_Load() {
    {
        ConexionDeTrabajo conexion;
        filas_ = ExistenciasManuales(cnConexion, sesion().intPlantel);
    }
    // Rows are sized from filas_ in one call before filling, and each row takes three items.
    fgrid->setRowCount(int(filas_.size()));
    for (int i = 0; i < filas_.size(); ++i) {
        const FilaExistencia& f = filas_.at(i);
        fgrid->setItem(i, 0, new QTableWidgetItem(f.clavman));
        fgrid->setItem(i, 1, new QTableWidgetItem(f.modulo));
        auto* e = new QTableWidgetItem(QString::number(f.existencia));
        e->setTextAlignment(Qt::AlignCenter);
        fgrid->setItem(i, 2, e);
    }
}

void frmrptexmanuales::Command1_Click() {
    QStringList encabezado;
    const bool leido = Atender([&] {
        ConexionDeTrabajo conexion;
        // Fields 1 to 3 of the campus record become the three top lines. With no record found the
        // list stays empty, and the sheet's first three cells are written blank.
        if (const auto r = leerRazon(cnConexion, sesion().intPlantel)) encabezado = QStringList{(*r)[1], (*r)[2], (*r)[3]};
    });
    // A failed read writes no file.
    if (!leido) return;
    const QString archivo =
        QDir(CarpetaDocumentos())
            .filePath(QStringLiteral("Existencias de Manuales %1.xlsx")
                          .arg(RelojEstacion().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    const QString falla = EscribirHojaExistencias(archivo, encabezado, filas_);
    if (!falla.isEmpty()) {
        // The writer's error text is shown with the file's path, and archivo_ keeps the previous
        // export.
        ui::MsgBox(MensajeErrorExcel(0, falla, archivo));
        return;
    }
    // Set only after a successful write.
    archivo_ = archivo;
    MostrarLibro(archivo);
}

}  // namespace kelba::products
