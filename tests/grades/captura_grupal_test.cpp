// The weekly grouped grades: the closing week's copy of the budget history
// (merged rows, career filters, one transaction, nothing written for a week
// that is not in a calendar), the order of the two weeks, the recording of
// each committed grade (recorded, replaced, removed, read back), the grade
// cell's limits, the window's steps and its report.
#include "calificaciones_fixture.h"
#include "grades/boletas_grupales.h"
#include "grades/captura_grupal.h"
#include "grades/frmrptReporteAgrupadoCalificaciones.h"
#include "server/procedimientos.h"
#include "session/settings.h"
#include "support/escuela.h"
#include "support/visor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::grades;

// Fixture for the grouped grade capture. SetUp seeds two calendars, a beauty module and teacher,
// the '2024-10' week row and six history rows, and puts the session at week 10. TearDown puts back
// the settings that SetUp copied. Every test reads its work rows by kClave.
class CapturaGrupalTest : public test::CalificacionesBase {
protected:
    // Employee 500 at CAJA-1: only a "." of the name would become "_".
    static inline const QString kClave = QStringLiteral("IDX500_CAJA-1");
    // Group label the tests expect for the history rows with schedule 5, module 2 (COLORIMETRIA)
    // and teacher 41 (SOFIA ESTILISTA), in the form "schedule / module / teacher".
    static inline const QString kGrupoBeza = QStringLiteral("LUN-VIE 08:00-10:00 / COLORIMETRIA / SOFIA ESTILISTA");
    // Group label the tests expect for Ana's computing row, which has module 7, teacher 11 and
    // career 1.
    static inline const QString kGrupoCompu = QStringLiteral("LUN-VIE 08:00-10:00 / WINDOWS / ROBERTO DIAZ");

