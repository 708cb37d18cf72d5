// The weeks a charge or a justification writes, their detail text, the year
// of a vacation row, and the totals with IVA: tables of cases.
#include "cashier/totales_recibo.h"
#include "tuition/cargo_semanas.h"
#include "tuition/cobros.h"

#include <gtest/gtest.h>
#include <vector>

using namespace kelba;
using namespace kelba::tuition;

namespace {

// Year-length lookup handed to GenerarSemanas as ultimoPeriodo. Every year has 52 weeks except
// 2040, which has no calendar. A charge that crosses into 2040 therefore fails, as
// AYearWithoutCalendarStopsTheWholeCharge checks.
std::optional<int> cincuentaYDos(int anio) {
    if (anio == 2040) return std::nullopt;
    return 52;
}

// One table row: the input of a charge plus what GenerarSemanas must return. semvac1 and semvac2
// are the vacation weeks, vacpag1 and vacpag2 say whether each is owed, and saltar feeds
// saltarSemvac1.
struct Caso {
    const char* nombre;
    int semanas;
    int primera, anio, ultima;
    int semanaActual;
    int semvac1, semvac2;
    bool vacpag1, vacpag2;
    bool saltar;
    bool justificacion;
    std::vector<bool> respuestas;  // to the vacation questions, in order (none: no question)
    // expected
    const char* detalle;
    std::vector<std::pair<int, int>> filas;  // {week, year}
    // How many of the expected rows are vacation weeks paid.
    int vacPagadas;
};

// Worked example, overTheYearEnd: 3 weeks from week 52 of 2016 with 52 weeks per year give
// 52/2016, then 1/2017 and 2/2017. The detail text puts two blanks before the new year's
// parenthesis.
const Caso kCasos[] = {
    {"threeWeeksOfOneYear", 3, 21, 2017, 52, 25, 0, 0, false, false, false, false, {},
     "(2017) - 21 - 22 - 23", {{21, 2017}, {22, 2017}, {23, 2017}}, 0},
    {"twoVacationWeeksAndOneMore_countInN", 3, 30, 2017, 50, 29, 28, 29, true, true, false, false, {},
     "Vacaciones 1ra(28) y la 2da(29) (2017) - 30", {{28, 2017}, {29, 2017}, {30, 2017}}, 2},
    {"overTheYearEnd_twoBlanksBeforeTheYear", 3, 52, 2016, 52, 52, 0, 0, false, false, false, false, {},
     "(2016) - 52 -  (2017) - 1 - 2", {{52, 2016}, {1, 2017}, {2, 2017}}, 0},
    {"newYearStartsAfterAnEarlyVacationWeek", 3, 52, 2016, 52, 52, 51, 2, false, false, false, false, {},
     "(2016) - 52 -  (2017) - 3 - 4", {{52, 2016}, {3, 2017}, {4, 2017}}, 0},
    {"theBoundReachedAtTheFirstWeek", 2, 53, 2016, 52, 52, 0, 0, false, false, false, false, {},
     " (2017) - 1 - 2", {{1, 2017}, {2, 2017}}, 0},
    {"oneVacationWeek_theNormalWeekEqualToItIsSkipped", 3, 13, 2025, 52, 20, 14, 14, false, false, true, false, {},
     "(2025) - 13 - 15 - 16", {{13, 2025}, {15, 2025}, {16, 2025}}, 0},
    {"secondVacationWeekOnlyOnceTheFirstIsPaid", 2, 30, 2025, 50, 35, 30, 52, true, true, false, false, {},
     "Vacaciones 1ra(30) y la 2da(52) ", {{30, 2025}, {52, 2025}}, 2},
    {"noWeekLeftForTheSecond", 1, 29, 2025, 50, 35, 30, 52, true, true, false, false, {},
     "Vacaciones 1ra(30) ", {{30, 2025}}, 1},
    {"onlyTheSecondOwed", 2, 31, 2025, 50, 35, 30, 52, false, true, false, false, {},
     "Vacaciones 2da(52) (2025) - 31", {{52, 2025}, {31, 2025}}, 1},
    {"noToTheFirstLeavesAllNWeeksOrdinary", 2, 29, 2025, 50, 35, 30, 52, true, true, false, false, {false},
     "(2025) - 29 - 30", {{29, 2025}, {30, 2025}}, 0},
    {"justification_noToTheFirstHidesTheSecond", 2, 50, 2025, 50, 45, 51, 52, true, true, false, true, {false},
     "(2025) - 50 -  (2026) - 1", {{50, 2025}, {1, 2026}}, 0},
    {"justification_yesToOneWeekWritesOnlyTheVacationRow", 1, 44, 2025, 50, 45, 51, 52, true, true, false, true,
     {true}, "Vacaciones 1ra(51) ", {{51, 2025}}, 1},
    {"justification_bothTaken", 3, 44, 2025, 50, 45, 51, 52, true, true, false, true, {true, true},
     "Vacaciones 1ra(51) y la (52) (2025) - 44", {{51, 2025}, {52, 2025}, {44, 2025}}, 2},
    {"justification_theSecondAlone", 1, 44, 2025, 50, 45, 51, 52, false, true, false, true, {true},
     "Vacaciones (52) ", {{52, 2025}}, 1},
    {"justification_yearEndWithVacationWeek2InWeek1", 4, 51, 2012, 52, 45, 51, 1, false, false, false, true, {},
     "(2012) - 51 - 52 -  (2013) - 2 - 3", {{51, 2012}, {52, 2012}, {2, 2013}, {3, 2013}}, 0},
};

class GenerarSemanasTest : public ::testing::TestWithParam<Caso> {};

TEST_P(GenerarSemanasTest, RowsAndDetail) {
    const Caso& k = GetParam();
    EntradaSemanas e;
    e.semanas = k.semanas;
    e.primeraSemana = k.primera;
    e.anioVigencia = k.anio;
    e.ultimaSemana = k.ultima;
    e.anioActual = k.anio;
    e.semanaActual = k.semanaActual;
    e.semvac1 = k.semvac1;
    e.semvac2 = k.semvac2;
    e.vacpag1 = k.vacpag1;
    e.vacpag2 = k.vacpag2;
    e.saltarSemvac1 = k.saltar;
    // A question can be asked only when the case lists answers or runs the justification rules.
    // Plain cashier cases with no answers leave preguntar off.
    e.preguntar = !k.respuestas.empty() || k.justificacion;
    // The two windows differ both in rules and in question wording. Their thresholds are pinned in
    // AnioFilaVacacion below.
    e.reglas = k.justificacion ? ReglasSituacion::justificacion() : ReglasSituacion::cajero();
    e.textos = k.justificacion ? TextosVacaciones::justificacion() : TextosVacaciones::cajero();
    e.ultimoPeriodo = cincuentaYDos;
    QStringList preguntas;
    std::size_t respuesta = 0;
    // Records each question and answers from the case's list in order. Once the list runs out it
    // answers yes, so justification cases with no answers accept every vacation week offered.
    e.confirmar = [&](const QString& p) {
        preguntas << p;
        return respuesta < k.respuestas.size() ? k.respuestas[respuesta++] : true;
    };
    const SemanasCargo s = GenerarSemanas(e);
    // ASSERT stops the case on an error, so the comparisons below never run against an empty
    // result.
    ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    EXPECT_EQ(s.textoDetalle(), QString::fromUtf8(k.detalle));
    std::vector<std::pair<int, int>> filas;
    // Rows are compared as {week, year} pairs in the order written, so order counts. For example,
    // onlyTheSecondOwed expects vacation week 52 before ordinary week 31.
    for (const SemanaEscrita& w : s.filas) filas.push_back({w.semana, w.anio});
    EXPECT_EQ(filas, k.filas);
    EXPECT_EQ(s.vacPagadas, k.vacPagadas);
    // Answering No to the first vacation week never offers the second.
    if (!k.respuestas.empty() && !k.respuestas[0]) {
        // Counts every question recorded, so a second vacation question after a No would make this
        // 2.
        EXPECT_EQ(preguntas.size(), 1);
    }
}

// The case name becomes the test name, so each must be unique and usable as a gtest identifier.
INSTANTIATE_TEST_SUITE_P(Casos, GenerarSemanasTest, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Same input in both windows, every question answered yes; compares the exact wording of the two
// vacation questions, in order, for each window.
TEST(GenerarSemanas, TheQuestionsOfEachWindow) {
    for (bool justificacion : {false, true}) {
        EntradaSemanas e;
        e.semanas = 3;
        e.primeraSemana = 44;
        e.anioVigencia = e.anioActual = 2025;
        e.ultimaSemana = 50;
        e.semanaActual = 45;
        e.semvac1 = 51;
        e.semvac2 = 52;
        e.vacpag1 = e.vacpag2 = true;
        e.preguntar = true;
        e.textos = justificacion ? TextosVacaciones::justificacion() : TextosVacaciones::cajero();
        QStringList preguntas;
        e.confirmar = [&](const QString& p) {
            preguntas << p;
            return true;
        };
        GenerarSemanas(e);
        const QStringList esperadas =
            justificacion ? QStringList{QStringLiteral("¿Deseas pagar la primera semana de vacaciones?"),
                                        QStringLiteral("deseas pagar la vacacion 2??")}
                          : QStringList{QStringLiteral("¿Desea pagar la primera semana de vacaciones?"),
                                        QStringLiteral("¿Deseas pagar la segunda semana de vacaciones?")};
        EXPECT_EQ(preguntas, esperadas);
    }
}

// With ofrecerVacaciones false, the single week written is the ordinary week 31, even though both
// vacation weeks are marked paid.
TEST(GenerarSemanas, NoVacationWeekWhereTheyAreNotOffered) {
    EntradaSemanas e;
    e.semanas = 1;
    e.primeraSemana = 31;
    e.anioVigencia = e.anioActual = 2025;
    e.ultimaSemana = 50;
    e.semvac1 = 30;
    e.semvac2 = 52;
    e.vacpag1 = e.vacpag2 = true;
    e.ofrecerVacaciones = false;  // a tuition instalment
    const SemanasCargo s = GenerarSemanas(e);
    ASSERT_EQ(s.filas.size(), 1);
    EXPECT_FALSE(s.filas[0].vacacion);
    EXPECT_EQ(s.filas[0].semana, 31);
}

// 2 weeks from week 52 of 2039 need week 1 of 2040. cincuentaYDos has no calendar for 2040, so no
// row at all is returned and the error names that year.
TEST(GenerarSemanas, AYearWithoutCalendarStopsTheWholeCharge) {
    EntradaSemanas e;
    e.semanas = 2;
    e.primeraSemana = 52;
    e.anioVigencia = e.anioActual = 2039;
    e.ultimaSemana = 52;
    e.ultimoPeriodo = cincuentaYDos;
    const SemanasCargo s = GenerarSemanas(e);
    EXPECT_TRUE(s.filas.isEmpty());
    EXPECT_EQ(s.error, QStringLiteral("No existe el calendario del año 2040; no se grabó ningún registro."));
}

// The year of a vacation row: 30 for the cashier, 18 for the justification.
TEST(AnioFilaVacacion, ThresholdsOfEachWindow) {
    // justif picks the rules; actual is the current week, vacacion the vacation week, anio the
    // expected year.
    struct K {
        bool justif;
        int actual, vacacion, anio;
    } casos[] = {
        {false, 31, 29, 2026}, {false, 29, 31, 2024}, {false, 30, 29, 2025}, {false, 29, 30, 2025},
        {false, 31, 30, 2025}, {false, 20, 10, 2025}, {true, 20, 10, 2026},  {true, 10, 20, 2024},
        {true, 18, 10, 2025},  {true, 10, 18, 2025},  {true, 31, 29, 2025},  {true, 45, 1, 2026},
    };
    // Current year is 2025. Cashier cases: current 31 with vacation 29 gives 2026, current 29 with
    // vacation 31 gives 2024, and a week equal to 30 on either side stays 2025. Justification
    // cases flip at 18 the same way, so 31 and 29 (both above 18) stay 2025.
    for (const K& k : casos) {
        const ReglasSituacion r = k.justif ? ReglasSituacion::justificacion() : ReglasSituacion::cajero();
        EXPECT_EQ(anioFilaVacacion(2025, k.actual, k.vacacion, r), k.anio)
            << (k.justif ? "justif " : "cajero ") << k.actual << " " << k.vacacion;
    }
    // Pins the two named thresholds of each window so a change to either rule set shows here.
    EXPECT_EQ(ReglasSituacion::cajero().semanaAnioAnterior, 7);
    EXPECT_EQ(ReglasSituacion::cajero().vac1AcortaDesde, 30);
    EXPECT_EQ(ReglasSituacion::justificacion().semanaAnioAnterior, 10);
    EXPECT_EQ(ReglasSituacion::justificacion().vac1AcortaDesde, 10);
}

// ---- totals -------------------------------------------------------------------

TEST(CalcularTotales, IvaIncludedInThePrice) {
    // pesos is the price with IVA included; iva is a percentage. The expected texts are compared
    // exactly as formatted.
    struct K {
        qint64 pesos;
        int iva;
        const char *subtotal, *ivaTexto, *total;
    } casos[] = {
        {400, 16, "344.83", "55.17", "400.00"},
        {400, 0, "400.00", "0.00", "400.00"},
        {1200, 16, "1034.48", "165.52", "1200.00"},
        {33000, 16, "28448.28", "4,551.72", "33000.00"},  // 55 weeks of 600: no overflow
        {5, 16, "4.31", "00.69", "5.00"},
    };
    // Totals for a tuition receipt at the given price and rate.
    const auto totales = [](qint64 pesos, int iva) {
        return cashier::totalesRecibo(cashier::ClaseTotales::Colegiatura, Money::pesos(pesos),
                                      TasaIva::porcentaje(iva));
    };
    // Worked example: 400 at 16% gives subtotal 400 / 1.16 = 344.83 and IVA 400 − 344.83 = 55.17.
    // At 0% the subtotal is the whole price.
    for (const K& k : casos) {
        const cashier::TotalesRecibo t = totales(k.pesos, k.iva);
        EXPECT_EQ(t.textoSubtotal, QString::fromLatin1(k.subtotal)) << k.pesos;
        EXPECT_EQ(t.textoIva, QString::fromLatin1(k.ivaTexto)) << k.pesos;
        EXPECT_EQ(t.textoTotal, QString::fromLatin1(k.total)) << k.pesos;
    }
    // conLetra spells out the total in words, with the 00/100 cents suffix.
    EXPECT_EQ(totales(33000, 16).conLetra(), QStringLiteral("(TREINTA Y TRES MIL PESOS 00/100 M.N.)"));
}

}  // namespace

// What a charge asked, in the operator's words: the weeks grouped by year,
// a monthly payer's months, an instalment, and the amount.
TEST(TextoTrabajoCobro, TheWeeksAndTheAmountAsTheOperatorSaysThem) {
    // A row carrying only week, year and amount, the three fields the text is built from.
    const auto fila = [](int semana, int anio, qint64 pesos) {
        FilaCobro f;
        f.bdspag = semana;
        f.bdavig = anio;
        f.bdimpc = Money::pesos(pesos);
        return f;
    };
    struct CasoTexto {
        const char* nombre;
        QList<FilaCobro> filas;
        bool mensual, abono;
        QString texto;
    };
    // Weeks of one year are joined with commas and a final "y". Across the year's end each year's
    // group gets its own "del". mensual reads the number as a month, abono prefixes an instalment.
    // The amount is the sum of the rows: 450 + 400 + 400 = 1,250.00.
    const QList<CasoTexto> casos{
        {"one week", {fila(21, 2025, 400)}, false, false, QStringLiteral("la semana 21 del 2025 por $400.00")},
        {"two weeks", {fila(21, 2025, 400), fila(22, 2025, 400)}, false, false,
         QStringLiteral("las semanas 21 y 22 del 2025 por $800.00")},
        {"three weeks, a vacation week first", {fila(28, 2025, 450), fila(30, 2025, 400), fila(31, 2025, 400)}, false,
         false, QStringLiteral("las semanas 28, 30 y 31 del 2025 por $1,250.00")},
        {"over the year's end", {fila(52, 2025, 400), fila(1, 2026, 400), fila(2, 2026, 400)}, false, false,
         QStringLiteral("las semanas 52 del 2025 y 1 y 2 del 2026 por $1,200.00")},
        {"one month", {fila(6, 2025, 1600)}, true, false, QStringLiteral("el mes 6 del 2025 por $1,600.00")},
        {"two months", {fila(6, 2025, 1600), fila(7, 2025, 1600)}, true, false,
         QStringLiteral("los meses 6 y 7 del 2025 por $3,200.00")},
        {"an instalment", {fila(21, 2025, 150)}, false, true,
         QStringLiteral("un abono a la semana 21 del 2025 por $150.00")},
    };
    // The case name is streamed on failure to tell the cases apart.
    for (const CasoTexto& c : casos) EXPECT_EQ(TextoTrabajoCobro(c.filas, c.mensual, c.abono), c.texto) << c.nombre;
}
