#pragma once
// The tables of money are written only inside a money save's transaction
// (SaveRun: its journal entry, its mark) by every session of the program,
// on both backends and from any code: PostgreSQL's schema refuses the rest
// (a statement trigger reads the mark each session of the program carries
// from its start-up, and the setting each save's transaction carries),
// SQLite's engine refuses to prepare it on any connection of the program (its
// authorizer). The school's own tools (psql, pg_dump and pg_restore, the
// sqlite3 shell) open no session of the program: they write as ever, so that
// a backup, a restore or a correction by hand stays the administrator's.
// What is guarded is named once, by the schema, in `tablas_de_dinero`.
#include "platform/db/db.h"

#include <QString>
#include <QStringList>

namespace kelba::db {

// A schema step: the tables named join the guarded ones (named again, they
// stay as they were). Connections opened from then on keep them; this one
// at once.
void guardMoneyTables(Connection& c, const QStringList& tables);

// A schema step: the guard's function made again as this program makes it
// (an older program's guarded every session, the school's tools' too).
void renewMoneyGuard(Connection& c);

// What a write of money outside a save is told, on both backends.
QString moneyOutsideSaveMessage();

// While one lives, its connection writes money with no save (a schema
// upgrade's steps); as it was before, after.
class MoneyOutsideSaves {
public:
    explicit MoneyOutsideSaves(Connection& c);
    ~MoneyOutsideSaves();
    MoneyOutsideSaves(const MoneyOutsideSaves&) = delete;
    MoneyOutsideSaves& operator=(const MoneyOutsideSaves&) = delete;

private:
    Connection& c_;
    bool before_;
};

}  // namespace kelba::db
