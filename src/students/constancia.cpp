/*
 * Fills the certificate's parameters from a credential, a date and a campus. It then hands them to
 * the report launcher, which opens the report, connects it, takes each named parameter and shows
 * the viewer.
 */
#include "students/constancia.h"

#include "core/formato.h"
#include "core/numeros.h"
#include "widgets/lanzador.h"

namespace kelba::students {

namespace {
// A number in words as the certificate writes it: no unit names, masculine.
QString enPalabras(cNum2Text& letras, int n) {
    return letras.Numero2Letra(QString::number(n), 0, 2, QString(), QString(), 1, 1).trimmed().toLower();
}
}  // namespace

ParametrosConstancia ParametrosDeConstancia(const QString& credencial, const QDate& fecha, int plantel) {
    cNum2Text letras;
    ParametrosConstancia p;
    p.cred = credencial;
    // The day and the year both go through the same number-to-words converter, while the month is
    // taken as a name.
    p.dia = enPalabras(letras, fecha.day());
    p.mes = nombreMes(fecha.month()).toLower();
    p.anyo = enPalabras(letras, fecha.year());
    p.plan = static_cast<qint16>(plantel);
    return p;
}

void LanzarConstancia(QWidget* ventana, const ParametrosConstancia& p) {
    LanzadorReporte l(ventana);
    l.AbrirReporte(kReporteConstancia);
    l.ConectarReporte();
    l.AsignarParametro(QStringLiteral("cred"), p.cred);
    l.AsignarParametro(QStringLiteral("dia"), p.dia);
    l.AsignarParametro(QStringLiteral("mes"), p.mes);
    l.AsignarParametro(QStringLiteral("anyo"), p.anyo);
    l.AsignarParametro(QStringLiteral("plan"), p.plan);
    l.MostrarReporte(kTituloConstancia);
}

}  // namespace kelba::students
