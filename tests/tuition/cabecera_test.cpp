// The student's header of paid weeks, the instalment views and the closing of
// instalments that add up to the tuition.
#include "cobros_fixture.h"

using namespace kelba;
using namespace kelba::tuition;

class CabeceraTest : public test::CobrosBase {
protected:
    // {week, year} of every header row, in order.
    static QList<std::pair<int, int>> semanas(db::Recordset r) {
        QList<std::pair<int, int>> out;
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out.push_back({int(r.toInt(QStringLiteral("Uspag"))), int(r.toInt(QStringLiteral("Uavig")))});
        return out;
    }
};
KELBA_DB_TEST_SUITE(CabeceraTest);

// The rows are inserted out of order, and one row belongs to a student who is added only
// afterwards. The expected order is by year and then by week, newest first. TotalSPag counts the
// two "C" rows and the "CRA" row but not the "CPCI" row. ICspag and ICavig carry that "CPCI" row's
// week and year, 52 of 2024, on every row.
TEST_P(CabeceraTest, OneRowPerPaidWeekLatestFirstWithTheStudentOnEveryRow) {
    alumno(QStringLiteral("250101A01"));
    fila(QStringLiteral("250101A01"), 50, 2024, QStringLiteral("C"), 400, {2024, 12, 9});
    fila(QStringLiteral("250101A01"), 2, 2025, QStringLiteral("C"), 400, {2025, 1, 13});
    fila(QStringLiteral("250101A01"), 52, 2024, QStringLiteral("CPCI"), 900, {2024, 12, 2});
    fila(QStringLiteral("250101A01"), 1, 2025, QStringLiteral("CRA"), 400, {2025, 1, 6});
    // This row belongs to 250101A02, so the header of 250101A01 must leave it out even though it
    // is the newest row by year and week.
    fila(QStringLiteral("250101A02"), 30, 2025, QStringLiteral("C"));  // another student's row
    alumno(QStringLiteral("250101A02"));

    db::Recordset r = CabeceraCobros(conn(), QStringLiteral("250101A01"));
    EXPECT_EQ(semanas(r), (QList<std::pair<int, int>>{{2, 2025}, {1, 2025}, {52, 2024}, {50, 2024}}));
    // After sorting, the first row is week 2 of 2025, so its code and collection date are those of
    // the row inserted with 13 January 2025.
    r.moveFirst();
    EXPECT_EQ(r.text(QStringLiteral("Ucome")), QStringLiteral("C"));
    EXPECT_EQ(r.date(QStringLiteral("Ufcob")), QDate(2025, 1, 13));
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        EXPECT_EQ(r.text(QStringLiteral("bdnomb")), QStringLiteral("ANA"));
        EXPECT_EQ(r.text(QStringLiteral("bdapat")), QStringLiteral("RUIZ"));
        EXPECT_EQ(r.text(QStringLiteral("bdamat")), QStringLiteral("SOTO"));
        EXPECT_EQ(r.toInt(QStringLiteral("bdplan")), 1);
        EXPECT_EQ(r.toInt(QStringLiteral("PeriodoPagoId")), 1);
        EXPECT_EQ(r.date(QStringLiteral("bdfalt")), kAlta);
        EXPECT_EQ(r.text(QStringLiteral("bdstat")), QStringLiteral("ALTA"));
        EXPECT_EQ(r.toInt(QStringLiteral("IDStatus")), 2);
        EXPECT_EQ(r.centavos(QStringLiteral("bdcole")), 40000);
        EXPECT_EQ(r.centavos(QStringLiteral("bdcolevac")), 45000);
        EXPECT_EQ(r.centavos(QStringLiteral("bdInscrip")), 50000);
        EXPECT_EQ(r.text(QStringLiteral("bdgere")), QStringLiteral("ESCUELA"));
        EXPECT_EQ(r.text(QStringLiteral("bdhora")), QStringLiteral("LUN-VIE 08-10"));
        EXPECT_EQ(r.text(QStringLiteral("bdhvac")), QStringLiteral("LV"));
        EXPECT_EQ(r.toInt(QStringLiteral("TotalSPag")), 3);  // the "C" and "CRA" rows
        EXPECT_EQ(r.toInt(QStringLiteral("ICspag")), 52);
        EXPECT_EQ(r.toInt(QStringLiteral("ICavig")), 2024);
    }
    // The credential is found typed in lower case, with blanks around it.
    EXPECT_EQ(CabeceraCobros(conn(), QStringLiteral(" 250101a01 ")).recordCount(), 4);
    // An unknown credential gives an empty recordset rather than a row of defaults.
    EXPECT_TRUE(CabeceraCobros(conn(), QStringLiteral("250101A09")).empty());
    EXPECT_TRUE(CabeceraCobros(conn(), QString()).empty());
}

