/*
 * Implements the login's rules and its database work. LeerCajaUsuario splits the user box into an
 * employee number and an optional host, and EnlaceServidorConocido maps that host to one of the
 * workstation's known servers. VersionMayorQueLaDelPrograma compares a database version with the
 * program's in whole millionths, and both ParametrosVersion checks depend on it. LeerAcceso reads
 * the active employee, the parameters and the server clock in one batch; GuardarClaveEmpleado
 * stores only a hash of the new password.
 */
#include "session/acceso.h"

#include "session/claves.h"
#include "session/roles.h"
#include "session/settings.h"

#include <QRegularExpression>
#include <limits>

namespace kelba {

// ---------------------------------------------------------------- rules

static bool enteroValido(const QString& texto, qint32& numero) {
    // One to ten digits, so signs, inner spaces and empty text fail here; "2147483648" passes the
    // pattern but fails the range check below.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,10}$"));
    const QString t = texto.trimmed();
    if (!digitos.match(t).hasMatch()) return false;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n > std::numeric_limits<qint32>::max()) return false;
    numero = static_cast<qint32>(n);
    return true;
}

CajaUsuario LeerCajaUsuario(const QString& texto) {
    CajaUsuario r;
    // The last character is never taken for the "@" of a host.
    const int arroba = texto.left(texto.size() - 1).indexOf(QLatin1Char('@'));
    if (arroba >= 0) {
        r.conServidor = true;
        r.servidor = texto.mid(arroba + 1);
        r.numeroValido = enteroValido(texto.left(arroba), r.numero);
    } else {
        r.numeroValido = enteroValido(texto, r.numero);
    }
    return r;
}

QDate FechaDeTrabajo(const QDate& fechaServidor) {
    // Any server date inside the fixed span becomes the day after its end; every other date passes
    // through unchanged.
    if (fechaServidor >= QDate(2012, 12, 23) && fechaServidor <= QDate(2013, 1, 4)) return QDate(2013, 1, 5);
    return fechaServidor;
}

bool VersionMayorQueLaDelPrograma(const QVariant& version) {
    if (version.isNull() || !version.isValid()) return false;
    // Compared in millionths, from the decimal text (never through a binary float).
    static const QRegularExpression decimal(QStringLiteral("^\\s*([+-]?)([0-9]*)(?:\\.([0-9]*))?\\s*$"));
    const auto m = decimal.match(version.toString());
    // Text such as "." or "" has neither part, so it is no version and gives false.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return false;
    // The whole part is capped at 12 digits, so multiplying by a million stays within qint64.
    const qint64 entero = m.captured(2).isEmpty() ? 0 : m.captured(2).left(12).toLongLong();
    const QString fr = m.captured(3);
    // "1.08" gives 1*1000000 + "080000" = 1080000, which equals the program's value. Only a
    // nonzero digit past the sixth decimal, as in "1.080000001", then makes it greater.
    qint64 valor = entero * 1000000 + fr.left(6).leftJustified(6, QLatin1Char('0')).toLongLong();
    const bool restoMayor = fr.size() > 6 && fr.mid(6).contains(QRegularExpression(QStringLiteral("[1-9]")));
    // A negative version is never greater; the sign is checked only after the value is built.
    if (m.captured(1) == QLatin1String("-")) return false;
    const qint64 programa = 1080000;  // 1.08
    return valor > programa || (valor == programa && restoMayor);
}

bool PuestoNoAutorizado(Rol puesto) { return rol::NoAutorizado(puesto); }

// ---------------------------------------------------------------- known servers

namespace {

struct Anfitrion {
    QString host;
    int puerto = 0;  // 0: none given
};

// "host" or "host:port"; nullopt when empty. A link of the settings may
// also name a SQLite file (`esEnlace`): that is no host (a file is never
// reached through "@").
std::optional<Anfitrion> anfitrionDe(QString texto, bool esEnlace) {
    texto = texto.trimmed();
    if (texto.startsWith(QLatin1String("pg:"), Qt::CaseInsensitive)) texto = texto.mid(3);
    else if (esEnlace && (texto.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) ||
                          texto.endsWith(QLatin1String(".db"), Qt::CaseInsensitive)))
        return std::nullopt;
    if (texto.isEmpty()) return std::nullopt;
    Anfitrion a{texto, 0};
    // The last colon is taken, and only when it is not the first character. A port outside 1 to
    // 65535, or one that is not a number, leaves the whole text as the host: "srv:abc" keeps port
    // 0.
    const int dos = texto.lastIndexOf(QLatin1Char(':'));
    if (dos > 0) {
        bool ok = false;
        const int p = texto.mid(dos + 1).toInt(&ok);
        if (ok && p > 0 && p < 65536) {
            a.host = texto.left(dos);
            a.puerto = p;
        }
    }
    return a;
}

}  // namespace

