#pragma once
// The layer's own tests of a money save (db::SaveRun) on a row of its own,
// told from the others by its folio: the save of that row, and how many
// rows of it the books hold.
#include "platform/db/save.h"
#include "support/dbtest.h"
#include "support/grabacion_directa.h"

#include <functional>

namespace kelba::test {

class GrabacionDePrueba : public DbTest {
protected:
    // A row of its own, told from the others by its folio.
    static db::Statement fila(int folio) {
        return {QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial) VALUES (?, 1, 'X')"), {folio}};
    }
    // A save of that row: with the commit (`conElCommit`) or written before
    // it, named "el folio N", its result the folio; found after a lost
    // answer, `hallada` hears what its look read.
    static auto guardar(int folio, bool conElCommit = true,
                        std::function<void(const QList<db::StatementResult>&)> hallada = {}) {
        return [=](db::SaveTx& t) {
            db::Commit<int> k = db::Commit<int>::known(QStringLiteral("el folio %1").arg(folio), folio);
            if (conElCommit)
                k.with = {fila(folio)};
            else
                t.exec(fila(folio));
            k.lookups = {{QStringLiteral("SELECT Folio FROM OtrosIngresos WHERE Folio = ? AND PlantelId = 1"), {folio}},
                         {QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos"), {}}};
            k.found = [folio, hallada](const QList<db::StatementResult>& r) {
                if (hallada) hallada(r);
                return folio;
            };
            return k;
        };
    }
    int grabar(db::Connection& c, int folio, bool conElCommit = true,
               std::function<void(const QList<db::StatementResult>&)> hallada = {}) {
        return test::correrGrabacion(c, guardar(folio, conElCommit, std::move(hallada)));
    }
    int grabar(int folio, bool conElCommit = true, std::function<void(const QList<db::StatementResult>&)> hallada = {}) {
        return grabar(conn(), folio, conElCommit, std::move(hallada));
    }
    int filas(db::Connection& c, int folio) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Folio = ?"), {folio}).toInt();
    }
    int filas(int folio) { return filas(conn(), folio); }
};

}  // namespace kelba::test
