/*
 * Produces the studio edition's daily cut report. CorteDiarioEstudio writes a selector row for the
 * day inside a transaction. It then has PrepararCorteDiarioEstudio open the report and set its
 * parameters and the subreport selections keyed by that row, reads the report within the same
 * transaction, and shows it. CorrerReporteFueraDelPrograma runs the report without its window.
 * When subreports read selector rows, it accepts only the daily cut, writes its own row from the
 * fecha and plan parameters, points those subreports at that row, and removes the row through
 * FilaPropia.
 */
#include "studio/corte_diario.h"

#include "platform/db/db.h"
#include "platform/report/definition.h"
#include "platform/report/report.h"
#include "platform/ui/ui.h"
#include "session/comandos.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

namespace kelba::studio {

void PrepararCorteDiarioEstudio(LanzadorReporte& l, const QString& clave, const QDate& dia, int semana) {
    const Sesion& s = sesion();
    l.AbrirReporte(QString::fromLatin1(kReporteCorteDiarioEstudio));
    l.ConectarReporte(true);
    report::Report& r = l.reporte();
    for (int i = 0; i < r.subreportCount(); ++i) {
        report::Report& sub = r.subreportAt(i);
        // Subreports are matched by file name, ignoring case. A subreport with any other name gets
        // no selection from this loop.
        if (sub.name().compare(QLatin1String("CorteDiarioOtrosIngresos.rpt"), Qt::CaseInsensitive) == 0) {
            sub.setParameter(QStringLiteral("sem"), TextoSemana(semana));
            sub.setParameter(QStringLiteral("turno"), QStringLiteral("TODOS"));
            sub.setParameter(QStringLiteral("responsable"), s.strNombreUsuario);
            sub.setSelection(SeleccionClave(QStringLiteral("v_rptCorteDiarioOtrosIngresos"), clave));
        } else if (sub.name().compare(QLatin1String("rptInscripY1erCole_IncrusCorteDia.rpt"), Qt::CaseInsensitive) ==
                   0) {
            sub.setSelection(SeleccionClave(QStringLiteral("v_rptcortediarioCPCI"), clave));
        }
    }
    l.AsignarParametro(QStringLiteral("fecha"), dia);
    l.AsignarParametro(QStringLiteral("sem"), TextoSemana(semana));
    l.AsignarParametro(QStringLiteral("turno"), QStringLiteral("TODOS"));
    l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
    l.AsignarParametro(QStringLiteral("plan"), QVariant::fromValue<qint16>(qint16(s.intPlantel)));
    l.AsignarSeleccion(QStringLiteral("{razon.bdplan}=") + QString::number(s.intPlantel));
}

namespace {

// A subreport that lists the selector rows of one key: its source reads the
// key column Idx.
bool leeFilasSelectoras(const report::Definition& d) {
    // The \b makes this a whole-word match: a source naming Idx matches, but one naming only Idx2
    // or ClaveIdx does not.
    static const QRegularExpression idx(QStringLiteral("\\bIdx\\b"), QRegularExpression::CaseInsensitiveOption);
    return idx.match(d.source).hasMatch();
}

QString vistaDe(const report::Definition& d) {
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(d.source);
    // Takes the first name after FROM. For example, "select * from v_cut where" gives v_cut, and a
    // source with no FROM gives Selectora.
    return m.hasMatch() ? m.captured(1) : QStringLiteral("Selectora");
}

bool mismoReporte(const QString& a, const QString& b) {
    // Compares base names, ignoring case and directory. For example, " C:/r/Corte.RPT" (trimmed)
    // and "corte.rpt" both give a base name that matches.
    return QFileInfo(a.trimmed()).completeBaseName().compare(QFileInfo(b).completeBaseName(), Qt::CaseInsensitive) == 0;
}

// The selector row of the run, removed however the run ends.
class FilaPropia {
public:
    // The row is written in the constructor. If that write throws, no object exists, so the
    // destructor does not run and no deletion is attempted.
    FilaPropia(db::Connection& c, const QString& clave, qint32 plantel, const QDate& dia) : c_(c), clave_(clave) {
        FilaSelectora(c, clave, plantel, dia, dia);
    }
    ~FilaPropia() {
        // Errors are swallowed, because a destructor that throws during stack unwinding would
        // terminate the program.
        try {
            BorrarFilaSelectora(c_, clave_);
        } catch (...) {
        }
    }

private:
    db::Connection& c_;
    QString clave_;
};

}  // namespace

report::Result CorrerReporteFueraDelPrograma(db::Connection& c, report::Report& r) {
    QList<report::Report*> porClave;
    for (int i = 0; i < r.subreportCount(); ++i)
        if (leeFilasSelectoras(r.subreportAt(i).definition())) porClave << &r.subreportAt(i);
    // No subreport reads selector rows, so the report runs unchanged and no row is written.
    if (porClave.isEmpty()) return r.run();
    // This function writes rows only the way the daily cut needs them. Any other report whose
    // subreports read selector rows is therefore refused.
    if (!mismoReporte(r.name(), QString::fromLatin1(kReporteCorteDiarioEstudio)))
        throw report::ReportError(QStringLiteral("Los subreportes de %1 leen las filas selectoras que escribe la ventana "
                                                 "que lo muestra: genéralo desde el programa.")
                                      .arg(r.name().trimmed()));
    const QVariant fecha = r.parameter(QStringLiteral("fecha"));
    const QVariant plan = r.parameter(QStringLiteral("plan"));
    // Both parameters must hold a value, because the row is written from fecha and plan.
    if (!fecha.isValid() || fecha.isNull() || !plan.isValid() || plan.isNull())
        throw report::ReportError(QStringLiteral("El corte necesita los parámetros fecha (AAAA-MM-DD) y plan (el plantel)."));
    // The key is derived from the process id and the host name.
    const QString clave = ClaveIdx(QStringLiteral("KELBA-ADMIN_%1_%2")
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(QSysInfo::machineHostName()));
    // Lives until the function returns, so the row stays in place while r.run() reads it. The row
    // is then deleted, even if the run throws.
    FilaPropia fila(c, clave, plan.toInt(), fecha.toDate());
    // Each subreport that reads selector rows is pointed at its own view, filtered to this run's
    // key.
    for (report::Report* sub : porClave) sub->setSelection(SeleccionClave(vistaDe(sub->definition()), clave));
    return r.run();
}

void CorteDiarioEstudio(QWidget* propietario, const QDate& dia) {
    // The console leaves the connection open; found closed, it is opened
    // here and stays open for the console.
    AbrirConexion();
    LanzadorReporte l(propietario);
    {
        // Scoped so that the transaction's lifetime ends before the report is shown.
        db::Transaction tx(cnConexion);
        const int semana = SemanaDelCorte(cnConexion, dia);
        // Written inside the transaction. The key it returns drives the subreport selections set
        // by PrepararCorteDiarioEstudio.
        const QString clave = FilaSelectora(cnConexion, sesion().intPlantel, dia, dia);
        PrepararCorteDiarioEstudio(l, clave, dia, semana);
        // The selector row, the reads and the commit in one flight.
        l.LeerReporte(&tx);
    }
    // Shown only after the transaction's scope has closed.
    l.MostrarReporte(QStringLiteral("CORTE POR FECHA "));
}

}  // namespace kelba::studio
