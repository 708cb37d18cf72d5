#include "platform/db/db.h"

#include "core/acentos.h"

// Names compared with or without their accents: the fold of core/acentos.h
// written in SQL, in the forms a query, an index and a view each need.
namespace kelba::db {

QString foldedName(const QString& expr) {
    return QStringLiteral("translate(%1, '%2', '%3')").arg(expr, kLetrasQuePliegan, kLetrasPlegadas);
}

QString exactNameFirst(const QString& expr) { return QStringLiteral("CASE WHEN %1 = ? THEN 0 ELSE 1 END").arg(expr); }

QString pickedByName(const QString& column, const QString& key) {
    return QStringLiteral("%1 = ? ORDER BY %2, %3 LIMIT 1").arg(foldedName(column), exactNameFirst(column), key);
}

QVariantList typedName(const QString& text) { return {PlegarNombre(text), text}; }

QString indexedFoldedName(const ConnectionSettings& s, const QString& expr) {
    if (s.backend == Backend::PostgreSQL) return foldedName(expr);
    QString out = expr;
    for (qsizetype i = 0; i < kLetrasQuePliegan.size(); ++i) {
        const QChar de = kLetrasQuePliegan.at(i);
        const QChar a = kLetrasPlegadas.at(i);
        // An ASCII letter folded to its capital is NOCASE's to compare.
        if (de.unicode() < 0x80 && a == de.toUpper()) continue;
        out = QStringLiteral("replace(%1, '%2', '%3')").arg(out, QString(de), QString(a));
    }
    return out + QStringLiteral(" COLLATE NOCASE");
}

QString Connection::indexedFoldedName(const QString& expr) const { return db::indexedFoldedName(settings_, expr); }

}  // namespace kelba::db
