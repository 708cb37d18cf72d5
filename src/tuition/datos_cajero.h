#pragma once
// What the tuition cashier reads for a lookup, in few statements: the
// configuration of the working week (IVA, the last week of the year, the
// vacation weeks configured), the calendars' last periods, the student's
// vacation fees and open instalments. Plain functions over a connection.
#include "cashier/guardia_pagos.h"
#include "cashier/recibo35.h"
#include "core/iva.h"
#include "core/money.h"
#include "platform/db/db.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <optional>

namespace kelba::tuition {

struct ConfigCajero {
    TasaIva iva;                           // iva.bdiva as read (0 without a row)
    std::optional<int> ultimaSemanaAnio;   // last week of the year's weekly calendar
    bool hayVacconfig = false;             // a vacconfig range holds the current week
    int numSemVac = 0;                     // its NumSemVac
    int semPreguntaLimite = 0;             // its SemPreguntaLimite (Null is 0)
};
// The configuration of week `semana` of year `anio` (vacconfig keys are
// year * 100 + week).
ConfigCajero LeerConfigCajero(db::Connection& c, int anio, int semana);
// The vacation configuration of that week as a statement of a flight:
// NumSemVac and SemPreguntaLimite of the ranges that hold it, in key order.
db::Statement sentenciaVacconfig(int anio, int semana);

// The last period of each year's calendar (weekly, or monthly), read once
// per year and kept: calendars do not change while a window is open.
class Calendarios {
public:
    // nullopt when the year has no calendar (no table, or no rows).
    std::optional<int> ultimo(db::Connection& c, int anio, bool mensual);
    // Which of the calendar tables `buscadas` exist, known from a read sent
    // with others (`existentes`, lower case): no separate look later.
    void conocer(const QStringList& buscadas, const QStringList& existentes);

private:
    QHash<qint64, int> vistos_;
    QSet<QString> existen_, faltan_;
};

// One vacation programme of the student with what is still owed of it.
// A vacation programme the student owes, priced at one weekly tuition of his
// less what the other-income rows paid; the look-up lists them in order of
// their payment limit.
struct CuotaVacaciones {
    QString descripcion;
    Money adeudo;
    QDate limite;  // FechaLimitePago: the programme's last day to pay
};
// An open instalment week of the student (v_SumAbonosParciales).
struct AbonoAbierto {
    Money cobrado;
    int semana = 0;
    QString codigo;  // "ABOC" or "AVAC"
};

// The reads of a lookup that need nothing but the credential, the working
// week and the campus, sent in one flight: the configuration, the vacation
// fees, the open instalments (for the notices, and of `codigoAbono` for their
// closing), the campus's receipt lines, which of the year's calendars exist
// (told to `calendarios`), the student's rows as the paid-week guard
// reads them (what the charge's save compares his standing with), and the
// rows of his header (CabeceraDe makes the header of them once the
// configuration says how many vacation weeks count).
struct LecturasCajero {
    ConfigCajero config;
    db::Recordset cabecera;
    QList<CuotaVacaciones> cuotas;
    QList<AbonoAbierto> abiertos;
    db::Recordset abonosDelCodigo;
    std::optional<LineasRazon> razon;
    cashier::PagosAlumno pagos;
};
LecturasCajero LeerLecturasCajero(db::Connection& c, Calendarios& calendarios, const QString& credencial, int anio,
                                  int semana, int plantel, const QString& codigoAbono);

}  // namespace kelba::tuition
