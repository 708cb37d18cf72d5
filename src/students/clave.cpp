/*
 * Builds and continues the student credential. PrefijoCredencial turns the start date and campus
 * into six digits, and ConsultaUltimaCredencial reads the highest credential already under that
 * prefix. UltimaSecuencia takes its last three characters and SiguienteSecuencia steps them, and
 * SiguienteCredencial runs these in that order on the caller's connection. ConsultaNombreDuplicado
 * separately builds the lookup of students with the same three names.
 */
#include "students/clave.h"

#include "platform/db/db.h"
#include "students/alumno.h"

#include <QRegularExpression>

namespace kelba {

namespace {

// Zero-pads to at least two digits, so 7 gives "07". Callers keep n below 100, so the result is
// always exactly two characters.
QString dosDigitos(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString sinBlancosFinales(const QString& s) {
    static const QRegularExpression blancos(QStringLiteral(" +$"));
    return QString(s).remove(blancos);
}

}  // namespace

QString PrefijoCredencial(const QDate& fechalta, int plantel) {
    if (!fechalta.isValid())
        throw ErrorCredencial(QStringLiteral("Falta la fecha de inicio de clases para formar la credencial."));
    // Rejected here because dosDigitos would give three characters for 100 and a minus sign for a
    // negative, breaking the six-digit prefix.
    if (plantel < 0 || plantel > 99)
        throw ErrorCredencial(
            QStringLiteral("El plantel %1 no cabe en la credencial (00 a 99).").arg(plantel));
    // For example, a year ending in 05, month 11 and campus 7 give "051107".
    return dosDigitos(fechalta.year() % 100) + dosDigitos(fechalta.month()) + dosDigitos(plantel);
}

QString UltimaSecuencia(const std::optional<QString>& credencialMasAlta) {
    if (!credencialMasAlta) return QStringLiteral("A00");
    const QString t = credencialMasAlta->trimmed();
    // A stored credential that is just the prefix counts as no sequence used yet.
    if (t.size() == 6) return QStringLiteral("A00");
    return t.right(3);
}

QString SiguienteSecuencia(const QString& ultima) {
    const auto entre = [](QChar c, char desde, char hasta) { return c >= QLatin1Char(desde) && c <= QLatin1Char(hasta); };
    const bool valida = ultima.size() == 3 && entre(ultima.at(0), 'A', 'Z') && entre(ultima.at(1), '0', '9') &&
                        entre(ultima.at(2), '0', '9');
    if (!valida)
        throw ErrorCredencial(QStringLiteral("La última credencial del mes termina en \"%1\", que no es una letra "
                                             "y dos dígitos; no se puede asignar la siguiente credencial.")
                                  .arg(ultima));
    const QChar letra = ultima.at(0);
    const int numero = ultima.mid(1).toInt();
    // The number comes from the last two digits, so "A42" reads as 42 and returns "A43".
    if (numero < 99) return letra + dosDigitos(numero + 1);
    if (letra == QLatin1Char('Z'))
        throw ErrorCredencial(
            QStringLiteral("Ya se asignaron todas las credenciales de este plantel para el mes de inicio de clases "
                           "(hasta la Z99); no se puede dar de alta otro alumno con esa fecha de inicio."));
    // After 99 the letter advances and the count restarts at 01, never 00. This makes Z99 the last
    // of 26 × 99 = 2574 credentials per prefix.
    return QChar(letra.unicode() + 1) + QStringLiteral("01");
}

ConsultaSql ConsultaUltimaCredencial(const QString& prefijo) {
    // The range lets the key's index find the prefix; the prefix itself is
    // six digits, so the next one bounds it.
    const QString siguiente = QStringLiteral("%1").arg(prefijo.toLongLong() + 1, 6, 10, QLatin1Char('0'));
    // Descending order with LIMIT 1 gives the highest credential. Because the sequence is a
    // capital letter then two digits, text order matches sequence order, so B01 sorts after A99.
    return {QStringLiteral("SELECT bdcred FROM alumnos WHERE bdcred >= ? AND bdcred < ? AND substr(bdcred,1,6) = ? "
                           "ORDER BY bdcred DESC LIMIT 1"),
            {prefijo, siguiente, prefijo}};
}

QString SiguienteCredencial(db::Connection& c, const QDate& fechalta, int plantel) {
    const QString prefijo = PrefijoCredencial(fechalta, plantel);
    const ConsultaSql q = ConsultaUltimaCredencial(prefijo);
    const db::Recordset rs = c.query(q.sql, q.valores);
    // No row means the prefix is unused, so the chain yields A00 and then A01.
    const std::optional<QString> masAlta =
        rs.eof() ? std::nullopt : std::optional<QString>(rs.text(QStringLiteral("bdcred")));
    return prefijo + SiguienteSecuencia(UltimaSecuencia(masAlta));
}

db::Statement ConsultaNombreDuplicado(const db::Connection& c, const QString& nombre, const QString& paterno,
                                      const QString& materno) {
    // Refused names throw here, before any statement is built.
    students::RevisarNombresTecleados(nombre, paterno, materno);
    // The central server compared names ignoring trailing blanks; so do we,
    // and with or without accents.
    return {QStringLiteral("select bdcred from alumnos where ") + students::sqlMismosNombres(c),
            students::NombresPlegados(sinBlancosFinales(nombre), sinBlancosFinales(paterno), sinBlancosFinales(materno)),
            true};
}

}  // namespace kelba
