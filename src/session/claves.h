#pragma once
// Staff and supervisor passwords are kept as libsodium hashes (Argon2id with
// the interactive limits) and compared only through the hash.
#include <QString>

namespace kelba {

// The hash to store for a password. Throws std::runtime_error when libsodium
// cannot work (out of memory).
QString hashClave(const QString& clave);

// True when `clave` matches the stored hash. An empty password never matches,
// and neither does an empty (Null) or malformed hash.
bool verificarClave(const QString& clave, const QString& hash);

// Tests only: hashes made while this is on use libsodium's minimum limits,
// so that verifying them is quick. Verification follows whatever limits a
// stored hash names.
void setLimitesClaveMinimos(bool minimos);

// Room a hash needs in a text column.
inline constexpr int kLargoHashClave = 128;

}  // namespace kelba
