// The SEP groups: the numbering rules (manual entry, continuing after the
// previous group or the campus's highest control number, the change of year),
// the rewrite of a group's 25 lines in one transaction on both backends, and
// its refusals, which write nothing.
#include "sep_fixture.h"

#include "grupo_guardado.h"

#include "sep/grupos_sep.h"
#include "session/roles.h"

#include <QSet>
#include <atomic>
#include <thread>
#include <vector>

using namespace kelba;
using namespace kelba::sep;

namespace {

const QDate k2013{2013, 5, 6};

// Builds an expected numbering as {first sequence, nine-character prefix, group name} from plain
// literals, so each expectation below fits on one line.
NumeracionSEP numeracion(int secuencia, const char* prefijo, const char* grupo) {
    return {secuencia, QString::fromLatin1(prefijo), QString::fromLatin1(grupo)};
}

}  // namespace

TEST(ReglasGruposSEP, ManualEntryStartsAtTheTypedNumberInTheWorkingYear) {
    // The typed control splits into the nine-character prefix "12345678A" and the four-digit
    // sequence 0100, which becomes 100. The typed group "7" is padded to two digits after the
    // working year, giving "2013-07".
    const auto r = NumeracionManualSEP(QStringLiteral("12345678A0100"), QStringLiteral("7"), k2013);
    ASSERT_TRUE(r.numeracion) << r.error.toStdString();
    EXPECT_EQ(*r.numeracion, numeracion(100, "12345678A", "2013-07"));
    EXPECT_EQ(r.numeracion->control(1), QStringLiteral("12345678A0100"));
    // A lowercase letter in the control is still accepted. A three-digit group number is kept
    // whole rather than cut to two, so "123" gives "2013-123".
    EXPECT_EQ(NumeracionManualSEP(QStringLiteral("12345678a0100"), QStringLiteral("123"), k2013).numeracion->grupo,
              QStringLiteral("2013-123"));
    // Every malformed pair is refused with the same message and no numbering: a control that is
    // not thirteen characters, a control with a digit where the letter goes, an empty group, or a
    // group of four digits.
    for (const auto& [control, grupo] : QList<QPair<QString, QString>>{
             {QStringLiteral("12345678A010"), QStringLiteral("7")},     // twelve characters
             {QStringLiteral("1234567890100"), QStringLiteral("7")},    // no letter
             {QStringLiteral("12345678A0100"), QString()},              // no group
             {QStringLiteral("12345678A0100"), QStringLiteral("1234")},  // four digits
         }) {
        SCOPED_TRACE(control.toStdString() + " / " + grupo.toStdString());
        const auto m = NumeracionManualSEP(control, grupo, k2013);
        EXPECT_FALSE(m.numeracion);
        EXPECT_EQ(m.error, QStringLiteral("INTRODUCE CORRECTAMENTE EL NUMERO DE CONTROL Y EL GRUPO"));
    }
}

