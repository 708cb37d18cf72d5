// The weekly maintenance's rules as tables of cases: the weeks owed with
// the campus-3 and week-53 rules, the programme, the reset band, the drop
// for debt, and the balance tallies; and the older window's own rules.
#include "lifecycle/mantenimiento_reglas.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::lifecycle;

namespace {

// Builds the last-payment record a case needs: by default the code is "C", the count n is 5 and
// the validity date is null, so the campus-3 rule has no date to use and, as the campus-3 case
// without a date shows, the plain count (50) stands.
UltimoPago pago(int semana, std::optional<int> anio, const QString& codigo = QStringLiteral("C"), int n = 5,
                QDate vigencia = {}, std::optional<int> anterior = std::nullopt) {
    UltimoPago p;
    p.n = n;
    p.semana = semana;
    p.anio = anio;
    p.codigo = codigo;
    p.vigencia = vigencia;
    // Unless a case gives it, the previous paid week is the one just before; the week-53 cases
    // give 53 or 52 themselves, because that week alone turns their result from −1 into 1.
    p.semanaAnterior = anterior.value_or(semana - 1);
    return p;
}

// The year is taken from the date itself, not from the week number, and the month is left as
// default-constructed; the month cases set it themselves.
SemanaMantenimiento semana(QDate d, int s) {
    SemanaMantenimiento m;
    m.fecha = d;
    m.anio = d.year();
    m.semana = s;
    return m;
}

const QDate kSabado(2025, 1, 25);  // week 3 of 2025

}  // namespace

// Arguments run payment, campus, week, U (the previous year's last week). A week-52 payment of
// 2024 at week 3 of 2025 owes (52 − 52) + 3 = 3, or 4 when U is 53; two calendar years back is
// capped at 50, a later week gives 3 − 6 = −3, a next-year payment gives 0, and no year gives no
// answer.
TEST(SemanasAdeudadas, TheEdgeCasesOfTheWeeklyPass) {
    struct Caso {
        const char* que;
        int plantel;
        UltimoPago pago;
        SemanaMantenimiento s;
        int u;
        std::optional<int> esperado;
    };
    const SemanaMantenimiento s3 = semana(kSabado, 3);
    const QDate d53(2026, 12, 31);
    const SemanaMantenimiento s53 = semana(d53, 53);
    // On campus 3 with a validity date and an earlier-year payment, the date decides instead of
    // the payment: 10 or 30 days back give 1, 40 or 400 give 2, the date itself or later gives 0.
    // A payment in the week's own year keeps the plain 3 − 13 = −10. At week 53 the previous paid
    // week decides: 53 paid gives −1, 52 unpaid gives 1, and a payment dated the next year still
    // gives 0.
    const Caso casos[] = {
        {"week 52 of the previous year, U 52, S 3", 1, pago(52, 2024), s3, 52, 3},
        {"the same with a 53-week previous year", 1, pago(52, 2024), s3, 53, 4},
        {"two calendar years back", 1, pago(40, 2023), s3, 52, 50},
        {"three weeks ahead in the year", 1, pago(6, 2025), s3, 52, -3},
        {"the week itself", 1, pago(3, 2025), s3, 52, 0},
        {"a payment dated in the next year", 1, pago(2, 2026), s3, 52, 0},
        {"no year on the last payment", 1, pago(2, std::nullopt), s3, 52, std::nullopt},
        {"campus 3, validity 10 days before", 3, pago(5, 2024, QStringLiteral("C"), 4, kSabado.addDays(-10)), s3, 52, 1},
        {"campus 3, validity 30 days before", 3, pago(5, 2024, QStringLiteral("C"), 4, kSabado.addDays(-30)), s3, 52, 1},
        {"campus 3, validity 40 days before", 3, pago(5, 2024, QStringLiteral("C"), 4, kSabado.addDays(-40)), s3, 52, 2},
        {"campus 3, validity on the date", 3, pago(5, 2024, QStringLiteral("C"), 4, kSabado), s3, 52, 0},
        {"campus 3, validity ahead", 3, pago(5, 2024, QStringLiteral("C"), 4, kSabado.addDays(9)), s3, 52, 0},
        {"campus 4, the same payment", 4, pago(5, 2024, QStringLiteral("C"), 4, kSabado.addDays(-10)), s3, 52, 50},
        {"campus 3 without a validity date", 3, pago(5, 2024), s3, 52, 50},
        {"campus 3, week 13 is past the rule", 3, pago(13, 2025, QStringLiteral("C"), 4, kSabado.addDays(-40)), s3, 52, -10},
        {"campus 3, validity two years back", 3, pago(12, 2023, QStringLiteral("C"), 4, kSabado.addDays(-400)), s3, 52, 2},
        {"campus 3, next-year payment keeps 0", 3, pago(2, 2026, QStringLiteral("C"), 4, kSabado.addDays(-40)), s3, 52, 0},
        {"week 53, campus 3 validity ahead, payment before in week 9", 3,
         pago(10, 2026, QStringLiteral("C"), 4, d53.addDays(3), 9), s53, 52, 1},
        {"week 53, paid up to week 53 itself", 1, pago(54, 2026, QStringLiteral("C"), 4, {}, 53), s53, 52, -1},
        {"week 53, paid ahead with the week before unpaid", 1, pago(54, 2026, QStringLiteral("C"), 4, {}, 52), s53, 52, 1},
        {"week 53 rule only in the year", 1, pago(54, 2027, QStringLiteral("C"), 4, {}, 52), s53, 52, 0},
        {"week 52 is not 53", 1, pago(53, 2026, QStringLiteral("C"), 4, {}, 51), semana(d53, 52), 52, -1},
    };
    for (const Caso& c : casos) {
        // Names the failing row by its description, since every row runs through the same
        // expectation.
        SCOPED_TRACE(c.que);
        EXPECT_EQ(SemanasAdeudadas(c.pago, c.plantel, c.s, c.u), c.esperado);
    }
}

