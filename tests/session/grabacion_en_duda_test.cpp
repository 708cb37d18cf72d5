// What a window keeps of a save whose answer was lost out of reach: the one
// wording of a save's failure, and the doubt kept by the name of the work, so
// that a window opened again after the first closed settles it before it
// writes the same work.
#include "platform/db/messages.h"
#include "session/grabacion_en_duda.h"
#include "support/dbtest.h"

using namespace kelba;
using Perdida = db::Connection::LostAnswer;

namespace {

class GrabacionEnDudaTest : public test::DbTest {
protected:
    // A row of work of its own, its save's answer lost as `como` says; the
    // failure is worded by `duda` with the window's words `propias`.
    QString grabar(GrabacionEnDuda& duda, int folio, std::optional<Perdida> como, const QString& propias) {
        conn().loseNextCommitAnswer(como);
        try {
            db::Transaction tx(conn());
            conn().traceCommit({.what = QStringLiteral("el folio %1").arg(folio),
                                .lookups = {},
                                .found = {},
                                .value = std::nullopt,
                                .result = [folio](const QList<db::StatementResult>&) { return std::any(folio); }});
            tx.commitWith({{QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial) VALUES (?, 1, 'X')"),
                            {folio}}});
        } catch (const std::exception& e) {
            return duda.falla(e, propias);
        }
        return {};
    }
    int filas(int folio) {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos WHERE Folio = ?"), {folio}).toInt();
    }
};
KELBA_DB_TEST_SUITE(GrabacionEnDudaTest);

}  // namespace

// The window's own "nothing recorded" only where it is known; the layer's
// words alone where nobody knows, and the doubt kept.
TEST_P(GrabacionEnDudaTest, TheWindowsOwnWordsOnlyWhereNothingIsKnownRecorded) {
    const QString propias = QStringLiteral("No se grabó el movimiento: %1");
    GrabacionEnDuda duda(QStringLiteral("cobro"));
    EXPECT_EQ(grabar(duda, 1, Perdida::BeforeCommit, propias),
              propias.arg(db::notRecordedAfterLostAnswer(QStringLiteral("el folio 1"))));
    EXPECT_FALSE(duda.pendiente());
    EXPECT_EQ(grabar(duda, 2, Perdida::AfterCommitOutOfReach, propias),
              db::unknownAfterLostAnswer(QStringLiteral("el folio 2")));
    EXPECT_TRUE(duda.pendiente());
    EXPECT_EQ(duda.que(), QStringLiteral("el folio 2"));
}

// A window closed after its save ended in doubt: the next window of the same
// work settles it; a window of another work knows nothing of it.
TEST_P(GrabacionEnDudaTest, TheDoubtOutlivesItsWindowAndStaysWithItsWork) {
    {
        GrabacionEnDuda cerrada(QStringLiteral("cobro"));
        grabar(cerrada, 7, Perdida::AfterCommitOutOfReach, QStringLiteral("%1"));
    }
    GrabacionEnDuda otra(QStringLiteral("venta"));
    EXPECT_FALSE(otra.pendiente());
    EXPECT_EQ(otra.antesDeGrabar(), GrabacionEnDuda::Antes::Grabar);

    GrabacionEnDuda nueva(QStringLiteral("cobro"));
    ASSERT_TRUE(nueva.pendiente());
    // Still out of reach: refused, and the doubt kept.
    db::settleOutOfReachForTests(1);
    try {
        nueva.antesDeGrabar();
        ADD_FAILURE() << "settled";
    } catch (const db::DbError& e) {
        EXPECT_EQ(nueva.falla(e, QStringLiteral("No se grabó: %1")),
                  db::stillUnknownAfterLostAnswer(QStringLiteral("el folio 7")));
    }
    EXPECT_TRUE(nueva.pendiente());
    // In reach: found, said once, what that save returns given back, and gone.
    ui.script.clear();
    std::any r;
    EXPECT_EQ(nueva.antesDeGrabar(&r), GrabacionEnDuda::Antes::YaGrabada);
    EXPECT_EQ(std::any_cast<int>(r), 7);
    EXPECT_EQ(ui.script.texts(), QStringList{db::recordedOnSecondLook(QStringLiteral("el folio 7"))});
    EXPECT_FALSE(nueva.pendiente());
    EXPECT_EQ(filas(7), 1);

    // Lost before it reached the server: not there, so the next save goes on.
    grabar(nueva, 8, Perdida::BeforeCommitOutOfReach, QStringLiteral("%1"));
    EXPECT_EQ(GrabacionEnDuda(QStringLiteral("cobro")).antesDeGrabar(), GrabacionEnDuda::Antes::NoEstaba);
    EXPECT_EQ(filas(8), 0);
}
