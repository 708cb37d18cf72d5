#pragma once
// A money save as one call that owns what becomes of it when the answer to
// its commit is lost: GrabarObra.
//
// A save whose commit's answer is lost is looked for at once by the db
// layer (its trace's mark); when the server is out of reach nobody knows
// whether it was recorded, and the workstation keeps that doubt, with whose
// work it was and the documents it drew, in a file of its own
// (session/dudas_guardadas.h) until it is settled. GrabarObra, before the
// save it is given writes anything, settles every doubt the station keeps:
//  - the same work of the same subject (this student's charge again): found
//    recorded, the operator is told so, its documents are printed now (a lost
//    answer printed nothing) and nothing is written: the window goes on as
//    after that save (YaGrabada); not recorded, it is saved now;
//  - any other work: its verdict is said in its own words, naming its
//    student, folio and amount ("… sí está; se imprime ahora el recibo" or
//    "… no está, no se grabó. Cóbralo de nuevo."), its documents printed when
//    it is there, and then the work asked for is done; never that earlier
//    work's result handed back as this one's;
//  - a server still out of reach: nothing is written (NoGrabada, saying
//    why), and the doubt stays.
// Then it runs the save, whose body returns a db::Traced value: only a save
// that left its commit's trace (db::Connection::traceCommit) compiles. Its
// failure comes back as one value the window shows through MostrarDesenlace:
// not recorded (the words of the refusal or failure, the window's own
// "nothing recorded" only where that is known), or in doubt (kept, with the
// documents it drew, which the window must not send).
#include "platform/db/db.h"
#include "platform/ui/ui.h"
#include "session/estacion.h"

#include <QList>
#include <QString>
#include <any>
#include <exception>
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
    TipoObra tipo;
    Sujeto sujeto;
    // Kept with a doubt and sent once it is known recorded; after a save that
    // is recorded the window sends them itself (EnviarTrasGrabar).
    QList<Papel> papeles;
    // The window's words of a failure where nothing was recorded, the
    // failure's text in its %1 (TextoFallaGrabacion). Read when the failure
    // comes: a save that prints for good inside its body, before its commit
    // (the invoice), may change them once its paper is out.
    QString noSeGrabo = QStringLiteral("%1");
    // What the operator does when this same work, left in doubt, is found not
    // recorded and is about to be saved again (the invoice printed then is
    // void): said in the doubt's own words before the save; empty, nothing is
    // said and the save's own outcome tells the rest.
    QString siNoEstaba;
};

enum class Fin {
    Grabada,    // the save committed: `valor` is its result
    YaGrabada,  // a doubt of the same work and subject was found recorded: said, its documents printed, nothing written
    NoGrabada,  // nothing of this work was recorded: `palabras` say why
    EnDuda,     // its answer was lost and could not be looked for: kept, `palabras` say so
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
    enum Que { Grabar, YaGrabada, Negada } que = Grabar;
    std::any resultado;  // YaGrabada: the earlier save's, when this program made it
    QString palabras;    // Negada
};
Antes SaldarAntes(db::Connection& c, const Estacion& e, const Obra& o);
struct Falla {
    Fin fin = Fin::NoGrabada;
    QString palabras;
    bool dichas = false;
};
Falla TrasFalla(const Estacion& e, const Obra& o, const std::exception& ex);

template <class T>
struct ValorTrazado;
template <class R>
struct ValorTrazado<db::Traced<R>> {
    using Tipo = R;
};
template <>
struct ValorTrazado<db::Traced<void>> {
    using Tipo = std::monostate;
};
}  // namespace detalle

// Runs `cuerpo(c)`, a save that returns db::Traced<R>, as the header says, on
// the connection and for the station it is given.
template <class F>
auto GrabarObra(db::Connection& c, const Estacion& e, const Obra& o, F&& cuerpo) {
    using T = std::decay_t<decltype(cuerpo(c))>;
    using R = typename detalle::ValorTrazado<T>::Tipo;
    Desenlace<R> d;
    detalle::Antes a;
    try {
        a = detalle::SaldarAntes(c, e, o);
    } catch (const std::exception& ex) {
        // Nothing of this work was sent: said as any failure before a save.
        const detalle::Falla f = detalle::TrasFalla(e, o, ex);
        d.palabras = f.palabras;
        d.dichas = f.dichas;
        d.falla = std::current_exception();
        return d;
    }
    if (a.que == detalle::Antes::Negada) {
        d.palabras = a.palabras;
        return d;
    }
    if (a.que == detalle::Antes::YaGrabada) {
        d.fin = Fin::YaGrabada;
        if (const R* r = std::any_cast<R>(&a.resultado)) d.valor = *r;
        return d;
    }
    try {
        T t = cuerpo(c);
        d.fin = Fin::Grabada;
        if constexpr (std::is_same_v<R, std::monostate>) {
            d.valor = std::monostate{};
        } else {
            d.valor = std::move(t.value);
        }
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

// At the start of a console, once the server answers: every doubt the station
// keeps is looked for, and its verdict said in its own words (its documents
// printed when it is there); one the server still cannot answer stays for the
// next save.
void SaldarDudasAlEntrar(db::Connection& c, const Estacion& e);

}  // namespace kelba::cashier
