#include "studio/corte_diario.h"

#include "platform/db/db.h"
#include "platform/report/definition.h"
#include "platform/ui/ui.h"
#include "session/calendario.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"

namespace kelba::studio {

QString TextoSemana(int semana) { return QStringLiteral(" (%1)").arg(semana); }

int SemanaDelCorte(db::Connection& c, const QDate& dia) {
    const Sesion& s = sesion();
    if (dia == s.datFechaActual) return s.intSemanaActual;
    if (const auto semana = SemanaDeFecha(c, dia)) return semana->semana;
    throw report::ReportError(QStringLiteral("El día %1 no está en ningún calendario de semanas; no se puede hacer su corte.")
                                  .arg(dia.toString(QStringLiteral("dd/MM/yyyy"))));
}

void PrepararCorteDiarioEstudio(LanzadorReporte& l, const QString& clave, const QDate& dia, int semana) {
    const Sesion& s = sesion();
    l.AbrirReporte(QStringLiteral("rptCorteDiario_QTAStudio.rpt"));
    l.ConectarReporte(true);
    report::Report& r = l.reporte();
    for (int i = 0; i < r.subreportCount(); ++i) {
        report::Report& sub = r.subreportAt(i);
        if (sub.name().compare(QLatin1String("CorteDiarioOtrosIngresos.rpt"), Qt::CaseInsensitive) == 0) {
            sub.setParameter(QStringLiteral("sem"), TextoSemana(semana));
            sub.setParameter(QStringLiteral("turno"), QStringLiteral("TODOS"));
            sub.setParameter(QStringLiteral("responsable"), s.strNombreUsuario);
            sub.setSelection(QStringLiteral("{v_rptCorteDiarioOtrosIngresos.Idx} = '") + clave + QStringLiteral("' "));
        } else if (sub.name().compare(QLatin1String("rptInscripY1erCole_IncrusCorteDia.rpt"), Qt::CaseInsensitive) ==
                   0) {
            sub.setSelection(QStringLiteral("{v_rptcortediarioCPCI.Idx} = '") + clave + QStringLiteral("' "));
        }
    }
    l.AsignarParametro(QStringLiteral("fecha"), dia);
    l.AsignarParametro(QStringLiteral("sem"), TextoSemana(semana));
    l.AsignarParametro(QStringLiteral("turno"), QStringLiteral("TODOS"));
    l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
    l.AsignarParametro(QStringLiteral("plan"), QVariant::fromValue<qint16>(qint16(s.intPlantel)));
    l.AsignarSeleccion(QStringLiteral("{razon.bdplan}=") + QString::number(s.intPlantel));
}

void CorteDiarioEstudio(QWidget* propietario, const QDate& dia) {
    // The console leaves the connection open; found closed, it is opened
    // here and stays open for the console.
    AbrirConexion();
    LanzadorReporte l(propietario);
    {
        db::Transaction tx(cnConexion);
        const int semana = SemanaDelCorte(cnConexion, dia);
        const QString clave = FilaSelectora(cnConexion, sesion().intPlantel, dia, dia);
        PrepararCorteDiarioEstudio(l, clave, dia, semana);
        l.LeerReporte();
        tx.commit();
    }
    l.MostrarReporte(QStringLiteral("CORTE POR FECHA "));
}

}  // namespace kelba::studio
