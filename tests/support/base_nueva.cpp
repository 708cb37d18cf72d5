/*
 * Gives each test a fresh, empty database for kelba-admin and tears it down afterwards. The
 * constructor decides readiness: on SQLite it only picks a file path, while on PostgreSQL it
 * creates a database that the destructor drops. enlace() and ajustesAdmin() split what the tool
 * needs between the command line and the environment. correr() and empezar() both hand those to
 * the tool's runners.
 */
#include "support/base_nueva.h"

#include "support/dbtest.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace kelba::test {

namespace {
// Numbers the databases made in this process so that two made in the same millisecond still get
// distinct names.
QAtomicInt g_bases;
}

BaseNueva::BaseNueva(db::Backend b, const QString& carpeta) : carpeta_(carpeta) {
    if (b == db::Backend::SQLite) {
        s_.backend = db::Backend::SQLite;
        s_.sqliteFile = QDir(carpeta).filePath(QStringLiteral("nueva.db"));
        // Ready at once; the file itself is left for the tool to create.
        lista_ = true;
        return;
    }
    const auto pg = pgSettings();
    if (!pg) return;
    db::Connection admin;
    if (!admin.open(*pg)) return;
    s_ = *pg;
    // Queries run unqualified against the new database's own schemas.
    s_.schema.clear();
    // Process id, this process's counter and the clock, e.g. pid 4242 and counter 0 give
    // "n_4242_0_" followed by the milliseconds mod 100000000.
    s_.database = QStringLiteral("n_%1_%2_%3")
                      .arg(QCoreApplication::applicationPid())
                      .arg(g_bases.fetchAndAddRelaxed(1))
                      .arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
    try {
        admin.exec(QStringLiteral("CREATE DATABASE %1").arg(s_.database));
        lista_ = true;
    } catch (const db::DbError&) {
    }
}

BaseNueva::~BaseNueva() {
    if (!lista_ || s_.backend == db::Backend::SQLite) return;
    db::Connection admin;
    if (!admin.open(*pgSettings())) return;
    try {
        // FORCE ends any session still attached, such as one the tool left open, so the drop does
        // not fail.
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(s_.database));
    } catch (const db::DbError&) {
    }
}

QString BaseNueva::enlace() const {
    if (s_.backend == db::Backend::SQLite) return QStringLiteral("sqlite:") + s_.sqliteFile;
    // The link carries only host and port; the database name and login travel in ajustesAdmin().
    return QStringLiteral("pg:%1:%2").arg(s_.host).arg(s_.port);
}

QProcessEnvironment BaseNueva::ajustesAdmin() const {
    QProcessEnvironment e;
    if (s_.backend == db::Backend::PostgreSQL) {
        e.insert(QStringLiteral("KELBA_BASEDATOS"), s_.database);
        e.insert(QStringLiteral("KELBA_USUARIOBD"), s_.user);
        e.insert(QStringLiteral("KELBA_PASSWORDBD"), s_.password);
    }
    return e;
}

bool BaseNueva::algoEscrito() const {
    if (s_.backend == db::Backend::SQLite) return QFileInfo::exists(s_.sqliteFile);
    db::Connection c;
    // An unreachable database is counted as written.
    if (!c.open(s_)) return true;
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                   "WHERE n.nspname = 'public'"))
               .toInt() > 0;
}

SalidaAdmin BaseNueva::correr(const QStringList& args, const QByteArray& entrada) const {
    return correrAdmin(enlace(), carpeta_, args, entrada, ajustesAdmin());
}

void BaseNueva::empezar(QProcess& p, QStringList args) const {
    // Prepended in reverse so that the arguments begin with "--db" followed by the link.
    args.prepend(enlace());
    args.prepend(QStringLiteral("--db"));
    empezarAdmin(p, entornoAdmin(carpeta_, ajustesAdmin()), args);
}

}  // namespace kelba::test
