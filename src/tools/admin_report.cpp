// kelba-admin report: runs a report definition of the reportes folder on the
// database and writes it as PDF or CSV, so that support can look at a report
// without the program and tests can hold its output against golden files.
#include "platform/report/export.h"
#include "platform/report/render.h"
#include "server/estatus_alumno.h"
#include "session/dataaccess.h"
#include "session/settings.h"
#include "studio/corte_diario.h"
#include "tools/admin_commands.h"
#include "tools/admin_mensajes.h"

#include <QFileInfo>
#include <QTextStream>

namespace kelba::admin {

namespace {

int reporte(db::Connection& c, QStringList args) {
    QTextStream err(stderr);
    if (args.isEmpty() || args.first().startsWith(QLatin1String("--"))) {
        err << "Falta el nombre del reporte.\n";
        return 2;
    }
    const QString nombre = args.takeFirst();
    QList<QPair<QString, QString>> parametros;
    QString seleccion, salida, local;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (args.isEmpty()) {
            err << "Falta el valor de " << a << ".\n";
            return 2;
        }
        const QString v = args.takeFirst();
        if (a == QLatin1String("--param")) {
            const int eq = v.indexOf(QLatin1Char('='));
            if (eq <= 0) {
                err << "El parámetro debe escribirse nombre=valor: " << v << "\n";
                return 2;
            }
            parametros.push_back({v.left(eq), v.mid(eq + 1)});
        } else if (a == QLatin1String("--selection")) {
            seleccion = v;
        } else if (a == QLatin1String("--out")) {
            salida = v;
        } else if (a == QLatin1String("--local")) {
            local = v;
        } else {
            err << "Opción desconocida: " << a << "\n";
            return 2;
        }
    }
    const QString tipo = QFileInfo(salida).suffix().toLower();
    if (salida.isEmpty() || (tipo != QLatin1String("pdf") && tipo != QLatin1String("csv") && tipo != QLatin1String("xlsx"))) {
        err << "Indique --out archivo.pdf, archivo.csv o archivo.xlsx.\n";
        return 2;
    }
    try {
        auto r = report::Report::open(ajustes().carpetaReportes, nombre, server::ConjuntosParaReportes());
        if (r->definition().database == report::Database::Local) {
            if (!local.isEmpty()) ajustes().bdLocal = local;
            AbrirConexionLocal();
            r->logon(cnLocal, report::Database::Local, true);
        } else {
            r->logon(c, report::Database::Central, true);
        }
        for (const auto& p : parametros) r->setParameterText(p.first, p.second);
        r->setSelection(seleccion);

        // Subreports that select their rows by a selector key get a row of
        // the tool's own, as the window writes its own.
        const report::Result datos = studio::CorrerReporteFueraDelPrograma(c, *r);
        // Every format holds the subreports, as the window's pages do: a cut
        // without them would be its totals alone.
        if (tipo == QLatin1String("csv")) report::writeCsv(datos, salida, true);
        else if (tipo == QLatin1String("xlsx")) report::writeXlsx(datos, salida);
        else report::writePdf(report::layOut(datos), salida);
        QTextStream(stdout) << "Reporte escrito en " << salida << " (" << datos.rows.size() << " registros).\n";
        return 0;
    } catch (const report::ReportError& e) {
        err << "Error: " << e.text() << "\n";
        return 1;
    } catch (const db::DbError& e) {
        err << "Error: " << TextoFallaBase(e) << "\n";
        return 1;
    }
}

}  // namespace

Comando comandoReporte() {
    return {QStringLiteral("report"),
            QStringLiteral("report NOMBRE [--param k=v ...] [--selection FORMULA] [--local ARCHIVO] --out archivo.pdf|.csv|.xlsx\n"
                           "                            escribe un reporte de la carpeta de reportes"),
            reporte};
}

}  // namespace kelba::admin
