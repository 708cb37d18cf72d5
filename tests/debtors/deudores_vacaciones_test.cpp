// The vacation-period debtor analysis: its grid weeks, cells, frames and
// debtor rule, the pass over the campus's students, the window and its report.
#include "debtors/deudores_fixture.h"
#include "debtors/deudores_vacaciones.h"
#include "debtors/frmdeudoresv.h"
#include "debtors/registro.h"
#include "platform/db/lock_wait.h"
#include "server/schema.h"
#include "session/selectora.h"
#include "support/visor.h"
#include "widgets/ventanas.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace kelba;
using namespace kelba::debtors;
using namespace kelba::test;

namespace {

using Celdas = std::array<QString, 10>;
using Columnas10 = std::array<int, 10>;

// Up to ten texts fill the cells in order, and any cell without a text stays an empty string, so a
// short list reads as a row with trailing blanks.
Celdas celdas(std::initializer_list<const char*> textos) {
    Celdas c;
    int i = 0;
    for (const char* t : textos) c[size_t(i++)] = QString::fromLatin1(t);
    return c;
}

}  // namespace

// ---- rules ----------------------------------------------------------------

TEST(SemanasAnalisisVacaciones, GridWeeksOfTheSchoolYear) {
    // Each case maps the session's current week and school year to the analysis week and year and
    // the ten grid columns.
    struct Caso {
        int semanaActual, anioEscolar, semana, anio;
        Columnas10 columnas;
    } casos[] = {
        {1, 2013, 51, 2012, {49, 50, 51, 52, 1, 2, 3, 4, 5, 6}},
        {2, 2013, 51, 2012, {49, 50, 51, 52, 1, 2, 3, 4, 5, 6}},
        {3, 2013, 3, 2013, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {20, 2013, 20, 2013, {18, 19, 20, 21, 22, 23, 24, 25, 26, 27}},
        {48, 2013, 48, 2013, {46, 47, 48, 49, 50, 51, 52, 1, 2, 3}},
        {53, 2013, 53, 2013, {51, 52, 1, 2, 3, 4, 5, 6, 7, 8}},
    };
    // The columns start two weeks before the analysis week and run on for ten weeks, wrapping from
    // 52 to 1. For example, week 20 gives 18 to 27, and week 48 gives 46 to 52 and then 1 to 3.
    // Weeks 1 and 2 look back to week 51 of the year before. Week 53 is analysed as itself, but
    // its columns skip it (51, 52, 1 to 8).
    for (const Caso& c : casos) {
        const SemanasAnalisis s = CalcularSemanasAnalisis(c.semanaActual, c.anioEscolar);
        EXPECT_EQ(s.semana, c.semana) << c.semanaActual;
        EXPECT_EQ(s.anio, c.anio) << c.semanaActual;
        EXPECT_EQ(s.columnas, c.columnas) << c.semanaActual;
    }
}

TEST(SemanasAnalisisVacaciones, LateDecemberWeekOneLooksBackAtTheEndingSchoolYear) {
    // 30/12/2026 is week 1 of school year 2027: the analysis is week 51 of
    // 2026, not of the calendar year before the date (2025).
    const SemanasAnalisis s = CalcularSemanasAnalisis(1, 2027);
    // The grid around week 51 still starts at 49 and ends at 6, as for week 1 of 2013.
    EXPECT_EQ(s.semana, 51);
    EXPECT_EQ(s.anio, 2026);
    EXPECT_EQ(s.columnas[0], 49);
    EXPECT_EQ(s.columnas[9], 6);
}

TEST(HorarioVacacionesTMP, FrameOfEachSchedule) {
    struct Caso {
        const char* horario;
        const char* otro;
        const char* codigo;
    } casos[] = {
        {"LUNES A JUEVES LV", "", "LV"},
        {"16:00 A 18:00 VIERNES", "", "NES"},   // Friday keeps its frame
        {"09:00 A 13:00 SABADOS", "", "DOS"},
        {"09:00 A 13:00 DOMINGOS", "", "GOS"},
        {"08:00 A 10:00", "", "DOS"},            // anything else: Saturday's
        {"NO ASIGNADO", "LUNES A JUEVES LV", "LV"},
        {"NO ASIGNADO", "16:00 A 18:00 VIERNES", "NES"},
        {"NO ASIGNADO", "09:00 A 13:00 DOMINGOS", "GOS"},
        {"NO ASIGNADO", "NO ASIGNADO", "LV"},
        {"", "", "DOS"},
    };
    // The second text is used only when the first is not assigned. When both are not assigned the
    // frame is LV, and any text that names no known frame, the empty one included, falls to DOS.
    for (const Caso& c : casos)
        EXPECT_EQ(HorarioTMP(QString::fromLatin1(c.horario), QString::fromLatin1(c.otro)), QString::fromLatin1(c.codigo))
            << c.horario << " / " << c.otro;
}

TEST(CeldasVacaciones, PaidInstalmentsAndLaterYears) {
    // An empty amount is a whole payment and shows "P"; any other amount is an instalment shown
    // without trailing zeros (10050 centavos give "100.5", 10025 give "100.25").
    EXPECT_EQ(TextoCeldaPago(Money()), QStringLiteral("P"));
    EXPECT_EQ(TextoCeldaPago(Money::pesos(150)), QStringLiteral("150"));
    EXPECT_EQ(TextoCeldaPago(Money::centavos(10050)), QStringLiteral("100.5"));
    EXPECT_EQ(TextoCeldaPago(Money::centavos(10025)), QStringLiteral("100.25"));

    // For week 20 the columns are 18 to 27: week 18 is column 1 and week 25 is column 8.
    const Columnas10 cols = CalcularSemanasAnalisis(20, 2013).columnas;
    // Week 25 of the next year fills column 8; week 18 paid in 2013 by
    // instalments and again in 2014 whole: the later year wins, whatever order
    // the rows come in.
    const Celdas c = CeldasDelAlumno(cols, {{18, 2014, Money()}, {25, 2014, Money()}, {18, 2013, Money::pesos(150)}});
    // Column 1 shows "P" from the 2014 row, not the 150 of 2013, even though the 2013 row comes
    // last in the list.
    EXPECT_EQ(c, celdas({"P", "", "", "", "", "", "", "P", "", ""}));
    // Week 53 is never a column.
    const Columnas10 fin = CalcularSemanasAnalisis(53, 2013).columnas;
    // The columns for week 53 are 51, 52 and 1 to 8, so a week 53 row matches no cell and all ten
    // stay empty.
    EXPECT_EQ(CeldasDelAlumno(fin, {{53, 2013, Money()}}), Celdas{});
}

// The evaluated cell is column 3 for the current week and column 4 when the next week is chosen.
// Only "P" there clears the student, and a paid programme clears him whatever the cells say.
TEST(DeudorVacaciones, EvaluatedColumnAndProgrammes) {
    struct Caso {
        Celdas celdas;
        bool siguiente, programa, deudor;
    } casos[] = {
        {celdas({"P", "P", "P", "", "", "", "", "", "", ""}), false, false, false},
        {celdas({"P", "P", "", "P", "", "", "", "", "", ""}), false, false, true},
        {celdas({"P", "P", "", "P", "", "", "", "", "", ""}), true, false, false},
        {celdas({"P", "P", "P", "", "", "", "", "", "", ""}), true, false, true},
        {celdas({"P", "P", "150", "", "", "", "", "", "", ""}), false, false, true},  // an instalment is no payment
        {celdas({"P", "P", "", "", "", "", "", "", "", ""}), false, true, false},      // a programme paid
        {celdas({"", "", "", "", "", "", "", "", "", ""}), true, true, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EsDeudorVacaciones(c.celdas, c.siguiente, c.programa), c.deudor)
            << c.celdas[2].toStdString() << "/" << c.celdas[3].toStdString() << " " << c.siguiente << c.programa;
}

// The campus number and the key are placed as given into the selection text, which begins with a
// blank, and the key is quoted.
TEST(FormulaVacaciones, CampusAndKey) {
    EXPECT_EQ(FormulaDeudoresVacaciones(3, QStringLiteral("IDX27_CAJA_1")),
              QStringLiteral(" {vBalanceGeneralVacaciones.bdplan}=3 and {vBalanceGeneralVacaciones.Idx} = 'IDX27_CAJA_1'"));
}

// ---- the database ---------------------------------------------------------

class DeudoresVacaciones : public DeudoresBase {
protected:
    // With operator 27 on workstation CAJA-1, the window's key is IDX27_CAJA_1, as checked further
    // down. The analysis runs at week 20 of 2013.
    void SetUp() override {
        DeudoresBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sesion().strPCLocal = QStringLiteral("CAJA-1");
        sesion().intSemanaActual = 20;
        sesion().datFechaActual = QDate(2013, 5, 15);
        // Schedules 10 to 13 give one of each frame: LV, NES, DOS and GOS. Schedule 14 is not
        // assigned.
        const std::pair<int, const char*> horarios[] = {
            {10, "LUNES A JUEVES LV"}, {11, "16:00 A 18:00 VIERNES"}, {12, "09:00 A 13:00 SABADOS"},
            {13, "09:00 A 13:00 DOMINGOS"}, {14, "NO ASIGNADO"}};
        for (const auto& [no, texto] : horarios)
            insertar(conn(), QStringLiteral("horarios"),
                     {{QStringLiteral("bdno"), no}, {QStringLiteral("bdhora"), QString::fromLatin1(texto)}});
        // These two programmes are the texts the drop-downs offer and the ones paid programmes are
        // matched against.
        for (const auto& [id, texto] : {std::pair{1, "VACACIONES VERANO"}, std::pair{2, "VACACIONES INVIERNO"}})
            insertar(conn(), QStringLiteral("VacConfigProg"),
                     {{QStringLiteral("vacconfigprogid"), id}, {QStringLiteral("Descripcion"), QString::fromLatin1(texto)}});
    }
    // Sets up a computing student with schedule hcom, an optional English schedule hing, status 2
    // unless given, and campus 1 unless given.
    void computo(const QString& cred, int hcom, const QVariant& hing = {}, int estado = 2, int plantel = 1) {
        alumno(conn(), {cred, plantel, QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("SOTO"), {},
                        {{QStringLiteral("bdhcom"), hcom}, {QStringLiteral("bdhing"), hing},
                         {QStringLiteral("bdscom"), estado}}});
    }
    // Sets up a beauty student with schedule hbeza and status 1 unless given.
    void belleza(const QString& cred, int hbeza, int estado = 1) {
        alumno(conn(), {cred, 1, QStringLiteral("EVA"), QStringLiteral("LUNA"), QStringLiteral("MAR"), {},
                        {{QStringLiteral("bdHBeza"), hbeza}, {QStringLiteral("bdStatBeza"), estado}}});
    }
    // Adds a charge for the week and year with the concept come, the amount (100 pesos unless
    // given) and an optional description.
    void mov(const QString& cred, int anio, int semana, const char* come, Money importe = Money::pesos(100),
             const QVariant& bddesc = {}) {
        cobro(conn(), {cred, anio, semana, QString::fromLatin1(come), importe, 1, QDate(2013, 5, 1), {}, {}, {}, 0,
                       {{QStringLiteral("bddesc"), bddesc}}});
    }
    void programaPagado(const QString& cred, const QString& descripcion, const QDate& fecha,
                        const QString& estatus = QStringLiteral("C")) {
        // The counter is static, so every call in the process, across tests as well, gets a new
        // folio starting at 901, and rows never clash on folio.
        static int folio = 900;
        insertar(conn(), QStringLiteral("OtrosIngresos"),
                 {{QStringLiteral("Folio"), ++folio}, {QStringLiteral("FechaCobro"), fecha},
                  {QStringLiteral("Credencial"), cred}, {QStringLiteral("Importe"), QStringLiteral("500.00")},
                  {QStringLiteral("PlantelId"), 1}, {QStringLiteral("Estatus"), estatus},
                  {QStringLiteral("Descripcion"), descripcion}});
    }
    // Every run is for campus 1 on the grid of week 20 of 2013. The default choices are four
    // default-built entries, one per frame.
    ResultadoDeudoresVacaciones correr(const QString& clave, int tipo = 0,
                                       const std::array<EleccionHorario, 4>& h = {}) {
        return ProcesarDeudoresVacaciones(conn(), clave, 1, tipo, CalcularSemanasAnalisis(20, 2013), h);
    }
    // bdcred|Horario -> the ten cells joined with "," (the key's rows).
    QMap<QString, QString> filas(const QString& clave) {
        // The map is keyed by "credential|frame", so its keys come out sorted the same way as the
        // query's ORDER BY. Each value holds the ten cells in column order.
        QMap<QString, QString> out;
        const db::Recordset r = bd().query(
            QStringLiteral("SELECT bdcred, Horario, sem1, sem2, sem3, sem4, sem5, sem6, sem7, sem8, sem9, sem10 "
                           "FROM TmpProcesaDeudoresVacaciones WHERE idx = ? ORDER BY bdcred, Horario"),
            {clave});
        for (int i = 0; i < r.recordCount(); ++i) {
            QStringList c;
            for (int k = 2; k < 12; ++k) c << r.value(i, k).toString();
            out.insert(r.value(i, 0).toString() + QLatin1Char('|') + r.value(i, 1).toString(), c.join(QLatin1Char(',')));
        }
        return out;
    }
    int cuenta(const QString& tabla, const QString& clave) {
        // The table name is spliced in with arg, so it must be one of the fixed names used in
        // these tests.
        return bd().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE idx = ?").arg(tabla), {clave}).toInt();
    }
};
KELBA_DB_TEST_SUITE(DeudoresVacaciones);

TEST_P(DeudoresVacaciones, TheStudentViewGivesTheFrameOfEachScheduleAsTheRuleDoes) {
    computo(QStringLiteral("130101A01"), 10);                 // LV
    computo(QStringLiteral("130101A02"), 11, 12);             // NES and DOS: two frames
    computo(QStringLiteral("130101A03"), 14, 13);             // not assigned: the English frame
    computo(QStringLiteral("130101A04"), 12, 12);             // one frame once
    computo(QStringLiteral("130101A05"), 3);                  // "08:00 A 10:00": Saturday's
    computo(QStringLiteral("130101A06"), 10, {}, 3);          // status 3: not analysed
    computo(QStringLiteral("130101A07"), 10, {}, 5);
    computo(QStringLiteral("130101A08"), 10, {}, 2, 2);       // another campus
    belleza(QStringLiteral("130101B01"), 11);
    belleza(QStringLiteral("130101B02"), 13, 6);
    belleza(QStringLiteral("130101B03"), 13, 4);
    // The view gives one row per student and frame. A02 has two frames, and A04 has one frame
    // despite two schedules. Status 3 (A06) and status 4 (B03) are left out, while status 5 (A07)
    // and status 6 (B02) stay. A08 is on campus 2, so it is not listed.
    const db::Recordset r = conn().query(
        QStringLiteral("SELECT bdtipo, bdcred, HorarioTMP FROM vBalanceGeneralVacacionesAcademia WHERE bdplan = 1 "
                       "ORDER BY bdtipo, bdcred, HorarioTMP"));
    QStringList vistos;
    for (int i = 0; i < r.recordCount(); ++i)
        vistos << QStringLiteral("%1 %2 %3").arg(r.value(i, 0).toInt()).arg(r.value(i, 1).toString(), r.value(i, 2).toString());
    EXPECT_EQ(vistos, (QStringList{"0 130101A01 LV", "0 130101A02 DOS", "0 130101A02 NES", "0 130101A03 GOS",
                                   "0 130101A04 DOS", "0 130101A05 DOS", "0 130101A07 LV", "1 130101B01 NES",
                                   "1 130101B02 GOS"}));
    // The rule says the same for each pair of texts.
    EXPECT_EQ(HorarioTMP(QStringLiteral("NO ASIGNADO"), QStringLiteral("09:00 A 13:00 DOMINGOS")), QStringLiteral("GOS"));
    EXPECT_EQ(HorarioTMP(QStringLiteral("08:00 A 10:00"), QString()), QStringLiteral("DOS"));
}

TEST_P(DeudoresVacaciones, ThePassWritesTheStudentsAndFramesTheStudentViewLists) {
    // The pass reads the schedules' texts and applies the rule; the report's
    // side reads the view: both must give the same students and frames.
    insertar(conn(), QStringLiteral("horarios"), {{QStringLiteral("bdno"), 15}, {QStringLiteral("bdhora"), QStringLiteral("no asignado")}});
    insertar(conn(), QStringLiteral("horarios"), {{QStringLiteral("bdno"), 16}, {QStringLiteral("bdhora"), QStringLiteral("LV")}});
    insertar(conn(), QStringLiteral("horarios"),
             {{QStringLiteral("bdno"), 17}, {QStringLiteral("bdhora"), QStringLiteral("09:00 a 13:00 domingos")}});
    computo(QStringLiteral("130101A01"), 10);
    computo(QStringLiteral("130101A02"), 11, 12);
    computo(QStringLiteral("130101A03"), 14, 13);
    computo(QStringLiteral("130101A04"), 12, 12);
    computo(QStringLiteral("130101A05"), 3);          // no such schedule
    computo(QStringLiteral("130101A06"), 10, {}, 3);
    computo(QStringLiteral("130101A07"), 10, {}, 5);
    computo(QStringLiteral("130101A08"), 10, {}, 2, 2);
    computo(QStringLiteral("130101A09"), 15, 11);     // not assigned, in lower case
    computo(QStringLiteral("130101A10"), 13, 14);     // the English one not assigned: back to his own
    computo(QStringLiteral("130101A11"), 16, 14, 6);  // a two-letter text
    computo(QStringLiteral("130101A12"), 14, 14, 1);
    computo(QStringLiteral("130101A13"), 15, 17);     // both in lower case: the other's frame in capitals
    belleza(QStringLiteral("130101B01"), 11);
    belleza(QStringLiteral("130101B02"), 13, 6);
    belleza(QStringLiteral("130101B03"), 13, 4);
    belleza(QStringLiteral("130101B04"), 14, 2);
    // Each kind gets its own key, so the beauty run does not replace the computing run's rows.
    for (int tipo : {0, 1}) {
        const QString clave = QStringLiteral("IDX27_CAJA_%1").arg(tipo);
        const db::Recordset v = conn().query(
            QStringLiteral("SELECT DISTINCT bdcred, HorarioTMP FROM vBalanceGeneralVacacionesAcademia "
                           "WHERE bdplan = 1 AND bdtipo = ? ORDER BY bdcred, HorarioTMP"),
            {tipo});
        QStringList vista;
        for (int i = 0; i < v.recordCount(); ++i) vista << v.value(i, 0).toString() + QLatin1Char('|') + v.value(i, 1).toString();
        const ResultadoDeudoresVacaciones r = correr(clave, tipo);
        // The pass's rows, as "credential|frame", must match the view's distinct pairs one for
        // one, and the returned row count must match their number.
        EXPECT_EQ(filas(clave).keys(), vista) << tipo;
        EXPECT_EQ(r.filas, vista.size()) << tipo;
    }
}

// Week 20's columns are 18 to 27, so the expected row reads week by week. Week 18 is "P" and week
// 19 is 150 (100 plus 50). Weeks 20 and 21 are empty, since their rows are cancelled. Week 22 is
// "P", because its instalment is closed and there is a whole payment. Week 23 is 120.5, week 24 is
// empty, and week 25 of 2014 is "P".
TEST_P(DeudoresVacaciones, CellsOfTheGrid) {
    const QString a = QStringLiteral("130101A01");
    computo(a, 10);
    mov(a, 2013, 17, "C");                                   // before the grid: not asked
    mov(a, 2013, 18, "C");                                   // "P"
    mov(a, 2013, 19, "ABOC", Money::pesos(100));             // open instalments: their sum
    mov(a, 2013, 19, "ABOC", Money::pesos(50));
    mov(a, 2013, 20, "CANCEL");                              // cancelled only: empty
    mov(a, 2013, 21, "CANCCPCI");
    mov(a, 2013, 22, "ABOC", Money::pesos(80), QStringLiteral("FOLIO FINAL 12"));  // closed instalment
    mov(a, 2013, 22, "C");
    mov(a, 2013, 23, "AVAC", Money::centavos(12050));
    mov(a, 2014, 25, "C");                                   // next year's week 25: column 8
    mov(a, 2012, 26, "C");                                   // an earlier year: not asked
    const QString clave = QStringLiteral("IDX27_CAJA_1");
    const ResultadoDeudoresVacaciones r = correr(clave);
    // The student has one frame, LV, so one row is written and one student is counted.
    EXPECT_EQ(r.filas, 1);
    EXPECT_EQ(r.alumnos, 1);
    EXPECT_EQ(filas(clave), (QMap<QString, QString>{{a + QStringLiteral("|LV"), QStringLiteral("P,150,,,P,120.5,,P,,")}}));
}

TEST_P(DeudoresVacaciones, ScheduleRowsTwoCodesAndARerunReplacingOnlyItsKey) {
    computo(QStringLiteral("130101A01"), 10);
    computo(QStringLiteral("130101A02"), 11, 12);
    const QString mia = QStringLiteral("IDX27_CAJA_1"), otra = QStringLiteral("IDX30_CAJA_2");
    correr(otra);
    // The choices are indexed by frame in the order LV, NES, DOS, GOS. Only the Friday frame is
    // set here: next week, VERANO and "N".
    std::array<EleccionHorario, 4> h;
    h[1] = {true, QStringLiteral("VACACIONES VERANO"), QStringLiteral("N")};
    // The three rows are A01 in LV and A02 in both DOS and NES.
    EXPECT_EQ(correr(mia, 0, h).filas, 3);
    EXPECT_EQ(filas(mia).keys(), (QStringList{"130101A01|LV", "130101A02|DOS", "130101A02|NES"}));
    const db::Recordset s = conn().query(
        QStringLiteral("SELECT Horario, SemanaEvaluar, DescripcionVac1, DescripcionVac2, AnioAnalisis FROM tmpProcesaSemyVac "
                       "WHERE idx = ? ORDER BY SemanaEvaluar DESC, Horario"),
        {mia});
    // One schedule row is written per frame (four in all), whether or not any student sits in it.
    ASSERT_EQ(s.recordCount(), 4);
    EXPECT_EQ(s.value(0, 0).toString(), QStringLiteral("NES"));
    EXPECT_EQ(s.value(0, 1).toInt(), 1);
    EXPECT_EQ(s.value(0, 2).toString(), QStringLiteral("VACACIONES VERANO"));
    // The three frames left unset get the current week, "N" for both programmes and the analysis
    // year 2013.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(s.value(i, 1).toInt(), 0);
        EXPECT_EQ(s.value(i, 2).toString(), QStringLiteral("N"));
        EXPECT_EQ(s.value(i, 3).toString(), QStringLiteral("N"));
        EXPECT_EQ(s.value(i, 4).toInt(), 2013);
    }
    // The rerun replaces the rows of its key; the other key keeps its own.
    conn().exec(QStringLiteral("UPDATE academia SET bdscom = 3 WHERE bdcred = '130101A02'"));
    EXPECT_EQ(correr(mia).filas, 1);
    EXPECT_EQ(filas(mia).keys(), (QStringList{"130101A01|LV"}));
    EXPECT_EQ(cuenta(QStringLiteral("tmpProcesaSemyVac"), mia), 4);
    // The other key was run before the choices and still has its three student rows and four
    // schedule rows.
    EXPECT_EQ(filas(otra).size(), 3);
    EXPECT_EQ(cuenta(QStringLiteral("tmpProcesaSemyVac"), otra), 4);
}

TEST_P(DeudoresVacaciones, AnEmptyListKeepsTheScheduleRowsAndDropsTheStudentRows) {
    computo(QStringLiteral("130101A01"), 10);
    const QString clave = QStringLiteral("IDX27_CAJA_1");
    correr(clave);
    EXPECT_EQ(filas(clave).size(), 1);
    // Kind 1 finds no beauty students, so nothing is written under the key, but the schedule rows
    // are still there.
    const ResultadoDeudoresVacaciones r = correr(clave, 1);  // no beauty students
    EXPECT_EQ(r.filas, 0);
    EXPECT_EQ(cuenta(QStringLiteral("tmpProcesaSemyVac"), clave), 4);
    // The earlier computing run's student row under the same key is gone, so an empty run does not
    // leave old rows to be reported.
    EXPECT_EQ(cuenta(QStringLiteral("TmpProcesaDeudoresVacaciones"), clave), 0);
}

TEST_P(DeudoresVacaciones, TheReportViewJudgesDebtorsByTheEvaluatedWeekAndTheProgrammes) {
    // Week 20 is column 3 (Actual), week 21 column 4 (Siguiente).
    struct Caso {
        const char* cred;
        int semanaPagada;       // 0: none
        bool siguiente;
        const char* programa;   // paid programme, or nullptr
        int anioPrograma;
        bool deudor;
    } casos[] = {
        {"130101A01", 20, false, nullptr, 0, false},
        {"130101A02", 21, false, nullptr, 0, true},
        {"130101A03", 21, true, nullptr, 0, false},
        {"130101A04", 0, false, "VACACIONES VERANO", 2013, false},
        {"130101A05", 0, false, "VACACIONES VERANO", 2012, true},     // paid another year
        {"130101A06", 0, false, "VACACIONES INVIERNO", 2013, true},   // not a chosen programme
        {"130101A07", 0, true, "VACACIONES INVIERNO", 2013, false},   // the second combo's
    };
    // LV evaluates the current week with VERANO; GOS the next week with VERANO and INVIERNO.
    std::array<EleccionHorario, 4> h;
    // LV evaluates the current week (column 3), and only VERANO counts as a paid programme for it.
    h[0] = {false, QStringLiteral("VACACIONES VERANO"), QStringLiteral("N")};
    // GOS evaluates the next week (column 4), and both programmes count for it.
    h[3] = {true, QStringLiteral("VACACIONES VERANO"), QStringLiteral("VACACIONES INVIERNO")};
    for (const Caso& c : casos) {
        const QString cred = QString::fromLatin1(c.cred);
        // Schedule 13 puts the student in GOS and schedule 10 puts him in LV, which ties each case
        // to the choices set above.
        computo(cred, c.siguiente ? 13 : 10);
        if (c.semanaPagada) mov(cred, 2013, c.semanaPagada, "C");
        if (c.programa) programaPagado(cred, QString::fromLatin1(c.programa), QDate(c.anioPrograma, 6, 1));
    }
    // A02 owes week 20 and has only a cancelled VERANO payment, so he must remain a debtor.
    programaPagado(QStringLiteral("130101A02"), QStringLiteral("VACACIONES VERANO"), QDate(2013, 6, 1),
                   QStringLiteral("CANCEL"));  // a cancelled payment pays nothing
    const QString clave = QStringLiteral("IDX27_CAJA_1");
    correr(clave, 0, h);
    for (const Caso& c : casos) {
        const QVariant v = conn().scalar(
            QStringLiteral("SELECT Deudor FROM vBalanceGeneralVacaciones WHERE Idx = ? AND bdcred = ?"),
            {clave, QString::fromLatin1(c.cred)});
        // A missing row reads as 0, the same as "not a debtor", so the cases that expect 0 rely on
        // the student being in the view.
        EXPECT_EQ(v.toInt(), c.deudor ? 1 : 0) << c.cred;
    }
}

TEST_P(DeudoresVacaciones, ThreeThousandStudentsTakeAFixedNumberOfRoundTrips) {
    QList<db::Statement> alta;
    // Schedules 10 to 13 spread the students over all four frames, and each student pays one week
    // from 18 to 27, so every payment falls in the grid.
    for (int i = 0; i < 3000; ++i) {
        // The number is padded to four digits, so for example i = 7 gives "130007A01".
        const QString cred = QStringLiteral("13%1A").arg(i, 4, 10, QLatin1Char('0')) + QStringLiteral("01");
        alta.push_back({QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdhcom, bdscom) VALUES (?, 1, ?, 2)"),
                        {cred, 10 + i % 4}});
        alta.push_back({QStringLiteral("INSERT INTO cobros (bdcred, bdplan, bdcome, bdspag, bdavig, bdimpc) "
                                       "VALUES (?, 1, 'C', ?, 2013, 100)"),
                        {cred, 18 + i % 10}});
    }
    {
        // The load goes through the fixture's connection in one transaction, so it adds nothing to
        // the round-trip count of the connection being measured.
        db::Transaction tx(fixture());
        fixture().batch(alta);
        tx.commit();
    }
    const qint64 antes = conn().roundTrips();
    const ResultadoDeudoresVacaciones r = correr(QStringLiteral("IDX27_CAJA_1"));
    // Only the calls made by the pass are counted.
    const qint64 viajes = conn().roundTrips() - antes;
    EXPECT_EQ(r.filas, 3000);
    // One flight of deletes, schedule rows and reads; one of the student rows
    // with the commit. SQLite counts each statement: 5, 15 inserts, BEGIN, COMMIT.
    if (isPg())
        EXPECT_LE(viajes, 2);
    else
        EXPECT_LE(viajes, 5 + 15 + 2);
    EXPECT_EQ(cuenta(QStringLiteral("TmpProcesaDeudoresVacaciones"), QStringLiteral("IDX27_CAJA_1")), 3000);
}

