// The weeks owed by a student of a group (the debtor lists) and by one
// student (the debt statement), as plain rules over the rows read.
#include "debtors/deudores.h"
#include "debtors/estado_cuenta.h"

#include <gtest/gtest.h>

namespace kelba::debtors {
namespace {

// A null code pointer yields a row with a Null code (an empty string with the flag true); any
// other code is read as Latin-1 with the flag false.
FilaValida fila(int anio, int semana, const char* come = "C") {
    if (!come) return FilaValida{anio, semana, QString(), true};
    return FilaValida{anio, semana, QString::fromLatin1(come), false};
}

// Years of 52 weeks, 2015 of 53 (its calendar's last row by bdfini).
std::optional<int> calendario(int anio) {
    // Only the years 2010 to 2016 have a calendar; any other year gives nullopt, which
    // AMissingCalendarIsNamed reaches through 2008.
    if (anio < 2010 || anio > 2016) return std::nullopt;
    return anio == 2015 ? 53 : 52;
}

struct CasoGrupo {
    const char* caso;
    QList<FilaValida> validas;
    // W is the current week and Y is its school year; the walk runs up to week W of year Y.
    int W;
    int Y;
    std::optional<VacacionesDeudor> vacaciones;
    const char* texto;
    int semanas;
};

class RecorridoGrupo : public ::testing::TestWithParam<CasoGrupo> {};

TEST_P(RecorridoGrupo, ListsAndCountsTheWeeksOwed) {
    const CasoGrupo& c = GetParam();
    const std::optional<Deudor> d = CalcularDeudor({c.validas, c.W, c.Y, c.vacaciones, calendario});
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->texto, QString::fromUtf8(c.texto));
    EXPECT_EQ(d->semanas, c.semanas);
    // The reported week and year are those of the last row in the list, not the highest one: in
    // PaidVacationWeekDropsOut they are week 20 of 2013.
    EXPECT_EQ(d->semana, c.validas.last().semana);
    EXPECT_EQ(d->anio, c.validas.last().anio);
}

// These are vacation weeks 23 and 24, and the third value is compared with W: with 10, which is at
// most 26, the weeks are marked "Vac", while 27 in AparLaterThanW leaves them plain.
const VacacionesDeudor kVac2324{23, 24, 10};

// Worked counts: paid to week 20 with W 26 owes weeks 21 to 26, six weeks with vacations included.
// Paid to week 22 leaves the first owed week, 23, unmarked. Paid to week 50 of 2011 with W 3 of
// 2013 lists only 2011 and 2013 but counts 2 + 52 + 3 = 57. With 53 weeks in 2015, paid to week 51
// owes 52, 53, 1 and 2. A walk that starts in an earlier year uses " - " separators, while a walk
// within the current year alone uses "-".
INSTANTIATE_TEST_SUITE_P(
    Deudores, RecorridoGrupo,
    ::testing::Values(
        CasoGrupo{"VacationWeeksMarked", {fila(2013, 19), fila(2013, 20)}, 26, 2013, kVac2324,
                  "(2013)-21-22-Vac(23)-Vac(24)-25-26", 6},
        CasoGrupo{"NoVacationRow", {fila(2013, 20)}, 26, 2013, std::nullopt, "(2013)-21-22-23-24-25-26", 6},
        CasoGrupo{"FirstOwedVacationWeekPlain", {fila(2013, 22)}, 26, 2013, kVac2324, "(2013)-23-Vac(24)-25-26", 4},
        CasoGrupo{"AparLaterThanW", {fila(2013, 20)}, 26, 2013, VacacionesDeudor{23, 24, 27},
                  "(2013)-21-22-23-24-25-26", 6},
        // The rows as read hold vacation week 24 with a row of its own: it is neither listed nor counted.
        CasoGrupo{"PaidVacationWeekDropsOut", {fila(2013, 24), fila(2013, 20)}, 26, 2013, kVac2324,
                  "(2013)-21-22-Vac(23)-25-26", 5},
        CasoGrupo{"PaidUpToW", {fila(2013, 26)}, 26, 2013, kVac2324, "", 0},
        CasoGrupo{"PaidBeyondW", {fila(2013, 30)}, 26, 2013, std::nullopt, "", 0},
        CasoGrupo{"PaidInALaterYear", {fila(2014, 2)}, 26, 2013, std::nullopt, "", 0},
        CasoGrupo{"FromLastYear", {fila(2012, 50)}, 3, 2013, std::nullopt, "(2012) - 51 - 52 (2013) - 1 - 2 - 3", 5},
        CasoGrupo{"TwoYearsBack", {fila(2011, 50)}, 3, 2013, std::nullopt, "(2011) - 51 - 52 (2013) - 1 - 2 - 3", 57},
        CasoGrupo{"LastWeekOfLastYear", {fila(2012, 52)}, 3, 2013, std::nullopt, "(2012) (2013) - 1 - 2 - 3", 3},
        CasoGrupo{"AYearOf53Weeks", {fila(2015, 51)}, 2, 2016, std::nullopt, "(2015) - 52 - 53 (2016) - 1 - 2", 4},
        // The earlier-year walk starts from the same last valid row, a Null code included.
        CasoGrupo{"LastRowWithANullCode", {fila(2012, 50, "C"), fila(2012, 51, nullptr)}, 3, 2013, std::nullopt,
                  "(2012) - 52 (2013) - 1 - 2 - 3", 4},
        // 30/12/2013 is week 1 of the school year 2014: a student paid to week 50 of 2013 owes 51, 52 and 1.
        CasoGrupo{"LateDecemberInTheNextSchoolYear", {fila(2013, 50)}, 1, 2014, std::nullopt,
                  "(2013) - 51 - 52 (2014) - 1", 3}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST(Deudores, AStudentWithoutValidRowsHasNoRow) {
    // With no valid rows there is nothing to start the walk from, so no debtor row is returned.
    EXPECT_FALSE(CalcularDeudor({{}, 10, 2013, std::nullopt, calendario}).has_value());
}

TEST(Deudores, AMissingCalendarIsNamed) {
    try {
        // Walking from 2008 needs that year's calendar, which calendario lacks, so the call must
        // throw DeudaIncompleta naming it; FAIL catches a normal return.
        CalcularDeudor({{fila(2008, 40)}, 3, 2013, std::nullopt, calendario});
        FAIL() << "a walk through a year without calendar went on";
    } catch (const DeudaIncompleta& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("calendario2008"))) << e.texto().toStdString();
    }
}

TEST(Deudores, TheTypeOfTheLastPayment) {
    const struct {
        const char* come;
        const char* tipo;
    } casos[] = {{"JUSTIF", "J"}, {"CPCI", "PI"}, {"CRA", "CR"}, {"C", "C"}, {"ABOC", "AB"}, {"AVAC", "AV"}};
    for (const auto& c : casos)
        EXPECT_EQ(TipoDePago(QString::fromLatin1(c.come), false), QString::fromLatin1(c.tipo)) << c.come;
    // A Null code gives an empty type.
    EXPECT_EQ(TipoDePago(QString(), true), QString());
}

struct CasoIndividual {
    const char* caso;
    QList<FilaValida> validas;
    int W;
    int Y;
    const char* lista;
    int semanas;
};

class RecorridoIndividual : public ::testing::TestWithParam<CasoIndividual> {};

TEST_P(RecorridoIndividual, ListsEveryWeekWithoutAValidRow) {
    const CasoIndividual& c = GetParam();
    // Every week without a valid row is listed, gaps before the last row included.
    const AdeudoIndividual a = CalcularAdeudoIndividual(c.validas, c.W, c.Y, calendario);
    EXPECT_EQ(a.lista, QString::fromUtf8(c.lista));
    EXPECT_EQ(a.semanas, c.semanas);
}

// Rows 1 to 5 and 8 with W 10 owe weeks 6, 7, 9 and 10. A first row at or after W gives the "no
// debts" text, while rows covering every week give an empty list. A start in an earlier year adds
// a leading space. Week 5 of 2012 alone owes 47 weeks of 2012 and 10 of 2013, 57 in all.
INSTANTIATE_TEST_SUITE_P(
    Estado, RecorridoIndividual,
    ::testing::Values(
        CasoIndividual{"GapsThisYear",
                       {fila(2013, 1), fila(2013, 2), fila(2013, 3), fila(2013, 4), fila(2013, 5), fila(2013, 8)},
                       10, 2013, "(2013)-6-7-9-10", 4},
        CasoIndividual{"FromLastYear", {fila(2012, 50), fila(2012, 52), fila(2013, 1)}, 2, 2013, " (2012)-51 (2013)-2", 2},
        CasoIndividual{"FirstWeekAtOrAfterW", {fila(2013, 12)}, 10, 2013, "- No hay adeudos pendientes -", 0},
        CasoIndividual{"AllPaid", {fila(2013, 8), fila(2013, 9), fila(2013, 10)}, 10, 2013, "", 0},
        CasoIndividual{"OnlyALaterYear", {fila(2014, 3)}, 10, 2013, "", 0},
        // Year and week compared: week 5 of 2012 pays no week 5 of 2013.
        CasoIndividual{"OneRowLastYear", {fila(2012, 5)}, 10, 2013,
                       " (2012)-6-7-8-9-10-11-12-13-14-15-16-17-18-19-20-21-22-23-24-25-26-27-28-29-30-31-32-33-34-35-"
                       "36-37-38-39-40-41-42-43-44-45-46-47-48-49-50-51-52 (2013)-1-2-3-4-5-6-7-8-9-10",
                       57},
        // A repeated week is passed over.
        CasoIndividual{"RepeatedWeek", {fila(2013, 1), fila(2013, 2), fila(2013, 2), fila(2013, 3)}, 5, 2013,
                       "(2013)-4-5", 2},
        // The current week is the last of its year: the walk ends there.
        CasoIndividual{"CurrentWeekLastOfTheYear", {fila(2013, 50)}, 52, 2013, "(2013)-51-52", 2}),
    [](const auto& info) { return std::string(info.param.caso); });

}  // namespace
}  // namespace kelba::debtors
