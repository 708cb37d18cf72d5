// The payment summary of the cardex windows as plain functions over a
// student's tuition rows: the computing cardex's first, last, paid and
// justified weeks, and the beauty report's usr, sp and sj, on the same rows.
#include "cardex/pagos_cardex.h"

#include <gtest/gtest.h>

using namespace kelba::cardex;

namespace {

MovimientoCobro m(const char* codigo, int semana, int anio) { return {QString::fromLatin1(codigo), semana, anio}; }

// Two school years: the first payment in week 49 of 2012, weekly charges,
// a re-enrolment charge, a justified week and cancelled rows up to week 5 of
// 2013, the latest non-cancelled being week 3. Rows come in no order.
QList<MovimientoCobro> dosAnios() {
    return {
        m("C", 50, 2012),      m("CPCI", 49, 2012),  m("C", 1, 2013),     m("CANCEL", 2, 2013),
        m("JUSTIF", 52, 2012), m("CRA", 51, 2012),   m("C", 3, 2013),     m("CANCCPCI", 48, 2012),
        m("CANCEL", 5, 2013),  m("ABOC", 2, 2013),   m("cpci ", 49, 2012),
    };
}

}  // namespace

TEST(ResumirPagos, FirstAndLastWeekAcrossTwoYearsWithFirstPaymentJustifiedAndCancelled) {
    for (bool liquidado : {false, true}) {
        const ResumenPagos r = ResumirPagos(dosAnios(), liquidado);
        // First: the first-payment rows of 2012; last: week 3 of 2013 (the
        // cancelled week 5 never counts); the years are not shown.
        EXPECT_EQ(r.primeraSemana, 49);
        EXPECT_EQ(r.ultimaSemana, 3);
        // C 50, C 1, JUSTIF 52, CRA 51, C 3, ABOC 2: six, plus the settled first payment.
        EXPECT_EQ(r.pagadas, liquidado ? 7 : 6);
        EXPECT_EQ(r.justificadas, 1);
        // The beauty report's sp: C and CRA alone, plus the settled first payment.
        EXPECT_EQ(r.cargos, liquidado ? 5 : 4);
    }
}

TEST(ResumirPagos, TenChargedWeeksAreElevenWithASettledFirstPayment) {
    QList<MovimientoCobro> diez;
    for (int s = 10; s < 20; ++s) diez << m("C", s, 2012);
    diez << m("CPCI", 9, 2012) << m("CPCI", 9, 2012);
    const struct {
        bool liquidado;
        int pagadas;
    } casos[] = {{true, 11}, {false, 10}};
    for (const auto& c : casos) {
        const ResumenPagos r = ResumirPagos(diez, c.liquidado);
        EXPECT_EQ(r.pagadas, c.pagadas) << c.liquidado;
        EXPECT_EQ(r.cargos, c.pagadas) << c.liquidado;
        EXPECT_EQ(r.primeraSemana, 9);
        EXPECT_EQ(r.ultimaSemana, 19);
        EXPECT_EQ(r.justificadas, 0);
    }
}

TEST(ResumirPagos, TheBeautyCountsOnTheirOwn) {
    const struct {
        QList<MovimientoCobro> filas;
        bool liquidado;
        std::optional<int> usr;
        int sp, sj;
    } casos[] = {
        // No charge but a settled first payment: sp 1; neither: 0.
        {{}, true, std::nullopt, 1, 0},
        {{}, false, std::nullopt, 0, 0},
        // Cancelled movements never set usr.
        {{m("C", 7, 2013), m("CANCEL", 8, 2013), m("CANCCPCI", 9, 2013)}, false, 7, 1, 0},
        // A justified week that is the latest movement does.
        {{m("C", 7, 2013), m("JUSTIF", 8, 2013)}, false, 8, 1, 1},
        // The year goes first: week 40 of 2012 is before week 2 of 2013.
        {{m("C", 2, 2013), m("CRA", 40, 2012)}, true, 2, 3, 0},
        // A row without a code counts nowhere; a code in other capitals does.
        {{m("", 9, 2013), m("justif", 4, 2013), m(" c ", 3, 2013)}, false, 4, 1, 1},
    };
    int i = 0;
    for (const auto& c : casos) {
        const ResumenPagos r = ResumirPagos(c.filas, c.liquidado);
        EXPECT_EQ(r.ultimaSemana, c.usr) << i;
        EXPECT_EQ(r.cargos, c.sp) << i;
        EXPECT_EQ(r.justificadas, c.sj) << i;
        ++i;
    }
}

TEST(ResumirPagos, ANullWeekOrYearSortsFirst) {
    const QList<MovimientoCobro> filas{m("C", 5, 2013), {QStringLiteral("C"), std::nullopt, 2013},
                                       {QStringLiteral("C"), 40, std::nullopt}};
    const ResumenPagos r = ResumirPagos(filas, false);
    EXPECT_EQ(r.primeraSemana, 40);  // the row without a year
    EXPECT_EQ(r.ultimaSemana, 5);
    EXPECT_EQ(r.pagadas, 3);
}
