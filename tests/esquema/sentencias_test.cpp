// Every statement of the program prepared against a fresh schema, on both
// backends: a column or table that the code reads and the schema lacks fails
// here, not on a workstation.
#include "cardex/cardex.h"
#include "cuts/presupuesto_belleza.h"
#include "debtors/deudores.h"
#include "debtors/deudores_vacaciones.h"
#include "debtors/estado_cuenta.h"
#include "grades/alumnos_belleza.h"
#include "grades/calificaciones.h"
#include "groups/cambios_grupo.h"
#include "grades/boletas_grupales.h"
#include "grades/captura_grupal.h"
#include "grades/generar_libro.h"
#include "groups/inicios.h"
#include "groups/presentados.h"
#include "groups/presentados_anuales.h"
#include "groups/reportes_presentados.h"
#include "groups/seguimiento_inicios.h"
#include "lifecycle/baja_voluntaria.h"
#include "lifecycle/correcciones.h"
#include "lifecycle/mantenimiento.h"
#include "lifecycle/mantenimiento_anterior.h"
#include "products/productos.h"
#include "receipts/cancelacion.h"
#include "receipts/facturacion.h"
#include "receipts/reimpresion.h"
#include "sep/cobro_sep.h"
#include "sep_earlier/mitades_sep.h"
#include "students/academia.h"
#include "students/alumno.h"
#include "students/busqueda_alumnos.h"
#include "students/clave.h"
#include "studio/otros_ingresos_tabla.h"
#include "students/ficha_alumno.h"
#include "students/listas_alumno.h"
#include "support/dbtest.h"
#include "support/sentencias.h"
#include "tuition/cobros_tabla.h"
#include "tuition/resumen_grupo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kelba;

namespace {

// The sources are read from the src folder under KELBA_SOURCE_DIR. If that points elsewhere, the
// scan finds nothing, and the check of the rule modules in the first test reports each missing
// file.
QString carpetaFuentes() { return QDir(qEnvironmentVariable("KELBA_SOURCE_DIR")).filePath(QStringLiteral("src")); }

// The statements that modules build at run time from parts (the sources hold
// only their pieces). A module that builds its statements adds its list here.
QList<test::SentenciaFuente> sentenciasConstruidas() {
    // Each entry pairs a module label with one SQL text. The label is what a failure prints as the
    // statement's origin, so it should name the module that builds it.
    QList<test::SentenciaFuente> out;
    const auto agregar = [&out](const QString& modulo, const QStringList& sql) {
        for (const QString& s : sql) out.push_back({modulo, s});
    };

    agregar(QStringLiteral("students/alumno"), students::SentenciasAlumno());
    agregar(QStringLiteral("students/academia"), students::SentenciasAcademia());
    agregar(QStringLiteral("cuts/presupuesto_belleza"), cuts::SentenciasPresupuestoBelleza());
    // Built for "Chef" only. The label carries that argument so a failure names the variant that
    // was prepared.
    agregar(QStringLiteral("students/listas_alumno (Chef)"), students::SentenciasListasAlumno(QStringLiteral("Chef")));
    agregar(QStringLiteral("students/busqueda_alumnos"), students::SentenciasBusquedaAlumnos());
    agregar(QStringLiteral("receipts/cancelacion"), receipts::SentenciasCancelacion());
    agregar(QStringLiteral("receipts/facturacion"), receipts::SentenciasFacturacion());
    agregar(QStringLiteral("receipts/reimpresion"), receipts::SentenciasReimpresion());
    agregar(QStringLiteral("lifecycle/mantenimiento"), lifecycle::SentenciasMantenimiento());
    agregar(QStringLiteral("lifecycle/mantenimiento_anterior"), lifecycle::SentenciasMantenimientoAnterior());
    agregar(QStringLiteral("lifecycle/correcciones"), lifecycle::SentenciasCorrecciones());
    agregar(QStringLiteral("lifecycle/baja_voluntaria"), lifecycle::SentenciasBajaVoluntaria());
    agregar(QStringLiteral("tuition/cobros_tabla"), tuition::SentenciasCobrosTabla());
    agregar(QStringLiteral("groups/inicios"), groups::SentenciasInicios());
    agregar(QStringLiteral("groups/presentados"), groups::SentenciasPresentados());
    agregar(QStringLiteral("groups/reportes_presentados"), groups::SentenciasReportesPresentados());
    agregar(QStringLiteral("groups/presentados_anuales"), groups::SentenciasPresentadosAnuales());
    agregar(QStringLiteral("groups/seguimiento_inicios"), groups::SentenciasSeguimiento());
    // Same as the student lists: the argument picks the variant, and the label repeats it.
    agregar(QStringLiteral("groups/cambios_grupo (Chef)"), groups::SentenciasCambiosGrupo(QStringLiteral("Chef")));
    agregar(QStringLiteral("grades/calificaciones"), grades::SentenciasCalificaciones());
    agregar(QStringLiteral("grades/boletas_grupales"), grades::SentenciasBoletasGrupales());
    agregar(QStringLiteral("grades/captura_grupal"), grades::SentenciasCapturaGrupal());
    agregar(QStringLiteral("grades/generar_libro"), grades::SentenciasGenerarLibro());
    agregar(QStringLiteral("grades/alumnos_belleza"), grades::SentenciasAlumnosBelleza());
    agregar(QStringLiteral("sep/cobro_sep"), sep::SentenciasCobroSEP());
    agregar(QStringLiteral("sep_earlier/mitades_sep"), sep_earlier::SentenciasMitadesSEP());
    agregar(QStringLiteral("cardex/cardex"), cardex::SentenciasCardex());
    agregar(QStringLiteral("products/productos"), products::SentenciasProductos());
    agregar(QStringLiteral("debtors/deudores"), debtors::SentenciasDeudores());
    agregar(QStringLiteral("debtors/deudores_vacaciones"), debtors::SentenciasDeudoresVacaciones());
    agregar(QStringLiteral("debtors/estado_cuenta"), debtors::SentenciasEstadoCuenta());
    QStringList resumen;
    // This builder returns whole statements with parameters. Only their SQL is kept, because
    // nothing runs. The arguments are just values the builder needs to produce its text.
    for (const db::Statement& st : tuition::SentenciasResumenGrupo(1, {6, 1, 70}, 2025, 25)) resumen << st.sql;
    agregar(QStringLiteral("tuition/resumen_grupo"), resumen);
    return out;
}

}  // namespace

