#pragma once
// openpyxl as an independent reader and writer of workbooks in tests: runs a
// Python script with the first python3 that can import openpyxl.
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelba::test {

// The python3 that imports openpyxl (KELBA_PYTHON first, then /usr/bin/python3,
// then python3 on the PATH); nullopt when there is none.
std::optional<QString> pythonWithOpenpyxl();
// Skip message for a test that needs it.
inline const char* kSinOpenpyxl = "python3 with openpyxl is not available (python3-openpyxl)";

struct PythonResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
// Runs a script file of tests/fixtures with the arguments.
PythonResult runFixtureScript(const QString& python, const QString& script, const QStringList& args);
// Runs tests/fixtures/workbook/dump_xlsx.py on a workbook: every sheet, cell,
// style and page setting as openpyxl reads them.
QJsonDocument dumpWithOpenpyxl(const QString& python, const QString& workbook);

QString fixturePath(const QString& relative);

}  // namespace kelba::test
