#include "cashier/grabar_obra.h"

#include "session/dudas_propias.h"
#include "cashier/envio.h"
#include "core/negativa.h"
#include "platform/print/print.h"
#include "session/dataaccess.h"
#include "session/diario.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>

namespace kelba::db {
// The one call's key to a save's transaction (save.h), made here alone.
class KeyOfTheCall {
public:
    static const SaveKey& key() {
        static const SaveKey k(SaveKey::Kind::TheCall);
        return k;
    }
};
}  // namespace kelba::db

namespace kelba::cashier {

namespace {

struct Tipos {
    QMutex mutex;
    QHash<QString, TipoObra> porClave;
};
Tipos& tipos() {
    static Tipos t;
    return t;
}

QStringList nombres(const QList<PapelEnDuda>& papeles) {
    QStringList n;
    for (const PapelEnDuda& p : papeles) n << p.nombre;
    return n;
}

void enviar(const QString& que, const PapelEnDuda& p) {
    const print::Document documento = p.documento;
    EnviarTrasGrabar(QStringLiteral("Se grabó %1").arg(que), p.nombre, [&] {
        const std::shared_ptr<print::Device> dispositivo = print::currentDevice();
        if (!dispositivo) throw print::PrinterNotReady();
        dispositivo->send(documento);
    });
}

// A verdict is news; one that asks the operator to act again is a warning.
void avisar(const QString& texto, ui::Icon icono = ui::Icon::Information) {
    ui::MsgBox(texto, ui::Buttons::Ok, icono, QStringLiteral("Aviso"));
}

// What a save keeps of its database when its identity was not read yet:
// the key of the link it went through.
const QString kPrefijoEnlace = QStringLiteral("enlace-");

// What the server holds of a save of the journal now.
enum class Veredicto {
    Esta,         // recorded, and it still stands
    Cancelada,    // recorded, and its receipt cancelled since
    NoEsta,       // not recorded (or its commit never sent)
    NoSeSabe,     // its mark not found, but kept longer than the server keeps marks
    Adelantada,   // its mark not found, and kept with a date ahead of today
    SinServidor,  // the server out of reach
    SinPrueba,    // its mark not found, and its server process not proven gone yet
    Rechazada,    // the server refused the look
    OtraBase,     // kept against another database than the station's now
};
struct Revision {
    Veredicto veredicto = Veredicto::SinServidor;
    QList<db::StatementResult> hallado;
    QString folio;  // as recorded, its mark's value put in
    int dias = 0;   // since it was kept
    QString rechazo;
};

// One look for a save of the journal, through the link the station uses now
// (which may be another way to the same database than the one that went down).
Revision revisar(db::Connection& c, const EntradaDiario& d, const TipoObra& tipo) {
    // This program's own save reads, once found, what its result is made of.
    const std::optional<dudas::Propia> propia = dudas::PropiaDe(d.marca);
    const QList<db::Statement> lecturas = propia ? propia->lecturas : QList<db::Statement>{};
    Revision r;
    // A save that never reached its commit was never recorded: nothing to ask.
    if (!d.enviada) {
        r.veredicto = Veredicto::NoEsta;
        return r;
    }
    const bool conVigencia = tipo.vigente && !d.datos.isEmpty();
    const db::MarkLook m = db::lookForMark(c.settings(), d.marca, d.proceso, [&](const db::Connection& k) {
        QList<db::Statement> s = lecturas;
        if (conVigencia)
            if (const std::optional<db::Statement> v = tipo.vigente(k, d.datos, d.marca)) s << *v;
        return s;
    });
    switch (m.outcome) {
    case db::MarkLook::Outcome::OutOfReach: return r;
    case db::MarkLook::Outcome::Unproven:
        r.veredicto = Veredicto::SinPrueba;
        return r;
    case db::MarkLook::Outcome::Refused:
        r.veredicto = Veredicto::Rechazada;
        r.rechazo = m.refusal;
        return r;
    case db::MarkLook::Outcome::Recorded:
    case db::MarkLook::Outcome::NotRecorded: break;
    }
    // Its mark found, it is this database's (no other holds that key). Not
    // found, it may be another database's: its identity where the save read
    // it, else the key of the link it went through, tells.
    const bool noHallada = m.outcome == db::MarkLook::Outcome::NotRecorded;
    const bool otra = noHallada && (d.base.startsWith(kPrefijoEnlace)
                                        ? d.base.mid(kPrefijoEnlace.size()) != db::linkKey(c.settings())
                                        : !d.base.isEmpty() && !m.databaseId.isEmpty() && d.base != m.databaseId);
    if (otra) {
        r.veredicto = Veredicto::OtraBase;
        return r;
    }
    if (m.outcome == db::MarkLook::Outcome::Recorded) {
        r.hallado = m.rows;
        const bool sigue = !conVigencia || r.hallado.size() <= 1 + lecturas.size() || !r.hallado.takeLast().rows.empty();
        r.veredicto = sigue ? Veredicto::Esta : Veredicto::Cancelada;
        const QVariant valor = m.rows.value(0).rows.value(0, 0);
        r.folio = !d.folio.contains(QLatin1String("%1")) ? d.folio
                  : valor.isNull()                       ? QString()
                                                         : d.folio.arg(valor.toLongLong());
        return r;
    }
    // Not found: unrecorded only while the server still keeps the marks of
    // its days. Its age by the workstation's clock, which kept it, and by the
    // server's date, whichever is longer; a save without a date is old, and
    // one dated ahead of today cannot be told.
    const QDateTime ahora = QDateTime::currentDateTime();
    const bool adelantada = d.equipo.isValid() && (d.equipo > ahora.addSecs(60) ||
                                                   (m.serverDate.isValid() && d.equipo.date() > m.serverDate));
    if (adelantada) {
        r.veredicto = Veredicto::Adelantada;
        return r;
    }
    r.dias = d.equipo.isValid() ? int(d.equipo.daysTo(ahora)) : db::kMarksKeptDays;
    if (d.equipo.isValid() && m.serverDate.isValid()) r.dias = std::max<int>(r.dias, int(d.equipo.date().daysTo(m.serverDate)));
    r.veredicto = r.dias >= db::kMarksKeptDays - 1 ? Veredicto::NoSeSabe : Veredicto::NoEsta;
    return r;
}

// The verdict of a save of the journal in its own words, said once, its
// documents printed when it is there and still stands; `tras` is added to
// its words, apart.
void decir(db::Connection& c, const TipoObra& tipo, const EntradaDiario& d, const Revision& r, const QString& repetir,
           bool conPapel, const QString& tras = {}) {
    const auto con = [&](const QString& t) { return dudas::ConAparte(t, tras); };
    switch (r.veredicto) {
    case Veredicto::Esta: {
        // No paper kept with the save (its folio came with its commit): drawn
        // now from the books, as the reprint draws it, whoever is at the station.
        QList<PapelEnDuda> papeles = d.papeles;
        bool folioNumerico = false;
        const qint64 folio = r.folio.toLongLong(&folioNumerico);
        if (papeles.isEmpty() && !conPapel && tipo.papelDeLibros && folioNumerico) {
            try {
                if (const std::optional<PapelDeLibros> p = tipo.papelDeLibros(c, d.datos, folio))
                    papeles << PapelEnDuda{p->nombre, p->documento};
            } catch (const std::exception&) {
                // Not drawn: the words say how to get it, as before.
            }
        }
        avisar(con(dudas::TextoGrabada(d.que, r.folio, nombres(papeles),
                                       conPapel || !papeles.isEmpty() ? QString() : d.sinPapel)));
        for (const PapelEnDuda& p : papeles)
            enviar(r.folio.isEmpty() ? d.que : QStringLiteral("%1 con el folio %2").arg(d.que, r.folio), p);
        return;
    }
    case Veredicto::Cancelada:
        avisar(con(dudas::TextoGrabadaCancelada(d.que, r.folio, nombres(d.papeles))), ui::Icon::Exclamation);
        return;
    case Veredicto::NoEsta:
        avisar(con(d.enviada ? dudas::TextoNoGrabada(d.que, repetir) : dudas::TextoNuncaEnviada(d.que, repetir)),
               ui::Icon::Exclamation);
        return;
    case Veredicto::NoSeSabe:
        avisar(con(dudas::TextoYaNoSeRevisa(d.que, d.folio, r.dias, d.equipo.date())), ui::Icon::Exclamation);
        return;
    case Veredicto::Adelantada:
        avisar(con(dudas::TextoFechaAdelantada(d.que, d.folio, d.equipo.isValid() ? d.equipo.date() : d.servidor.date())),
               ui::Icon::Exclamation);
        return;
    case Veredicto::SinServidor:
    case Veredicto::SinPrueba:
    case Veredicto::Rechazada:
    case Veredicto::OtraBase:
        return;
    }
}

// Data a kind does not keep (the file edited by hand): no look is built from them.
bool datosDanados(const db::Connection& c, const TipoObra& tipo, const EntradaDiario& d) {
    return tipo.vigente && !d.datos.isEmpty() && !tipo.vigente(c, d.datos, d.marca);
}
QString razonDatosDanados(const TipoObra& tipo) {
    return QStringLiteral("sus datos están dañados (no son los de una grabación de tipo \"%1\")").arg(tipo.clave);
}

QString obraDe(const Obra& o) { return o.tipo.nombre + QLatin1Char(' ') + o.sujeto.texto; }
// The work not done now, in the operator's words where the window gave them.
QString obraConTrabajo(const Obra& o) {
    return o.trabajoTexto.isEmpty() ? obraDe(o) : QStringLiteral("%1 (%2)").arg(obraDe(o), o.trabajoTexto);
}

detalle::Final negada(const QString& palabras) {
    detalle::Final f;
    f.fin = Fin::NoGrabada;
    f.palabras = palabras;
    return f;
}

// The journal's entry taken out once its verdict is said; a removal that
// failed is said, and this program does not say that save again.
void quitarDicha(diario::Asiento& a) {
    if (const QString falla = a.Quitar(); !falla.isEmpty()) {
        dudas::RecordarDicha(a.entrada().marca);
        avisar(dudas::TextoNoSeQuito(falla), ui::Icon::Exclamation);
    }
}

}  // namespace

void RegistrarTiposObra(const QList<TipoObra>& lista) {
    const QMutexLocker uno(&tipos().mutex);
    for (const TipoObra& t : lista) tipos().porClave.insert(t.clave, t);
}

std::optional<TipoObra> TipoObraDe(const QString& clave) {
    const QMutexLocker uno(&tipos().mutex);
    const auto it = tipos().porClave.constFind(clave);
    if (it == tipos().porClave.constEnd()) return std::nullopt;
    return *it;
}

QStringList ClavesTiposObra() {
    const QMutexLocker uno(&tipos().mutex);
    QStringList claves = tipos().porClave.keys();
    claves.sort();
    return claves;
}

Sujeto SujetoAlumno(const QString& credencial) {
    const QString cred = credencial.trimmed().toUpper();
    return {QStringLiteral("alumno ") + cred, QStringLiteral("del alumno ") + cred};
}

namespace detalle {

namespace {

// Every save of the station's journal settled before this work (`conTrabajo`
// false: what the operator asks is not known whole yet, so no save is taken
// for this same work). Grabada: nothing stands in the way.
Final saldar(db::Connection& c, const Estacion& e, const Obra& o, bool conTrabajo, const QString& propia = {}) {
    Final antes;
    antes.fin = Fin::Grabada;
    const diario::Lectura lectura = diario::Leer(e.pc);
    if (lectura.fallaCarpeta) return negada(dudas::ConNoSeGrabo(*lectura.fallaCarpeta, obraDe(o)));
    // A file of the journal that could not be read: said, and this press stops.
    if (!lectura.apartadas.isEmpty()) {
        QStringList t;
        for (const diario::Apartada& a : lectura.apartadas) t << diario::TextoApartada(a);
        return negada(dudas::ConNoSeGrabo(t.join(QStringLiteral("\n\n")), obraDe(o), true));
    }
    bool releer = false;
    // This program's own saves in doubt that another program of the station settled meanwhile.
    for (const EntradaDiario& propia : dudas::Propias()) {
        if (propia.estacion != e.pc) continue;
        const bool sigue = std::any_of(lectura.entradas.begin(), lectura.entradas.end(),
                                       [&](const EntradaDiario& d) { return d.marca == propia.marca; });
        if (sigue) continue;
        dudas::OlvidarPropia(propia.marca);
        const bool aReleer = propia.sujeto == o.sujeto.clave && o.leeAlSujeto;
        avisar(dudas::ConAparte(dudas::TextoRevisadaPorOtro(propia.que),
                                aReleer ? dudas::TextoNoSeGraboAhora(obraConTrabajo(o), true) : QString()),
               ui::Icon::Exclamation);
        releer = releer || aReleer;
    }
    for (const EntradaDiario& leida : lectura.entradas) {
        if (dudas::YaDicha(leida.marca) || leida.marca == propia) continue;
        const bool mismoSujeto = leida.sujeto == o.sujeto.clave;
        diario::Toma toma = diario::Tomar(leida.marca);
        if (std::holds_alternative<diario::YaNoEsta>(toma)) continue;
        if (const auto* ocupada = std::get_if<diario::Ocupada>(&toma)) {
            // Another live program writes or settles it: its to say. This
            // work waits only where it is of the same subject, and never for
            // a save this same program runs meanwhile on another thread.
            if (!mismoSujeto || ocupada->propia) continue;
            return negada(dudas::TextoOcupada(leida.que, ocupada->quien, obraDe(o)));
        }
        if (const auto* apartada = std::get_if<diario::Apartada>(&toma))
            return negada(dudas::ConNoSeGrabo(diario::TextoApartada(*apartada), obraDe(o), true));
        diario::Asiento asiento = std::move(std::get<diario::Asiento>(toma));
        const EntradaDiario d = asiento.entrada();
        const std::optional<TipoObra> tipo = TipoObraDe(d.obra);
        if (!tipo) {
            const diario::Apartada a = diario::Apartar(
                std::move(asiento),
                QStringLiteral("es de un tipo de grabación que este programa no conoce (\"%1\")").arg(d.obra));
            return negada(dudas::ConNoSeGrabo(diario::TextoApartada(a), obraDe(o), true));
        }
        // Data this kind does not keep (the file edited by hand): no look is
        // built from them.
        if (datosDanados(c, *tipo, d)) {
            const diario::Apartada a = diario::Apartar(std::move(asiento), razonDatosDanados(*tipo));
            return negada(dudas::ConNoSeGrabo(diario::TextoApartada(a), obraDe(o), true));
        }
        const bool misma = conTrabajo && mismoSujeto && d.obra == o.tipo.clave && d.trabajo == o.trabajo;
        const Revision r = revisar(c, d, *tipo);
        switch (r.veredicto) {
        case Veredicto::SinServidor: return negada(dudas::TextoSinServidor(d.que, misma ? QString() : obraDe(o)));
        case Veredicto::SinPrueba: return negada(dudas::TextoSinPrueba(d.que, misma ? QString() : obraDe(o)));
        case Veredicto::Rechazada: return negada(dudas::TextoRevisionRechazada(d.que, r.rechazo, obraDe(o)));
        case Veredicto::OtraBase: {
            const diario::Apartada a = diario::Apartar(
                std::move(asiento), QStringLiteral("se grabó en otra base de datos que la que usa ahora esta estación"));
            return negada(dudas::ConNoSeGrabo(diario::TextoApartada(a), obraDe(o), true));
        }
        default: break;
        }
        const std::optional<dudas::Propia> propia = dudas::PropiaDe(d.marca);
        const dudas::Resultado resultado = propia ? propia->resultado : dudas::Resultado{};
        dudas::OlvidarPropia(d.marca);
        const bool suyaHallada = resultado && r.veredicto == Veredicto::Esta;
        if (misma && r.veredicto == Veredicto::Esta) {
            // The same work: the window goes on as after it, its paper printed
            // now or, without one, by the window from that save's result.
            decir(c, *tipo, d, r, d.repetir, bool(resultado));
            quitarDicha(asiento);
            antes.fin = Fin::YaGrabada;
            if (resultado) antes.valor = resultado(r.hallado);
            return antes;
        }
        if (suyaHallada) {
            try {
                antes.halladas << resultado(r.hallado);
            } catch (const std::exception&) {
                // Found, said and printed; its result could not be built.
            }
        }
        if (misma && r.veredicto == Veredicto::NoEsta) {
            // Saved now: its save says the rest, after what the window asked
            // to say of the earlier one.
            if (!o.siNoEstaba.isEmpty()) decir(c, *tipo, d, r, o.siNoEstaba, false);
            quitarDicha(asiento);
            continue;
        }
        // What the window read of the subject no longer holds: it reads him
        // again, and nothing of this work is written or charged now.
        const bool aReleer = misma || (mismoSujeto && o.leeAlSujeto && r.veredicto != Veredicto::NoEsta);
        decir(c, *tipo, d, r, d.repetir, false,
              aReleer ? dudas::TextoNoSeGraboAhora(obraConTrabajo(o), o.leeAlSujeto) : QString());
        quitarDicha(asiento);
        releer = releer || aReleer;
    }
    if (releer) antes.fin = Fin::Releer;
    return antes;
}

Final trasFalla(const Obra& o, const std::exception& ex) {
    Final f;
    if (const auto* n = dynamic_cast<const Negativa*>(&ex)) {
        f.palabras = n->texto();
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
        avisar(dudas::TextoGrabadaConFalla(hecho->work(), folio, causa, papeles), ui::Icon::Exclamation);
        for (const Papel& p : o.papeles)
            if (p.impresora && p.impresora->hasContent())
                enviar(folio.isEmpty() ? hecho->work() : QStringLiteral("%1 con el folio %2").arg(hecho->work(), folio),
                       PapelEnDuda{p.nombre, p.impresora->document()});
        f.fin = Fin::YaGrabada;
        f.dichas = true;
        return f;
    }
    f.dichas = YaAvisada(ex);
    f.palabras = TextoFallaGrabacion(o.noSeGrabo, ex);
    if (!o.tras.isEmpty()) f.palabras += QLatin1Char('\n') + o.tras;
    // A failure of the save itself, whose boxes the window's rule quotes:
    // they are shown whole, never shortened because the failure's own words
    // also say that nothing was recorded (those are said in their place).
    if (!o.cajas.isEmpty() && !db::commitInDoubt(ex)) {
        f.cajas = o.cajas;
        f.razon = TextoError(ex);
        if (!o.tras.isEmpty()) f.cajas << Caja{o.tras, o.cajas.last().icono, o.cajas.last().titulo};
    }
    return f;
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

QString textoSinConexion(const Obra& o) {
    return QStringLiteral("Se perdió la conexión con el servidor y no se pudo volver a abrir. No se grabó %1; intenta "
                          "de nuevo cuando haya conexión con el servidor.")
        .arg(obraDe(o));
}

// The journal settled again once the window's step is done, the save's own
// entry (kept before the step) aside.
Final saldarSinLaPropia(db::Connection& c, const Estacion& e, const Obra& o, const QString& propia) {
    try {
        return saldar(c, e, o, true, propia);
    } catch (const std::exception& ex) {
        Final f = trasFalla(o, ex);
        f.falla = std::current_exception();
        return f;
    }
}

}  // namespace

Final SaldarAntes(db::Connection& c, const Estacion& e, const Obra& o) {
    Final f = saldarSinLaPropia(c, e, o, {});
    // Before a dialog that takes cash: a journal that could not keep the
    // save refuses it now, not once the cash is taken.
    if (f.fin == Fin::Grabada)
        if (const QString falla = diario::ComprobarEscritura(); !falla.isEmpty())
            return negada(dudas::ConNoSeGrabo(falla, obraDe(o)));
    return f;
}

Final Grabar(db::Connection& c, const Estacion& e, const Obra& o,
             const std::function<db::detail::AnyCommit(db::SaveTx&)>& cuerpo) {
    // A kind this program saves is one it knows again (its subsystem
    // registers it at the start as well).
    if (!TipoObraDe(o.tipo.clave)) RegistrarTiposObra({o.tipo});
    // The journal settled first; then the save kept in it, before anything
    // is asked or sent (a journal that cannot keep it refuses the save before
    // any cash is taken); then the window's step; then (the journal read
    // again: another program of the station may have left a save meanwhile)
    // the save.
    Final saldada = saldarSinLaPropia(c, e, o, {});
    if (saldada.fin != Fin::Grabada) return saldada;
    QList<std::any> halladas = saldada.halladas;
    EntradaDiario entrada;
    entrada.marca = db::newSaveMark();
    entrada.estacion = e.pc;
    entrada.obra = o.tipo.clave;
    entrada.sujeto = o.sujeto.clave;
    entrada.trabajo = o.trabajo;
    entrada.trabajoTexto = o.trabajoTexto;
    entrada.que = obraDe(o);
    entrada.repetir = o.tipo.repetir;
    entrada.sinPapel = o.sinPapel;
    entrada.equipo = QDateTime::currentDateTime();
    if (e.fecha.isValid()) entrada.servidor = QDateTime(e.fecha, e.hora.isValid() ? e.hora : QTime(0, 0));
    std::variant<diario::Asiento, QString> abierto = diario::Abrir(entrada);
    if (const QString* falla = std::get_if<QString>(&abierto))
        return negada(dudas::ConNoSeGrabo(*falla, obraDe(o)));
    diario::Asiento asiento = std::move(std::get<diario::Asiento>(abierto));
    const auto dejar = [&](Final f) {
        if (const QString falla = asiento.Quitar(); !falla.isEmpty())
            f.palabras += (f.palabras.isEmpty() ? QString() : QStringLiteral("\n\n")) + dudas::TextoNoSeQuito(falla);
        return f;
    };
    // A connection the server closed meanwhile is opened again before
    // anything is asked; one that cannot be is said so, and nothing asked.
    if (!conexionViva(c)) return dejar(negada(textoSinConexion(o)));
    // Nothing is asked for a save that cannot reach the server: it fails at
    // once, in the words of the connection that did not open.
    if (o.antes && c.isOpen()) {
        if (!o.antes()) {
            Final f;
            f.fin = Fin::Desistida;
            return dejar(f);
        }
        saldada = saldarSinLaPropia(c, e, o, entrada.marca);
        halladas << saldada.halladas;
        saldada.halladas = halladas;
        if (saldada.fin != Fin::Grabada) return dejar(saldada);
    }

    const db::Ahead ahead{entrada.marca, [&](const db::CommitInfo& i) {
                              EntradaDiario completa = entrada;
                              completa.enviada = true;
                              completa.que = i.what;
                              completa.folio = i.folio;
                              completa.datos = i.data;
                              completa.base = i.databaseId.isEmpty() ? kPrefijoEnlace + db::linkKey(c.settings())
                                                                     : i.databaseId;
                              completa.proceso = i.process;
                              for (const Papel& p : o.papeles)
                                  if (p.impresora && p.impresora->hasContent())
                                      completa.papeles << PapelEnDuda{p.nombre, p.impresora->document()};
                              if (const QString falla = asiento.Escribir(completa); !falla.isEmpty())
                                  throw DiarioNoEscrito(falla);
                          }};
    Final f;
    f.halladas = halladas;
    try {
        f.valor = db::SaveRun::runAny(db::KeyOfTheCall::key(), c, ahead, cuerpo);
        f.fin = Fin::Grabada;
    } catch (const DiarioNoEscrito& x) {
        f.palabras = dudas::ConNoSeGrabo(x.texto, obraDe(o));
        f.falla = std::current_exception();
    } catch (const std::exception& ex) {
        const auto* db = dynamic_cast<const db::DbError*>(&ex);
        if (db && db->commitInDoubt() && db->doubt) {
            // Its entry stays in the journal, whole since before the commit.
            const EntradaDiario& guardada = asiento.entrada();
            dudas::RecordarPropia(guardada, {db->doubt->result, db->doubt->lookups});
            f.fin = Fin::EnDuda;
            f.palabras = dudas::TextoEnDuda(guardada.que, guardada.folio.contains(QLatin1String("%1")) ? QString()
                                                                                                     : guardada.folio,
                                            nombres(guardada.papeles));
            f.falla = std::current_exception();
            return f;
        }
        f = trasFalla(o, ex);
        f.halladas = halladas;
        f.falla = std::current_exception();
    }
    // The answer came (or nothing was sent to commit): the save leaves the journal.
    if (const QString falla = asiento.Quitar(); !falla.isEmpty()) {
        dudas::RecordarDicha(entrada.marca);
        const QString aviso = dudas::TextoNoSeQuito(falla);
        if (f.fin == Fin::Grabada || f.fin == Fin::YaGrabada)
            avisar(aviso, ui::Icon::Exclamation);
        else
            f.palabras += QStringLiteral("\n\n") + aviso;
    }
    return f;
}

}  // namespace detalle

void MostrarPalabras(Fin fin, const QString& palabras, bool dichas, ui::Icon icono, const QString& titulo,
                     const QList<Caja>& cajas, const QString& razon) {
    if (fin == Fin::Grabada || fin == Fin::YaGrabada || fin == Fin::Releer || fin == Fin::Desistida || dichas) return;
    if (cajas.isEmpty()) {
        ui::MsgBox(palabras, ui::Buttons::Ok, icono, titulo);
    } else {
        for (const Caja& c : cajas)
            ui::MsgBox(c.texto.contains(QLatin1String("%1")) ? c.texto.arg(razon) : c.texto, ui::Buttons::Ok, c.icono,
                       c.titulo.isEmpty() ? titulo : c.titulo);
    }
    ui::SetPointer(ui::Pointer::Default);
}

TrasLasDudas SaldarAntesDeCobrar(db::Connection& c, const Estacion& e, const Obra& o, QList<std::any>* halladas) {
    detalle::Final a;
    try {
        a = detalle::saldar(c, e, o, false);
        if (halladas) *halladas << a.halladas;
    } catch (const std::exception& ex) {
        const detalle::Final f = detalle::trasFalla(o, ex);
        MostrarPalabras(Fin::NoGrabada, f.palabras, f.dichas, ui::Icon::Critical, QStringLiteral("¡Error!"));
        return TrasLasDudas::Detener;
    }
    if (a.fin == Fin::Grabada)
        if (const QString falla = diario::ComprobarEscritura(); !falla.isEmpty()) {
            MostrarPalabras(Fin::NoGrabada, dudas::ConNoSeGrabo(falla, obraDe(o)), false, ui::Icon::Exclamation,
                            QStringLiteral("Aviso"));
            return TrasLasDudas::Detener;
        }
    switch (a.fin) {
    case Fin::Grabada:
        // A connection the server closed meanwhile takes no cash.
        if (!detalle::conexionViva(c)) {
            MostrarPalabras(Fin::NoGrabada, detalle::textoSinConexion(o), false, ui::Icon::Exclamation,
                            QStringLiteral("Aviso"));
            return TrasLasDudas::Detener;
        }
        return TrasLasDudas::Seguir;
    case Fin::NoGrabada:
        MostrarPalabras(Fin::NoGrabada, a.palabras, false, ui::Icon::Exclamation, QStringLiteral("Aviso"));
        return TrasLasDudas::Detener;
    default:
        break;
    }
    return TrasLasDudas::Releer;
}

void SaldarDudasAlEntrar(db::Connection& c, const Estacion& e) {
    const diario::Lectura lectura = diario::Leer(e.pc);
    if (lectura.fallaCarpeta) avisar(*lectura.fallaCarpeta, ui::Icon::Exclamation);
    for (const diario::Apartada& a : lectura.apartadas) avisar(diario::TextoApartada(a), ui::Icon::Exclamation);
    for (const EntradaDiario& leida : lectura.entradas) {
        if (dudas::YaDicha(leida.marca)) continue;
        diario::Toma toma = diario::Tomar(leida.marca);
        if (auto* apartada = std::get_if<diario::Apartada>(&toma)) {
            avisar(diario::TextoApartada(*apartada), ui::Icon::Exclamation);
            continue;
        }
        auto* asiento = std::get_if<diario::Asiento>(&toma);
        if (!asiento) continue;
        const EntradaDiario d = asiento->entrada();
        const std::optional<TipoObra> tipo = TipoObraDe(d.obra);
        if (!tipo) {
            avisar(diario::TextoApartada(diario::Apartar(
                       std::move(*asiento),
                       QStringLiteral("es de un tipo de grabación que este programa no conoce (\"%1\")").arg(d.obra))),
                   ui::Icon::Exclamation);
            continue;
        }
        if (datosDanados(c, *tipo, d)) {
            avisar(diario::TextoApartada(diario::Apartar(std::move(*asiento), razonDatosDanados(*tipo))), ui::Icon::Exclamation);
            continue;
        }
        const Revision r = revisar(c, d, *tipo);
        if (r.veredicto == Veredicto::SinServidor || r.veredicto == Veredicto::SinPrueba ||
            r.veredicto == Veredicto::Rechazada)
            continue;  // said at the next save, which it holds back
        if (r.veredicto == Veredicto::OtraBase) {
            avisar(diario::TextoApartada(diario::Apartar(
                       std::move(*asiento), QStringLiteral("se grabó en otra base de datos que la que usa ahora esta estación"))),
                   ui::Icon::Exclamation);
            continue;
        }
        dudas::OlvidarPropia(d.marca);
        decir(c, *tipo, d, r, d.repetir, false);
        quitarDicha(*asiento);
    }
}

}  // namespace kelba::cashier
