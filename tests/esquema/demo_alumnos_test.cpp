// A fresh demo database, as `kelba-admin init --demo` leaves it, serves the
// student lookups of the cashiers and the record window at once.
#include "server/demo.h"
#include "session/roles.h"
#include "session/sesion.h"
#include "students/busqueda_alumnos.h"
#include "students/ficha_alumno.h"
#include "students/listas_alumno.h"
#include "studio/otros_ingresos.h"
#include "support/dbtest.h"
#include "tuition/registro.h"

using namespace kelba;

// Each test starts from the demo loaded twice on the same date, so every check below also covers
// what a repeated load leaves behind.
class DemoAlumnosTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        tuition::RegistrarDemo();
        server::cargarDemo(conn(), kHoy);
        server::cargarDemo(conn(), kHoy);  // a second load changes nothing
    }
    // The date both loads are given; the first test derives from it the January enrolment date (1
    // January 2025) and the "2501" credential prefix it expects.
    static inline const QDate kHoy{2025, 3, 10};
};
KELBA_DB_TEST_SUITE(DemoAlumnosTest);

TEST_P(DemoAlumnosTest, EveryDemoStudentLoadsInTheRecordWindowAndTheOtherIncomeCashier) {
    // The students who started classes in January and are enrolled; the
    // others (behind, dropped) are the walk's own test.
    const db::Recordset r = conn().query(QStringLiteral("SELECT a.bdcred, c.bdplan FROM alumnos a "
                                                        "INNER JOIN academia c ON c.bdcred = a.bdcred "
                                                        "WHERE c.bdfalt = ? AND c.bdscom = 2 ORDER BY a.bdcred"),
                                         {QDate(kHoy.year(), 1, 1)});
    // At least six January students must qualify; each one must then load fully in the record
    // window's reader and in the other-income cashier's search.
    ASSERT_GE(r.recordCount(), 6);
    QSet<int> planteles;
    for (int i = 0; i < r.recordCount(); ++i) {
        const QString cred = r.value(i, 0).toString();
        // Credentials begin with the enrolment year and month: an enrolment on 1 January 2025
        // gives "2501".
        EXPECT_TRUE(cred.startsWith(QStringLiteral("2501"))) << cred.toStdString();
        // The campus of every student is collected so that, after the loop, both campuses 1 and 2
        // must be present and no other.
        planteles.insert(r.value(i, 1).toInt());
        const auto f = students::CargarAlumnoPorCredencial(conn(), cred);
        ASSERT_TRUE(f) << cred.toStdString();
        EXPECT_FALSE(f->carrera.isEmpty()) << cred.toStdString();
        EXPECT_EQ(f->computacion.textoEstatus, QStringLiteral("ALTA")) << cred.toStdString();
        EXPECT_FALSE(f->computacion.textoProfesor.isEmpty()) << cred.toStdString();
        EXPECT_FALSE(f->belleza.textoModulo.isEmpty()) << cred.toStdString();
        EXPECT_FALSE(f->estadoNacimiento.isEmpty()) << cred.toStdString();
        // The other-income search reads the same student on its own; he must show as enrolled with
        // a tuition above zero.
        const auto o = studio::BuscarAlumnoOtrosIngresos(conn(), cred);
        ASSERT_TRUE(o) << cred.toStdString();
        EXPECT_EQ(o->bdstat, QStringLiteral("ALTA"));
        EXPECT_GT(o->bdcole, Money());
        // One first-payment obligation: tuition plus inscription fee.
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM PrimerPago WHERE CredAlum = ?"), {cred}).toInt(), 1);
    }
    EXPECT_EQ(planteles, (QSet<int>{1, 2}));
    // The first demo student's obligation is a fixed 750, read as a scalar and compared as a
    // double.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT cantPagar FROM PrimerPago WHERE CredAlum = '250101A01'")).toDouble(),
              750.0);
    EXPECT_TRUE(students::CargarAlumnoPorCredencial(conn(), QStringLiteral("250101A01"))->rfc);
    // A student without a maternal surname is found by the search.
    const db::Recordset s = students::BuscarAlumnos(conn(), QString(), QStringLiteral("LOPEZ"), QString(), 1, false);
    ASSERT_EQ(s.recordCount(), 1);
    EXPECT_EQ(s.value(0, 3).toString(), QString());
}

