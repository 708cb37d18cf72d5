// How the maintenance and the windows reach the rest of the program: the
// consoles' maintenance hook, the windows registered by name, and the night
// run of `kelba-admin mantenimiento`.
#include "mantenimiento_fixture.h"

#include "lifecycle/ventana_avance_mantenimiento.h"
#include "lifecycle/ventanas_ciclo.h"
#include "session/mantenimiento.h"
#include "widgets/ventanas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using namespace kelba;

// The registry is cleared before and after the test so that registrations from other tests cannot
// satisfy it and these cannot leak out.
TEST(VentanasCiclo, EveryWindowTheMenuNamesIsRegistered) {
    OlvidarVentanas();
    RegistrarVentanasCiclo();
    for (const char* v : {"frmestatus", "frmalutransfer", "frmCorrecHorarioVac", "frmCambioColeg", "frmimportealtas",
                          "frmDatosAlu", "frmmantenimiento"})
        EXPECT_TRUE(VentanaDisponible(QString::fromLatin1(v))) << v;
    OlvidarVentanas();
}

class HookMantenimientoTest : public test::MantenimientoBase {
protected:
    void TearDown() override {
        // An empty hook is installed so that the next test starts without maintenance, as
        // MantenimientoDisponible is expected to be false at the start.
        setIniciarMantenimiento({});
        MantenimientoBase::TearDown();
    }
};
KELBA_DB_TEST_SUITE(HookMantenimientoTest);

TEST_P(HookMantenimientoTest, TheConsolesRunThePassThroughTheHook) {
    EXPECT_FALSE(MantenimientoDisponible());
    lifecycle::InstalarMantenimientoSemanal();
    // Installing the weekly maintenance is what makes the consoles' hook available.
    ASSERT_TRUE(MantenimientoDisponible());
    alumno(QStringLiteral("240101A01"));
    // For kFecha the pass ends, shows its single success message and moves the one student to
    // status 4.
    EXPECT_EQ(kelba::EjecutarMantenimiento(kFecha), kelba::ResultadoMantenimiento::Terminado);
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("¡¡¡Mantenimiento realizado correctamente!!!")});
    EXPECT_EQ(estatus(QStringLiteral("240101A01")), 4);
    // A week no calendar holds: the hook says it did not end.
    EXPECT_EQ(kelba::EjecutarMantenimiento(QDate(2031, 1, 4)), kelba::ResultadoMantenimiento::NoTerminado);
}

namespace {

struct Salida {
    // -1 stays when the run times out or does not exit normally; correrAdmin uses -2 when the tool
    // is missing.
    int codigo = -1;
    QString out;
    QString err;
};

Salida correrAdmin(const QString& base, QStringList args) {
    const QString programa = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../kelba-admin"));
    // The reason goes in err so that the callers' failure messages print it.
    if (!QFile::exists(programa)) return {-2, {}, QStringLiteral("build kelba-admin first")};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // KELBA_INI points at a file beside the temporary database, so each run uses its own settings
    // file.
    env.insert(QStringLiteral("KELBA_INI"), base + QStringLiteral(".ini"));
    p.setProcessEnvironment(env);
    // Each prepend goes to the front, so the arguments end up as "--db sqlite:<base>" followed by
    // the command.
    args.prepend(QStringLiteral("sqlite:") + base);
    args.prepend(QStringLiteral("--db"));
    p.start(programa, args);
    // After 120 seconds without finishing, a default Salida is returned with code -1 and empty
    // output.
    if (!p.waitForFinished(120000)) return {};
    // The exit code is used only for a normal exit; a crash reports -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A database made by the admin tool with the week 3 of 2025 (20/01 to 26/01)
// and the rows of `script`; what failed, or empty.
std::string escuela(const QString& base, const QString& script) {
    // The tool's "init" builds the database. A failure is returned as text so the ASSERT_EQ
    // against "" prints it.
    const Salida init = correrAdmin(base, {QStringLiteral("init")});
    if (init.codigo != 0) return "init: " + init.err.toStdString();
    db::Connection c;
    db::ConnectionSettings s;
    s.sqliteFile = base;
    s.moneyOutsideSaves = true;  // the school's history, as a fixture writes it
    if (!c.open(s)) return "no se abrió la base";
    // Week 3 of 2025 runs 20/01 to 26/01; the dates the tests pass are chosen inside or outside
    // it.
    test::semana(c, 2025, 3, QDate(2025, 1, 20), QDate(2025, 1, 26));
    c.execScript(script);
    // An empty string means the database is ready.
    return {};
}

}  // namespace

TEST(AdminMantenimiento, TheNightRunPrintsItsProgressAndSaysHowItEnded) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("kelba.db"));
    ASSERT_EQ(escuela(base, QStringLiteral(
        "INSERT INTO razon (bdplan, bdciud, bdActivo) VALUES (1, 'GUADALAJARA', 1);"
        "INSERT INTO razon (bdplan, bdciud, bdActivo) VALUES (2, 'ZAPOPAN', 1);"
        "INSERT INTO academia (bdcred, bdplan, bdscom, bdsing, bdStatBeza, bdStatChef) VALUES ('250101A01', 1, 2, 2, 2, 2);"
        "INSERT INTO academia (bdcred, bdplan, bdscom, bdsing, bdStatBeza, bdStatChef) VALUES ('250102A01', 2, 2, 2, 2, 2)")),
              "");
    // 2025-01-25 falls in week 3, the only calendar week created.
    Salida r = correrAdmin(base, {QStringLiteral("mantenimiento"), QStringLiteral("2025-01-25")});
    EXPECT_EQ(r.codigo, 0) << r.err.toStdString();
    const QStringList lineas = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lineas.contains(QStringLiteral("2 planteles, 2 alumnos")));
    // Progress counts students cumulatively across campuses: 1 of 2 after campus 1, 2 of 2 after
    // campus 2.
    EXPECT_TRUE(lineas.contains(QStringLiteral("Plantel 1 (1 de 2): 1 de 2 alumnos")));
    EXPECT_TRUE(lineas.contains(QStringLiteral("Plantel 2 (2 de 2): 2 de 2 alumnos")));
    // The campus 1 student has no payment rows, hence one withdrawal without payments.
    EXPECT_TRUE(lineas.contains(QStringLiteral("Plantel 1: 1 alumnos, 1 bajas sin pagos, 0 bajas por adeudo.")));
    EXPECT_EQ(lineas.last(), QStringLiteral("Mantenimiento realizado correctamente."));

    // A date in no calendar week ends with code 1 and the error text on stderr.
    r = correrAdmin(base, {QStringLiteral("mantenimiento"), QStringLiteral("2025-03-01")});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("No existe en los calendarios 2025 y 2026 la semana del 01/03/2025")));
    // The same day written as dd/MM/yyyy ends with code 2 instead.
    r = correrAdmin(base, {QStringLiteral("mantenimiento"), QStringLiteral("25/01/2025")});
    EXPECT_EQ(r.codigo, 2);
}

