/*
 * Two helpers that run a save with its commit answer lost through the connection's hook and check
 * what the database layer reports. NoGrabadaConRespuestaPerdida arms a loss before the commit and
 * expects a plain failure that names `nombrado`. ResultadoDeLaDuda arms a loss after the commit
 * with the server out of reach, and expects a doubt. It then settles that doubt by looking for its
 * mark and returns what the doubt's result builds from the rows found. Both disarm the hook
 * afterwards and expect no transaction left open.
 */
#include "platform/db/marks.h"
#include "support/respuesta_perdida.h"

#include "platform/db/messages.h"

namespace kelba::test {

void NoGrabadaConRespuestaPerdida(db::Connection& c, const std::function<void()>& grabar, const QString& nombrado) {
    c.loseNextCommitAnswer(db::Connection::LostAnswer::BeforeCommit);
    try {
        grabar();
        ADD_FAILURE() << "recorded";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.commitInDoubt()) << e.text().toStdString();
        EXPECT_TRUE(e.connectionLost()) << e.text().toStdString();
        // The expected prefix is the layer's own message built with an empty name and cut before
        // "no está", so the check holds whatever name the real message carries.
        EXPECT_TRUE(e.text().startsWith(db::notRecordedAfterLostAnswer(QString()).section(QStringLiteral("no está"), 0, 0)))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().endsWith(QStringLiteral("No se grabó nada; intenta de nuevo."))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(nombrado)) << e.text().toStdString() << " / " << nombrado.toStdString();
    }
    // A hook still armed means the save never reached a commit. The disarm on the next line clears
    // it either way, so later saves on this connection run normally.
    EXPECT_FALSE(c.losesNextCommitAnswer()) << "the save left nothing to look for";
    c.loseNextCommitAnswer(std::nullopt);
    EXPECT_FALSE(c.inTransaction());
}

std::any ResultadoDeLaDuda(db::Connection& c, const std::function<void()>& grabar) {
    c.loseNextCommitAnswer(db::Connection::LostAnswer::AfterCommitOutOfReach);
    std::shared_ptr<const db::Doubt> duda;
    try {
        grabar();
        ADD_FAILURE() << "settled at once";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.commitInDoubt()) << e.text().toStdString();
        duda = e.doubt;
    }
    EXPECT_FALSE(c.losesNextCommitAnswer()) << "the save left nothing to look for";
    c.loseNextCommitAnswer(std::nullopt);
    EXPECT_FALSE(c.inTransaction());
    if (!duda) {
        ADD_FAILURE() << "no doubt to settle";
        return {};
    }
    // The look is handed the doubt's own lookups, whatever connection it is given, so it searches
    // exactly what the failed save said to search.
    const db::MarkLook hallado = db::lookForMark(c.settings(), duda->mark, duda->process, [&](const db::Connection&) { return duda->lookups; });
    if (hallado.outcome != db::MarkLook::Outcome::Recorded) {
        ADD_FAILURE() << "its work was not found: " << duda->what.toStdString();
        return {};
    }
    // A doubt without a result function yields an empty std::any.
    return duda->result ? duda->result(hallado.rows) : std::any();
}

}  // namespace kelba::test
