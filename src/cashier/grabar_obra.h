#pragma once
// A money save as one call that owns its transaction, its commit and what
// becomes of it when the answer to its commit is lost: GrabarObra.
//
// The call settles first every doubt the station keeps (a save whose answer
// was lost and could not be looked for, kept in a file of the workstation's:
// session/dudas_guardadas.h), each verdict said once in its own words, naming
// its student, amount and folio, and read as the work is now:
//  - the same work (kind, subject and what the operator asked: this
//    student's two weeks) found recorded: said, its documents printed now,
//    nothing written and no cash asked; the window goes on as after that save
//    (YaGrabada); not recorded, it is saved now;
//  - another work of the same subject found recorded (or cancelled since, or
//    kept longer than the server can tell): said, nothing written and no cash
//    asked; the window shows the subject again, what he still owes, and asks
//    again (Releer), where the work rests on what it read of him
//    (Obra::leeAlSujeto);
//  - any other doubt: its verdict said, and the work asked for goes on;
//  - the server still out of reach, or the station's file unreadable and not
//    set aside: nothing is written and no cash asked (NoGrabada).
// Then the window's step before the save (Obra::antes: its cash dialog, its
// last question), and the save: the call opens the transaction, hands the
// body a db::SaveTx, which reads and writes but cannot commit, and commits
// with the trace of the body's db::Commit (platform/db/save.h). A failure
// before the commit is not recorded; a failure after it is recorded, said so
// and its documents printed (YaGrabada); an answer lost with the server out
// of reach is kept with the documents it drew, which the window must not send
// (EnDuda).
#include "platform/db/db.h"
#include "platform/db/save.h"
#include "platform/ui/ui.h"
#include "session/estacion.h"

#include <QList>
#include <QString>
#include <any>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

namespace kelba::print {
class Printer;
}

namespace kelba::cashier {

// The kind of work a save writes: its key (kept with a doubt in the
// workstation's file), how the operator names it, and what he does should it
// prove not recorded. Each subsystem names its own (`inline const TipoObra`).
struct TipoObra {
    QString clave;    // "cobro-colegiatura"
    QString nombre;   // "el cobro de colegiatura"
    QString repetir;  // "cóbralo de nuevo"
};

// Whose work it is: a key that tells the same subject from another, and its words.
struct Sujeto {
    QString clave;  // "alumno 250101A01"
    QString texto;  // "del alumno 250101A01"
};
// A student by his credential (trimmed, in capitals).
Sujeto SujetoAlumno(const QString& credencial);

// A document the save draws inside its transaction, before the commit.
struct Papel {
    print::Printer* impresora = nullptr;
    QString nombre;  // "el recibo"
};

struct Obra {
    TipoObra tipo{};
    Sujeto sujeto{};
    // What the operator asked, by a key of its own ("2025-10, 2025-11 por
    // 640.00"): the same kind and subject with another work is another work.
    QString trabajo{};
    // Whether the work rests on what the window read of its subject (what he
    // owes): a work of his found recorded meanwhile sends the window to read
    // him again before anything is charged (Releer).
    bool leeAlSujeto = true;
    // The window's step between the settling of the doubts and the save: its
    // cash dialog or last question. False: the operator desisted, nothing is
    // written (Desistida).
    std::function<bool()> antes{};
    // Kept with a doubt and sent once it is known recorded; after a save that
    // is recorded the window sends them itself (EnviarTrasGrabar).
    QList<Papel> papeles{};
    // The window's words of a failure where nothing was recorded, the
    // failure's text in its %1 (TextoFallaGrabacion). Read when the failure
    // comes: a save that prints for good inside its body, before its commit
    // (the invoice), may change them once its paper is out.
    QString noSeGrabo = QStringLiteral("%1");
    // Said after those words, whatever they are, where nothing was recorded:
    // what the operator does of a paper that went out before the commit (the
    // invoice printed is void). Read when the failure comes, like noSeGrabo.
    QString tras{};
    // What the operator does when this same work, left in doubt, is found not
    // recorded and is about to be saved again (the invoice printed then is
    // void): said in the doubt's own words before the save; empty, nothing is
    // said and the save's own outcome tells the rest.
    QString siNoEstaba{};
    // Found recorded later with no document kept (its folio came with the
    // commit, after anything could be drawn): how the operator gets its
    // paper, "%1" its folio.
    QString sinPapel{};
};

enum class Fin {
    Grabada,    // the save committed: `valor` is its result
    // The work is recorded and the call said so and printed its documents:
    // a doubt of the same work found recorded (nothing written now), or a
    // save whose commit went through and whose end failed.
    YaGrabada,
    // Nothing written, no cash asked: a work of the same subject was found
    // recorded (said); the window reads him again and asks again.
    Releer,
    NoGrabada,  // nothing of this work was recorded: `palabras` say why
    EnDuda,     // its answer was lost and could not be looked for: kept, `palabras` say so
    Desistida,  // the window's step before the save answered no: nothing written, nothing said
};

template <class R>
struct Desenlace {
    Fin fin = Fin::NoGrabada;
    // Grabada: the save's result. YaGrabada: that save's result, when this
    // run of the program made it (a doubt kept across a restart has none).
    std::optional<R> valor;
    QString palabras;
    bool dichas = false;        // the words were said already (the connection that did not open)
    std::exception_ptr falla;   // what the save threw, to tell a refusal's kind (negativa())