class EsquemaDeudoresVacaciones : public DbTest {
protected:
    // No schema is built at set-up, so the test can build the parts step by step itself.
    bool createSchema() const override { return false; }
};
KELBA_DB_TEST_SUITE(EsquemaDeudoresVacaciones);

TEST_P(EsquemaDeudoresVacaciones, AnEarlierDebtorsPartGainsTheAnalysisTablesAndViews) {
    const QStringList nombres{"tmpProcesaSemyVac", "TmpProcesaDeudoresVacaciones", "vBalanceGeneralVacacionesAcademia",
                              "v_SumaAbonosAlumno", "vBalanceGeneralVacaciones"};
    QList<server::SchemaPart> antes = server::allSchemaParts();
    // Only the first step of the debtors part is kept, which builds that part at version 1 without
    // the analysis objects.
    for (server::SchemaPart& p : antes)
        if (p.name == QLatin1String("debtors")) p.steps = p.steps.mid(0, 1);
    server::ensureSchema(conn(), antes);
    EXPECT_EQ(server::schemaVersion(conn(), QStringLiteral("debtors")), 1);
    for (const QString& t : nombres) EXPECT_FALSE(conn().tableExists(t)) << t.toStdString();
    // A full build on top of version 1 must add every analysis table and view named above.
    server::ensureSchema(conn());
    EXPECT_GE(server::schemaVersion(conn(), QStringLiteral("debtors")), 2);
    for (const QString& t : nombres) EXPECT_TRUE(conn().tableExists(t)) << t.toStdString();
}