// With no payments, the header still gives one row built from the enrolment: week 0, the enrolment
// year, and the enrolment date as the collection date. Every computed column is zero or empty
// instead of null.
TEST_P(CabeceraTest, AStudentWhoNeverPaidGivesOneRow) {
    alumno(QStringLiteral("250101A03"));
    db::Recordset r = CabeceraCobros(conn(), QStringLiteral("250101A03"));
    ASSERT_EQ(r.recordCount(), 1);
    r.moveFirst();
    EXPECT_EQ(r.toInt(QStringLiteral("Uspag")), 0);
    EXPECT_EQ(r.toInt(QStringLiteral("Uavig")), 2025);  // the enrolment year
    EXPECT_EQ(r.text(QStringLiteral("Ucome")), QString());
    EXPECT_EQ(r.date(QStringLiteral("Ufcob")), kAlta);
    EXPECT_EQ(r.toInt(QStringLiteral("TotalSPag")), 0);
    EXPECT_EQ(r.toInt(QStringLiteral("ICspag")), 0);
    EXPECT_EQ(r.toInt(QStringLiteral("IdPrimerPago")), 0);
    // The loop checks each column by name, so a failure message names the column that came back
    // null.
    for (const char* col : {"Uspag", "Uavig", "Ucome", "TotalSPag", "IdPrimerPago", "ICspag", "ICavig", "Vac1", "Vac2"})
        EXPECT_FALSE(r.isNull(QString::fromLatin1(col))) << col;

    // A cancelled first payment leaves its week: the student owes from it on.
    fila(QStringLiteral("250101A03"), 3, 2025, QStringLiteral("CANCCPCI"), 900);
    r = CabeceraCobros(conn(), QStringLiteral("250101A03"));
    ASSERT_EQ(r.recordCount(), 1);
    // The cancelled first payment is in week 3, so the last paid week is the one before it, 3 - 1
    // = 2. ICspag still reports week 3.
    EXPECT_EQ(r.toInt(QStringLiteral("Uspag")), 2);
    EXPECT_EQ(r.toInt(QStringLiteral("Uavig")), 2025);
    EXPECT_EQ(r.toInt(QStringLiteral("ICspag")), 3);
}

// Pagado has three states. It is null when the student has no first-payment obligation. Otherwise
// it follows the latest obligation inserted, which is the one with the highest IdPrimerPago.
TEST_P(CabeceraTest, PagadoIsNullFalseOrTrue) {
    alumno(QStringLiteral("250101A04"));  // no first-payment obligation
    alumno(QStringLiteral("250101A05"));
    primerPago(QStringLiteral("250101A05"), 0);
    alumno(QStringLiteral("250101A06"));
    primerPago(QStringLiteral("250101A06"), 0);
    primerPago(QStringLiteral("250101A06"), 1);  // the latest obligation counts

    db::Recordset r = CabeceraCobros(conn(), QStringLiteral("250101A04"));
    EXPECT_TRUE(r.isNull(QStringLiteral("Pagado")));
    r = CabeceraCobros(conn(), QStringLiteral("250101A05"));
    ASSERT_FALSE(r.isNull(QStringLiteral("Pagado")));
    EXPECT_FALSE(r.field(QStringLiteral("Pagado")).toBool());
    const qint64 id5 = r.toInt(QStringLiteral("IdPrimerPago"));
    EXPECT_GT(id5, 0);
    r = CabeceraCobros(conn(), QStringLiteral("250101A06"));
    EXPECT_TRUE(r.field(QStringLiteral("Pagado")).toBool());
    // The second obligation of 250101A06 was inserted after the one of 250101A05, so its id is
    // larger. This shows the header picked the later obligation.
    EXPECT_GT(r.toInt(QStringLiteral("IdPrimerPago")), id5);
}

