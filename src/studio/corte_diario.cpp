#include "studio/corte_diario.h"

#include "platform/db/db.h"
#include "session/comandos.h"
#include "session/dataaccess.h"
#include "widgets/lanzador.h"
#include "session/sesion.h"

namespace kelba::studio {

QString ClaveSelectora() {
    const Sesion& s = sesion();
    return ClaveIdx(QString::number(s.lngUsuario) + QLatin1Char('_') + s.strPCLocal);
}

QString FilaSelectora(db::Connection& c, qint32 plantel, const QDate& inicio, const QDate& fin) {
    const QString clave = ClaveSelectora();
    FilaSelectora(c, clave, plantel, inicio, fin);
    return clave;
}

void FilaSelectora(db::Connection& c, const QString& clave, qint32 plantel, const QDate& inicio, const QDate& fin) {
    db::Transaction tx(c);
    c.exec(QStringLiteral("DELETE FROM TmpSelectoraCorteOtrosIngresos WHERE Idx = ?"), {clave});
    c.exec(QStringLiteral("INSERT INTO TmpSelectoraCorteOtrosIngresos (Idx, plantelId, FechaInicio, FechaFinal) "
                          "VALUES (?, ?, ?, ?)"),
           {clave, plantel, inicio, fin});
    tx.commit();
}

void BorrarFilaSelectora(db::Connection& c, const QString& clave) {
    c.exec(QStringLiteral("DELETE FROM TmpSelectoraCorteOtrosIngresos WHERE Idx = ?"), {clave});
}

QString SeleccionClave(const QString& vista, const QString& clave) {
    return QStringLiteral("{%1.Idx} = '").arg(vista) + clave + QStringLiteral("' ");
}

QString TextoSemana(int semana) { return QStringLiteral(" (%1)").arg(semana); }

void PrepararCorteDiarioEstudio(LanzadorReporte& l, const QString& clave, const QDate& dia) {
    const Sesion& s = sesion();
    l.AbrirReporte(QString::fromLatin1(kReporteCorteDiarioEstudio));
    l.ConectarReporte(true);
    report::Report& r = l.reporte();
    for (int i = 0; i < r.subreportCount(); ++i) {
        report::Report& sub = r.subreportAt(i);
        if (sub.name().compare(QLatin1String("CorteDiarioOtrosIngresos.rpt"), Qt::CaseInsensitive) == 0) {
            sub.setParameter(QStringLiteral("sem"), TextoSemana(s.intSemanaActual));
            sub.setParameter(QStringLiteral("turno"), QStringLiteral("TODOS"));
            sub.setParameter(QStringLiteral("responsable"), s.strNombreUsuario);
            sub.setSelection(SeleccionClave(QStringLiteral("v_rptCorteDiarioOtrosIngresos"), clave));
        } else if (sub.name().compare(QLatin1String("rptInscripY1erCole_IncrusCorteDia.rpt"), Qt::CaseInsensitive) ==
                   0) {
            sub.setSelection(SeleccionClave(QStringLiteral("v_rptcortediarioCPCI"), clave));
        }
    }
    l.AsignarParametro(QStringLiteral("fecha"), dia);
    l.AsignarParametro(QStringLiteral("sem"), TextoSemana(s.intSemanaActual));
    l.AsignarParametro(QStringLiteral("turno"), QStringLiteral("TODOS"));
    l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
    l.AsignarParametro(QStringLiteral("plan"), QVariant::fromValue<qint16>(qint16(s.intPlantel)));
    l.AsignarSeleccion(QStringLiteral("{razon.bdplan}=") + QString::number(s.intPlantel));
}

void CorteDiarioEstudio(QWidget* propietario, const QDate& dia) {
    AbrirConexion();
    const QString clave = FilaSelectora(cnConexion, sesion().intPlantel, dia, dia);
    LanzadorReporte l(propietario);
    PrepararCorteDiarioEstudio(l, clave, dia);
    l.MostrarReporte(QStringLiteral("CORTE POR FECHA "));
}

}  // namespace kelba::studio