class SentenciasTest : public test::DbTest {};
KELBA_DB_TEST_SUITE(SentenciasTest);

// Gathers every statement the sources hold whole, plus those modules build from parts, and
// prepares each on an empty schema of the current backend.
TEST_P(SentenciasTest, EveryStatementPreparesOnAFreshSchema) {
    // The data-access layer holds each backend's own statements (its
    // dialect); everything above it is written once for both.
    QList<test::SentenciaFuente> todas = test::SentenciasEnFuentes(carpetaFuentes(), {QStringLiteral("platform")});
    // The rule modules are all there (the sources were found).
    QStringList origenes;
    // Origins have the form "file:line", so the part before ':' is the file. For example,
    // "m.cpp:2" gives "m.cpp".
    for (const auto& s : todas) origenes << s.origen.section(QLatin1Char(':'), 0, 0);
    // These files must be among the scanned origins. An empty or misdirected scan would otherwise
    // pass with nothing prepared.
    for (const char* archivo : {"studio/otros_ingresos.cpp", "studio/venta_estudio.cpp", "session/selectora.cpp", "cuts/reglas_corte.cpp",
                                "students/clave.cpp", "session/general.cpp"})
        EXPECT_TRUE(origenes.contains(QString::fromLatin1(archivo))) << archivo;
    // Added only after the origin check, so that check covers only what the scan found.
    todas += sentenciasConstruidas();
    // Built with the backend's typed parameters, or the form of its indexes.
    for (const QString& sql : studio::SentenciasOtrosIngresosTabla(conn()))
        todas.push_back({QStringLiteral("studio/otros_ingresos_tabla"), sql});
    for (const QString& sql : students::SentenciasFichaAlumno(conn()))
        todas.push_back({QStringLiteral("students/ficha_alumno"), sql});
    // Built with empty arguments, since only its SQL text is prepared.
    todas.push_back({QStringLiteral("students/clave"), ConsultaNombreDuplicado(conn(), {}, {}, {}).sql});
    // A floor on the count, so a scan that found almost nothing fails here rather than passing
    // quietly.
    ASSERT_GT(todas.size(), 50);

    // Prepared on the test's own connection: SQLite's guard of the money
    // tables refuses to prepare a write of them outside a save.
    for (const test::SentenciaFuente& s : todas) {
        // The error is caught per statement and the loop goes on. One run lists every statement
        // that does not fit, each with its origin, the backend's message and its full SQL.
        try {
            test::PrepararSinEjecutar(fixture(), s.sql);
        } catch (const db::DbError& e) {
            ADD_FAILURE() << s.origen.toStdString() << ": " << e.text().toStdString() << "\n  " << s.sql.toStdString();
        }
    }
}

