#include "tools/admin_commands.h"

namespace kelba::admin {

Comando comandoCandado();  // admin_candado.cpp

QList<Comando> comandos() {
    QList<Comando> out;
    out << comandoCandado();
    return out;
}

}  // namespace kelba::admin