    bool grabada() const { return fin == Fin::Grabada; }
    bool yaGrabada() const { return fin == Fin::YaGrabada; }
    bool releer() const { return fin == Fin::Releer; }
    // The refusal of that class the save threw, if it threw one.
    template <class N>
    std::optional<N> negativa() const {
        if (!falla) return std::nullopt;
        try {
            std::rethrow_exception(falla);
        } catch (const N& n) {
            return n;
        } catch (...) {
        }
        return std::nullopt;
    }
};

namespace detalle {
struct Antes {
    enum Que { Grabar, YaGrabada, Releer, Negada } que = Grabar;
    std::any resultado;  // YaGrabada: the earlier save's, when this program made it
    QString palabras;    // Negada
};
// `conTrabajo` false: what the operator asks is not known whole yet, so no
// doubt is taken for this same work.
Antes SaldarAntes(db::Connection& c, const Estacion& e, const Obra& o, bool conTrabajo = true);
struct Falla {
    Fin fin = Fin::NoGrabada;
    QString palabras;
    bool dichas = false;
};
Falla TrasFalla(const Estacion& e, const Obra& o, const std::exception& ex);

// The one caller of the save's transaction (db::SaveRun).
class Compromiso {
public:
    template <class F>
    static auto correr(db::Connection& c, F&& cuerpo) {
        return db::SaveRun::run(c, std::forward<F>(cuerpo));
    }
};

template <class T>
struct ValorDe;
template <class R>
struct ValorDe<db::Commit<R>> {
    using Tipo = R;
};
}  // namespace detalle

// The settling of the station's doubts that GrabarObra starts with, for a
// window that names its work whole before it opens its cash dialog (a new
// student by his names): nullopt, go on; else how it ended, as GrabarObra
// ends it (this same work found recorded: YaGrabada, with that save's result
// when this program made it; Releer; NoGrabada, its words not said yet).
template <class R>
std::optional<Desenlace<R>> SaldarAntesDelDialogo(db::Connection& c, const Estacion& e, const Obra& o) {
    Desenlace<R> d;
    detalle::Antes a;
    try {
        a = detalle::SaldarAntes(c, e, o);
    } catch (const std::exception& ex) {
        const detalle::Falla f = detalle::TrasFalla(e, o, ex);
        d.palabras = f.palabras;
        d.dichas = f.dichas;
        d.falla = std::current_exception();
        return d;
    }
    switch (a.que) {
    case detalle::Antes::Grabar:
        return std::nullopt;
    case detalle::Antes::Negada:
        d.palabras = a.palabras;
        return d;
    case detalle::Antes::YaGrabada:
        d.fin = Fin::YaGrabada;
        if (const R* r = std::any_cast<R>(&a.resultado)) d.valor = *r;
        return d;
    case detalle::Antes::Releer:
        d.fin = Fin::Releer;
        return d;
    }
    return d;
}

// Runs the save `cuerpo` (db::Commit<R>(db::SaveTx&)) as the header says, on
// the connection and for the station it is given.
template <class F>
auto GrabarObra(db::Connection& c, const Estacion& e, const Obra& o, F&& cuerpo) {
    using R = typename detalle::ValorDe<std::decay_t<std::invoke_result_t<F&, db::SaveTx&>>>::Tipo;
    Desenlace<R> d;
    // The doubts first, then the window's step, then (the file read again,
    // another program of the station may have kept one meanwhile) the save.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        if (std::optional<Desenlace<R>> saldada = SaldarAntesDelDialogo<R>(c, e, o)) return *saldada;
        // Nothing is asked for a save that cannot reach the server: it fails
        // at once, in the words of the connection that did not open.
        if (vuelta > 0 || !o.antes || !c.isOpen()) break;
        if (!o.antes()) {
            d.fin = Fin::Desistida;
            return d;
        }
    }
    try {
        d.valor = detalle::Compromiso::correr(c, cuerpo);
        d.fin = Fin::Grabada;
    } catch (const std::exception& ex) {
        const detalle::Falla f = detalle::TrasFalla(e, o, ex);
        d.fin = f.fin;
        d.palabras = f.palabras;
        d.dichas = f.dichas;
        d.falla = std::current_exception();
    }
    return d;
}

// The one way a window shows a save's failure: the words of a save not
// recorded or in doubt, once, in a box of the window's icon and title;
// nothing for a save recorded or found recorded (said already).
template <class R>
void MostrarDesenlace(const Desenlace<R>& d, ui::Icon icono = ui::Icon::Critical,
                      const QString& titulo = QStringLiteral("¡Error!"));
void MostrarPalabras(Fin fin, const QString& palabras, bool dichas, ui::Icon icono, const QString& titulo);
template <class R>
void MostrarDesenlace(const Desenlace<R>& d, ui::Icon icono, const QString& titulo) {
    MostrarPalabras(d.fin, d.palabras, d.dichas, icono, titulo);
}

// Before a window takes cash for a work it cannot name whole yet (an
// instalment dialog, a cash box on the form): every doubt of the station
// settled as GrabarObra settles it, `o` naming the subject (its `trabajo` is
// not held against the doubts, so no doubt is taken for this same work), and
// what the window does: go on; read the
// subject again (a work of his was found recorded, said: nothing is charged
// now); or stop, the reason said (the server still out of reach). The save
// itself still goes through GrabarObra, which finds nothing left to settle.
enum class TrasLasDudas { Seguir, Releer, Detener };
TrasLasDudas SaldarAntesDeCobrar(db::Connection& c, const Estacion& e, const Obra& o);
// At the start of a console, once the server answers: every doubt the station
// keeps is looked for, and its verdict said in its own words (its documents
// printed when it is there); one the server still cannot answer stays for the
// next save.
void SaldarDudasAlEntrar(db::Connection& c, const Estacion& e);

}  // namespace kelba::cashier
