#pragma once
// A money save as one call that owns its transaction, its commit and what
// becomes of it when the answer to its commit is lost: GrabarObra.
//
// The call settles first every save the station's journal still holds
// (session/diario.h: a save whose answer was lost and could not be looked
// for, or one a program left when it died), each verdict said once in its
// own words, naming its student, amount and folio, and read as the work is
// now:
//  - the same work (kind, subject and what the operator asked: this
//    student's two weeks) found recorded: said, its documents printed now,
//    nothing written and no cash asked; the window goes on as after that save
//    (YaGrabada); not recorded, it is saved now;
//  - another work of the same subject found recorded (or cancelled since, or
//    kept longer than the server can tell): said, nothing written and no cash
//    asked; the window shows the subject again, what he still owes, and asks
//    again (Releer), where the work rests on what it read of him
//    (Obra::leeAlSujeto);
//  - any other save of the journal: its verdict said, and the work asked for
//    goes on;
//  - the server still out of reach, a look the server refused, a journal
//    that cannot be read or was set aside now, a save of the same subject
//    another live program of the station holds: nothing is written and no
//    cash asked (NoGrabada), the reason said as it is.
// Then the window's step before the save (Obra::antes: its cash dialog, its
// last question), and the save: the call keeps the save in the journal
// before anything is sent (a journal that cannot keep it refuses the save),
// opens the transaction, hands the body a db::SaveTx, which reads and writes
// but cannot commit, completes the journal's entry (folio, papers, database)
// before the COMMIT is sent, and commits with the trace of the body's
// db::Commit (platform/db/save.h); the entry leaves the journal once the
// answer came. A failure before the commit is not recorded; a failure after
// it is recorded, said so and its documents printed (YaGrabada); an answer
// lost with the server out of reach stays in the journal with the documents
// it drew, which the window must not send (EnDuda).
#include "platform/db/db.h"
#include "platform/db/save.h"
#include "platform/ui/ui.h"
#include "session/estacion.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <any>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

#include "platform/print/print.h"

