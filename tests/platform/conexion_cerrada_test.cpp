// A connection whose session the server ended (an administrator, a restart)
// is known closed from what the server sent, without a round trip: a save
// opens it again before it asks for any cash.
#include "support/dbtest.h"

#include <QDeadlineTimer>
#include <QThread>

using namespace kelba;

class ConexionCerradaTest : public test::DbTest {};
KELBA_DB_TEST_SUITE(ConexionCerradaTest);

TEST_P(ConexionCerradaTest, ASessionTheServerEndedIsKnownClosedAtOnceWithoutARoundTrip) {
    if (!isPg()) {
        // A file has no server to end it: open is open, closed is closed.
        EXPECT_FALSE(conn().knownClosed());
        conn().close();
        EXPECT_TRUE(conn().knownClosed());
        return;
    }
    const qint64 pid = sessionOf(conn());
    auto admin = openAnother();
    ASSERT_TRUE(admin);
    EXPECT_FALSE(conn().knownClosed());
    admin->exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    const QDeadlineTimer hasta(10000);
    while (admin->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).toInt() > 0) {
        ASSERT_FALSE(hasta.hasExpired());
        QThread::msleep(20);
    }
    // Its farewell was sent before it left the server's list: the first look
    // knows, whether or not the end of the link has reached us yet.
    const qint64 viajes = conn().roundTrips();
    EXPECT_TRUE(conn().knownClosed()) << "the first look missed the server's farewell";
    EXPECT_EQ(conn().roundTrips(), viajes);
}
