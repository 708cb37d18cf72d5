/*
 * Hashes passwords into libsodium's self-describing crypto_pwhash strings and checks passwords
 * against them. Both calls start libsodium lazily; a process-wide flag picks the minimum or
 * interactive cost limits for new hashes, while verification takes its limits from the stored
 * string.
 */
#include "session/claves.h"

#include <sodium.h>

#include <QByteArray>
#include <atomic>
#include <cstring>
#include <stdexcept>

namespace kelba {

static void iniciarSodium() {
    // A static local runs sodium_init once, and its result is kept, so every later call throws
    // again if it failed.
    static const int rc = sodium_init();
    if (rc < 0) throw std::runtime_error("No se pudo iniciar la biblioteca de cifrado.");
}

static std::atomic_bool g_minimos{false};

void setLimitesClaveMinimos(bool minimos) { g_minimos = minimos; }

QString hashClave(const QString& clave) {
    iniciarSodium();
    const QByteArray plano = clave.toUtf8();
    // The flag is read once, so both limits come from the same setting.
    const bool minimos = g_minimos;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plano.constData(), static_cast<unsigned long long>(plano.size()),
                          minimos ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          minimos ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("No hay memoria suficiente para cifrar la contraseña.");
    return QString::fromLatin1(out);
}

bool verificarClave(const QString& clave, const QString& hash) {
    if (clave.isEmpty() || hash.isEmpty()) return false;
    iniciarSodium();
    const QByteArray h = hash.toLatin1();
    // A hash that fills crypto_pwhash_STRBYTES leaves no room for the terminating zero that the
    // zero-filled buffer supplies, so it is refused.
    if (h.size() >= crypto_pwhash_STRBYTES) return false;
    char buf[crypto_pwhash_STRBYTES] = {};
    memcpy(buf, h.constData(), static_cast<size_t>(h.size()));
    const QByteArray plano = clave.toUtf8();
    return crypto_pwhash_str_verify(buf, plano.constData(), static_cast<unsigned long long>(plano.size())) == 0;
}

}  // namespace kelba
