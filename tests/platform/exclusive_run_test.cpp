// One run at a time over a database: a second connection that asks while
// the first holds it is refused at once, and takes it once the first lets
// it go, on both backends.
#include "platform/db/exclusive_run.h"
#include "support/dbtest.h"

#include <QThread>

using namespace kelba;

namespace {
class ExclusiveRunTest : public test::DbTest {
protected:
    bool createSchema() const override { return false; }
};
KELBA_DB_TEST_SUITE(ExclusiveRunTest);
}  // namespace

TEST_P(ExclusiveRunTest, ASecondRunIsRefusedUntilTheFirstEnds) {
    auto otra = openAnother();
    ASSERT_TRUE(otra);
    {
        const db::ExclusiveRun primera(conn(), QStringLiteral("init"));
        ASSERT_TRUE(primera.held());
        const db::ExclusiveRun segunda(*otra, QStringLiteral("init"));
        EXPECT_FALSE(segunda.held());
        // Another hold's name is another hold.
        const db::ExclusiveRun otraCosa(*otra, QStringLiteral("otra"));
        EXPECT_TRUE(otraCosa.held());
    }
    const db::ExclusiveRun despues(*otra, QStringLiteral("init"));
    EXPECT_TRUE(despues.held());
}

// A holder that goes without letting go (a run killed half way) holds
// nothing afterwards: its session ends on PostgreSQL; on SQLite the lock
// file names a process that is gone.
TEST_P(ExclusiveRunTest, AHolderThatIsGoneHoldsNothing) {
    auto otra = openAnother();
    ASSERT_TRUE(otra);
    if (isPg()) {
        const db::ExclusiveRun primera(conn(), QStringLiteral("init"));
        ASSERT_TRUE(primera.held());
        EXPECT_FALSE(db::ExclusiveRun(*otra, QStringLiteral("init")).held());
        conn().close();  // the session ends, and its lock with it
        // The server ends the session a moment after the connection went.
        bool tomada = false;
        for (int i = 0; i < 200 && !tomada; ++i) {
            tomada = db::ExclusiveRun(*otra, QStringLiteral("init")).held();
            if (!tomada) QThread::msleep(25);
        }
        EXPECT_TRUE(tomada);
        return;
    }
    // The lock file a process long gone left behind.
    QFile f(settings().sqliteFile + QStringLiteral("-init.lock"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("999999\nkelba-admin\n\n");
    f.close();
    EXPECT_TRUE(db::ExclusiveRun(*otra, QStringLiteral("init")).held());
}

// Opened with its hold: a run that finds the hold taken is told so, and on
// SQLite never opens the file (the other run may be setting it up under its
// locks); one that finds it free opens and holds it; a database that does not
// open holds nothing and says why in the connection's errors.
TEST_P(ExclusiveRunTest, OpenedWithItsHoldInTheOrderTheBackendNeeds) {
    const db::ExclusiveRun primera(conn(), QStringLiteral("init"));
    ASSERT_TRUE(primera.held());
    {
        db::Connection otra;
        const db::ExclusiveRun segunda(otra, settings(), QStringLiteral("init"));
        EXPECT_FALSE(segunda.held());
        EXPECT_TRUE(segunda.heldByAnother());
        EXPECT_EQ(otra.isOpen(), isPg());
    }
    {
        db::Connection otra;
        const db::ExclusiveRun otraCosa(otra, settings(), QStringLiteral("otra"));
        EXPECT_TRUE(otraCosa.held());
        EXPECT_FALSE(otraCosa.heldByAnother());
        EXPECT_TRUE(otra.isOpen());
    }
    db::ConnectionSettings mala = settings();
    if (isPg()) mala.database = QStringLiteral("no_existe_kelba");
    else mala.sqliteFile = QStringLiteral("/proc/kelba-no/kelba.db");
    mala.createSqliteFile = true;
    db::Connection otra;
    const db::ExclusiveRun sinBase(otra, mala, QStringLiteral("init"));
    EXPECT_FALSE(sinBase.held());
    EXPECT_FALSE(sinBase.heldByAnother());
    EXPECT_FALSE(otra.isOpen());
    EXPECT_FALSE(otra.errors().isEmpty());
}
