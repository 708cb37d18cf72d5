/*
 * Finds a python3 that can load openpyxl, runs scripts under tests/fixtures with it, and parses
 * the dump script's output as JSON. `pythonWithOpenpyxl` probes once per process and caches the
 * answer. `dumpWithOpenpyxl` goes through `runFixtureScript`, which resolves the script with
 * `fixturePath`.
 */
#include "support/openpyxl.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace kelba::test {

QString fixturePath(const QString& relative) {
    // ctest may not pass KELBA_SOURCE_DIR; this file sits in tests/support.
    QString source = qEnvironmentVariable("KELBA_SOURCE_DIR");
    if (source.isEmpty()) source = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/../..");
    return QDir::cleanPath(source + QStringLiteral("/tests/fixtures/") + relative);
}

std::optional<QString> pythonWithOpenpyxl() {
    // The lambda runs once per process, and its result, found or not, serves every later call.
    static const std::optional<QString> found = [] () -> std::optional<QString> {
        QStringList candidates;
        if (!qEnvironmentVariableIsEmpty("KELBA_PYTHON")) candidates << qEnvironmentVariable("KELBA_PYTHON");
        candidates << QStringLiteral("/usr/bin/python3");
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (!onPath.isEmpty()) candidates << onPath;
        for (const QString& py : candidates) {
            QProcess p;
            // Found without importing it: the import alone takes most of a second.
            p.start(py, {QStringLiteral("-c"),
                         QStringLiteral("import importlib.util, sys; sys.exit(importlib.util.find_spec('openpyxl') is None)")});
            // A candidate counts only if it exits normally with code 0 within a minute. The script
            // exits 1 when `find_spec` returns None, so the loop moves on to the next candidate.
            if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return py;
        }
        return std::nullopt;
    }();
    return found;
}

PythonResult runFixtureScript(const QString& python, const QString& script, const QStringList& args) {
    QProcess p;
    p.start(python, QStringList{fixturePath(script)} + args);
    PythonResult r;
    // After two minutes the process is killed and reaped, and `exitCode` stays -1 with empty
    // output.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = "python did not finish";
        return r;
    }
    // A crash reports -1, the same as the unset value.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QJsonDocument dumpWithOpenpyxl(const QString& python, const QString& workbook) {
    const PythonResult r = runFixtureScript(python, QStringLiteral("workbook/dump_xlsx.py"), {workbook});
    // EXPECT rather than ASSERT: on a failure the caller still gets a document, null when the
    // output was not JSON.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError e;
    QJsonDocument d = QJsonDocument::fromJson(r.out, &e);
    EXPECT_EQ(e.error, QJsonParseError::NoError) << e.errorString().toStdString();
    return d;
}

}  // namespace kelba::test
