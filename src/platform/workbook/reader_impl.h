#pragma once
// Inside the workbook bridge: the two readers behind openWorkbook().
#include "platform/workbook/workbook.h"

#include <QByteArray>

namespace kelba::workbook {

std::unique_ptr<Reader> openXlsx(const QString& path, const QByteArray& content);
std::unique_ptr<Reader> openXls(const QString& path);
// A stored number as the cell shows it: the number, or a date / time.
QVariant serialValue(double serial, DateKind kind, bool date1904);

}  // namespace kelba::workbook
