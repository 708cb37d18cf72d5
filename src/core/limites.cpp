/*
 * Checks texts and amounts before a save and words each refusal. The Defecto functions return the
 * message or nullopt, and the Revisar functions throw that same message as ValorRechazado. A text
 * is checked for a NUL first, then for a hidden or unknown character through PrimerInvisible, then
 * for its length in code points. An amount is checked for its sign and then against the
 * NUMERIC(12,2) bound.
 */
#include "core/limites.h"

#include "core/caracteres.h"
#include "core/invisibles.h"

#include <QRegularExpression>

namespace kelba {

namespace {
QString nadaGrabado(const QString& campo, const QString& falta) {
    // Every refusal has the same shape: the field, then the defect, then the sentence that nothing
    // was recorded.
    return QStringLiteral("%1: %2. No se grabó nada.").arg(campo, falta);
}

// LF, CR and the Unicode line and paragraph separators all count as line breaks.
bool saltoDeLinea(char32_t c) { return c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029; }

// What the field holds that the screen does not show, or that the tables do
// not know, in the words of the start file's refusals.
std::optional<QString> defectoCaracteres(const QString& texto, Renglones renglones) {
    // In a several-line field, LF is passed as an allowed character. In a one-line field, nothing
    // is passed.
    const std::optional<InvisibleEnTexto> i =
        PrimerInvisible(texto, renglones == Renglones::Varios ? std::u32string_view(U"\n") : std::u32string_view());
    if (!i) return std::nullopt;
    const QString codigo = CodigoCaracter(i->caracter);
    // This is tested before the TAB and class cases, so that in a one-line field a reported break
    // is named as a line break.
    if (renglones == Renglones::Uno && saltoDeLinea(i->caracter))
        return QStringLiteral("tiene un salto de línea (%1), que este campo de un solo renglón no admite").arg(codigo);
    // A TAB is refused in either kind of field, and before the class switch.
    if (i->caracter == U'\t')
        return QStringLiteral("tiene un tabulador (%1), que no se imprime como el blanco que se ve: escriba blancos en su "
                              "lugar")
            .arg(codigo);
    // Control, C1 and format characters break out of the switch and share the generic message
    // below.
    switch (i->que.clase) {
    case ClaseInvisible::SinFigura:
        return QStringLiteral("tiene el carácter %1 (%2), que la pantalla no muestra o muestra como un recuadro y que "
                              "cambiaría lo que se imprime: bórrelo")
            .arg(codigo, QString::fromUtf8(i->que.que));
    case ClaseInvisible::Desconocido:
        return QStringLiteral("tiene el carácter %1, que no conocen las tablas de caracteres de este programa (Unicode "
                              "%2): puede ser de una versión de Unicode más nueva o un código que aún no tiene carácter, "
                              "y el programa no puede saber cómo se ve ni cómo se imprimiría: bórrelo")
            .arg(codigo, VersionUnicode());
    case ClaseInvisible::Control:
    case ClaseInvisible::ControlC1:
    case ClaseInvisible::Formato:
        break;
    }
    return QStringLiteral("tiene el carácter invisible %1 (de control o de formato), que la pantalla no muestra y que "
                          "cambiaría lo que se imprime: bórrelo")
        .arg(codigo);
}
}  // namespace

std::optional<QString> DefectoBusqueda(const QString& campo, const QString& texto) {
    if (texto.contains(QChar(0)))
        return nadaGrabado(campo, QStringLiteral("contiene un carácter nulo, que no puede grabarse"));
    return std::nullopt;
}

std::optional<QString> DefectoTexto(const QString& campo, const QString& texto, int largo, Renglones renglones) {
    // The NUL is checked first, so a text with both a NUL and another defect reports the NUL.
    if (auto nulo = DefectoBusqueda(campo, texto)) return nulo;
    if (auto caracter = defectoCaracteres(texto, renglones)) return nadaGrabado(campo, *caracter);
    // A column counts characters; a character outside the basic plane is one.
    const qsizetype n = texto.toUcs4().size();
    if (n > largo)
        return nadaGrabado(campo, QStringLiteral("admite a lo más %1 caracteres y tiene %2").arg(largo).arg(n));
    return std::nullopt;
}

std::optional<QString> DefectoImporte(const QString& campo, Money importe, bool positivo) {
    // A positive field refuses 0 before the bound is checked. Without positivo, 0 and negatives
    // within the bound pass.
    if (positivo && importe <= Money()) return nadaGrabado(campo, QStringLiteral("debe ser mayor que cero"));
    // The bound is symmetric: the limit is 999,999,999,999 centavos either way.
    if (importe.centavos() > kCentavosMaximosColumna || importe.centavos() < -kCentavosMaximosColumna)
        return nadaGrabado(campo, QStringLiteral("excede el máximo de $%1")
                                      .arg(Money::centavos(kCentavosMaximosColumna).formato(QStringLiteral("0,0.00"))));
    return std::nullopt;
}

std::optional<QString> DefectoImporteNoNegativo(const QString& campo, Money importe) {
    // The sign is refused first; only then does the bound check run.
    if (importe < Money()) return nadaGrabado(campo, QStringLiteral("no puede ser negativo"));
    return DefectoImporte(campo, importe);
}

std::optional<QString> DefectoImporteTecleado(const QString& campo, const QString& texto) {
    // Matches three or more digits after a point at the end, with trailing blanks allowed. "0.004"
    // is refused here, before Money::parse would round it to 0.00.
    static const QRegularExpression decimales(QStringLiteral("\\.\\d{3,}\\s*$"));
    if (decimales.match(texto).hasMatch()) return nadaGrabado(campo, QStringLiteral("admite a lo más dos decimales"));
    // A text that parse cannot read yields nullopt, so no defect is reported from here.
    if (const std::optional<Money> m = Money::parse(texto)) return DefectoImporte(campo, *m);
    return std::nullopt;
}

void RevisarTexto(const QString& campo, const QString& texto, int largo, Renglones renglones) {
    // Throws the exact message the matching Defecto function returns.
    if (const auto d = DefectoTexto(campo, texto, largo, renglones)) throw ValorRechazado(*d);
}

void RevisarBusqueda(const QString& campo, const QString& texto) {
    if (const auto d = DefectoBusqueda(campo, texto)) throw ValorRechazado(*d);
}

void RevisarImporte(const QString& campo, Money importe, bool positivo) {
    if (const auto d = DefectoImporte(campo, importe, positivo)) throw ValorRechazado(*d);
}

}  // namespace kelba