// ---- the window -------------------------------------------------------------

class VentanaDeudoresVacaciones : public DeudoresVacaciones {
protected:
    // The window is prepared with the kind (0 or 1) and campus 1, the same campus the runs use.
    std::unique_ptr<frmdeudoresv> abrir(int tipo = 0) {
        auto w = std::make_unique<frmdeudoresv>();
        w->Parametros(tipo, 1);
        return w;
    }
};
KELBA_DB_TEST_SUITE(VentanaDeudoresVacaciones);

TEST_P(VentanaDeudoresVacaciones, PreparedWithCombosOfNAndTheProgrammes) {
    auto w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ANALISIS DEUDORES CON VACACIONES  "));
    // There are eight drop-downs, two per frame. Each has three entries, with "N" shown first, and
    // the week option is checked on the even ones.
    for (int k = 0; k < 8; ++k) {
        ASSERT_EQ(w->cboVacaciones[k]->count(), 3);
        EXPECT_EQ(w->cboVacaciones[k]->currentText(), QStringLiteral("N"));
        EXPECT_EQ(w->cboVacaciones[k]->itemText(1), QStringLiteral("VACACIONES VERANO"));
        EXPECT_EQ(w->optSemana[k]->isChecked(), k % 2 == 0);
        // Each drop-down has its caption.
        QString caption;
        for (const QLabel* e : w->findChildren<QLabel*>())
            if (e->buddy() == w->cboVacaciones[k]) caption = e->text();
        // The caption is the label whose buddy is the drop-down: even indices are programme 1 and
        // odd indices are programme 2.
        EXPECT_EQ(caption, QStringLiteral("Programa de vacaciones %1:").arg(k % 2 + 1)) << k;
    }
}

