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

// Each call is a work of its own: a doubt an earlier one left is said and
// then this one is saved, never taken for it.
template <class F>
auto grabar(db::Connection& c, F&& cuerpo, const Estacion& e = EstacionDePrueba()) {
    RegistrarObraDePrueba();
    const auto d = cashier::GrabarObra(c, e,
                                       {.tipo = kObraDePrueba,
                                        .sujeto = {QStringLiteral("prueba"), QStringLiteral("de la prueba")},
                                        .trabajo = QString::number(SiguienteObraDePrueba()),
                                        .leeAlSujeto = false},
                                       [&](db::SaveTx& t) {
                                           const EnGrabacion en(t);
                                           return cuerpo(t);
                                       });
    if (d.grabada()) return *d.valor;
    if (d.falla) std::rethrow_exception(d.falla);
    throw std::runtime_error(cashier::TextoDeFalla(d).toStdString());
}

}  // namespace kelba::test
