#include "tools/admin_commands.h"

namespace kelba::admin {

QList<Comando> comandos() {
    QList<Comando> out;
    return out;
}

}  // namespace kelba::admin