    // Returns before seeding when the base skipped or failed, so a skipped backend writes nothing.
    // The settings are copied before carpetaReportes changes so TearDown can restore them. Each
    // calendar has 52 weeks. 2024 starts 2024-01-01, so week 10 starts 63 days later on
    // 2024-03-04, matching the inserted week row, and week 8 starts on 2024-02-19. The 2025
    // calendar starts 2024-12-30.
    void SetUp() override {
        CalificacionesBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        guardados_ = ajustes();
        // The report folder comes from the source tree so the window test can open the real
        // report.
        ajustes().carpetaReportes = qEnvironmentVariable("KELBA_SOURCE_DIR") + QStringLiteral("/reportes");
        test::semanas(conn(), 2024, QDate(2024, 1, 1), 52);
        test::semanas(conn(), 2025, QDate(2024, 12, 30), 52);
        // Module 2 belongs to career 30, and teacher 41 is the one whose name ends kGrupoBeza. The
        // week row '2024-10' gives the copy its dates, 2024-03-04 to 2024-03-10.
        conn().execScript(QStringLiteral(
            "INSERT INTO Modulos2 (bdNo, bdModulo, bdCarrera) VALUES (2, 'COLORIMETRIA', 30);"
            "INSERT INTO personal (bdno, bdnomb, bdpues, bdplan, bdstat, bdtitu) VALUES (41, 'SOFIA ESTILISTA', 15, 1, 1, '');"
            "INSERT INTO PresupuestoBellezaHistoricoSemanas (semanaAnio, anio, semana, FechaInicial, FechaFinal) VALUES "
            "('2024-10', 2024, 10, '2024-03-04', '2024-03-10');"));
        // Ana twice in the beauty group (one row graded 7), Luis twice with
        // two tuitions, Ana in a computing group, a student of campus 2.
        historia(kAna, 5, 2, 41, 150, QVariant(), 0);
        historia(kAna, 5, 2, 41, 150, 7, 0);
        historia(kLuis, 5, 2, 41, 150, QVariant(), 0);
        historia(kLuis, 5, 2, 41, 200, QVariant(), 0);
        historia(kAna, 5, 7, 11, 150, QVariant(), 1);
        // Campus 2 row: it is never copied by the campus-1 queries. With all careers this leaves 4
        // work rows: Ana's merged beauty row, Luis's two tuitions and Ana's computing row.
        historia(kSinFicha, 5, 2, 41, 150, QVariant(), 0, 2);
        // Week 10 and a date inside it (Mar 4–10), as the window would find them at start.
        sesion().intSemanaActual = 10;
        sesion().datFechaActual = QDate(2024, 3, 8);
    }
    // Restores only what SetUp saved, mirroring its skip check.
    void TearDown() override {
        if (!IsSkipped()) ajustes() = guardados_;
        CalificacionesBase::TearDown();
    }
    // Adds one history row to week '2024-10'. The bound values follow the column list in order. An
    // invalid QVariant for cali stores a NULL grade, and plantel defaults to campus 1.
    void historia(const QString& cred, int horario, int modulo, int profesor, int cole, const QVariant& cali, int carrera,
                  int plantel = 1) {
        conn().exec(QStringLiteral("INSERT INTO PresupuestoBellezaHistorico (semanaAnio, Plantel, bdHBeza, bdModBeza, "
                                   "bdProfBeza, bdcred, bdcole, Calificacion, Carrera) VALUES ('2024-10', ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {plantel, horario, modulo, profesor, cred, cole, cali, carrera});
    }
    // Runs a scalar query and reads the first value as an int. Used both for counts and for
    // reading a single number.
    int contar(const QString& sql, const QVariantList& v = {}) { return conn().scalar(sql, v).toInt(); }
    // IDPrimario of this key's work row for a credential, career and tuition. A missing row gives
    // a null scalar, which converts to 0.
    qint64 fila(const QString& cred, int carrera, int cole = 150) {
        return conn()
            .scalar(QStringLiteral("SELECT IDPrimario FROM TmpCalificacionesGrupales WHERE usuario = ? AND bdcred = ? "
                                   "AND Carrera = ? AND bdcole = ?"),
                    {kClave, cred, carrera, cole})
            .toLongLong();
    }
    // Administrator 500 at CAJA-1, the same employee and workstation that kClave names.
    Estacion operador() const {
        return {.usuario = 500, .puesto = rol::kAdministrador, .pc = QStringLiteral("CAJA-1"), .ip = QStringLiteral("10.0.0.7")};
    }
    // Copy of the settings taken before SetUp changed the report folder.
    Ajustes guardados_;
};

// Runs every TEST_P once per database backend. The round-trip bounds are only asserted where
// isPg() holds.
KELBA_DB_TEST_SUITE(CapturaGrupalTest);

// Copies week 10 for all careers and checks the merging of equal rows, the dates, the group list
// and the selection row.
TEST_P(CapturaGrupalTest, TheClosingWeekMergesEqualRowsAndIsTwoRoundTrips) {
    const qint64 antes = conn().roundTrips();
    const ConsultaCierre r = ConsultarSemanaCierre(conn(), kClave, 1, 2024, 10, FiltroCarrera::Todas);
    // The week, then the work rows replaced and the groups read with the commit.
    if (isPg()) {
        EXPECT_LE(conn().roundTrips() - antes, 2);
    }
    // The week's first day comes from the calendar row for 2024 week 10.
    EXPECT_EQ(r.semana.inicio, QDate(2024, 3, 4));
    EXPECT_EQ(r.grupos, (QStringList{kGrupoBeza, kGrupoCompu}));
    // 4 rows: Ana's two equal beauty rows become one, Luis keeps two, plus Ana's computing row.
    // The campus-2 row is left out.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TmpCalificacionesGrupales WHERE usuario = ?"), {kClave}), 4);
    // Ana's two equal rows: one, with the highest Id and grade.
    const db::Recordset ana = conn().query(
        QStringLiteral("SELECT ID, Calificacion, bdfeci, bdfecf, bdhora, bdModulo, Profesor, bdapat FROM TmpCalificacionesGrupales "
                       "WHERE usuario = ? AND bdcred = ? AND Carrera = 0"),
        {kClave, kAna});
    // Ana's two beauty history rows differ only in grade, so a single work row stands for both.
    ASSERT_EQ(ana.recordCount(), 1);
    EXPECT_EQ(ana.value(0, 0).toLongLong(),
              conn().scalar(QStringLiteral("SELECT MAX(Id) FROM PresupuestoBellezaHistorico WHERE bdcred = ? AND Carrera = 0"), {kAna})
                  .toLongLong());
    EXPECT_EQ(CalificacionDeValor(ana.value(0, 1))->texto(), QStringLiteral("7.0"));
    // bdfeci and bdfecf carry the closing week's first and last day.
    EXPECT_EQ(ana.value(0, 2).toDate(), QDate(2024, 3, 4));
    EXPECT_EQ(ana.value(0, 3).toDate(), QDate(2024, 3, 10));
    EXPECT_EQ(ana.value(0, 5).toString(), QStringLiteral("COLORIMETRIA"));
    // Luis with another tuition: two rows.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TmpCalificacionesGrupales WHERE usuario = ? AND bdcred = ?"),
                     {kClave, kLuis}),
              2);
    // Three rows in the beauty group: Ana once and Luis once per tuition.
    EXPECT_EQ(AlumnosGrupo(conn(), kClave, kGrupoBeza).size(), 3);
    // One selection row per key records the campus, week, year and dates that the report reads.
    const db::Recordset sel = conn().query(
        QStringLiteral("SELECT plantel, semana, aniovigencia, FechaInicial, FechaFinal FROM rptUsersBalance WHERE Usuario = ?"),
        {kClave});
    ASSERT_EQ(sel.recordCount(), 1);
    EXPECT_EQ(sel.value(0, 1).toInt(), 10);
    EXPECT_EQ(sel.value(0, 2).toInt(), 2024);
    EXPECT_EQ(sel.value(0, 4).toDate(), QDate(2024, 3, 10));
}

