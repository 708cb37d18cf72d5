/*
 * Base dialog for date-range reports. The constructor builds two date pickers and a button in a
 * form layout, connects the button, and then sets both pickers to the session's working date. A
 * click checks that the start does not come after the end. A valid pair goes to the subclass's
 * Reporte, wrapped in Proteger; a reversed range only shows a message box.
 */
#include "cuts/ventana_rango_fechas.h"

#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>

namespace kelba::cuts {

VentanaRangoFechas::VentanaRangoFechas(const QString& nombre, const QString& titulo, QWidget* parent) : QDialog(parent) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    DTPicker1 = control<QDateEdit>(this, "DTPicker1");
    DTPicker2 = control<QDateEdit>(this, "DTPicker2");
    for (QDateEdit* d : {DTPicker1, DTPicker2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte"));
    auto* f = new QFormLayout(this);
    f->addRow(QStringLiteral("Fecha de Inicio Consulta:"), DTPicker1);
    f->addRow(QStringLiteral("Fecha Final Consulta:"), DTPicker2);
    f->addRow(Command1);
    // The button reaches Command1_Click through a lambda bound to this dialog, so the connection
    // ends with the dialog.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Runs last, once both pickers exist; it only sets dates and does not reach the pure virtual
    // Reporte.
    Form_Load();
}

void VentanaRangoFechas::Form_Load() {
    DTPicker1->setDate(sesion().datFechaActual);
    DTPicker2->setDate(sesion().datFechaActual);
}

void VentanaRangoFechas::Command1_Click() {
    const QDate inicio = DTPicker1->date();
    const QDate fin = DTPicker2->date();
    // Equal dates pass: 05/03/2024 to 05/03/2024 is reported as a one-day range.
    if (inicio > fin) {
        ui::MsgBox(QStringLiteral("Selecciona correctamente el rango de fechas"), ui::Buttons::Ok, ui::Icon::None,
                   QStringLiteral("Kelba"));
        return;
    }
    // Which report runs is decided by the subclass's Reporte; Proteger receives it as a callable.
    Proteger([&] { Reporte(inicio, fin); });
}

}  // namespace kelba::cuts
