// The rules of the SEP halves cashier as plain functions: the slots and
// totals of an area, the check-box rule, the case of a click and the amounts
// and concepts of its halves.
#include "sep_earlier/mitades_sep.h"
#include "support/rol.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::sep_earlier;

namespace {

// Amounts in these tests are built in centavos, so 75000 is 750 pesos and 37550 is 375.50.
Money centavos(qint64 c) { return Money::centavos(c); }
// The defaults of an empty time and 1 for the last two fields give rows that differ only in amount
// and date, unless a tie-break test sets them.
FilaArancel fila(qint64 c, QDate fecha, QTime hora = {}, int nuco = 1, qint64 folio = 1) {
    return {centavos(c), fecha, hora, nuco, folio};
}
// Two dates a month apart, so a test can list the later row first and still expect the earlier one
// in the first slot.
const QDate kEne{2025, 1, 10};
const QDate kFeb{2025, 2, 10};

}  // namespace

// With no payments and no justifications, both slots stay empty, the total is zero and there is no
// fee mode.
TEST(MitadesSEP, NoRowsLeaveBothSlotsOpenAndNoTotal) {
    const AreaMitades a = LlenarArea({}, {});
    EXPECT_FALSE(a.casillas[0]);
    EXPECT_FALSE(a.casillas[1]);
    EXPECT_EQ(a.total, Money());
    EXPECT_EQ(a.renglones, 0);
    EXPECT_FALSE(a.modo);
}

// A payment dated February still fills slot 0 ahead of a justification dated January; the total is
// 750 + 400 = 1150 pesos.
TEST(MitadesSEP, PaymentsTakeTheSlotsBeforeJustificationsWhateverTheirDates) {
    const AreaMitades a = LlenarArea({fila(75000, kFeb)}, {fila(40000, kEne)});
    ASSERT_TRUE(a.casillas[0] && a.casillas[1]);
    EXPECT_EQ(a.casillas[0]->comentario(), QStringLiteral("Cobrado"));
    EXPECT_EQ(a.casillas[0]->fecha, kFeb);
    EXPECT_EQ(a.casillas[1]->comentario(), QStringLiteral("Justificado"));
    EXPECT_EQ(a.casillas[1]->importe, Money::pesos(400));
    EXPECT_EQ(a.total, Money::pesos(1150));
}

TEST(MitadesSEP, TotalsRoundPaymentsToEvenAndTruncateJustifications) {
    struct Caso {
        QList<FilaArancel> pagos, justificaciones;
        qint64 total;
    };
    // Payments round to the even peso, so 375.50 gives 376 and 376.50 also gives 376.
    // Justifications truncate, so 375.50 gives 375 and 375.99 gives 375, for a mixed total of
    // 1127.
    const QList<Caso> casos = {
        {{fila(37550, kEne)}, {}, 376},
        {{fila(37650, kEne)}, {}, 376},
        {{}, {fila(37550, kEne)}, 375},
        {{fila(37550, kEne), fila(37650, kFeb)}, {fila(37599, kFeb)}, 376 + 376 + 375},
    };
    // The total is compared in whole pesos, while the slot below keeps the centavos.
    for (const Caso& c : casos) EXPECT_EQ(LlenarArea(c.pagos, c.justificaciones).total, Money::pesos(c.total));
    // The slot keeps the amount as recorded.
    EXPECT_EQ(LlenarArea({fila(37550, kEne)}, {}).casillas[0]->importe, centavos(37550));
}

TEST(MitadesSEP, AThirdRowCountsInTheTotalOnly) {
    // Two payments of 400 and one justification of 400 make three rows and a total of 1200. Only
    // the two payments fill the slots, ordered by date so January comes first, and neither slot is
    // marked justified.
    const AreaMitades a = LlenarArea({fila(40000, kFeb, {}, 2, 9), fila(40000, kEne, {}, 1, 8)}, {fila(40000, kEne)});
    EXPECT_EQ(a.renglones, 3);
    EXPECT_EQ(a.total, Money::pesos(1200));
    EXPECT_EQ(a.casillas[0]->fecha, kEne);
    EXPECT_FALSE(a.casillas[0]->justificada);
    EXPECT_FALSE(a.casillas[1]->justificada);
}