// Each career filter replaces the key's work rows with that career's rows only and lists only its
// groups.
TEST_P(CapturaGrupalTest, TheCareerFiltersCopyAndListTheirCareerOnly) {
    ConsultaCierre r = ConsultarSemanaCierre(conn(), kClave, 1, 2024, 10, FiltroCarrera::Belleza);
    EXPECT_EQ(r.grupos, QStringList{kGrupoBeza});
    // With the beauty filter: Ana's merged row plus Luis's two = 3.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TmpCalificacionesGrupales WHERE usuario = ?"), {kClave}), 3);
    // The list follows the filter in force; the work rows wait for a query.
    EXPECT_EQ(GruposSemana(conn(), kClave, FiltroCarrera::Todas), (QStringList{kGrupoBeza, kGrupoCompu}));
    // The computing rows were not copied under the beauty filter, even though the unfiltered group
    // list names the group.
    EXPECT_TRUE(AlumnosGrupo(conn(), kClave, kGrupoCompu).isEmpty());
    r = ConsultarSemanaCierre(conn(), kClave, 1, 2024, 10, FiltroCarrera::Computacion);
    EXPECT_EQ(r.grupos, QStringList{kGrupoCompu});
    // Re-querying replaces, not adds: only Ana's computing row is left.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TmpCalificacionesGrupales WHERE usuario = ?"), {kClave}), 1);
}

