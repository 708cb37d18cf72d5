/*
 * Folds text one character at a time through the two paired letter tables. Searches a list by
 * exact spelling first, and only then by folded spelling.
 */
#include "core/acentos.h"

namespace kelba {

QString PlegarNombre(const QString& texto) {
    QString out = texto;
    for (QChar& ch : out) {
        const qsizetype i = kLetrasQuePliegan.indexOf(ch);
        if (i >= 0) ch = kLetrasPlegadas.at(i);
    }
    return out;
}

std::optional<qsizetype> PosicionDeNombre(const QStringList& nombres, const QString& buscado) {
    if (const qsizetype i = nombres.indexOf(buscado); i >= 0) return i;
    const QString clave = PlegarNombre(buscado);
    // Every entry is folded again on each call.
    for (qsizetype i = 0; i < nombres.size(); ++i)
        if (PlegarNombre(nombres.at(i)) == clave) return i;
    return std::nullopt;
}

}  // namespace kelba