TEST(MitadesSEP, SameDateTiesGoByTimeThenInstalmentThenFolio) {
    // Both halves of one click share their date; the earlier time is first.
    AreaMitades a = LlenarArea({fila(10000, kEne, QTime(12, 0, 1), 1, 5), fila(7500, kEne, QTime(12, 0, 0), 2, 9)}, {});
    EXPECT_EQ(a.casillas[0]->importe, Money::pesos(75));
    EXPECT_EQ(a.modo, 0);
    // With the same date and time, the row with 1 in the next field sorts first, even though it is
    // listed second.
    a = LlenarArea({fila(10000, kEne, QTime(9, 0), 2, 1), fila(7500, kEne, QTime(9, 0), 1, 2)}, {});
    EXPECT_EQ(a.casillas[0]->importe, Money::pesos(75));
    // With date, time and that field all equal, the lower folio (3 before 4) decides.
    a = LlenarArea({fila(10000, kEne, QTime(9, 0), 1, 4), fila(7500, kEne, QTime(9, 0), 1, 3)}, {});
    EXPECT_EQ(a.casillas[0]->importe, Money::pesos(75));
}

TEST(MitadesSEP, TheFeeModeFollowsTheEarliestPayment) {
    struct Caso {
        QList<FilaArancel> pagos, justificaciones;
        std::optional<int> modo;
    };
    // The mode is 0 only when the earliest payment is exactly 75 pesos; 100 or 75.50 give 1. The
    // earliest payment is picked by date, so the January 75 wins over the February 100. Without
    // any payment the mode is absent, even when justifications exist.
    const QList<Caso> casos = {
        {{fila(7500, kEne)}, {}, 0},
        {{fila(10000, kEne)}, {}, 1},
        {{fila(7550, kEne)}, {}, 1},
        {{fila(10000, kFeb), fila(7500, kEne)}, {}, 0},
        {{}, {}, std::nullopt},
        {{}, {fila(7500, kEne)}, std::nullopt},  // justifications only
    };
    for (const Caso& c : casos) EXPECT_EQ(LlenarArea(c.pagos, c.justificaciones).modo, c.modo);
}

TEST(MitadesSEP, TheCheckBoxRuleHoldsComputingAndEnglishOnly) {
    using M = std::array<bool, 8>;
    struct Caso {
        M antes, despues;
    };
    // Index 1 set alone is cleared, and so is index 3 set alone. With 0 and 2 also set, both stay.
    // Indices 5 and 7 pass unchanged even without 4 and 6.
    const QList<Caso> casos = {
        {{false, true, false, false, false, false, false, false}, {false, false, false, false, false, false, false, false}},
        {{false, false, false, true, false, false, false, false}, {false, false, false, false, false, false, false, false}},
        {{true, true, true, true, false, true, false, true}, {true, true, true, true, false, true, false, true}},
        {{false, false, false, false, false, true, false, true}, {false, false, false, false, false, true, false, true}},
    };
    for (const Caso& c : casos) {
        M m = c.antes;
        ReglaCasillas(m);
        EXPECT_EQ(m, c.despues);
    }
}

TEST(MitadesSEP, TheCaseOfAClickComesFromBothBoxes) {
    struct Caso {
        Casilla primera, segunda;
        CasoCobro caso;
    };
    // Each row feeds the two boxes to CasoDe. Only the first three combinations select a case;
    // every other pairing, including both boxes showing the same state, gives Ninguno.
    const QList<Caso> casos = {
        {{true, true}, {true, true}, CasoCobro::Ambas},
        {{true, true}, {true, false}, CasoCobro::Primera},
        {{false, true}, {true, true}, CasoCobro::Segunda},
        {{true, false}, {true, false}, CasoCobro::Ninguno},
        {{true, false}, {true, true}, CasoCobro::Ninguno},   // the stylist's second box alone
        {{false, true}, {false, true}, CasoCobro::Ninguno},  // both settled
        {{false, true}, {true, false}, CasoCobro::Ninguno},
    };
    for (const Caso& c : casos) EXPECT_EQ(CasoDe(c.primera, c.segunda), c.caso);
}

