#include "platform/db/messages.h"

#include "platform/db/db.h"

#include <QRegularExpression>

namespace kelba::db {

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
    return QStringLiteral("El servidor %1 no responde: revise que esté encendido y acepte conexiones, que su nombre y su "
                          "puerto sean los correctos y que este equipo llegue a él por la red.")
        .arg(servidor);
}

}  // namespace kelba::db
