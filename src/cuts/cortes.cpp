/*
 * Runs the cut reports over the shared connection cnConexion. ConexionCorte opens that connection
 * only when it is closed, and closes only what it opened. LanzarCorte runs a caller's preparation
 * and the report read inside one transaction, then shows the viewer once that transaction's scope
 * has ended. Each cut passes a lambda that finds the week and the selector key, opens its report
 * file, sets the subreports' selections, then the parameters and the record selection.
 */
#include "cuts/cortes.h"

#include "platform/report/report.h"
#include "session/dataaccess.h"
#include "session/selectora.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"

namespace kelba::cuts {

ConexionCorte::ConexionCorte() {
    // An open connection was left by someone else; abrio_ stays false, so the destructor leaves it
    // open.
    if (cnConexion.isOpen()) return;
    AbrirConexion();
    // This is false when AbrirConexion failed, so the destructor never closes a connection that
    // did not open.
    abrio_ = cnConexion.isOpen();
}

ConexionCorte::~ConexionCorte() {
    if (abrio_) CerrarConexion();
}

bool ConexionCorte::abierta() const { return cnConexion.isOpen(); }

namespace {

bool esSubreporte(const report::Report& r, const char* nombre) {
    // Names are trimmed and compared without case, so " corteDiarioOtrosIngresos.rpt" matches.
    return r.name().trimmed().compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

// The other-income subreport of the daily and weekly cuts.
void prepararOtrosIngresos(report::Report& sub, const QString& clave, int semana) {
    // The subreport gets the same week text, all-shifts value and user as the main report, and its
    // selection is keyed by the selector row.
    sub.setParameter(QStringLiteral("sem"), TextoSemana(semana));
    sub.setParameter(QStringLiteral("turno"), QStringLiteral("TODOS"));
    sub.setParameter(QStringLiteral("responsable"), sesion().strNombreUsuario);
    sub.setSelection(FormulaOtrosIngresos(clave));
}

}  // namespace

void LanzarCorte(QWidget* propietario, const std::function<void(LanzadorReporte&)>& preparar, const QString& titulo,
                 bool sinExportar) {
    ConexionCorte conexion;
    if (!conexion.abierta()) return;
    LanzadorReporte l(propietario);
    {
        // The selector row, the reads and the commit in one flight.
        db::Transaction tx(cnConexion);
        preparar(l);
        // LeerReporte receives the transaction, so the reads go out together with the selector row
        // written by preparar. The closing brace ends the transaction before the viewer opens.
        l.LeerReporte(&tx);
    }
    // The viewer is shown while conexion is still alive. A connection opened here is closed only
    // when LanzarCorte returns.
    l.MostrarReporte(titulo, false, sinExportar);
}

void CorteDiarioEstandar(QWidget* propietario, const QDate& dia) {
    LanzarCorte(
        propietario,
        [&](LanzadorReporte& l) {
            const Sesion& s = sesion();
            // The week and the selector key are fetched inside LanzarCorte's transaction, which is
            // where the key's row is written.
            const int semana = SemanaDelCorte(cnConexion, dia);
            const QString clave = FilaSelectora(cnConexion, s.intPlantel, dia, dia);
            l.AbrirReporte(QStringLiteral("rptCorteDiario_QTA.rpt"));
            l.ConectarReporte(true);
            report::Report& r = l.reporte();
            // Subreports are found by file name; any other subreport keeps its own selection.
            for (int i = 0; i < r.subreportCount(); ++i) {
                report::Report& sub = r.subreportAt(i);
                if (esSubreporte(sub, "CorteDiarioOtrosIngresos.rpt")) prepararOtrosIngresos(sub, clave, semana);
                else if (esSubreporte(sub, "rptInscripY1erCole_IncrusCorteDia.rpt")) sub.setSelection(FormulaInscripciones(clave));
            }
            l.AsignarParametro(QStringLiteral("fecha"), dia);
            l.AsignarParametro(QStringLiteral("sem"), TextoSemana(semana));
            l.AsignarParametro(QStringLiteral("turno"), QStringLiteral("TODOS"));
            l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
            l.AsignarParametro(QStringLiteral("plan"), QVariant::fromValue<qint16>(qint16(s.intPlantel)));
            // The formula is also left in strSQL before it becomes the record selection.
            strSQL = FormulaCorteDiarioEstandar(s.intPlantel, dia);
            l.AsignarSeleccion(strSQL);
        },
        QStringLiteral("CORTE POR FECHA "), true);
}

void CorteSemanal(QWidget* propietario, const SemanaEscolar& semana, int sem) {
    LanzarCorte(
        propietario,
        [&](LanzadorReporte& l) {
            const Sesion& s = sesion();
            const QString clave = FilaSelectora(cnConexion, s.intPlantel, semana.inicio, semana.fin);
            l.AbrirReporte(QStringLiteral("rptCorteSem_QTAStudio.rpt"));
            l.ConectarReporte(true);
            report::Report& r = l.reporte();
            for (int i = 0; i < r.subreportCount(); ++i)
                if (esSubreporte(r.subreportAt(i), "CorteDiarioOtrosIngresos.rpt"))
                    prepararOtrosIngresos(r.subreportAt(i), clave, semana.semana);
            // The total of school registrations for the week is read inside the same transaction
            // and passed as a report parameter.
            const Money total = TotalAltasEscuela(cnConexion, s.intPlantel, semana.inicio, semana.fin);
            l.AsignarParametro(QStringLiteral("TotAltEsc"), QVariant::fromValue(total));
            l.AsignarParametro(QStringLiteral("fecha"), semana.inicio);
            l.AsignarParametro(QStringLiteral("fecha2"), semana.fin);
            // "sem" here is the number the operator typed, while the subreport gets the calendar's
            // week through TextoSemana.
            l.AsignarParametro(QStringLiteral("sem"), qint64(sem));
            l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
            l.AsignarParametro(QStringLiteral("plan"), QVariant::fromValue<qint16>(qint16(s.intPlantel)));
        },
        QStringLiteral("REPORTE SEMANAL DE INGRESOS "));
}

void CorteDiarioOtrosIngresos(QWidget* propietario, const QDate& dia, TurnoCorte turno) {
    LanzarCorte(
        propietario,
        [&](LanzadorReporte& l) {
            const Sesion& s = sesion();
            // FiltroDeTurno supplies both the shift text for the parameter and a condition that is
            // appended to the selection.
            const FiltroTurno filtro = FiltroDeTurno(turno);
            const int semana = SemanaDelCorte(cnConexion, dia);
            const QString clave = FilaSelectora(cnConexion, s.intPlantel, dia, dia);
            l.AbrirReporte(QStringLiteral("CorteDiarioOtrosIngresos.rpt"));
            l.ConectarReporte(true);
            l.AsignarParametro(QStringLiteral("sem"), TextoSemana(semana));
            l.AsignarParametro(QStringLiteral("turno"), filtro.turno);
            l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
            l.AsignarSeleccion(FormulaOtrosIngresos(clave) + filtro.condicion);
        },
        QStringLiteral("CORTE OTROS INGRESOS POR FECHA "));
}

void CorteSemanalOtrosIngresos(QWidget* propietario, const QDate& inicio, const QDate& fin, const QString& sem) {
    LanzarCorte(
        propietario,
        [&](LanzadorReporte& l) {
            const Sesion& s = sesion();
            const QString clave = FilaSelectora(cnConexion, s.intPlantel, inicio, fin);
            l.AbrirReporte(QStringLiteral("CorteSemanalOtrosIngresos.rpt"));
            l.ConectarReporte(true);
            l.AsignarSeleccion(FormulaOtrosIngresos(clave));
            l.AsignarParametro(QStringLiteral("FechaIni"), inicio);
            l.AsignarParametro(QStringLiteral("FechaFin"), fin);
            l.AsignarParametro(QStringLiteral("sem"), sem);
            l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
        },
        QStringLiteral("REPORTE SEMANAL DE INGRESOS DE COLEGIATURAS Y SEP"));
}

}  // namespace kelba::cuts