TEST(MitadesSEP, HalvesOfTheFeeRoundToTheEvenPeso) {
    struct Caso {
        int cuota;
        int mitad;
    };
    // Each half is the fee over two, rounded to the even peso: 801 gives 400.5, then 400; 803
    // gives 401.5, then 402; 149 gives 74; 151 gives 76.
    for (const Caso& c : {Caso{800, 400}, Caso{801, 400}, Caso{803, 402}, Caso{149, 74}, Caso{151, 76}}) {
        // The three values are the fee, the amount the first instalment was recorded at, and the
        // text of the box.
        const auto m = MitadesACobrar(1, CasoCobro::Ambas, {Money::pesos(c.cuota), {}, {}}, Variante::Mitades);
        ASSERT_EQ(m.size(), 2);
        EXPECT_EQ(m[0].importe, Money::pesos(c.mitad)) << c.cuota;
        EXPECT_EQ(m[1].importe, Money::pesos(c.mitad)) << c.cuota;
        EXPECT_EQ(m[0].numCobro, 1);
        EXPECT_EQ(m[1].numCobro, 2);
    }
}

TEST(MitadesSEP, TheSecondHalfAloneRepeatsTheFirstAmount) {
    // The second half alone copies the recorded first amount, 350, as numCobro 2 with the concept
    // that lacks "de la".
    auto m = MitadesACobrar(0, CasoCobro::Segunda, {Money::pesos(800), Money::pesos(350), {}}, Variante::Mitades);
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0], (MitadACobrar{2, Money::pesos(350), QStringLiteral("2do Pago SEP COMPUTACION")}));
    // A recorded first amount of 350.50 rounds to the even peso, 350.
    m = MitadesACobrar(0, CasoCobro::Segunda, {Money::pesos(800), centavos(35050), {}}, Variante::Mitades);
    EXPECT_EQ(m[0].importe, Money::pesos(350));
    // A first instalment recorded at 0, or a fee of 0, records nothing.
    EXPECT_TRUE(MitadesACobrar(0, CasoCobro::Segunda, {Money::pesos(800), {}, {}}, Variante::Mitades).isEmpty());
    EXPECT_TRUE(MitadesACobrar(0, CasoCobro::Ambas, {{}, {}, {}}, Variante::Mitades).isEmpty());
    EXPECT_TRUE(MitadesACobrar(0, CasoCobro::Ninguno, {Money::pesos(800), {}, {}}, Variante::Mitades).isEmpty());
}

TEST(MitadesSEP, TheConceptsKeepTheirWordingAndTheChefsTrailingBlanks) {
    struct Caso {
        int area, numCobro;
        bool ambas;
        const char* concepto;
    };
    const QList<Caso> casos = {
        {0, 1, true, "1er Pago SEP COMPUTACION"},       {0, 2, true, "2do Pago de la SEP COMPUTACION"},
        {0, 2, false, "2do Pago SEP COMPUTACION"},      {1, 1, false, "1er Pago SEP INGLES"},
        {1, 2, true, "2do Pago de la SEP INGLES"},      {2, 1, true, "1er Pago SEP Estilista Profesional"},
        {2, 2, false, "2do Pago SEP Estilista Profesional"}, {3, 1, true, "1er Pago SEP Chef "},
        {3, 1, false, "1er Pago SEP Chef"},             {3, 2, true, "2do Pago de la SEP Chef "},
        {3, 2, false, "2do Pago SEP Chef"},
    };
    for (const Caso& c : casos) EXPECT_EQ(ConceptoMitad(c.area, c.numCobro, c.ambas), QString::fromUtf8(c.concepto));
}

