#pragma once
// The repeated charge of the last week: which week is charged again (the last
// one registered, stepping over the year-end vacation weeks), the student as
// the window reads him, and the save of the charge in one transaction.
#include "cashier/grabar_obra.h"
#include "tuition/cobros_tabla.h"
#include "cashier/guardia_pagos.h"
#include "core/money.h"
#include "platform/db/db.h"
#include "session/estacion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace kelba::tuition {

struct SemanaAnio {
    int semana = 0;
    int anio = 0;
    bool operator==(const SemanaAnio&) const = default;
};

// The vacation weeks of a vacation year (bdanov, bd1vac, bd2vac).
struct VacacionesAnio {
    int bdanov = 0;
    int bd1vac = 0;
    int bd2vac = 0;
};
using LectorVacaciones = std::function<std::optional<VacacionesAnio>(int anio)>;

struct SemanaRepetida {
    QString error;  // no week can be chosen: the message says why
    SemanaAnio semana;
};
// The week to charge again, from the student's counted weeks (oldest first),
// the year `anio` of the working date and the current week `semanaActual`.
// Near the year's end (the current and the last week at 43 or later, or the
// current week before 18 with the last one in the same year before 18 or in
// the year before at 43 or later) a last week that is a vacation week of the
// year steps back over it, unless the weeks before the vacation were paid
// right up to it.
SemanaRepetida ElegirSemanaRepetida(const QList<SemanaAnio>& semanas, int anio, int semanaActual,
                                    const LectorVacaciones& vacaciones);

struct AlumnoCobroRepetido {
    QString credencial;
    QString nombre;           // paternal surname, maternal surname, names
    bool abonoPendiente = false;
    bool activo = false;      // computing status 2
    QString hvac;
    QList<SemanaAnio> semanas;  // counted weeks, oldest first
    cashier::PagosAlumno pagos; // his rows as the paid-week guard reads them
};
// The student, in one round trip; nullopt without an `academia` or `alumnos`
// row. Counted weeks leave out instalments and the rows of cancelled
// receipts and first payments.
std::optional<AlumnoCobroRepetido> LeerAlumnoCobroRepetido(db::Connection& c, const QString& credencial);
// The vacation weeks of a vacation year of a schedule code; nullopt without a row.
std::optional<VacacionesAnio> LeerVacacionesAnio(db::Connection& c, const QString& hvac, int anio);
// The general weekly tuition (parametros.bdcole).
Money LeerColegiaturaGeneral(db::Connection& c);

struct CobroRepetido {
    QString credencial;
    Money colegiatura;      // the student's weekly tuition from now on
    Money importe;          // the amount of the new row, whole pesos
    QString movimiento;     // "C" or "ABOC"
    SemanaAnio semana;      // the week charged again
    QString descripcion;    // goes into the duplicate mark
    Estacion estacion;      // who, the working date and week, the time, shift and folio type;
                            // its campus is the session's: the student must be of it
    QString titularCandado; // who holds the campus lock (freed with the commit)
    // What the lookup read of his rows (the paid-week guard compares).
    std::optional<cashier::PagosAlumno> visto;
};
// The body of the one call that runs a money save (cashier::GrabarObra,
// which owns the transaction), its holds in the order of every save: the campus lock
// freed (its row written first; the others see it free with the commit),
// the student held and checked again (of the campus, still active, no open
// instalment, the same week to charge, his rows as the lookup read them: the
// paid-week guard), the next folio of the bdfoli series of the folio type,
// then, with the commit, the tuition updated, the mark on the earlier rows of
// the week and the new row; `dentro(folio)` runs inside before the commit
// (the receipt is drawn there; a deadlock or serialization failure runs the
// body once more, and `dentro` again with that run's folio: it draws afresh). A refusal throws CobroRechazado
// (cobros.h), cashier::PagoRechazado or, for a text or amount its column
// cannot hold, ValorRechazado; a database failure db::DbError; all leave
// nothing written and the campus lock held by `titularCandado`. Its result is
// the folio.
db::Commit<qint64> GrabarCobroRepetido(db::SaveTx& t, const CobroRepetido& cobro,
                                       const std::function<void(qint64 folio)>& dentro = {});
// What the operator typed of it (its description and amounts), refused in the
// save's own words (ValorRechazado): the window's check before its question
// (cashier::Obra::revisar), which GrabarCobroRepetido makes again.
void RevisarCapturaCobroRepetido(const CobroRepetido& cobro);
// What a repeated charge writes and for whom, for the one call that runs it
// (cashier::GrabarObra): a student's charge, by his credential, of that week
// and amount (TrabajoCobroRepetido).
inline const cashier::TipoObra kObraCobroRepetido{QStringLiteral("cobro-repetido"), QStringLiteral("el cobro repetido"),
                                                  QStringLiteral("cóbralo de nuevo"), VigenteRecibo, {}, {}, std::nullopt,
                                                  cashier::TipoObra::AlRepetir::Pregunta};
QString TrabajoCobroRepetido(const CobroRepetido& cobro);
// The same in the operator's words (cashier::Obra::trabajoTexto): "la semana
// 20 del 2025 por $400.00", "un abono a la semana 20 del 2025 por $100.00".
QString TextoTrabajoCobroRepetido(const CobroRepetido& cobro);
}  // namespace kelba::tuition
