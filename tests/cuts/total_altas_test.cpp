// The school-enrolment total ("TotAltEsc") of the weekly, monthly and fiscal
// cuts over the fixture week: each student enrolled by the school in the
// period counts once, with its earliest movement at the campus that was not
// cancelled.
#include "cuts/reglas_corte.h"
#include "cuts/cortes_fixture.h"

using namespace kelba;

class TotalAltasTest : public test::CortesDb {};
KELBA_DB_TEST_SUITE(TotalAltasTest);

TEST_P(TotalAltasTest, EachStudentOfTheSchoolCountsOnceWithItsEarliestValidMovement) {
    // A manager other than the school, with the school as adviser, counts nothing
    // either; the school's name is compared as the server did, without regard to
    // case or trailing blanks.
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdcarr, bdgere, bdases, bdfsis) VALUES "
                               "('120503A05', 3, 1, 'GERENTE NORTE', 'ESCUELA', '2012-05-11'), "
                               "('120503A06', 3, 1, 'escuela ', 'Escuela', '2012-05-12')"));
    fixture().exec(QStringLiteral("INSERT INTO cobros (bdfoli, bdtipo, bdcred, bdplan, bdcome, bdfcob, bdhcob, bdturn, bdimpc) VALUES "
                                  "(120, 0, '120503A05', 3, 'CPCI', '2012-05-11', '10:00:00', 0, 500.00), "
                                  "(121, 0, '120503A06', 3, 'CPCI', '2012-05-12', '10:00:00', 0, 410.50)"));
    const struct {
        const char* caso;
        int plantel;
        QDate inicio, fin;
        const char* total;
    } casos[] = {
        // 120503A01: two rows of one receipt at the same time: the one recorded first (300).
        {"first of two rows of one receipt", 3, QDate(2012, 5, 7), QDate(2012, 5, 7), "300.00"},
        {"adviser not the school", 3, QDate(2012, 5, 8), QDate(2012, 5, 8), "0.00"},
        // 120503A03: its first receipt was cancelled (CANCCPCI): the next one counts.
        {"a cancelled first receipt gives the next", 3, QDate(2012, 5, 9), QDate(2012, 5, 9), "280.00"},
        // 120503A04: three receipts (320, 250, 250): the earliest.
        {"earliest of three", 3, QDate(2012, 5, 10), QDate(2012, 5, 10), "320.00"},
        {"manager not the school", 3, QDate(2012, 5, 11), QDate(2012, 5, 11), "0.00"},
        {"the school's name in another case", 3, QDate(2012, 5, 12), QDate(2012, 5, 12), "410.50"},
        // 120403A07 pays this week but was entered in April.
        {"entered outside the period", 3, QDate(2012, 5, 13), QDate(2012, 5, 14), "0.00"},
        {"the whole week", 3, QDate(2012, 5, 7), QDate(2012, 5, 13), "1310.50"},
        // 120505A01 pays at campus 5 only.
        {"another campus", 5, QDate(2012, 5, 7), QDate(2012, 5, 13), "300.00"},
        {"no student", 3, QDate(2012, 6, 1), QDate(2012, 6, 30), "0.00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cuts::TotalAltasEscuela(conn(), c.plantel, c.inicio, c.fin).decimal(), QLatin1String(c.total)) << c.caso;
}

TEST_P(TotalAltasTest, AMovementAtAnotherCampusDoesNotCount) {
    // A student of campus 3 whose first receipt was taken at campus 5: at
    // campus 3 its first receipt there counts.
    fixture().exec(QStringLiteral("INSERT INTO cobros (bdfoli, bdtipo, bdcred, bdplan, bdcome, bdfcob, bdhcob, bdturn, bdimpc) "
                                  "VALUES (300, 0, '120503A04', 5, 'C', '2012-05-01', '10:00:00', 0, 999.00)"));
    EXPECT_EQ(cuts::TotalAltasEscuela(conn(), 3, QDate(2012, 5, 10), QDate(2012, 5, 10)).decimal(), QStringLiteral("320.00"));
    EXPECT_EQ(cuts::TotalAltasEscuela(conn(), 5, QDate(2012, 5, 10), QDate(2012, 5, 10)).decimal(), QStringLiteral("999.00"));
}