// Which rows make a week paid: one week per movement code.
TEST_P(CabeceraTest, AbocIsNotPaidAndJustifIs) {
    // Each code gets its own week, so whether a week appears in the header tells directly whether
    // its code counts as paid.
    alumno(QStringLiteral("250101A07"));
    const struct {
        const char* codigo;
        int semana;
        bool pagada;
    } casos[] = {
        {"C", 10, true},      {"CRA", 11, true},     {"CPCI", 12, true},  {"JUSTIF", 13, true},
        {"AVAC", 14, true},   {"ABOC", 15, false},   {"CANCEL", 16, false}, {"CANCCPCI", 17, false},
    };
    for (const auto& k : casos) fila(QStringLiteral("250101A07"), k.semana, 2025, QString::fromLatin1(k.codigo));
    const auto pagadas = semanas(CabeceraCobros(conn(), QStringLiteral("250101A07")));
    for (const auto& k : casos)
        EXPECT_EQ(pagadas.contains({k.semana, 2025}), k.pagada) << k.codigo;
    // The helper is also checked directly. "ABOC" with a trailing blank still does not count, and
    // "JUSTIF" does.
    EXPECT_EQ(codigoCuentaComoPagada(QStringLiteral("ABOC ")), false);
    EXPECT_EQ(codigoCuentaComoPagada(QStringLiteral("JUSTIF")), true);
}

// Both rows for week 20 share a date and differ only in time, 9:00 and 17:00. The header keeps the
// 17:00 "JUSTIF" row as the week's movement. TotalSPag is 2 because only the two "C" rows count
// toward it; the "JUSTIF" row does not.
TEST_P(CabeceraTest, AWeekPaidTwiceIsOneRowWithItsLatestMovement) {
    alumno(QStringLiteral("250101A08"));
    fila(QStringLiteral("250101A08"), 20, 2025, QStringLiteral("C"), 400, {2025, 5, 19}, 0, {}, QTime(9, 0));
    fila(QStringLiteral("250101A08"), 20, 2025, QStringLiteral("JUSTIF"), 400, {2025, 5, 19}, 0, {}, QTime(17, 0));
    fila(QStringLiteral("250101A08"), 19, 2025, QStringLiteral("C"), 400, {2025, 5, 12});
    db::Recordset r = CabeceraCobros(conn(), QStringLiteral("250101A08"));
    EXPECT_EQ(semanas(r), (QList<std::pair<int, int>>{{20, 2025}, {19, 2025}}));
    r.moveFirst();
    EXPECT_EQ(r.text(QStringLiteral("Ucome")), QStringLiteral("JUSTIF"));
    EXPECT_EQ(r.toInt(QStringLiteral("TotalSPag")), 2);
}

