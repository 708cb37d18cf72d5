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
    QString consola;        // the console a login opens: "estudio", "administrativa" or "grupos"
    // The journal of this workstation's money saves (a folder of its own):
    // each save kept before its commit is sent, until it is settled.
    QString diarioGrabaciones;
    // The file where an earlier version kept the saves left in doubt: its
    // saves go into the journal the first time it is read.
    QString archivoDudas;
    QString sslMode;        // PostgreSQL link: libpq's sslmode (verify-full for a verified, encrypted link)
    QString sslRootCert;    // PostgreSQL link: the root certificate that signs the server's
    int esperaBloqueoMs = 10000;   // bound of every wait for a lock (setting in seconds)
    int limiteReporteMs = 120000;  // reports stop on the server after this (setting in seconds; 0: none)
};

// Settings in force (read once; tests may replace them).
Ajustes& ajustes();
// Reads kelba.ini from the program's folder (or KELBA_INI) and the environment.
Ajustes leerAjustes();
// Folder of the running program (the settings, datos/ and reportes/ sit beside it).
QString carpetaPrograma();

}  // namespace kelba
