#pragma once
// The admin tool run as a school runs it: the built kelba-admin beside the
// test programs, on a database of the test's own, with no settings file and
// the reportes folder of the sources; what it wrote and how it ended.
#include "support/personal_datos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace kelba::test {

struct SalidaAdmin {
    int codigo = -1;  // -1: it did not end by itself
    QString out;
    QString err;
};

// The program's path; empty when it was not built.
inline QString programaAdmin() {
    const QString p = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../kelba-admin"));
    return QFile::exists(p) ? p : QString();
}

// `kelba-admin --db <enlace> <args>`, with `entrada` on its standard input.
// `carpeta` holds the (missing) settings file.
inline SalidaAdmin correrAdmin(const QString& enlace, const QString& carpeta, QStringList args,
                               const QByteArray& entrada = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELBA_INI"), QDir(carpeta).filePath(QStringLiteral("ninguno.ini")));
    env.insert(QStringLiteral("KELBA_REPORTES"), rutaFuente(QStringLiteral("reportes")));
    p.setProcessEnvironment(env);
    args.prepend(enlace);
    args.prepend(QStringLiteral("--db"));
    p.start(programaAdmin(), args);
    if (!p.waitForStarted(30000)) return {};
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace kelba::test
