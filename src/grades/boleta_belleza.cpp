/*
 * Turns a beauty grade text into words for the card, character by character: the whole part comes
 * from the text's length and first character, and the decimal from its last character. It never
 * parses the text as a number.
 */
#include "grades/boleta_belleza.h"

namespace kelba::grades {

namespace {

QString palabra(QChar c) {
    static const char* const kDigitos[] = {"CERO", "UNO",  "DOS",  "TRES", "CUATRO",
                                           "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};
    // A character that is not a digit, such as "." or "-", gives an empty word.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    return QString::fromLatin1(kDigitos[c.unicode() - '0']);
}

}  // namespace

QString CalificacionEnLetras(const QString& calificacion) {
    const QString t = calificacion.trimmed();
    QString entero;
    if (t.size() == 4)
        entero = QStringLiteral("DIEZ");
    else if (t.size() == 3)
        entero = palabra(t.at(0));
    const QChar ultimo = t.isEmpty() ? QChar() : t.back();
    // A last character of "0" and one that is not a digit both read CERO, so "9.0" gives NUEVE
    // PUNTO CERO.
    const QString decimal =
        ultimo >= QLatin1Char('1') && ultimo <= QLatin1Char('9') ? palabra(ultimo) : QStringLiteral("CERO");
    return entero + QStringLiteral(" PUNTO ") + decimal;
}

}  // namespace kelba::grades
