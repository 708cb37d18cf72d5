// The tuition standing as tables of cases: one line per student, with the
// cashier's and the justification window's rules.
#include "tuition/situacion.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

using namespace kelba::tuition;

namespace {

// Weekly calendars have 52 weeks, except 2030 (53) and 2040 (missing);
// monthly calendars have 12 months.
std::optional<int> semanal(int anio) {
    // A 2040 year with no calendar lets a case reaching back across it hit the missing-calendar
    // error. The 53-week 2030 drives the capping case and the week-5-of-2031 vacation case.
    if (anio == 2040) return std::nullopt;
    return anio == 2030 ? 53 : 52;
}
// The year is ignored, so every monthly span uses 12 periods. Example: paid month 11 of 2024, now
// month 2 of 2025, owes months 12, 1 and 2, which is 3.
std::optional<int> mensual(int) { return 12; }

// Reglas chooses between ReglasSituacion::cajero() and justificacion() in entrada. Ruta sets the
// mensual or conVacaciones flag, and Simple sets neither.
enum Reglas { Cajero, Justif };
enum Ruta { Simple, Mensual, Vacaciones };

// Rows are aggregate-initialized by position, so the field order must match the table's columns.
// Only inicio has a default, so rows may leave it out.
struct CasoSituacion {
    const char* nombre;
    Reglas reglas;
    Ruta ruta;
    int numSemVac;
    int anio;
    int periodo;
    int status;
    // The Standing test indexes this vector by s.fila. Every row therefore needs at least one paid
    // week, and the computation's chosen row must be among them.
    std::vector<std::pair<int, int>> pagadas;  // {week, year}, the latest first
    // On the Vacaciones path, an empty value is expected to set sinConfiguracionVacaciones. The
    // vac_noConfiguration row then counts plain weeks.
    std::optional<std::pair<int, int>> vac;    // the two vacation weeks; none: no configuration
    bool vac1NOT, vac2NOT;                     // header Vac1, Vac2
    // expected
    const char* semanas;  // "N/A", or the count
    bool adelanto;
    int ultimaPagada;
    // On the vacation path the bound drops below the year's last week. For two vacation weeks in
    // 2025 it is 50 of 52, for one Easter week it is 52 under the cashier's rules, and for the
    // justification window it is 51.
    int ultimaSemana;     // intUltimaSemana left for the charge
    int anioVac;          // vacation year (vacation path)
    const char* aviso;    // notice of owed vacation weeks
    // Example: 202650 is week 50 of 2026. Zero leaves the start unknown, and the owed-vacation
    // header flags alone decide.
    int inicio = 0;       // his first week, year * 100 + week (0: unknown)
};

// Worked counts from the table: paid week 50 of 2023, now week 3 of 2025, gives 2 + 52 + 3 = 57.
// Paid week 2 of 2027, now week 50 of 2025, gives 2 + 52 + 2 = 56 ahead. Week 54 of 2030 is capped
// at 53, so paid 50 owes 3.
const CasoSituacion kCasosSituacion[] = {
    // name                                   rules   path        nsv year  cur st  paid weeks                                                vac          v1NOT  v2NOT  | weeks  ahead  P   bound vacY  notice
    {"owes5_paid20_week25",                    Cajero, Simple,     0, 2025, 25, 2, {{20, 2025}},                                               {},          false, false, "5",  false, 20, 52, 0,    ""},
    {"ahead5_paid30_week25",                   Cajero, Simple,     0, 2025, 25, 2, {{30, 2025}},                                               {},          false, false, "5",  true,  30, 52, 0,    ""},
    {"currentWeekCappedAtTheYearsLast",        Cajero, Simple,     0, 2030, 54, 2, {{50, 2030}},                                               {},          false, false, "3",  false, 50, 53, 0,    ""},
    {"acrossOneYear_50to3_owes5",              Cajero, Simple,     0, 2025, 3,  2, {{50, 2024}},                                               {},          false, false, "5",  false, 50, 52, 0,    ""},
    {"acrossTwoYears_50to3_owes57",            Cajero, Simple,     0, 2025, 3,  2, {{50, 2023}},                                               {},          false, false, "57", false, 50, 52, 0,    ""},
    {"week2OfNextYear_week50_ahead4",          Cajero, Simple,     0, 2025, 50, 2, {{2, 2026}},                                                {},          false, false, "4",  true,  2,  52, 0,    ""},
    {"twoYearsAhead_addsTheYearBetween",       Cajero, Simple,     0, 2025, 50, 2, {{2, 2027}},                                                {},          false, false, "56", true,  2,  52, 0,    ""},
    {"monthly_paid3_month5_owes2",             Cajero, Mensual,    0, 2025, 5,  2, {{3, 2025}},                                                {},          false, false, "2",  false, 3,  12, 0,    ""},
    {"monthlyAcrossAYear_uses12Months",        Cajero, Mensual,    0, 2025, 2,  2, {{11, 2024}},                                               {},          false, false, "3",  false, 11, 12, 0,    ""},
    {"definitiveDrop_NA",                      Cajero, Simple,     0, 2025, 25, 4, {{20, 2025}},                                               {},          false, false, "N/A", false, 20, 0, 0,    ""},
    {"graduated_NA_onTheVacationPath",         Cajero, Vacaciones, 2, 2025, 35, 7, {{28, 2025}},                                               {{30, 52}},  true,  true,  "N/A", false, 28, 50, 2025, "El alumno debe vacaciones (30) y la (52)"},
    {"vac_28to35_bothOwed_owes7_bound50",      Cajero, Vacaciones, 2, 2025, 35, 2, {{28, 2025}},                                               {{30, 52}},  true,  true,  "7",  false, 28, 50, 2025, "El alumno debe vacaciones (30) y la (52)"},
    {"vac_pastTheBound_addsOwedVacations",     Cajero, Vacaciones, 2, 2025, 52, 2, {{28, 2025}},                                               {{30, 52}},  true,  true,  "24", false, 28, 50, 2025, "El alumno debe vacaciones (30) y la (52)"},
    {"vac_onlySecondOwed_latestBeforeIt",      Cajero, Vacaciones, 2, 2025, 45, 2, {{40, 2025}, {39, 2025}, {30, 2025}, {29, 2025}},       {{30, 52}},  false, true,  "6",  false, 39, 50, 2025, "El solo debe vacaciones (52)"},
    {"vac_latestIsVacation2_stepsBackTwo",     Cajero, Vacaciones, 2, 2025, 50, 2, {{52, 2025}, {51, 2025}, {50, 2025}, {30, 2025}},       {{30, 52}},  false, false, "0",  false, 50, 50, 2025, ""},
    {"vac_below7_previousVacationYear",        Cajero, Vacaciones, 2, 2031, 5,  2, {{3, 2031}, {2, 2031}, {1, 2031}, {53, 2030}, {52, 2030}, {51, 2030}, {50, 2030}}, {{51, 52}}, false, false, "2", false, 3, 53, 2030, ""},
    {"vac_week8_cashierKeepsThisYear",         Cajero, Vacaciones, 2, 2031, 8,  2, {{6, 2031}},                                                {{51, 52}},  false, false, "2",  false, 6,  50, 2031, ""},
    {"vac_acrossAYear_paidEarlyVacationsOff",  Cajero, Vacaciones, 2, 2025, 5,  2, {{2, 2025}, {1, 2025}, {48, 2024}},                     {{1, 2}},    false, false, "7",  false, 48, 52, 2024, ""},
    {"vac_easterWeekPaidAhead_oneLessOwed",    Cajero, Vacaciones, 1, 2025, 20, 2, {{15, 2025}, {14, 2025}, {13, 2025}},                       {{15, 15}},  false, false, "5",  false, 14, 52, 2025, ""},
    {"vac_noConfiguration_countsPlainWeeks",   Cajero, Vacaciones, 2, 2025, 25, 2, {{20, 2025}},                                               {},          false, false, "5",  false, 20, 52, 2025, ""},
    {"justif_week45_bound50_owes2",            Justif, Vacaciones, 2, 2025, 45, 2, {{43, 2025}},                                               {{51, 52}},  true,  true,  "2",  false, 43, 50, 2025, "El alumno debe vacaciones (51) y la (52)"},
    {"justif_week52_owes9",                    Justif, Vacaciones, 2, 2025, 52, 2, {{43, 2025}},                                               {{51, 52}},  true,  true,  "9",  false, 43, 50, 2025, "El alumno debe vacaciones (51) y la (52)"},
    {"justif_onlySecondOwed_usesTheLatest",    Justif, Vacaciones, 2, 2025, 45, 2, {{40, 2025}, {39, 2025}, {30, 2025}, {29, 2025}},       {{30, 52}},  false, true,  "5",  false, 40, 50, 2025, "El solo debe vacaciones (52)"},
    {"justif_week8_previousVacationYear",      Justif, Vacaciones, 2, 2031, 8,  2, {{6, 2031}},                                                {{51, 52}},  false, false, "2",  false, 6,  51, 2030, ""},
    {"justif_easterWeek_noSameYearCorrection", Justif, Vacaciones, 1, 2025, 20, 2, {{15, 2025}, {14, 2025}, {13, 2025}},                       {{15, 15}},  false, false, "6",  false, 14, 51, 2025, ""},
    // A student who started after the vacation weeks owes none (the header says so) and his year is whole;
    // one who started before them owes them and his ordinary weeks end one sooner.
    {"vac_startedAfterTheVacation_wholeYear",  Cajero, Vacaciones, 2, 2026, 51, 2, {{50, 2026}},                                               {{29, 30}},  false, false, "1",  false, 50, 52, 2026, "", 202650},
    {"vac_startedBeforeTheVacation_owesIt",    Cajero, Vacaciones, 2, 2026, 51, 2, {{20, 2026}},                                               {{29, 30}},  true,  true,  "31", false, 20, 51, 2026, "El alumno debe vacaciones (29) y la (30)", 202620},
    {"justif_startedAfterTheVacation",         Justif, Vacaciones, 2, 2026, 51, 2, {{50, 2026}},                                               {{29, 30}},  false, false, "1",  false, 50, 52, 2026, "", 202650},
};

// Each paid week becomes a row with movement "C" dated January 1 of its own year. This keeps every
// row distinct by year without real dates.
EntradaSituacion entrada(const CasoSituacion& k) {
    EntradaSituacion e;
    e.anio = k.anio;
    e.periodo = k.periodo;
    e.mensual = k.ruta == Mensual;
    e.conVacaciones = k.ruta == Vacaciones;
    e.numSemVac = k.numSemVac;
    e.idStatus = k.status;
    for (const auto& [semana, anio] : k.pagadas) e.pagadas.push_back({semana, anio, QStringLiteral("C"), QDate(anio, 1, 1)});
    // Left unset when the case has no vacation pair, which is what the missing-configuration case
    // relies on.
    if (k.vac) e.vacaciones = SemanasVacaciones{k.vac->first, k.vac->second};
    e.vac1Adeudada = k.vac1NOT;
    e.vac2Adeudada = k.vac2NOT;
    e.inicioClases = k.inicio;
    // The calendar lookup follows the path. Only the Mensual path gets the fixed 12-month
    // function, and the others get the weekly calendar with its 2030 and 2040 exceptions.
    e.ultimoPeriodo = e.mensual ? mensual : semanal;
    e.reglas = k.reglas == Cajero ? ReglasSituacion::cajero() : ReglasSituacion::justificacion();
    return e;
}

// Each row of kCasosSituacion becomes one instance of this fixture.
class SituacionCasos : public ::testing::TestWithParam<CasoSituacion> {};

// Every case must compute without an error message before its expected columns are checked one by
// one.
TEST_P(SituacionCasos, Standing) {
    const CasoSituacion& k = GetParam();
    const SituacionColegiatura s = CalcularSituacion(entrada(k));
    EXPECT_EQ(s.error, QString());
    EXPECT_EQ(s.textoSemanas(), QString::fromUtf8(k.semanas));
    EXPECT_EQ(s.adelanto, k.adelanto);
    EXPECT_EQ(s.ultimaPagada, k.ultimaPagada);
    EXPECT_EQ(s.ultimaSemana, k.ultimaSemana);
    EXPECT_EQ(s.anioVacaciones, k.anioVac);
    EXPECT_EQ(s.detalleVacaciones, QString::fromUtf8(k.aviso));
    // Expected true exactly when the vacation path runs with no vacation weeks configured. Every
    // other row expects false.
    EXPECT_EQ(s.sinConfiguracionVacaciones, k.ruta == Vacaciones && !k.vac);
    // The paid week shown is the row the computation settled on.
    EXPECT_EQ(s.ultimaPagada, k.pagadas[size_t(s.fila)].first);
}

// Test names come from nombre, so each name must be unique and made only of letters, digits and
// underscores for GoogleTest to accept it.
INSTANTIATE_TEST_SUITE_P(Tabla, SituacionCasos, ::testing::ValuesIn(kCasosSituacion),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace

// Row 11 is taken by index. The ASSERT_STREQ stops the test at once if reordering the table moved
// another case into that slot.
TEST(Situacion, VacationFlagsAndCountersOfTheOwedWeeks) {
    CasoSituacion k = kCasosSituacion[11];  // 28 paid, week 35, vacation weeks 30 and 52 both owed
    ASSERT_STREQ(k.nombre, "vac_28to35_bothOwed_owes7_bound50");
    const SituacionColegiatura s = CalcularSituacion(entrada(k));
    EXPECT_TRUE(s.vacpag1);
    EXPECT_TRUE(s.vacpag2);
    EXPECT_EQ(s.vacAdeudadas, 2);
    EXPECT_EQ(s.semvac1, 30);
    EXPECT_EQ(s.semvac2, 52);
    // Owed vacation weeks numbered 10 or less are not added back.
    k.vac = {{9, 52}};
    // Only the first vacation week changes, to 9. Both header flags stay true from row 11, so the
    // drop from 2 to 1 comes from the numbering alone.
    EXPECT_EQ(CalcularSituacion(entrada(k)).vacAdeudadas, 1);
}

// Uses row 0 on the plain path. The front row is the latest payment, so its movement and date are
// the ones expected back.
TEST(Situacion, LastMovementAndPaymentsShownOnThePlainPath) {
    EntradaSituacion e = entrada(kCasosSituacion[0]);
    e.pagadas.front().movimiento = QStringLiteral("CPCI");
    e.pagadas.front().fecha = QDate(2025, 5, 12);
    e.totalSPag = 6;
    e.pagado = true;
    SituacionColegiatura s = CalcularSituacion(e);
    EXPECT_EQ(s.ultimoMovimiento, QStringLiteral("CPCI"));
    EXPECT_EQ(s.fechaUltima, QDate(2025, 5, 12));
    EXPECT_EQ(s.anioVigencia, 2025);
    // With pagado true the count is totalSPag + 1, 6 becoming 7. Both an absent value and false
    // leave the 6 unchanged.
    EXPECT_EQ(s.pagosHechos, 7);  // the settled first payment counts once more
    e.pagado = std::nullopt;
    EXPECT_EQ(CalcularSituacion(e).pagosHechos, 6);
    e.pagado = false;
    EXPECT_EQ(CalcularSituacion(e).pagosHechos, 6);

    // The vacation path leaves the last movement empty.
    e = entrada(kCasosSituacion[11]);
    e.pagadas.front().movimiento = QStringLiteral("C");
    EXPECT_EQ(CalcularSituacion(e).ultimoMovimiento, QString());
}

// Paid week 50 of 2038, now week 3 of 2041: the count crosses 2039 and 2040. The missing 2040
// calendar yields the message and leaves calculada false.
TEST(Situacion, AMissingCalendarStopsWithAMessage) {
    EntradaSituacion e = entrada(kCasosSituacion[0]);
    e.pagadas = {{50, 2038, QStringLiteral("C"), {}}};
    e.anio = 2041;
    e.periodo = 3;
    SituacionColegiatura s = CalcularSituacion(e);
    EXPECT_EQ(s.error, QStringLiteral("No existe el calendario del año 2040; no se puede calcular el adeudo del alumno."));
    EXPECT_FALSE(s.calculada);

    // With a monthly lookup that finds no year, the message names 2038, the paid week's year. No
    // monthly calendar is found even for that first year.
    e.mensual = true;
    e.ultimoPeriodo = [](int) { return std::optional<int>(); };
    EXPECT_EQ(CalcularSituacion(e).error,
              QStringLiteral("No existe el calendario mensual del año 2038; no se puede calcular el adeudo del alumno."));

    // The calendar lookup still fails here, yet the message for having no weeks is the one
    // returned. An empty list is reported in place of any calendar error.
    e.pagadas.clear();
    EXPECT_EQ(CalcularSituacion(e).error,
              QStringLiteral("El alumno no tiene semanas registradas; no se puede calcular su adeudo."));
}

TEST(Situacion, ChoiceOfPathAndVacationYear) {
    // These four pairs fix the path choice. A first argument of 0 gave false in the case shown, as
    // did a second argument of 2.
    EXPECT_TRUE(usaRutaVacaciones(1, 1));
    EXPECT_TRUE(usaRutaVacaciones(2, 0));
    EXPECT_FALSE(usaRutaVacaciones(0, 1));
    EXPECT_FALSE(usaRutaVacaciones(2, 2));  // a monthly payer never
    // The cashier's vacation year falls back one year through week 6 and keeps the current year
    // from week 7. The justification window falls back through week 9. This matches the rows at
    // week 5 and week 8 of 2031.
    EXPECT_EQ(anioVacaciones(2025, 6, ReglasSituacion::cajero()), 2024);
    EXPECT_EQ(anioVacaciones(2025, 7, ReglasSituacion::cajero()), 2025);
    EXPECT_EQ(anioVacaciones(2025, 9, ReglasSituacion::justificacion()), 2024);
    EXPECT_EQ(anioVacaciones(2025, 10, ReglasSituacion::justificacion()), 2025);
    // The notice for a vacation path with no configuration is pinned word for word.
    EXPECT_EQ(textoSinConfiguracionVacaciones(),
              QStringLiteral("Aun no existe configuracion de vacaciones para este año, favor de solicitarlo"));
}
