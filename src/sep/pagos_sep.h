#pragma once
// The store of the SEP payments (`sep`): one row per payment, or per part of
// a payment that falls on one instalment of an area. Rows are never deleted;
// a cancellation sets `bdcanc` to 1 and nothing else. Every statement that
// writes the table is here, with the reads that more than one file makes;
// the SEP cashier and the earlier SEP cashiers send them in their own
// flights.
#include "core/money.h"
#include "platform/db/db.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace kelba::sep {

// One row of `sep`. An empty optional is a NULL column.
struct PagoArancel {
    qint64 id = 0;            // the row key
    qint64 folio = 0;         // bdfoli
    QString credencial;       // bdcred, in capitals
    int plantel = 0;          // bdplan: the campus whose counter gave the folio
    QString area;             // bdarea: "com", "ing", "est", "che"
    int numCobro = 0;         // bdnuco: 1 or 2
    Money importe;            // bdimp
    QDate fecha;              // bdfcob
    QTime hora;               // bdhcob
    QString turno;            // bdturn: "MAT" or "VES"
    qint32 usuario = 0;       // bdusua
    int semana = 0;           // bdsema
    QString ip;               // bdip
    QString pc;               // bdpc
    bool cancelado = false;   // bdcanc
    std::optional<int> modo;  // modo: the fee mode; none for the earlier cashiers' rows
    std::optional<int> pagoCubierto;  // pagocubierto
};

// The rows of the store's reads; a column a read leaves out keeps its default.
QList<PagoArancel> PagosArancelDe(const db::Recordset& rows);

// Inserts `p` (its id is the table's) under the folio of counter
// `columnaFolio` of p.plantel that the caller's transaction has just advanced
// (server::sentenciaSiguienteFolio), read back by the statement.
db::Statement SentenciaInsertarPagoArancel(const PagoArancel& p, const QString& columnaFolio);
// Cancels the row `id` of campus `plantel`; one row written, or none when the
// row is not that campus's. The row's id is what the cancellation's mark
// keeps (db::Commit::markValue).
db::Statement SentenciaCancelarPagoArancel(qint64 id, int plantel);
// That payment's row (campus, area, instalment, folio, student) in the
// books now, in one row: its rows (none: gone, deleted or changed outside the
// program) and those not cancelled (a doubt of its save found recorded reads
// it: cashier::EnLosLibrosDe).
db::Statement SentenciaPagoArancelVigente(int plantel, const QString& area, int numCobro, qint64 folio,
                                          const QString& credencial);
// That payment as plain values, as the station's journal keeps its save's
// data (db::Commit::data), and its look-up from them (cashier::TipoObra::
// vigente of every kind whose paper is a SEP payment's receipt): nullopt
// when the data are no payment's.
QJsonObject DatosPagoArancel(int plantel, const QString& area, int numCobro, qint64 folio, const QString& credencial);
std::optional<db::Statement> VigentePagoArancel(const db::Connection& c, const QJsonObject& datos, const QString& marca);
// A student's live payments of an instalment of the area at a campus (from
// `desde` on where it is valid): each one's `folio`, key `id`, `plantel`,
// `area` and `cobro`, in the order they were written. A payment reads them in
// its first flight, before it writes, and keeps their keys with its data
// (cashier::AnotarPrevias).
db::Statement SentenciaPagosArancel(int plantel, const QString& area, int cobro, const QString& credencial,
                                    const QDate& desde = {});
// A payment found not recorded, paid since by another (the same student's
// instalment of the area, not cancelled, not there when it read them; a save
// of an earlier version that kept none: from `desde` on), under any folio,
// the lost payment's own among them.
std::optional<db::Statement> PagoArancelHechoDespues(const db::Connection& c, const QJsonObject& datos, const QDate& desde);

// A row cancelled by its line (of `sep` or of `justificasep`): its campus,
// key and folio, as the station's journal keeps the cancellation's data, and
// back (nullopt when they are no such row's).
struct FilaArancel {
    int plantel = 0;
    qint64 id = 0;
    qint64 folio = 0;
};
QJsonObject DatosFilaArancel(const FilaArancel& f);
std::optional<FilaArancel> FilaArancelDeDatos(const QJsonObject& datos);
// That payment row still cancelled: none once it stands again
// (cashier::TipoObra::vigente of its cancellation).
std::optional<db::Statement> VigenteCancelacionPagoArancel(const db::Connection& c, const QJsonObject& datos,
                                                           const QString& marca);

// The live payments of a credential (trimmed, in capitals), of every campus,
// area and mode, newest first.
db::Statement SentenciaPagosVivosDeAlumno(const QString& credencial);
// The credentials with a live first-instalment payment of `area` (as stored)
// at campus `plantel`: a subquery for `bdcred IN (...)`, with its values.
db::Statement SentenciaPagadoresDeArea(int plantel, const QString& area);

}  // namespace kelba::sep
