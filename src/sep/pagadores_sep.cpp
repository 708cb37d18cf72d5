/*
 * Lists the SEP payers of an area in one query over `alumnos`, keeping the credentials that appear
 * in `sep` for that area and, with a prefix, only surnames that begin with it. The prefix is
 * checked first, then folded and escaped so it matches literally, and each row becomes a
 * credential with a name.
 */
#include "sep/pagadores_sep.h"

#include "core/acentos.h"
#include "core/limites.h"
#include "students/alumno.h"

namespace kelba::sep {

namespace {

// The prefix as a LIKE pattern with '!' as its escape character, folded as
// the surnames are: typed with or without accents it finds them alike.
QString patronDe(const QString& prefijo) {
    QString p;
    for (const QChar ch : PlegarNombre(prefijo)) {
        // Each wildcard, and the escape character itself, gets a '!' before it: a '_' in the
        // folded text becomes "!_" and matches only an underscore. The '%' appended at the end is
        // the pattern's one wildcard.
        if (ch == QLatin1Char('!') || ch == QLatin1Char('%') || ch == QLatin1Char('_')) p += QLatin1Char('!');
        p += ch;
    }
    return p + QLatin1Char('%');
}

QList<PagadorSEP> pagadoresDe(db::Recordset r) {
    QList<PagadorSEP> out;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        PagadorSEP p;
        p.credencial = r.text(QStringLiteral("bdcred")).trimmed();
        // The name is built only when the paternal surname is not NULL; otherwise it stays blank
        // and the credential still appears.
        if (!r.isNull(QStringLiteral("bdapat")))
            p.nombre = students::NombreCompleto(students::AlumnoDeFila(r));
        out.push_back(p);
    }
    return out;
}

}  // namespace

QList<PagadorSEP> BuscarPagadoresSEP(db::Connection& c, const QString& area, const std::optional<QString>& prefijo) {
    if (prefijo) RevisarBusqueda(QStringLiteral("Apellido paterno"), *prefijo);
    // The area is compared trimmed and in lower case, so " COM " finds rows stored as "com".
    const QString codigo = area.trimmed().toLower();
    if (!prefijo)
        return pagadoresDe(c.query(
            QStringLiteral("SELECT a.bdcred, a.bdapat, a.bdamat, a.bdnomb FROM alumnos a "
                           "WHERE a.bdcred IN (SELECT s.bdcred FROM sep s WHERE s.bdarea = ?) "
                           "ORDER BY COALESCE(a.bdapat, ''), COALESCE(a.bdamat, ''), COALESCE(a.bdnomb, ''), a.bdcred"),
            {codigo}));
    return pagadoresDe(c.query(
        QStringLiteral("SELECT a.bdcred, a.bdapat, a.bdamat, a.bdnomb FROM alumnos a "
                       "WHERE a.bdcred IN (SELECT s.bdcred FROM sep s WHERE s.bdarea = ?) AND ") +
            db::foldedName(QStringLiteral("a.bdapat")) +
            QStringLiteral(" LIKE ? ESCAPE '!' "
                           "ORDER BY COALESCE(a.bdapat, ''), COALESCE(a.bdamat, ''), COALESCE(a.bdnomb, ''), a.bdcred"),
        {codigo, patronDe(*prefijo)}));
}

}  // namespace kelba::sep
