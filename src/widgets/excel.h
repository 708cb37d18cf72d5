#pragma once
// The Excel bridge of the session: the table export that the ExportXL commands
// call, and the opening of workbooks for the grade-workbook readers.
#include "platform/db/db.h"
#include "platform/workbook/workbook.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace kelba {

// The workstation's clock, which the export stamps carry (never the server's
// working date). Tests pin it; an empty function puts the real clock back.
void setRelojEstacion(std::function<QDateTime()> reloj);
QDateTime RelojEstacion();
// The workstation's date and time as the stamps show them: "dd/MM/yyyy", "HH:mm:ss".
QString FechaEstacion(const QDateTime& t);
QString HoraEstacion(const QDateTime& t);
// What the export commands pass as the left header: "Exported: ", the
// workstation's date, " -- " and its time.
QString EstampaExportado();

// The user's documents folder, where the export commands propose their files
// and where a path without a folder is saved.
QString CarpetaDocumentos();
// Puts another folder in its place (tests); empty puts the desktop's back.
void setCarpetaDocumentos(const QString& carpeta);
// The file the export writes: the path with ".xlsx" added unless its last four
// characters are "xlsx" (compared exactly, so "datos.XLSX" also gets it).
QString NombreLibroExportado(const QString& ruta);

// Writes the rows of rs to a new workbook formatted for printing and saves it
// under strArchivo: bold yellow header row with the field names, the rows from
// row 2, the "Total Records" row, the sheet named strHoja, page setup, headers
// and footers. Nothing happens for an empty result or an empty path; otherwise
// rs is closed before it returns and the outcome is shown ("The data has been
// exported !!" titled "Done .." or the error titled "Sub: exportExcel").
// cn and strNoUsado are taken and not used, as the callers pass them.
void exportExcel(db::Connection& cn, db::Recordset& rs, const QString& strTitulo, const QString& strSubtitulo,
                 const QString& strPie, const QString& strArchivo, const QString& strHoja,
                 const QString& strNoUsado, qint16 intVertical, qint16 intPaginasAlto, qint32 lngFilaTitulos1,
                 qint32 lngFilaTitulos2, const QString& strEncabezadoIzq, const QString& strEncabezado3);

// What a workbook that could not be built or read says: "Ha ocurrido un
// error de conexión con Excel." and, after two line breaks, "Error : " and
// the failure's number, "Info : " and its description, "Objeto : " and what
// raised it. A database error gives its own number and source; any other
// failure is number 0, raised by `objeto`.
QString MensajeErrorExcel(qint64 numero, const QString& descripcion, const QString& objeto);
QString MensajeErrorExcel(const std::exception& e, const QString& objeto);

// Opens a workbook (.xlsx or .xls) for reading, its active sheet selected.
// Throws workbook::Error with the reason in Spanish when it cannot be read.
std::unique_ptr<workbook::Reader> ObtenerExcel(const QString& archivo);
// Shows a written workbook to the user with the desktop's default program.
bool MostrarLibro(const QString& archivo);

}  // namespace kelba
