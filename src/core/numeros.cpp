/*
 * Writes numbers in Spanish words for amounts printed in letters. Numero2Letra normalizes the
 * typed text, splits it into integer and decimal parts, and has ConvertirEntero spell each part in
 * groups of three digits. Currency words are added and pluralized by Pluralizar. Gender is state
 * on the object: sufijo_ chooses "un" or "una", and terminacion_ chooses the "-os" or "-as"
 * hundreds. The word tables are rebuilt whenever the stored "un" form no longer matches.
 * ImporteConLetra wraps all this for pesos, in capitals, with a fixed ending.
 */
#include "core/numeros.h"

#include "core/money.h"
#include "core/money.h"

#include <QRegularExpression>
#include <stdexcept>

namespace kelba {

namespace {

// Digits with at most one point and an optional sign: the only texts whose
// value is taken; anything else is not a number.
bool esNumero(const QString& t) {
    // Accepts "-3", "12." and ".5", but not "1,000" or "1e3".
    static const QRegularExpression re(QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)$"));
    return re.match(t).hasMatch();
}

[[noreturn]] void noEsNumero(const QString& t) {
    throw std::invalid_argument(
        QStringLiteral("El texto \"%1\" no es un número.").arg(t).toStdString());
}

double valorDe(const QString& texto) {
    const QString t = texto.trimmed();
    // An empty or blank text counts as 0 rather than throwing.
    if (t.isEmpty()) return 0;
    if (!esNumero(t)) noEsNumero(t);
    return t.toDouble();
}

QString sinBlancosFinales(QString s) {
    int n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    s.truncate(n);
    return s;
}

// A vowel ending adds "s", anything else adds "es": "peso" becomes "pesos", "real" becomes
// "reales". An empty word becomes "es".
QString plural(const QString& palabra) {
    static const QString vocales = QStringLiteral("aeiouAEIOU");
    if (!palabra.isEmpty() && vocales.contains(palabra.back())) return palabra + QLatin1Char('s');
    return palabra + QStringLiteral("es");
}

// "1,234" and "1,234,567.50": commas between groups of three digits are
// thousands separators, never the decimal point.
bool agrupaMiles(const QString& t) {
    // The whole text must be groups of three after a first group of one to three digits: "12,34"
    // does not match.
    static const QRegularExpression re(QStringLiteral("^[-+]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    return re.match(t).hasMatch();
}

}  // namespace

// Only sizes the tables. The still-empty unidades_[1] never equals "un" plus sufijo_, so the first
// ConvertirEntero loads the words. centenas_ has eleven slots; slot 10 is "cien", for exactly one
// hundred.
cNum2Text::cNum2Text()
    : sufijo_(QStringLiteral("a")), terminacion_(QStringLiteral("as")) {
    unidades_.resize(10);
    decenas_.resize(10);
    centenas_.resize(11);
    prefijosDecena_.resize(10);
    irregulares_.resize(16);
}

// Rebuilds every table from the current sufijo_ and terminacion_. "un" plus sufijo_ gives "un" or
// "una", and the hundreds take terminacion_ ("doscientos" or "doscientas").
void cNum2Text::CargarPalabras() {
    const QString& t = terminacion_;
    unidades_ = {QString(), QStringLiteral("un") + sufijo_, QStringLiteral("dos"), QStringLiteral("tres"),
                 QStringLiteral("cuatro"), QStringLiteral("cinco"), QStringLiteral("seis"),
                 QStringLiteral("siete"), QStringLiteral("ocho"), QStringLiteral("nueve")};
    decenas_ = {QString(), QStringLiteral("diez"), QStringLiteral("veinte"), QStringLiteral("treinta"),
                QStringLiteral("cuarenta"), QStringLiteral("cincuenta"), QStringLiteral("sesenta"),
                QStringLiteral("setenta"), QStringLiteral("ochenta"), QStringLiteral("noventa")};
    centenas_ = {QString(), QStringLiteral("ciento"), QStringLiteral("doscient") + t,
                 QStringLiteral("trescient") + t, QStringLiteral("cuatrocient") + t,
                 QStringLiteral("quinient") + t, QStringLiteral("seiscient") + t,
                 QStringLiteral("setecient") + t, QStringLiteral("ochocient") + t,
                 QStringLiteral("novecient") + t, QStringLiteral("cien")};
    prefijosDecena_ = {QString(), QStringLiteral("dieci"), QStringLiteral("veinti"),
                       QStringLiteral("treinta y "), QStringLiteral("cuarenta y "),
                       QStringLiteral("cincuenta y "), QStringLiteral("sesenta y "),
                       QStringLiteral("setenta y "), QStringLiteral("ochenta y "),
                       QStringLiteral("noventa y ")};
    // ConvertirEntero reads this table only for 11 to 15. The entries below keep the index equal
    // to the number.
    irregulares_ = {QString()};
    for (int i = 1; i <= 10; ++i) irregulares_ << QString::number(i);
    irregulares_ << QStringLiteral("once") << QStringLiteral("doce") << QStringLiteral("trece")
                << QStringLiteral("catorce") << QStringLiteral("quince");
}

QString cNum2Text::ConvDecimal(const QString& strNum, QString& sDecimal, QString& sDecimalNo) const {
    // Amounts are typed the Mexican way whatever the host's settings say.
    sDecimal = QStringLiteral(".");
    sDecimalNo = QStringLiteral(",");
    QString t = strNum.trimmed();
    // A leading comma is taken as the decimal point: ",5" becomes ".5".
    if (t.startsWith(sDecimalNo)) t.replace(0, 1, sDecimal);
    // A correct thousands grouping only loses its commas: "1,234.50" becomes "1234.50".
    if (agrupaMiles(t)) {
        t.remove(sDecimalNo);
        return t;
    }
    const int otros = t.count(sDecimalNo);
    if (otros == 1) {
        // A single comma is the decimal point unless a point is already there; in that case the
        // comma is dropped. "12,5" becomes "12.5", and "1,2.5" becomes "12.5".
        t.replace(sDecimalNo, t.contains(sDecimal) ? QStringLiteral(" ") : sDecimal);
    } else if (otros > 1) {
        // With several commas, the last becomes the point and the rest are removed: "1,23,45"
        // becomes "123.45".
        const int ultimo = t.lastIndexOf(sDecimalNo);
        for (int i = 0; i < t.size(); ++i)
            if (t.at(i) == sDecimalNo.at(0)) t[i] = i == ultimo ? sDecimal.at(0) : QLatin1Char(' ');
    }
    t.remove(QLatin1Char(' '));
    return t;
}

QString cNum2Text::ConvDecimal(const QString& strNum) const {
    QString d, o;
    return ConvDecimal(strNum, d, o);
}

QString cNum2Text::Pluralizar(const QString& sNumero, const QString& sMoneda, bool bCadaPalabra) const {
    if (sMoneda.trimmed().isEmpty()) return sMoneda;
    // Only a value of exactly 1 keeps the singular; valorDe throws on a text that is not a number.
    if (valorDe(sNumero) == 1) return sMoneda;
    // The result carries a blank on each side, so it sits between the number words and "con".
    if (!bCadaPalabra) return QLatin1Char(' ') + plural(sMoneda.trimmed()) + QLatin1Char(' ');
    // With bCadaPalabra, each word is pluralized: "peso mexicano" becomes "pesos mexicanos".
    QStringList palabras = sMoneda.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& p : palabras) p = plural(p);
    return QLatin1Char(' ') + palabras.join(QLatin1Char(' ')) + QLatin1Char(' ');
}

QString cNum2Text::ConvertirEntero(const QString& sNumero, const QString& sufijo) {
    QString t = sNumero.trimmed();
    if (t.isEmpty()) t = QStringLiteral("0");
    if (!esNumero(t)) noEsNumero(t);
    const bool negativo = t.startsWith(QLatin1Char('-'));
    QString digitos = t.section(QLatin1Char('.'), 0, 0);
    // Strips the sign and leading zeros; anything after the point is ignored here.
    digitos.remove(QRegularExpression(QStringLiteral("^[-+]?0*")));
    // Beyond twelve digits the groups below would silently drop the leading
    // ones and print a smaller amount.
    if (digitos.size() > 12)
        throw std::invalid_argument(
            QStringLiteral("El número %1 es demasiado grande para escribirlo con letra.").arg(t).toStdString());
    const qint64 a = digitos.isEmpty() ? 0 : digitos.toLongLong();

    // sufijo_ is swapped for this call and restored on both return paths, so the object's own
    // gender is kept.
    const QString guardado = sufijo_;
    sufijo_ = sufijo;
    const int L = sufijo_.size();
    // The tables are reloaded only when the stored "un" form differs: on a fresh object, after a
    // suffix change, or after Numero2Letra cleared it.
    if (unidades_.value(1).compare(QStringLiteral("un") + sufijo_, Qt::CaseInsensitive) != 0) CargarPalabras();
    if (a < 1) {
        sufijo_ = guardado;
        return QStringLiteral("cero");
    }

    // The number is padded to twelve digits and cut from the right: grupo[1] is units, [2]
    // thousands, [3] millions, [4] thousands of millions. 1234567 becomes "000001234567", which
    // gives 567, 234, 001, 000.
    const QString doce = QString::number(a).rightJustified(12, QLatin1Char('0'));
    const QString grupo[5] = {QString(), doce.mid(9, 3), doce.mid(6, 3), doce.mid(3, 3), doce.mid(0, 3)};
    const QString ceros = QStringLiteral("000");
    int n = 4;
    while (n > 1 && grupo[n] == ceros) --n;

    QString W;
    for (int i = 1; i <= n; ++i) {
        const QString& g = grupo[i];
        const int c = g.at(0).digitValue(), d = g.at(1).digitValue(), u = g.at(2).digitValue();
        const int e = d * 10 + u;
        QString decena, unidad;
        // Round tens use decenas_ (20 is "veinte"). 11 to 15 are irregular. Anything else is a
        // prefix plus a unit: 35 is "treinta y cinco", 21 is "veinti" plus "un", and 7 is an empty
        // prefix plus "siete".
        if (u == 0) {
            decena = decenas_[e / 10];
        } else if (e >= 11 && e <= 15) {
            decena = irregulares_[e];
        } else {
            unidad = unidades_[u];
            decena = prefijosDecena_[d];
        }
        // "cien" is used only for a group of exactly 100; 101 is "ciento uno".
        const QString centena = (c == 1 && g == QLatin1String("100")) ? centenas_[10] : centenas_[c];
        // Words are built from the lowest group up, with each group prepended.
        W = centena + QLatin1Char(' ') + decena + unidad + QLatin1Char(' ') + W;
        // " mil " is prepended after the units when the thousands group is nonzero, and after the
        // millions group when the top group is nonzero.
        if ((i == 1 && grupo[2] != ceros) || (i == 3 && grupo[4] != ceros)) W = QStringLiteral(" mil ") + W;
        // Placed while the thousands group is handled, so the millions words of the next group
        // land before it. 1,000,000 to 1,999,999 read "un millón".
        if (i == 2 && a > 999999)
            W = (a > 1999999 ? QStringLiteral(" millones ") : QStringLiteral("un millón ")) + W;
    }
    W = W.simplified();

    const QString uno = QStringLiteral("un") + sufijo_;
    // A millions group of "001" writes its own "un" or "una" before "un millón"; that duplicate is
    // cut.
    if (W.startsWith(uno + QStringLiteral(" un"), Qt::CaseInsensitive)) W = W.mid(L + 3);
    if (W.startsWith(QStringLiteral("un un"), Qt::CaseInsensitive)) W = W.mid(3);
    // A leading "un mil" or "una mil" becomes "mil": 1500 gives "mil quinientos".
    if (W.startsWith(uno + QStringLiteral(" mil "), Qt::CaseInsensitive) ||
        W.compare(uno + QStringLiteral(" mil"), Qt::CaseInsensitive) == 0)
        W = W.mid(L + 3);
    if (W.startsWith(QStringLiteral("un mil "), Qt::CaseInsensitive)) W = W.mid(3);

    // Hundreds followed later by " millones" switch to "-os"; feminine hundreds after the millions
    // word stay feminine. With feminine gender, 200,200,000 gives "doscientos millones doscientas
    // mil".
    if (sufijo_ == QLatin1String("a") && a > 1999999) {
        // Hundreds that count millions stay masculine: doscientos millones.
        for (;;) {
            const int p = W.indexOf(QStringLiteral("as "));
            if (p < 0 || W.indexOf(QStringLiteral(" millones"), p + 3) < 0) break;
            W.replace(p, 3, QStringLiteral("os "));
        }
        // Catches a hundreds word directly before "millones", which the loop above misses because
        // its search needs a blank before "millones".
        for (int p; (p = W.indexOf(QStringLiteral("as millones"))) >= 0;) W.replace(p, 2, QStringLiteral("os"));
        const int p = W.indexOf(QStringLiteral("una mill"));
        if (p >= 0) W.remove(p + 2, 1);
    }

    // Each pattern needs a following blank, so "veintiuna" is left as it is.
    W.replace(QStringLiteral("veintiun "), QStringLiteral("veintiún "));
    W.replace(QStringLiteral("veintidos "), QStringLiteral("veintidós "));
    W.replace(QStringLiteral("veintitres "), QStringLiteral("veintitrés "));
    W.replace(QStringLiteral("veintiseis "), QStringLiteral("veintiséis "));

    if (negativo) W = QStringLiteral("menos ") + W;
    sufijo_ = guardado;
    return W.trimmed();
}

QString cNum2Text::Numero2Letra(const QString& strNum, int Lo, int NumDecimales, const QString& sMoneda,
                                const QString& sCentimos, int SexoMoneda, int SexoCentimos) {
    // The centavos have their own gender, applied only when they are spelled.
    const QString terminacionCentimos = SexoCentimos != 0 ? QStringLiteral("os") : QStringLiteral("as");
    // A nonzero SexoMoneda is masculine (no suffix, "-os"); zero is feminine.
    if (SexoMoneda != 0) {
        sufijo_.clear();
        terminacion_ = QStringLiteral("os");
    } else {
        sufijo_ = QStringLiteral("a");
        terminacion_ = QStringLiteral("as");
    }
    // Clearing the stored "un" makes ConvertirEntero's check fail, so CargarPalabras also rebuilds
    // the hundreds with the new terminacion_.
    if (SexoMoneda != sexoAnterior_) {
        unidades_[1].clear();
        sexoAnterior_ = SexoMoneda;
    }
    // A unit word is wrapped in blanks; an empty one becomes a single blank.
    auto unidad = [](const QString& s) {
        const QString t = s.trimmed();
        return t.isEmpty() ? QStringLiteral(" ") : QLatin1Char(' ') + t + QLatin1Char(' ');
    };
    QString moneda = unidad(sMoneda);
    QString centimos = unidad(sCentimos);
    auto enBlanco = [](const QString& s) { return s.trimmed().isEmpty(); };

    const QString texto = ConvDecimal(strNum);
    // After normalizing, anything that is not a number throws with the text as typed. An empty
    // text passes and is spelled "cero".
    if (!texto.isEmpty() && !esNumero(texto)) noEsNumero(strNum.trimmed());
    const int p = texto.indexOf(QLatin1Char('.'));

    QString resultado;
    if (p < 0) {
        if (!enBlanco(moneda)) moneda = Pluralizar(texto, moneda);
        resultado = ConvertirEntero(texto, sufijo_) + moneda;
    } else {
        const QString entero = texto.left(p);
        // The decimals are padded or cut to NumDecimales without rounding: "12.5" gives "50", and
        // "12.345" gives "34".
        const QString decimales = (texto.mid(p + 1) + QString(NumDecimales, QLatin1Char('0'))).left(NumDecimales);
        // Zero decimals drop the "con" part, so "12.00" reads like "12".
        if (valorDe(decimales) >= 1) {
            if (!enBlanco(moneda)) moneda = Pluralizar(entero, moneda);
            const QString palabrasEntero = ConvertirEntero(entero, sufijo_);
            if (!enBlanco(centimos)) centimos = Pluralizar(decimales, centimos);
            // terminacion_ is switched to the centavos' gender before they are spelled; the next
            // call sets it again from SexoMoneda.
            terminacion_ = terminacionCentimos;
            const QString palabrasDecimales =
                ConvertirEntero(decimales, SexoCentimos != 0 ? QString() : QStringLiteral("a"));
            // For "12.50" with "peso" and "centavo": "doce pesos con cincuenta centavos".
            resultado = palabrasEntero + moneda + QStringLiteral("con ") + palabrasDecimales + centimos;
        } else {
            if (!enBlanco(moneda)) moneda = Pluralizar(entero, moneda);
            resultado = ConvertirEntero(entero, sufijo_) + moneda;
        }
    }
    resultado = sinBlancosFinales(resultado);
    // A positive Lo pads with blanks to Lo characters and truncates a longer text.
    if (Lo > 0) resultado = resultado.leftJustified(Lo, QLatin1Char(' '), true);
    return resultado;
}

// Masculine pesos and centavos with two decimals, in capitals, with " 00/100 M.N.)" appended as
// fixed text. "12.50" gives "(DOCE PESOS CON CINCUENTA CENTAVOS 00/100 M.N.)".
QString ImporteConLetra(const QString& importe) {
    cNum2Text conv;
    return QLatin1Char('(') +
           conv.Numero2Letra(importe, 0, 2, QStringLiteral("peso"), QStringLiteral("centavo"), 1, 1).toUpper() +
           QStringLiteral(" 00/100 M.N.)");
}

// Goes through decimal(), so the text always has a point and two decimals: 1250 becomes "12.50".
QString ImporteConLetraCentavos(qint64 centavos) {
    return ImporteConLetra(Money::centavos(centavos).decimal());
}

}  // namespace kelba
