#pragma once
// What a money save keeps for the truth after a lost answer, read as the
// program reads it: the save run for real through the one call, the data it
// handed the station's journal (db::Commit::data) and the key of its mark
// taken from its commit; then its kind's look-up (cashier::TipoObra::vigente)
// built from them and run on the books, which finds the work while it stands
// and nothing once an operator undid it.
#include "cashier/grabar_obra.h"
#include "platform/db/money_guard.h"
#include "support/grabar.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace kelba::test {

struct Guardado {
    QJsonObject datos;
    QString marca;
};

// The save's body run through the one call (test::grabar); what it kept.
template <class F>
Guardado grabarGuardando(db::Connection& c, F&& cuerpo) {
    Guardado g;
    grabar(c, [&](db::SaveTx& t) {
        auto k = cuerpo(t);
        g.datos = k.data;
        g.marca = t.mark();
        return k;
    });
    return g;
}

// Whether the kind's look-up built from what the save kept finds its work
// now; nullopt when the kind has none or the data build none.
inline std::optional<bool> sigueEnPie(db::Connection& c, const cashier::TipoObra& tipo, const Guardado& g) {
    if (!tipo.vigente) return std::nullopt;
    const std::optional<db::Statement> s = tipo.vigente(c, g.datos, g.marca);
    if (!s) return std::nullopt;
    return cashier::EnLosLibrosDe(c.query(s->sql, s->params)).estado == cashier::EnLosLibros::Estado::EnPie;
}

// The kind's look for its work done since (cashier::TipoObra::rehecha),
// built from what the save kept as a look for another save's doubt builds
// it: the folios of the rows it finds; nullopt when the kind has none or the
// data build none.
inline std::optional<QStringList> hechaDespues(db::Connection& c, const cashier::TipoObra& tipo, const Guardado& g) {
    if (!tipo.rehecha) return std::nullopt;
    const std::optional<db::Statement> s = tipo.rehecha(c, g.datos, QDate());
    if (!s) return std::nullopt;
    const db::Recordset r = c.query(s->sql, s->params);
    QStringList folios;
    for (int i = 0; i < r.recordCount(); ++i) folios << r.value(i, 0).toString();
    return folios;
}

// A kind's work done for real and then undone in the books as an operator
// would undo it (the receipt cancelled, the row deleted, the week moved back).
struct CasoVigencia {
    const char* nombre;
    const cashier::TipoObra* tipo;
    std::function<Guardado()> grabar;
    std::function<void(const Guardado&)> deshacer;
};

// Each case: the save keeps data, its look-up finds the work standing, and
// finds nothing once it was undone. A kind that looks for its work done since
// finds the save's own rows by that look too (its folio), and none once undone.
inline void ComprobarVigencia(db::Connection& c, const QList<CasoVigencia>& casos) {
    for (const CasoVigencia& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const Guardado g = caso.grabar();
        SCOPED_TRACE(QJsonDocument(g.datos).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_FALSE(g.datos.isEmpty()) << "the save kept nothing to look for";
        EXPECT_EQ(sigueEnPie(c, *caso.tipo, g), std::optional<bool>(true));
        const bool conRehecha = bool(caso.tipo->rehecha);
        if (conRehecha) {
            const std::optional<QStringList> hecha = hechaDespues(c, *caso.tipo, g);
            EXPECT_TRUE(hecha && !hecha->isEmpty() && hecha->contains(g.datos.value(QStringLiteral("folio")).toString()))
                << (hecha ? hecha->join(QLatin1Char(' ')).toStdString() : std::string("no look built"));
        }
        {
            // Undone by hand, as the fixture's operator would: no save of the program's.
            const db::MoneyOutsideSaves comoLoDeshaceLaPrueba(c);
            caso.deshacer(g);
        }
        EXPECT_EQ(sigueEnPie(c, *caso.tipo, g), std::optional<bool>(false));
        if (conRehecha) {
            EXPECT_EQ(hechaDespues(c, *caso.tipo, g), std::optional<QStringList>(QStringList{}));
        }
    }
}

}  // namespace kelba::test
