#pragma once
// The store of the SEP justifications (`justificasep`): one row per excused
// instalment of an area. Its folios are one sequence for every campus; rows
// are never deleted, a cancellation sets `bdcanc` to 1 and nothing else.
// Every statement on the table is here: the justification window, its
// cancellation and the readers to come (the SEP group documents, the earlier
// SEP cashiers) take their reads from this header.
#include "core/money.h"
#include "platform/db/db.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace kelba::sep {

// One row of `justificasep`.
struct JustificacionArancel {
    qint64 id = 0;           // the row key
    qint64 folio = 0;        // bdfoli
    QDate fechaJustificacion;  // bdfjus: the day it was recorded
    QDate fechaCobro;        // bdfant: the day of the charge it excuses
    QString concepto;        // bdconc, as typed
    qint32 usuario = 0;      // bdusua
    QString pc;              // bdpc
    QTime hora;              // bdhjus
    QString area;            // bdarea: "com", "ing", "est"
    int numCobro = 0;        // bdnuco: 1 or 2
    Money importe;           // bdimp, whole pesos
    QString credencial;      // bdcred, trimmed
    bool cancelada = false;  // bdcanc
    int semana = 0;          // bdsema
    int plantel = 0;         // bdplan: the campus that recorded it
};

// The rows of `SentenciaJustificaciones...` statements.
QList<JustificacionArancel> JustificacionesDe(db::Recordset rows);

// The live rows (bdcanc 0) of a credential (trimmed, in capitals) in an area
// (any case: "Est" finds "est"), by folio.
db::Statement SentenciaJustificacionesVivas(const QString& credencial, const QString& area);
// Every row of a campus recorded between two days (both included), cancelled
// ones too, by day and folio, with the student's names (`alumno`, `bdapat`,
// `bdamat`, `bdnomb`; null when he is missing).
db::Statement SentenciaJustificacionesDePlantel(int plantel, const QDate& desde, const QDate& hasta);

// The live rows of a campus, any area, of the students with a live
// first-instalment payment of `area` at the campus (the SEP group window's
// payers), by credential and folio.
db::Statement SentenciaJustificacionesVivasDePagadores(int plantel, const QString& area);

// The highest folio of every campus, read inside the save's transaction once
// `SentenciasBloqueoJustificaciones` hold the table, and the folio it gives.
db::Statement SentenciaUltimoFolioJustificacion();
std::optional<qint64> UltimoFolioDe(const db::Recordset& rows);
QList<db::Statement> SentenciasBloqueoJustificaciones(const db::Connection& c);
// The row as given (its folio included; id and cancellation are the table's).
db::Statement SentenciaInsertarJustificacion(const JustificacionArancel& j);
// Cancels the row `id` of campus `plantel`; one row written, or none when the
// row is not that campus's. The row's id is what the cancellation's mark
// keeps (db::Commit::markValue).
db::Statement SentenciaCancelarJustificacion(qint64 id, int plantel);

// A justification as plain values (its campus, folio, student, area and
// instalment), as the station's journal keeps its save's data, and whether
// it still stands (cashier::TipoObra::vigente): a row of it not cancelled,
// none once it was; nullopt when the data are no justification's.
QJsonObject DatosJustificacionArancel(const JustificacionArancel& j);
std::optional<db::Statement> VigenteJustificacionArancel(const db::Connection& c, const QJsonObject& datos,
                                                         const QString& marca);
// The row a cancellation cancelled (sep::DatosFilaArancel) still cancelled:
// none once it stands again.
std::optional<db::Statement> VigenteCancelacionJustificacion(const db::Connection& c, const QJsonObject& datos,
                                                             const QString& marca);

}  // namespace kelba::sep
