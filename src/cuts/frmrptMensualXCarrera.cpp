/*
 * Opens the monthly beauty-income report for a range of dates. The base window supplies the two
 * dates. Reporte then gets a selector key for the session campus and that range, and hands the
 * launcher the report file, a selection on that key and the dates and user as parameters.
 */
#include "cuts/frmrptMensualXCarrera.h"

#include "cuts/cortes.h"
#include "session/dataaccess.h"
#include "session/selectora.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"

namespace kelba::cuts {

frmrptMensualXCarrera::frmrptMensualXCarrera(QWidget* parent)
    : VentanaRangoFechas(kNombreVentana, QStringLiteral("Reporte Mensual de Ingresos de Belleza"), parent) {}

void frmrptMensualXCarrera::Reporte(const QDate& inicio, const QDate& fin) {
    cuts::LanzarCorte(
        this,
        [&](LanzadorReporte& l) {
            const Sesion& s = sesion();
            const QString clave = FilaSelectora(cnConexion, TablaSelectora::Corte, s.intPlantel, inicio, fin);
            l.AbrirReporte(QStringLiteral("rptMensualXCarrera.rpt"));
            l.ConectarReporte(true);
            // The selection keeps only the view rows filed under the key just obtained, so the
            // report reads the rows for this campus and range alone.
            l.AsignarSeleccion(QStringLiteral("{v_CobrosMensualesBelleza.Idx} = '") + clave + QStringLiteral("' "));
            l.AsignarParametro(QStringLiteral("FechaIni"), inicio);
            l.AsignarParametro(QStringLiteral("FechaFin"), fin);
            l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
        },
        QStringLiteral("REPORTE DE INGRESOS DE BELLEZA"));
}

}  // namespace kelba::cuts
