/*
 * Maps key codes of the single-byte code page to characters and back, and builds the key filters
 * on that map. Each filter turns the code into its character with CaracterTecla and tests it. It
 * then keeps the code, sets it to 0, or sets it to 7. ConvertirMayusculas makes a round trip
 * through CodigoTecla, so a capital the page cannot write leaves the key unchanged. FiltroNombre
 * runs FiltroLetrasNombre first and then refuses its own symbols.
 */
#include "core/teclas.h"

namespace kelba {

namespace {
// Windows-1252 codes 0x80..0x9F (0 where the code page has no character);
// every other code is the Latin-1 character of the same number.
constexpr char16_t kAltos[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QChar CaracterTecla(int codigo) {
    if (codigo < 0 || codigo > 255) return {};
    // For codes 0x80..0x9F the character comes from the table; a zero entry gives a null QChar.
    // The filters below treat a null QChar as a key to leave alone or refuse.
    if (codigo >= 0x80 && codigo <= 0x9F) return kAltos[codigo - 0x80] ? QChar(kAltos[codigo - 0x80]) : QChar();
    return QChar(static_cast<char16_t>(codigo));
}

int CodigoTecla(QChar c) {
    const char16_t u = c.unicode();
    // Below 0x80, and from 0xA0 to 0xFF, the code equals the Unicode value. Any other character is
    // searched among the 32 table entries and gives 0x80 plus its index, or 0 when none matches.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] && kAltos[i] == u) return 0x80 + i;
    return 0;
}

int SoloNumeros(int KeyAscii) {
    if (KeyAscii == 13 || KeyAscii == 8) return KeyAscii;
    const QChar c = CaracterTecla(KeyAscii);
    // The KeyAscii > 0 test keeps code 0 from passing, because its character is null.
    if (KeyAscii > 0 && !c.isNull() && QStringLiteral("0123456789.").contains(c)) return KeyAscii;
    return 0;
}

bool TeclaDeDigitos(int& KeyAscii) {
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 13 || KeyAscii == 8) return true;
    KeyAscii = 7;
    return false;
}

int FiltrarTecla(const QString& permitidos, int KeyAscii) {
    if (KeyAscii == 8) return KeyAscii;
    const QChar c = CaracterTecla(KeyAscii);
    if (KeyAscii > 0 && !c.isNull() && permitidos.contains(c)) return KeyAscii;
    return 0;
}

bool TeclaFueraDePagina(int& KeyAscii) {
    if (KeyAscii >= 1 && KeyAscii <= 255) return false;
    KeyAscii = 7;
    return true;
}

void ConvertirMayusculas(int& KeyAscii) {
    const QChar c = CaracterTecla(KeyAscii);
    if (KeyAscii <= 0 || c.isNull()) return;
    // CodigoTecla gives 0 for a capital outside the page, and 0 is not written back, so the key
    // stays as typed rather than becoming no key. For example, ñ (0xF1) becomes Ñ (0xD1).
    const int mayuscula = CodigoTecla(c.toUpper());
    if (mayuscula != 0) KeyAscii = mayuscula;
}

void FiltroLetrasNombre(int& KeyAscii) {
    const QChar c = CaracterTecla(KeyAscii);
    if (KeyAscii > 0 && !c.isNull() && c.isDigit()) {
        KeyAscii = 0;
        return;
    }
    // Capitals are made before the refusal test, so a lowercase ä is caught as Ä.
    ConvertirMayusculas(KeyAscii);
    static const QString rechazadas = QStringLiteral("ÄËÏÖ¨´'");
    const QChar mayuscula = CaracterTecla(KeyAscii);
    // Codes below 32, such as Enter and Backspace, skip the test and reach the box's handler. A
    // digit already set to 0 also skips it.
    if (KeyAscii >= 32 && !mayuscula.isNull() && rechazadas.contains(mayuscula)) KeyAscii = 0;
}

void FiltroNombre(int& KeyAscii) {
    FiltroLetrasNombre(KeyAscii);
    static const QString simbolos = QStringLiteral("*-_+/!¡¿?()%$");
    const QChar c = CaracterTecla(KeyAscii);
    // This works on the code FiltroLetrasNombre left, so a key it refused (0) stays 0.
    if (KeyAscii >= 32 && !c.isNull() && simbolos.contains(c)) KeyAscii = 0;
}

}  // namespace kelba