// The header shows the status and schedule of the student's own programme: his
// career's type says beauty or the fourth programme (chef, or the campus's
// other one, both monthly); a career of the computing type is English when his
// computing schedule is none and his English one is not.
TEST_P(CabeceraTest, StatusScheduleAndPeriodOfTheStudentsProgramme) {
    // These add careers 4 to 7, with their type and English flag, plus the extra schedules and the
    // status the cases below refer to.
    conn().execScript(QStringLiteral(
        "INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (4, 'INGLES', 0);"
        "INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (5, 'DISEÑO DE MODAS', 2);"
        "INSERT INTO horarios (bdno, bdhora) VALUES (8, '16:00 A 18:00 LV');"
        "INSERT INTO horarios (bdno, bdhora) VALUES (9, 'MIE 15-19');"
        "INSERT INTO estatus (bdno, bdstat) VALUES (1, 'INICIO');"
        "INSERT INTO carreras (bdno, bdcarr, bdtipo, ingles) VALUES (6, 'INGLES INTENSIVO', 0, 1);"
        "INSERT INTO carreras (bdno, bdcarr, bdtipo, ingles) VALUES (7, 'COMPUTACION BASICA', 0, 0)"));
    // Names of extra columns that a case sets through its .mas list.
    const QString hcom = QStringLiteral("bdhcom"), hing = QStringLiteral("bdhing"), sing = QStringLiteral("bdsing");
    const struct {
        Alumno alumno;
        const char* esperado;  // schedule, status id and name, payment period
    } casos[] = {
        {{.cred = QStringLiteral("250101B01"), .carrera = kComputacion, .sbeza = 4, .schef = 7}, "LUN-VIE 08-10 2 ALTA 1"},
        {{.cred = QStringLiteral("250101B02"), .carrera = 4, .sbeza = 4, .schef = 7, .mas = {{hcom, 1}, {hing, 8}, {sing, 1}}},
         "16:00 A 18:00 LV 1 INICIO 1"},
        {{.cred = QStringLiteral("250101B03"), .carrera = kBelleza, .sbeza = 4}, "SAB 09-14 4 BAJA DEFINITIVA 1"},
        {{.cred = QStringLiteral("250101B04"), .carrera = kChef, .schef = 7}, "MAR-JUE 16-19 7 EGRESADO 2"},
        {{.cred = QStringLiteral("250101B05"), .carrera = 5, .schef = 4, .mas = {{QStringLiteral("bdHChef"), 9}}},
         "MIE 15-19 4 BAJA DEFINITIVA 2"},
        // Computing and English groups both: computing.
        {{.cred = QStringLiteral("250101B06"), .carrera = kComputacion, .scom = 7, .mas = {{hing, 8}, {sing, 2}}},
         "LUN-VIE 08-10 7 EGRESADO 1"},
        // An English career whose English schedule is none too: computing.
        {{.cred = QStringLiteral("250101B07"), .carrera = 4, .mas = {{hcom, 1}, {hing, 1}, {sing, 4}}}, "NO ASIGNADO 2 ALTA 1"},
        // A career the school named English decides before the schedules:
        // his English group, though he still holds the computing one he
        // finished; one named computing, his computing group though it is none.
        {{.cred = QStringLiteral("250101B09"), .carrera = 6, .scom = 7, .mas = {{hing, 8}, {sing, 2}}},
         "16:00 A 18:00 LV 2 ALTA 1"},
        {{.cred = QStringLiteral("250101B10"), .carrera = 7, .mas = {{hcom, 1}, {hing, 8}, {sing, 4}}}, "NO ASIGNADO 2 ALTA 1"},
        // A beauty row without its beauty group: the computing one stands.
        {{.cred = QStringLiteral("250101B08"), .carrera = kBelleza,
          .mas = {{QStringLiteral("bdHBeza"), {}}, {QStringLiteral("bdStatBeza"), {}}}},
         "LUN-VIE 08-10 2 ALTA 1"},
    };
    // Each student is inserted just before his own lookup, so every case reads a header of its
    // own.
    for (const auto& c : casos) {
        alumno(c.alumno);
        const db::Recordset r = CabeceraCobros(conn(), c.alumno.cred);
        // Stops the test here, naming the credential, rather than reading fields from a recordset
        // that has no row.
        ASSERT_FALSE(r.empty()) << c.alumno.cred.toStdString();
        // The four fields are joined with single blanks so that one comparison against the
        // expected string shows all of them at once. For example, 250101B04 must give "MAR-JUE
        // 16-19 7 EGRESADO 2".
        EXPECT_EQ(QStringLiteral("%1 %2 %3 %4")
                      .arg(r.text(QStringLiteral("bdhora")), r.text(QStringLiteral("IDStatus")),
                           r.text(QStringLiteral("bdstat")), r.text(QStringLiteral("PeriodoPagoId")))
                      .toStdString(),
                  c.esperado)
            << c.alumno.cred.toStdString();
    }
}