namespace kelba::cashier {

// The kind of work a save writes: its key (kept with the save in the
// station's journal), how the operator names it, what he does should it
// prove not recorded, and how the program reads later whether a work of the
// kind found recorded still stands. Each subsystem names its own (`inline
// const TipoObra`) and registers them (RegistrarTiposObra) when it registers.
// A paper drawn from the books (TipoObra::papelDeLibros).
struct PapelDeLibros {
    QString nombre;  // "el recibo"
    print::Document documento;
};

struct TipoObra {
    QString clave;    // "cobro-colegiatura"
    QString nombre;   // "el cobro de colegiatura"
    QString repetir;  // "cóbralo de nuevo"
    // Whether a work of this kind found recorded still stands, built from
    // the data its save kept (db::Commit::data, never empty here) and its
    // mark: the statement gives a row while it stands, none once its receipt
    // was cancelled; nullopt when the data are not what the kind keeps.
    // Empty, or a save that kept no data: the work always stands.
    std::function<std::optional<db::Statement>(const db::Connection& c, const QJsonObject& datos, const QString& marca)>
        vigente{};
    // Its paper drawn again from the books, for a work found recorded whose
    // save kept none (its folio came with the commit, after anything could
    // be drawn): the document and what it is ("el recibo"), from the save's
    // data and the folio it has; nullopt when it cannot be drawn. Empty: the
    // kind keeps its papers with the save.
    std::function<std::optional<PapelDeLibros>(db::Connection& c, const QJsonObject& datos, qint64 folio)> papelDeLibros{};
};
// The kinds of work this program knows: a save of the journal of another
// kind is set aside and said by name. Registering a key again replaces it.
void RegistrarTiposObra(const QList<TipoObra>& tipos);
std::optional<TipoObra> TipoObraDe(const QString& clave);
QStringList ClavesTiposObra();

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

// A box a window's failure shows, as its rule quotes it: its text ("%1" the
// failure's own words, where the rule puts them), its icon and its title.
struct Caja {
    QString texto;
    ui::Icon icono = ui::Icon::Critical;
    QString titulo;
};

struct Obra {
    TipoObra tipo{};
    Sujeto sujeto{};
    // What the operator asked, by a key of its own ("2025-10, 2025-11 por
    // 640.00"): the same kind and subject with another work is another work.
    QString trabajo{};
    // The same in the operator's words ("las semanas 10 y 11 de 2025 por
    // $640.00"): said where this work is not done now.
    QString trabajoTexto{};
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
    // Where the window's rule quotes the boxes a failure of the save shows
    // (its own sentence, the error's own box, in their order, titles and
    // icons): shown as quoted, in place of the one box of `noSeGrabo`, for a
    // failure of the save itself (a server's or the program's error; never a
    // rule's refusal, whose words stand alone, nor the call's own words).
    QList<Caja> cajas{};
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
    // The results of this program's own saves of the same kind left in doubt
    // and found recorded by this call's settling, whatever it ended in (a
    // window's running total counts what it charged, however it was found);
    // YaGrabada's own is `valor`, not repeated here.
    QList<R> halladas;
    // The same of every result type (a window whose save is of another kind
    // than what it counts: a look-up's closing that finds a charge).
    QList<std::any> todasHalladas;
    QString palabras;
    bool dichas = false;        // the words were said already (the connection that did not open)
    std::exception_ptr falla;   // what the save threw, to tell a refusal's kind (negativa())
    // A failure of the save itself with the window's boxes (Obra::cajas):
    // shown in their place, the failure's own words (`razon`) where they go.
    QList<Caja> cajas;
    QString razon;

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
// How the call ended, without the save's result type (GrabarObra gives it back typed).
struct Final {
    Fin fin = Fin::NoGrabada;
    std::optional<std::any> valor;
    QList<std::any> halladas;
    QString palabras;
    bool dichas = false;
    std::exception_ptr falla;
    QList<Caja> cajas;
    QString razon;
};
// The whole of the call, for GrabarObra and SaldarAntesDelDialogo alone
// (`cuerpo` null: only the settling, for a window before its dialog).
Final Grabar(db::Connection& c, const Estacion& e, const Obra& o,
             const std::function<db::detail::AnyCommit(db::SaveTx&)>& cuerpo);
Final SaldarAntes(db::Connection& c, const Estacion& e, const Obra& o);

template <class R>
Desenlace<R> tipado(Final f) {
    Desenlace<R> d;
    d.fin = f.fin;
    if (f.valor)
        if (const R* r = std::any_cast<R>(&*f.valor)) d.valor = *r;
    for (const std::any& h : f.halladas)
        if (const R* r = std::any_cast<R>(&h)) d.halladas << *r;
    d.todasHalladas = f.halladas;
    d.palabras = std::move(f.palabras);
    d.dichas = f.dichas;
    d.falla = std::move(f.falla);
    d.cajas = std::move(f.cajas);
    d.razon = std::move(f.razon);
    return d;
}
template <class T>
struct ValorDe;
template <class R>
struct ValorDe<db::Commit<R>> {
    using Tipo = R;
};
}  // namespace detalle

// The settling of the station's journal that GrabarObra starts with, for a
// window that names its work whole before it opens its cash dialog (a new
// student by his names): nullopt, go on; else how it ended, as GrabarObra
// ends it (this same work found recorded: YaGrabada, with that save's result
// when this program made it; Releer; NoGrabada, its words not said yet).
template <class R>
std::optional<Desenlace<R>> SaldarAntesDelDialogo(db::Connection& c, const Estacion& e, const Obra& o) {
    detalle::Final f = detalle::SaldarAntes(c, e, o);
    if (f.fin == Fin::Grabada) return std::nullopt;
    return detalle::tipado<R>(std::move(f));
}

// Runs the save `cuerpo` (db::Commit<R>(db::SaveTx&)) as the header says, on
// the connection and for the station it is given.
template <class F>
auto GrabarObra(db::Connection& c, const Estacion& e, const Obra& o, F&& cuerpo) {
    using R = typename detalle::ValorDe<std::decay_t<std::invoke_result_t<F&, db::SaveTx&>>>::Tipo;
    return detalle::tipado<R>(detalle::Grabar(
        c, e, o, [&](db::SaveTx& t) { return db::detail::anyCommit<R>(cuerpo(t)); }));
}

// The one way a window shows a save's failure: the words of a save not
// recorded or in doubt, once, in a box of the window's icon and title;
// nothing for a save recorded or found recorded (said already).
template <class R>
void MostrarDesenlace(const Desenlace<R>& d, ui::Icon icono = ui::Icon::Critical,
                      const QString& titulo = QStringLiteral("¡Error!"));
void MostrarPalabras(Fin fin, const QString& palabras, bool dichas, ui::Icon icono, const QString& titulo,
                     const QList<Caja>& cajas = {}, const QString& razon = {});
template <class R>
void MostrarDesenlace(const Desenlace<R>& d, ui::Icon icono, const QString& titulo) {
    MostrarPalabras(d.fin, d.palabras, d.dichas, icono, titulo, d.cajas, d.razon);
}

// Before a window takes cash for a work it cannot name whole yet (an
// instalment dialog, a cash box on the form): every save of the station's
// journal settled as GrabarObra settles it, `o` naming the subject (its `trabajo` is
// not held against the doubts, so no doubt is taken for this same work), and
// what the window does: go on; read the
// subject again (a work of his was found recorded, said: nothing is charged
// now); or stop, the reason said (the server still out of reach). The save
// itself still goes through GrabarObra, which finds nothing left to settle.
enum class TrasLasDudas { Seguir, Releer, Detener };
// `halladas`: where given, receives the results of this program's own saves
// found recorded meanwhile (Desenlace::halladas).
TrasLasDudas SaldarAntesDeCobrar(db::Connection& c, const Estacion& e, const Obra& o,
                                 QList<std::any>* halladas = nullptr);
// At the start of a console, once the server answers: every save the
// station's journal holds is looked for, and its verdict said in its own
// words (its documents printed when it is there); one the server still
// cannot answer stays for the next save.
void SaldarDudasAlEntrar(db::Connection& c, const Estacion& e);

}  // namespace kelba::cashier
