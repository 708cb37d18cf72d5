#pragma once
// A money save as one call that owns its transaction, its commit and what
// becomes of it when the answer to its commit is lost: GrabarObra.
//
// The call settles first every save the station's journal still holds
// (session/diario.h: a save whose answer was lost and could not be looked
// for, or one a program left when it died), each verdict read from the books
// (cashier/veredicto.h) and said once in its own words, naming its work, its
// amount and its folio as recorded:
//  - the same work (kind, subject and what the operator asked: this
//    student's two weeks; where the subject is no one person, the sale rung)
//    found recorded: said, its documents printed now, nothing written and no
//    cash asked; the window goes on as after that save (YaGrabada); not
//    recorded, it is saved now. Where the window cannot tell (the same
//    content rung again, its earlier rows gone), it asks (Obra::contenido);
//  - another work of the same subject found recorded (or undone since, or
//    kept longer than the server can tell): said, nothing written and no
//    cash asked; the window shows the subject again, what he still owes, and
//    asks again (Releer), where the work rests on what it read of him
//    (Obra::leeAlSujeto);
//  - any other save of the journal: its verdict said, and the work asked for
//    goes on; this program's own save left in doubt at another window's work
//    is told again by that window, when it is next used, from the books;
//  - the server still out of reach, the save's server process not proven
//    gone, a look the server refused, a journal that cannot be read or was set
//    aside now, a save of the same subject another live program of the
//    station holds: nothing is written and no cash asked (NoGrabada), the
//    reason said as it is.
// Then the save's lock is taken in the journal (a journal that cannot keep it
// refuses the save before any question or cash), the window's step before
// the save (Obra::antes: its cash dialog, its last question), the settling
// again, and the save: the call opens the transaction, hands the body a
// db::SaveTx, which reads and writes but cannot commit, writes the journal's
// entry whole (folio, data, papers, database, server process) before the
// COMMIT is sent, and commits with the trace of the body's db::Commit
// (platform/db/save.h). The entry stays until the answer came and the save's
// papers were sent: the Desenlace holds it, and it leaves the journal when the
// Desenlace goes (the window sends the papers first). A failure before the
// commit is not recorded; a failure after it is recorded, said so and its
// documents printed (YaGrabada); an answer lost with the server out of reach
// stays in the journal with the documents it drew, which the window must not
// send (EnDuda).
#include "core/money.h"
#include "platform/db/db.h"
#include "platform/db/save.h"
#include "platform/print/print.h"
#include "platform/ui/ui.h"
#include "session/estacion.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <any>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>

namespace kelba::cashier {

// A paper drawn from the books (TipoObra::papelDeLibros).
struct PapelDeLibros {
    QString nombre;  // "el recibo"
    print::Document documento;
};

// The kind of work a save writes: its key (kept with the save in the
// station's journal and the books), how the operator names it, what he does
// should it prove not recorded, and how the program reads later whether a
// work of the kind found recorded still stands. Each subsystem names its own
// (`inline const TipoObra`) and registers it when it registers
// (RegistrarTiposObra): a kind made is recorded, so that the tests hold every
// kind the program makes against the registry the program builds at start.
class TipoObra {
public:
    // Whether a work of this kind found recorded still stands, built from the
    // data its save kept (db::Commit::data) and its mark: the statement gives
    // a row while it stands, none once it was undone since (its receipt
    // cancelled); nullopt when the data are not what the kind keeps. The data
    // are bound as values, never written into the statement's text. A kind
    // whose undoing marks its rows (a receipt cancelled) says more, in one
    // row always, read by EnLosLibrosDe: `filas`, the work's rows in the books
    // (none: gone, deleted or changed outside the program, never "cancelled"),
    // `vivas`, those not undone, and, where it has one, `importe`, what they
    // amount to now (compared with what its save wrote, datos::kImporte).
    using Vigente =
        std::function<std::optional<db::Statement>(const db::Connection& c, const QJsonObject& datos, const QString& marca)>;
    // Its paper drawn again from the books, for a work found recorded whose
    // save kept none (its folio came with the commit, after anything could
    // be drawn): from the save's data and the folio it has; nullopt when it
    // cannot be drawn. Empty: the kind keeps its papers with the save.
    using Papel = std::function<std::optional<PapelDeLibros>(db::Connection& c, const QJsonObject& datos, qint64 folio)>;
    // The same work done again since the save was kept (the week paid under
    // another receipt): a statement whose rows are each row of that work in
    // the books, in the order they were written: its `folio` first, its key
    // `id`, then the columns that tell the counter that numbered it, named as
    // the kind's data name them (`plantel`, `serie`, `clase`; a SEP fee's
    // `area` and `cobro`). The save's body reads the same rows before it writes and
    // keeps their keys (AnotarPrevias): rows there then are never done since,
    // and `desde` is invalid; a save of an earlier version, which kept none,
    // is looked at from that day on. Whose row each is, the verdict reads from
    // the subject's marks (the folio and counter a recorded mark names).
    // Empty: not looked.
    using Rehecha = std::function<std::optional<db::Statement>(const db::Connection& c, const QJsonObject& datos,
                                                               const QDate& desde)>;

