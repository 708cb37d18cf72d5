/*
 * Tests the calendar console's pure helpers and its month grid. They cover the three months shown
 * around a date and the six week numbers on a calendar page, including where a year's weeks end.
 * They also cover the LOCAL/REMOTO mark in the window caption and the Monday-first layout of the
 * month grid. Each test stands alone and needs no database.
 */
#include "consoles/calendario_consola.h"
#include "consoles/ventana_calendario_mes.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace kelba::consolas;

// The months are the one before, the date's own and the one after, wrapping the year both ways; 31
// March still gets February and April as neighbours.
TEST(CalendarioConsola, NeighbourMonthsAcrossTheYearEnd) {
    struct Caso {
        QDate fecha;
        std::array<MesAnio, 3> meses;
    };
    const QList<Caso> casos{
        {QDate(2026, 1, 14), {MesAnio{12, 2025}, MesAnio{1, 2026}, MesAnio{2, 2026}}},
        {QDate(2025, 12, 31), {MesAnio{11, 2025}, MesAnio{12, 2025}, MesAnio{1, 2026}}},
        {QDate(2025, 3, 31), {MesAnio{2, 2025}, MesAnio{3, 2025}, MesAnio{4, 2025}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fecha.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(MesesDelCalendario(c.fecha), c.meses);
    }
}

// With no page or January given, numbering climbs to 53 and then restarts at 1, so a first row of
// 51 gives 51, 52, 53, 1, 2, 3.
TEST(CalendarioConsola, WeekRowsRunPast53ToWeekOne) {
    using S = std::array<int, 6>;
    EXPECT_EQ(SemanasDeLaPagina(51), (S{51, 52, 53, 1, 2, 3}));
    EXPECT_EQ(SemanasDeLaPagina(52), (S{52, 53, 1, 2, 3, 4}));
    EXPECT_EQ(SemanasDeLaPagina(53), (S{53, 1, 2, 3, 4, 5}));
    EXPECT_EQ(SemanasDeLaPagina(48), (S{48, 49, 50, 51, 52, 53}));
    EXPECT_EQ(SemanasDeLaPagina(1), (S{1, 2, 3, 4, 5, 6}));
}

// Given the page and the week holding next 1 January, a December page drops week 53 when 1 January
// falls in week 1. If it falls in week 53 or is unknown, 53 stays. January and other months ignore
// the value.
TEST(CalendarioConsola, TheYearEndsWhereItsCalendarDoes) {
    using S = std::array<int, 6>;
    struct Caso {
        int primera;
        MesAnio pagina;
        std::optional<int> enero;
        S semanas;
    };
    const Caso casos[] = {
        // December 2026: rows from Monday 30 November; 28 December holds 1 January.
        {49, {12, 2026}, 1, {49, 50, 51, 52, 1, 2}},   // 1 January in the new year's week 1
        {49, {12, 2026}, 53, {49, 50, 51, 52, 53, 1}}, // ... in a week 53 of the old year
        {49, {12, 2026}, std::nullopt, {49, 50, 51, 52, 53, 1}},  // next January unknown
        // December 2025: 1 December a Monday, 29 December holds 1 January.
        {49, {12, 2025}, 1, {49, 50, 51, 52, 1, 2}},
        // January: its first row holds the 1st.
        {52, {1, 2027}, std::nullopt, {52, 1, 2, 3, 4, 5}},
        {53, {1, 2027}, std::nullopt, {53, 1, 2, 3, 4, 5}},
        {1, {1, 2027}, std::nullopt, {1, 2, 3, 4, 5, 6}},
        // Other months never reach the year's end.
        {44, {11, 2026}, 1, {44, 45, 46, 47, 48, 49}},
    };
    // The case is printed on failure, with an unknown January shown as 0.
    for (const Caso& c : casos)
        EXPECT_EQ(SemanasDeLaPagina(c.primera, c.pagina, c.enero), c.semanas)
            << c.pagina.mes << "/" << c.pagina.anio << " " << c.primera << " " << c.enero.value_or(0);
}

// The match is exact: different case or a trailing space gives REMOTO, and so does an empty name,
// even against a list holding an empty string.
TEST(CalendarioConsola, LocalOnlyForTheCampusServerWrittenExactly) {
    const QStringList plantel{QStringLiteral("Enlace1"), QStringLiteral("sqlite:/srv/kelba.db")};
    EXPECT_EQ(MarcaServidor(QStringLiteral("Enlace1"), plantel), QStringLiteral("LOCAL"));
    EXPECT_EQ(MarcaServidor(QStringLiteral("sqlite:/srv/kelba.db"), plantel), QStringLiteral("LOCAL"));
    EXPECT_EQ(MarcaServidor(QStringLiteral("enlace1"), plantel), QStringLiteral("REMOTO"));
    EXPECT_EQ(MarcaServidor(QStringLiteral("ENLACE1"), plantel), QStringLiteral("REMOTO"));
    EXPECT_EQ(MarcaServidor(QStringLiteral("Enlace2"), plantel), QStringLiteral("REMOTO"));
    EXPECT_EQ(MarcaServidor(QStringLiteral("Enlace1 "), plantel), QStringLiteral("REMOTO"));
    EXPECT_EQ(MarcaServidor(QString(), {QString()}), QStringLiteral("REMOTO"));
    EXPECT_EQ(CaptionConsola(QStringLiteral("KELBA Integral"), QStringLiteral("LOCAL")),
              QStringLiteral("KELBA Integral ·::· LOCAL ·::·"));
}

// Cell (5, 6) is 5 × 7 + 6 = 41 days after Monday 1 June 2026, which is 12 July.
TEST(CalendarioConsola, AMonthStartingOnMondayStartsItsFirstRow) {
    QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    kelba::CalendarioMes junio;
    junio.mostrarMes(6, 2026);
    EXPECT_EQ(junio.fechaDe(0, 0), QDate(2026, 6, 1));
    EXPECT_EQ(junio.fechaDe(5, 6), QDate(2026, 7, 12));
    junio.marcar(QDate(2026, 6, 15));
    EXPECT_EQ(junio.fechaMarcada(), QDate(2026, 6, 15));
}
