// kelba-admin: creates or upgrades the schema, loads the demo data and sets
// passwords. Configuration and catalogues are maintained outside the program.
#include "platform/db/db.h"
#include "platform/db/exclusive_run.h"
#include "platform/db/messages.h"
#include "server/demo.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/escuela_inicial.h"
#include "session/settings.h"
#include "tools/admin_commands.h"
#include "tools/admin_mensajes.h"
#include "tuition/registro.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>

using namespace kelba;

namespace {

// The usage: asked for (help, --help, -h) on the standard output with
// status 0; after a command line it cannot run, on the error output with 2.
int usage(bool pedida = false) {
    QTextStream s(pedida ? stdout : stderr);
    s << "uso: kelba-admin [--db ENLACE] COMANDO\n"
         "  init [--demo | --escuela ARCHIVO]\n"
         "                            crea o actualiza el esquema; --demo carga los datos de ejemplo, --escuela\n"
         "                            los planteles, el administrador, los folios y los catálogos de una escuela\n"
         "                            nueva (ejemplo comentado: docs/escuela-ejemplo.txt)\n";
    for (const auto& c : admin::comandos()) s << "  " << c.uso << "\n";
    s << "  help                      esta ayuda (también --help o -h)\n"
         "ENLACE: sqlite:/ruta/archivo.db o servidor[:puerto] de PostgreSQL (por omisión, Enlace1 de kelba.ini)\n";
    return pedida ? 0 : 2;
}

bool pideAyuda(const QString& a) {
    return a == QLatin1String("help") || a == QLatin1String("--help") || a == QLatin1String("-h");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the tool says is its own, in Spanish: Qt's notes on its own
    // set-up (a missing runtime folder, a font) are not the operator's.
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
        if (tipo == QtFatalMsg) std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    });
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // --help or -h anywhere asks for the usage; "help" only as the command.
    if (std::any_of(args.cbegin(), args.cend(),
                    [](const QString& a) { return a == QLatin1String("--help") || a == QLatin1String("-h"); }))
        return usage(true);
    QString link = ajustes().enlace1;
    const int dbi = args.indexOf(QStringLiteral("--db"));
    if (dbi >= 0) {
        if (dbi + 1 >= args.size()) return usage();
        link = args[dbi + 1];
        args.remove(dbi, 2);
    }
    if (args.isEmpty()) return usage();
    const QString cmd = args.takeFirst();
    if (pideAyuda(cmd)) return usage(true);
    // A command the tool does not know is told its usage before any
    // database is opened.
    const auto comandos = admin::comandos();
    if (cmd != QLatin1String("init") &&
        std::none_of(comandos.cbegin(), comandos.cend(), [&](const auto& k) { return k.nombre == cmd; }))
        return usage();
    QTextStream out(stdout), err(stderr);
    // A school's file is read and checked whole before the database is
    // touched: a refused file leaves no database file behind either.
    std::optional<session::EscuelaInicial> escuela;
    QString archivoEscuela;
    bool demo = false;
    if (cmd == QLatin1String("init")) {
        for (int i = 0; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--demo") && !demo) demo = true;
            else if (args[i] == QLatin1String("--escuela") && archivoEscuela.isEmpty() && i + 1 < args.size())
                archivoEscuela = args[++i];
            else return usage();
        }
        if (demo && !archivoEscuela.isEmpty()) return usage();
        if (!archivoEscuela.isEmpty()) {
            try {
                escuela = session::LeerArchivoEscuelaDe(archivoEscuela);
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
    try {
        // One init at a time on a database: two at once would make the same
        // tables and load two schools into one. The hold comes with the
        // open, before it where the backend needs that, so that the second
        // of two inits on a new file is told that the first works, never
        // that the file could not be opened.
        std::optional<db::ExclusiveRun> soloUno;
        if (cmd == QLatin1String("init")) {
            soloUno.emplace(c, s, QStringLiteral("init"));
            if (soloUno->heldByAnother()) {
                err << "Otro kelba-admin init trabaja en este momento en la base de datos " << s.describe()
                    << " (hace su esquema o carga una escuela). No se grabó nada; cuando termine, vuelva a correr el "
                       "comando si todavía hace falta.\n";
                return 1;
            }
        } else {
            c.open(s);
        }
        if (!c.isOpen()) {
            err << "No se estableció conexion con el servidor: " << s.describe() << "\n";
            err << "  " << db::connectionFailureMessage(s, c.errors()) << "\n";
            return 1;
        }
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
            if (demo) {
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
        // Every other command works on a database the program made: on any
        // other it would meet the engine's "no such table".
        if (!c.tableExists(QStringLiteral("kelba_schema"))) {
            err << "La base de datos " << s.describe() << " no tiene el esquema del programa: hágalo con kelba-admin init "
                << "antes de este comando.\n";
            return 1;
        }
        for (const auto& k : comandos)
            if (k.nombre == cmd) return k.correr(c, args);
        return usage();
    } catch (const db::DbError& e) {
        err << "Error: " << admin::TextoFallaBase(e) << "\n";
        return 1;
    } catch (const Negativa& e) {
        err << e.texto() << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        err << "Error: no alcanzó la memoria del equipo y la operación no terminó.\n";
        return 1;
    } catch (const std::exception& e) {
        err << "Error: la operación no terminó por una falla interna del programa (" << e.what() << ").\n";
        return 1;
    }
}
