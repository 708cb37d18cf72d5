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

// The environment kelba-admin runs in: no settings file (`carpeta` holds the
// missing one), the reportes folder of the sources, and `extra` on top.
inline QProcessEnvironment entornoAdmin(const QString& carpeta, const QProcessEnvironment& extra = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELBA_INI"), QDir(carpeta).filePath(QStringLiteral("ninguno.ini")));
    env.insert(QStringLiteral("KELBA_REPORTES"), rutaFuente(QStringLiteral("reportes")));
    env.insert(extra);
    return env;
}

// `kelba-admin <args>` started in `p` (not waited for).
inline void empezarAdmin(QProcess& p, const QProcessEnvironment& env, const QStringList& args) {
    p.setProcessEnvironment(env);
    p.start(programaAdmin(), args);
}

// What a started kelba-admin wrote and how it ended, once it ends.
inline SalidaAdmin esperarAdmin(QProcess& p, const QByteArray& entrada = {}) {
    if (!p.waitForStarted(30000)) return {};
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// `kelba-admin --db <enlace> <args>`, with `entrada` on its standard input.
// `carpeta` holds the (missing) settings file; `extra`: more of its settings.
inline SalidaAdmin correrAdmin(const QString& enlace, const QString& carpeta, QStringList args,
                               const QByteArray& entrada = {}, const QProcessEnvironment& extra = {}) {
    QProcess p;
    args.prepend(enlace);
    args.prepend(QStringLiteral("--db"));
    empezarAdmin(p, entornoAdmin(carpeta, extra), args);
    return esperarAdmin(p, entrada);
}

}  // namespace kelba::test
