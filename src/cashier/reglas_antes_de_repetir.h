#pragma once
// A window whose own rules or questions read what a doubt's verdict may
// change (the last week a student paid, what he owes, the names on the
// books) settles the station's journal before them, and asks whether to
// charge a person's work besides one of his said recorded
// (cashier/repeticion.h) only after them: a yes is never refused by the
// window's own rules afterwards. The settling is the one GrabarObra starts
// with, for a work that asks nothing of a repeat; the question comes after
// the rules, from GrabarObra itself or, before a cash dialog the window
// opens, from SaldarAntesDelDialogo or SaldarAntesDeCobrar.
#include "cashier/grabar_obra.h"

namespace kelba::cashier {

// The same work, asking nothing of a repeat: its settling says every verdict
// and ends as the work's own would, and its kind's question waits.
inline Obra SinPreguntarAlRepetir(Obra o) {
    o.tipo.alRepetir = TipoObra::AlRepetir::NoPregunta;
    return o;
}

// SaldarAntesDelDialogo before the window's rules: nullopt, go on to them.
template <class R>
std::optional<Desenlace<R>> SaldarAntesDeLasReglas(db::Connection& c, const Estacion& e, const Obra& o) {
    return SaldarAntesDelDialogo<R>(c, e, SinPreguntarAlRepetir(o));
}

// SaldarAntesDeCobrar before the window's rules.
inline TrasLasDudas SaldarAntesDeLasReglasDeCobro(db::Connection& c, const Estacion& e, const Obra& o,
                                                  QList<std::any>* halladas = nullptr) {
    return SaldarAntesDeCobrar(c, e, SinPreguntarAlRepetir(o), halladas);
}

}  // namespace kelba::cashier
