#pragma once
// The one call's tests save a work of their own: a charge of $100.00 to a
// student, its row of OtrosIngresos under its folio and its receipt drawn
// before the commit, the cash asked for in the window's step; a kind that
// reads whether it still stands (its row not cancelled). The same charge is
// run by this test program and by another program of the station.
#include "cashier/grabar_obra.h"
#include "core/negativa.h"
#include "platform/print/print.h"

#include <QJsonObject>
#include <functional>
#include <optional>

namespace kelba::test {

class Negada : public Negativa {
public:
    using Negativa::Negativa;
};

// Whether a charge found recorded still stands, from the data its save kept.
inline std::optional<db::Statement> vigenteCobroPrueba(const db::Connection&, const QJsonObject& d, const QString&) {
    if (!d.value(QStringLiteral("folio")).isDouble() || !d.value(QStringLiteral("credencial")).isString()) return std::nullopt;
    return db::Statement{QStringLiteral("SELECT 1 FROM OtrosIngresos WHERE Folio = ? AND Credencial = ? AND Estatus = 'C'"),
                         {d.value(QStringLiteral("folio")).toInt(), d.value(QStringLiteral("credencial")).toString()}};
}
inline const cashier::TipoObra kCobroPrueba{QStringLiteral("prueba-cobro"), QStringLiteral("el cobro de prueba"),
                                            QStringLiteral("cóbralo de nuevo"), vigenteCobroPrueba};
// The same charge of a kind whose repeat, once said recorded, asks first.
inline const cashier::TipoObra kCobroPruebaQuePregunta{QStringLiteral("prueba-cobro-pregunta"),
                                                       QStringLiteral("el cobro de prueba"),
                                                       QStringLiteral("cóbralo de nuevo"),
                                                       vigenteCobroPrueba,
                                                       {},
                                                       {},
                                                       std::nullopt,
                                                       cashier::TipoObra::AlRepetir::Pregunta};
inline const QString kReciboPrueba = QStringLiteral("el recibo");

// The words a charge of `cred` is named by (its folio apart).
inline QString queCobroDePrueba(const QString& cred) { return QStringLiteral("el cobro de $100.00 del alumno %1").arg(cred); }

// One charge as a window asks it.
struct CobroDePrueba {
    QString cred;
    int folio = 0;
    QString trabajo = QStringLiteral("una semana");
    QString trabajoTexto = {};                                      // in the operator's words
    // A walk-in's sale (no one person: its work the sale rung, what it holds apart).
    QString contenido = {};
    quint64 ventana = 0;  // the window that charges it (cashier::IdentidadVentana); 0: none
    std::optional<db::Connection::LostAnswer> como = std::nullopt;  // its answer lost so
    QString pc = QStringLiteral("CAJA-01");
    bool negar = false;              // refused by its rule before anything is written
    bool leeAlSujeto = true;
    bool fallarTrasElCommit = false; // its result cannot be built after the commit
    // Its row written by a flight of the body before the commit (with the
    // commit, otherwise); `trasElVuelo` runs after that flight.
    bool enVuelo = false;
    bool pregunta = false;  // of the kind that asks before a repeat
};

// The cashier at the station, who takes the money (its receipt has no line for him).
inline const QString kCajeraPrueba = QStringLiteral("ANA LOPEZ");
inline Estacion cajaPrueba(const QString& pc = QStringLiteral("CAJA-01")) {
    return {.usuario = 27, .plantel = 1, .pc = pc, .fecha = QDate(2025, 3, 10), .nombre = kCajeraPrueba};
}

// The charge through the one call on `c`: `antes` is the window's step (its
// cash dialog); the receipt sent after a commit that came back, once
// `antesDeLosPapeles` (the window between the answer and its papers) returned.
inline cashier::Desenlace<int> cobrarPrueba(db::Connection& c, const CobroDePrueba& k, const std::function<bool()>& antes,
                                            const std::function<void()>& trasElVuelo = {},
                                            const std::function<void(const cashier::Desenlace<int>&)>& antesDeLosPapeles = {}) {
    cashier::RegistrarTiposObra({kCobroPrueba, kCobroPruebaQuePregunta});
    print::Printer recibo;
    c.loseNextCommitAnswer(k.como);
    const QString fila =
        QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial, Estatus) VALUES (?, 1, ?, 'C')");
    cashier::Desenlace<int> d = cashier::GrabarObra(
        c, cajaPrueba(k.pc),
        {.tipo = k.pregunta ? kCobroPruebaQuePregunta : kCobroPrueba,
         .sujeto = cashier::SujetoAlumno(k.cred),
         .trabajo = k.trabajo,
         .trabajoTexto = k.trabajoTexto,
         .contenido = k.contenido,
         .leeAlSujeto = k.leeAlSujeto,
         .ventana = k.ventana,
         .antes = antes,
         .papeles = {{&recibo, kReciboPrueba}},
         .noSeGrabo = QStringLiteral("No se grabó el cobro: %1")},
        [&](db::SaveTx& t) {
            if (k.negar) throw Negada(QStringLiteral("El adeudo cambió. No se grabó nada."));
            if (k.enVuelo) {
                t.exec(fila, {k.folio, k.cred});
                if (trasElVuelo) trasElVuelo();
            }
            recibo.printAt(1, 1, QStringLiteral("RECIBO %1 %2").arg(k.folio).arg(k.cred));
            db::Commit<int> commit = db::Commit<int>::known(
                queCobroDePrueba(k.cred), k.folio,
                k.enVuelo ? QList<db::Statement>{} : QList<db::Statement>{{fila, {k.folio, k.cred}}},
                QString::number(k.folio));
            commit.data = {{QStringLiteral("folio"), k.folio}, {QStringLiteral("credencial"), k.cred}};
            if (k.fallarTrasElCommit)
                commit.value = [](const QList<db::StatementResult>&) -> int {
                    throw std::runtime_error("no se pudo leer lo grabado");
                };
            return commit;
        });
    c.loseNextCommitAnswer(std::nullopt);
    if (antesDeLosPapeles) antesDeLosPapeles(d);
    if (d.grabada()) recibo.endDoc();  // as the window sends it after the commit
    d.PapelesEnviados();
    return d;
}

}  // namespace kelba::test