TEST_P(DemoAlumnosTest, TheRecordWindowsListsReadForEveryDemoCampus) {
    // Only active campuses with a number above zero count, and the demo must have exactly two of
    // them.
    const db::Recordset r = conn().query(QStringLiteral("SELECT bdplan, CarreraVar FROM razon WHERE bdActivo = 1 "
                                                        "AND bdplan > 0 ORDER BY bdplan"));
    ASSERT_EQ(r.recordCount(), 2);
    // Each list offers its programme's modules and "NO ASIGNADO": the
    // computing ones, the cooking ones at the Chef campus, none of its own
    // at Diseño's. A new student is offered them below 1000, the made-up
    // "NO ASIGNADO" first; a record opened to be changed, all by number.
    const QStringList computacion{QStringLiteral("MODULO 1 SISTEMA OPERATIVO"), QStringLiteral("MODULO 2 PROCESADOR DE TEXTOS"),
                                  QStringLiteral("MODULO 3 HOJA DE CALCULO")};
    // Maps each campus's CarreraVar to the modules its cbimoduloChef list must offer; a programme
    // missing from the map fails at once.
    const QHash<QString, QStringList> cuarto{{QStringLiteral("Chef"), {QStringLiteral("COCINA BASICA"), QStringLiteral("PANADERIA")}},
                                             {QStringLiteral("Diseño"), {}}};
    for (int i = 0; i < r.recordCount(); ++i) {
        const int plantel = r.value(i, 0).toInt();
        const QString programa = r.value(i, 1).toString();
        ASSERT_TRUE(cuarto.contains(programa)) << programa.toStdString();
        // Both modes are read for every campus, so the order of "NO ASIGNADO" is checked both
        // ways.
        for (auto modo : {students::ModoListas::Nuevo, students::ModoListas::Modificar}) {
            const auto l = students::LeerListasAlumno(conn(), modo, plantel, programa);
            // Every campus must list at least two entries in the teacher list.
            EXPECT_GE(l.entradas(QStringLiteral("cbiprofesor")).size(), 2) << programa.toStdString();
            // Nuevo puts "NO ASIGNADO" first and Modificar puts it last: the Chef campus in Nuevo
            // expects NO ASIGNADO, COCINA BASICA, PANADERIA, and Diseño in Modificar expects only
            // NO ASIGNADO.
            const auto lista = [modo](const QStringList& suyos) {
                return modo == students::ModoListas::Nuevo ? QStringList{QStringLiteral("NO ASIGNADO")} + suyos
                                                           : suyos + QStringList{QStringLiteral("NO ASIGNADO")};
            };
            EXPECT_EQ(l.entradas(QStringLiteral("cbimodulo")), lista(computacion)) << programa.toStdString();
            EXPECT_EQ(l.entradas(QStringLiteral("cbimoduloChef")), lista(cuarto.value(programa))) << programa.toStdString();
        }
        // Whatever the campus, a new student's default tuition must be 250 pesos.
        const auto v = students::LeerValoresNuevoAlumno(conn(), plantel, kHoy);
        EXPECT_EQ(v.colegiatura, Money::pesos(250));
    }
}

TEST_P(DemoAlumnosTest, ADemoStudentSavedAsLoadedStaysAsHeWas) {
    const db::Recordset r = conn().query(QStringLiteral("SELECT bdcred FROM academia ORDER BY bdcred"));
    // Gathers every column of the student's rows in alumnos, academia and rfc as text, so
    // comparing the lists before and after the save catches a change in any column.
    const auto todo = [this](const QString& cred) {
        QStringList out;
        for (const char* t : {"alumnos", "academia", "rfc"}) {
            const db::Recordset x =
                conn().query(QStringLiteral("SELECT * FROM %1 WHERE bdcred = ?").arg(QLatin1String(t)), {cred});
            for (int i = 0; i < x.recordCount(); ++i)
                for (int c = 0; c < x.fieldCount(); ++c) out << x.value(i, c).toString();
        }
        return out;
    };
    for (int i = 0; i < r.recordCount(); ++i) {
        const QString cred = r.value(i, 0).toString();
        const auto f = students::CargarAlumnoPorCredencial(conn(), cred);
        ASSERT_TRUE(f);
        const QStringList antes = todo(cred);
        // The changes are built from the record exactly as it was loaded and saved by user 27 as
        // administrator at the student's own campus; the save must not throw.
        EXPECT_NO_THROW(students::ActualizarAlumno(conn(), students::CambiosDeFicha(*f),
                                                         Estacion{.usuario = 27, .puesto = rol::kAdministrador, .plantel = f->bdplan}))
            << cred.toStdString();
        EXPECT_EQ(todo(cred), antes) << cred.toStdString();
    }
}