    // Whether a charge of the kind, once a save of it in doubt was said
    // recorded, makes the station's next charge of it for the same person ask
    // first (cashier/repeticion.h): the operator may be repeating it.
    enum class AlRepetir { NoPregunta, Pregunta };
    // Where its work is a walk-in's (Obra::contenido), what the call calls it
    // when it asks whether the one rung now is one found recorded: a
    // customer's sale, or a campus deposit (no customer's: another is
    // recorded apart).
    enum class Mostrador { Venta, Deposito };

    TipoObra() = default;
    TipoObra(QString clave, QString nombre, QString repetir, Vigente vigente = {}, Papel papelDeLibros = {},
             Rehecha rehecha = {}, std::optional<db::MarkColumn> valorDeMarca = std::nullopt,
             AlRepetir alRepetir = AlRepetir::NoPregunta, Mostrador mostrador = Mostrador::Venta);

    QString clave;    // "cobro-colegiatura"
    QString nombre;   // "el cobro de colegiatura"
    QString repetir;  // "cóbralo de nuevo"
    Vigente vigente;
    Papel papelDeLibros;
    Rehecha rehecha;
    // Where its folio comes with its commit: the column of the row its save
    // writes whose value the mark keeps (its folio, its key), which its
    // look-ups read as the mark's value (db::markValueSql). A save of the
    // kind takes it from there alone (db::Commit::markValue); none, it takes none.
    std::optional<db::MarkColumn> valorDeMarca;
    AlRepetir alRepetir = AlRepetir::NoPregunta;
    Mostrador mostrador = Mostrador::Venta;
};
// A work found recorded as its kind's look-up (TipoObra::vigente) reads it
// in the books now: standing, undone by the program (a receipt cancelled),
// or gone from them (its rows deleted or changed outside the program; a
// look-up that tells no rows says undone); and what it amounts to there,
// where the look-up reads it.
struct EnLosLibros {
    enum class Estado { EnPie, Deshecha, Quitada };
    Estado estado = Estado::EnPie;
    std::optional<Money> importe;
};
EnLosLibros EnLosLibrosDe(const db::Recordset& filas);

// The kinds of work this program knows: each registered where it is made
// (a `TipoObra` built with its key), so that none is known only once a save
// of it runs; a save of the journal of another kind is set aside and said by
// name, and a save of a kind not known is refused. A key taken by another
// kind, and a kind without its look-up (vigente), are refused: each
// subsystem's registration names its kinds (RegistrarTiposObra), which
// throws std::logic_error for any refused, and the program does not start.
void RegistrarTiposObra(std::initializer_list<std::reference_wrapper<const TipoObra>> tipos);
std::optional<TipoObra> TipoObraDe(const QString& clave);
QStringList ClavesTiposObra();
// Every kind this program made, and why any of them is refused.
QStringList ClavesTiposObraHechos();
QStringList FallasTiposObra();

// Whose work it is: a key that tells the same subject from another, and its words.
struct Sujeto {
    QString clave;  // "alumno 250101A01"
    QString texto;  // "del alumno 250101A01"
};
// The counter's work being rung (a sale, a walk-in's charge), a key of its
// own from when its capture starts until it is cleared: its Obra::trabajo, so
// that a retry after a lost answer is that work and the next customer's same
// content is hers.
QString NuevaCaptura();
// A window's identity of its own, for as long as it lives: its saves left in
// doubt are told by it and counted in its total, never by a window built
// after it, whatever memory that one takes. Held by the window or by the
// controller that keeps what it shows; never copied (a copy would be another
// window), moved with the controller that holds it (the one moved from is
// gone).
class IdentidadVentana {
public:
    IdentidadVentana();
    ~IdentidadVentana();
    IdentidadVentana(const IdentidadVentana&) = delete;
    IdentidadVentana& operator=(const IdentidadVentana&) = delete;
    IdentidadVentana(IdentidadVentana&& o) noexcept;
    IdentidadVentana& operator=(IdentidadVentana&& o) noexcept;
    quint64 numero() const { return numero_; }

private:
    quint64 numero_;
};
// The cashier who took the money, as the books keep it with the save's data
// (the station's operator, Estacion::nombre; a walk-in's sale's, Obra::resumen);
// empty where they keep none.
QString CajeroDeDatos(const QJsonObject& datos);
// A student by his credential (trimmed, in capitals).
Sujeto SujetoAlumno(const QString& credencial);

// What a walk-in's sale was, kept with its data in the books (and its time,
// the session clock's at the press), so that the operator can tell it from
// another customer's sale of the same content when the program must ask.
struct ResumenVenta {
    Money importe;
    Money efectivo;
    QString cajero;  // the operator's name, as his papers print it
};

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
    // 640.00"; a sale rung, by its cart's rows): the same kind and subject
    // with another work is another work.
    QString trabajo{};
    // The same in the operator's words ("las semanas 10 y 11 de 2025 por
    // $640.00"): said where this work is not done now.
    QString trabajoTexto{};
    // Where the subject is no one person (the counter's walk-in client, a
    // campus deposit): what the work holds (its services and amounts). An
    // earlier run's save of the same content found recorded while this one
    // was rung apart (its rows rung again after a restart): the call asks
    // whether it is the same sale (TextoEsLaMisma, in its kind's words; yes,
    // the default, records nothing now; no, it is another, a customer's own
    // or another deposit, and is recorded).
    QString contenido{};
    // The same sale in the operator's eyes (its amount, cash and cashier),
    // kept with its data: named where the call asks about it.
    std::optional<ResumenVenta> resumen{};
    // Whether the work rests on what the window read of its subject (what he
    // owes): a work of his found recorded meanwhile sends the window to read
    // him again before anything is charged (Releer).
    bool leeAlSujeto = true;
    // The window (or its controller) whose save this is, by its identity
    // (IdentidadVentana::numero): while it lives, a save of it left in doubt
    // is told and counted by that window alone, whoever settles it, whatever
    // subject it shows then (a cashier's running total counts what it took);
    // once it is gone, by the station's next press or console start. 0: no
    // window (told by the next press).
    quint64 ventana = 0;
    // What the operator typed, checked by the rule the body checks it with
    // (it throws its refusal), first of all: a refusal ends the call before
    // anything is settled, asked or written (NoGrabada, in the refusal's own
    // words), never after the window's last question. The body still checks
    // it, the last guard. SaldarAntesDelDialogo runs it too.
    std::function<void()> revisar{};
    // The window's confirmation of the save ("¿Deseas grabar…?"), asked after
    // the settling of the doubts unless the operator has just said to charge
    // this one besides a charge of his said recorded (its question takes its
    // place). False: nothing is written (Desistida).
    std::function<bool()> confirmar{};
    // The window's step between the settling of the doubts and the save: its
    // cash dialog or last question. False: the operator desisted, nothing is
    // written (Desistida).
    std::function<bool()> antes{};
    // Kept with a doubt and sent once it is known recorded; after a save that
    // is recorded the window sends them itself (EnviarTrasGrabar).
    QList<Papel> papeles{};
    // The papers the window draws after the commit, from its result (their
    // names, "el recibo"): named where the save is said in doubt (not
    // printed) or found recorded at this window (printed now by it).
    QStringList papelesDespues{};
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
// The work in the operator's words, its kind and subject: "el cobro de
// colegiatura del alumno 250101A01".
QString ObraDe(const Obra& o);

enum class Fin {
    Grabada,    // the save committed: `valor` is its result
    // The work is recorded and the call said so and printed its documents:
    // a doubt of the same work found recorded (nothing written now), or a
    // save whose commit went through and whose end failed.
    YaGrabada,
    // Nothing written, no cash asked: a work of the same subject was found
    // recorded (said); the window reads him again and asks again.
    Releer,
    NoGrabada,  // nothing of this work was recorded: its words say why
    EnDuda,     // its answer was lost and could not be looked for: kept, its words say so
    Desistida,  // the window's step before the save answered no: nothing written, nothing said
};

template <class R>
class Desenlace;
template <class R>
void MostrarDesenlace(const Desenlace<R>& d, ui::Icon icono = ui::Icon::Critical,
                      const QString& titulo = QStringLiteral("¡Error!"));
template <class R>
QString TextoDeFalla(const Desenlace<R>& d);
template <class R>
bool YaSeDijo(const Desenlace<R>& d);

template <class R>
class Desenlace {
public:
    Fin fin = Fin::NoGrabada;
    // Grabada: the save's result. YaGrabada: that save's result, when this
    // run of the program made it (a doubt kept across a restart has none).
    std::optional<R> valor;
    // The results of this program's own saves of this window's work (its
    // kind and subject) left in doubt and found recorded by this call, by
    // whatever settled them (a window's running total counts what it charged,
    // however it was found); YaGrabada's own is `valor`, not repeated here.
    QList<R> halladas;
    // The same of every result type (a window whose save is of another kind
    // than what it counts: a look-up's closing that finds a charge).
    QList<std::any> todasHalladas;
    // YaGrabada: its papers went out where it was settled (another program
    // of the station said its verdict and printed them, or the verdict drew
    // them from the books: TipoObra::papelDeLibros): the window prints none
    // again from `valor`.
    bool papelesFuera = false;
    std::exception_ptr falla;  // what the save threw, to tell a refusal's kind (negativa())