TEST_P(VentanaDeudoresVacaciones, ARunShowsTheDebtorsOfItsKeyAndCampusWithTheirTotals) {
    computo(QStringLiteral("130101A01"), 10);          // week 20 paid: not a debtor
    mov(QStringLiteral("130101A01"), 2013, 20, "C");
    computo(QStringLiteral("130101A02"), 11);          // Friday, owes week 20
    computo(QStringLiteral("130101A03"), 12);          // Saturday, owes week 20
    // A03 has an open instalment of 150 in week 19, which is the amount the report must show.
    mov(QStringLiteral("130101A03"), 2013, 19, "ABOC", Money::pesos(150));
    // Rows of another key and a student of another campus stay out.
    correr(QStringLiteral("IDX30_CAJA_2"));
    auto w = abrir();
    auto vista = VerReporte(ui.script);
    w->cmdPreview->click();
    ASSERT_TRUE(vista->abierto) << (ui.script.messages.isEmpty() ? "" : ui.script.messages.last().text.toStdString());
    EXPECT_EQ(vista->titulo, QStringLiteral("REPORTE DE DEUDORES GENERAL "));
    EXPECT_EQ(vista->parametros.value(QStringLiteral("sem")).toInt(), 20);
    EXPECT_EQ(vista->parametros.value(QStringLiteral("responsable")).toString(), QStringLiteral("ADMINISTRADOR DEMO"));
    // Only A02 and A03 owe week 20, so the report lists two rows. A01 paid, so it is left out.
    EXPECT_EQ(vista->filas.size(), 2);
    EXPECT_TRUE(vista->contiene(QStringLiteral("130101A02")));
    EXPECT_TRUE(vista->contiene(QStringLiteral("130101A03")));
    EXPECT_FALSE(vista->contiene(QStringLiteral("130101A01")));
    EXPECT_TRUE(vista->contiene(QStringLiteral("150")));
    EXPECT_TRUE(vista->contiene(QStringLiteral("TOTALES POR HORARIO")));
    EXPECT_EQ(w->clave(), QStringLiteral("IDX27_CAJA_1"));
    // The totals count this key's three rows (the other key's three are left out).
    const db::Recordset t = bd().query(
        QStringLiteral("SELECT COUNT(*) FROM vBalanceGeneralVacaciones WHERE Idx = ?"), {w->clave()});
    // The view holds all three of this key's students, the non-debtor A01 among them, so a key
    // filter is all that keeps the other run's three rows out of these totals.
    EXPECT_EQ(t.value(0, 0).toInt(), 3);
    EXPECT_TRUE(vista->contiene(QStringLiteral("Total del plantel")));
    // Run without touching the choices: "N", "N" and the current week everywhere.
    EXPECT_EQ(bd().scalar(QStringLiteral("SELECT COUNT(*) FROM tmpProcesaSemyVac WHERE idx = ? AND SemanaEvaluar = 0 "
                                           "AND DescripcionVac1 = 'N' AND DescripcionVac2 = 'N'"),
                            {w->clave()})
                  .toInt(),
              4);
}