// The check itself tells a statement that fits from one that does not.
TEST_P(SentenciasTest, TheCheckRefusesMissingColumnsAndRunsNothing) {
    // A known column and table prepare. An unknown column or an unknown table throws DbError at
    // prepare time.
    EXPECT_NO_THROW(test::PrepararSinEjecutar(conn(), QStringLiteral("SELECT bdcole FROM academia WHERE bdcred = ?")));
    EXPECT_THROW(test::PrepararSinEjecutar(conn(), QStringLiteral("SELECT bdnoexiste FROM academia WHERE bdcred = ?")),
                 db::DbError);
    EXPECT_THROW(test::PrepararSinEjecutar(conn(), QStringLiteral("SELECT bdcred FROM tablainexistente")), db::DbError);
    // Writes are prepared too, with no EXPECT around them. If either throws, the test fails.
    test::PrepararSinEjecutar(conn(), QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb) VALUES (?, ?)"));
    test::PrepararSinEjecutar(conn(), QStringLiteral("DELETE FROM estatus WHERE bdno = ?"));
    // The table is still empty after the INSERT and DELETE were prepared, which shows that
    // preparing executed neither.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM alumnos")).toInt(), 0);
}

// Runs without a database. It checks only how the scan tells whole statements from pieces in the
// text of a source.
TEST(SentenciasFuentes, PiecesOfStatementsAreLeftOut) {
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("m.cpp")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the first call holds a whole statement, split over two adjacent literals. The other SQL
    // strings are pieces: a %1 table name, an unclosed column list, a WHERE ending in AND, and a
    // query with forUpdate appended. The message box text is not SQL. The expected counts are one
    // statement and four pieces.
    f.write(R"SRC(
c.query(QStringLiteral("SELECT a, b FROM t "
                       "WHERE c = ? AND d = 'x?'"), {1});
c.exec(QStringLiteral("UPDATE %1 SET vali = 1").arg(tabla));
QString sql = QStringLiteral("INSERT INTO t (a, b");
QString w = QStringLiteral("UPDATE t SET a = ? WHERE b = ? AND ");
c.query(QStringLiteral("SELECT x FROM t WHERE y = ?") + c.forUpdate(), {1});
ui::MsgBox(QStringLiteral("Selecciona un alumno"));
)SRC");
    f.close();
    // A folder passed as excluded, like "platform" in the real scan. Its backend-specific query
    // must not be collected.
    QDir(dir.path()).mkdir(QStringLiteral("dialecto"));
    QFile otro(dir.filePath(QStringLiteral("dialecto/d.cpp")));
    ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
    otro.write(R"SRC(c.query(QStringLiteral("SELECT datetime('now')"));)SRC");
    otro.close();
    QStringList partes;
    const auto s = test::SentenciasEnFuentes(dir.path(), {QStringLiteral("dialecto")}, &partes);
    ASSERT_EQ(s.size(), 1);
    // The adjacent literals are joined with a single space between them. The '?' inside quotes
    // stays part of the string.
    EXPECT_EQ(s[0].sql, QStringLiteral("SELECT a, b FROM t WHERE c = ? AND d = 'x?'"));
    EXPECT_EQ(s[0].origen, QStringLiteral("m.cpp:2"));
    // Pieces are reported through the optional out-list, not returned as statements.
    EXPECT_EQ(partes.size(), 4);
}
