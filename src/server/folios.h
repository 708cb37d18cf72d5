#pragma once
// The one place where folio numbers are handed out. Every cashier takes the
// next folio of its campus's counter column inside the transaction that
// records the movement: the counter row stays locked until that transaction
// ends (PostgreSQL row lock; SQLite's write transaction is BEGIN IMMEDIATE),
// so two workstations never get the same folio, and a rollback gives the
// folio back.
#include "platform/db/db.h"

#include <QString>
#include <QStringList>

namespace kelba::server {

// Counter columns of `folios` that may be advanced (canonical spelling).
const QStringList& columnasFolio();
// The canonical column for a name given in any case; empty when it is not a counter.
QString columnaFolio(const QString& nombre);
// Counter column of a folio type: "bdfoli" followed by the type.
QString columnaFolioTipo(int tipo);

// Next folio of `columna` for campus `plantel`: the stored value plus 1
// (1 when the column is Null). A campus without a `folios` row gets one, so
// its first folio is 1. Throws db::DbError outside a transaction, for a column
// that is not a counter, and on any database failure.
qint64 siguienteFolio(db::Connection& c, int plantel, const QString& columna);

// The same as one statement of a save's batch (one statement whatever the
// counter row holds); its rows hold the folio taken (folioTomado).
db::Statement sentenciaSiguienteFolio(const db::Connection& c, int plantel, const QString& columna);
qint64 folioTomado(const db::StatementResult& r);
// The same, taken only while `condicion` (an SQL condition with its values)
// holds: otherwise the counter is left as it was and the rows are empty, so a
// save whose other statements hold the same condition records nothing in the
// same flight, without a read of its own before it.
db::Statement sentenciaSiguienteFolioSi(const db::Connection& c, int plantel, const QString& columna,
                                        const db::Statement& condicion);
// The folio just taken, read back inside the same transaction, for a
// statement of the same batch: SQL with one '?', bound to `plantel`.
QString folioEnTransaccion(const QString& columna);

}  // namespace kelba::server