TEST_P(VentanaDeudoresVacaciones, NoStudentsShowTheMessageAndNoReport) {
    // Kind 1 finds no beauty students, so the window shows its message and opens no report.
    auto w = abrir(1);
    w->cmdPreview->click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages.at(0).text, QStringLiteral("No se encontraron alumnos ..."));
    EXPECT_EQ(ui.script.messages.at(0).title, QStringLiteral("No se encuentran alumnos"));
    // The schedule rows were already written under the window's key before the empty list was
    // found.
    EXPECT_EQ(cuenta(QStringLiteral("tmpProcesaSemyVac"), w->clave()), 4);
}

TEST_P(VentanaDeudoresVacaciones, ADatabaseErrorIsShownAndNothingOfTheRunStays) {
    computo(QStringLiteral("130101A01"), 10);
    const QString clave = QStringLiteral("IDX27_CAJA_1");
    correr(clave);
    // With the only student set to status 3, a successful rerun would leave no rows, so finding
    // the row still there shows that the failed run changed nothing.
    conn().exec(QStringLiteral("UPDATE academia SET bdscom = 3 WHERE bdcred = '130101A01'"));
    // Another workstation holds the key's rows (SQLite: the database).
    auto otra = openAnother();
    // The other connection's uncommitted delete holds the key's rows (the whole database on
    // SQLite), so the window's run has to wait for a lock.
    otra->begin();
    otra->exec(QStringLiteral("DELETE FROM TmpProcesaDeudoresVacaciones WHERE idx = ?"), {clave});
    // The short lock wait makes the blocked run give up quickly with the busy message instead of
    // waiting out the normal timeout.
    shortLockWait(300);
    auto w = abrir();
    ui.script.clear();
    w->cmdPreview->click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages.at(0).text, db::kBusyMessage);
    // Rolling back lets go of the lock before the rows are read back.
    otra->rollback();
    // The earlier run's rows are whole.
    EXPECT_EQ(filas(clave).size(), 1);
}

