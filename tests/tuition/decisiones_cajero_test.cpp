// The tuition cashier's decisions as tables of named cases: what the look-up
// counts and says, what Enter on the weeks asks for, which rows and totals a
// charge makes, and what its receipt and pass say after it.
#include "tuition/decisiones_cajero.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::tuition;

namespace {

// ---- the look-up ---------------------------------------------------------------

TEST(DecisionesCajero, TheWorkingWeeksVacationsAndTheirQuestion) {
    // One row per case: whether a vacation configuration exists, its configured weeks, the last
    // week the question is still asked, the working week, whether a vacation instalment is asked
    // for, and the expected weeks and question. The question is an optional, so a case with no
    // configuration expects nullopt ("the question as it was"), and EXPECT_EQ compares it with the
    // result directly.
    const struct {
        const char* nombre;
        bool hayVacconfig;
        int numSemVac, limite, semana;
        bool abonoVacaciones;
        int semanas;
        std::optional<bool> preguntar;
    } casos[] = {
        {"no configuration: none, and the question as it was", false, 2, 30, 10, false, 0, std::nullopt},
        {"no configuration, vacation instalment: one week", false, 0, 0, 10, true, 1, std::nullopt},
        {"two weeks, before the last week to ask", true, 2, 30, 10, false, 2, true},
        {"two weeks, on the last week to ask", true, 2, 30, 30, false, 2, true},
        {"two weeks, past the last week to ask", true, 2, 30, 31, false, 2, false},
        {"configured with none, vacation instalment: one week", true, 0, 30, 40, true, 1, false},
        {"one week configured stays one with the instalment", true, 1, 30, 10, true, 1, true},
    };
    // Each case builds a fresh ConfigCajero, so nothing of an earlier case carries over. Only
    // these three fields are set. With 2 weeks and a limit of 30, week 30 still asks and week 31
    // does not, so the limit counts as inclusive.
    for (const auto& c : casos) {
        ConfigCajero config;
        config.hayVacconfig = c.hayVacconfig;
        config.numSemVac = c.numSemVac;
        config.semPreguntaLimite = c.limite;
        // A vacation instalment turns zero configured weeks into one week, with or without a
        // configuration. One configured week stays one.
        const VacacionesDeSemana v = VacacionesDeLaSemana(config, c.semana, c.abonoVacaciones);
        EXPECT_EQ(v.semanas, c.semanas) << c.nombre;
        EXPECT_EQ(v.preguntar, c.preguntar) << c.nombre;
    }
}

TEST(DecisionesCajero, CredentialsPeriodsAndTheSchoolEnrolment) {
    // The credential is expected trimmed and upper-cased: "  250101a01 " becomes "250101A01".
    EXPECT_EQ(ClaveCajero(QStringLiteral("  250101a01 ")), QStringLiteral("250101A01"));
    EXPECT_EQ(CodigoAbono(true), QStringLiteral("AVAC"));
    EXPECT_EQ(CodigoAbono(false), QStringLiteral("ABOC"));
    // Of the periods tried, only 2 counts as monthly. Neither 1 nor 0 does.
    EXPECT_TRUE(EsMensual(2));
    EXPECT_FALSE(EsMensual(1));
    EXPECT_FALSE(EsMensual(0));
    // " escuela " is not a non-school enrolment, so the name is expected to be compared trimmed
    // and without regard to case. An empty name counts as not the school.
    EXPECT_FALSE(AltaNoEscuela(QStringLiteral(" escuela ")));
    EXPECT_TRUE(AltaNoEscuela(QStringLiteral("GERENTE UNO")));
    EXPECT_TRUE(AltaNoEscuela(QString()));
}

// Day first, both digits, whatever path counted the standing.
TEST(DecisionesCajero, TheDateOfTheLastPayment) {
    // March 7, 2025 gives "07/03/2025": day first, month and day zero-padded. An invalid QDate
    // gives an empty string, not a formatted placeholder.
    EXPECT_EQ(TextoFechaUltimoPago(QDate(2025, 3, 7)), QStringLiteral("07/03/2025"));
    EXPECT_EQ(TextoFechaUltimoPago(QDate(2026, 12, 15)), QStringLiteral("15/12/2026"));
    EXPECT_EQ(TextoFechaUltimoPago(QDate()), QString());
}

// Expected true only for a counted standing whose year lies two or more from the working year,
// behind or ahead. A gap of one or none gives false, and an uncounted standing gives false even
// five years back.
TEST(DecisionesCajero, TheBoundWeekIsReadAgainOnlyForACountOverWholeYears) {
    const struct {
        const char* nombre;
        bool calculada;
        int anioVigencia, anio;
        bool otra;
    } casos[] = {
        {"the same year", true, 2025, 2025, false},
        {"one year back", true, 2024, 2025, false},
        {"two years back", true, 2023, 2025, true},
        {"two years ahead", true, 2027, 2025, true},
        {"not counted (N/A)", false, 2020, 2025, false},
    };
    for (const auto& c : casos) {
        SituacionColegiatura st;
        st.calculada = c.calculada;
        st.anioVigencia = c.anioVigencia;
        EXPECT_EQ(UltimaSemanaDelAnioVigencia(st, c.anio), c.otra) << c.nombre;
    }
}

TEST(DecisionesCajero, TheVacationProgrammesOwed) {
    // Builds a programme owed in whole pesos. Its last day defaults to an invalid QDate, and such
    // a programme is kept in the detail whatever the enrolment date.
    const auto cuota = [](const char* d, qint64 pesos, QDate limite = {}) {
        return CuotaVacaciones{QString::fromUtf8(d), Money::pesos(pesos), limite};
    };
    // The detail joins "<H 2> name--Adeudo$amount" for each programme kept, in the given order,
    // with whole pesos printed without cents. The flag marks a 2012 vacation that stops the
    // look-up.
    const struct {
        const char* nombre;
        QList<CuotaVacaciones> cuotas;
        QDate alta;
        QString detalle;
        bool bloquea2012;
    } casos[] = {
        {"none", {}, QDate(2020, 1, 6), QString(), false},
        {"two programmes, in order",
         {cuota("Vacaciones1_2024", 350), cuota("Vacaciones2_2024", 0)},
         QDate(2020, 1, 6),
         QStringLiteral("<H 2> Vacaciones1_2024--Adeudo$350<H 2> Vacaciones2_2024--Adeudo$0"),
         false},
        {"a programme whose last day came before the enrolment is left out",
         {cuota("Vacaciones1_2019", 350, QDate(2019, 12, 20)), cuota("Vacaciones1_2020", 400, QDate(2020, 7, 1))},
         QDate(2020, 1, 6),
         QStringLiteral("<H 2> Vacaciones1_2020--Adeudo$400"),
         false},
        {"the 2012 vacation owed by a student of 2012 stops the look-up",
         {cuota("Vacaciones1_2012", 200), cuota("Vacaciones2_2012", 200)},
         QDate(2012, 2, 6),
         QStringLiteral("<H 2> Vacaciones1_2012--Adeudo$200"),
         true},
        {"the 2012 vacation paid up stops nothing",
         {cuota("Vacaciones2_2012", 0)},
         QDate(2012, 2, 6),
         QStringLiteral("<H 2> Vacaciones2_2012--Adeudo$0"),
         false},
        {"a student of 2013 is not stopped by 2012",
         {cuota("Vacaciones2_2012", 200)},
         QDate(2013, 1, 7),
         QStringLiteral("<H 2> Vacaciones2_2012--Adeudo$200"),
         false},
    };
    // In the first 2012 case, the detail holds only Vacaciones1_2012: the look-up stops at the
    // first 2012 vacation still owed by a student enrolled in 2012, so the next programme is never
    // listed.
    for (const auto& c : casos) {
        const AvisoCuotas a = AvisoCuotasVacaciones(c.cuotas, c.alta);
        EXPECT_EQ(a.detalle, c.detalle) << c.nombre;
        EXPECT_EQ(a.adeudaVacaciones2012, c.bloquea2012) << c.nombre;
    }
}

TEST(DecisionesCajero, TheNoticesAndTheOpenInstalments) {
    // Empty text yields empty markup whatever the flag. Otherwise the flag picks the heading: true
    // gives "A V I S O", false gives "V A C A C I O N E S".
    EXPECT_EQ(MarcadoAviso(QString(), true), QString());
    EXPECT_EQ(MarcadoAviso(QString(), false), QString());
    EXPECT_EQ(MarcadoAviso(QStringLiteral("X"), true), QStringLiteral("<H 1>A V I S O<H 2> X"));
    EXPECT_EQ(MarcadoAviso(QStringLiteral("X"), false), QStringLiteral("<H 1>V A C A C I O N E S<H 2> X"));

    // The initialiser goes amount, week, code. "ABOC" gets the tuition title and "AVAC" the
    // vacation one. 120 prints without cents, while 99.50 keeps them.
    const MensajeAbono colegiatura = MensajeAbonoAbierto({Money::pesos(120), 14, QStringLiteral("ABOC")});
    EXPECT_EQ(colegiatura.texto, QStringLiteral("IMPORTE DE ABONOS: $120  SEMANA: 14"));
    EXPECT_EQ(colegiatura.titulo, QStringLiteral(" ABONOS DE **COLEGIATURA**"));
    const MensajeAbono vacaciones =
        MensajeAbonoAbierto({Money::parse(QStringLiteral("99.50")).value(), 52, QStringLiteral("AVAC")});
    EXPECT_EQ(vacaciones.texto, QStringLiteral("IMPORTE DE ABONOS: $99.50  SEMANA: 52"));
    EXPECT_EQ(vacaciones.titulo, QStringLiteral(" ABONOS DE **VACACIONES**"));

    // A zero amount with the flag unset is the only false case. Either a non-zero amount or the
    // flag makes it true.
    EXPECT_FALSE(AbonoAlBuscar(Money(), false));
    EXPECT_TRUE(AbonoAlBuscar(Money(), true));
    EXPECT_TRUE(AbonoAlBuscar(Money::pesos(1), false));
}

// The first two fields are the week and year of the first payment on file.
TEST(DecisionesCajero, TheWeekTheFirstPaymentCharges) {
    const struct {
        const char* nombre;
        int icSpag, icAvig, semana, anio;
        int esperadaSemana, esperadoAnio;
    } casos[] = {
        {"his first payment's week", 11, 2025, 20, 2025, 11, 2025},
        {"of another year", 50, 2024, 3, 2025, 50, 2024},
        {"none on file: the working week and the standing's year", 0, 0, 20, 2025, 20, 2025},
        {"a week without its year is his", 11, 0, 20, 2025, 11, 0},
    };
    // A non-zero week on file wins together with its own year, even a year of 0. Only week 0 falls
    // back to the working week and the standing's year.
    for (const auto& c : casos) {
        const SemanaPrimerPago s = SemanaDelPrimerPago(c.icSpag, c.icAvig, c.semana, c.anio);
        EXPECT_EQ(s.semana, c.esperadaSemana) << c.nombre;
        EXPECT_EQ(s.anio, c.esperadoAnio) << c.nombre;
    }
}

// ---- the charge ------------------------------------------------------------------

TEST(DecisionesCajero, WhoMayBeCharged) {
    const QString cred = QStringLiteral("250101A01");
    // The row holds the credential on show, the standing's weeks as text, whether the movement
    // frame is enabled, and the credential box's text.
    const struct {
        const char* nombre;
        QString mostrada, semanas;
        bool movimiento;
        QString caja;
        bool cobrable;
    } casos[] = {
        {"the student shown", cred, QStringLiteral("3"), true, cred, true},
        {"the box in small letters with blanks", cred, QStringLiteral("0"), true, QStringLiteral(" 250101a01 "), true},
        {"nobody looked up", QString(), QStringLiteral("3"), true, cred, false},
        {"a standing not counted", cred, QStringLiteral("N/A"), true, cred, false},
        {"no standing yet", cred, QString(), true, cred, false},
        {"the movement frame disabled (first payment owed)", cred, QStringLiteral("3"), false, cred, false},
        {"the box names another student", cred, QStringLiteral("3"), true, QStringLiteral("250101A02"), false},
    };
    // Chargeable only when all of these hold: a credential is on show, the standing is a number
    // ("0" counts; "N/A" and empty do not), the frame is enabled, and the box matches once trimmed
    // and upper-cased.
    for (const auto& c : casos)
        EXPECT_EQ(AlumnoCobrable(c.mostrada, c.semanas, c.movimiento, c.caja), c.cobrable) << c.nombre;
}

TEST(DecisionesCajero, WhatEnterOnTheWeeksAsksFor) {
    const struct {
        const char* nombre;
        int semanas;
        bool abono;
        PedidoCobro pedido;
    } casos[] = {
        {"one week", 1, false, PedidoCobro::Semanas},
        {"the most weeks", kMaxSemanasCajero, false, PedidoCobro::Semanas},
        {"one past the most", kMaxSemanasCajero + 1, false, PedidoCobro::FueraDeRango},
        {"no number", -1, false, PedidoCobro::FueraDeRango},
        {"0 weeks: an instalment", 0, false, PedidoCobro::Abono},
        {"an instalment asked for, whatever the box", 7, true, PedidoCobro::Abono},
        {"an instalment asked for with no number", -1, true, PedidoCobro::Abono},
    };
    // Weeks from 1 through kMaxSemanasCajero are charged as weeks. One past that, or -1 for no
    // number, is out of range, and 0 means an instalment. The instalment flag wins even over -1 or
    // 7, so it is weighed before the range.
    for (const auto& c : casos) EXPECT_EQ(PedidoDeSemanas(c.semanas, c.abono), c.pedido) << c.nombre;
}

TEST(DecisionesCajero, TheInstalmentsModeAndItsRows) {
    const struct {
        const char* nombre;
        int periodo;
        bool vacaciones;
        int modo;
    } modos[] = {
        {"tuition", 1, false, 1},
        {"vacations", 1, true, 2},
        {"a monthly payer's is tuition", 2, true, 1},
    };
    // Mode 2 (vacations) comes only from period 1 with vacations. A monthly payer (period 2) stays
    // in mode 1 even with vacations asked for.
    for (const auto& c : modos) EXPECT_EQ(ModoAbono(c.periodo, c.vacaciones), c.modo) << c.nombre;

    const struct {
        const char* nombre;
        qint64 importe, adeudo;
        int modo;
        const char* codigo;
    } filas[] = {
        {"part of the tuition", 100, 350, 1, "ABOC"},
        {"part of the vacation", 100, 350, 2, "AVAC"},
        {"the whole debt completes the week", 350, 350, 1, "C"},
        {"the whole vacation debt completes it too", 250, 250, 2, "C"},
    };
    // Paying the whole debt gives "C" in either mode: 350 of 350, or 250 of 250. A part gives
    // "ABOC" in mode 1 and "AVAC" in mode 2: 100 of 350.
    for (const auto& c : filas)
        EXPECT_EQ(CodigoFilasAbono(Money::pesos(c.importe), Money::pesos(c.adeudo), c.modo),
                  QString::fromLatin1(c.codigo))
            << c.nombre;

    // Of the four combinations tried, true comes only with the first two flags unset and the third
    // set.
    EXPECT_TRUE(SinVacacionesPorCobrar(false, false, true));
    EXPECT_FALSE(SinVacacionesPorCobrar(true, false, true));
    EXPECT_FALSE(SinVacacionesPorCobrar(false, true, true));
    EXPECT_FALSE(SinVacacionesPorCobrar(false, false, false));
}

TEST(DecisionesCajero, TheVacationWeeksTheChargeOffers) {
    const struct {
        const char* nombre;
        EstadoAbono estado;
        int semanaAbonoVacaciones;
        bool ofrece;
    } casos[] = {
        {"an instalment of vacations", EstadoAbono::Vacaciones, 0, true},
        {"an instalment of tuition", EstadoAbono::Colegiatura, 0, false},
        {"settled, no vacation instalment open", EstadoAbono::Liquidado, 0, true},
        {"settled, a vacation instalment open", EstadoAbono::Liquidado, 52, false},
    };
    // A vacation instalment offers the vacation weeks and a tuition instalment never does. A
    // settled standing offers them only when the vacation instalment week is 0.
    for (const auto& c : casos) EXPECT_EQ(OfrecerVacaciones(c.estado, c.semanaAbonoVacaciones), c.ofrece) << c.nombre;
}

TEST(DecisionesCajero, EachRowsAmountTheTotalsAndTheCash) {
    const Money cole = Money::pesos(350), colevac = Money::pesos(300), abono = Money::pesos(120);
    // With a zero instalment amount, the flag picks the tuition or the vacation price. A non-zero
    // instalment amount is used as it is.
    EXPECT_EQ(ImporteSemana(Money(), false, cole, colevac), cole);
    EXPECT_EQ(ImporteSemana(Money(), true, cole, colevac), colevac);
    EXPECT_EQ(ImporteSemana(abono, false, cole, colevac), abono);
    EXPECT_EQ(ImporteSemana(abono, true, cole, colevac), abono);

    // The flag alone picks the totals class: false gives Colegiatura, true gives Abono.
    EXPECT_EQ(ClaseDeTotales(false), cashier::ClaseTotales::Colegiatura);
    EXPECT_EQ(ClaseDeTotales(true), cashier::ClaseTotales::Abono);

    const Money total = Money::pesos(700);
    // The first argument pairs a flag with the cash. Cash is accepted only with the flag set and
    // at least the total: 700 or 1000 pass against 700, 699 fails, and 1000 with the flag unset
    // fails.
    EXPECT_TRUE(EfectivoAceptado({true, total}, total));
    EXPECT_TRUE(EfectivoAceptado({true, Money::pesos(1000)}, total));
    EXPECT_FALSE(EfectivoAceptado({true, Money::pesos(699)}, total));
    EXPECT_FALSE(EfectivoAceptado({false, Money::pesos(1000)}, total));
}

TEST(DecisionesCajero, TheInstalmentsAChargeCloses) {
    // Only a "C" row with the second flag set closes instalments, and the third flag picks "AVAC"
    // over "ABOC". Any other code, or the second flag unset, closes none.
    EXPECT_EQ(AbonosQueCierra(QStringLiteral("C"), true, false), QStringLiteral("ABOC"));
    EXPECT_EQ(AbonosQueCierra(QStringLiteral("C"), true, true), QStringLiteral("AVAC"));
    EXPECT_EQ(AbonosQueCierra(QStringLiteral("ABOC"), true, false), std::nullopt);
    EXPECT_EQ(AbonosQueCierra(QStringLiteral("C"), false, false), std::nullopt);
}

TEST(DecisionesCajero, WhatTheReceiptAndThePassSayAfterTheCharge) {
    // Each row gives the weeks owed, the weeks paid, whether the charge was an instalment, whether
    // the student was already in advance, and the expected remaining weeks, congratulations and
    // pass.
    const struct {
        const char* nombre;
        int adeudo, pagadas;
        bool abono, adelanto;
        int restantes;
        bool felicidades, pase;
    } casos[] = {
        {"weeks still owed: a pass", 5, 2, false, false, 3, false, true},
        {"paid up: congratulations", 2, 2, false, false, 0, true, false},
        {"paid ahead of the owed weeks", 1, 3, false, false, -2, true, false},
        {"in advance already", 4, 1, false, true, 3, true, false},
        {"an instalment leaves its week owed", 1, 1, true, false, 1, false, true},
        {"an instalment with nothing owed", 0, 1, true, false, 0, true, false},
    };
    // Remaining is owed minus paid, and it may go negative: 1 − 3 gives −2. An instalment pays no
    // whole week, so the owed count stands: 1 owed, 1 paid gives 1. Congratulations come at zero
    // or below, or when already in advance (4 owed, 1 paid still gives 3). In every row a pass is
    // printed exactly when there are no congratulations.
    for (const auto& c : casos) {
        const DesenlaceCobro d = DesenlaceDelCobro(c.adeudo, c.pagadas, c.abono, c.adelanto);
        EXPECT_EQ(d.restantes, c.restantes) << c.nombre;
        EXPECT_EQ(d.felicidades, c.felicidades) << c.nombre;
        EXPECT_EQ(d.conPase, c.pase) << c.nombre;
    }
}

}  // namespace
