#include "grades/calificacion.h"

#include "core/money.h"
#include "core/teclas.h"
#include "platform/db/db.h"

#include <QRegularExpression>

namespace kelba::grades {

namespace {

// Whole part digits beyond these make a number no grade can be; the value
// is then kept as "far above the scale".
constexpr int kDigitosEnteros = 6;
// Decimals beyond the second never change the rounding to one decimal.
constexpr int kDigitosDecimales = 6;
constexpr int kFueraDeTodo = 1000000000;

// Tenths of the number written as `entero` "." `fraccion` (digits only).
int decimasDe(const QString& entero, const QString& fraccion) {
    const QString e = entero.isEmpty() ? QStringLiteral("0") : entero;
    QString digitosEnteros = e;
    while (digitosEnteros.size() > 1 && digitosEnteros.startsWith(QLatin1Char('0'))) digitosEnteros.remove(0, 1);
    if (digitosEnteros.size() > kDigitosEnteros) return kFueraDeTodo;
    const QString f = fraccion.left(kDigitosDecimales);
    qint64 numerador = digitosEnteros.toLongLong();
    qint64 denominador = 1;
    for (const QChar ch : f) {
        numerador = numerador * 10 + ch.digitValue();
        denominador *= 10;
    }
    // numerador / denominador is the value; in tenths, halves away from zero.
    if (denominador == 1) return static_cast<int>(numerador * 10);
    return static_cast<int>(dividirRedondeoLejosDeCero(numerador, denominador / 10));
}

const QString kPalabras[] = {QStringLiteral("CERO"),  QStringLiteral("UNO"),   QStringLiteral("DOS"),
                             QStringLiteral("TRES"),  QStringLiteral("CUATRO"), QStringLiteral("CINCO"),
                             QStringLiteral("SEIS"),  QStringLiteral("SIETE"), QStringLiteral("OCHO"),
                             QStringLiteral("NUEVE"), QStringLiteral("DIEZ")};

}  // namespace

QString Calificacion::texto() const {
    const QString signo = d_ < 0 ? QStringLiteral("-") : QString();
    const int a = d_ < 0 ? -d_ : d_;
    return signo + QStringLiteral("%1.%2").arg(a / 10).arg(a % 10);
}

std::optional<Calificacion> CalificacionDeTexto(const QString& texto) {
    static const QRegularExpression re(QStringLiteral("^(\\d*)(?:\\.(\\d*))?$"));
    const QString t = texto.trimmed();
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch()) return std::nullopt;
    const QString entero = m.captured(1);
    const QString fraccion = m.captured(2);
    if (entero.isEmpty() && fraccion.isEmpty()) return std::nullopt;
    return Calificacion::decimas(decimasDe(entero, fraccion));
}

std::optional<Calificacion> CalificacionDeValor(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid()) return std::nullopt;
    // A stored grade has one decimal: its hundredths are whole tenths.
    return Calificacion::decimas(static_cast<int>(dividirRedondeoLejosDeCero(db::centavosFromVariant(valor), 10)));
}

QString gradeInWords(Calificacion c) {
    if (!c.enEscala()) return {};
    return kPalabras[c.decimas() / 10] + QStringLiteral(" PUNTO ") + kPalabras[c.decimas() % 10];
}

int TeclaCalificacion(int KeyAscii) {
    if (KeyAscii == ',') KeyAscii = '.';
    return SoloNumeros(KeyAscii);
}

bool FueraDeEscala(const QString& texto) {
    // Only digits and points reach the box, so the number is never below 0.
    static const QRegularExpression re(QStringLiteral("^\\s*0*(\\d*)(?:\\.(\\d*))?"));
    const QRegularExpressionMatch m = re.match(texto);
    const QString entero = m.captured(1);
    if (entero.size() > 2 || entero.toInt() > 10) return true;
    static const QRegularExpression noCero(QStringLiteral("[1-9]"));
    return entero.toInt() == 10 && m.captured(2).contains(noCero);
}

QString TextoAlSalir(const QString& texto) {
    if (texto.trimmed().isEmpty()) return Calificacion().texto();
    const std::optional<Calificacion> c = CalificacionDeTexto(texto);
    return c ? c->texto() : texto;
}

}  // namespace kelba::grades
