#pragma once
// The reprint of a tuition receipt: finding it by folio, credential and
// date of payment, the text of its weeks, and its 35-column printout.
#include "cashier/recibo35.h"
#include "core/money.h"
#include "platform/db/db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelba::receipts {

// A week paid: its year and its week number.
struct SemanaPagada {
    int anio = 0;
    int semana = 0;
};

// The weeks of a receipt as its detail prints them, in order of year and
// week: "(2021) - 10 - 11 - 12"; a change of year starts its own part:
// "(2020) - 51 - 52 -  (2021) - 1".
QString DetalleSemanas(const QList<SemanaPagada>& semanas);

// A receipt found for a reprint.
struct ReciboEncontrado {
    QString credencial;
    QDate fechaCobro;
    QString alumno;         // empty when the credential has no student row
    Money total;
    QList<SemanaPagada> semanas;
    int tipoFolio = 0;      // the receipt's folio type
    QString concepto;       // "Inscripción y/o 1er. Colegiatura" or "COLEGIATURA"
    int numSemanas() const { return int(semanas.size()); }
};

// The receipt of the campus with that folio, credential (compared exactly as
// given) and date of payment, its cancelled rows left out; nullopt when none.
std::optional<ReciboEncontrado> BuscarReciboReimpresion(db::Connection& c, int plantel, qint64 folio,
                                                        const QString& credencial, const QDate& fecha);

// "1050.00": an amount as the reprint shows it.
QString TextoImporte(Money m);

// What the reprinted receipt prints.
struct DatosReimpresion {
    QString credencial;
    QString concepto;
    QString folio;          // as typed (00123 prints 00123)
    QString alumno;
    Money total;
    Money efectivo;         // the total again
    Money cambio;           // none
    int tipoFolio = 0;
    int semanas = 0;
    QString detalle;        // DetalleSemanas
    QDate fechaCobro;
    QString operador;       // the employee who reprints
};

// Draws the whole receipt into `p` (not sent): the amounts "0.00", the total
// in words.
void DibujarReciboReimpreso(print::Printer& p, const LineasRazon& razon, const DatosReimpresion& d);

}  // namespace kelba::receipts
