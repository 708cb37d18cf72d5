#pragma once
// A typed folio can name several live receipts of the campus: two series can
// reach one number under one folio type (`folioIns`, which numbers first
// payments and an adviser's re-enrolments, and a shift's series), and rows
// stored before the rows named their series can hold several students'
// receipts under one number. The look-ups by folio (cancellation, reprint,
// invoice) then hand the operator what tells them apart and act only on the
// one he chooses; nothing is cancelled, reprinted or invoiced without that
// choice.
#include "core/money.h"
#include "core/negativa.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kelba::receipts {

// One receipt a folio names, as the operator tells it from the others: by
// what its paper says (its concept, its amount) and whose it is.
struct OpcionRecibo {
    QString credencial;
    QString alumno;    // empty when the credential has no student row
    QDate fecha;       // of its latest row
    QString concepto;  // as its paper printed it (ConceptoDeRecibo): "Reporte Efectivo Alta." …
    QString serie;     // the counter column that numbered it; empty for rows that name none
    Money total;       // what the choice cancels, reprints or invoices: its rows' sum
    QString semanas;   // the weeks its rows stand for (TextoSemanas)
};

// Asks which of `opciones` (two or more) the folio means: the position of
// the one chosen, nullopt when the operator chose none.
using ElegirRecibo = std::function<std::optional<int>(qint64 folio, const QList<OpcionRecibo>& opciones)>;

// The operator chose none of the receipts of a folio (or no one was there to
// choose): nothing was done. Its text says so; a window that asked may leave
// it unsaid.
class ReciboNoElegido : public Negativa {
public:
    explicit ReciboNoElegido(qint64 folio);
};

// The position, in `opciones`, of the receipt the look-up goes on with: the
// only one, or the one `elegir` chose (ReciboNoElegido when none, or when
// there is no one to ask).
int ElegirUno(qint64 folio, const QList<OpcionRecibo>& opciones, const ElegirRecibo& elegir);

// A week a receipt paid: its year and its week number.
struct SemanaPagada {
    int anio = 0;
    int semana = 0;
};

// The weeks of a receipt's rows in order of year and week: "(2025) - 3 - 4".
QString TextoSemanas(QList<SemanaPagada> semanas);

// A series as the choice shows it: "Inscripciones" (folioIns, which numbers
// first payments and an adviser's re-enrolments), "Tipo de folio 1" (the
// shift's series bdfoli1), "Sin serie" (rows stored before the rows named it).
QString TextoSerie(const QString& serie);

}  // namespace kelba::receipts