// A monthly payer's months owed: the date's month for its week, the
// previous year's last month for U; nothing without a month.
TEST(MesesAdeudados, TheMonthsOfAMonthlyPayer) {
    struct Caso {
        const char* que;
        UltimoPago pago;
        int mes;
        int ultimoMes;
        std::optional<int> esperado;
    };
    const QDate mayo(2025, 5, 24);  // week 20, month 5
    // At month 5 with a last month U: a month-3 payment owes 2, December of 2024 owes (12 − 12) +
    // 5 = 5, November with a 13-month year owes (13 − 11) + 5 = 7, two years back is capped at 50,
    // and month 0 means no monthly calendar holds the date, so there is no answer.
    const Caso casos[] = {
        {"this month paid", pago(5, 2025, QStringLiteral("CPCI"), 1), 5, 12, 0},
        {"next month paid", pago(6, 2025), 5, 12, -1},
        {"two months owed", pago(3, 2025, QStringLiteral("CPCI"), 1), 5, 12, 2},
        {"December of the previous year", pago(12, 2024), 5, 12, 5},
        {"November of a 13-month previous year", pago(11, 2024), 5, 13, 7},
        {"two years back", pago(12, 2023), 5, 12, 50},
        {"no monthly calendar holds the date", pago(5, 2025), 0, 12, std::nullopt},
        {"no year on the last payment", pago(5, std::nullopt), 5, 12, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        SemanaMantenimiento s = semana(mayo, 20);
        s.mes = c.mes;
        // Campus 1 is passed for every row; only the month set on the copied week changes between
        // cases.
        EXPECT_EQ(MesesAdeudados(c.pago, 1, s, c.ultimoMes), c.esperado);
    }
}

TEST(Programa, RegistersFrom2007AndCareerCodesBefore) {
    struct Caso {
        const char* que;
        QDate alta;
        Registro registro;
        UltimoPago pago;
        int carr, carrBeza;
        Programa esperado;
    };
    const QDate antes(2006, 12, 31), despues(2007, 1, 1);
    // Before 2007 the career codes decide: 32 or 31 give beauty, 50 gives chef even with 32 in
    // bdCarrBeza, 36 gives computing. From 2007 the register decides whatever the career code is.
    // With no register, a last payment that is the first (CPCI) or the only one gives no
    // programme, while two payments fall back to career code 32, beauty. An invalid enrolment date
    // is treated like 2007 onward.
    const Caso casos[] = {
        {"before 2007, code 32 in bdcarr", antes, Registro::Ninguno, pago(1, 2006), 32, 0, Programa::Belleza},
        {"before 2007, code 31 in bdCarrBeza", antes, Registro::Computacion, pago(1, 2006), 5, 31, Programa::Belleza},
        {"before 2007, code 50", antes, Registro::Ninguno, pago(1, 2006), 50, 32, Programa::Chef},
        {"before 2007, code 36", antes, Registro::Belleza, pago(1, 2006), 36, 29, Programa::Computacion},
        {"2007, computing register", despues, Registro::Computacion, pago(1, 2007), 32, 0, Programa::Computacion},
        {"2007, beauty register", despues, Registro::Belleza, pago(1, 2007), 1, 0, Programa::Belleza},
        {"2007, chef register", despues, Registro::Chef, pago(1, 2007), 1, 0, Programa::Chef},
        {"no register, the first payment last", despues, Registro::Ninguno,
         pago(1, 2007, QStringLiteral("CPCI"), 3), 32, 0, Programa::Ninguno},
        {"no register, a single payment", despues, Registro::Ninguno, pago(1, 2007, QStringLiteral("C"), 1), 32, 0,
         Programa::Ninguno},
        {"no register, two payments", despues, Registro::Ninguno, pago(1, 2007, QStringLiteral("C"), 2), 32, 0,
         Programa::Belleza},
        {"no enrolment date goes by the registers", QDate(), Registro::Ninguno, pago(1, 2007, QStringLiteral("C"), 1), 32, 0,
         Programa::Ninguno},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(ClasificarPrograma(c.alta, c.registro, c.pago, c.carr, c.carrBeza), c.esperado);
    }
}

// With T = 3 the reset band is 0 to T + 1 = 4 and the drop starts at T + 2 = 5. The drop needs the
// last payment to be the first one (CPCI) or the only one (n = 1); two "C" payments never drop,
// and at 50 weeks "C" with n = 10 still does not, while CPCI does. The older rule looks at the
// weeks alone.
TEST(Umbral, ResetBandAndDropForDebt) {
    // T = 3: the reset from 0 to 4 weeks; drops from 5.
    for (int a = -2; a <= 7; ++a) {
        SCOPED_TRACE(a);
        EXPECT_EQ(EnBandaReinicio(a, 3), a >= 0 && a <= 4);
        EXPECT_EQ(BajaPorAdeudo(a, 3, pago(1, 2024, QStringLiteral("CPCI"), 3)), a >= 5);
        EXPECT_EQ(BajaPorAdeudo(a, 3, pago(1, 2024, QStringLiteral("C"), 1)), a >= 5);
        EXPECT_FALSE(BajaPorAdeudo(a, 3, pago(1, 2024, QStringLiteral("C"), 2)));
        EXPECT_EQ(BajaAnterior(a, 3), a >= 5);
    }
    EXPECT_TRUE(BajaPorAdeudo(50, 3, pago(1, 2023, QStringLiteral("CPCI"), 10)));
    EXPECT_FALSE(BajaPorAdeudo(50, 3, pago(1, 2023, QStringLiteral("C"), 10)));
}

TEST(Tallies, EachStudentInOneBandOfHisProgramme) {
    struct Caso {
        Programa programa;
        int adeudo;
        // A null member pointer marks a case whose row must stay all zero, so the three increments
        // below are skipped.
        int FilaBalance::*general;  // nullptr: counted nowhere
        int FilaBalance::*alta;
        int FilaBalance::*banda;
    };
    // Each tallied student adds one to the general band, one to his programme's enrolled total and
    // one to his programme's band: zero or less is up to date, 1 and 2 their own bands, 3 to 15
    // the third band. Chef at 16, 50 weeks and no programme are counted nowhere.
    const Caso casos[] = {
        {Programa::Computacion, -3, &FilaBalance::bdcorr, &FilaBalance::bdAltComp, &FilaBalance::bdCorriComp},
        {Programa::Computacion, 0, &FilaBalance::bdcorr, &FilaBalance::bdAltComp, &FilaBalance::bdCorriComp},
        {Programa::Computacion, 1, &FilaBalance::bddeu1, &FilaBalance::bdAltComp, &FilaBalance::bdDeudComp1},
        {Programa::Belleza, 2, &FilaBalance::bddeu2, &FilaBalance::bdAltBeza, &FilaBalance::bdDeudBeza2},
        {Programa::Belleza, 3, &FilaBalance::bddeu3, &FilaBalance::bdAltBeza, &FilaBalance::bdDeudBeza3},
        {Programa::Chef, 15, &FilaBalance::bddeu3, &FilaBalance::bdAltChef, &FilaBalance::bdDeudChef3},
        {Programa::Chef, 0, &FilaBalance::bdcorr, &FilaBalance::bdAltChef, &FilaBalance::bdCorriChef},
        {Programa::Chef, 16, nullptr, nullptr, nullptr},
        {Programa::Computacion, 50, nullptr, nullptr, nullptr},
        {Programa::Ninguno, 1, nullptr, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << int(c.programa) << " " << c.adeudo);
        FilaBalance f;
        SumarAlumno(f, c.programa, c.adeudo);
        FilaBalance esperado;
        if (c.general) {
            ++(esperado.*c.general);
            ++(esperado.*c.alta);
            ++(esperado.*c.banda);
        }
        EXPECT_EQ(f, esperado);
    }
}

// Four students are summed, but the chef owing 20 weeks is past 15 and untallied, so bdalta comes
// out 3 rather than the inscritos count of 4.
TEST(Tallies, CountsAndDifferencesCompleteTheRow) {
    FilaBalance f;
    SumarAlumno(f, Programa::Computacion, 0);
    SumarAlumno(f, Programa::Belleza, 1);
    SumarAlumno(f, Programa::Chef, 2);
    SumarAlumno(f, Programa::Chef, 20);
    ConteosSemana k;
    k.inscritos = 4;
    k.reingresos = 2;
    k.egresados = 5;
    k.egresadosBeza = 2;
    k.bajasVol = 6;
    k.bajasVolBeza = 2;
    k.bajasVolChef = 1;
    k.bajasVolProm = 3;
    k.bajasVolPromBeza = 1;
    k.bajasVolPromChef = 1;
    k.colegiaturas = 7;
    k.importe = Money::pesos(2800);
    k.justificadas = 1;
    AplicarConteos(f, k);
    // Computing's figures are the totals less beauty and chef: graduates 5 − 2 − 0 = 3,
    // withdrawals 6 − 2 − 1 = 3, promoted withdrawals 3 − 1 − 1 = 1.
    EXPECT_EQ(f.bdalta, 3);
    EXPECT_EQ(f.bdegreComp, 3);
    EXPECT_EQ(f.bdBajVolComp, 3);
    EXPECT_EQ(f.bdBajVolPromComp, 1);
    EXPECT_EQ(f.bdegreChef, 0);
    EXPECT_EQ(f.bdbad, 0);
    EXPECT_EQ(f.bdcole, 7);
    EXPECT_EQ(f.bdimpo, Money::pesos(2800));
    // 44 columns, the values in the same order.
    ASSERT_EQ(FilaBalance::columnas().size(), 44);
    const QVariantList v = f.valores();
    ASSERT_EQ(v.size(), 44);
    // The amount is written with two decimals, and bdDeudChef2 holds the chef student who owes 2
    // weeks.
    EXPECT_EQ(v[FilaBalance::columnas().indexOf(QStringLiteral("bdimpo"))].toString(), QStringLiteral("2800.00"));
    EXPECT_EQ(v[FilaBalance::columnas().indexOf(QStringLiteral("bdDeudChef2"))].toInt(), 1);
    // The order is fixed from bdplan to bdegreChef, and valores() lines up index by index with
    // columnas().
    EXPECT_EQ(FilaBalance::columnas().first(), QStringLiteral("bdplan"));
    EXPECT_EQ(FilaBalance::columnas().last(), QStringLiteral("bdegreChef"));
}

// The older window has no campus-3 or week-53 rule: the dated campus-3 payment still owes the
// capped 50.
TEST(Anterior, FourCasesTalliesAndUpToDate) {
    EXPECT_EQ(SemanasAdeudadasAnterior(pago(52, 2024), 2025, 52, 3), 3);
    EXPECT_EQ(SemanasAdeudadasAnterior(pago(52, 2023), 2025, 52, 3), 50);
    // No campus-3 rule and no week-53 rule here.
    EXPECT_EQ(SemanasAdeudadasAnterior(pago(5, 2024, QStringLiteral("C"), 4, kSabado), 2025, 52, 3), 50);
    EXPECT_EQ(SemanasAdeudadasAnterior(pago(5, std::nullopt), 2025, 52, 3), std::nullopt);
    // The older bands differ from the current ones: 0 weeks, like −1, falls in no band, 1 and 2
    // get bands 0 and 1, 3 and 4 share band 2, and 5 or more is again in none.
    const std::pair<int, int> bandas[] = {{-1, -1}, {0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, -1}, {50, -1}};
    for (auto [a, k] : bandas) EXPECT_EQ(TallyDeudaAnterior(a), k) << a;
    EXPECT_TRUE(CuentaEnDeudaAnterior(pago(1, 2025, QStringLiteral("C"), 2)));
    EXPECT_FALSE(CuentaEnDeudaAnterior(pago(1, 2025, QStringLiteral("C"), 1)));
    EXPECT_FALSE(CuentaEnDeudaAnterior(pago(1, 2025, QStringLiteral("CPCI"), 5)));
    // Up to date means the payment's year and week reach the run's own: week 3 of 2025 or any week
    // of 2026 does, while week 2 or week 52 of 2024 does not.
    EXPECT_TRUE(AlCorrienteAnterior(pago(3, 2025), 2025, 3));
    EXPECT_FALSE(AlCorrienteAnterior(pago(2, 2025), 2025, 3));
    EXPECT_TRUE(AlCorrienteAnterior(pago(1, 2026), 2025, 3));
    EXPECT_FALSE(AlCorrienteAnterior(pago(52, 2024), 2025, 3));
}