std::optional<QString> EnlaceServidorConocido(const QString& tecleado, const Ajustes& a) {
    const QString t = tecleado.trimmed();
    // The link names are returned in their canonical spelling, whatever case was typed.
    if (t.compare(QLatin1String("Enlace1"), Qt::CaseInsensitive) == 0) return QStringLiteral("Enlace1");
    if (t.compare(QLatin1String("Enlace2"), Qt::CaseInsensitive) == 0) return QStringLiteral("Enlace2");
    const auto pedido = anfitrionDe(t, false);
    if (!pedido) return std::nullopt;
    // Both links are read as settings links, so a SQLite file among them is skipped; `servidores`
    // entries are always read as hosts. The first match in this order wins.
    QList<std::pair<QString, bool>> conocidos{{a.enlace1, true}, {a.enlace2, true}};
    for (const QString& s : a.servidores) conocidos.push_back({s, false});
    for (const auto& [c, esEnlace] : conocidos) {
        const auto k = anfitrionDe(c, esEnlace);
        if (!k || k->host.compare(pedido->host, Qt::CaseInsensitive) != 0) continue;
        // A known server with no port uses PostgreSQL's default. Typed "db1" against known
        // "db1:6000" gives "pg:db1:6000". Typed "db1:5433" against known "db1" does not match.
        const int puertoConocido = k->puerto ? k->puerto : 5432;
        if (pedido->puerto && pedido->puerto != puertoConocido) continue;
        return QStringLiteral("pg:%1:%2").arg(k->host).arg(puertoConocido);
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- database

namespace {
const QString kEmpleadoActivo = QStringLiteral("select * from personal where bdstat=1 and bdno=?");
const QString kParametros = QStringLiteral("select * from parametros");

std::optional<EmpleadoAcceso> empleadoDe(const db::Recordset& r) {
    if (r.eof()) return std::nullopt;
    EmpleadoAcceso e;
    e.bdno = static_cast<qint32>(r.toInt(QStringLiteral("bdno")));
    e.bdcont = r.text(QStringLiteral("bdcont"));
    // A role the column cannot be read as becomes the default Rol.
    e.bdpues = rol::DeColumna(r.field(QStringLiteral("bdpues"))).value_or(Rol{});
    e.bdnomb = r.text(QStringLiteral("bdnomb"));
    e.bdplan = static_cast<qint32>(r.toInt(QStringLiteral("bdplan")));
    return e;
}

ParametrosVersion parametrosDe(const db::Recordset& r) {
    ParametrosVersion p;
    if (r.eof()) return p;
    p.avisoSwitch = r.field(QStringLiteral("bdavisoversQTA"));
    p.versionPrueba = r.field(QStringLiteral("bdverstestQTA"));
    p.avisoTexto = r.field(QStringLiteral("bdavisovers"));
    p.versionRequerida = r.field(QStringLiteral("bdversQTA"));
    return p;
}
}  // namespace

LecturaAcceso LeerAcceso(db::Connection& c, qint32 numero) {
    // The employee, the program's parameters and the server's clock in one round trip.
    const auto leido = c.batch({{kEmpleadoActivo, {numero}}, {kParametros, {}}, c.clockStatement()});
    return {empleadoDe(leido[0].rows), parametrosDe(leido[1].rows), db::Connection::clockFrom(leido[2].rows)};
}

void GuardarClaveEmpleado(db::Connection& c, qint32 numero, const QString& nueva) {
    c.exec(QStringLiteral("update personal set bdcont=? where bdno=?"), {hashClave(nueva), numero});
}

bool ParametrosVersion::hayAviso() const {
    // The switch must be non-Null with non-empty text, and the trial version must be greater than
    // the program's.
    return !avisoSwitch.isNull() && !avisoSwitch.toString().isEmpty() && VersionMayorQueLaDelPrograma(versionPrueba);
}

}  // namespace kelba