// Exercises NumeracionExistenteSEP without a database: each case passes the chosen list entry, the
// list as the window showed it, and the control numbers already read, then compares the whole
// numbering or its absence.
TEST(ReglasGruposSEP, NumberingFromTheStoredGroups) {
    const auto h = [](const char* s) { return std::optional<QString>(QString::fromLatin1(s)); };
    struct Caso {
        const char* que;
        QString elegido;
        QStringList grupos;
        // Read from the cases, the first of the three optional controls is the campus's highest
        // stored number. A new group continues from it, as 0075 gives 76. An existing group
        // continues after its previous group, as 0040 gives 41. A year's first group, having no
        // previous, keeps its own first number 0001.
        ControlesSEP controles;
        std::optional<NumeracionSEP> esperado;
    };
    // Deliberately newest first, as the group list is returned, so the new-group name "2013-04"
    // comes from the highest number and not from the list's position.
    const QStringList lista{QStringLiteral("2013-03"), QStringLiteral("2013-02"), QStringLiteral("2013-01")};
    const QList<Caso> casos{
        {"an existing group continues after its previous one", QStringLiteral("2013-03"), lista,
         {h("13345678A0099"), h("13345678A0040"), h("13345678A0041")}, numeracion(41, "13345678A", "2013-03")},
        {"the first group of a year keeps its own first number", QStringLiteral("2013-01"), lista,
         {h("13345678A0099"), std::nullopt, h("13345678A0001")}, numeracion(1, "13345678A", "2013-01")},
        {"a new group continues after the campus's highest", kNuevoGrupoSEP, lista,
         {h("13345678A0075"), std::nullopt, std::nullopt}, numeracion(76, "13345678A", "2013-04")},
        {"ten follows nine", kNuevoGrupoSEP, {QStringLiteral("2013-09")},
         {h("13345678A0075"), std::nullopt, std::nullopt}, numeracion(76, "13345678A", "2013-10")},
        {"after 99 comes 100, in whatever order the groups come", kNuevoGrupoSEP,
         {QStringLiteral("2013-98"), QStringLiteral("2013-99"), QStringLiteral("2012-140")},
         {h("13345678A0075"), std::nullopt, std::nullopt}, numeracion(76, "13345678A", "2013-100")},
        {"100 is newer than 99", kNuevoGrupoSEP, {QStringLiteral("2013-99"), QStringLiteral("2013-100")},
         {h("13345678A0075"), std::nullopt, std::nullopt}, numeracion(76, "13345678A", "2013-101")},
        {"a new year restarts at 0001", kNuevoGrupoSEP, {QStringLiteral("2012-14")},
         {h("12345678A0350"), std::nullopt, std::nullopt}, numeracion(1, "13345678A", "2013-01")},
        {"the specialty's first group", kNuevoGrupoSEP, {},
         {h("13345678A0075"), std::nullopt, std::nullopt}, numeracion(76, "13345678A", "2013-01")},
        {"no control number in the campus", kNuevoGrupoSEP, {}, {}, std::nullopt},
        {"a group without rows and no previous", QStringLiteral("2013-01"), lista, {h("13345678A0099"), {}, {}},
         std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const auto r = NumeracionExistenteSEP(c.elegido, c.grupos, c.controles, k2013);
        // Comparing the optionals checks presence and value in one step. A missing numbering must
        // also carry a non-empty error for the window to show.
        EXPECT_EQ(r.numeracion, c.esperado);
        if (!c.esperado) {
            EXPECT_FALSE(r.error.isEmpty());
        }
    }
}

TEST(ReglasGruposSEP, PreviousGroup) {
    // The previous group keeps the two-digit padding ("2013-10" gives "2013-09"). The year's first
    // group and the new-group entry have no previous one and give an empty string.
    EXPECT_EQ(GrupoPrevioSEP(QStringLiteral("2013-03")), QStringLiteral("2013-02"));
    EXPECT_EQ(GrupoPrevioSEP(QStringLiteral("2013-10")), QStringLiteral("2013-09"));
    EXPECT_EQ(GrupoPrevioSEP(QStringLiteral("2013-01")), QString());
    EXPECT_EQ(GrupoPrevioSEP(QStringLiteral("NUEVO GRUPO")), QString());
}

class GruposSEPTest : public test::SepBase {
protected:
    // A stored group of `alumnos` students from `primero` on, blank lines after.
    void grupo(int plantel, int espe, const QString& nombre, const QString& primero, int alumnos) {
        QStringList creds;
        // Filler credentials "OTRO00001", "OTRO00002", … never collide with those from
        // credenciales().
        for (int i = 1; i <= alumnos; ++i) creds << QStringLiteral("OTRO%1").arg(i, 5, 10, QLatin1Char('0'));
        // Every stored student line gets the same start date and schedule, so only credential and
        // control vary between lines.
        test::GrupoGuardado(conn(), plantel, espe, nombre, creds, primero,
                            {{QStringLiteral("bdfini"), QDate(2013, 1, 7)}, {QStringLiteral("bdhora"), QStringLiteral("8 A 10")}});
    }
    // Builds "13" + a four-digit index + "A01"; for example n = 2 gives "130001A01" and
    // "130002A01", the same form other tests type by hand.
    static QStringList credenciales(int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i) out << QStringLiteral("13%1A01").arg(i, 4, 10, QLatin1Char('0'));
        return out;
    }
    // A request that the save accepts unless a test changes it: campus 1, the given specialty,
    // one-year dates, and the operator station for k2013, which the last tests show may form
    // groups.
    SolicitudGrupoSEP solicitud(const QString& elegido, const QStringList& creds, int espe = 1) {
        SolicitudGrupoSEP s;
        s.plantel = 1;
        s.especialidad = espe;
        s.elegido = elegido;
        s.credenciales = creds;
        s.inicio = QDate(2013, 3, 1);
        s.termino = QDate(2014, 3, 1);
        s.elaboracion = k2013;
        // Sixteen characters long; the save keeps only the first eleven, "LUNES 9 A 1", as the
        // first write test checks.
        s.horario = QStringLiteral("LUNES 9 A 11 HRS");
        s.hoy = k2013;
        s.estacion = estacionOperador(k2013);
        return s;
    }
    // Every row of the campus as "group/specialty/line/credential/control".
    QStringList filas(int plantel = 1) {
        QStringList out;
        auto r = conn().query(QStringLiteral("SELECT bdgrup, bdespe, idsep, bdcred, bdcont FROM tmpgensep WHERE bdplan = ? "
                                             "ORDER BY bdgrup, bdespe, idsep"),
                              {plantel});
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out << QStringLiteral("%1/%2/%3/%4/%5")
                       .arg(r.text(QStringLiteral("bdgrup")), r.text(QStringLiteral("bdespe")), r.text(QStringLiteral("idsep")),
                            r.text(QStringLiteral("bdcred")), r.text(QStringLiteral("bdcont")));
        return out;
    }
};
// Registers the TEST_P cases below with the fixture; conn().isPg() inside them tells the
// PostgreSQL run apart.
KELBA_DB_TEST_SUITE(GruposSEPTest);

