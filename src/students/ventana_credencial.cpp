/*
 * Asks for an ID card's validity dates through the modal date-range dialog.
 */
#include "students/ventana_credencial.h"

#include "platform/ui/ui.h"
#include "session/sesion.h"
#include "widgets/frmEntreFechas.h"

namespace kelba::students {

VigenciaCredencial PedirVigenciaCredencial(QWidget* ventana) {
    widgets::frmEntreFechas fechas(ventana);
    fechas.Parametros(QString(), QStringLiteral("--> Seleccione Fechas de Vigencia <--"));
    ui::ShowModal(&fechas);
    // Read only after ShowModal returns, because the dialog leaves its chosen dates in the session
    // and not in a return value.
    const Sesion& s = sesion();
    return {s.datFechaIni, s.datFechaFin};
}

}  // namespace kelba::students
