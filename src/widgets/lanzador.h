#pragma once
// The report launcher: the steps every report window takes, in this order.
//
//   Proteger([&] {
//       LanzadorReporte l(this);
//       l.AbrirReporte(QStringLiteral("rptbajasvol.rpt"));
//       l.ConectarReporte();                       // or ConectarReporte(true), ConectarReporteLocal()
//       l.AsignarParametro(QStringLiteral("fecha1"), datInicioSemana);
//       l.AsignarSeleccion(QStringLiteral("{razon.bdplan}=3"));   // where the window has one
//       l.MostrarReporte(QStringLiteral("REPORTE ..."));
//   });
//
// Every refusal (missing file, unknown parameter, wrong type, invalid
// selection, failed query) is a report::ReportError thrown before the viewer
// opens, for the window's guard to show. The report reads through the open
// session connection (cnConexion) or the scratch database (cnLocal); no
// password ever reaches it.
#include "platform/report/report.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QWidget;

namespace kelba {

class LanzadorReporte {
public:
    explicit LanzadorReporte(QWidget* propietario = nullptr);
    ~LanzadorReporte();

    // The report of the reportes folder (ajustes().carpetaReportes) named as
    // the window names it: "rptbajasvol.rpt", or "sep/3/nombre.rpt " below it.
    void AbrirReporte(const QString& archivo);
    // Logon on the session connection: the report alone (variant A) or the
    // report and every subreport (variant B, todasLasTablas). A closed
    // connection is opened for the report and closed again after it is read.
    void ConectarReporte(bool todasLasTablas = false);
    // Logon on the scratch database (variant J): report and subreports.
    void ConectarReporteLocal();
    // By name, with a value of the type the report expects: QString, a 16-bit
    // integer (intPlantel), a number, a QDate.
    void AsignarParametro(const QString& nombre, const QVariant& valor);
    void AsignarSeleccion(const QString& formula);
    // A formula field's text in the report language ("'" + week + "'").
    void AsignarFormula(const QString& nombre, const QString& texto);
    // A subreport by name, for its own parameters and selection.
    report::Report& Subreporte(const QString& nombre);
    // Reads the report's rows now: a window that wrote the selector row the
    // report reads does so inside its transaction, so that the row written and
    // the rows read are one step. MostrarReporte then shows what was read.
    // With `tx`, that transaction commits in the reads' flight.
    void LeerReporte(db::Transaction* tx = nullptr);
    // Reads the report (unless LeerReporte did), lays it out and shows it in Form2, modally; the
    // switches take the viewer's print or export button away for this launch
    // only. The report is released when the viewer closes.
    void MostrarReporte(const QString& titulo, bool sinImprimir = false, bool sinExportar = false);

    bool abierto() const { return bool(objReporte_); }
    report::Report& reporte();

private:
    QWidget* propietario_;
    bool abrioConexion_ = false;
    std::unique_ptr<report::Report> objReporte_;
    std::optional<report::Result> datos_;
};

}  // namespace kelba
