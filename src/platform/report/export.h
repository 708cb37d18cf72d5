#pragma once
// The report's rows written as data: CSV (the exporter's golden files) and
// .xlsx (the viewer's export), each column as the report shows it.
#include "platform/report/report.h"

namespace kelba::report {

// The main report's columns: a heading row, then one row per record, values
// as the report shows them without thousands separators. UTF-8, "," between
// fields, quotes where a field needs them, "\n" after every row. With
// `withSubreports`, each subreport's own CSV follows after an empty line.
QString csvText(const Result& r, bool withSubreports = false);
// ReportError when the file could not be written whole (a full disk, a
// missing folder); an earlier file of that name is then left as it was.
void writeCsv(const Result& r, const QString& path, bool withSubreports = false);
// One sheet for the report and one for each subreport; numbers and dates as
// numbers and dates of the workbook. ReportError as writeCsv.
void writeXlsx(const Result& r, const QString& path);

// Throws ReportError ("No se pudo escribir el archivo '<path>': <why>.")
// unless `why` is empty.
void throwIfNotWritten(const QString& path, const QString& why);

}  // namespace kelba::report
