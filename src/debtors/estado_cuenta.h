#pragma once
// One student's debt statement: who he is, his computing group, his weekly
// tuition, the weeks paid and justified, and every week owed from his earliest
// valid week to the current week. The lookup reads in one flight and the
// calendars' last weeks in one more; the walk is a plain function.
#include "core/money.h"
#include "debtors/deudores.h"

namespace kelba::debtors {

struct AdeudoIndividual {
    QString lista;    // the owed weeks as the statement lists them
    int semanas = 0;  // how many
};

inline const QString kSinAdeudos = QStringLiteral("- No hay adeudos pendientes -");

// The walk over the valid rows (by year then week) from the earliest week to
// week W of year Y. A week is paid when a row has its year and week; a week
// repeated in the rows counts once. Throws DeudaIncompleta when a year's
// calendar the walk reaches is missing.
AdeudoIndividual CalcularAdeudoIndividual(const QList<FilaValida>& validas, int semanaActual, int anioActual,
                                          const UltimaSemana& ultimaSemana);

struct EstadoCuenta {
    bool encontrado = false;  // an alumnos row
    QString nombre;
    QString horario;
    QString profesor;
    QString carrera;
    std::optional<Money> colegiatura;  // academia.bdcole; none without an academia row
    int semanasPagadas = 0;            // valid rows but CPCI, plus a settled first payment
    std::optional<int> ultimaSemanaPagada;
    int justificadas = 0;
    AdeudoIndividual adeudo;
    Money importe;  // weeks owed times the weekly tuition in whole pesos
};

// The statement of `cred` against week W of year Y.
EstadoCuenta LeerEstadoCuenta(db::Connection& c, const QString& cred, int semanaActual, int anioActual);

// The "currency" form the statement and the debtor lists show: "$1,234.00".
QString TextoMoneda(Money m);

}  // namespace kelba::debtors
