/*
 * Shows a one-day report whose file and title Parametros sets before use. The constructor builds a
 * single "Fecha" tab with a date picker, and Form_Load sets the picker to the session date.
 * Command1_Click refuses to run while no report file has been named. Otherwise it launches that
 * file for the chosen day and passes the school week that SemanaDelCorte finds for that day.
 */
#include "cuts/frmRptXDia.h"

#include "cuts/cortes.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/selectora.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelba::cuts {

frmRptXDia::frmRptXDia(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reporte Por Día"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SSTab1 = control<QTabWidget>(this, "SSTab1");
    auto* fecha = new QWidget;
    DTPicker1 = control<QDateEdit>(fecha, "DTPicker1");
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Command1 = control<QPushButton>(fecha, "Command1", QStringLiteral("Ver Reporte"));
    auto* lf = new QVBoxLayout(fecha);
    lf->addWidget(DTPicker1);
    lf->addWidget(Command1);
    SSTab1->addTab(fecha, QStringLiteral("Fecha"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(SSTab1);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Form_Load();
}

// Until this is called, strNombRpt_ is empty and Command1_Click shows a notice instead of a
// report; the title also replaces the window caption.
void frmRptXDia::Parametros(const QString& strNombRpt, const QString& strTitRpt) {
    strNombRpt_ = strNombRpt;
    strTitRpt_ = strTitRpt;
    setWindowTitle(strTitRpt);
}

void frmRptXDia::Form_Load() {
    DTPicker1->setDate(sesion().datFechaActual);
    int turno = 0, tipo = 0;
    TurnoYTipoFolio(turno, tipo);
}

void frmRptXDia::Command1_Click() {
    // A name made only of blanks counts as no name.
    if (strNombRpt_.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No se indicó qué reporte mostrar en esta ventana."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("Aviso"));
        return;
    }
    const QDate dia = DTPicker1->date();
    Proteger([&] {
        cuts::LanzarCorte(
            this,
            [&](LanzadorReporte& l) {
                const Sesion& s = sesion();
                // The week is looked up from the chosen date on the launch connection, not read
                // from the session.
                const int semana = SemanaDelCorte(cnConexion, dia);
                l.AbrirReporte(strNombRpt_);
                l.ConectarReporte(true);
                // Both ends of the report's range are the same day: fecha1 and fecha2 both get the
                // picked date.
                l.AsignarParametro(QStringLiteral("fecha1"), dia);
                l.AsignarParametro(QStringLiteral("fecha2"), dia);
                l.AsignarParametro(QStringLiteral("sem"), qint64(semana));
                l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
                l.AsignarParametro(QStringLiteral("plan"), QVariant::fromValue<qint16>(qint16(s.intPlantel)));
            },
            strTitRpt_);
    });
}

}  // namespace kelba::cuts