// Keys built from workstation names that differ only in "." against "_", and a 120-character name,
// must not share work rows or selection rows.
TEST_P(CapturaGrupalTest, WorkstationsWhoseNamesReadAlikeKeepTheirOwnWorkRows) {
    const QString punto = ClaveSeleccionCalif(500, QStringLiteral("CAJA.1"));
    const QString guion = ClaveSeleccionCalif(500, QStringLiteral("CAJA_1"));
    const QString largo = ClaveSeleccionCalif(500, QString(120, QLatin1Char('_')));
    // Different filters per key make any mixing visible in the counts below: 3 beauty rows, 1
    // computing row and 4 for all careers.
    ConsultarSemanaCierre(conn(), punto, 1, 2024, 10, FiltroCarrera::Belleza);
    ConsultarSemanaCierre(conn(), guion, 1, 2024, 10, FiltroCarrera::Computacion);
    // A key as long as the columns take is stored whole.
    EXPECT_EQ(ConsultarSemanaCierre(conn(), largo, 1, 2024, 10, FiltroCarrera::Todas).grupos.size(), 2);
    const QString filas = QStringLiteral("SELECT COUNT(*) FROM TmpCalificacionesGrupales WHERE usuario = ?");
    EXPECT_EQ(contar(filas, {punto}), 3);
    EXPECT_EQ(contar(filas, {guion}), 1);
    EXPECT_EQ(contar(filas, {largo}), 4);
    EXPECT_EQ(AlumnosGrupo(conn(), punto, kGrupoBeza).size(), 3);
    // One selection row per key, so 3 in all.
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM rptUsersBalance WHERE Usuario IN (?, ?, ?)"), {punto, guion, largo}),
              3);
}

