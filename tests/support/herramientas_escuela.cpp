/*
 * Runs the school's outside tools (psql, sqlite3, /bin/sh) as child processes, in an environment
 * rid of inherited PG settings. correrSql and correrLinea each set up a QProcess and pass it to
 * esperarHerramienta, which waits for it to start, feeds its standard input, closes that input and
 * collects the exit code and both outputs.
 */
#include "support/herramientas_escuela.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace kelba::test {

namespace {

SalidaHerramienta esperarHerramienta(QProcess& p, const QByteArray& entrada) {
    // It waits 30 s to start and 5 minutes to finish. Closing the write channel gives psql and
    // sqlite3 end of input, so they stop after the script.
    if (!p.waitForStarted(30000)) return {-1, {}, QStringLiteral("no arrancó ") + p.program()};
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(300000)) {
        // A tool that overran is killed and reaped. Its partial output is kept, and its error text
        // is replaced by the reason.
        p.kill();
        p.waitForFinished();
        return {-1, QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("no terminó ") + p.program()};
    }
    // A crash yields -1, the same as a tool that never started.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

QProcessEnvironment entornoHerramientas(const db::ConnectionSettings& s) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Every inherited PG* variable is dropped first, so a developer's PGHOST or PGDATABASE cannot
    // redirect the tool.
    for (const QString& k : env.keys())
        if (k.startsWith(QLatin1String("PG"))) env.remove(k);
    if (s.backend == db::Backend::PostgreSQL) {
        env.insert(QStringLiteral("PGPORT"), QString::number(s.port));
        if (!s.password.isEmpty()) env.insert(QStringLiteral("PGPASSWORD"), s.password);
    }
    // psql's and the shell's own start-up files stay out of it.
    env.insert(QStringLiteral("PSQLRC"), QStringLiteral("/dev/null"));
    return env;
}

QString conexionPsql(const db::ConnectionSettings& s, const QString& opciones) {
    QString todas = opciones;
    // Example: empty `opciones` and schema t1 give "host=h dbname=d user=u options='-c
    // search_path=t1'".
    if (!s.schema.isEmpty()) todas += QStringLiteral(" -c search_path=%1").arg(s.schema);
    QString out = QStringLiteral("host=%1 dbname=%2 user=%3").arg(s.host, s.database, s.user);
    if (!todas.trimmed().isEmpty()) out += QStringLiteral(" options='%1'").arg(todas.trimmed());
    return out;
}

SalidaHerramienta correrSql(const db::ConnectionSettings& s, const QString& sql, const QString& opciones) {
    QProcess p;
    p.setProcessEnvironment(entornoHerramientas(s));
    // -X skips psqlrc, and ON_ERROR_STOP makes psql exit non-zero at the first failing statement.
    if (s.backend == db::Backend::PostgreSQL)
        p.start(QStandardPaths::findExecutable(QStringLiteral("psql")),
                {QStringLiteral("-X"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-v"),
                 QStringLiteral("VERBOSITY=verbose"), QStringLiteral("-d"), conexionPsql(s, opciones)});
    else
        p.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")),
                {QStringLiteral("-batch"), QStringLiteral("-bail"), s.sqliteFile});
    return esperarHerramienta(p, sql.toUtf8());
}

SalidaHerramienta correrLinea(const QString& linea, const QString& carpeta, const QProcessEnvironment& entorno) {
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setWorkingDirectory(carpeta);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), linea});
    return esperarHerramienta(p, {});
}

}  // namespace kelba::test
