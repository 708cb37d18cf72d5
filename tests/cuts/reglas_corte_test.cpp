// The rules the cut windows share, without a database: the period boxes, the
// month bounds, the standard daily cut's selection, the week text, the shift
// choice and the selector key.
#include "core/periodo.h"
#include "cuts/reglas_corte.h"
#include "session/selectora.h"
#include "session/sesion.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::cuts;

// A year must be exactly four digits once trimmed and above 2003. 2003 itself, three digits, a
// leading zero, a sign, an inner space or letters all give 0.
TEST(PeriodoCorte, TheYearBoxTakesFourDigitsAfter2003Trimmed) {
    const struct {
        const char* texto;
        int anio;
    } casos[] = {{"2003", 0}, {"2004", 2004}, {" 2012", 2012}, {"2012 ", 2012}, {"212", 0},  {" 212 ", 0},
                 {"0212", 0}, {"20a4", 0},    {"", 0},         {"   ", 0},       {"-2012", 0}, {"20 12", 0}};
    for (const auto& c : casos) EXPECT_EQ(AnioConsulta(QString::fromLatin1(c.texto)), c.anio) << c.texto;
}

// 0 is a valid value, not a refusal. Empty, blank, letters or a sign give no value; " 07 " trims
// to 7.
TEST(PeriodoCorte, TheWeekAndMonthBoxesTakeDigitsOnly) {
    EXPECT_EQ(NumeroConsulta(QStringLiteral("19")), 19);
    EXPECT_EQ(NumeroConsulta(QStringLiteral(" 07 ")), 7);
    EXPECT_EQ(NumeroConsulta(QStringLiteral("0")), 0);
    EXPECT_FALSE(NumeroConsulta(QString()));
    EXPECT_FALSE(NumeroConsulta(QStringLiteral("  ")));
    EXPECT_FALSE(NumeroConsulta(QStringLiteral("1a")));
    EXPECT_FALSE(NumeroConsulta(QStringLiteral("-1")));
}

// One leading minus is allowed. A lone minus, two minuses, a trailing minus or a minus with no
// digits gives no value.
TEST(PeriodoCorte, AWeekBoxAlsoTakesTheWeeksBelowZeroTheStepButtonsMake) {
    EXPECT_EQ(SemanaConsulta(QStringLiteral("19")), 19);
    EXPECT_EQ(SemanaConsulta(QStringLiteral(" -1")), -1);
    EXPECT_EQ(SemanaConsulta(QStringLiteral("-12")), -12);
    for (const char* t : {"", "-", "--1", "1-", "-a", "- "}) EXPECT_FALSE(SemanaConsulta(QString::fromLatin1(t))) << t;
}

// The bounds go from the first day to the last day of the month: February 2012 is a leap month
// ending on the 29th. Months 0 and 13 give no value.
TEST(PeriodoCorte, MonthBounds) {
    const auto diciembre = LimitesMes(2013, 12);
    ASSERT_TRUE(diciembre);
    EXPECT_EQ(diciembre->inicio, QDate(2013, 12, 1));
    EXPECT_EQ(diciembre->fin, QDate(2013, 12, 31));
    EXPECT_EQ(LimitesMes(2012, 2)->fin, QDate(2012, 2, 29));
    EXPECT_EQ(LimitesMes(2013, 2)->fin, QDate(2013, 2, 28));
    EXPECT_EQ(LimitesMes(2012, 1)->inicio, QDate(2012, 1, 1));
    EXPECT_FALSE(LimitesMes(2012, 0));
    EXPECT_FALSE(LimitesMes(2012, 13));
}

// Month and day go in without leading zeros, as 5 and 7, while the time is always written as 00,
// 00, 00.
TEST(PeriodoCorte, TheStandardDailyCutSelectsCampusAndDayWithoutLeadingZeros) {
    EXPECT_EQ(FormulaCorteDiarioEstandar(3, QDate(2012, 5, 7)),
              QStringLiteral("{cobros.bdplan}=3 and {cobros.bdfcob} = DateTime (2012, 5, 7, 00, 00, 00)"));
    EXPECT_EQ(FormulaCorteDiarioEstandar(12, QDate(2012, 12, 31)),
              QStringLiteral("{cobros.bdplan}=12 and {cobros.bdfcob} = DateTime (2012, 12, 31, 00, 00, 00)"));
    EXPECT_EQ(FormulaCorteDiarioEstandar(3, QDate(2013, 1, 1)),
              QStringLiteral("{cobros.bdplan}=3 and {cobros.bdfcob} = DateTime (2013, 1, 1, 00, 00, 00)"));
}

// The week text is a space and the number in parentheses. Each formula quotes the key and ends
// with a space.
TEST(PeriodoCorte, WeekTextAndSelections) {
    EXPECT_EQ(TextoSemana(23), QStringLiteral(" (23)"));
    EXPECT_EQ(TextoSemana(5), QStringLiteral(" (5)"));
    EXPECT_EQ(FormulaOtrosIngresos(QStringLiteral("IDX123_CAJA_1")),
              QStringLiteral("{v_rptCorteDiarioOtrosIngresos.Idx} = 'IDX123_CAJA_1' "));
    EXPECT_EQ(FormulaInscripciones(QStringLiteral("IDX123_CAJA_1")),
              QStringLiteral("{v_rptcortediarioCPCI.Idx} = 'IDX123_CAJA_1' "));
}

TEST(PeriodoCorte, TheShiftChoiceOfTheOtherIncomeCut) {
    const struct {
        TurnoCorte turno;
        const char* parametro;
        const char* condicion;
    } casos[] = {
        {TurnoCorte::Matutino, "MATUTINO", " AND {v_rptCorteDiarioOtrosIngresos.TurnoCobro}=False"},
        {TurnoCorte::Vespertino, "VESPERTINO", " AND {v_rptCorteDiarioOtrosIngresos.TurnoCobro}=True"},
        {TurnoCorte::Todos, "TODOS", ""},
    };
    for (const auto& c : casos) {
        const FiltroTurno f = FiltroDeTurno(c.turno);
        EXPECT_EQ(f.turno, QLatin1String(c.parametro));
        EXPECT_EQ(f.condicion, QLatin1String(c.condicion));
    }
}

// The key is "IDX", the employee number, "_" and the workstation name with '-', '.' and ' ' turned
// into '_', keeping letter case.
TEST(PeriodoCorte, TheSelectorKeyNamesOneEmployeeAtOneWorkstation) {
    // The session is copied and put back at the end, so later tests see it unchanged.
    const Sesion guardada = sesion();
    const struct {
        int empleado;
        const char* equipo;
        const char* clave;
    } casos[] = {
        {123, "CAJA-1", "IDX123_CAJA_1"}, {123, "CAJA.1", "IDX123_CAJA_1"}, {123, "CAJA 1", "IDX123_CAJA_1"},
        {7, "CAJA-1", "IDX7_CAJA_1"}, {123, "CAJA-2", "IDX123_CAJA_2"},
        {123, "caja.dos-b", "IDX123_caja_dos_b"},
    };
    for (const auto& c : casos) {
        sesion().lngUsuario = c.empleado;
        sesion().strPCLocal = QString::fromLatin1(c.equipo);
        EXPECT_EQ(ClaveSelectora(), QLatin1String(c.clave)) << c.equipo;
    }
    sesion() = guardada;
}