// A week first copied for week 10 must survive a refused query. 2099 has no calendar, and week 60
// lies beyond 2024's 52 weeks.
TEST_P(CapturaGrupalTest, AYearWithoutCalendarOrAWeekNotInItWritesNothing) {
    ConsultarSemanaCierre(conn(), kClave, 1, 2024, 10, FiltroCarrera::Todas);
    for (const auto& [anio, semana] : {std::pair{2099, 1}, std::pair{2024, 60}}) {
        try {
            ConsultarSemanaCierre(conn(), kClave, 1, anio, semana, FiltroCarrera::Todas);
            // Reached only if no refusal was thrown.
            ADD_FAILURE() << anio;
        } catch (const CalificacionRechazada& e) {
            EXPECT_EQ(e.texto(), kSemanaNoValida);
        }
        // The starting-week query refuses the same weeks.
        EXPECT_THROW(ConsultarSemanaInicio(conn(), kClave, anio, semana), CalificacionRechazada);
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TmpCalificacionesGrupales WHERE usuario = ?"), {kClave}), 4);
    EXPECT_EQ(contar(QStringLiteral("SELECT semana FROM rptUsersBalance WHERE Usuario = ?"), {kClave}), 10);
    // The refusals leave no transaction open.
    EXPECT_FALSE(conn().inTransaction());
}

// RevisarOrdenSemanas takes the closing year and week, then the starting year and week, as text.
// It returns an empty string when the order is accepted.
TEST_P(CapturaGrupalTest, TheStartingWeekIsNeverAfterTheClosingWeek) {
    struct Caso {
        const char *ac, *sc, *ai, *si;
        QString esperado;
    };
    // 2025/1 starts after 2024/10 by year, and 2024/11 after 2024/10 by week. Equal weeks pass.
    // 2024/50 before 2025/1 passes because the year decides before the week. All-empty fields
    // pass.
    const Caso casos[] = {{"2024", "10", "2025", "1", kAnioMenorCierre},
                          {"2024", "10", "2024", "11", kSemanaMenorCierre},
                          {"2024", "10", "2024", "10", QString()},
                          {"2025", "1", "2024", "50", QString()},
                          {"", "", "", "", QString()}};
    for (const Caso& c : casos)
        EXPECT_EQ(RevisarOrdenSemanas(QString::fromLatin1(c.ac), QString::fromLatin1(c.sc), QString::fromLatin1(c.ai),
                                      QString::fromLatin1(c.si)),
                  c.esperado)
            << c.ac << "/" << c.sc << " " << c.ai << "/" << c.si;
}

// An empty cell means no grade, spaces are trimmed, and only whole numbers 0..10 pass. Decimals,
// letters, negatives and values above 10 all throw kRangoCalificacion.
TEST_P(CapturaGrupalTest, TheGradeCellTakesWholeGradesFromZeroToTen) {
    EXPECT_EQ(LeerCalificacionGrupal(QString()), std::nullopt);
    EXPECT_EQ(LeerCalificacionGrupal(QStringLiteral("0")), 0);
    EXPECT_EQ(LeerCalificacionGrupal(QStringLiteral(" 9 ")), 9);
    EXPECT_EQ(LeerCalificacionGrupal(QStringLiteral("10")), 10);
    for (const char* t : {"11", "99", "100", "9.5", "a", "-1"}) {
        try {
            LeerCalificacionGrupal(QString::fromLatin1(t));
            ADD_FAILURE() << t;
        } catch (const CalificacionRechazada& e) {
            EXPECT_EQ(e.texto(), kRangoCalificacion);
        }
    }
}

// Covers the grade's lifecycle: recorded with a starting week, replaced, read back after a new
// query, then recorded and removed with the closing week's period.
TEST_P(CapturaGrupalTest, AGradeIsRecordedReplacedAndRemovedAndANewQueryReadsItBack) {
    ConsultarSemanaCierre(conn(), kClave, 1, 2024, 10, FiltroCarrera::Todas);
    // Starting week 8 sets the period recorded in CalifBeza, from 2024-02-19 to the closing week's
    // end, 2024-03-10.
    ConsultarSemanaInicio(conn(), kClave, 2024, 8);
    const qint64 id = fila(kAna, 0);
    const auto califBeza = [&] {
        return conn().query(QStringLiteral("SELECT bdcali, bdfini, bdffin, bdclas, bdHBeza, bdProfBeza, bdModBeza FROM CalifBeza "
                                           "WHERE bdcred = ?"),
                            {kAna});
    };
    const auto historico = [&] {
        return conn().query(QStringLiteral("SELECT Calificacion FROM PresupuestoBellezaHistorico WHERE bdcred = ? AND Carrera = 0 "
                                           "ORDER BY Id"),
                            {kAna});
    };
    const qint64 antes = conn().roundTrips();
    // On PostgreSQL a recording costs at most 3 round trips.
    GrabarCalificacionGrupal(conn(), kClave, id, 9, operador());
    if (isPg()) {
        EXPECT_LE(conn().roundTrips() - antes, 3);
    }
    db::Recordset r = califBeza();
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(CalificacionDeValor(r.value(0, 0))->texto(), QStringLiteral("9.0"));
    EXPECT_EQ(r.value(0, 1).toDate(), QDate(2024, 2, 19));  // week 8's first day
    EXPECT_EQ(r.value(0, 2).toDate(), QDate(2024, 3, 10));
    EXPECT_EQ(r.value(0, 3).toString(), QStringLiteral("ORDINARIO"));
    EXPECT_EQ(r.value(0, 5).toInt(), 41);
    // Both history rows merged into Ana's work row receive the grade, not only the one with the
    // kept Id.
    r = historico();
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(CalificacionDeValor(r.value(0, 0))->texto(), QStringLiteral("9.0"));
    EXPECT_EQ(CalificacionDeValor(r.value(1, 0))->texto(), QStringLiteral("9.0"));

    // A second grade for the same period replaces the CalifBeza row instead of adding one.
    GrabarCalificacionGrupal(conn(), kClave, id, 8, operador());
    r = califBeza();
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(CalificacionDeValor(r.value(0, 0))->texto(), QStringLiteral("8.0"));
    // A fresh closing query rebuilds the work rows from history, so the 8 read back comes from
    // PresupuestoBellezaHistorico.
    ConsultarSemanaCierre(conn(), kClave, 1, 2024, 10, FiltroCarrera::Todas);
    const QList<AlumnoGrupal> alumnos = AlumnosGrupo(conn(), kClave, kGrupoBeza);
    ASSERT_FALSE(alumnos.isEmpty());
    EXPECT_EQ(alumnos[0].credencial, kLuis);  // PEREZ before RUIZ
    EXPECT_EQ(alumnos.last().credencial, kAna);
    EXPECT_EQ(alumnos.last().calificacion, 8);

    // Recorded with the closing week's period now; 0 removes it.
    GrabarCalificacionGrupal(conn(), kClave, fila(kAna, 0), 9, operador());
    // Grade 0 removes the CalifBeza row for the 2024-03-04 period and clears both history grades
    // to NULL.
    GrabarCalificacionGrupal(conn(), kClave, fila(kAna, 0), 0, operador());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CalifBeza WHERE bdfini = '2024-03-04'")), 0);
    EXPECT_EQ(califBeza().recordCount(), 1);  // the one of the earlier period stays
    r = historico();
    EXPECT_TRUE(r.value(0, 0).isNull());
    EXPECT_TRUE(r.value(1, 0).isNull());
}

// A career-1 row is recorded in califica with the row's teacher (11) and module (7) as ORDINARIO,
// and writes nothing to CalifBeza.
TEST_P(CapturaGrupalTest, AComputingRowIsRecordedInCalificaAndOnlyItsMergedRowsChange) {
    ConsultarSemanaCierre(conn(), kClave, 1, 2024, 10, FiltroCarrera::Todas);
    GrabarCalificacionGrupal(conn(), kClave, fila(kAna, 1), 10, operador());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM califica WHERE bdcred = ? AND bdpcom = 11 AND bdmodu = 7 "
                                    "AND bdclas = 'ORDINARIO'"),
                     {kAna}),
              1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CalifBeza")), 0);
    // Luis's row of tuition 200 is graded, the one of 150 is not.
    GrabarCalificacionGrupal(conn(), kClave, fila(kLuis, 0, 200), 6, operador());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PresupuestoBellezaHistorico WHERE bdcred = ? AND Calificacion IS NOT NULL"),
                     {kLuis}),
              1);
}

