#include "tools/admin_commands.h"

namespace kelba::admin {

Comando comandoReporte();         // admin_report.cpp
Comando comandoCandado();  // admin_candado.cpp

QList<Comando> comandos() {
    QList<Comando> out;
    out << comandoReporte();
    out << comandoCandado();
    return out;
}

}  // namespace kelba::admin
