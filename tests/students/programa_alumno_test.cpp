// The student's own programme, one rule as SQL, read on both backends over
// the rows a school holds: his career decides first (its type, and for the
// computing type whether the school named it English), his schedules only
// where the career cannot tell; his programme's schedule, module and
// teacher follow, a teacher that stands for none printed "NO ASIGNADO"
// whoever employee 1 is.
#include "students/programa_alumno.h"
#include "support/dbtest.h"
#include "support/escuela.h"

using namespace kelba;
using namespace kelba::students;

class ProgramaAlumnoTest : public test::DbTest {
protected:
    // "programme schedule | module | teacher" of the student, as the rule reads him.
    QString leido(const QString& cred) {
        const db::Recordset r = conn().query(
            QStringLiteral("SELECT %1 AS programa, h.bdhora, %2 AS modulo, %3 AS profesor FROM academia a "
                           "LEFT JOIN carreras ca ON ca.bdno = a.bdcarr LEFT JOIN horarios h ON h.bdno = %4 "
                           "WHERE a.bdcred = ?")
                .arg(sqlProgramaDelAlumno(), sqlModuloDelPrograma(), sqlProfesorDelPrograma(),
                     sqlColumnaDelPrograma(&ColumnasPrograma::horario)),
            {cred});
        if (r.empty()) return QStringLiteral("-");
        const char* nombres[] = {"computacion", "ingles", "belleza", "cuarto"};
        return QStringLiteral("%1 %2 | %3 | %4")
            .arg(QLatin1String(nombres[int(ProgramaDeNumero(int(r.toInt(QStringLiteral("programa")))))]),
                 r.text(QStringLiteral("bdhora")), r.text(QStringLiteral("modulo")),
                 r.isNull(QStringLiteral("profesor")) ? QStringLiteral("(nulo)") : r.text(QStringLiteral("profesor")));
    }
    // A student of career `carrera` with a computing group (schedule, teacher)
    // and an English one; a Null schedule where none is given.
    void alumno(const QString& cred, const QVariant& carrera, const QVariant& hcom, const QVariant& hing,
                const QVariant& pcom = 901, const QVariant& ping = 902) {
        test::alumno(conn(), {.cred = cred,
                              .academia = {{QStringLiteral("bdcarr"), carrera}, {QStringLiteral("bdhcom"), hcom},
                                           {QStringLiteral("bdmodu"), 901}, {QStringLiteral("bdpcom"), pcom},
                                           {QStringLiteral("bdscom"), 2}, {QStringLiteral("bdhing"), hing},
                                           {QStringLiteral("bdnivi"), 901}, {QStringLiteral("bdping"), ping},
                                           {QStringLiteral("bdsing"), 2}}});
    }
};
KELBA_DB_TEST_SUITE(ProgramaAlumnoTest);

// The school of every programme: each student's own group.
TEST_P(ProgramaAlumnoTest, EachProgrammesStudentReadsHisOwnGroup) {
    const QList<test::AlumnoDePrograma> alumnos = test::escuelaDeProgramas(conn());
    const char* programas[] = {"computacion", "ingles", "ingles", "belleza", "cuarto"};
    ASSERT_EQ(alumnos.size(), 5);
    for (int i = 0; i < alumnos.size(); ++i) {
        const test::AlumnoDePrograma& a = alumnos[i];
        EXPECT_EQ(leido(a.cred), QStringLiteral("%1 %2 | %3 | %4")
                                     .arg(QLatin1String(programas[i]), a.horario, a.modulo, a.profesor));
    }
}

