#include "platform/db/save.h"

#include "platform/db/internal.h"

#include <QUuid>

namespace kelba::db {

int SaveTx::exec(const QString& sql, const QVariantList& params, std::source_location at) {
    return c_.exec(sql, params, at);
}
Recordset SaveTx::query(const QString& sql, const QVariantList& params, std::source_location at) {
    return c_.query(sql, params, at);
}
QVariant SaveTx::scalar(const QString& sql, const QVariantList& params, std::source_location at) {
    return c_.scalar(sql, params, at);
}
int SaveTx::exec(const Statement& s) { return c_.exec(s); }
Recordset SaveTx::query(const Statement& s) { return c_.query(s); }
QVariant SaveTx::scalar(const Statement& s) { return c_.scalar(s); }
QList<StatementResult> SaveTx::batch(const QList<Statement>& statements) { return c_.batch(statements); }
void SaveTx::defer(const QList<Statement>& statements) { c_.defer(statements); }
QDateTime SaveTx::serverNow() { return c_.serverNow(); }
bool SaveTx::tableExists(const QString& name) { return c_.tableExists(name); }
void SaveTx::restart() { SaveRun::restart(c_); }

QString markValueSql() { return QStringLiteral("(SELECT valor FROM huellas_grabacion WHERE clave = ?)"); }

SaveRun::Opened SaveRun::open(Connection& c) {
    c.begin();
    c.saveOwned_ = true;
    c.saveMisused_ = false;
    return {std::unique_ptr<SaveTx>(new SaveTx(c, QUuid::createUuid().toString(QUuid::WithoutBraces)))};
}

void SaveRun::abandon(Connection& c) {
    c.saveOwned_ = false;
    c.saveMisused_ = false;
    c.rollback();
}

void SaveRun::restart(Connection& c) {
    c.saveOwned_ = false;
    c.rollback();
    c.begin();
    c.saveOwned_ = true;
}

SaveRun::Committed SaveRun::commit(Connection& c, const Opened& o, CommitTrace trace, const QList<Statement>& with) {
    const bool misused = c.saveMisused_;
    c.saveOwned_ = false;
    c.saveMisused_ = false;
    if (misused || !c.inTransaction()) {
        c.rollback();
        throw DbError(ownError(-1, QStringLiteral("La grabación intentó terminar su transacción por su cuenta; se "
                                                  "deshizo y no se grabó nada.")));
    }
    // The mark is the body's own key: a statement of the body may have named it.
    c.traceCommit(std::move(trace));
    c.traceMark_ = o.tx->mark();
    c.lastCommitMarked_ = false;
    try {
        Committed r;
        r.results = c.batchAndCommit(with);
        r.marked = c.lastCommitMarked_;
        return r;
    } catch (...) {
        c.rollback();
        throw;
    }
}

}  // namespace kelba::db
