#pragma once
// The report's rows written as data: CSV (the exporter's golden files) and
// .xlsx (the viewer's export), each column as the report shows it.
#include "platform/report/report.h"

namespace kelba::report {

// The main report's columns: a heading row, then one row per record, values
// as the report shows them without thousands separators. UTF-8, "," between
// fields, quotes where a field needs them, "\n" after every row.
QString csvText(const Result& r);
void writeCsv(const Result& r, const QString& path);   // ReportError on failure
// One sheet for the report and one for each subreport; numbers and dates as
// numbers and dates of the workbook.
void writeXlsx(const Result& r, const QString& path);  // ReportError on failure

}  // namespace kelba::report
