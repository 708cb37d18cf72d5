/*
 * Runs this test binary again as a child process filtered to some of its tests, and lets parent
 * and child talk. The parent passes the order, database settings, journal and doubts paths, and a
 * steps folder through environment variables, and `EntrarComoHijo` reads them back in the child.
 * The child reports through stdout lines escaped to one line each, which the parent reads with
 * `esperar`. At a step the child polls for a file that `seguir` creates in the shared folder. The
 * parent ends the child with `matar` or `terminar`.
 */
#include "support/programa_hijo.h"

#include "session/dataaccess.h"
#include "session/settings.h"
#include "support/dbtest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace kelba::test {

namespace {

// What the test hands the other program, by name.
const char* const kOrden = "KELBA_HIJO_ORDEN";
const char* const kMotor = "KELBA_HIJO_MOTOR";
const char* const kBase = "KELBA_HIJO_BASE";
const char* const kEsquema = "KELBA_HIJO_ESQUEMA";
const char* const kEspera = "KELBA_HIJO_ESPERA";
const char* const kDiario = "KELBA_HIJO_DIARIO";
const char* const kDudas = "KELBA_HIJO_DUDAS";
const char* const kPasos = "KELBA_HIJO_PASOS";
// The server's host, port and TLS mode (PostgreSQL): a link the test cuts.
const char* const kServidor = "KELBA_HIJO_SERVIDOR";
const char* const kPuerto = "KELBA_HIJO_PUERTO";
const char* const kSsl = "KELBA_HIJO_SSL";

constexpr int kEsperaMaximaMs = 120000;

// A line says a text of several lines: its breaks travel as a backslash and "n".
QString enUnaLinea(QString t) {
    // Backslashes are doubled before line breaks become backslash and n, so a text that already
    // holds a backslash followed by n does not come back as a break.
    return t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}
QString deUnaLinea(const QString& t) {
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // A backslash takes the next character literally, except n, which becomes a line break. A
        // lone backslash at the end is kept as is.
        if (t[i] == QLatin1Char('\\') && i + 1 < t.size()) {
            out += t[i + 1] == QLatin1Char('n') ? QLatin1Char('\n') : t[i + 1];
            ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}

QString archivoPaso(const QString& carpeta, const QString& paso) {
    // For step antes in folder /tmp/p this gives /tmp/p/antes.seguir. Only its existence matters,
    // not its content.
    return QDir(carpeta).filePath(paso + QStringLiteral(".seguir"));
}

}  // namespace

ProgramaHijo::ProgramaHijo(const QString& filtro, const QString& orden, const db::ConnectionSettings& base,
                           const QString& pasos)
    : pasos_(pasos) {
    // The folder exists before the child starts, since the child polls for files in it.
    QDir().mkpath(pasos);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kOrden), orden);
    const bool pg = base.backend == db::Backend::PostgreSQL;
    env.insert(QLatin1String(kMotor), pg ? QStringLiteral("pg") : QStringLiteral("sqlite"));
    // A single variable carries the SQLite file path or the PostgreSQL database name, depending on
    // the backend.
    env.insert(QLatin1String(kBase), pg ? base.database : base.sqliteFile);
    env.insert(QLatin1String(kEsquema), base.schema);
    env.insert(QLatin1String(kEspera), QString::number(base.lockWaitMs));
    // The paths are taken as `ajustes()` holds them now. A later change in this process does not
    // reach the child.
    env.insert(QLatin1String(kDiario), ajustes().diarioGrabaciones);
    env.insert(QLatin1String(kDudas), ajustes().archivoDudas);
    env.insert(QLatin1String(kPasos), pasos);
    if (pg) {
        env.insert(QLatin1String(kServidor), base.host);
        env.insert(QLatin1String(kPuerto), QString::number(base.port));
        env.insert(QLatin1String(kSsl), base.sslMode);
    }
    p_.setProcessEnvironment(env);
    p_.setProcessChannelMode(QProcess::SeparateChannels);
    // The child is this same executable, limited by `--gtest_filter` to the given tests.
    p_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
    EXPECT_TRUE(p_.waitForStarted(60000)) << p_.errorString().toStdString();
}

ProgramaHijo::~ProgramaHijo() {
    if (p_.state() != QProcess::NotRunning) {
        p_.kill();
        p_.waitForFinished(60000);
    }
}