// The career first, then the schedules where it cannot tell: a career named
// computing or English, one of the computing type the school never named
// (Null), and none at all.
TEST_P(ProgramaAlumnoTest, TheCareerDecidesBeforeTheSchedules) {
    test::escuelaDeProgramas(conn());
    conn().exec(QStringLiteral("INSERT INTO carreras (bdno, bdcarr, bdtipo) VALUES (905, 'IDIOMAS Y COMPUTO', 0)"));
    const QVariant ninguna(QMetaType::fromType<int>());
    const struct {
        const char* cred;
        QVariant carrera, hcom, hing;
        const char* esperado;
    } casos[] = {
        // Named computing: his computing group even where it is none and an English one is not.
        {"260301C01", 901, 1, 902, "computacion NO ASIGNADO | MODULO 1 SISTEMA OPERATIVO | ROBERTO DIAZ PEÑA"},
        // Named English: his English group, even beside a computing group.
        {"260301C02", 902, 901, 902, "ingles 16:00 A 18:00 LV | BASICO 1 | LAURA MEDINA CRUZ"},
        {"260301C03", 902, ninguna, 902, "ingles 16:00 A 18:00 LV | BASICO 1 | LAURA MEDINA CRUZ"},
        // Of the computing type, never named: the schedules tell.
        {"260301C04", 905, 1, 902, "ingles 16:00 A 18:00 LV | BASICO 1 | LAURA MEDINA CRUZ"},
        {"260301C05", 905, ninguna, 902, "ingles 16:00 A 18:00 LV | BASICO 1 | LAURA MEDINA CRUZ"},
        {"260301C06", 905, 901, 902, "computacion 08:00 A 10:00 LV | MODULO 1 SISTEMA OPERATIVO | ROBERTO DIAZ PEÑA"},
        {"260301C07", 905, 1, 1, "computacion NO ASIGNADO | MODULO 1 SISTEMA OPERATIVO | ROBERTO DIAZ PEÑA"},
        // No career, or one the catalogue lacks: the schedules tell.
        {"260301C08", ninguna, 1, 902, "ingles 16:00 A 18:00 LV | BASICO 1 | LAURA MEDINA CRUZ"},
        {"260301C09", 999, 901, ninguna, "computacion 08:00 A 10:00 LV | MODULO 1 SISTEMA OPERATIVO | ROBERTO DIAZ PEÑA"},
    };
    for (const auto& c : casos) {
        alumno(QString::fromLatin1(c.cred), c.carrera, c.hcom, c.hing);
        EXPECT_EQ(leido(QString::fromLatin1(c.cred)), QString::fromUtf8(c.esperado)) << c.cred;
    }
}

// A teacher that stands for none (1) prints "NO ASIGNADO", never the name of
// the staff's employee 1 (here the administrator); a row naming no teacher,
// or one the staff lacks, prints none.
TEST_P(ProgramaAlumnoTest, ATeacherThatStandsForNoneIsNoEmployeesName) {
    test::escuelaDeProgramas(conn());
    ASSERT_EQ(conn().scalar(QStringLiteral("SELECT bdnomb FROM personal WHERE bdno = 1")).toString(),
              QStringLiteral("ADMINISTRADOR DEMO"));
    const QVariant ninguno(QMetaType::fromType<int>());
    alumno(QStringLiteral("260301T01"), 901, 901, 1, 1);
    alumno(QStringLiteral("260301T02"), 902, 1, 902, 901, 1);
    alumno(QStringLiteral("260301T03"), 901, 901, 1, ninguno);
    alumno(QStringLiteral("260301T04"), 901, 901, 1, 777);
    EXPECT_EQ(leido(QStringLiteral("260301T01")), QStringLiteral("computacion 08:00 A 10:00 LV | MODULO 1 SISTEMA OPERATIVO | NO ASIGNADO"));
    EXPECT_EQ(leido(QStringLiteral("260301T02")), QStringLiteral("ingles 16:00 A 18:00 LV | BASICO 1 | NO ASIGNADO"));
    EXPECT_EQ(leido(QStringLiteral("260301T03")), QStringLiteral("computacion 08:00 A 10:00 LV | MODULO 1 SISTEMA OPERATIVO | (nulo)"));
    EXPECT_EQ(leido(QStringLiteral("260301T04")), QStringLiteral("computacion 08:00 A 10:00 LV | MODULO 1 SISTEMA OPERATIVO | (nulo)"));
}
