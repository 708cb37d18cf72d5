#pragma once
// What both cardexes read of the student himself: his name, address and
// telephone, and the payment summary of his grade history, worked out from
// one read of his tuition rows (`cobros`): the first and last week paid, the
// weeks paid and justified, the weekly charges, as the computing cardex
// window and the beauty cardex report show them. The summary is a plain
// function: the rows in, the figures out.
#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelba::cardex {

// One tuition row as the summary reads it: its movement code, week and year
// (nullopt when the column is Null).
struct MovimientoCobro {
    QString codigo;
    std::optional<int> semana;
    std::optional<int> anio;
};

struct ResumenPagos {
    // The week of the earliest and of the latest movement that was not
    // cancelled, by year and then week (first-payment rows included); nullopt
    // without any. Only the week is shown, not its year.
    std::optional<int> primeraSemana;
    std::optional<int> ultimaSemana;
    // Movements other than cancellations and first-payment parts (justified
    // weeks included), plus one for a settled first payment.
    int pagadas = 0;
    // Justified weeks.
    int justificadas = 0;
    // Weekly charges ("C", "CRA"), plus one for a settled first payment.
    int cargos = 0;
};

// The summary of a student's rows; `primerPagoLiquidado`: his first payment
// is fully paid. Codes are compared trimmed and without regard to case; a
// row without a code counts nowhere.
ResumenPagos ResumirPagos(const QList<MovimientoCobro>& movimientos, bool primerPagoLiquidado);

// The statements of one student's read, for a flight of the caller's: his
// tuition rows, and whether his first payment is settled.
db::Statement SentenciaMovimientos(const QString& credencial);
db::Statement SentenciaPrimerPagoLiquidado(const QString& credencial);
QList<MovimientoCobro> MovimientosDe(const db::Recordset& filas);
bool PrimerPagoLiquidadoDe(const db::Recordset& filas);

// The student as both cardexes show him.
struct PersonaCardex {
    QString credencial;  // as stored
    QString nombre;      // surnames, then names
    QString domicilio;
    QString telefono;
    ResumenPagos pagos;
};
// Fills `p` from the student's row (columns bdcred, bdnomb, bdapat, bdamat,
// bddomi, bdtele) and the rows of the two statements above.
void LeerPersona(PersonaCardex& p, const db::Recordset& alumno, const db::Recordset& movimientos,
                 const db::Recordset& primerPago);

}  // namespace kelba::cardex
