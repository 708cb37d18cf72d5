// kelba-admin: creates or upgrades the schema, loads the demo data and sets
// passwords. Configuration and catalogues are maintained outside the program.
#include "platform/db/db.h"
#include "server/demo.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/escuela_inicial.h"
#include "session/settings.h"
#include "tools/admin_commands.h"
#include "tuition/registro.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace kelba;

namespace {

int usage() {
    QTextStream err(stderr);
    err << "uso: kelba-admin [--db LINK] COMANDO\n"
           "  init [--demo | --escuela ARCHIVO]\n"
           "                            crea o actualiza el esquema; --demo carga los datos de ejemplo, --escuela\n"
           "                            los planteles, el administrador, los folios y los catálogos de una escuela\n"
           "                            nueva (ejemplo comentado: docs/escuela-ejemplo.txt)\n";
    for (const auto& c : admin::comandos()) err << "  " << c.uso << "\n";
    err << "LINK: sqlite:/ruta/archivo.db o host[:puerto] de PostgreSQL (por omisión, Enlace1)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString link = ajustes().enlace1;
    const int dbi = args.indexOf(QStringLiteral("--db"));
    if (dbi >= 0) {
        if (dbi + 1 >= args.size()) return usage();
        link = args[dbi + 1];
        args.remove(dbi, 2);
    }
    if (args.isEmpty()) return usage();
    const QString cmd = args.takeFirst();
    // A command the tool does not know (--help among them) is told its usage
    // before any database is opened.
    const auto comandos = admin::comandos();
    if (cmd != QLatin1String("init") &&
        std::none_of(comandos.cbegin(), comandos.cend(), [&](const auto& k) { return k.nombre == cmd; }))
        return usage();
    QTextStream out(stdout), err(stderr);
    // A school's file is read and checked whole before the database is
    // touched: a refused file leaves no database file behind either.
    std::optional<session::EscuelaInicial> escuela;
    QString archivoEscuela;
    if (cmd == QLatin1String("init")) {
        const int ei = args.indexOf(QStringLiteral("--escuela"));
        if (ei >= 0) {
            if (ei + 1 >= args.size() || args.contains(QStringLiteral("--demo"))) return usage();
            archivoEscuela = args[ei + 1];
            QFile f(archivoEscuela);
            if (!f.open(QIODevice::ReadOnly)) {
                err << "No se pudo leer el archivo " << archivoEscuela << ": " << f.errorString() << "\n";
                return 1;
            }
            try {
                escuela = session::LeerArchivoEscuela(QString::fromUtf8(f.readAll()));
            } catch (const session::EscuelaRechazada& e) {
                err << "No se cargó " << archivoEscuela << ". " << e.texto() << "\n";
                return 1;
            }
        }
    }
    const Ajustes& a = ajustes();
    db::ConnectionSettings s = db::ConnectionSettings::fromLink(link, a.baseDatos, a.usuarioBD, a.passwordBD);
    aplicarAjustesEnlace(s);
    if (cmd == QLatin1String("init")) {
        if (s.backend == db::Backend::SQLite) {
            s.createSqliteFile = true;
            QDir().mkpath(QFileInfo(s.sqliteFile).absolutePath());
        }
    }
    db::Connection& c = cnConexion;
    setConexionForzada(s);
    if (!c.open(s)) {
        err << "No se estableció conexion con el servidor: " << s.describe() << "\n";
        for (const auto& e : c.errors()) err << "  " << e.description << "\n";
        return 1;
    }
    try {
        if (cmd == QLatin1String("init")) {
            // Each line as it happens: on a remote server the whole takes seconds.
            server::ensureSchema(
                c,
                [&](const QString& parte, int pasos) {
                    out << "Esquema: parte " << parte << " (" << pasos << (pasos == 1 ? " paso" : " pasos") << ")..."
                        << Qt::endl;
                },
                [&](const server::ObjetoEsquema& o) {
                    out << "Esquema: " << o.descripcion() << (o.faltaba ? " faltaba" : " tenía otra forma")
                        << "; se hizo de nuevo." << Qt::endl;
                });
            out << "Esquema al día en " << s.describe() << Qt::endl;
            if (args.contains(QStringLiteral("--demo"))) {
                tuition::RegistrarDemo();
                server::cargarDemo(c, c.serverNow().date(),
                                   [&](const QString& que) { out << "Datos de ejemplo: " << que << "..." << Qt::endl; });
                out << "Datos de ejemplo cargados." << Qt::endl;
            }
            if (escuela) {
                try {
                    const session::EscuelaCargada h = session::CargarEscuela(c, *escuela, c.serverNow().date());
                    QStringList planteles, anios;
                    for (int p : h.planteles) planteles << QString::number(p);
                    for (int y : h.anios) anios << QString::number(y);
                    out << "Escuela de " << archivoEscuela << " cargada: planteles " << planteles.join(QStringLiteral(", "))
                        << "; calendarios " << anios.join(QStringLiteral(", ")) << "; administrador " << h.administrador
                        << "." << Qt::endl;
                    out << "Falta su contraseña: kelba-admin passwd " << h.administrador
                        << " (y las de supervisor: kelba-admin supervisor-passwd)." << Qt::endl;
                } catch (const session::EscuelaRechazada& e) {
                    err << "No se cargó " << archivoEscuela << ". " << e.texto() << "\n";
                    return 1;
                }
            }
            return 0;
        }
        for (const auto& k : comandos)
            if (k.nombre == cmd) return k.correr(c, args);
        return usage();
    } catch (const db::DbError& e) {
        err << "Error: " << e.text() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "Error: " << e.what() << "\n";
        return 1;
    }
}
