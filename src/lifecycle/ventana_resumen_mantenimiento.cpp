/*
 * Builds the dialog that ends the weekly maintenance. It shows a week heading, one row per campus
 * result in the order the summary gives them, and an accept button. The window is then sized to
 * fit its columns and rows and opened centred.
 */
#include "lifecycle/ventana_resumen_mantenimiento.h"

#include "platform/ui/control.h"
#include "widgets/ventana.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelba::lifecycle {

VentanaResumenMantenimiento::VentanaResumenMantenimiento(const ResumenMantenimiento& r, QWidget* parent)
    : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Resumen del Mantenimiento"));
    // Figures are grouped in Mexican Spanish style, so 50000 reads as 50,000.
    const QLocale mx(QLocale::Spanish, QLocale::Mexico);
    lblSemana = control<QLabel>(this, "lblSemana",
                                QStringLiteral("Semana %1 de %2").arg(r.entrada.semana.semana).arg(r.entrada.semana.anio));
    lsvPlanteles = control<QTreeWidget>(this, "lsvPlanteles");
    lsvPlanteles->setRootIsDecorated(false);
    lsvPlanteles->setHeaderLabels({QStringLiteral("Plantel"), QStringLiteral("Alumnos evaluados"),
                                   QStringLiteral("Bajas por adeudo"), QStringLiteral("Bajas sin pagos"),
                                   QStringLiteral("Banda de reinicio"), QStringLiteral("Nota")});
    for (const ResultadoPlantel& p : r.planteles) {
        QStringList celdas{QString::number(p.plantel)};
        // Both branches give six cells, so the note always falls under the Nota column. A campus
        // that was not done shows only its number and the note.
        if (p.realizado)
            celdas << mx.toString(p.alumnos) << mx.toString(p.bajasAdeudo) << mx.toString(p.bajasSinPagos)
                   << mx.toString(p.enBandaReinicio)
                   << (p.reemplaza ? QStringLiteral("Reemplaza el mantenimiento anterior de esta semana") : QString());
        else
            celdas << QString() << QString() << QString() << QString()
                   << QStringLiteral("No se realizó; quedó como estaba");
        auto* fila = new QTreeWidgetItem(lsvPlanteles, celdas);
        // The first five columns (campus number and the four counts) are right-aligned, while the
        // note stays left-aligned.
        for (int i = 0; i < 5; ++i) fila->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The figures stand under their headings.
    for (int i = 0; i < 5; ++i) lsvPlanteles->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    // Columns are fitted only after every row is in, so the widest value in each column sets its
    // width.
    for (int i = 0; i < lsvPlanteles->columnCount(); ++i) lsvPlanteles->resizeColumnToContents(i);
    cmdAceptar = control<QPushButton>(this, "cmdAceptar", QStringLiteral("&Aceptar"));
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblSemana);
    lay->addWidget(lsvPlanteles);
    lay->addWidget(cmdAceptar, 0, Qt::AlignRight);
    // The width is the sum of the fitted columns plus 40. The height is 140 plus 24 per campus, so
    // three campuses give 212.
    int ancho = 40;
    for (int i = 0; i < lsvPlanteles->columnCount(); ++i) ancho += lsvPlanteles->columnWidth(i);
    AbrirCentrada(this, QSize(ancho, 140 + 24 * int(r.planteles.size())));
}

}  // namespace kelba::lifecycle
