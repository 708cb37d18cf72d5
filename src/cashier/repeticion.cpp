#include "cashier/repeticion.h"

#include "cashier/datos_obra.h"
#include "cashier/veredicto.h"
#include "platform/db/marks.h"
#include "session/dataaccess.h"
#include "session/textos_duda.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

namespace kelba::cashier {

namespace {

bool pregunta(const TipoObra& t) { return t.alRepetir == TipoObra::AlRepetir::Pregunta; }
// A person's charge: a walk-in's sale is told by its own question.
bool dePersona(const Obra& o) { return pregunta(o.tipo) && o.contenido.isEmpty() && !o.sujeto.clave.isEmpty(); }

// The yeses given to the question, each for one note of one work's kind and
// subject, while the press that gave them lasts (or, given outside any
// press, until that work's one call ends).
struct Respuestas {
    QMutex mutex;
    QSet<QString> si;
    int pulsaciones = 0;
};
Respuestas& respuestas() {
    static Respuestas r;
    return r;
}
QString prefijo(const Obra& o) { return o.tipo.clave + QLatin1Char('\n') + o.sujeto.clave + QLatin1Char('\n'); }

QJsonObject datosDeMarca(const QString& json) { return QJsonDocument::fromJson(json.toUtf8()).object(); }

// "a las 10:42", or "el 15/12/2026 a las 10:42" on another day than the
// session's: the moment the books keep with the save (none: nothing said).
QString cuando(const QJsonObject& datos, const QDate& hoy) {
    const QDateTime t = QDateTime::fromString(datos.value(kClaveMomento).toString(), Qt::ISODate);
    if (!t.isValid()) return {};
    const QString h = t.time().toString(QStringLiteral("HH:mm"));
    if (hoy.isValid() && t.date() != hoy)
        return QStringLiteral("el %1 a las %2").arg(t.date().toString(QStringLiteral("dd/MM/yyyy")), h);
    return QStringLiteral("a las %1").arg(h);
}

// The folio as the books give it: the mark's, its value put in where it came with the commit.
QString folioDe(const db::MarkRow& m) {
    if (!m.work.folio.contains(QLatin1String("%1"))) return m.work.folio;
    return m.value.isNull() ? QString() : m.work.folio.arg(m.value.toLongLong());
}

// What is charged now, named as a work ("el primer pago por $300.00"),
// where the window's words do not name it themselves.
QString loQueSeCobra(const Obra& o) {
    const QString t = o.trabajoTexto.trimmed();
    if (t.isEmpty()) return ObraDe(o);
    static const QRegularExpression articulo(QStringLiteral("^(el|la|los|las|un|una|unos|unas)\\s"));
    return articulo.match(t).hasMatch() ? t : o.tipo.nombre + QLatin1Char(' ') + t;
}

void quitar(const QString& marca) {
    if (const QString falla = diario::QuitarDicha(marca); !falla.isEmpty()) Avisar(falla, ui::Icon::Exclamation);
}

}  // namespace

void AnotarTrabajoYMomento(QJsonObject& datos, const Obra& o, const Estacion& e) {
    if (!o.trabajoTexto.trimmed().isEmpty()) datos.insert(kClaveTrabajoTexto, o.trabajoTexto.trimmed());
    if (e.fecha.isValid())
        datos.insert(kClaveMomento, QDateTime(e.fecha, e.hora.isValid() ? e.hora : QTime(0, 0)).toString(Qt::ISODate));
}

void AnotarDichaGrabada(const TipoObra& tipo, const QString& marca, const QString& sujeto, const QString& contenido,
                        const QString& que) {
    if (!pregunta(tipo) || !contenido.isEmpty() || sujeto.isEmpty()) return;
    // A journal that cannot keep it refuses the station's next save anyway,
    // saying why: nothing is charged past it unasked.
    diario::GuardarDicha(marca, QJsonObject{{QStringLiteral("marca"), marca},
                                            {QStringLiteral("obra"), tipo.clave},
                                            {QStringLiteral("sujeto"), sujeto},
                                            {QStringLiteral("que"), que}});
}

void DecirDichasIlegibles() {
    for (const diario::Apartada& a : diario::LeerDichas().apartadas) Avisar(diario::TextoDichaApartada(a), ui::Icon::Exclamation);
}

AntesDeRepetir PreguntarAntesDeRepetir(db::Connection& c, const Obra& o, const Estacion& e) {
    if (!dePersona(o)) return AntesDeRepetir::Seguir;
    const QString ahora = loQueSeCobra(o);
    const diario::Dichas notas = diario::LeerDichas();
    // A note that names no save may be this person's charge: said, set
    // aside, and nothing charged on this press.
    if (!notas.apartadas.isEmpty()) {
        QStringList t;
        for (const diario::Apartada& a : notas.apartadas) t << diario::TextoDichaApartada(a);
        Avisar(dudas::ConAparte(t.join(QStringLiteral("\n\n")), dudas::TextoNoSeCobroAdemas(ahora)), ui::Icon::Exclamation);
        return AntesDeRepetir::NoCobrar;
    }
    if (notas.marcas.isEmpty()) return AntesDeRepetir::Seguir;
    // What each note names is the books' (its kind, subject, words, folio
    // and moment): one round trip for them all.
    QList<db::MarkRow> filas;
    try {
        filas = db::markRowsOf(c.query(db::marksOf(notas.marcas)));
    } catch (const db::DbError& ex) {
        Avisar(dudas::SegunLaBase(c, dudas::TextoNoSeRevisoDicho(TextoError(ex), ahora)), ui::Icon::Exclamation);
        return AntesDeRepetir::NoCobrar;
    }
    QSet<QString> enLibros;
    QList<db::MarkRow> suyas;
    for (const db::MarkRow& m : filas) {
        enLibros << m.mark;
        if (m.work.kind == o.tipo.clave && m.work.subject == o.sujeto.clave) suyas << m;
    }
    // A note of a save the books do not hold names nothing (edited, or of
    // another database): it asks nothing and goes.
    for (const QString& m : notas.marcas)
        if (!enLibros.contains(m)) quitar(m);
    if (suyas.isEmpty()) return AntesDeRepetir::Seguir;
    // Those answered yes on this press are asked no more.
    bool respondida = false;
    {
        const QMutexLocker uno(&respuestas().mutex);
        suyas.removeIf([&](const db::MarkRow& m) {
            const bool si = respuestas().si.contains(prefijo(o) + m.mark);
            respondida = respondida || si;
            return si;
        });
    }
    // Each one still standing in the books, read in one flight: one undone
    // since (its receipt cancelled, its rows gone) is decided, and goes.
    QList<db::Statement> lecturas;
    QList<int> deLectura;
    QList<QJsonObject> datosDeSuyas;
    for (const db::MarkRow& m : suyas) {
        const QJsonObject& datos = datosDeSuyas.emplace_back(datosDeMarca(m.work.data));
        std::optional<db::Statement> s;
        if (o.tipo.vigente && !datos.isEmpty()) s = o.tipo.vigente(c, datos, m.mark);
        deLectura << (s ? int(lecturas.size()) : -1);
        if (s) lecturas << *s;
    }
    QList<db::StatementResult> leidas;
    try {
        if (!lecturas.isEmpty()) leidas = c.batch(lecturas);
    } catch (const db::DbError&) {
        leidas.clear();  // not read: each is asked as the books last said it
    }
    QStringList grabadas, marcas;
    for (int i = 0; i < suyas.size(); ++i) {
        const db::MarkRow& m = suyas[i];
        const int j = deLectura[i];
        if (j >= 0 && j < leidas.size() && EnLosLibrosDe(leidas[j].rows).estado != EnLosLibros::Estado::EnPie) {
            quitar(m.mark);
            continue;
        }
        // A save proven never recorded stands only by a row the books hold under its folio.
        if (m.state != 0 && (j < 0 || j >= leidas.size())) continue;
        const QJsonObject& datos = datosDeSuyas[i];
        const QString trabajo = datos::texto(datos, kClaveTrabajoTexto).value_or(QString()).trimmed();
        const QString que = !trabajo.isEmpty()        ? QStringLiteral("%1 (%2)").arg(ObraDe(o), trabajo)
                            : !m.work.what.isEmpty() ? m.work.what
                                                     : ObraDe(o);
        grabadas << dudas::TextoGrabadaAntes(que, folioDe(m), m.state == 0 ? cuando(datos, e.fecha) : QString());
        marcas << m.mark;
    }
    if (marcas.isEmpty()) return respondida ? AntesDeRepetir::Preguntado : AntesDeRepetir::Seguir;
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

void OlvidarDichasRespondidas(const Obra& o) {
    if (!pregunta(o.tipo)) return;
    QStringList marcas;
    {
        const QMutexLocker uno(&respuestas().mutex);
        const QString p = prefijo(o);
        for (const QString& k : respuestas().si)
            if (k.startsWith(p)) marcas << k.mid(p.size());
    }
    for (const QString& m : marcas) quitar(m);
}

void GastarRespuestas(const Obra& o) {
    const QMutexLocker uno(&respuestas().mutex);
    const QString p = prefijo(o);
    for (auto it = respuestas().si.begin(); it != respuestas().si.end();)
        it = it->startsWith(p) ? respuestas().si.erase(it) : std::next(it);
}

PulsacionDeCobro::PulsacionDeCobro() {
    const QMutexLocker uno(&respuestas().mutex);
    ++respuestas().pulsaciones;
}

PulsacionDeCobro::~PulsacionDeCobro() {
    const QMutexLocker uno(&respuestas().mutex);
    if (--respuestas().pulsaciones == 0) respuestas().si.clear();
}

}  // namespace kelba::cashier
