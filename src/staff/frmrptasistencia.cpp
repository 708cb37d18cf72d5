/*
 * Builds the attendance report dialog (a group with two radio choices, two date pickers and a
 * button) and sets its defaults through Form_Load. A click runs Command1_Click through Proteger.
 * Command1_Click takes the date range, which is the session's working date for both ends when "Día
 * de Hoy" is checked and the pickers otherwise. It chooses the report file from the current
 * station and passes the dates and the session campus to a LanzadorReporte.
 */
#include "staff/frmrptasistencia.h"

#include "widgets/controles.h"
#include "session/dataaccess.h"
#include "widgets/lanzador.h"
#include "session/sesion.h"
#include "session/roles.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelba::staff {

frmrptasistencia::frmrptasistencia(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reporte de Asistencias"));
    Frame1 = control<QGroupBox>(this, "Frame1", QStringLiteral("Selección de Fechas"));
    Option1 = control<QRadioButton>(Frame1, "Option1", QStringLiteral("Día de Hoy"));
    Option2 = control<QRadioButton>(Frame1, "Option2", QStringLiteral("Por Fechas"));
    DTPicker1 = control<QDateEdit>(Frame1, "DTPicker1");
    DTPicker2 = control<QDateEdit>(Frame1, "DTPicker2");
    for (QDateEdit* d : {DTPicker1, DTPicker2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    Command1 = control<QPushButton>(Frame1, "Command1", QStringLiteral("Ver Asistencias"));

    auto* form = new QFormLayout(Frame1);
    form->addRow(Option1);
    form->addRow(Option2);
    form->addRow(QStringLiteral("Del Día:"), DTPicker1);
    form->addRow(QStringLiteral("Al Día:"), DTPicker2);
    form->addRow(Command1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Frame1);

    // The slot hands Command1_Click to Proteger instead of calling it directly, so the click's
    // work runs inside that wrapper.
    connect(Command1, &QPushButton::clicked, this, [this] { Proteger([this] { Command1_Click(); }); });
    // Form_Load writes into the pickers and radio buttons, so it must run after they are created
    // above.
    Form_Load();
}

QString frmrptasistencia::ArchivoReporte(const Estacion& e) {
    return VeAsistenciaRP(e) ? QStringLiteral("asistperRP.rpt") : QStringLiteral("asistper_QTAStudio.rpt");
}

void frmrptasistencia::Form_Load() {
    const QDate hoy = sesion().datFechaActual;
    // With "Por Fechas" checked by default, the pickers' range is what a first click reports.
    Option2->setChecked(true);
    // The default range runs from fifteen days before the working date through that date: a
    // working date of 20/03 gives 05/03 to 20/03.
    DTPicker1->setDate(hoy.addDays(-15));
    DTPicker2->setDate(hoy);
}

void frmrptasistencia::Command1_Click() {
    const Sesion& s = sesion();
    // A first day later than the last goes to the report as it is.
    const QDate inicio = Option1->isChecked() ? s.datFechaActual : DTPicker1->date();
    const QDate fin = Option1->isChecked() ? s.datFechaActual : DTPicker2->date();
    LanzadorReporte l(this);
    // The report is opened and connected before any parameter is assigned, and it is shown last.
    l.AbrirReporte(ArchivoReporte(estacionActual()));
    l.ConectarReporte();
    l.AsignarParametro(QStringLiteral("fini"), inicio);
    l.AsignarParametro(QStringLiteral("ffin"), fin);
    // The session campus goes in as an int, so the report shows only that campus.
    l.AsignarParametro(QStringLiteral("plan"), int(s.intPlantel));
    l.MostrarReporte(QStringLiteral("REPORTE DE ASISTENCIAS"), true);
}

}  // namespace kelba::staff
