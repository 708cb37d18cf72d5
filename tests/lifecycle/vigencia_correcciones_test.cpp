// What the move of a paid week keeps for a look after a lost answer: the
// move run for real; the look-up built from the data it kept finds the week
// where it was moved, and nothing once the operator moved it back; the same
// move with its COMMIT delivered late (support/commit_tardio.h).
#include "correcciones_fixture.h"

#include "lifecycle/correcciones.h"
#include "server/schema.h"
#include "support/commit_tardio.h"

using namespace kelba;
using namespace kelba::lifecycle;

namespace {

class VigenciaCorreccionesTest : public test::CorreccionesBase {
protected:
    void SetUp() override {
        CorreccionesBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        server::createCalendarTables(bd(), 2013);
        for (int semana = 1; semana <= 52; ++semana)
            bd().exec(QStringLiteral("INSERT INTO calendario2013 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)"),
                      {semana, QDate(2012, 12, 31).addDays(7 * (semana - 1)), QDate(2013, 1, 6).addDays(7 * (semana - 1))});
    }
    test::Guardado mover(const MovimientoSemana& m) {
        return test::grabarGuardando(bd(), [&](db::SaveTx& t) { return MoverSemanaPagada(t, m); });
    }
    QList<test::CasoVigencia> casos() {
        const QString ana = QStringLiteral("130101A01");
        // Week 6 paid under two folios, and a payment already in week 7 that
        // the move did not bring there.
        for (const auto& [folio, semana] : {std::pair{30, 6}, std::pair{31, 6}, std::pair{32, 7}})
            fixture().exec(QStringLiteral("INSERT INTO cobros (bdfoli, bdtipo, bdcred, bdplan, bdcome, bdfcob, bdimpc, bdspag, "
                                          "bdavig, bdfact) VALUES (?, 1, ?, 1, 'C', ?, 400, ?, 2013, 1)"),
                           {folio, ana, QDate(2013, 3, 4), semana});
        return {
            {"a week moved, then moved back", &kObraMoverSemana,
             [=, this] { return mover({ana, 1, std::nullopt, 6, 2013, 7, 2013}); },
             [=, this](const test::Guardado&) { mover({ana, 1, 30, 7, 2013, 6, 2013}); }},
        };
    }
};
KELBA_DB_TEST_SUITE(VigenciaCorreccionesTest);

}  // namespace

TEST_P(VigenciaCorreccionesTest, TheLookUpFindsTheWeekWhereItWasMovedUntilItIsMovedBack) {
    test::ComprobarVigencia(bd(), casos());
}

KELBA_COMMIT_TARDIO(VigenciaCorreccionesTest)