bool ProgramaHijo::esperar(const QString& prefijo, QString* resto) {
    const QDeadlineTimer hasta(kEsperaMaximaMs);
    for (;;) {
        while (p_.canReadLine()) {
            // Every line read is trimmed and kept in `lineas_`, matched or not, so `dicho()` shows
            // all output so far. Lines after the match stay buffered for the next call.
            const QString l = QString::fromUtf8(p_.readLine()).trimmed();
            lineas_ << l;
            if (l.startsWith(prefijo)) {
                if (resto) *resto = deUnaLinea(l.mid(prefijo.size()).trimmed());
                return true;
            }
        }
        if (hasta.hasExpired()) return false;
        // It gives up only when nothing arrived within 200 ms, the process has ended, and no whole
        // line is left. Stderr is then kept for the failure message.
        if (!p_.waitForReadyRead(200) && p_.state() == QProcess::NotRunning && !p_.canReadLine()) {
            lineas_ << QString::fromUtf8(p_.readAllStandardError());
            return false;
        }
    }
}

void ProgramaHijo::seguir(const QString& paso) {
    QFile f(archivoPaso(pasos_, paso));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
}

void ProgramaHijo::matar() {
    ::kill(pid_t(p_.processId()), SIGKILL);
    EXPECT_TRUE(p_.waitForFinished(60000));
    EXPECT_EQ(p_.exitStatus(), QProcess::CrashExit);
}

bool ProgramaHijo::terminar() {
    p_.closeWriteChannel();
    if (p_.state() != QProcess::NotRunning) p_.waitForFinished(180000);
    // Whatever is left of stdout is split into lines and stderr appended, so `dicho()` holds
    // everything the child said.
    lineas_ << QString::fromUtf8(p_.readAllStandardOutput()).split(QLatin1Char('\n'))
            << QString::fromUtf8(p_.readAllStandardError());
    return p_.exitStatus() == QProcess::NormalExit && p_.exitCode() == 0;
}

QString OrdenDelPadre() { return qEnvironmentVariable(kOrden); }

void EntrarComoHijo() {
    db::ConnectionSettings s;
    if (qEnvironmentVariable(kMotor) == QLatin1String("pg")) {
        const std::optional<db::ConnectionSettings> pg = pgSettings();
        ASSERT_TRUE(pg) << "KELBA_TEST_PG is not set";
        s = *pg;
        s.database = qEnvironmentVariable(kBase);
        s.schema = qEnvironmentVariable(kEsquema);
        // Host, port and TLS mode replace the `pgSettings` values only when the parent sent them.
        if (qEnvironmentVariableIsSet(kServidor)) {
            s.host = qEnvironmentVariable(kServidor);
            s.port = qEnvironmentVariableIntValue(kPuerto);
            s.sslMode = qEnvironmentVariable(kSsl);
        }
    } else {
        s.backend = db::Backend::SQLite;
        s.sqliteFile = qEnvironmentVariable(kBase);
    }
    s.lockWaitMs = qEnvironmentVariableIntValue(kEspera);
    ajustes().diarioGrabaciones = qEnvironmentVariable(kDiario);
    ajustes().archivoDudas = qEnvironmentVariable(kDudas);
    // The forced settings are set before `cnConexion` is closed and reopened with them.
    setConexionForzada(s);
    cnConexion.close();
    cnConexion.clearErrors();
    ASSERT_TRUE(cnConexion.open(s)) << s.describe().toStdString();
}

void DecirAlPadre(const QString& linea) {
    std::printf("%s\n", enUnaLinea(linea).toUtf8().constData());
    // Flushed at once, because stdout is a pipe here and the parent is waiting for whole lines.
    std::fflush(stdout);
}

void EsperarEnPaso(const QString& paso) {
    DecirAlPadre(QStringLiteral("EN ") + paso);
    const QString archivo = archivoPaso(qEnvironmentVariable(kPasos), paso);
    const QDeadlineTimer hasta(kEsperaMaximaMs);
    while (!QFileInfo::exists(archivo)) {
        // `_Exit` ends at once with code 3, running no destructors or atexit handlers.
        if (hasta.hasExpired()) std::_Exit(3);
        // As a dialog would, the program's own timers run meanwhile (the
        // lease of a hold it keeps is renewed).
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The sleep with the 20 ms event pass limits each round, so the file check repeats about
        // every 20 to 40 ms.
        QThread::msleep(20);
    }
}

}  // namespace kelba::test