TEST_P(CabeceraTest, VacationWeeksOfTheStudentsScheduleAndWhetherTheyArePaid) {
    // Vacation weeks of 2025: weeks 30 and 52 with Easter week 15 for the Monday-to-Friday
    // schedule, and weeks 51 and 2 with Easter week 16 for the "dos" schedule.
    conn().exec(QStringLiteral("INSERT INTO vacLV (bdanov, bd1vac, bd2vac, VacSemSanta) VALUES (2025, 30, 52, 15)"));
    conn().exec(QStringLiteral("INSERT INTO vacDOS (bdanov, bd1vac, bd2vac, VacSemSanta) VALUES (2025, 51, 2, 16)"));
    alumno(QStringLiteral("250101C01"));  // LV
    fila(QStringLiteral("250101C01"), 30, 2025, QStringLiteral("C"));
    fila(QStringLiteral("250101C01"), 52, 2025, QStringLiteral("ABOC"), 200);
    // The second value passed is how many vacation weeks to show. With two, bd1vac and bd2vac are
    // 30 and 52. Week 30 is paid with "C", so Vac1 is empty. Week 52 only has an "ABOC"
    // instalment, which does not count as paid, so Vac2 says "NOT".
    db::Recordset r = CabeceraCobros(conn(), QStringLiteral("250101C01"), {2025, 2});
    EXPECT_EQ(r.toInt(QStringLiteral("bd1vac")), 30);
    EXPECT_EQ(r.toInt(QStringLiteral("bd2vac")), 52);
    EXPECT_EQ(r.text(QStringLiteral("Vac1")), QString());
    EXPECT_EQ(r.text(QStringLiteral("Vac2")), QStringLiteral("NOT"));
    // One vacation week configured: the Easter week, twice.
    r = CabeceraCobros(conn(), QStringLiteral("250101C01"), {2025, 1});
    EXPECT_EQ(r.toInt(QStringLiteral("bd1vac")), 15);
    EXPECT_EQ(r.toInt(QStringLiteral("bd2vac")), 15);
    EXPECT_EQ(r.text(QStringLiteral("Vac1")), QStringLiteral("NOT"));
    // A year without configuration, or no vacation year asked for.
    for (const VacacionesCabecera& v : {VacacionesCabecera{2026, 2}, VacacionesCabecera{}}) {
        r = CabeceraCobros(conn(), QStringLiteral("250101C01"), v);
        EXPECT_TRUE(r.isNull(QStringLiteral("bd1vac")));
        EXPECT_EQ(r.text(QStringLiteral("Vac1")), QString());
        EXPECT_EQ(r.text(QStringLiteral("Vac2")), QString());
    }
    // A week numbered below 10 lies in the following year; the code is read in any case.
    alumno({.cred = QStringLiteral("250101C02"), .hvac = QStringLiteral("dos")});
    // Week 2 is paid in both years, but because 2 is below 10 only the 2026 row decides Vac2,
    // which stays empty. Week 51 of 2025 is unpaid, so Vac1 says "NOT".
    fila(QStringLiteral("250101C02"), 2, 2026, QStringLiteral("C"));
    fila(QStringLiteral("250101C02"), 2, 2025, QStringLiteral("C"));
    r = CabeceraCobros(conn(), QStringLiteral("250101C02"), {2025, 2});
    EXPECT_EQ(r.toInt(QStringLiteral("bd2vac")), 2);
    EXPECT_EQ(r.text(QStringLiteral("Vac1")), QStringLiteral("NOT"));
    EXPECT_EQ(r.text(QStringLiteral("Vac2")), QString());
}

TEST_P(CabeceraTest, OpenInstalmentViewsIgnoreClosedRows) {
    alumno(QStringLiteral("250101D01"));
    alumno(QStringLiteral("250101D02"));
    // The arguments after the code are amount, date, folio and description. A row given a "FOLIO
    // FINAL" description is a closed instalment.
    fila(QStringLiteral("250101D01"), 10, 2025, QStringLiteral("ABOC"), 100);
    fila(QStringLiteral("250101D01"), 10, 2025, QStringLiteral("ABOC"), 150);
    fila(QStringLiteral("250101D01"), 9, 2025, QStringLiteral("ABOC"), 300, kHoy, 5, QStringLiteral("FOLIO FINAL 7"));
    fila(QStringLiteral("250101D01"), 30, 2025, QStringLiteral("AVAC"), 200);
    fila(QStringLiteral("250101D01"), 11, 2025, QStringLiteral("C"), 400);
    fila(QStringLiteral("250101D02"), 10, 2025, QStringLiteral("ABOC"), 100, kHoy, 8, QStringLiteral("FOLIO FINAL 9"));

    // Only open instalment rows are summed, per week and code. Week 10 gives 100 + 150 = 250
    // pesos, that is 25000 cents. The closed week 9 row and the "C" row of week 11 are left out,
    // so exactly two lines remain.
    const db::Recordset r = conn().query(QStringLiteral(
        "SELECT Cobrado, bdcred, bdspag, bdcome FROM v_SumAbonosParciales WHERE bdcred = ? ORDER BY bdspag"),
        {QStringLiteral("250101D01")});
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(r.value(0, 2).toInt(), 10);
    EXPECT_EQ(r.value(0, 3).toString(), QStringLiteral("ABOC"));
    EXPECT_EQ(db::centavosFromVariant(r.value(0, 0)), 25000);
    EXPECT_EQ(r.value(1, 3).toString(), QStringLiteral("AVAC"));
    EXPECT_EQ(db::centavosFromVariant(r.value(1, 0)), 20000);

    // Counts the view's rows for one credential. 250101D02 has only a closed instalment, so it
    // gets none.
    auto pendiente = [&](const QString& cred) {
        return conn().query(QStringLiteral("select bdcred from v_ExistenAbonosPendientes where bdcred = ?"), {cred}).recordCount();
    };
    EXPECT_EQ(pendiente(QStringLiteral("250101D01")), 1);
    EXPECT_EQ(pendiente(QStringLiteral("250101D02")), 0);
}

