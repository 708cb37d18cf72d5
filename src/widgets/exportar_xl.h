#pragma once
// ExportXL: a report window's export of a query to a workbook. It runs what
// must come before the query (a server procedure), reads the query, proposes
// "Export_" + the caller's words + the working date's Spanish month name, day,
// "_0_0.xlsx" in the operator's documents folder, asks for the file, and hands
// the rows to exportExcel with the fixed titles every caller uses. Any failure
// ends the step with its description titled "Sub: ExportXL"; a cancelled
// dialog, an empty file name or a query without rows writes nothing and says
// nothing. Used by the annual presentados export, the start-group follow-up
// and the registrations report.
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>

namespace kelba {

struct PasoExportXL {
    // The step opens the shared connection and closes it after (windows that
    // keep it open while they are open leave this off).
    bool abreConexion = false;
    // What runs on the connection before the query; nothing by default.
    std::function<void(db::Connection&)> preparar;
    QString consulta;
    QVariantList valores;  // the query's bound values
    QString palabras;      // what follows "Export_" in the proposed name
    // Said (titled with the program's name) when the query gives no rows,
    // before any file is asked for; empty: nothing is said.
    QString sinFilas;
};

// The proposed file: <documents>/Export_<words><month><day>_0_0.xlsx; the
// working date carries no time of day, so hour and minute are always 0.
QString NombrePropuestoExportXL(const QString& palabras, const QDate& fechaTrabajo);

// The step's failure: the description, critical icon, titled "Sub: ExportXL"
// (also for a caller that cannot build its query, such as an export of a
// group the operator typed instead of choosing).
void AvisoExportXL(const QString& descripcion);

// Runs the step with the session's working date. Returns true when a
// workbook was handed to exportExcel.
bool ExportXL(const PasoExportXL& paso);

}  // namespace kelba