TEST_P(VentanaDeudoresVacaciones, AServerOutOfReachIsSaidOnceAndTheRunStops) {
    computo(QStringLiteral("130101A01"), 11);
    auto w = abrir();
    auto vista = VerReporte(ui.script);
    {
        // While the server is out of reach, the click must show only the no-server message, and
        // only once.
        ServidorCaido caido(settings());
        ui.script.clear();
        w->cmdPreview->click();
        EXPECT_EQ(ui.script.texts(), QStringList{kSinServidor});
    }
    // No report opens, and no schedule rows are written under the key, so the run stopped before
    // its first write.
    EXPECT_FALSE(vista->abierto);
    EXPECT_EQ(cuenta(QStringLiteral("tmpProcesaSemyVac"), w->clave()), 0);
}

TEST_P(VentanaDeudoresVacaciones, BothMenuEntriesOpenTheWindowPrepared) {
    // The registry is cleared and then only the debtors windows are registered, so the lookup by
    // name can reach nothing else.
    OlvidarVentanas();
    debtors::Registrar();
    for (const int tipo : {0, 1}) {
        bool visto = false;
        // The window opens as a modal dialog, so the handler checks its title while it is open and
        // returns 0 to close it.
        ui.script.queueModal([&](QDialog* d) {
            auto* w = qobject_cast<frmdeudoresv*>(d);
            visto = w && w->windowTitle() == QStringLiteral("ANALISIS DEUDORES CON VACACIONES  ");
            return 0;
        });
        // The menu arguments are the kind and campus 1, the same pair the window's Parametros
        // takes.
        EXPECT_TRUE(AbrirVentana(frmdeudoresv::kNombreVentana, nullptr, {tipo, 1}));
        EXPECT_TRUE(visto) << tipo;
    }
    OlvidarVentanas();
}