// Open instalments at lookup time, one line per student: the amounts of the
// open rows (oldest first), the tuition they are measured against.
TEST_P(CabeceraTest, OpenInstalmentsThatReachTheTuitionAreClosed) {
    // Each case gives a credential, its instalment code, the instalment amounts in pesos, the
    // tuition they are measured against, and whether they reach it. E02 gives 100 + 150 + 150 =
    // 400, which reaches 400. E06 gives 200 + 200 = 400, which falls short of 450.
    const struct {
        const char* cred;
        const char* codigo;
        std::vector<qint64> abonos;
        qint64 colegiatura;
        bool cerrados;
    } casos[] = {
        {"250101E01", "ABOC", {200, 200}, 400, true},
        {"250101E02", "ABOC", {100, 150, 150}, 400, true},
        {"250101E03", "ABOC", {100}, 400, false},
        {"250101E04", "ABOC", {300, 300}, 400, true},
        {"250101E05", "AVAC", {200, 250}, 450, true},
        {"250101E06", "AVAC", {200, 200}, 450, false},
        {"250101E07", "ABOC", {}, 400, false},
    };
    for (const auto& k : casos) {
        const QString cred = QString::fromLatin1(k.cred);
        const QString codigo = QString::fromLatin1(k.codigo);
        alumno(cred);
        // Folios start at 41 and rise by one per instalment, so afterwards folio holds the last
        // one. For E02 that is 43, and every closed row must read "FOLIO FINAL 43".
        qint64 folio = 40;
        for (size_t i = 0; i < k.abonos.size(); ++i)
            fila(cred, 22, 2025, codigo, k.abonos[i], kHoy.addDays(qint64(i)), ++folio);
        // An instalment of the other kind stays open whatever happens.
        fila(cred, 23, 2025, codigo == QLatin1String("ABOC") ? QStringLiteral("AVAC") : QStringLiteral("ABOC"), 50);

        // The look-up's read tells whether they reach the tuition; the closing reads them again.
        RevisionAbonos rev = RevisarAbonos(conn(), cred, codigo, Money::pesos(k.colegiatura));
        EXPECT_EQ(rev.alcanzan, k.cerrados) << k.cred;
        // The lookup only reads, so it never reports anything as closed, even when the amounts
        // reach the tuition.
        EXPECT_FALSE(rev.cerrados) << k.cred;
        // Closing runs inside a save transaction and reads the rows again. Its result replaces the
        // lookup's result, so the checks below see the closing's counts.
        if (rev.alcanzan)
            rev = test::grabar(conn(), [&](db::SaveTx& t) { return CerrarAbonos(t, cred, codigo, Money::pesos(k.colegiatura)); });
        qint64 suma = 0;
        for (qint64 a : k.abonos) suma += a;
        // Whether or not the rows were closed, abonado is the sum of all the case's instalments.
        // For E07, which has none, it is 0.
        EXPECT_EQ(rev.abonado, Money::pesos(suma)) << k.cred;
        EXPECT_EQ(rev.cerrados, k.cerrados) << k.cred;
        const db::Recordset r = conn().query(
            QStringLiteral("SELECT bdcome, bddesc FROM cobros WHERE bdcred = ? AND bdspag = 22 ORDER BY bdfcob"), {cred});
        // Rows are ordered by collection date, which is kHoy plus the instalment's index. So the
        // last row is the newest one, and on closing it is the one that becomes "C".
        for (int i = 0; i < r.recordCount(); ++i) {
            const bool ultima = i == r.recordCount() - 1;
            EXPECT_EQ(r.value(i, 0).toString(), k.cerrados && ultima ? QStringLiteral("C") : codigo) << k.cred << " " << i;
            EXPECT_EQ(r.value(i, 1).toString(), k.cerrados ? QStringLiteral("FOLIO FINAL %1").arg(folio) : QString())
                << k.cred << " " << i;
        }
        // The week 23 instalment of the other code keeps a null description, so closing touched
        // only rows of the code it was given.
        EXPECT_EQ(filas(QStringLiteral("bdcred = '%1' AND bdspag = 23 AND bddesc IS NULL").arg(cred)), 1) << k.cred;
    }
    // Once closed, a second lookup finds nothing open.
    EXPECT_EQ(RevisarAbonos(conn(), QStringLiteral("250101E01"), QStringLiteral("ABOC"), Money::pesos(400)).abonado,
              Money::pesos(0));
}
