#include "cashier/grabar_obra.h"

#include "cashier/envio.h"
#include "cashier/repeticion.h"
#include "cashier/resumen_venta.h"
#include "cashier/veredicto.h"
#include "core/negativa.h"
#include "platform/db/marks.h"
#include "platform/print/print.h"
#include "session/dataaccess.h"
#include "session/diario.h"
#include "session/dudas_propias.h"
#include "session/estacion.h"

#include <QDateTime>
#include <utility>

namespace kelba::db {
// The one call's key to a save's transaction (save.h), made here alone, once,
// as the program starts.
class KeyOfTheCall {
public:
    static const SaveKey& key() {
        static const SaveKey k(SaveKey::Kind::TheCall);
        return k;
    }
};
namespace {
[[maybe_unused]] const SaveKey& kLaLlamada = KeyOfTheCall::key();
}  // namespace
}  // namespace kelba::db

namespace kelba::cashier {

namespace {

using Final = Desenlace<std::any>;

QStringList nombres(const QList<PapelEnDuda>& papeles) {
    QStringList n;
    for (const PapelEnDuda& p : papeles) n << p.nombre;
    return n;
}

// The work not done now, in the operator's words where the window gave them.
QString obraConTrabajo(const Obra& o) {
    return o.trabajoTexto.isEmpty() ? ObraDe(o) : QStringLiteral("%1 (%2)").arg(ObraDe(o), o.trabajoTexto);
}

// The window at a save's work: the same kind and subject.
bool enSuObra(const EntradaDiario& d, const Obra& o) { return d.obra == o.tipo.clave && d.sujeto == o.sujeto.clave; }
// The window that made this program's own save, by its identity alone.
// A save of no window (the admin tool's, the weekly pass's) is its program's
// own: that program's next save of no window tells it.
bool deEstaVentana(const std::optional<dudas::Propia>& p, const Obra& o) { return p && p->ventana == o.ventana; }
// This program's own save of another window that still lives: that window
// tells it (and counts it), no other.
bool deOtraVentanaViva(const std::optional<dudas::Propia>& p, const Obra& o) {
    return p && !deEstaVentana(p, o) && dudas::VentanaViva(p->ventana);
}

// Where the subject is no one person (a walk-in's sale), the work is the sale
// rung, and only that same work waits for it or is told as it; a person's
// works wait for each other, his standing being one.
bool deMostrador(const Obra& o) { return !o.contenido.isEmpty(); }
// The same work: what the operator asked (a sale rung, by its capture) and
// what it holds. A capture whose content changed, whatever changed it, is
// another sale; the cash received, its change and its time are no part of it.
bool mismoTrabajo(const QString& trabajo, const QString& contenido, const Obra& o) {
    return trabajo == o.trabajo && contenido == o.contenido;
}
bool retenidaPor(const QString& sujeto, const QString& trabajo, const QString& contenido, bool mostrador, const Obra& o) {
    if (mostrador || deMostrador(o)) return !o.trabajo.isEmpty() && mismoTrabajo(trabajo, contenido, o);
    return !o.sujeto.clave.isEmpty() && sujeto == o.sujeto.clave;
}

// The journal's entry taken out once its verdict is said (`dicha`; else
// kept in the books alone); a removal that failed is said, and this program
// does not say that save again.
void quitarDicha(const db::Connection& c, diario::Asiento& a, bool dicha = true) {
    if (const QString falla = a.Quitar(); !falla.isEmpty()) {
        dudas::RecordarDicha(a.entrada().marca);
        Avisar(dudas::SegunLaBase(c, dudas::TextoNoSeQuito(falla, dicha)), ui::Icon::Exclamation);
    }
}

// The journal could not keep the save before its commit: nothing was sent to commit.
struct DiarioNoEscrito : std::runtime_error {
    explicit DiarioNoEscrito(const QString& t) : std::runtime_error(t.toStdString()), texto(t) {}
    QString texto;
};

// Whether the connection can still carry a save: one the server closed
// meanwhile (known without a round trip) is opened again. False only for one
// that was open, was closed by the server and cannot be opened again (one
// never opened fails in the words that said so when it did not open).
bool conexionViva(db::Connection& c) {
    if (!c.isOpen() || !c.knownClosed()) return true;
    const db::ConnectionSettings s = c.settings();
    c.close();
    c.clearErrors();
    return c.open(s);
}

// What programs killed in a save's step or body left, said once by the
// reading that took it out: nothing of it was sent to commit.
void decirAbandonadas(const diario::Lectura& l) {
    for (const diario::Abandonada& a : l.abandonadas) {
        const std::optional<TipoObra> tipo = TipoObraDe(a.obra);
        Avisar(dudas::TextoNuncaEnviada(a.que, tipo ? tipo->repetir : QString()), ui::Icon::Exclamation);
    }
}

QString textoSinConexion(const db::Connection& c, const Obra& o) {
    return dudas::SegunLaBase(c, QStringLiteral("Se perdió la conexión con el servidor y no se pudo volver a abrir. No se grabó %1; intenta "
                          "de nuevo cuando haya conexión con el servidor.")
                              .arg(ObraDe(o)));
}

}  // namespace

// The call's steps, reachable from nowhere but here: the settling of the
// journal, the save with its entry, and what becomes of a failure.
class Llamada {
public:
    static Final grabar(db::Connection& c, const Estacion& e, const Obra& o,
                        const std::function<db::detail::AnyCommit(db::SaveTx&)>& cuerpo);
    static Final saldarAntes(db::Connection& c, const Estacion& e, const Obra& o);
    static TrasLasDudas saldarAntesDeCobrar(db::Connection& c, const Estacion& e, const Obra& o, QList<std::any>* halladas);
    static TrasLasDudas saldarAlBuscar(db::Connection& c, const Estacion& e, const Obra& o, QList<std::any>* halladas);
    static void saldarAlEntrar(db::Connection& c, const Estacion& e);

private:
    // What the settling ends in: Grabada, nothing stands in the way.
    static Final negada(const QString& palabras) {
        Final f;
        f.fin = Fin::NoGrabada;
        f.palabras_ = palabras;
        return f;
    }
    static Final apartada(const QString& palabras) {
        Final f = negada(palabras);
        f.apartada_ = true;
        return f;
    }
    static Final seguir() {
        Final f;
        f.fin = Fin::Grabada;
        return f;
    }
    static Final saldar(db::Connection& c, const Estacion& e, const Obra& o, bool conTrabajo, const QString& propia,
                        bool soloSujeto = false);
    static Final saldarSinLaPropia(db::Connection& c, const Estacion& e, const Obra& o, const QString& propia);
    static std::optional<Final> propiasSaldadasEnOtraParte(db::Connection& c, const Obra& o, bool conTrabajo,
                                                           const diario::Lectura& lectura, Final& f);
    static std::optional<Final> tomarUna(db::Connection& c, const Obra& o, bool conTrabajo, const EntradaDiario& leida,
                                         Final& f);
    static std::optional<Final> tomada(db::Connection& c, const Obra& o, bool conTrabajo, diario::Asiento& asiento,
                                       Final& f);
    static std::optional<Final> saldarUna(db::Connection& c, const Obra& o, bool conTrabajo, diario::Asiento& asiento,
                                          const TipoObra& tipo, Final& f);
    static Final trasFalla(const Obra& o, const std::exception& ex);
    static std::optional<Final> revisado(const Obra& o);
    static Final correr(db::Connection& c, const Obra& o, const std::function<db::detail::AnyCommit(db::SaveTx&)>& cuerpo,
                        std::shared_ptr<diario::Asiento> asiento, const EntradaDiario& entrada);
    static EntradaDiario entradaDe(const Estacion& e, const Obra& o);
};

// ---- the settling of the journal --------------------------------------------

// This program's own saves in doubt at this window's work that something
// else settled meanwhile (another window, another program of the station):
// told here, from the books, before any cash. A window that read the
// subject reads him again (Releer), whatever the verdict; one that read
// nothing and finds this same work recorded goes on as after it, nothing
// written (YaGrabada); else it goes on. A recorded one is counted.
std::optional<Final> Llamada::propiasSaldadasEnOtraParte(db::Connection& c, const Obra& o, bool conTrabajo,
                                                          const diario::Lectura& lectura, Final& f) {
    for (const EntradaDiario& propia : dudas::Propias()) {
        const std::optional<dudas::Propia> suya = dudas::PropiaDe(propia.marca);
        if (!deEstaVentana(suya, o)) continue;
        const bool sigue = std::any_of(lectura.entradas.begin(), lectura.entradas.end(),
                                       [&](const EntradaDiario& d) { return d.marca == propia.marca; });
        if (sigue) continue;
        const db::MarkLook m = db::lookForMark(c.settings(), propia.marca, propia.proceso,
                                               [&](const db::Connection&) { return suya ? suya->lecturas : QList<db::Statement>{}; });
        if (m.outcome != db::MarkLook::Outcome::Recorded && m.outcome != db::MarkLook::Outcome::NotRecorded)
            continue;  // told once the books answer
        dudas::OlvidarPropia(propia.marca);
        const bool grabada = m.outcome == db::MarkLook::Outcome::Recorded;
        const bool misma = conTrabajo && enSuObra(propia, o) && mismoTrabajo(propia.trabajo, propia.contenido, o);
        QString folio = m.work.what.isEmpty() ? propia.folio : m.work.folio;
        if (folio.contains(QLatin1String("%1")))
            folio = m.rows.value(0).rows.value(0, 0).isNull() ? QString() : folio.arg(m.rows.value(0).rows.value(0, 0).toLongLong());
        std::optional<std::any> valor;
        if (grabada && suya && suya->resultado) {
            try {
                valor = suya->resultado(m.rows);
            } catch (const std::exception&) {
                // Told and counted as said; its result could not be built.
            }
        }
        const bool releer = o.leeAlSujeto && propia.sujeto == o.sujeto.clave;
        Avisar(dudas::SegunLaBase(c, dudas::ConAparte(dudas::TextoRevisadaEnOtraParte(
                                                      m.work.what.isEmpty() ? propia.que : m.work.what, grabada, folio,
                                                      nombres(propia.papeles) +
                                                          (suya ? suya->papelesDespues : QStringList{})),
                                                  releer ? dudas::TextoNoSeGraboAhora(obraConTrabajo(o), true) : QString())),
               ui::Icon::Exclamation);
        if (grabada) {
            f.movio_ = true;
            if (const std::optional<TipoObra> tipo = TipoObraDe(m.work.kind.isEmpty() ? propia.obra : m.work.kind))
                AnotarDichaGrabada(*tipo, propia.marca, m.work.subject.isEmpty() ? propia.sujeto : m.work.subject,
                                   propia.contenido, m.work.what.isEmpty() ? propia.que : m.work.what);
        }
        if (grabada && misma && !releer) {
            Final y;
            y.fin = Fin::YaGrabada;
            y.halladas = f.halladas;
            y.valor = valor;
            y.papelesFuera = true;
            y.movio_ = true;
            return y;
        }
        if (valor) f.halladas << *valor;
        if (releer) f.fin = Fin::Releer;
    }
    return std::nullopt;
}

// One save of the journal taken to settle it (its lock), or why this press stops.
std::optional<Final> Llamada::tomarUna(db::Connection& c, const Obra& o, bool conTrabajo, const EntradaDiario& leida,
                                       Final& f) {
    const bool retenida = retenidaPor(leida.sujeto, leida.trabajo, leida.contenido, !leida.contenido.isEmpty(), o);
    // Another live window of this program left it in doubt: that window says
    // it. This work waits for it only where it would rest on it (the same
    // person, the same sale), and nothing is charged meanwhile.
    if (deOtraVentanaViva(dudas::PropiaDe(leida.marca), o)) {
        if (!retenida) return std::nullopt;
        return negada(dudas::TextoEnOtraVentana(leida.que, ObraDe(o)));
    }
    // This program's own doubt, held since its answer was lost: told here,
    // from its file as it reads now, under the lock it keeps.
    if (const std::optional<dudas::Propia> propia = dudas::PropiaDe(leida.marca); propia && propia->asiento) {
        const std::shared_ptr<diario::Asiento> retenido = propia->asiento;
        QString porQue;
        switch (retenido->Releer(&porQue)) {
        case diario::Asiento::Releida::YaNoEsta: return std::nullopt;
        case diario::Asiento::Releida::Ilegible: {
            dudas::OlvidarPropia(leida.marca);
            const diario::Apartada a = diario::Apartar(std::move(*retenido), porQue);
            return apartada(dudas::ConNoSeGrabo(diario::TextoApartada(a), ObraDe(o), true));
        }
        case diario::Asiento::Releida::Bien: break;
        }
        return tomada(c, o, conTrabajo, *retenido, f);
    }
    diario::Toma toma = diario::Tomar(leida.marca);
    if (std::holds_alternative<diario::YaNoEsta>(toma)) return std::nullopt;
    if (const auto* ocupada = std::get_if<diario::Ocupada>(&toma)) {
        // Another live program writes or settles it: its to say. This work
        // waits only where it would rest on it, and never for a save this
        // same program runs meanwhile (another window's, its papers not sent
        // yet). A doubt that program keeps is its to tell while it runs.
        if (!retenida || ocupada->propia) return std::nullopt;
        return negada(leida.perdida ? dudas::TextoEnOtroPrograma(leida.que, ocupada->quien, ObraDe(o))
                                    : dudas::TextoOcupada(leida.que, ocupada->quien, ObraDe(o)));
    }
    if (const auto* sin = std::get_if<diario::SinCandado>(&toma))
        return negada(dudas::TextoCarpetaSinCandado(sin->razon, ObraDe(o)));
    if (const auto* aparte = std::get_if<diario::Apartada>(&toma))
        return apartada(dudas::SegunLaBase(c, dudas::ConNoSeGrabo(diario::TextoApartada(*aparte), ObraDe(o), true)));
    diario::Asiento asiento = std::move(std::get<diario::Asiento>(toma));
    return tomada(c, o, conTrabajo, asiento, f);
}

// A save of the journal this program holds now, settled.
std::optional<Final> Llamada::tomada(db::Connection& c, const Obra& o, bool conTrabajo, diario::Asiento& asiento,
                                     Final& f) {
    const EntradaDiario d = asiento.entrada();
    const std::optional<TipoObra> tipo = TipoObraDe(d.obra);
    // Only a kind this program does not know is set aside: data edited by
    // hand but readable are looked for by the mark, and the books hold.
    const QString razon =
        !tipo ? QStringLiteral("es de un tipo de grabación que este programa no conoce (\"%1\")").arg(d.obra) : QString();
    if (!razon.isEmpty()) {
        dudas::OlvidarPropia(d.marca);
        const diario::Apartada a = diario::Apartar(std::move(asiento), razon);
        return apartada(dudas::SegunLaBase(c, dudas::ConNoSeGrabo(diario::TextoApartada(a), ObraDe(o), true)));
    }
    return saldarUna(c, o, conTrabajo, asiento, *tipo, f);
}

// One save of the journal, its verdict from the books said once, and what
// becomes of this work after it.
std::optional<Final> Llamada::saldarUna(db::Connection& c, const Obra& o, bool conTrabajo, diario::Asiento& asiento,
                                        const TipoObra& tipo, Final& f) {
    const EntradaDiario d = asiento.entrada();
    const Revision r = RevisarEnLosLibros(c, d, tipo);
    // Whose work it is, as the books hold it where they say.
    const bool otraEnLosLibros = !r.sujeto.isEmpty() && (r.sujeto != d.sujeto || r.obra != d.obra);
    const bool mismoSujeto = (otraEnLosLibros ? r.sujeto : d.sujeto) == o.sujeto.clave;
    bool misma = !otraEnLosLibros && conTrabajo && enSuObra(d, o) && mismoTrabajo(d.trabajo, d.contenido, o);
    const auto segun = [&](const QString& t) {
        return dudas::SegunLaBase(c, d.enviada && !d.perdida ? dudas::PorCierre(t, d.respondida) : t);
    };
    switch (r.veredicto) {
    case Veredicto::SinServidor: return negada(segun(dudas::TextoSinServidor(d.que, misma ? QString() : ObraDe(o))));
    case Veredicto::SinPrueba: return negada(segun(dudas::TextoSinPrueba(d.que, misma ? QString() : ObraDe(o))));
    case Veredicto::Rechazada: return negada(segun(dudas::TextoRevisionRechazada(d.que, r.rechazo, ObraDe(o))));
    case Veredicto::OtraBase: {
        dudas::OlvidarPropia(d.marca);
        const diario::Apartada a = diario::Apartar(
            std::move(asiento), QStringLiteral("se grabó en otra base de datos que la que usa ahora esta estación"));
        return apartada(dudas::SegunLaBase(c, dudas::ConNoSeGrabo(diario::TextoApartada(a), ObraDe(o), true)));
    }
    case Veredicto::YaDicha:
        // Said before (its entry could not be taken out then): never again.
        dudas::OlvidarPropia(d.marca);
        quitarDicha(c, asiento);
        return std::nullopt;
    default: break;
    }
    const std::optional<dudas::Propia> propia = dudas::PropiaDe(d.marca);
    // The same content rung into other rows by another run of the program
    // (the counter's sale rung again after a restart): the window asks
    // whether it is the same sale. This run's own save rang its own rows.
    // Its default, and Escape's, is the answer that records nothing. It tells
    // the verdict, with its true cause: whatever the answer, not told again.
    bool enLaPregunta = false;
    if (!misma && !otraEnLosLibros && !propia && conTrabajo && enSuObra(d, o) && !o.contenido.isEmpty() &&
        d.contenido == o.contenido && r.veredicto == Veredicto::Esta) {
        misma = ui::MsgBox(segun(TextoEsLaMisma(tipo, r.que, r.folio, r.datos.isEmpty() ? d.datos : r.datos)),
                           ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Aviso"), ui::DefaultButton::First,
                           ui::Escape::Default) == ui::Answer::Yes;
        enLaPregunta = true;
    }
    const dudas::Resultado resultado = propia ? propia->resultado : dudas::Resultado{};
    // Told here: by the window that made it, or, that window gone, by this
    // press (another live window's is never taken here: tomarUna).
    const bool suya = deEstaVentana(propia, o);
    dudas::OlvidarPropia(d.marca);
    if (misma && r.veredicto == Veredicto::Esta) {
        // The same work: the window goes on as after it, its paper printed
        // now or, without one, by the window from that save's result; a kind
        // that draws its paper from the books has it drawn by the verdict, as
        // wherever else it is told (one paper for one work), and the window
        // prints none. Taken for it on the operator's word, the sale on
        // screen is said not recorded now, and how to record it as another.
        const bool papelDeLaVentana = resultado && !tipo.papelDeLibros;
        DecirVeredicto(c, tipo, d, r, d.repetir, papelDeLaVentana,
                       enLaPregunta ? TextoLaMismaNoSeGraboAhora(tipo, r.folio) : QString(),
                       propia ? propia->papelesDespues : QStringList{}, enLaPregunta);
        quitarDicha(c, asiento);
        Final y;
        y.fin = Fin::YaGrabada;
        y.halladas = f.halladas;
        y.movio_ = true;
        y.papelesFuera = !papelDeLaVentana;
        if (resultado) y.valor = resultado(r.hallado);
        return y;
    }
    if (resultado && r.veredicto == Veredicto::Esta && suya) {
        try {
            f.halladas << resultado(r.hallado);
        } catch (const std::exception&) {
            // Found, said and printed; its result could not be built.
        }
    }
    if (misma && (r.veredicto == Veredicto::NoEsta)) {
        // Told before it is done again, as its words promised (with what
        // the window asks to say of the earlier one); the window's own steps
        // and its save say the rest. The books keep it said.
        DecirVeredicto(c, tipo, d, r, o.siNoEstaba, false);
        quitarDicha(c, asiento);
        return std::nullopt;
    }
    // What the window read of the subject no longer holds: it reads him
    // again, and nothing of this work is written or charged now.
    const bool aReleer = misma || (mismoSujeto && o.leeAlSujeto && r.veredicto != Veredicto::NoEsta);
    // An earlier walk-in's sale said, and this press records the one on
    // screen: the operator is told that this one is the next customer's.
    const bool otroCliente = !aReleer && deMostrador(o) && !d.contenido.isEmpty() && d.obra == o.tipo.clave;
    DecirVeredicto(c, tipo, d, r, d.repetir, false,
                   aReleer       ? dudas::TextoNoSeGraboAhora(obraConTrabajo(o), o.leeAlSujeto)
                   : otroCliente ? TextoAhoraSeGrabaLaOtra(o.tipo)
                                 : QString(), {}, enLaPregunta);
    if (r.veredicto != Veredicto::NoEsta) f.movio_ = true;
    quitarDicha(c, asiento);
    if (aReleer) f.fin = Fin::Releer;
    return std::nullopt;
}

// Every save of the station's journal settled before this work (`conTrabajo`
// false: what the operator asks is not known whole yet, so no save is taken
// for this same work). Grabada: nothing stands in the way.
Final Llamada::saldar(db::Connection& c, const Estacion&, const Obra& o, bool conTrabajo, const QString& propia,
                      bool soloSujeto) {
    Final f = seguir();
    if (c.isOpen()) AnotarDichasPendientes(c);
    const diario::Lectura lectura = diario::Leer();
    decirAbandonadas(lectura);
    if (lectura.fallaCarpeta) return negada(dudas::ConNoSeGrabo(*lectura.fallaCarpeta, ObraDe(o)));
    // A file of the journal that could not be read: said, and this press stops.
    if (!lectura.apartadas.isEmpty()) {
        QStringList t;
        for (const diario::Apartada& a : lectura.apartadas) t << diario::TextoApartada(a);
        return negada(dudas::SegunLaBase(c, dudas::ConNoSeGrabo(t.join(QStringLiteral("\n\n")), ObraDe(o), true)));
    }
    // The same subject in another live program's step or body now: its to
    // finish, and this work waits, naming that program.
    for (const diario::EnCurso& otro : lectura.enCurso)
        if (!soloSujeto && !otro.propia && otro.marca != propia && retenidaPor(otro.sujeto, otro.trabajo, otro.contenido, otro.mostrador, o))
            return negada(dudas::TextoOcupada(otro.que, otro.quien, ObraDe(o)));
    if (std::optional<Final> fin = propiasSaldadasEnOtraParte(c, o, conTrabajo, lectura, f)) return *fin;
    for (const EntradaDiario& leida : lectura.entradas) {
        if (dudas::YaDicha(leida.marca) || leida.marca == propia) continue;
        if (soloSujeto && leida.sujeto != o.sujeto.clave) continue;
        if (std::optional<Final> fin = tomarUna(c, o, conTrabajo, leida, f)) {
            if (fin->fin == Fin::YaGrabada) return *fin;
            fin->halladas = f.halladas;
            return *fin;
        }
    }
    return f;
}

// The journal settled, a failure of its own said as the save's.
Final Llamada::saldarSinLaPropia(db::Connection& c, const Estacion& e, const Obra& o, const QString& propia) {
    try {
        return saldar(c, e, o, true, propia);
    } catch (const std::exception& ex) {
        Final f = trasFalla(o, ex);
        f.falla = std::current_exception();
        return f;
    }
}

// ---- the save ----------------------------------------------------------------

Final Llamada::trasFalla(const Obra& o, const std::exception& ex) {
    Final f;
    if (const auto* n = dynamic_cast<const Negativa*>(&ex)) {
        f.palabras_ = n->texto();
        return f;
    }
    if (const auto* hecho = dynamic_cast<const db::FailedAfterCommit*>(&ex)) {
        // Committed with its mark: recorded, whatever failed after it. Its
        // documents were drawn before the commit and are good.
        QString causa;
        try {
            std::rethrow_exception(hecho->cause);
        } catch (const std::exception& x) {
            causa = TextoError(x);
        } catch (...) {
            causa = QStringLiteral("un error desconocido");
        }
        QStringList papeles;
        for (const Papel& p : o.papeles)
            if (p.impresora && p.impresora->hasContent()) papeles << p.nombre;
        // A folio that came with the commit's flight is not known here.
        const QString folio = hecho->folio().contains(QLatin1String("%1")) ? QString() : hecho->folio();
        Avisar(dudas::TextoGrabadaConFalla(hecho->work(), folio, causa, papeles), ui::Icon::Exclamation);
        for (const Papel& p : o.papeles)
            if (p.impresora && p.impresora->hasContent())
                EnviarPapelGuardado(folio.isEmpty() ? hecho->work() : QStringLiteral("%1 con el folio %2").arg(hecho->work(), folio),
                                    PapelEnDuda{p.nombre, p.impresora->document()});
        f.fin = Fin::YaGrabada;
        f.dichas_ = true;
        return f;
    }
    f.dichas_ = YaAvisada(ex);
    f.palabras_ = TextoFallaGrabacion(o.noSeGrabo, ex);
    if (!o.tras.isEmpty()) f.palabras_ += QLatin1Char('\n') + o.tras;
    // A failure of the save itself, whose boxes the window's rule quotes:
    // they are shown whole, never shortened because the failure's own words
    // also say that nothing was recorded (those are said in their place).
    if (!o.cajas.isEmpty() && !db::commitInDoubt(ex)) {
        f.cajas_ = o.cajas;
        f.razon_ = TextoError(ex);
        if (!o.tras.isEmpty()) f.cajas_ << Caja{o.tras, o.cajas.last().icono, o.cajas.last().titulo};
    }
    return f;
}

EntradaDiario Llamada::entradaDe(const Estacion& e, const Obra& o) {
    EntradaDiario entrada;
    entrada.marca = db::newSaveMark();
    entrada.estacion = e.pc;
    entrada.obra = o.tipo.clave;
    entrada.sujeto = o.sujeto.clave;
    entrada.trabajo = o.trabajo;
    entrada.trabajoTexto = o.trabajoTexto;
    entrada.contenido = o.contenido;
    entrada.que = ObraDe(o);
    entrada.repetir = o.tipo.repetir;
    entrada.sinPapel = o.sinPapel;
    entrada.equipo = QDateTime::currentDateTime();
    if (e.fecha.isValid()) entrada.servidor = QDateTime(e.fecha, e.hora.isValid() ? e.hora : QTime(0, 0));
    return entrada;
}

// The body run, its entry written whole before its COMMIT, and its outcome:
// the entry held by the outcome until it and its papers are gone, kept in
// the journal for a doubt, taken out for a failure.
Final Llamada::correr(db::Connection& c, const Obra& o, const std::function<db::detail::AnyCommit(db::SaveTx&)>& cuerpo,
                      std::shared_ptr<diario::Asiento> asiento, const EntradaDiario& entrada) {
    const db::Ahead ahead{entrada.marca,
                          [&](const db::CommitInfo& i) {
                              EntradaDiario completa = entrada;
                              completa.enviada = true;
                              completa.que = i.what;
                              completa.folio = i.folio;
                              completa.datos = i.data;
                              completa.base = i.databaseId.isEmpty() ? kPrefijoEnlaceBase + db::linkKey(c.settings())
                                                                     : i.databaseId;
                              completa.proceso = i.process;
                              for (const Papel& p : o.papeles)
                                  if (p.impresora && p.impresora->hasContent())
                                      completa.papeles << PapelEnDuda{p.nombre, p.impresora->document()};
                              if (const QString falla = asiento->Escribir(completa); !falla.isEmpty())
                                  throw DiarioNoEscrito(falla);
                          },
                          o.tipo.clave, o.sujeto.clave, o.tipo.valorDeMarca};
    // A walk-in's sale keeps with its data what the operator would know it by.
    const auto conResumen = [&](db::SaveTx& t) {
        db::detail::AnyCommit k = cuerpo(t);
        if (o.resumen) k.data.insert(kClaveResumen, ResumenEnDatos(*o.resumen, entrada.servidor.isValid() ? entrada.servidor
                                                                                                 : entrada.equipo));
        return k;
    };
    Final f;
    try {
        f.valor = db::SaveRun::runAny(db::KeyOfTheCall::key(), c, ahead, conResumen);
        f.fin = Fin::Grabada;
        // Its answer known: a program closed before its papers went out is
        // told as one that knew it recorded.
        asiento->MarcarRespondida();
        f.entrada_ = asiento;
        // This person's charge said recorded, charged besides now: decided.
        OlvidarDichasRespondidas(o);
        return f;
    } catch (const DiarioNoEscrito& x) {
        f.palabras_ = dudas::ConNoSeGrabo(x.texto, ObraDe(o));
        f.falla = std::current_exception();
    } catch (const std::exception& ex) {
        const auto* db = dynamic_cast<const db::DbError*>(&ex);
        if (db && db->commitInDoubt() && db->doubt) {
            // Its entry stays in the journal, whole since before the commit,
            // now kept as an answer lost and said (its papers not printed):
            // a program killed before it knew its answer leaves no such word.
            EntradaDiario guardada = asiento->entrada();
            guardada.perdida = true;
            if (!asiento->Escribir(guardada).isEmpty()) guardada.perdida = false;
            // Held while this program runs: told by it alone meanwhile.
            dudas::RecordarPropia(guardada, {db->doubt->result, db->doubt->lookups, o.ventana, o.papelesDespues,
                                             std::make_shared<diario::Asiento>(std::move(*asiento).Retener())});
            f.fin = Fin::EnDuda;
            f.palabras_ = dudas::SegunLaBase(
                c, dudas::TextoEnDuda(guardada.que, guardada.folio, nombres(guardada.papeles) + o.papelesDespues,
                                      o.tipo.alRepetir == TipoObra::AlRepetir::Pregunta && o.contenido.isEmpty()));
            f.falla = std::current_exception();
            return f;
        }
        f = trasFalla(o, ex);
        f.falla = std::current_exception();
        // Recorded, and said and printed by trasFalla: it goes after that.
    }
    // The answer came (or nothing was sent to commit): the save leaves the journal.
    if (const QString falla = asiento->Quitar(); !falla.isEmpty()) {
        dudas::RecordarDicha(entrada.marca);
        const QString aviso = dudas::SegunLaBase(c, dudas::TextoNoSeQuito(falla));
        if (f.fin == Fin::YaGrabada)
            Avisar(aviso, ui::Icon::Exclamation);
        else
            f.palabras_ += QStringLiteral("\n\n") + aviso;
    }
    return f;
}

// What was typed, refused as the body would refuse it, before anything else.
std::optional<Final> Llamada::revisado(const Obra& o) {
    if (!o.revisar) return std::nullopt;
    try {
        o.revisar();
    } catch (const std::exception& ex) {
        Final f = trasFalla(o, ex);
        f.falla = std::current_exception();
        return f;
    }
    return std::nullopt;
}

Final Llamada::grabar(db::Connection& c, const Estacion& e, const Obra& o,
                      const std::function<db::detail::AnyCommit(db::SaveTx&)>& cuerpo) {
    // A kind this program saves is one it registered at its start.
    if (!TipoObraDe(o.tipo.clave))
        return negada(QStringLiteral("El programa no tiene registrado el tipo de grabación \"%1\"; no se grabó %2.")
                          .arg(o.tipo.clave, ObraDe(o)));
    if (std::optional<Final> r = revisado(o)) return *r;
    // The journal settled first; then the save's lock taken, the journal
    // able to keep it, before anything is asked (a journal that cannot keep
    // it refuses the save before any cash is taken); then the window's step;
    // then (the journal read again: another program of the station may have
    // left a save meanwhile) the save.
    Final saldada = saldarSinLaPropia(c, e, o, {});
    if (saldada.fin != Fin::Grabada) return saldada;
    QList<std::any> halladas = saldada.halladas;
    // A charge of this person said recorded here (perhaps just now): the
    // operator may be repeating it, and says so before anything is asked.
    const struct Gastar {
        const Obra& o;
        ~Gastar() { GastarRespuestas(o); }
    } gastar{o};
    const AntesDeRepetir repetir = c.isOpen() ? PreguntarAntesDeRepetir(c, o, e) : AntesDeRepetir::Seguir;
    if (repetir == AntesDeRepetir::NoCobrar) {
        Final f;
        f.fin = Fin::Desistida;
        f.halladas = halladas;
        return f;
    }
    const EntradaDiario entrada = entradaDe(e, o);
    std::variant<diario::Asiento, QString> abierto = diario::Abrir(entrada);
    if (const QString* falla = std::get_if<QString>(&abierto)) return negada(dudas::ConNoSeGrabo(*falla, ObraDe(o)));
    // Held by the outcome of a save recorded until its papers are out; its
    // entry leaves the journal when the last holder goes.
    // (It may go after the call, its connection with it: it keeps how the words name the database.)
    const bool conServidor = c.hasServer();
    std::shared_ptr<diario::Asiento> asiento(new diario::Asiento(std::move(std::get<diario::Asiento>(abierto))),
                                             [conServidor](diario::Asiento* a) {
                                                 if (const QString falla = a->Quitar(); !falla.isEmpty()) {
                                                     dudas::RecordarDicha(a->entrada().marca);
                                                     Avisar(dudas::SegunLaBase(conServidor, dudas::TextoNoSeQuito(falla)),
                                                            ui::Icon::Exclamation);
                                                 }
                                                 delete a;
                                             });
    const auto conHalladas = [&](Final f) {
        f.halladas = halladas + f.halladas;
        return f;
    };
    // A connection the server closed meanwhile is opened again before
    // anything is asked; one that cannot be is said so, and nothing asked.
    if (!conexionViva(c)) return conHalladas(negada(textoSinConexion(c, o)));
    // Nothing is asked for a save that cannot reach the server: it fails at
    // once, in the words of the connection that did not open.
    if ((o.antes || o.confirmar) && c.isOpen()) {
        // The window's confirmation, unless the operator just said to charge
        // this one besides one recorded; then its step (its cash dialog).
        if ((o.confirmar && repetir != AntesDeRepetir::Preguntado && !o.confirmar()) || (o.antes && !o.antes())) {
            Final f;
            f.fin = Fin::Desistida;
            return conHalladas(f);
        }
        saldada = saldarSinLaPropia(c, e, o, entrada.marca);
        halladas << saldada.halladas;
        saldada.halladas.clear();
        if (saldada.fin != Fin::Grabada) return conHalladas(saldada);
    }
    // Who takes the money is kept with the save's data, in the books: a
    // paper printed again later names him where it has no line for him.
    const auto conCajero = [&](db::SaveTx& t) {
        db::detail::AnyCommit k = cuerpo(t);
        if (!e.nombre.trimmed().isEmpty()) k.data.insert(kClaveCajero, e.nombre.trimmed());
        AnotarTrabajoYMomento(k.data, o, e);
        return k;
    };
    return conHalladas(correr(c, o, conCajero, std::move(asiento), entrada));
}

Final Llamada::saldarAntes(db::Connection& c, const Estacion& e, const Obra& o) {
    if (std::optional<Final> r = revisado(o)) return *r;
    Final f = saldarSinLaPropia(c, e, o, {});
    // Before a dialog that takes cash: a journal that could not keep the
    // save refuses it now, not once the cash is taken.
    if (f.fin == Fin::Grabada)
        if (const QString falla = diario::ComprobarEscritura(); !falla.isEmpty())
            return negada(dudas::ConNoSeGrabo(falla, ObraDe(o)));
    if (f.fin == Fin::Grabada && c.isOpen() && PreguntarAntesDeRepetir(c, o, e) == AntesDeRepetir::NoCobrar) {
        Final d;
        d.fin = Fin::Desistida;
        d.halladas = f.halladas;
        return d;
    }
    return f;
}

TrasLasDudas Llamada::saldarAntesDeCobrar(db::Connection& c, const Estacion& e, const Obra& o,
                                          QList<std::any>* halladas) {
    Final a;
    try {
        a = saldar(c, e, o, false, {});
        if (halladas) *halladas << a.halladas;
    } catch (const std::exception& ex) {
        const Final f = trasFalla(o, ex);
        MostrarPalabras(Fin::NoGrabada, f.palabras_, f.dichas_, ui::Icon::Critical, QStringLiteral("¡Error!"), {}, {});
        return TrasLasDudas::Detener;
    }
    if (a.fin == Fin::Grabada)
        if (const QString falla = diario::ComprobarEscritura(); !falla.isEmpty()) {
            MostrarPalabras(Fin::NoGrabada, dudas::ConNoSeGrabo(falla, ObraDe(o)), false, ui::Icon::Exclamation,
                            QStringLiteral("Aviso"), {}, {});
            return TrasLasDudas::Detener;
        }
    switch (a.fin) {
    case Fin::Grabada:
        // A connection the server closed meanwhile takes no cash.
        if (!conexionViva(c)) {
            MostrarPalabras(Fin::NoGrabada, textoSinConexion(c, o), false, ui::Icon::Exclamation, QStringLiteral("Aviso"), {},
                            {});
            return TrasLasDudas::Detener;
        }
        // The operator may be repeating a charge said recorded: asked before the cash.
        if (PreguntarAntesDeRepetir(c, o, e) == AntesDeRepetir::NoCobrar) return TrasLasDudas::Detener;
        return TrasLasDudas::Seguir;
    case Fin::NoGrabada:
        MostrarPalabras(Fin::NoGrabada, a.palabras_, false, ui::Icon::Exclamation, QStringLiteral("Aviso"), {}, {});
        return TrasLasDudas::Detener;
    default: break;
    }
    return TrasLasDudas::Releer;
}

TrasLasDudas Llamada::saldarAlBuscar(db::Connection& c, const Estacion& e, const Obra& o, QList<std::any>* halladas) {
    Obra buscada = o;
    buscada.leeAlSujeto = false;  // he is read after it: nothing of his is "not done now"
    // Nothing was asked of him yet: where nothing can be told, nothing of his is recorded now.
    buscada.tipo.nombre = QStringLiteral("nada");
    Final a;
    try {
        a = saldar(c, e, buscada, false, {}, true);
        if (halladas) *halladas << a.halladas;
    } catch (const std::exception& ex) {
        const Final f = trasFalla(buscada, ex);
        MostrarPalabras(Fin::NoGrabada, f.palabras_, f.dichas_, ui::Icon::Critical, QStringLiteral("¡Error!"), {}, {});
        return TrasLasDudas::Detener;
    }
    if (a.fin == Fin::NoGrabada) {
        MostrarPalabras(Fin::NoGrabada, a.palabras_, false, ui::Icon::Exclamation, QStringLiteral("Aviso"), {}, {});
        return TrasLasDudas::Detener;
    }
    return a.movio_ ? TrasLasDudas::Releer : TrasLasDudas::Seguir;
}

// The console's start: the same ladder as a save's, for no work of its own,
// every verdict said; one the server cannot answer yet waits for the next save.
void Llamada::saldarAlEntrar(db::Connection& c, const Estacion& e) {
    const Obra ninguna{.tipo = TipoObra{}, .sujeto = {QStringLiteral(""), QString()}, .leeAlSujeto = false};
    const diario::Lectura lectura = diario::Leer();
    decirAbandonadas(lectura);
    if (lectura.fallaCarpeta) Avisar(*lectura.fallaCarpeta, ui::Icon::Exclamation);
    for (const diario::Apartada& a : lectura.apartadas) Avisar(dudas::SegunLaBase(c, diario::TextoApartada(a)), ui::Icon::Exclamation);
    DecirDichasIlegibles();
    for (const EntradaDiario& leida : lectura.entradas) {
        if (dudas::YaDicha(leida.marca)) continue;
        Final f = seguir();
        std::optional<Final> fin;
        try {
            fin = tomarUna(c, ninguna, false, leida, f);
        } catch (const std::exception&) {
            continue;  // said at the next save, which it holds back
        }
        // What stops a save is said at the save; a file set aside is said now.
        if (fin && fin->apartada_) Avisar(fin->palabras_, ui::Icon::Exclamation);
    }
    (void)e;
}

// ---- the entries -------------------------------------------------------------

Desenlace<std::any> GrabarObraSinTipo(db::Connection& c, const Estacion& e, const Obra& o,
                                      const std::function<db::detail::AnyCommit(db::SaveTx&)>& cuerpo) {
    return Llamada::grabar(c, e, o, cuerpo);
}

Desenlace<std::any> SaldarAntesDelDialogoSinTipo(db::Connection& c, const Estacion& e, const Obra& o) {
    return Llamada::saldarAntes(c, e, o);
}

TrasLasDudas SaldarAntesDeCobrar(db::Connection& c, const Estacion& e, const Obra& o, QList<std::any>* halladas) {
    return Llamada::saldarAntesDeCobrar(c, e, o, halladas);
}

TrasLasDudas SaldarAlBuscar(db::Connection& c, const Estacion& e, const Obra& o, QList<std::any>* halladas) {
    return Llamada::saldarAlBuscar(c, e, o, halladas);
}

std::optional<TrasLasDudas> SaldarAlBuscarEnLaEstacion(const Obra& o, QList<std::any>* halladas) {
    std::optional<TrasLasDudas> tras;
    Proteger([&] {
        AbrirConexion();
        if (cnConexion.isOpen()) tras = SaldarAlBuscar(cnConexion, estacionActual(), o, halladas);
    });
    return tras;
}

void SaldarDudasAlEntrar(db::Connection& c, const Estacion& e) { Llamada::saldarAlEntrar(c, e); }

}  // namespace kelba::cashier
