// The Spanish texts of server failures (platform/db/messages.h), and the
// busy database's (db.h).
#include "platform/db/db.h"
#include "platform/db/messages.h"

namespace kelba::db {

const QString kBusyMessage = QStringLiteral(
    "El plantel está ocupado por otra operación. No se grabó nada; intenta de nuevo en unos momentos.");

QString stateMessage(const QString& sqlState) {
    if (sqlState == QLatin1String("22001"))
        return QStringLiteral("Un texto es más largo de lo que admite la base de datos. No se grabó nada.");
    if (sqlState == QLatin1String("22003"))
        return QStringLiteral("Un importe o una cifra excede lo que admite la base de datos. No se grabó nada.");
    if (sqlState == QLatin1String("22021") || sqlState == QLatin1String("22P05"))
        return QStringLiteral("Un texto contiene un carácter que la base de datos no admite. No se grabó nada.");
    if (sqlState == QLatin1String("40P01") || sqlState == QLatin1String("40001")) return conflictMessage();
    return {};
}

QString conflictMessage(bool somethingCommitted) {
    if (somethingCommitted)
        return QStringLiteral("Otra caja grababa los mismos datos al mismo tiempo y la operación se detuvo a la mitad: "
                              "una parte pudo quedar grabada. Revísala antes de repetirla.");
    return QStringLiteral("Otra caja grababa los mismos datos al mismo tiempo. No se grabó nada; intenta de nuevo.");
}

QString missingObjectMessage(const QString& name) {
    return QStringLiteral("Falta en la base de datos la tabla o vista %1; otra herramienta pudo quitarla. No se grabó "
                          "nada. Sal de la consola y vuelve a entrar, que al entrar el programa hace de nuevo sus vistas "
                          "e índices; si vuelve a fallar, avisa al administrador del sistema.")
        .arg(name.isEmpty() ? QStringLiteral("que pide la operación") : name);
}

QString lostConnectionMessage(bool whileCommitting) {
    if (whileCommitting)
        return QStringLiteral("Se perdió la conexión con el servidor mientras se confirmaba la operación: no se sabe si "
                              "quedó grabada. Revísala antes de repetirla.");
    return QStringLiteral("Se perdió la conexión con el servidor. No se grabó nada; intenta de nuevo.");
}

}  // namespace kelba::db
