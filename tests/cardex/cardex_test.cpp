// The cardex store: a student's grade history read in one flight with its
// names, the typed new grade, and the correction that writes exactly the row
// shown, once.
#include "cardex/cardex.h"
#include "cardex_fixture.h"

using namespace kelba;
using namespace kelba::cardex;

// Parameterised by KELBA_DB_TEST_SUITE; isPg marks the PostgreSQL runs.
class CardexTest : public test::CardexBase {};
KELBA_DB_TEST_SUITE(CardexTest);

TEST_P(CardexTest, AStudentWithHisEnrolmentPaymentsAndGradesWithTheirNames) {
    // Week 23 carries code CPCI. It sets the first week, 23, but is not among the three weeks
    // counted as paid, while JUSTIF in week 25 sets the last week and is the one justified.
    cobro(kAna, QStringLiteral("CPCI"), 23, 2012);
    cobro(kAna, QStringLiteral("C"), 24, 2012);
    cobro(kAna, QStringLiteral("JUSTIF"), 25, 2012);
    primerPago(kAna, true);
    modulo(kAna, kModulo, QStringLiteral("8.5"), QDate(2012, 11, 5), QDate(2012, 12, 14));
    modulo(kAna, kModuloWord, QStringLiteral("9"), QDate(2012, 6, 4), QDate(2012, 7, 13));
    // A module, teacher and schedule the catalogues lack, and a row without a grade.
    modulo(kAna, 99, QVariant(), QDate(2012, 8, 6), QDate(2012, 9, 14), QStringLiteral("EXTRAORDINARIO"), 77, 88);
    // Another student's grade never shows.
    modulo(kLuis, kModulo, QStringLiteral("6"), QDate(2012, 1, 2), QDate(2012, 2, 10));

    // Spaces and lower case around the credential still find Ana, and the result holds her stored
    // credential, kAna.
    const ConsultaCardex q = LeerCardex(conn(), QStringLiteral(" 120601a01 "));
    ASSERT_TRUE(q.alumno);
    const AlumnoCardex& a = *q.alumno;
    EXPECT_EQ(a.credencial, kAna);
    EXPECT_EQ(a.nombre, QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(a.domicilio, QStringLiteral("AV. VALLARTA 10"));
    EXPECT_EQ(a.telefono, QStringLiteral("33-1111-2222"));
    EXPECT_EQ(a.tutor, QStringLiteral("LUZ SOTO"));
    EXPECT_EQ(a.ciudad, QStringLiteral("ZAPOPAN"));
    EXPECT_EQ(a.carrera, QStringLiteral("COMPUTACION ADMINISTRATIVA"));
    EXPECT_EQ(a.asesor, QStringLiteral("MARTA ASESORA"));
    EXPECT_EQ(a.profesor, QStringLiteral("ROBERTO DIAZ"));
    EXPECT_EQ(a.horario, QStringLiteral("LUN-VIE 08:00-1"));  // its first 15 characters
    // The enrolment date comes from bdfalt and the tuition from bdcole, which CardexBase set to
    // 1350.
    EXPECT_EQ(a.fechaAlta, QDate(2012, 6, 4));
    ASSERT_TRUE(a.colegiatura);
    EXPECT_EQ(*a.colegiatura, Money::pesos(1350));
    EXPECT_EQ(a.pagos.primeraSemana, 23);
    EXPECT_EQ(a.pagos.ultimaSemana, 25);
    EXPECT_EQ(a.pagos.pagadas, 3);  // C, JUSTIF and the settled first payment
    EXPECT_EQ(a.pagos.justificadas, 1);

    ASSERT_EQ(a.calificaciones.size(), 3);  // the earliest start first
    const FilaCardex& word = a.calificaciones[0];
    EXPECT_EQ(word.modulo, kModuloWord);
    EXPECT_EQ(word.nombreModulo, QStringLiteral("WORD XP"));
    EXPECT_EQ(word.calificacion, Calificacion::decimas(90));
    EXPECT_EQ(word.inicio, QDate(2012, 6, 4));
    EXPECT_EQ(word.fin, QDate(2012, 7, 13));
    EXPECT_EQ(word.profesor, kProfesorCompu);
    EXPECT_EQ(word.nombreProfesor, QStringLiteral("ROBERTO DIAZ"));
    EXPECT_EQ(word.clase, QStringLiteral("ORDINARIO"));
    EXPECT_EQ(word.horario, kHorario);
    EXPECT_EQ(word.nombreHorario, QStringLiteral("LUN-VIE 08:00-10:00"));
    // Module 99, teacher 77 and schedule 88 have no catalogue rows, so each name is empty rather
    // than the row being dropped; the NULL grade reads as an empty optional.
    const FilaCardex& sinNombres = a.calificaciones[1];
    EXPECT_EQ(sinNombres.modulo, 99);
    EXPECT_EQ(sinNombres.nombreModulo, QString());
    EXPECT_EQ(sinNombres.nombreProfesor, QString());
    EXPECT_EQ(sinNombres.nombreHorario, QString());
    EXPECT_FALSE(sinNombres.calificacion);
    EXPECT_EQ(a.calificaciones[2].calificacion, Calificacion::decimas(85));

    EXPECT_EQ(q.modulosImpresion,
              (QStringList{QStringLiteral("WORD XP"), QStringLiteral("WINDOWS"), QStringLiteral("POWER POINT"),
                           QStringLiteral("EXCEL")}));
}

// His group and a grade whose teacher stands for none (1) print "NO
// ASIGNADO", never the name of employee 1, whoever he is.
TEST_P(CardexTest, TheTeacherOfNoneIsNamedNoAsignadoNeverEmployeeOne) {
    // Employee 1 now exists with a name, so a plain name lookup would return it; the result must
    // still say NO ASIGNADO.
    test::insertar(conn(), QStringLiteral("personal"),
                   {{QStringLiteral("bdno"), 1}, {QStringLiteral("bdnomb"), QStringLiteral("LAURA PRIMERA EMPLEADA")},
                    {QStringLiteral("bdpues"), 900}, {QStringLiteral("bdplan"), 1}});
    conn().exec(QStringLiteral("UPDATE academia SET bdpcom = 1 WHERE bdcred = ?"), {kAna});
    modulo(kAna, kModulo, QStringLiteral("8"), QDate(2012, 11, 5), QDate(2012, 12, 14), QStringLiteral("ORDINARIO"), 1);
    modulo(kAna, kModuloWord, QStringLiteral("9"), QDate(2012, 6, 4), QDate(2012, 7, 13));

    const ConsultaCardex q = LeerCardex(conn(), kAna);
    ASSERT_TRUE(q.alumno);
    EXPECT_EQ(q.alumno->profesor, QStringLiteral("NO ASIGNADO"));
    ASSERT_EQ(q.alumno->calificaciones.size(), 2);
    // The June Word row comes first by start date, and only the row with teacher 1 gets NO
    // ASIGNADO.
    EXPECT_EQ(q.alumno->calificaciones[0].nombreProfesor, QStringLiteral("ROBERTO DIAZ"));
    EXPECT_EQ(q.alumno->calificaciones[1].profesor, 1);
    EXPECT_EQ(q.alumno->calificaciones[1].nombreProfesor, QStringLiteral("NO ASIGNADO"));
}

TEST_P(CardexTest, AStudentWithoutEnrolmentOrPaymentsShowsThemEmpty) {
    // This student has a name but no enrolment, payments or grades, as the empty fields below
    // show.
    const ConsultaCardex q = LeerCardex(conn(), kSinFicha);
    ASSERT_TRUE(q.alumno);
    EXPECT_EQ(q.alumno->nombre, QStringLiteral("GOMEZ RIOS EVA"));
    EXPECT_EQ(q.alumno->carrera, QString());
    EXPECT_EQ(q.alumno->profesor, QString());
    EXPECT_FALSE(q.alumno->fechaAlta.isValid());
    EXPECT_FALSE(q.alumno->colegiatura);
    // The first paid week is an optional and is absent here, while the count of paid weeks is
    // zero.
    EXPECT_FALSE(q.alumno->pagos.primeraSemana);
    EXPECT_EQ(q.alumno->pagos.pagadas, 0);
    EXPECT_TRUE(q.alumno->calificaciones.isEmpty());
    // An unknown credential yields no student, not an error.
    EXPECT_FALSE(LeerCardex(conn(), QStringLiteral("999999Z99")).alumno);
}

TEST_P(CardexTest, TheLookupOfFortyGradesIsOneFlight) {
    // Forty weekly periods of the same module, Monday to Friday, starting 4 January 2010.
    for (int i = 0; i < 40; ++i)
        modulo(kAna, kModulo, QStringLiteral("8"), QDate(2010, 1, 4).addDays(7 * i), QDate(2010, 1, 8).addDays(7 * i));
    // roundTrips counts the connection's round trips, so the difference is the cost of one
    // LeerCardex.
    const qint64 antes = conn().roundTrips();
    const ConsultaCardex q = LeerCardex(conn(), kAna);
    ASSERT_TRUE(q.alumno);
    EXPECT_EQ(q.alumno->calificaciones.size(), 40);
    // PostgreSQL: one flight; SQLite counts its five statements.
    EXPECT_EQ(conn().roundTrips() - antes, isPg() ? 1 : 5);
}

// Each typed answer maps to a type and, for valid answers, to a grade in tenths.
TEST(LeerNuevaCalificacion, WhatATypedGradeMeans) {
    using N = NuevaCalificacion;
    const struct {
        std::optional<QString> respuesta;
        N::Tipo tipo;
        int decimas;
    } casos[] = {
        {std::nullopt, N::Termina, 0},                // Cancel
        {QStringLiteral(""), N::Termina, 0},
        {QStringLiteral("0"), N::Termina, 0},
        {QStringLiteral("0.04"), N::Termina, 0},      // shown as 0.0: it is 0
        {QStringLiteral("abc"), N::Termina, 0},
        {QStringLiteral("8a"), N::Termina, 0},
        {QStringLiteral("9.5"), N::Valida, 95},
        {QStringLiteral(" 9,5 "), N::Valida, 95},
        {QStringLiteral("8"), N::Valida, 80},
        {QStringLiteral("10"), N::Valida, 100},
        {QStringLiteral("7.45"), N::Valida, 75},      // two decimals round as "0.0" shows them
        {QStringLiteral("9.96"), N::Valida, 100},
        {QStringLiteral("12"), N::FueraDeRango, 120},
        {QStringLiteral("10.05"), N::FueraDeRango, 101},
        {QStringLiteral("-3"), N::FueraDeRango, 0},
        {QStringLiteral("1e3"), N::FueraDeRango, 0},
    };
    for (const auto& c : casos) {
        const N n = LeerNuevaCalificacion(c.respuesta);
        // A cancelled answer has no text, so the failure message labels it (cancel).
        EXPECT_EQ(n.tipo, c.tipo) << c.respuesta.value_or(QStringLiteral("(cancel)")).toStdString();
        // Only Valida cases compare tenths; the numbers on the other rows, such as 120 for "12" or
        // 101 for "10.05", are never checked.
        if (c.tipo == N::Valida) {
            EXPECT_EQ(n.calificacion.decimas(), c.decimas) << c.respuesta->toStdString();
        }
    }
}

namespace {
// Returns the first row of that module in the list's order, or a default row when there is none;
// callers assert on what it returns.
FilaCardex filaDe(const AlumnoCardex& a, int modulo) {
    for (const FilaCardex& f : a.calificaciones)
        if (f.modulo == modulo) return f;
    return {};
}
}  // namespace

TEST_P(CardexTest, ACorrectionWritesExactlyTheRowShown) {
    // The row shown and its neighbours: the same module in another period,
    // as a make-up exam, with another teacher; another module; another student.
    modulo(kAna, kModulo, QStringLiteral("7"), QDate(2012, 11, 5), QDate(2012, 12, 14));
    modulo(kAna, kModulo, QStringLiteral("7"), QDate(2012, 1, 2), QDate(2012, 2, 10));
    modulo(kAna, kModulo, QStringLiteral("7"), QDate(2012, 11, 5), QDate(2012, 12, 14), QStringLiteral("EXTRAORDINARIO"));
    modulo(kAna, kModulo, QStringLiteral("7"), QDate(2012, 11, 5), QDate(2012, 12, 14), QStringLiteral("ORDINARIO"),
           kProfesorBaja);
    modulo(kAna, kModuloWord, QStringLiteral("7"), QDate(2012, 11, 5), QDate(2012, 12, 14));
    modulo(kLuis, kModulo, QStringLiteral("7"), QDate(2012, 11, 5), QDate(2012, 12, 14));
    // Reads the rows back so that fila matches the one the screen would show, grade 7 included.
    const AlumnoCardex a = *LeerCardex(conn(), kAna).alumno;
    FilaCardex fila;
    for (const FilaCardex& f : a.calificaciones)
        if (f.modulo == kModulo && f.inicio == QDate(2012, 11, 5) && f.clase == QStringLiteral("ORDINARIO") &&
            f.profesor == kProfesorCompu)
            fila = f;
    ASSERT_EQ(fila.modulo, kModulo);

    const qint64 antes = conn().roundTrips();
    // The correction matches on the row's keys and its shown grade, so only that one row changes.
    EXPECT_EQ(CorregirCalificacion(conn(), kAna, fila, Calificacion::decimas(95)), ResultadoCorreccion::Grabada);
    if (isPg()) {
        EXPECT_EQ(conn().roundTrips() - antes, 1);  // the guarded update with its commit: one flight
    }
    // Worked: ordered by start and then grade, January's 70 comes first, then the two 5 November
    // ordinary rows, with kProfesorBaja's 70 before the corrected 95.
    EXPECT_EQ(califica(kAna, kModulo), (QList<int>{70, 70, 95}));  // ordered by start, then grade
    EXPECT_EQ(califica(kAna, kModulo, QStringLiteral("EXTRAORDINARIO")), QList<int>{70});
    EXPECT_EQ(califica(kAna, kModuloWord), QList<int>{70});
    EXPECT_EQ(califica(kLuis, kModulo), QList<int>{70});
    // Each outcome leaves the connection outside any transaction.
    EXPECT_FALSE(conn().inTransaction());

    // The screen still says 7: the row it shows is gone, nothing is written.
    EXPECT_EQ(CorregirCalificacion(conn(), kAna, fila, Calificacion::decimas(60)), ResultadoCorreccion::Cambiada);
    EXPECT_EQ(califica(kAna, kModulo), (QList<int>{70, 70, 95}));
    // The same grade again is the row as it is.
    fila.calificacion = Calificacion::decimas(95);
    EXPECT_EQ(CorregirCalificacion(conn(), kAna, fila, Calificacion::decimas(95)), ResultadoCorreccion::Grabada);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_P(CardexTest, ACorrectionThatWouldDuplicateAnotherRowIsRefused) {
    // The same module, period, teacher and class recorded twice with two grades.
    modulo(kAna, kModulo, QStringLiteral("7"), QDate(2012, 11, 5), QDate(2012, 12, 14));
    modulo(kAna, kModulo, QStringLiteral("8"), QDate(2012, 11, 5), QDate(2012, 12, 14));
    // Both rows share the same start, so filaDe takes the first one in the list, the row graded 7.
    FilaCardex siete = filaDe(*LeerCardex(conn(), kAna).alumno, kModulo);
    ASSERT_EQ(siete.calificacion, Calificacion::decimas(70));
    // Raising 7 to 8 would leave two identical rows, so the correction is refused and nothing
    // changes.
    EXPECT_EQ(CorregirCalificacion(conn(), kAna, siete, Calificacion::decimas(80)), ResultadoCorreccion::Duplicada);
    EXPECT_EQ(califica(kAna, kModulo), (QList<int>{70, 80}));
    EXPECT_FALSE(conn().inTransaction());
    // 7.5, a grade the other row does not have, is written to the row shown.
    EXPECT_EQ(CorregirCalificacion(conn(), kAna, siete, Calificacion::decimas(75)), ResultadoCorreccion::Grabada);
    EXPECT_EQ(califica(kAna, kModulo), (QList<int>{75, 80}));
}

TEST_P(CardexTest, ARowWithoutAGradeIsCorrectedOnlyWhenItIsTheOnlyOne) {
    modulo(kAna, kModulo, QVariant(), QDate(2012, 11, 5), QDate(2012, 12, 14));
    const FilaCardex sinGrado = filaDe(*LeerCardex(conn(), kAna).alumno, kModulo);
    // A single row without a grade is found by its NULL grade and written.
    EXPECT_EQ(CorregirCalificacion(conn(), kAna, sinGrado, Calificacion::decimas(90)), ResultadoCorreccion::Grabada);
    EXPECT_EQ(califica(kAna, kModulo), QList<int>{90});

    // Two rows without a grade and the same keys: not one row, nothing written.
    modulo(kAna, kModuloWord, QVariant(), QDate(2012, 11, 5), QDate(2012, 12, 14));
    modulo(kAna, kModuloWord, QVariant(), QDate(2012, 11, 5), QDate(2012, 12, 14));
    const FilaCardex doble = filaDe(*LeerCardex(conn(), kAna).alumno, kModuloWord);
    // Two matching ungraded rows are not one row, so the result is Cambiada and both stay NULL,
    // which reads as -1.
    EXPECT_EQ(CorregirCalificacion(conn(), kAna, doble, Calificacion::decimas(90)), ResultadoCorreccion::Cambiada);
    EXPECT_EQ(califica(kAna, kModuloWord), (QList<int>{-1, -1}));
}

TEST_P(CardexTest, AGradeOutsideTheScaleIsRefusedByTheRuleItself) {
    modulo(kAna, kModulo, QStringLiteral("7"), QDate(2012, 11, 5), QDate(2012, 12, 14));
    const FilaCardex f = filaDe(*LeerCardex(conn(), kAna).alumno, kModulo);
    try {
        // 120 tenths is 12, above the scale; the check throws instead of returning a result, and
        // the row keeps its 7.
        CorregirCalificacion(conn(), kAna, f, Calificacion::decimas(120));
        ADD_FAILURE() << "12 was accepted";
    } catch (const grades::CalificacionRechazada& e) {
        EXPECT_EQ(e.texto(), grades::kRangoCalificacion);
    }
    EXPECT_EQ(califica(kAna, kModulo), QList<int>{70});
}

TEST_P(CardexTest, ARowHeldByAnotherWorkstationRefusesTheCorrectionAfterTheBound) {
    modulo(kAna, kModulo, QStringLiteral("7"), QDate(2012, 11, 5), QDate(2012, 12, 14));
    const FilaCardex f = filaDe(*LeerCardex(conn(), kAna).alumno, kModulo);
    auto otra = openAnother();
    auto supervisor = openAnother(800);
    ASSERT_TRUE(otra && supervisor);
    otra->begin();
    // otra's open update holds Ana's rows, so the supervisor's correction cannot take them.
    otra->exec(QStringLiteral("UPDATE califica SET bdusua = 2 WHERE bdcred = ?"), {kAna});
    try {
        // The wait ends in DbError with kBusyMessage rather than blocking, and the supervisor
        // connection is left outside any transaction.
        CorregirCalificacion(*supervisor, kAna, f, Calificacion::decimas(90));
        ADD_FAILURE() << "the correction waited past the bound";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.text(), db::kBusyMessage);
    }
    EXPECT_FALSE(supervisor->inTransaction());
    otra->rollback();
    // The rollback dropped otra's change, and the refused correction wrote nothing.
    EXPECT_EQ(califica(kAna, kModulo), QList<int>{70});
    // Once the rows are free, the same row and grade are written.
    EXPECT_EQ(CorregirCalificacion(*supervisor, kAna, f, Calificacion::decimas(90)), ResultadoCorreccion::Grabada);
    EXPECT_EQ(califica(kAna, kModulo), QList<int>{90});
}
