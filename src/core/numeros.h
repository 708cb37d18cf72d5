#pragma once
// Amounts and numbers written in Spanish words, for receipts, cash windows
// and the certificate of studies.
#include "core/money.h"

#include <QString>
#include <QStringList>

namespace kelba {

class cNum2Text {
public:
    cNum2Text();

    // The words of strNum (a number as text, with or without decimals and
    // thousands separators). Lo > 0 left-justifies the result in exactly Lo
    // characters. sMoneda/sCentimos are the singular unit names of the integer
    // and decimal parts ("peso", "centavo"; empty for none); SexoMoneda and
    // SexoCentimos are non-zero for masculine words, 0 for feminine ones.
    // A text that is not a number throws std::invalid_argument.
    QString Numero2Letra(const QString& strNum, int Lo = 0, int NumDecimales = 2,
                         const QString& sMoneda = QString(), const QString& sCentimos = QString(),
                         int SexoMoneda = 1, int SexoCentimos = 1);

    // The unit name for the number: unchanged when blank or when the number
    // is exactly 1, otherwise " names " with "s" after a vowel and "es" after
    // anything else (every word of the name when bCadaPalabra is true).
    QString Pluralizar(const QString& sNumero, const QString& sMoneda, bool bCadaPalabra = false) const;

    // The number text with "." as its decimal separator and without
    // thousands separators; hands back the decimal separator and the other one.
    // Never fails.
    QString ConvDecimal(const QString& strNum, QString& sDecimal, QString& sDecimalNo) const;
    QString ConvDecimal(const QString& strNum) const;

private:
    QString ConvertirEntero(const QString& sNumero, const QString& sufijo);
    void CargarPalabras();

    QString sufijo_;         // "" for un, "a" for una
    QString terminacion_;    // hundreds ending: "os" or "as"
    int sexoAnterior_ = 0;   // SexoMoneda of the last call
    QStringList unidades_, decenas_, centenas_, prefijosDecena_, irregulares_;
};

// The amount as the cashier windows show and print it:
// "(" + the words in capitals + " 00/100 M.N.)". `importe` is the text of an
// amount box; the centavos form is for amounts kept by the program.
QString ImporteConLetra(const QString& importe);
QString ImporteConLetraCentavos(qint64 centavos);
inline QString ImporteConLetra(Money m) { return ImporteConLetraCentavos(m.centavos()); }

}  // namespace kelba
