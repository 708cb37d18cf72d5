/*
 * Collects the admin tool's commands into one list, which is used both for the usage text and for
 * looking a command up by name.
 */
#include "tools/admin_commands.h"

namespace kelba::admin {

QList<Comando> comandosClaves();  // admin_passwd.cpp
Comando comandoReporte();         // admin_report.cpp
Comando comandoCandado();         // admin_candado.cpp
Comando comandoMantenimiento();   // admin_mantenimiento.cpp

QList<Comando> comandos() {
    // The order here is the order in which the usage lists the commands.
    QList<Comando> out;
    out << comandosClaves();
    out << comandoReporte();
    out << comandoCandado();
    out << comandoMantenimiento();
    return out;
}

}  // namespace kelba::admin