TEST_P(GruposSEPTest, ThreeStudentsContinueAfterThePreviousGroupAndBlankLinesCarryOnlyTheirKey) {
    // Specialty 3's 2013-02 must be ignored as the previous group, because numbering looks at the
    // chosen group's own specialty.
    grupo(1, 3, QStringLiteral("2013-02"), QStringLiteral("13345678A0031"), 10);  // another specialty
    grupo(1, 1, QStringLiteral("2013-03"), QStringLiteral("13345678A0041"), 2);
    grupo(1, 1, QStringLiteral("2013-04"), QStringLiteral("13345678A0060"), 1);

    // Rewriting 2013-03, which starts at 0041, with three students keeps 41. Its lines get 0041,
    // 0042 and 0043, and 2013-04 from 0060 stays untouched.
    const auto s = solicitud(QStringLiteral("2013-03"), credenciales(3));
    // The round-trip counter bounds the whole rewrite on PostgreSQL to two trips, so the 25 lines
    // must be sent together rather than one by one.
    const qint64 antes = conn().roundTrips();
    const auto r = GrabarGrupoSEP(conn(), s);
    ASSERT_TRUE(r.grabado) << r.error.toStdString();
    if (conn().isPg()) {
        EXPECT_LE(conn().roundTrips() - antes, 2);
    }
    EXPECT_EQ(r.numeracion, numeracion(41, "13345678A", "2013-03"));

    const auto lineas = LineasGrupoSEP(conn(), 1, 1, QStringLiteral("2013-03"));
    ASSERT_EQ(lineas.size(), 25);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lineas[i].linea, i + 1);
        EXPECT_EQ(lineas[i].credencial, credenciales(3)[i]);
        EXPECT_EQ(lineas[i].control, QStringLiteral("13345678A004%1").arg(i + 1));
        EXPECT_EQ(lineas[i].inicio, QDate(2013, 3, 1));
        EXPECT_EQ(lineas[i].termino, QDate(2014, 3, 1));
        EXPECT_EQ(lineas[i].elaboracion, k2013);
        EXPECT_EQ(lineas[i].horario, QStringLiteral("LUNES 9 A 1"));  // eleven characters
    }
    EXPECT_EQ(conn().scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM tmpgensep WHERE bdplan = 1 AND bdespe = 1 AND bdgrup = '2013-03' AND idsep > 3 "
                  "AND bdcred IS NULL AND bdcont IS NULL AND bdfini IS NULL AND bdffin IS NULL AND bdfela IS NULL "
                  "AND bdhora IS NULL")).toInt(),
              22);
}

