// What a cashier is told of a server failure (platform/db/messages.h).
#include "platform/db/messages.h"

#include "platform/db/db.h"

#include <QRegularExpression>

namespace kelba::db {

// The text of every statement refused after waiting its bound for another workstation's lock, as
// DbError::lockWait() reports it.
const QString kBusyMessage = QStringLiteral(
    "El plantel está ocupado por otra operación. No se grabó nada; intenta de nuevo en unos momentos.");

// Maps a server state to a cashier's sentence; any other state, an empty one included, gives an
// empty string, so callers can tell that no wording exists.
QString stateMessage(const QString& sqlState) {
    if (sqlState == QLatin1String("22001"))
        return QStringLiteral("Un texto es más largo de lo que admite la base de datos. No se grabó nada.");
    if (sqlState == QLatin1String("22003"))
        return QStringLiteral("Un importe o una cifra excede lo que admite la base de datos. No se grabó nada.");
    if (sqlState == QLatin1String("22021") || sqlState == QLatin1String("22P05"))
        return QStringLiteral("Un texto contiene un carácter que la base de datos no admite. No se grabó nada.");
    // The deadlock and serialization states share the conflict wording, with conflictMessage's
    // default argument.
    if (sqlState == QLatin1String("40P01") || sqlState == QLatin1String("40001")) return conflictMessage();
    return {};
}

// Its own state, so that a mark refused for lack of its value is not read as any ordinary check
// failure.
const QString kMarkWithoutRowState = QStringLiteral("23K01");

QString markWithoutRowMessage() {
    return QStringLiteral("La grabación no encontró en la base de datos lo que acababa de escribir; se deshizo y no se "
                          "grabó nada.");
}

// Rewrites `e` in place and returns true only when it recognised the failure; the marks' check is
// tested first so that a mark's refusal never reads as a duplicate key.
bool wordConstraintFailure(ProviderError& e) {
    if (e.description.contains(QLatin1String("ck_huellas_con_valor"))) {
        e.sqlState = kMarkWithoutRowState;
        e.description = markWithoutRowMessage();
        return true;
    }
    // A save's mark whose statement returned several rows (one is its value).
    if (e.sqlState == QLatin1String("21000") && e.description.contains(QLatin1String("more than one row"))) {
        e.description = QStringLiteral("La grabación escribió varias filas donde su marca toma una sola; se deshizo y no "
                                       "se grabó nada.");
        return true;
    }
    // PostgreSQL gives 23505; SQLite gives no such state, so its message prefix is matched
    // instead.
    if (e.sqlState == QLatin1String("23505") || e.description.startsWith(QLatin1String("UNIQUE constraint failed"))) {
        e.description = QStringLiteral("Otra caja grabó al mismo tiempo un registro con la misma clave. No se grabó nada; "
                                       "intenta de nuevo.");
        return true;
    }
    return false;
}

const QString kSeveralStatementsState = QStringLiteral("42601");

// PostgreSQL refuses several commands in one prepared statement with 42601, and the SQLite driver
// has only its own words; both leave here with 42601, so callers test one state on either backend.
bool wordSeveralStatements(ProviderError& e) {
    const bool varias = (e.sqlState == kSeveralStatementsState &&
                         e.description.contains(QLatin1String("cannot insert multiple commands"))) ||
                        e.description.contains(QLatin1String("Unable to execute multiple statements at a time"));
    if (!varias) return false;
    e.sqlState = kSeveralStatementsState;
    e.description = QStringLiteral("La base de datos rechazó una sentencia que llevaba varias instrucciones juntas; no se "
                                   "grabó nada.");
    return true;
}

// With `somethingCommitted`, part of the operation may already be recorded, so the cashier is told
// to check before repeating it.
QString conflictMessage(bool somethingCommitted) {
    if (somethingCommitted)
        return QStringLiteral("Otra caja grababa los mismos datos al mismo tiempo y la operación se detuvo a la mitad: "
                              "una parte pudo quedar grabada. Revísala antes de repetirla.");
    return QStringLiteral("Otra caja grababa los mismos datos al mismo tiempo. No se grabó nada; intenta de nuevo.");
}

// Returns the first text between quote marks of any of the three kinds, or an empty string when
// there is none: `relation "ventas" does not exist` gives `ventas`.
QString quotedName(const QString& message) {
    static const QRegularExpression entreComillas(QStringLiteral("[\"«“]([^\"»”]+)[\"»”]"));
    return entreComillas.match(message).captured(1);
}

// An empty name still gives a whole sentence, naming the object only as the one the operation asks
// for.
QString missingObjectMessage(const QString& name) {
    return QStringLiteral("Falta en la base de datos la tabla o vista %1; otra herramienta pudo quitarla. No se grabó "
                          "nada. Sal de la consola y vuelve a entrar, que al entrar el programa hace de nuevo sus vistas "
                          "e índices; si vuelve a fallar, avisa al administrador del sistema.")
        .arg(name.isEmpty() ? QStringLiteral("que pide la operación") : name);
}

// With `whileCommitting`, the outcome is unknown, so the wording asks for a check instead of a
// retry.
QString lostConnectionMessage(bool whileCommitting) {
    if (whileCommitting)
        return QStringLiteral("Se perdió la conexión con el servidor mientras se confirmaba la operación: no se sabe si "
                              "quedó grabada. Revísala antes de repetirla.");
    return QStringLiteral("Se perdió la conexión con el servidor. No se grabó nada; intenta de nuevo.");
}

// `what` is inserted into the sentence as it stands, so callers pass words that read right after
// "no está".
QString notRecordedAfterLostAnswer(const QString& what) {
    return QStringLiteral("Se perdió la conexión con el servidor mientras se confirmaba la operación; se revisó de "
                          "nuevo en el servidor y no está %1. No se grabó nada; intenta de nuevo.")
        .arg(what);
}

QString unknownAfterLostAnswer(const QString& what) {
    return QStringLiteral("Se perdió la conexión con el servidor mientras se confirmaba la operación y no se pudo "
                          "revisar en el servidor si se grabó %1: no se sabe si quedó grabada. Revísala antes de "
                          "repetirla.")
        .arg(what);
}

// Errors of the program's own source win and are joined by spaces; otherwise the provider's
// descriptions, one per line, are matched against the patterns below in order, and the first match
// chooses the sentence.
QString connectionFailureMessage(const ConnectionSettings& s, const QList<ProviderError>& errors) {
    QStringList propios;
    QString proveedor;
    for (const ProviderError& e : errors) {
        if (e.source == QLatin1String("kelba")) propios << e.description;
        else proveedor += e.description + QLatin1Char('\n');
    }
    if (!propios.isEmpty()) return propios.join(QLatin1Char(' '));
    if (s.backend == Backend::SQLite)
        return QStringLiteral("No se pudo abrir el archivo de la base de datos %1: revise que su carpeta exista y que este "
                              "usuario pueda leer y escribir en ella.")
            .arg(s.sqliteFile);
    // For example, host `srv` and port 5432 give `srv:5432`.
    const QString servidor = QStringLiteral("%1:%2").arg(s.host).arg(s.port);
    const auto dice = [&](const char* patron) {
        return QRegularExpression(QLatin1String(patron), QRegularExpression::CaseInsensitiveOption).match(proveedor).hasMatch();
    };
    // libpq's words and the server's (in English on a server of the default language).
    if (dice("database \".*\" does not exist"))
        return QStringLiteral("En el servidor %1 no existe la base de datos «%2» (BaseDatos en kelba.ini).").arg(servidor, s.database);
    if (dice("password authentication failed|no password supplied|role \".*\" does not exist|authentication failed"))
        return QStringLiteral("El servidor %1 no aceptó el usuario «%2» o su contraseña (UsuarioBD y PasswordBD en kelba.ini).")
            .arg(servidor, s.user);
    // A pg_hba.conf refusal may also mention SSL, so it is tested before the SSL patterns.
    if (dice("pg_hba\\.conf"))
        return QStringLiteral("El servidor %1 no admite conexiones de este equipo con el usuario «%2»: pida al encargado del "
                              "servidor que las permita.")
            .arg(servidor, s.user);
    if (dice("too many clients|too many connections|remaining connection slots"))
        return QStringLiteral("El servidor %1 tiene ocupadas todas las conexiones que admite: intente de nuevo en unos minutos.")
            .arg(servidor);
    if (dice("starting up|shutting down|in recovery|not yet accepting"))
        return QStringLiteral("El servidor %1 está arrancando o apagándose: intente de nuevo en unos momentos.").arg(servidor);
    if (dice("SSL|certificate"))
        return QStringLiteral("No se pudo establecer la conexión cifrada con el servidor %1: revise SslMode y SslRootCert en "
                              "kelba.ini y el certificado del servidor.")
            .arg(servidor);
    // No recognised words: the server is taken as unreachable.
    return QStringLiteral("El servidor %1 no responde: revise que esté encendido y acepte conexiones, que su nombre y su "
                          "puerto sean los correctos y que este equipo llegue a él por la red.")
        .arg(servidor);
}

}  // namespace kelba::db
