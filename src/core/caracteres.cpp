#include "core/caracteres.h"

#include <stdexcept>
#include <string>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>

namespace kelba {

namespace {

using InstanciaNormal = const UNormalizer2* (*)(UErrorCode*);

// `texto` in the form `instancia` gives. ICU's tables are part of its
// library, so a failure here is one of memory, not of the text: the text
// was checked as UTF-8 before it got here, and a lone surrogate would be
// kept as it is.
QString normalizada(const QString& texto, InstanciaNormal instancia) {
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* forma = instancia(&error);
    if (U_FAILURE(error)) throw std::runtime_error(std::string("ICU: ") + u_errorName(error));
    const auto* fuente = reinterpret_cast<const UChar*>(texto.utf16());
    QString salida(texto.size() + texto.size() / 2 + 8, Qt::Uninitialized);
    int32_t largo = unorm2_normalize(forma, fuente, int32_t(texto.size()), reinterpret_cast<UChar*>(salida.data()),
                                     int32_t(salida.size()), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        error = U_ZERO_ERROR;
        salida.resize(largo);
        largo = unorm2_normalize(forma, fuente, int32_t(texto.size()), reinterpret_cast<UChar*>(salida.data()),
                                 int32_t(salida.size()), &error);
    }
    if (U_FAILURE(error)) throw std::runtime_error(std::string("ICU: ") + u_errorName(error));
    salida.resize(largo);
    return salida;
}

}  // namespace

QString VersionUnicode() {
    UVersionInfo v;
    u_getUnicodeVersion(v);
    // Unicode names its versions by two numbers, and a third only when it
    // is not 0 (15.0, 15.1, 4.0.1).
    QString texto = QStringLiteral("%1.%2").arg(v[0]).arg(v[1]);
    if (v[2] != 0) texto += QStringLiteral(".%1").arg(v[2]);
    return texto;
}

bool MarcaSobreLetra(char32_t c) {
    const int8_t k = u_charType(UChar32(c));
    return k == U_NON_SPACING_MARK || k == U_ENCLOSING_MARK;
}

QString FormaCompuesta(const QString& texto) { return normalizada(texto, unorm2_getNFCInstance); }

QString FormaDescompuesta(const QString& texto) { return normalizada(texto, unorm2_getNFDInstance); }

}  // namespace kelba