// A recording is refused for a computing teacher's role and for a key that does not own the row.
// Neither refusal leaves a transaction or a CalifBeza row.
TEST_P(CapturaGrupalTest, ARecordingIsRefusedWithoutTheRoleOrItsRow) {
    ConsultarSemanaCierre(conn(), kClave, 1, 2024, 10, FiltroCarrera::Todas);
    EXPECT_THROW(GrabarCalificacionGrupal(conn(), kClave, fila(kAna, 0), 9, {.usuario = 300, .puesto = rol::kMaestroComputacion}),
                 CalificacionRechazada);
    EXPECT_THROW(GrabarCalificacionGrupal(conn(), QStringLiteral("IDX9_OTRA"), fila(kAna, 0), 9, operador()),
                 CalificacionRechazada);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CalifBeza")), 0);
    // By name, as a script of commands calls it.
    server::Parametros p;
    p.agregar({QStringLiteral("Usuario"), server::adVarChar, 150, server::adParamInput, kClave});
    p.agregar({QStringLiteral("IDPrimario"), server::adInteger, 0, server::adParamInput, fila(kAna, 0)});
    p.agregar({QStringLiteral("Calificacion"), server::adVarChar, 2, server::adParamInput, QStringLiteral("9")});
    p.agregar({QStringLiteral("Empleado"), server::adInteger, 0, server::adParamInput, 500});
    p.agregar({QStringLiteral("Puesto"), server::adInteger, 0, server::adParamInput, 900});
    p.agregar({QStringLiteral("Status"), server::adInteger, 0, server::adParamOutput, 0});
    // The procedures must be registered before ejecutarProcedimiento can find
    // sp_GrabarCalificacionGrupal.
    registrarProcedimientosCapturaGrupal();
    server::ejecutarProcedimiento(conn(), QStringLiteral("sp_GrabarCalificacionGrupal"), p);
    EXPECT_EQ(p.valor(QStringLiteral("Status")).toInt(), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CalifBeza")), 1);
}

// A history row whose credential has no student is copied like any other. Recording a grade for it
// is refused with a message naming the credential, and nothing is written.
TEST_P(CapturaGrupalTest, AGradeOfACredentialNoStudentHoldsIsRefusedByNameWithNothingWritten) {
    // A history row of this campus whose credential names no student.
    const QString sinAlumno = QStringLiteral("120601A09");
    historia(sinAlumno, 5, 2, 41, 150, 6, 0);
    ConsultarSemanaCierre(conn(), kClave, 1, 2024, 10, FiltroCarrera::Todas);
    const qint64 id = fila(sinAlumno, 0);
    // The work row exists, so the refusal comes from the student check, not from a missing row.
    ASSERT_NE(id, 0);
    const qint64 antes = conn().roundTrips();
    try {
        GrabarCalificacionGrupal(conn(), kClave, id, 9, operador());
        ADD_FAILURE() << "recorded";
    } catch (const CalificacionRechazada& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("La credencial 120601A09 no corresponde a ningún alumno; no se grabó la "
                                            "calificación."));
    }
    // Refused from the work row's own read: no round trip more.
    if (isPg()) {
        EXPECT_LE(conn().roundTrips() - antes, 2);
    }
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CalifBeza")), 0);
    // Both the history row and the work row keep their earlier 6.0.
    EXPECT_EQ(CalificacionDeValor(conn().scalar(QStringLiteral("SELECT Calificacion FROM PresupuestoBellezaHistorico "
                                                               "WHERE bdcred = ?"),
                                                {sinAlumno}))
                  ->texto(),
              QStringLiteral("6.0"));
    EXPECT_EQ(CalificacionDeValor(conn().scalar(QStringLiteral("SELECT Calificacion FROM TmpCalificacionesGrupales "
                                                               "WHERE IDPrimario = ?"),
                                                {id}))
                  ->texto(),
              QStringLiteral("6.0"));
    // A student's grade of the same group is still recorded.
    GrabarCalificacionGrupal(conn(), kClave, fila(kAna, 0), 9, operador());
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CalifBeza WHERE bdcred = ?"), {kAna}), 1);
    // Removing his grade writes no grade row, so it is not refused.
    GrabarCalificacionGrupal(conn(), kClave, id, 0, operador());
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT Calificacion FROM PresupuestoBellezaHistorico WHERE bdcred = ?"),
                              {sinAlumno})
                    .isNull());
}

