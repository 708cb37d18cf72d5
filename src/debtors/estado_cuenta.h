#pragma once
// One student's debt statement: who he is, his computing group, his weekly
// tuition, the weeks paid and justified, and every week owed from his earliest
// valid week to the current week. The lookup reads in one flight and the
// calendars' last weeks in one more; the walk is a plain function.
#include "core/money.h"
#include "debtors/deudores.h"

#include <QPair>
#include <QVariant>
#include <optional>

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
// The statements built from parts, for the check against the schema.
QStringList SentenciasEstadoCuenta();

// The statement's figures as the window shows them and the report prints
// them: empty where the look-up found nothing to show.
struct TextosEstadoCuenta {
    QString nombre, horario, profesor, carrera, colegiatura;
    QString semanasPagadas, ultimaSemanaPagada, justificadas;
    QString pendientes;   // the owed-week list
    QString totalPendientes;
    QString adeudo;
};
TextosEstadoCuenta TextosDe(const EstadoCuenta& e);

// What the statement window looked up: the credential given at Enter and
// the statement it found. The report prints this, whatever the credential
// box holds by then.
class DeudaIndividual {
public:
    // Throws (DeudaIncompleta, db::DbError) with nothing kept.
    void consultar(db::Connection& c, const QString& credencial, int semanaActual, int anioActual);
    void limpiar();
    // What the window shows: all empty before a look-up.
    TextosEstadoCuenta textos() const;
    // The parameters of deudai.rpt by name, in the order they are given:
    // cred, nombre, hora, profe, carrera, coleg, sempag, semjus, ultsempag,
    // sempen, deuda (texts) and plan (the operator's campus).
    QList<QPair<QString, QVariant>> parametros(int plantel) const;

private:
    QString credencial_;
    std::optional<EstadoCuenta> estado_;
};

}  // namespace kelba::debtors
