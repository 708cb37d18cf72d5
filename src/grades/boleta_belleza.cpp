#include "grades/boleta_belleza.h"

#include "grades/frmimpcali.h"
#include "platform/ui/ui.h"

namespace kelba::grades {

namespace {

QString palabra(QChar c) {
    static const char* const kDigitos[] = {"CERO", "UNO",  "DOS",  "TRES", "CUATRO",
                                           "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};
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
    const QString decimal =
        ultimo >= QLatin1Char('1') && ultimo <= QLatin1Char('9') ? palabra(ultimo) : QStringLiteral("CERO");
    return entero + QStringLiteral(" PUNTO ") + decimal;
}

bool ImprimirBoletaBelleza(const BoletaBelleza& a, VarianteBoleta variante, const QDate& fecha) {
    const bool captura = variante == VarianteBoleta::BellezaCaptura;
    if (captura) ui::MsgBox(kPrepareImpresora, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Prepare Impresora"));
    BoletaImpresa b;
    b.variante = captura ? VarianteBoleta::BellezaCaptura : VarianteBoleta::Belleza;
    b.credencial = a.credencial;
    b.alumno = a.alumno;
    b.carrera = a.carrera;
    b.horario = a.horario;
    b.fecha = fecha;
    b.textoClave = a.clave;
    b.nombreModulo = a.materia;
    b.textoCalificacion = a.calificacion;
    b.clase = a.clase;
    b.firmaProfesor = a.profesor;
    b.firmaDirector = a.director;
    try {
        ImprimirBoleta(b);
    } catch (const std::exception& e) {
        AvisarBoletaNoImpresa(e);
        return false;
    }
    if (captura)
        ui::MsgBox(kSeImprimioCalificacion, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("KELBA"));
    else
        ui::MsgBox(kSeMandoImpresion, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("AVISO"));
    return true;
}

}  // namespace kelba::grades
