#include "cashier/repeticion.h"

#include "cashier/veredicto.h"
#include "session/textos_duda.h"

#include <QJsonObject>
#include <QMutex>
#include <QSet>

namespace kelba::cashier {

namespace {

const QString kObra = QStringLiteral("obra");
const QString kSujeto = QStringLiteral("sujeto");
const QString kMarca = QStringLiteral("marca");
const QString kQue = QStringLiteral("que");
const QString kTrabajo = QStringLiteral("trabajoTexto");
const QString kFolio = QStringLiteral("folio");
const QString kFecha = QStringLiteral("fecha");
const QString kHora = QStringLiteral("hora");
const QString kDatos = QStringLiteral("datos");

bool pregunta(const TipoObra& t) { return t.alRepetir == TipoObra::AlRepetir::Pregunta; }
// A person's charge: a walk-in's sale is told by its own question.
bool dePersona(const Obra& o) { return pregunta(o.tipo) && o.contenido.isEmpty() && !o.sujeto.clave.isEmpty(); }

// The yeses this program's windows gave, each for one said save, until their one call ends.
struct Respuestas {
    QMutex mutex;
    QSet<QString> si;
};
Respuestas& respuestas() {
    static Respuestas r;
    return r;
}
QString prefijo(const Obra& o) {
    return QString::number(o.ventana) + QLatin1Char('\n') + o.tipo.clave + QLatin1Char('\n') + o.sujeto.clave +
           QLatin1Char('\n');
}

// "a las 10:42", or "el 15/12/2026 a las 10:42" on another day than the session's.
QString cuando(const QJsonObject& d, const QDate& hoy) {
    const QTime hora = QTime::fromString(d.value(kHora).toString(), QStringLiteral("HH:mm"));
    if (!hora.isValid()) return {};
    const QDate fecha = QDate::fromString(d.value(kFecha).toString(), Qt::ISODate);
    const QString h = hora.toString(QStringLiteral("HH:mm"));
    if (fecha.isValid() && hoy.isValid() && fecha != hoy)
        return QStringLiteral("el %1 a las %2").arg(fecha.toString(QStringLiteral("dd/MM/yyyy")), h);
    return QStringLiteral("a las %1").arg(h);
}

}  // namespace

void AnotarDichaGrabada(const TipoObra& tipo, const EntradaDiario& d, const QString& que, const QString& folio,
                        const QJsonObject& datos, bool conHora) {
    if (!pregunta(tipo) || !d.contenido.isEmpty() || d.sujeto.isEmpty()) return;
    QJsonObject o{{kObra, d.obra}, {kSujeto, d.sujeto},       {kMarca, d.marca},
                  {kQue, que},     {kTrabajo, d.trabajoTexto}, {kFolio, folio.contains(QLatin1String("%1")) ? QString() : folio}};
    if (!datos.isEmpty()) o.insert(kDatos, datos);
    const QDateTime t = d.servidor.isValid() ? d.servidor : d.equipo;
    if (conHora && t.isValid()) {
        o.insert(kFecha, t.date().toString(Qt::ISODate));
        o.insert(kHora, t.time().toString(QStringLiteral("HH:mm")));
    }
    // A journal that cannot keep it refuses the station's next save anyway,
    // saying why: nothing is charged past it unasked.
    diario::GuardarDicha(d.marca, o);
}

void OlvidarDichasGrabadas(const TipoObra& tipo) {
    if (!pregunta(tipo)) return;
    diario::QuitarDichas();
    const QMutexLocker uno(&respuestas().mutex);
    respuestas().si.clear();
}

// Whether the work said recorded still stands as the books read it now: one
// undone since (its receipt cancelled, its rows taken out) is nothing to repeat.
bool sigueGrabada(db::Connection& c, const TipoObra& tipo, const QJsonObject& d) {
    const QJsonObject datos = d.value(kDatos).toObject();
    if (!tipo.vigente || datos.isEmpty()) return true;
    try {
        const std::optional<db::Statement> s = tipo.vigente(c, datos, d.value(kMarca).toString());
        return !s || EnLosLibrosDe(c.query(*s)).estado == EnLosLibros::Estado::EnPie;
    } catch (const db::DbError&) {
        return true;  // not read: asked all the same
    }
}

AntesDeRepetir PreguntarAntesDeRepetir(db::Connection& c, const Obra& o, const Estacion& e) {
    if (!dePersona(o)) return AntesDeRepetir::Seguir;
    QList<QJsonObject> suyas;
    for (const QJsonObject& d : diario::Dichas())
        if (d.value(kObra).toString() == o.tipo.clave && d.value(kSujeto).toString() == o.sujeto.clave) suyas << d;
    if (suyas.isEmpty()) return AntesDeRepetir::Seguir;
    // Those its window said yes to in this call are asked no more; the rest
    // are read in the books outside the lock (a round trip each).
    bool respondida = false;
    {
        const QMutexLocker uno(&respuestas().mutex);
        suyas.removeIf([&](const QJsonObject& d) {
            const bool si = respuestas().si.contains(prefijo(o) + d.value(kMarca).toString());
            respondida = respondida || si;
            return si;
        });
    }
    QStringList grabadas, marcas;
    for (const QJsonObject& d : suyas) {
        if (!sigueGrabada(c, o.tipo, d)) continue;
        marcas << d.value(kMarca).toString();
        const QString trabajo = d.value(kTrabajo).toString().trimmed();
        const QString que = trabajo.isEmpty() ? d.value(kQue).toString() : QStringLiteral("%1 (%2)").arg(ObraDe(o), trabajo);
        grabadas << dudas::TextoGrabadaAntes(que, d.value(kFolio).toString(), cuando(d, e.fecha));
    }
    if (marcas.isEmpty()) return respondida ? AntesDeRepetir::Preguntado : AntesDeRepetir::Seguir;
    const QString ahora = o.trabajoTexto.isEmpty() ? ObraDe(o) : o.trabajoTexto;
    // Enter and Escape charge nothing: the operator may be repeating it.
    if (ui::MsgBox(dudas::TextoCobrarAdemas(grabadas, ahora), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("Aviso"), ui::DefaultButton::Second) != ui::Answer::Yes) {
        Avisar(dudas::TextoNoSeCobroAdemas(ahora));
        return AntesDeRepetir::NoCobrar;
    }
    const QMutexLocker uno(&respuestas().mutex);
    for (const QString& m : marcas) respuestas().si.insert(prefijo(o) + m);
    return AntesDeRepetir::Preguntado;
}

void GastarRespuestas(const Obra& o) {
    const QMutexLocker uno(&respuestas().mutex);
    const QString p = prefijo(o);
    for (auto it = respuestas().si.begin(); it != respuestas().si.end();)
        it = it->startsWith(p) ? respuestas().si.erase(it) : std::next(it);
}

}  // namespace kelba::cashier
