#pragma once
// Names compared with or without their accents: the stored names mix "MARÍA"
// and "MARIA", and a person typing one to find it may write either. Both
// sides of a comparison are folded alike: the letters in capitals, Á É Í Ó Ú
// and Ü without their accent, ñ as Ñ. Ñ stays a letter of its own (NUÑEZ is
// not NUNEZ), and every other character compares as it is, so the fold needs
// no locale and gives the same text on every server. The SQL form of the same
// fold, for a column, is `db::foldedName` (platform/db/db.h), built from the
// two strings below so that both sides keep one table.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace kelba {

// The letters the fold changes, each at the position of what it becomes in
// kLetrasPlegadas (constants, so that statements built at start-up can use
// them).
inline constexpr QStringView kLetrasQuePliegan = u"abcdefghijklmnopqrstuvwxyzñáéíóúüÁÉÍÓÚÜ";
inline constexpr QStringView kLetrasPlegadas = u"ABCDEFGHIJKLMNOPQRSTUVWXYZÑAEIOUUAEIOUU";
static_assert(kLetrasQuePliegan.size() == kLetrasPlegadas.size());

// The typed text folded, as `db::foldedName` folds a column: bind this.
QString PlegarNombre(const QString& texto);

// The position of `buscado` in `nombres`: the first spelt exactly as typed,
// else the first that is the same name with or without accents (so a name
// that was always found by its exact spelling still finds the same entry).
std::optional<qsizetype> PosicionDeNombre(const QStringList& nombres, const QString& buscado);

}  // namespace kelba
