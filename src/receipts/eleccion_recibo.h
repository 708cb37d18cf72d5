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

// One receipt a folio names, as the operator tells it from the others.
struct OpcionRecibo {
    QString credencial;
    QString alumno;  // empty when the credential has no student row
    QDate fecha;     // of its latest row
    Money total;
    QString pagado;  // what it paid: the concept and its weeks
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

// What a receipt paid, as its movement code and weeks say it:
// "COLEGIATURA DE REINGRESO (2025) - 12", "ABONO A COLEGIATURA (2025) - 3".
QString TextoPagado(const QString& bdcome, QList<SemanaPagada> semanas);

}  // namespace kelba::receipts
