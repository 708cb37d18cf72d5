/*
 * Produces the computing income report over a date range, as a VentanaRangoFechas whose Reporte
 * receives the dates. Reporte first copies the matching rows of v_rptCompIngreso into
 * PresupuestoCompHistoricoPorAlu under this user's selector key, replacing any earlier copy under
 * that key. It then opens the report filtered to that key, with the two dates and the user's name
 * as parameters.
 */
#include "cuts/frmrptIngresosComp.h"

#include "cuts/cortes.h"
#include "session/dataaccess.h"
#include "session/selectora.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"

namespace kelba::cuts {

frmrptIngresosComp::frmrptIngresosComp(QWidget* parent)
    : VentanaRangoFechas(kNombreVentana, QStringLiteral("Reporte de Ingresos Computacion"), parent) {}

int frmrptIngresosComp::CopiarIngresosComputacion(db::Connection& c, const QString& clave, int plantel,
                                                  const QDate& inicio, const QDate& fin) {
    // This key's old rows are deleted first, so each run holds only its own range; rows under
    // other keys are left alone.
    c.exec(QStringLiteral("DELETE FROM PresupuestoCompHistoricoPorAlu WHERE IDX = ?"), {clave});
    // Both bounds are inclusive, so a payment dated on either end of the range is copied; the key
    // is cast to VARCHAR(150) in the SELECT.
    return c.exec(QStringLiteral("INSERT INTO PresupuestoCompHistoricoPorAlu (IDX, bdcred, ALUMNO, nomb, bdhora, bdfcob, "
                                 "bdspag, bdimpc, bdfoli, bdcarr, bdcole, bdplan, Plantel, Horario, Profesor, Modulo) "
                                 "SELECT CAST(? AS VARCHAR(150)), bdcred, ALUMNO, nomb, bdhora, bdfcob, bdspag, bdimpc, "
                                 "bdfoli, bdcarr, bdcole, bdplan, Plantel, Horario, Profesor, Modulo "
                                 "FROM v_rptCompIngreso WHERE bdplan = ? AND bdfcob >= ? AND bdfcob <= ?"),
                  {clave, plantel, inicio, fin});
}

void frmrptIngresosComp::Reporte(const QDate& inicio, const QDate& fin) {
    cuts::LanzarCorte(
        this,
        [&](LanzadorReporte& l) {
            const Sesion& s = sesion();
            const QString clave = ClaveSelectora();
            // The copy runs inside the launch callback, before the report is opened, so the report
            // reads rows of this range.
            CopiarIngresosComputacion(cnConexion, clave, s.intPlantel, inicio, fin);
            l.AbrirReporte(QStringLiteral("IngresosCompHistrico.rpt"));
            l.ConectarReporte(true);
            // The selection formula keeps the report to this key's rows, so rows other users left
            // in the same table are not shown.
            l.AsignarSeleccion(QStringLiteral("{PresupuestoCompHistoricoPorAlu.IDX} = '") + clave + QStringLiteral("' "));
            l.AsignarParametro(QStringLiteral("FechaIni"), inicio);
            l.AsignarParametro(QStringLiteral("FechaFin"), fin);
            l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
        },
        QStringLiteral("REPORTE DE INGRESOS DE COMPUTACION"));
}

}  // namespace kelba::cuts
