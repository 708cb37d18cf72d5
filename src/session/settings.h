#pragma once
// Installation settings: kelba.ini beside the program (QSettings), each
// value overridable by an environment variable for tests and CI.
#include <QString>
#include <QStringList>

namespace kelba {

struct Ajustes {
    QString enlace1;        // link 1: a SQLite file ("sqlite:..." or "*.db") or a PostgreSQL host[:port]
    QString enlace2;        // link 2
    QStringList servidores; // further PostgreSQL hosts ("host" or "host:port") a login may name after "@"
    QString baseDatos;      // catalogue, "kelba"
    QString usuarioBD;      // database login, "zrv0_users"
    QString passwordBD;     // its password
    QString carpetaReportes;  // the reportes folder
    QString impresora;      // printer name; empty = default printer
    QString carpetaPdf;     // when set, documents go to PDF files here instead of a printer
    QString bdLocal;        // the scratch database file
    QString bdLocalPassword;
};

// Settings in force (read once; tests may replace them).
Ajustes& ajustes();
// Reads kelba.ini from the program's folder (or KELBA_INI) and the environment.
Ajustes leerAjustes();
// Folder of the running program (the settings, datos/ and reportes/ sit beside it).
QString carpetaPrograma();

}  // namespace kelba