// Under Variante::Modo on area 0, a fee up to 600 is split in halves and the box is ignored, so
// 999 still gives 300 and 300. Above 600 the first half is a flat 100 and the second is read from
// the box, where "250" and "$ 250.00" both give 250.
TEST(MitadesSEP, TheFeeModeWindowChargesComputingByTheThreshold) {
    struct Caso {
        int cuota;
        CasoCobro caso;
        QString abono;
        QList<int> importes;
    };
    const QList<Caso> casos = {
        {149, CasoCobro::Ambas, {}, {74, 74}},
        {150, CasoCobro::Ambas, {}, {75, 75}},
        {151, CasoCobro::Ambas, {}, {76, 76}},
        {600, CasoCobro::Ambas, QStringLiteral("999"), {300, 300}},
        {601, CasoCobro::Ambas, QStringLiteral("250"), {100, 250}},
        {800, CasoCobro::Ambas, QStringLiteral("$ 250.00"), {100, 250}},
        {800, CasoCobro::Primera, QStringLiteral("999"), {100}},
        {800, CasoCobro::Segunda, QStringLiteral("350"), {350}},
        // An empty box is a half of 0: nothing is recorded, not even the 100.
        {800, CasoCobro::Segunda, {}, {}},
        {800, CasoCobro::Ambas, {}, {}},
        {800, CasoCobro::Ambas, QStringLiteral("abc"), {}},
    };
    for (const Caso& c : casos) {
        // A first cost of 75 is passed so that any use of it would show up in the amounts.
        const auto m = MitadesACobrar(0, c.caso, {Money::pesos(c.cuota), Money::pesos(75), c.abono}, Variante::Modo);
        QList<int> importes;
        // Whole pesos make the expected lists easy to write.
        for (const auto& x : m) importes << int(x.importe.pesosRedondeados());
        EXPECT_EQ(importes, c.importes) << c.cuota << " " << c.abono.toStdString();
    }
    // The other tabs keep their halves at any fee.
    const auto ingles = MitadesACobrar(1, CasoCobro::Ambas, {Money::pesos(800), {}, {}}, Variante::Modo);
    ASSERT_EQ(ingles.size(), 2);
    EXPECT_EQ(ingles[1].importe, Money::pesos(400));
}

TEST(MitadesSEP, TheFeeModeThresholdDecidesBothHalvesOnEachSideWhateverTheFirstCost) {
    // The first instalment was recorded at 350: on the computing tab of the
    // variant that amount decides nothing, below, at or above 600.
    struct Caso {
        int cuota;
        CasoCobro caso;
        QList<int> importes;
    };
    // A first cost of 350 appears in no result. At 599 each half is 299.5, rounded to 300. At 601
    // the box value 120 replaces the second half, even when it is charged alone.
    const QList<Caso> casos = {
        {599, CasoCobro::Segunda, {300}},  // 299.5 to the even peso
        {600, CasoCobro::Segunda, {300}},
        {601, CasoCobro::Segunda, {120}},
        {599, CasoCobro::Primera, {300}},
        {600, CasoCobro::Primera, {300}},
        {601, CasoCobro::Primera, {100}},
        {599, CasoCobro::Ambas, {300, 300}},
        {600, CasoCobro::Ambas, {300, 300}},
        {601, CasoCobro::Ambas, {100, 120}},
    };
    for (const Caso& c : casos) {
        const auto m = MitadesACobrar(0, c.caso, {Money::pesos(c.cuota), Money::pesos(350), QStringLiteral("120")},
                                      Variante::Modo);
        QList<int> importes;
        for (const auto& x : m) importes << int(x.importe.pesosRedondeados());
        EXPECT_EQ(importes, c.importes) << c.cuota << " " << int(c.caso);
    }
    // Elsewhere the second half alone still repeats what the first cost.
    const auto ingles = MitadesACobrar(1, CasoCobro::Segunda, {Money::pesos(600), Money::pesos(350), {}}, Variante::Modo);
    ASSERT_EQ(ingles.size(), 1);
    EXPECT_EQ(ingles[0].importe, Money::pesos(350));
    const auto mitades = MitadesACobrar(0, CasoCobro::Segunda, {Money::pesos(600), Money::pesos(350), {}}, Variante::Mitades);
    ASSERT_EQ(mitades.size(), 1);
    EXPECT_EQ(mitades[0].importe, Money::pesos(350));
}

TEST(MitadesSEP, OnlyTheAdministratorCharges) {
    EXPECT_TRUE(PuedeCobrarMitadesSEP({.usuario = 27, .puesto = rol::kAdministrador}));
    // Every other puesto number tried, zero included, is refused for the same user id.
    for (int p : {100, 800, 650, 0}) EXPECT_FALSE(PuedeCobrarMitadesSEP({.usuario = 27, .puesto = test::rolNumero(p)})) << p;
}
