/*
 * Shows a modal progress window while the weekly student maintenance runs, then reports how it
 * went. IniciarMantenimiento opens the shared connection and runs CorrerMantenimiento with a
 * callback that passes each progress record to the window. It then closes the connection, shows
 * the summary when no error was recorded, and ends with a success or failure message.
 * InstalarMantenimientoSemanal registers that function as the hook the administrative console
 * starts.
 */
#include "lifecycle/ventana_avance_mantenimiento.h"

#include "lifecycle/ventana_resumen_mantenimiento.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/mantenimiento.h"

#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kelba::lifecycle {

AvanceMantenimiento::AvanceMantenimiento(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Mantenimiento de Alumnos"));
    setWindowModality(Qt::ApplicationModal);
    lblPlantel = control<QLabel>(this, "lblPlantel", QStringLiteral("Leyendo calendario y planteles..."));
    palumnos = control<QProgressBar>(this, "palumnos");
    // A 0..0 range shows a busy bar until the first progress report sets a real range.
    palumnos->setRange(0, 0);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblPlantel);
    lay->addWidget(palumnos);
    resize(420, 90);
    show();
    // repaint() paints at once instead of waiting for the event loop, so the window is visible
    // before the work starts.
    repaint();
}

QString AvanceMantenimiento::texto(const ProgresoMantenimiento& p) {
    const QLocale mx(QLocale::Spanish, QLocale::Mexico);
    // Index 0 is the opening report: only the campus and student counts.
    if (p.indice == 0)
        return QStringLiteral("%1 planteles, %2 alumnos").arg(p.planteles).arg(mx.toString(p.alumnosTotal));
    return QStringLiteral("Plantel %1 (%2 de %3): %4 de %5 alumnos%6")
        .arg(p.plantel)
        .arg(p.indice)
        .arg(p.planteles)
        .arg(mx.toString(p.alumnosHechos), mx.toString(p.alumnosTotal),
             p.reemplaza ? QStringLiteral(" (reemplaza el mantenimiento anterior de esta semana)") : QString());
}

void AvanceMantenimiento::mostrar(const ProgresoMantenimiento& p) {
    // Example: a total of 0 gives range 0..1 and value 0, so the bar never falls back to the busy
    // state. Done counts above the total are clamped.
    palumnos->setRange(0, std::max(1, p.alumnosTotal));
    palumnos->setValue(std::min(p.alumnosHechos, std::max(1, p.alumnosTotal)));
    lblPlantel->setText(texto(p));
    repaint();
}

bool IniciarMantenimiento(const QDate& d) {
    AbrirConexion();
    // Without an open connection nothing runs and false is returned.
    if (!cnConexion.isOpen()) return false;
    ResumenMantenimiento r;
    {
        // The block destroys the progress window before the connection closes and the summary
        // appears.
        AvanceMantenimiento avance;
        r = CorrerMantenimiento(cnConexion, d, [&avance](const ProgresoMantenimiento& p) { avance.mostrar(p); },
                                TitularCandado());
    }
    CerrarConexion();
    if (r.error.isEmpty()) {
        VentanaResumenMantenimiento resumen(r);
        ui::ShowModal(&resumen);
    }
    if (r.completo())
        ui::MsgBox(QStringLiteral("¡¡¡Mantenimiento realizado correctamente!!!"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Mantenimiento Terminado"));
    else
        ui::MsgBox(r.textoFallas(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Mantenimiento incompleto"));
    return r.completo();
}

void InstalarMantenimientoSemanal() { setIniciarMantenimiento([](const QDate& d) { return IniciarMantenimiento(d); }); }

}  // namespace kelba::lifecycle