// Drives the window. Text2/Text1 are the closing year and week, Text4/Text3 the starting year and
// week. Command2 queries and Command1 opens the report.
TEST_P(CapturaGrupalTest, TheWindowsStepsGridAndReport) {
    frmrptReporteAgrupadoCalificaciones w;
    EXPECT_EQ(w.strIdx(), kClave);
    // The report stays disabled until a query succeeds.
    EXPECT_FALSE(w.Command1->isEnabled());
    // A starting week after the closing week: refused before anything is written.
    w.Text2->setText(QStringLiteral("2024"));
    w.Text1->setText(QStringLiteral("10"));
    w.Text4->setText(QStringLiteral("2025"));
    w.Text3->setText(QStringLiteral("1"));
    // The order check runs before any write, so a single message and no selection row.
    w.Command2_Click();
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, kAnioMenorCierre);
    w.Text4->setText(QStringLiteral("2024"));
    w.Text3->setText(QStringLiteral("11"));
    int k = 13;
    // Enter (key code 13) in the starting-week box runs the same order check.
    w.Text3_KeyPress(k);
    EXPECT_EQ(ui.script.messages.last().text, kSemanaMenorCierre);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM rptUsersBalance")), 0);

    // A year without calendar stops "Consultar" at its first step.
    w.Text2->setText(QStringLiteral("2099"));
    w.Text4->setText(QStringLiteral("2099"));
    w.Text3->setText(QStringLiteral("10"));
    const int avisos = ui.script.messages.size();
    // The order is valid, so the refusal comes from the calendar on the first step, and no work
    // rows are copied.
    w.Command2_Click();
    ASSERT_EQ(ui.script.messages.size(), avisos + 1);
    EXPECT_EQ(ui.script.messages.last().text, kSemanaNoValida);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM TmpCalificacionesGrupales")), 0);

    w.Text2->setText(QStringLiteral("2024"));
    w.Text4->setText(QStringLiteral("2024"));
    w.Text3->setText(QStringLiteral("10"));
    w.Command2_Click();
    // A successful query adds no message, enables the report, shows the starting week's date, and
    // fills the grid with the first group's three students.
    ASSERT_EQ(ui.script.messages.size(), avisos + 1);
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_EQ(w.Label4->text(), FechaSemanaGrupal(QDate(2024, 3, 4)));
    ASSERT_EQ(w.cboGrupo->count(), 2);
    ASSERT_EQ(w.grdBeginsDetails->rowCount(), 3);
    // The grade cell: 9 recorded, 11 refused and the cell shows the grade before.
    const int r = w.grdBeginsDetails->rowCount() - 1;  // Ana
    // Editing the grade column records at once.
    w.grdBeginsDetails->item(r, 4)->setText(QStringLiteral("9"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM CalifBeza WHERE bdcred = ?"), {kAna}), 1);
    // An out-of-range edit is refused, the cell goes back to 9, and the stored grade is unchanged.
    w.grdBeginsDetails->item(r, 4)->setText(QStringLiteral("11"));
    EXPECT_EQ(ui.script.messages.last().text, kRangoCalificacion);
    EXPECT_EQ(w.grdBeginsDetails->item(r, 4)->text(), QStringLiteral("9"));
    EXPECT_EQ(CalificacionDeValor(conn().scalar(QStringLiteral("SELECT bdcali FROM CalifBeza WHERE bdcred = ?"), {kAna}))->texto(),
              QStringLiteral("9.0"));

    // Only the beauty groups with its filter; a closing week without groups empties the list and the grid.
    w.optBeza->setChecked(true);
    // The beauty filter reloads the group list with its one group.
    w.optBeza_Click();
    EXPECT_EQ(w.cboGrupo->count(), 1);
    w.Text1->setText(QStringLiteral("11"));
    w.Text3->setText(QStringLiteral("11"));
    // Week 11 has no history rows, so the list is emptied and disabled and the grid cleared.
    w.Command2_Click();
    EXPECT_EQ(w.cboGrupo->count(), 0);
    EXPECT_FALSE(w.cboGrupo->isEnabled());
    EXPECT_EQ(w.grdBeginsDetails->rowCount(), 0);

    w.Text1->setText(QStringLiteral("10"));
    w.Text3->setText(QStringLiteral("10"));
    w.Command2_Click();
    // VerReporte captures the report the window opens instead of showing it.
    auto v = test::VerReporte(ui.script);
    w.Command1_Click();
    ASSERT_TRUE(v->abierto) << ui.script.messages.last().text.toStdString();
    EXPECT_EQ(v->titulo, QStringLiteral("REPORTE DE CALIFICACIONES"));
    EXPECT_EQ(v->parametros.value(QStringLiteral("UserId")).toString(), kClave);
    EXPECT_EQ(v->parametros.value(QStringLiteral("Plantel")).toInt(), 1);
    EXPECT_EQ(v->parametros.value(QStringLiteral("Details")).toInt(), 1);
    // The report's rows are the three work rows of the beauty group under the current filter.
    EXPECT_EQ(v->filas.size(), 3);
}
