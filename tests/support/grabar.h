#pragma once
// A store's money save run as the program runs it: through the one call that
// owns its transaction (cashier::GrabarObra), for a test that drives the save
// without its window. Its result, or what it threw, rethrown; a save that
// ended otherwise (in doubt, found recorded) throws its words.
#include "cashier/grabar_obra.h"
#include "support/grabacion_directa.h"

#include <QJsonObject>
#include <optional>
#include <stdexcept>
#include <utility>

namespace kelba::test {

// A kind of the tests' own, whose work always stands once recorded. The
// tests' kinds are keyed "prueba…": the checks of the program's kinds leave
// them out.
inline std::optional<db::Statement> siempreVigente(const db::Connection&, const QJsonObject&, const QString&) {
    return db::Statement{QStringLiteral("SELECT 1"), {}};
}
inline const cashier::TipoObra kObraDePrueba{QStringLiteral("prueba"), QStringLiteral("la grabación de prueba"),
                                             QStringLiteral("grábala de nuevo"), siempreVigente};
// The tests' kinds registered, as a subsystem registers its own at the start.
inline void RegistrarObraDePrueba() { cashier::RegistrarTiposObra({kObraDePrueba}); }

inline Estacion EstacionDePrueba() { return {.usuario = 27, .plantel = 1, .pc = QStringLiteral("PRUEBA")}; }

inline int SiguienteObraDePrueba() {
    static int obras = 0;
    return ++obras;
}

// What became of each save `grabar` ran while one lives, on this thread (the
// latest last): how the call ended, its words, and the mark and data its body
// handed the commit. With `como`, the saves run as that kind of work (a
// kind's own), registered as its subsystem registers it.
struct GrabacionVista {
    cashier::Fin fin = cashier::Fin::NoGrabada;
    QString palabras;
    QString marca;
    QJsonObject datos;
};
class VerGrabaciones;
inline thread_local VerGrabaciones* tVerGrabaciones = nullptr;
class VerGrabaciones {
public:
    explicit VerGrabaciones(const cashier::TipoObra* como = nullptr) : como(como), antes_(std::exchange(tVerGrabaciones, this)) {}
    ~VerGrabaciones() { tVerGrabaciones = antes_; }
    VerGrabaciones(const VerGrabaciones&) = delete;
    VerGrabaciones& operator=(const VerGrabaciones&) = delete;
    const cashier::TipoObra* como;
    QList<GrabacionVista> vistas;

private:
    VerGrabaciones* antes_;
};

// Each call is a work of its own: a doubt an earlier one left is said and
// then this one is saved, never taken for it.
template <class F>
auto grabar(db::Connection& c, F&& cuerpo, const Estacion& e = EstacionDePrueba()) {
    VerGrabaciones* ver = tVerGrabaciones;
    const cashier::TipoObra& tipo = ver && ver->como ? *ver->como : kObraDePrueba;
    cashier::RegistrarTiposObra({tipo});
    GrabacionVista vista;
    const auto d = cashier::GrabarObra(c, e,
                                       {.tipo = tipo,
                                        .sujeto = {QStringLiteral("prueba"), QStringLiteral("de la prueba")},
                                        .trabajo = QString::number(SiguienteObraDePrueba()),
                                        .leeAlSujeto = false},
                                       [&](db::SaveTx& t) {
                                           const EnGrabacion en(t);
                                           auto k = cuerpo(t);
                                           vista.marca = t.mark();
                                           vista.datos = k.data;
                                           return k;
                                       });
    if (ver) {
        vista.fin = d.fin;
        vista.palabras = cashier::TextoDeFalla(d);
        ver->vistas << vista;
    }
    if (d.grabada()) return *d.valor;
    if (d.falla) std::rethrow_exception(d.falla);
    throw std::runtime_error(cashier::TextoDeFalla(d).toStdString());
}

}  // namespace kelba::test
