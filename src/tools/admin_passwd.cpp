// kelba-admin passwd EMPLOYEE / supervisor-passwd: store the hash of a new
// password read from standard input. The password is never echoed or printed.
#include "session/claves.h"
#include "tools/admin_commands.h"

#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace kelba::admin {

namespace {

// One line of standard input; without echo when it is a terminal.
QString leerLinea(const char* prompt, bool terminal) {
    // Holds the terminal settings as they were, so they can be put back after reading. It is
    // zero-initialised and goes unused when input is not a terminal.
    termios antes{};
    if (terminal) {
        std::fputs(prompt, stderr);
        std::fflush(stderr);
        tcgetattr(STDIN_FILENO, &antes);
        termios sinEco = antes;
        // Only echo is turned off. Line mode stays on, so getline still receives the whole line
        // after Enter.
        sinEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sinEco);
    }
    std::string linea;
    // At end of input the line stays empty, and the caller then refuses it as an empty password.
    std::getline(std::cin, linea);
    if (terminal) {
        // The settings are restored before returning. The newline stands in for the Enter key,
        // which was not echoed.
        tcsetattr(STDIN_FILENO, TCSANOW, &antes);
        std::fputs("\n", stderr);
    }
    // Trimmed, so leading and trailing spaces are not part of the password, and a line of spaces
    // alone counts as empty.
    return QString::fromUtf8(linea.c_str()).trimmed();
}

// The new password, asked twice on a terminal. Empty when refused.
QString leerClaveNueva() {
    QTextStream err(stderr);
    // With piped input there is no prompt and no confirmation: a single line is read.
    const bool terminal = isatty(STDIN_FILENO);
    const QString clave = leerLinea("Nueva contraseña: ", terminal);
    if (clave.isEmpty()) {
        err << "La contraseña no puede estar vacía.\n";
        return {};
    }
    if (terminal && leerLinea("Confirme la nueva contraseña: ", terminal) != clave) {
        err << "La contraseña y su confirmación son distintas.\n";
        return {};
    }
    return clave;
}

int passwd(db::Connection& c, QStringList args) {
    QTextStream out(stdout), err(stderr);
    bool ok = false;
    // An argument that is missing or not a number leaves ok false, which leads to the usage
    // message and exit code 2.
    const int empleado = args.value(0).toInt(&ok);
    if (args.size() != 1 || !ok) {
        err << "uso: kelba-admin passwd EMPLEADO\n";
        return 2;
    }
    // The employee's existence is checked before the password is asked for, so nobody types one
    // for an employee who does not exist.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM personal WHERE bdno = ?"), {empleado}).toInt() == 0) {
        err << "No existe el empleado " << empleado << ".\n";
        return 1;
    }
    const QString clave = leerClaveNueva();
    if (clave.isEmpty()) return 1;
    // Only the output of hashClave is stored.
    c.exec(QStringLiteral("UPDATE personal SET bdcont = ? WHERE bdno = ?"), {hashClave(clave), empleado});
    out << "Contraseña del empleado " << empleado << " actualizada.\n";
    return 0;
}

int supervisorPasswd(db::Connection& c, QStringList args) {
    QTextStream out(stdout), err(stderr);
    // Without a column all three supervisor passwords change.
    QStringList columnas{QStringLiteral("bddire"), QStringLiteral("bdsupe"), QStringLiteral("bdadmi")};
    // The column name is accepted in any case. More than one argument, or a name outside the list,
    // is a usage error.
    if (args.size() > 1 || (args.size() == 1 && !columnas.contains(args[0].toLower()))) {
        err << "uso: kelba-admin supervisor-passwd [bddire|bdsupe|bdadmi]\n";
        return 2;
    }
    // Narrowed to the lowercased name, so %1 in the UPDATE below only ever receives one of the
    // three listed names.
    if (args.size() == 1) columnas = QStringList{args[0].toLower()};
    // The UPDATE has no WHERE clause and changes every row. On an empty table it would change
    // nothing and still report success, hence this check.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM parametros")).toInt() == 0) {
        err << "La tabla parametros no tiene renglón.\n";
        return 1;
    }
    const QString clave = leerClaveNueva();
    if (clave.isEmpty()) return 1;
    // All the chosen columns are updated inside one transaction, which is committed after the last
    // UPDATE.
    db::Transaction tx(c);
    for (const QString& col : columnas)  // from the fixed list above
        c.exec(QStringLiteral("UPDATE parametros SET %1 = ?").arg(col), {hashClave(clave)});
    tx.commit();
    out << "Contraseña de supervisor actualizada (" << columnas.join(QStringLiteral(", ")) << ").\n";
    return 0;
}

}  // namespace

// Exit codes for both commands: 2 for wrong usage, 1 when the target is missing or the password is
// refused, 0 when it is stored.
QList<Comando> comandosClaves() {
    return {
        {QStringLiteral("passwd"), QStringLiteral("passwd EMPLEADO           cambia la contraseña de un empleado (leída de la entrada)"), passwd},
        {QStringLiteral("supervisor-passwd"),
         QStringLiteral("supervisor-passwd [bddire|bdsupe|bdadmi]\n                            cambia las contraseñas de supervisor (por omisión, las tres)"),
         supervisorPasswd},
    };
}

}  // namespace kelba::admin