// The night run ends with the summary per campus; run again for the same
// week, it says it replaced the earlier run.
TEST(AdminMantenimiento, TheNightRunEndsWithItsSummaryAndSaysWhatItReplaced) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("kelba.db"));
    // Student A02 has one CPCI payment while A01 has none, which gives the single withdrawal
    // without payments in the summary.
    ASSERT_EQ(escuela(base, QStringLiteral(
        "INSERT INTO razon (bdplan, bdciud, bdActivo) VALUES (1, 'GUADALAJARA', 1);"
        "INSERT INTO academia (bdcred, bdplan, bdfalt, bdscom, bdsing, bdStatBeza, bdStatChef) "
        "VALUES ('250101A01', 1, '2024-06-03', 2, 2, 2, 2);"
        "INSERT INTO academia (bdcred, bdplan, bdfalt, bdscom, bdsing, bdStatBeza, bdStatChef) "
        "VALUES ('250101A02', 1, '2024-06-03', 2, 2, 2, 2);"
        "INSERT INTO cobros (bdcred, bdplan, bdcome, bdspag, bdavig, bdimpc) VALUES ('250101A02', 1, 'CPCI', 2, 2025, 400)")),
              "");
    // Both runs end with this campus summary; the second run only appends the replacement note
    // before the final period.
    const QString resumen = QStringLiteral("Plantel 1: 2 alumnos evaluados, 0 bajas por adeudo, 1 bajas sin pagos, 1 en la "
                                           "banda de reinicio");
    Salida r = correrAdmin(base, {QStringLiteral("mantenimiento"), QStringLiteral("2025-01-25")});
    EXPECT_EQ(r.codigo, 0) << r.err.toStdString();
    QStringList lineas = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lineas.contains(QStringLiteral("Resumen:"))) << r.out.toStdString();
    EXPECT_TRUE(lineas.contains(resumen + QStringLiteral("."))) << r.out.toStdString();
    // The first run for the week has no earlier run to replace.
    EXPECT_FALSE(r.out.contains(QStringLiteral("reemplaza")));

    // 2025-01-21 is in the same week 3, so this run replaces the earlier one, and the progress
    // line says so too.
    r = correrAdmin(base, {QStringLiteral("mantenimiento"), QStringLiteral("2025-01-21")});
    EXPECT_EQ(r.codigo, 0) << r.err.toStdString();
    lineas = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lineas.contains(QStringLiteral("Plantel 1 (1 de 1): 2 de 2 alumnos (reemplaza el mantenimiento anterior de "
                                               "esta semana)")))
        << r.out.toStdString();
    EXPECT_TRUE(lineas.contains(resumen + QStringLiteral("; reemplaza el mantenimiento anterior de esta semana.")))
        << r.out.toStdString();
    EXPECT_EQ(lineas.last(), QStringLiteral("Mantenimiento realizado correctamente."));
}