TEST_P(GruposSEPTest, TwentyFiveStudentsLeaveNoBlankLineAndATwentySixthIsRefused) {
    grupo(1, 1, QStringLiteral("2013-01"), QStringLiteral("13345678A0001"), 4);
    const QStringList antes = filas();
    // Twenty-six students exceed the 25 lines of a group. The refusal happens before any write, as
    // the unchanged snapshot shows.
    const auto r26 = GrabarGrupoSEP(conn(), solicitud(kNuevoGrupoSEP, credenciales(26)));
    EXPECT_FALSE(r26.grabado);
    EXPECT_EQ(r26.error, QStringLiteral("NO SELECCIONAR MAS DE 25 REGISTROS O ALUMNOS CON GRUPO ASIGNADO"));
    EXPECT_EQ(filas(), antes);

    const auto r = GrabarGrupoSEP(conn(), solicitud(kNuevoGrupoSEP, credenciales(25)));
    ASSERT_TRUE(r.grabado) << r.error.toStdString();
    EXPECT_EQ(r.numeracion, numeracion(5, "13345678A", "2013-02"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM tmpgensep WHERE bdgrup = '2013-02' AND bdcont IS NOT NULL"))
                  .toInt(),
              25);
}

TEST_P(GruposSEPTest, ANewGroupContinuesAfterTheHighestOfAnySpecialtyAndBlankLinesNeverCount) {
    grupo(1, 1, QStringLiteral("2013-03"), QStringLiteral("13345678A0041"), 3);
    // Specialty 3's group from 0070 with six students ends at 0075; its 19 blank lines have no
    // control number and do not count. Campus 2's 0900 is another campus and is ignored. The
    // highest is therefore 0075, and the new specialty-1 group is 76, named after its own
    // specialty's 2013-03.
    grupo(1, 3, QStringLiteral("2013-01"), QStringLiteral("13345678A0070"), 6);  // up to 0075, 19 blank lines
    grupo(2, 1, QStringLiteral("2013-09"), QStringLiteral("13345678A0900"), 2);  // another campus
    const auto r = GrabarGrupoSEP(conn(), solicitud(kNuevoGrupoSEP, credenciales(2)));
    ASSERT_TRUE(r.grabado) << r.error.toStdString();
    EXPECT_EQ(r.numeracion, numeracion(76, "13345678A", "2013-04"));
}

TEST_P(GruposSEPTest, ManualEntryAndTheChangeOfYear) {
    auto m = solicitud({}, credenciales(7), 3);
    m.manual = true;
    m.control = QStringLiteral("12345678A0100");
    m.numeroGrupo = QStringLiteral("7");
    const auto r = GrabarGrupoSEP(conn(), m);
    ASSERT_TRUE(r.grabado) << r.error.toStdString();
    // The seventh line, index 6, is 0100 + 6 = 0106 within the typed group 2013-07 of specialty 3.
    EXPECT_EQ(LineasGrupoSEP(conn(), 1, 3, QStringLiteral("2013-07")).value(6).control, QStringLiteral("12345678A0106"));

    // Clears the table so that the 2012 group is the campus's only and highest number for the
    // change of year.
    conn().exec(QStringLiteral("DELETE FROM tmpgensep"));
    // Eleven students from 0340 end at 0350, still in 2012. The 2013 group restarts at 0001 with
    // "13" in the prefix.
    grupo(1, 1, QStringLiteral("2012-14"), QStringLiteral("12345678A0340"), 11);  // up to 0350
    const auto y = GrabarGrupoSEP(conn(), solicitud(kNuevoGrupoSEP, credenciales(1)));
    ASSERT_TRUE(y.grabado) << y.error.toStdString();
    EXPECT_EQ(LineasGrupoSEP(conn(), 1, 1, QStringLiteral("2013-01")).value(0).control, QStringLiteral("13345678A0001"));
}

TEST_P(GruposSEPTest, AStudentChosenTwiceTakesOneLine) {
    grupo(1, 1, QStringLiteral("2013-01"), QStringLiteral("13345678A0001"), 1);
    // " 130001a01 " differs only by spaces and case. It is counted once, so two students are saved
    // and the repeat does not take a line.
    const auto r = GrabarGrupoSEP(conn(), solicitud(kNuevoGrupoSEP, {QStringLiteral("130001A01"), QStringLiteral(" 130001a01 "),
                                                                     QStringLiteral("130002A01")}));
    ASSERT_TRUE(r.grabado) << r.error.toStdString();
    EXPECT_EQ(r.alumnos, 2);
    const auto l = LineasGrupoSEP(conn(), 1, 1, QStringLiteral("2013-02"));
    EXPECT_EQ(l.value(1).credencial, QStringLiteral("130002A01"));
    EXPECT_EQ(l.value(1).control, QStringLiteral("13345678A0003"));
    EXPECT_TRUE(l.value(2).credencial.isEmpty());
}

TEST_P(GruposSEPTest, ARewriteIntoAnotherGroupsNumbersIsRefusedNamingItAndChangesNothing) {
    // The stored lines are 2013-01 with 0001 to 0003, 2013-02 with 0004 and 0005, and specialty
    // 3's 2013-03 with 0006 and 0007.
    grupo(1, 1, QStringLiteral("2013-01"), QStringLiteral("13345678A0001"), 3);
    grupo(1, 1, QStringLiteral("2013-02"), QStringLiteral("13345678A0004"), 2);
    grupo(1, 3, QStringLiteral("2013-03"), QStringLiteral("13345678A0006"), 2);
    const QStringList antes = filas();
    // Three students in 2013-02 would need 0004 to 0006, and 0006 already belongs to 2013-03 of
    // specialty 3. The message names that group, that specialty's name and the clashing control.
    const auto r = GrabarGrupoSEP(conn(), solicitud(QStringLiteral("2013-02"), credenciales(3)));
    EXPECT_FALSE(r.grabado);
    EXPECT_TRUE(r.error.contains(QStringLiteral("2013-03"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("BELLEZA"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("13345678A0006"))) << r.error.toStdString();
    EXPECT_EQ(filas(), antes);
    // Rewritten with as many students as it holds, it fits.
    EXPECT_TRUE(GrabarGrupoSEP(conn(), solicitud(QStringLiteral("2013-02"), credenciales(2))).grabado);
}

TEST_P(GruposSEPTest, AFailureMidRewriteLeavesTheGroupAsItWas) {
    grupo(1, 1, QStringLiteral("2013-01"), QStringLiteral("13345678A0001"), 3);
    grupo(1, 1, QStringLiteral("2013-02"), QStringLiteral("13345678A0004"), 3);
    const QStringList antes = filas();
    QStringList creds = credenciales(2);
    // The first two lines are valid. The third makes the database throw partway through the
    // rewrite, so the group's old lines must come back when the transaction is undone.
    creds << QStringLiteral("1234567890");  // longer than the credential column
    // Such a failure reaches the caller as a db::DbError and not as a refused result. The checks
    // after it show that no transaction is left open and that the rows are as before.
    EXPECT_THROW(GrabarGrupoSEP(conn(), solicitud(QStringLiteral("2013-02"), creds)), db::DbError);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(filas(), antes);
}

TEST_P(GruposSEPTest, ASequencePast9999IsRefused) {
    // Eight students from 9990 end at 9997. Three more would need 9998 to 10000, which no longer
    // fits four digits; two more end exactly at 9999 and are accepted.
    grupo(1, 1, QStringLiteral("2013-01"), QStringLiteral("13345678A9990"), 8);  // up to 9997
    const QStringList antes = filas();
    const auto r = GrabarGrupoSEP(conn(), solicitud(kNuevoGrupoSEP, credenciales(3)));
    EXPECT_FALSE(r.grabado);
    EXPECT_TRUE(r.error.contains(QStringLiteral("9999"))) << r.error.toStdString();
    EXPECT_EQ(filas(), antes);
    EXPECT_TRUE(GrabarGrupoSEP(conn(), solicitud(kNuevoGrupoSEP, credenciales(2))).grabado);
}

TEST_P(GruposSEPTest, TheGroupListIsNewestFirstByYearAndNumberAndOfTheCampusOnly) {
    // All groups are blank (zero students), so only their names matter here. The list must order
    // by year, then by number read as a number: 100 before 10 before 09, and 2012-140 before
    // 2012-14.
    for (const char* g : {"2012-14", "2013-01", "2013-09", "2013-10", "2013-100", "2012-140"})
        grupo(1, 2, QString::fromLatin1(g), QStringLiteral("13345678A0001"), 0);
    grupo(1, 1, QStringLiteral("2013-11"), QStringLiteral("13345678A0001"), 0);
    grupo(2, 2, QStringLiteral("2013-12"), QStringLiteral("13345678A0001"), 0);
    EXPECT_EQ(GruposSEP(conn(), 1, 2),
              (QStringList{QStringLiteral("2013-100"), QStringLiteral("2013-10"), QStringLiteral("2013-09"),
                           QStringLiteral("2013-01"), QStringLiteral("2012-140"), QStringLiteral("2012-14")}));
    // Campus 1 holds only blank lines and therefore no control number. One student line in campus
    // 2 is enough to report controls there.
    EXPECT_FALSE(HayControlesSEP(conn(), 1));
    grupo(2, 3, QStringLiteral("2013-01"), QStringLiteral("13345678A0001"), 1);
    EXPECT_TRUE(HayControlesSEP(conn(), 2));
}

TEST_P(GruposSEPTest, ThePayersAreReadInOneFlightAndGroupedByCredentialInMemory) {
    // A student created with a bdscom value of its own; its payment 212 is absent from the result.
    const QString sinEstatus = QStringLiteral("250301A02");
    test::alumno(conn(), {sinEstatus, 1, QStringLiteral("EVA"), QStringLiteral("PAZ"), QStringLiteral("LUNA"), {},
                    {{QStringLiteral("bdscom"), 9}}});
    // The arguments read as credential, instalment, amount, extra columns and folio. Payments 209
    // (cancelled), 211 (another area) and 213 (campus 2) do not make kAna a campus-1 payer, and
    // 210 is a second instalment.
    pagoPrevio(kAna, 1, 400, {}, 201);
    pagoPrevio(kAna, 1, 400, {}, 205);  // a second live first instalment: listed twice
    pagoPrevio(kAna, 1, 400, {{QStringLiteral("bdcanc"), 1}}, 209);
    pagoPrevio(kAna, 2, 300, {}, 210);
    pagoPrevio(kAna, 1, 400, {{QStringLiteral("bdarea"), QStringLiteral("com")}}, 211);
    pagoPrevio(sinEstatus, 1, 400, {}, 212);
    pagoPrevio(kLuis, 1, 400, {{QStringLiteral("bdplan"), 2}}, 213);
    // Folio 7 is live and folio 8 is cancelled; only 7 reaches kAna's justifications.
    for (const auto& [folio, canc] : QList<QPair<int, int>>{{7, 0}, {8, 1}})
        test::insertar(conn(), QStringLiteral("justificasep"),
                       {{QStringLiteral("bdfoli"), folio}, {QStringLiteral("bdfjus"), kHoy}, {QStringLiteral("bdfant"), kHoy},
                        {QStringLiteral("bdconc"), QStringLiteral("BECA")}, {QStringLiteral("bdarea"), QStringLiteral("com")},
                        {QStringLiteral("bdnuco"), 2}, {QStringLiteral("bdimp"), Money::pesos(350).decimal()},
                        {QStringLiteral("bdcred"), kAna}, {QStringLiteral("bdcanc"), canc}, {QStringLiteral("bdplan"), 1}});
    // Each row's week is stored as both folio and bdspag and its year as bdavig. The "X" row is
    // left out, leaving two, newest first: 2025 before week 50 of 2024.
    for (const auto& [anio, semana, come] : QList<std::tuple<int, int, const char*>>{{2024, 50, "C"}, {2025, 3, "C"}, {2025, 4, "X"}})
        test::insertar(conn(), QStringLiteral("cobros"),
                       {{QStringLiteral("bdfoli"), semana}, {QStringLiteral("bdcred"), kAna}, {QStringLiteral("bdplan"), 1},
                        {QStringLiteral("bdcome"), QString::fromLatin1(come)}, {QStringLiteral("bdfcob"), kHoy},
                        {QStringLiteral("bdspag"), semana}, {QStringLiteral("bdavig"), anio}});
    grupo(1, 3, QStringLiteral("2025-01"), QStringLiteral("25345678A0001"), 0);
    // At this point 2025-01 is the only group, so this puts kAna on its first line as a
    // specialty-3 student.
    conn().exec(QStringLiteral("UPDATE tmpgensep SET bdcred = ?, bdcont = '25345678A0001' WHERE idsep = 1"), {kAna});
    grupo(1, 1, QStringLiteral("2025-09"), QStringLiteral("25345678A0002"), 0);
    // kAna is also placed in specialty 1's 2025-09. The specialty-3 query must still report
    // 2025-01.
    conn().exec(QStringLiteral("UPDATE tmpgensep SET bdcred = ?, bdcont = '25345678A0002' WHERE idsep = 1 AND bdespe = 1"),
                {kAna});

    const qint64 antes = conn().roundTrips();
    const auto p = PagadoresGrupoSEP(conn(), 1, 3);
    if (conn().isPg()) {
        // Payments, justifications, collections and groups come back in at most five trips on
        // PostgreSQL, however many payers there are.
        EXPECT_LE(conn().roundTrips() - antes, 5);
    }
    ASSERT_EQ(p.size(), 2);
    // There is one entry per live first instalment, with the higher folio first. Each entry
    // carries all of the credential's campus-1 payments 201, 205 and 210, with 209 and 211
    // excluded.
    EXPECT_EQ(p[0].folio, 205);
    EXPECT_EQ(p[1].folio, 201);
    for (const auto& x : p) {
        EXPECT_EQ(x.credencial, kAna);
        EXPECT_EQ(x.grupo, QStringLiteral("2025-01"));
        EXPECT_EQ(x.estatus, QStringLiteral("ALTA"));
        QList<qint64> pagos;
        for (const auto& y : x.pagos) pagos << y.folio;
        EXPECT_EQ(pagos, (QList<qint64>{201, 205, 210}));
        ASSERT_EQ(x.justificaciones.size(), 1);
        EXPECT_EQ(x.justificaciones[0].folio, 7);
        ASSERT_EQ(x.cobros.size(), 2);
        EXPECT_EQ(x.cobros[0].anio, 2025);
        EXPECT_EQ(x.cobros[1].semana, 50);
    }
    // In campus 2 only kLuis's payment 213 counts. He has no group line and no justification
    // there, so those come back empty.
    const auto otro = PagadoresGrupoSEP(conn(), 2, 3);  // the other campus's payer only
    ASSERT_EQ(otro.size(), 1);
    EXPECT_EQ(otro[0].folio, 213);
    EXPECT_TRUE(otro[0].grupo.isEmpty());
    EXPECT_TRUE(otro[0].justificaciones.empty());
}

// A campus with more than 100 groups in a year: 2013-100 is the newest, a new
// group is 2013-101, and no stored group is rewritten by a new one.
TEST_P(GruposSEPTest, PastNinetyNineANewGroupFollowsTheHighestNumberAndOverwritesNone) {
    QList<db::Statement> filasGrupos;
    // One line per group, numbered 1 to 100 with controls 0001 to 0100, sent in one batch to keep
    // the setup fast.
    for (int g = 1; g <= 100; ++g)
        filasGrupos << db::Statement{
            QStringLiteral("INSERT INTO tmpgensep (idsep, bdcred, bdplan, bdcont, bdgrup, bdespe) VALUES (1, ?, 1, ?, ?, 1)"),
            {QStringLiteral("OTRO%1").arg(g, 5, 10, QLatin1Char('0')), QStringLiteral("13345678A%1").arg(g, 4, 10, QLatin1Char('0')),
             NombreGrupoSEP(2013, g)}};
    conn().batch(filasGrupos);
    EXPECT_EQ(GruposSEP(conn(), 1, 1).mid(0, 3),
              (QStringList{QStringLiteral("2013-100"), QStringLiteral("2013-99"), QStringLiteral("2013-98")}));
    const QStringList antes = filas();

    // The campus's highest is 0100, so the sequence is 101. The newest group is 2013-100, so the
    // name is 2013-101, and a second new group follows as 2013-102.
    const auto r = GrabarGrupoSEP(conn(), solicitud(kNuevoGrupoSEP, credenciales(2)));
    ASSERT_TRUE(r.grabado) << r.error.toStdString();
    EXPECT_EQ(r.numeracion, numeracion(101, "13345678A", "2013-101"));
    const auto r2 = GrabarGrupoSEP(conn(), solicitud(kNuevoGrupoSEP, credenciales(1)));
    ASSERT_TRUE(r2.grabado) << r2.error.toStdString();
    EXPECT_EQ(r2.numeracion.grupo, QStringLiteral("2013-102"));
    // Every earlier line is still there, the new groups' beside them.
    QStringList despues = filas();
    // removeOne consumes each earlier row once, so a rewritten or lost row fails here. What
    // remains must be exactly the two new groups' 25 lines each.
    for (const QString& f : antes) EXPECT_TRUE(despues.removeOne(f)) << f.toStdString();
    EXPECT_EQ(despues.size(), 2 * kLineasGrupoSEP);
}

// Two workstations create a new group of the same specialty at the same
// moment, each from the list its window read: each gets a group of its own,
// named and numbered under the table's lock after the other's.
TEST_P(GruposSEPTest, TwoWorkstationsCreatingANewGroupAtOnceGetTwoGroups) {
    grupo(1, 1, QStringLiteral("2013-01"), QStringLiteral("13345678A0001"), 3);
    QList<SolicitudGrupoSEP> pedidos{solicitud(kNuevoGrupoSEP, {QStringLiteral("130001A01"), QStringLiteral("130002A01")}),
                                     solicitud(kNuevoGrupoSEP, {QStringLiteral("130003A01")})};
    QList<ResultadoGrupoSEP> resultados(2);
    QStringList errores(2);
    std::atomic<int> listos{0};
    std::vector<std::thread> estaciones;
    // A five-second lock wait lets the second save wait for the first's lock rather than fail at
    // once.
    db::ConnectionSettings ajustes = settings();
    ajustes.lockWaitMs = 5000;
    for (int i = 0; i < 2; ++i)
        estaciones.emplace_back([&, i] {
            db::Connection c;  // a connection lives in the thread that opened it
            if (!c.open(ajustes)) {
                errores[i] = QStringLiteral("no abre");
                return;
            }
            ++listos;
            while (listos.load() < 2) std::this_thread::yield();
            try {
                resultados[i] = GrabarGrupoSEP(c, pedidos[i]);
            } catch (const std::exception& e) {
                errores[i] = QString::fromUtf8(e.what());
            }
        });
    for (auto& t : estaciones) t.join();
    // Both slots must still be empty strings: neither thread failed to open or threw.
    EXPECT_EQ(errores, QStringList(2));
    ASSERT_TRUE(resultados[0].grabado) << resultados[0].error.toStdString();
    ASSERT_TRUE(resultados[1].grabado) << resultados[1].error.toStdString();
    // The order in which the threads finish is not fixed, so only the pair of names 2013-02 and
    // 2013-03 is checked.
    EXPECT_EQ(QSet<QString>({resultados[0].numeracion.grupo, resultados[1].numeracion.grupo}),
              QSet<QString>({QStringLiteral("2013-02"), QStringLiteral("2013-03")}));
    for (int i = 0; i < 2; ++i) {
        const auto l = LineasGrupoSEP(conn(), 1, 1, resultados[i].numeracion.grupo);
        ASSERT_EQ(l.size(), kLineasGrupoSEP) << i;
        // The stored credential is the uppercase form of the one requested.
        EXPECT_EQ(l[0].credencial, pedidos[i].credenciales[0].toUpper()) << i;
    }
    // Six control numbers, none twice.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(DISTINCT bdcont) FROM tmpgensep WHERE bdplan = 1")).toInt(), 6);
}

// The save asks the role of the station it is given, whatever window calls
// it: a station the console would not let form groups is refused with the
// window's message, and neither the group nor any other is touched.
TEST_P(GruposSEPTest, AStationThatMayNotFormGroupsIsRefusedAndWritesNothing) {
    grupo(1, 1, QStringLiteral("2013-01"), QStringLiteral("13345678A0001"), 3);
    const QStringList antes = filas();
    const struct {
        const char* quien;
        Estacion estacion;
    } casos[] = {
        {"a coordinator", {.usuario = 27, .puesto = rol::kCoordinador, .plantel = 1}},
        {"the products role", {.usuario = 27, .puesto = rol::kProductos, .plantel = 1}},
        {"the RP attendance role", {.usuario = 27, .puesto = rol::kAsistenciaRP, .plantel = 1}},
        {"an administrator numbered from 400", {.usuario = 400, .puesto = rol::kAdministrador, .plantel = 1}},
        // Employee 0 in role 0: a request whose station was never filled.
        {"a station never filled", {}},
        {"no employee number, whatever the role", {.usuario = 0, .puesto = rol::kCajero, .plantel = 1}},
    };
    // Each station is tried both as a new group and as a typed numbering. The permission check
    // must come before either path, so both give the same message and leave the snapshot
    // unchanged.
    for (const auto& c : casos) {
        for (const bool manual : {false, true}) {
            SCOPED_TRACE(std::string(c.quien) + (manual ? ", typed numbering" : ", a new group"));
            auto s = solicitud(manual ? QStringLiteral("2013-01") : kNuevoGrupoSEP, credenciales(2));
            s.estacion = c.estacion;
            s.manual = manual;
            s.control = QStringLiteral("13345678A0050");
            s.numeroGrupo = QStringLiteral("5");
            const auto r = GrabarGrupoSEP(conn(), s);
            EXPECT_FALSE(r.grabado);
            EXPECT_EQ(r.error, kSinPermisoGruposSEP);
            EXPECT_EQ(filas(), antes);
        }
    }
    // The same request from a station that may form groups is written.
    EXPECT_TRUE(GrabarGrupoSEP(conn(), solicitud(kNuevoGrupoSEP, credenciales(2))).grabado);
}

// A typed group number names a new group unless it is the group the list
// showed: a stored group of another name is refused, saying so.
TEST_P(GruposSEPTest, AManualEntryNamingAStoredGroupIsRefusedUnlessItIsTheChosenOne) {
    grupo(1, 3, QStringLiteral("2013-07"), QStringLiteral("12345678A0100"), 2);
    grupo(1, 1, QStringLiteral("2013-08"), QStringLiteral("12345678A0200"), 2);  // another specialty's 08
    const QStringList antes = filas();
    // Specialty 3, with group "7" typed and no group chosen in the list, makes "2013-07" a new
    // group. It already exists in specialty 3, so the save is refused naming it.
    auto m = solicitud({}, credenciales(3), 3);
    m.manual = true;
    m.control = QStringLiteral("12345678A0300");
    m.numeroGrupo = QStringLiteral("7");
    const auto r = GrabarGrupoSEP(conn(), m);
    EXPECT_FALSE(r.grabado);
    EXPECT_EQ(r.error, QStringLiteral("EL GRUPO 2013-07 DE BELLEZA YA EXISTE EN EL PLANTEL: EL GRUPO NO SE GRABÓ"));
    EXPECT_EQ(filas(), antes);
    // Chosen in the list, it is rewritten; 08 is free in this specialty.
    m.elegido = QStringLiteral("2013-07");
    EXPECT_TRUE(GrabarGrupoSEP(conn(), m).grabado);
    m.elegido.clear();
    m.control = QStringLiteral("12345678A0400");
    m.numeroGrupo = QStringLiteral("8");
    // Group 8 is free in specialty 3, although specialty 1 has a 2013-08. Specialty 1's first line
    // keeping 0200 shows that its group was not touched.
    EXPECT_TRUE(GrabarGrupoSEP(conn(), m).grabado);
    EXPECT_EQ(LineasGrupoSEP(conn(), 1, 1, QStringLiteral("2013-08")).value(0).control, QStringLiteral("12345678A0200"));
}