    // The window sent the save's papers: its entry leaves the journal now
    // (it leaves as well when the last copy of this outcome goes).
    void PapelesEnviados() { entrada_.reset(); }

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

private:
    template <class>
    friend class Desenlace;
    friend void MostrarDesenlace<R>(const Desenlace<R>&, ui::Icon, const QString&);
    friend QString TextoDeFalla<R>(const Desenlace<R>&);
    friend bool YaSeDijo<R>(const Desenlace<R>&);
    friend class Llamada;
    QString palabras_;
    bool dichas_ = false;  // said already (the connection that did not open)
    bool movio_ = false;   // the settling said a verdict that changes what the books hold of its subject
    bool apartada_ = false;  // a file of the journal set aside by this call (said at a console's start)
    // A failure of the save itself with the window's boxes (Obra::cajas):
    // shown in their place, the failure's own words (`razon_`) where they go.
    QList<Caja> cajas_;
    QString razon_;
    // The save's journal entry, kept until this outcome (and the papers the
    // window sends after it) is gone.
    std::shared_ptr<void> entrada_;

public:
    // The type-erased outcome of the call, typed.
    static Desenlace de(Desenlace<std::any>&& f) {
        Desenlace d;
        d.fin = f.fin;
        if (f.valor)
            if (const R* r = std::any_cast<R>(&*f.valor)) d.valor = *r;
        for (const std::any& h : f.halladas)
            if (const R* r = std::any_cast<R>(&h)) d.halladas << *r;
        d.todasHalladas = f.halladas;
        d.papelesFuera = f.papelesFuera;
        d.falla = std::move(f.falla);
        d.palabras_ = std::move(f.palabras_);
        d.dichas_ = f.dichas_;
        d.movio_ = f.movio_;
        d.apartada_ = f.apartada_;
        d.cajas_ = std::move(f.cajas_);
        d.razon_ = std::move(f.razon_);
        d.entrada_ = std::move(f.entrada_);
        return d;
    }
};

// The call without its result's type: its entries (Llamada, in
// grabar_obra.cpp, holds its steps).
Desenlace<std::any> GrabarObraSinTipo(db::Connection& c, const Estacion& e, const Obra& o,
                                      const std::function<db::detail::AnyCommit(db::SaveTx&)>& cuerpo);
// Only the settling GrabarObra starts with: Grabada where nothing stands in
// the way; a journal that could not keep the save refuses it now.
Desenlace<std::any> SaldarAntesDelDialogoSinTipo(db::Connection& c, const Estacion& e, const Obra& o);

// The settling of the station's journal that GrabarObra starts with, for a
// window that names its work whole before it opens its cash dialog (a new
// student by his names): nullopt, go on; else how it ended, as GrabarObra
// ends it (this same work found recorded: YaGrabada, with that save's result
// when this program made it; Releer; NoGrabada, its words not said yet).
template <class R>
std::optional<Desenlace<R>> SaldarAntesDelDialogo(db::Connection& c, const Estacion& e, const Obra& o) {
    Desenlace<std::any> f = SaldarAntesDelDialogoSinTipo(c, e, o);
    if (f.fin == Fin::Grabada) return std::nullopt;
    return Desenlace<R>::de(std::move(f));
}

template <class T>
struct ValorDeCommit;
template <class R>
struct ValorDeCommit<db::Commit<R>> {
    using Tipo = R;
};

// Runs the save `cuerpo` (db::Commit<R>(db::SaveTx&)) as the header says, on
// the connection and for the station it is given.
template <class F>
auto GrabarObra(db::Connection& c, const Estacion& e, const Obra& o, F&& cuerpo) {
    using R = typename ValorDeCommit<std::decay_t<std::invoke_result_t<F&, db::SaveTx&>>>::Tipo;
    return Desenlace<R>::de(
        GrabarObraSinTipo(c, e, o, [&](db::SaveTx& t) { return db::detail::anyCommit<R>(cuerpo(t)); }));
}

// The one way a window shows a save's failure: the words of a save not
// recorded or in doubt, once, in a box of the window's icon and title (or the
// boxes its rule quotes, Obra::cajas); nothing for a save recorded or found
// recorded (said already).
void MostrarPalabras(Fin fin, const QString& palabras, bool dichas, ui::Icon icono, const QString& titulo,
                     const QList<Caja>& cajas, const QString& razon);
template <class R>
void MostrarDesenlace(const Desenlace<R>& d, ui::Icon icono, const QString& titulo) {
    MostrarPalabras(d.fin, d.palabras_, d.dichas_, icono, titulo, d.cajas_, d.razon_);
}
// Its words, where a rule hands them on instead of showing them (a server
// procedure's Status): empty for a save recorded; and whether they were said
// already (a connection that did not open said so when it did not).
template <class R>
QString TextoDeFalla(const Desenlace<R>& d) {
    return d.palabras_;
}
template <class R>
bool YaSeDijo(const Desenlace<R>& d) {
    return d.dichas_;
}

// Before a window takes cash for a work it cannot name whole yet (an
// instalment dialog, a cash box on the form, its own rules that read the
// subject's payments): every save of the station's journal settled as
// GrabarObra settles it, `o` naming the subject (its `trabajo` is not held
// against the doubts, so no doubt is taken for this same work), and what the
// window does: go on; read the subject again (a work of his was found
// recorded, said: nothing is charged now); or stop, the reason said (the
// server still out of reach). The save itself still goes through GrabarObra,
// which finds nothing left to settle.
enum class TrasLasDudas { Seguir, Releer, Detener };
// `halladas`: where given, receives the results of this program's own saves
// of this work found recorded meanwhile (Desenlace::halladas).
TrasLasDudas SaldarAntesDeCobrar(db::Connection& c, const Estacion& e, const Obra& o,
                                 QList<std::any>* halladas = nullptr);
// At a look-up of the subject `o` names, before the window's own rules read
// him: the saves of the station's journal of this subject alone are
// settled, each verdict said (its papers printed), so that what he shows is
// never shown paid before anyone said so. Seguir: nothing of his was said,
// or a save of his found not recorded (said: the press goes on to do it);
// Releer: a save of his found recorded (or undone, or done since) was said:
// a charge the same press would make waits for the operator, who reads what
// is shown now; Detener: nobody can tell yet, said, and he is not shown.
TrasLasDudas SaldarAlBuscar(db::Connection& c, const Estacion& e, const Obra& o, QList<std::any>* halladas = nullptr);
// The same, at a window's look-up, on the program's connection (opened first)
// for this workstation: none when the server is out of reach (its opening
// said so, once) or the settle failed (said): the subject is not shown.
std::optional<TrasLasDudas> SaldarAlBuscarEnLaEstacion(const Obra& o, QList<std::any>* halladas = nullptr);
// At the start of a console, once the server answers: every save the
// station's journal holds is looked for, and its verdict said in its own
// words (its documents printed when it is there); one the server still
// cannot answer stays for the next save.
void SaldarDudasAlEntrar(db::Connection& c, const Estacion& e);

}  // namespace kelba::cashier
