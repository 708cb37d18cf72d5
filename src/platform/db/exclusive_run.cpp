#include "platform/db/exclusive_run.h"

#include "platform/db/internal.h"

#include <QLockFile>

namespace kelba::db {

namespace {

// The name as a number that is the same in every process (FNV-1a), for
// PostgreSQL's advisory locks, which are named by numbers.
int keyOf(const QString& name) {
    quint32 h = 2166136261u;
    for (const char b : name.toUtf8()) {
        h ^= quint8(b);
        h *= 16777619u;
    }
    return int(h);
}

const QString kSchemaKey = QStringLiteral("hashtext(COALESCE(current_schema(), ''))");

DbError cannotMakeFile(const QLockFile& f) {
    return DbError(ownError(-1, QStringLiteral("No se pudo crear el archivo %1 junto a la base de datos: revise que este "
                                               "usuario pueda escribir en su carpeta.")
                                    .arg(f.fileName())));
}

}  // namespace

ExclusiveRun::ExclusiveRun(Connection& c, const QString& name) : c_(c), key_(keyOf(name)) {
    if (c.isPg()) takeOnServer();
    else takeFile(c.settings().sqliteFile, name);
    if (file_ && !held_ && file_->error() != QLockFile::LockFailedError) throw cannotMakeFile(*file_);
}

ExclusiveRun::ExclusiveRun(Connection& c, const ConnectionSettings& s, const QString& name) : c_(c), key_(keyOf(name)) {
    if (s.backend == Backend::PostgreSQL) {
        if (c.open(s)) takeOnServer();
        return;
    }
    takeFile(s.sqliteFile, name);
    if (heldByAnother_) return;
    // A lock file that cannot be made where the database cannot be opened
    // either (a folder that does not exist): the connection says why.
    if (!c.open(s)) {
        if (file_) file_->unlock();
        held_ = false;
        return;
    }
    if (file_ && !held_) throw cannotMakeFile(*file_);
}

void ExclusiveRun::takeOnServer() {
    held_ = c_.scalar(QStringLiteral("SELECT pg_try_advisory_lock(?, %1)").arg(kSchemaKey), {key_}).toBool();
    heldByAnother_ = !held_;
}

void ExclusiveRun::takeFile(const QString& base, const QString& name) {
    // A database in memory is its connection's alone.
    if (base.isEmpty() || base == QLatin1String(":memory:")) {
        held_ = true;
        return;
    }
    file_ = std::make_unique<QLockFile>(QStringLiteral("%1-%2.lock").arg(base, name));
    // Never stale by its age (a load may take long): only when its holder's
    // process is gone.
    file_->setStaleLockTime(0);
    held_ = file_->tryLock(0);
    // Held by another process, or not made at all (a folder it cannot write in).
    heldByAnother_ = !held_ && file_->error() == QLockFile::LockFailedError;
}

ExclusiveRun::~ExclusiveRun() {
    if (!held_) return;
    if (file_) {
        file_->unlock();
        return;
    }
    if (c_.isPg() && c_.isOpen() && !c_.inTransaction()) {
        try {
            c_.scalar(QStringLiteral("SELECT pg_advisory_unlock(?, %1)").arg(kSchemaKey), {key_});
        } catch (const DbError&) {
            // The session ends with the process, and its lock with it.
        }
    }
}

}  // namespace kelba::db
