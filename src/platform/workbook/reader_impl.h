#pragma once
// Inside the workbook bridge: the sheet's bounds, and the two readers behind
// openWorkbook().
#include "platform/workbook/workbook.h"

#include <QByteArray>

namespace kelba::workbook {

// Excel's own sheet: 1,048,576 rows by 16,384 columns (A to XFD).
inline constexpr int kMaxRow = 1048576;
inline constexpr int kMaxCol = 16384;

std::unique_ptr<Reader> openXlsx(const QString& path, const QByteArray& content);
std::unique_ptr<Reader> openXls(const QString& path);
// A stored number as the cell shows it: the number, or a date / time.
QVariant serialValue(double serial, DateKind kind, bool date1904);

}  // namespace kelba::workbook
