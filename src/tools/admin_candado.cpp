// "liberar-candado PLANTEL": frees a campus lock left taken by a workstation
// that is gone (from the program only its holder frees it).
#include "server/candado.h"
#include "tools/admin_commands.h"

#include <QTextStream>

namespace kelba::admin {

Comando comandoCandado() {
    return {QStringLiteral("liberar-candado"),
            QStringLiteral("liberar-candado PLANTEL   libera el candado del plantel, lo tenga quien lo tenga"),
            [](db::Connection& c, QStringList args) {
                QTextStream out(stdout), err(stderr);
                bool ok = false;
                const int plantel = args.value(0).toInt(&ok);
                if (!ok || plantel < 0) {
                    err << "uso: liberar-candado PLANTEL\n";
                    return 2;
                }
                const int n = server::forzarLiberacionCandado(c, plantel);
                out << "Candado del plantel " << plantel << ": " << n << " fila(s) liberada(s).\n";
                return 0;
            }};
}

}  // namespace kelba::admin
