#pragma once
// What the two backends of db::Connection share, and the PostgreSQL link.
#include "platform/db/db.h"

#include <QByteArray>
#include <QHash>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <mutex>

namespace kelba::db {

// "2025-03-10 16:20:05", with or without "T", fractions or a time.
QDateTime parseDateTime(const QString& s);

// The one rule of a bound value, the same on both backends: NULL where the
// value holds none (an invalid QVariant, or a typed one left empty such as
// QVariant(QMetaType::fromType<QString>()), which is also what a NULL column
// reads as) and where a date or time names none; anything else is bound as
// it is. So a QString is always its text: an empty one, null or not, is the
// empty text '' (Qt's SQLite driver alone would bind a null QString as NULL).
bool boundAsNull(const QVariant& v);

// A statement's words as the backend's own reader splits them, outside its
// comments: each word as written, each text or quoted name one token ("'",
// "\""), each number "0", any other character alone. PostgreSQL's comments
// nest and it reads E'…' and $tag$…$tag$ texts; SQLite's comments end at the
// first "*/" and it quotes names also in [ ] and ` `.
QStringList sqlTokens(const QString& sql, bool pg);

// An error of our own (not the provider's).
ProviderError ownError(qint64 number, const QString& text, const QString& sqlState = {});

// SQLSTATE 08007, "transaction resolution unknown": the connection was lost
// while a commit was on its way (DbError::commitInDoubt()).
extern const QString kCommitInDoubtState;

// PostgreSQL: the value of kelba.grabacion on a session whose work writes
// money with no save (money_guard.h): never empty, never a save's mark.
inline constexpr const char* kMoneyOutsideSavesTag = "fuera_de_una_grabacion";
// PostgreSQL: the setting every session of the program carries from its
// start-up, and its value: the money guard guards the sessions that carry
// it, and no other (the school's psql, pg_dump and pg_restore write freely).
inline constexpr const char* kProgramSessionSetting = "kelba.programa";
inline constexpr const char* kProgramSessionValue = "si";

// Spanish texts of a long read stopped on the server.
QString longQueryTimeoutText(int limitMs);
QString longQueryCancelledText();

// SQLite: the handle's wait for another connection's lock (no statement).
void sqliteBusyTimeout(const QString& name, int ms);
// SQLite: the names of the functions every connection of the program adds or
// replaces.
QStringList sqliteOwnFunctions();

// SQLite: the statements kept prepared on the connection (keepPlan), by their
// text; dropped before the connection closes.
struct Connection::SqliteKept {
    QHash<QString, QSqlQuery> queries;
};

struct Connection::Pg {
    PGconn* conn = nullptr;
    std::mutex cancelMutex;  // cancel() may come from another thread
    PGcancel* canceller = nullptr;
    // Statements prepared on this session: their text -> their name.
    QHash<QByteArray, QByteArray> prepared;
    // Names given on this session, never given twice: a statement prepared
    // again (its plan no longer fits) takes a new one.
    int named = 0;
    // The server said, while nobody asked, that it ends this session (its
    // FATAL farewell): the link is gone even before its end reaches us.
    bool farewell = false;
    // The server process of the session (ServerProcess): its number and the
    // name it opened with, from the start-up; its start once a flight read it.
    qint64 pid = 0;
    qint64 startUs = 0;
    QString name;
    ~Pg();
};

}  // namespace kelba::db
