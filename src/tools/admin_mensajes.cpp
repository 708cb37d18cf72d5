/*
 * Turns a database failure into a Spanish message that says what happened and what to do, with the
 * server's own text appended after it. The checks run in a fixed order and the first one that
 * matches wins.
 */
#include "tools/admin_mensajes.h"

#include "platform/db/messages.h"

#include <QRegularExpression>

namespace kelba::admin {

namespace {

// The name a "… already exists" or "no such …" names, quoted or not.
QString nombreEn(const QString& texto) {
    // Compiled once and shared by every call. The quoted form is tried first, so `relation
    // "alumnos" does not exist` gives alumnos.
    static const QRegularExpression entreComillas(QStringLiteral("\"([^\"]+)\""));
    // Used only when nothing is quoted. It reads the engine's unquoted style, so `no such table:
    // alumnos` matches "table", then ": ", and captures alumnos.
    static const QRegularExpression sqlite(QStringLiteral("(?:table|index|view|trigger|column)[: ]+([^\\s:]+)"));
    QRegularExpressionMatch m = entreComillas.match(texto);
    if (!m.hasMatch()) m = sqlite.match(texto);
    // Empty when neither pattern matches, which lets the missing-table message fall back to its
    // wording without a name.
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

QString TextoFallaBase(const db::DbError& e) {
    const db::ProviderError& p = e.error;
    // Already the layer's Spanish: its own, a lock wait, a conflict, a lost
    // connection, a server refusal it words itself.
    if (p.source == QLatin1String("kelba") || e.lockWait() || e.conflict() || e.connectionLost() ||
        !db::stateMessage(p.sqlState).isEmpty() || p.sqlState == QLatin1String("57014"))
        return p.description;
    const QString texto = p.description;
    // Appended to most of the messages below, so whoever looks after the server still sees the
    // original English.
    const QString detalle = QStringLiteral(" (Texto del servidor: %1)").arg(texto);
    // The first two characters of the SQLSTATE name its class, which lets the resource check below
    // match a whole family of codes with one comparison.
    const QString clase = p.sqlState.left(2);
    const QString nombre = nombreEn(texto);
    // The native error numbers are only compared when the failure comes from the SQLite driver,
    // because other drivers number their errors differently.
    const bool sqlite = p.source == QLatin1String("QSQLITE");
    const auto dice = [&](const char* patron) { return texto.contains(QLatin1String(patron), Qt::CaseInsensitive); };

    if (clase == QLatin1String("53") || (sqlite && (p.nativeError == 7 || p.nativeError == 13)))
        return QStringLiteral("El servidor de la base de datos se quedó sin recursos (memoria, disco o conexiones) y la "
                              "operación no terminó; lo que no terminó no quedó grabado. Avise al encargado del servidor y "
                              "vuelva a correr el comando.") +
               detalle;
    // A match on the text alone also catches servers that report a refusal of permission without
    // this state.
    if (p.sqlState == QLatin1String("42501") || (sqlite && p.nativeError == 8) || dice("permission denied"))
        return QStringLiteral("El usuario de la base de datos no tiene permiso para esta operación: pida al encargado del "
                              "servidor que se lo dé, o use el archivo de una carpeta en la que pueda escribir.") +
               detalle;
    if (p.sqlState == QLatin1String("42P01") || (sqlite && dice("no such table")))
        return nombre.isEmpty() ? QStringLiteral("A la base de datos le falta una tabla del programa: corra kelba-admin init en ella.")
                                : QStringLiteral("A la base de datos le falta la tabla «%1» del programa: corra kelba-admin init "
                                                 "en ella.")
                                      .arg(nombre);
    // Either state, or the engine's "already exists" text, leads to the same advice about a
    // foreign object in the way.
    if (p.sqlState == QLatin1String("42P07") || p.sqlState == QLatin1String("42710") || (sqlite && dice("already exists")))
        return QStringLiteral("La base de datos ya tiene un objeto llamado «%1» que el programa no hizo: quítelo o cámbiele el "
                              "nombre con la herramienta de la base de datos y vuelva a correr el comando.")
            .arg(nombre);
    // This message carries no server text after it.
    if (sqlite && (p.nativeError == 26 || p.nativeError == 11))
        return QStringLiteral("El archivo no es una base de datos del programa o está dañado.");
    if (sqlite && p.nativeError == 10)
        return QStringLiteral("Falló la lectura o la escritura del archivo de la base de datos (el disco o la red).") + detalle;
    // The catch-all. With state "23505" this gives "La base de datos rechazó la operación (código
    // 23505)." followed by the detail. With an empty state the bracketed code is left out.
    return QStringLiteral("La base de datos rechazó la operación%1.")
               .arg(p.sqlState.isEmpty() ? QString() : QStringLiteral(" (código %1)").arg(p.sqlState)) +
           detalle;
}

}  // namespace kelba::admin
