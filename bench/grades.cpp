// The bench's operations of src/grades/. Grades: the individual capture, a workbook's import, the beauty
// academic record, the weekly grouped grades.
#include "comun.h"
#include "operaciones.h"

#include "grades/alumnos_belleza.h"
#include "grades/captura.h"
#include "grades/captura_grupal.h"
#include "grades/importar_libro.h"
#include "platform/db/db.h"
#include "session/calendario.h"
#include "session/dataaccess.h"

#include <memory>
#include <optional>

namespace kelba::bench {

namespace {

// The grade saves refuse a credential of no student: the bench's own students
// are registered (untimed) before their grades are recorded.
void alumnoDelBanco(const QString& credencial) {
    // Inserts the student only when no row holds that credential, so a repeated preparation adds
    // nothing; the credential is bound once for each placeholder.
    cnConexion.exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) SELECT ?, 'ALUMNO', "
                                   "'DEL BANCO', 'DE PRUEBAS' WHERE NOT EXISTS (SELECT 1 FROM alumnos WHERE bdcred = ?)"),
                    {credencial, credencial});
}

QList<Operacion> operacionesCalificaciones(const Escuela& escuela) {
    // A copy captured by value in every lambda, so the operations do not depend on the caller's
    // school outliving this call.
    const Escuela e = escuela;
    QList<Operacion> ops;
    // ---- the individual grade capture, the save alone -------------------------
    // Each run records a new grade (its period ends a day later than the
    // last run's) with the director and the teacher's title its card prints.
    ops << Operacion{.nombre = QStringLiteral("Calificación individual: grabado (director, título del profesor, calificación)"),
                     .preparar = [e](Enlace&) {
                         // Session, connection and student are set up here, outside the timed
                         // part.
                         sesionCajero(e);
                         AbrirConexion();
                         alumnoDelBanco(QStringLiteral("999901Z98"));
                     },
                     .correr = [e](Enlace&) {
                         // A counter kept across runs, so each run's period ends one day later
                         // than the last run's and no two runs record the same period.
                         static int corrida = 0;
                         grades::RegistroCalificacion r;
                         r.credencial = QStringLiteral("999901Z98");
                         r.horario = 1;
                         r.profesor = kCajero;
                         r.inicio = e.hoy.addDays(-30);
                         r.fin = e.hoy.addDays(++corrida);
                         // A grade of 85 tenths, matching the 8.5 the raw version inserts.
                         r.calificacion = grades::Calificacion::decimas(85);
                         r.clase = grades::kOrdinario;
                         r.modulo = 1;
                         r.estacion.usuario = kCajero;
                         r.estacion.plantel = kPlantel;
                         r.estacion.pc = QStringLiteral("CAJA-BANCO");
                         r.estacion.ip = QStringLiteral("10.0.0.1");
                         // A save that is not recorded throws, so it counts as a failed operation
                         // rather than a fast one.
                         if (!grades::GuardarCalificacionIndividual(cnConexion, grades::Programa::Computacion, r)
                                  .grabada)
                             throw std::runtime_error("la calificación no se grabó");
                     },
                     .base = [e](Enlace& l) {
                         // A counter of its own, apart from the save's, giving the raw inserts
                         // their own period ends.
                         static int corrida = 0;
                         PgCrudo& pg = *l.crudo;
                         // The raw PostgreSQL version: the same director and teacher lookups and
                         // one insert inside a single transaction, the conflicting row skipped.
                         pg.exec("BEGIN");
                         leer(pg, "SELECT bdnomb, bdtitu FROM personal WHERE bdplan = $1 AND bdpues = 2 AND bdstat = 1 "
                                  "ORDER BY bdno LIMIT 1",
                              {n(kPlantel)});
                         leer(pg, "SELECT bdtitu FROM personal WHERE bdno = $1", {n(kCajero)});
                         pg.exec("INSERT INTO califica (bdcred, bdhcom, bdpcom, bdfini, bdffin, bdcali, bdclas, bdmodu, "
                                 "bdusua, bdpc, bdip) VALUES ('999901Z97', 1, $1, $2, $3, 8.5, 'ORDINARIO', 1, $1, "
                                 "'CAJA-BANCO', '10.0.0.1') ON CONFLICT (bdcred, bdhcom, bdpcom, bdfini, bdffin, bdcali, "
                                 "bdclas, bdmodu) DO NOTHING",
                                 {n(kCajero), e.hoy.addDays(-30).toString(Qt::ISODate).toUtf8(),
                                  e.hoy.addDays(++corrida).toString(Qt::ISODate).toUtf8()});
                         pg.exec("COMMIT");
                     },
                     .viajes = 1};

    // ---- the import of a grade workbook, the save alone --------------------------
    // A computing group of 60 students of campus 1 read from its workbook
    // (untimed); each run records the group's grades of a new period (it ends
    // a day later than the last run's), looked up and confirmed.
    struct LibroBanco {
        grades::HojaCalificaciones hoja;
    };
    // Kept across preparations and shared by the save and its raw version; its rows are built only
    // once.
    static LibroBanco libro;
    static int periodo = 0;
    // Each call keeps the start 60 days back and moves the end one day later, in the dd/MM/yyyy
    // text the workbook holds.
    const auto hojaDelPeriodo = [e] {
        libro.hoja.fechaInicio = e.hoy.addDays(-60).toString(QStringLiteral("dd/MM/yyyy"));
        libro.hoja.fechaFin = e.hoy.addDays(++periodo).toString(QStringLiteral("dd/MM/yyyy"));
    };
    ops << Operacion{.nombre = QStringLiteral("Importación de un libro de calificaciones de 60 alumnos: grabado (módulo, horario, "
                                    "profesor, credenciales, renglones)"),
                     .preparar = [e, hojaDelPeriodo](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         // Built on the first preparation only; later ones change only the period.
                         if (libro.hoja.filas.isEmpty()) {
                             const auto primero = [](const char* sql) {
                                 return cnConexion.scalar(QString::fromLatin1(sql)).toString();
                             };
                             // The first module, schedule and staff member by their number, the
                             // values the import looks up again by name.
                             libro.hoja.modulo = primero("SELECT bdmodu FROM modulos ORDER BY bdno LIMIT 1");
                             libro.hoja.horario = primero("SELECT bdhora FROM horarios ORDER BY bdno LIMIT 1");
                             libro.hoja.profesor = primero("SELECT bdnomb FROM personal ORDER BY bdno LIMIT 1");
                             libro.hoja.columnas = grades::libro::kColumnas;
                             const db::Recordset r = cnConexion.query(
                                 QStringLiteral("SELECT a.bdcred FROM academia a JOIN alumnos al ON al.bdcred = a.bdcred "
                                                "WHERE a.bdplan = ? ORDER BY a.bdcred LIMIT 60"),
                                 {kPlantel});
                             // At most 60 rows, as many as the campus's students found; the save
                             // later checks against this count, not against 60.
                             for (int i = 0; i < r.recordCount(); ++i) {
                                 grades::FilaLibro f;
                                 f.filaHoja = grades::libro::kFilaPrimerAlumno + i;
                                 // Every cell starts as a blank; the column constants are 1-based,
                                 // hence the − 1.
                                 f.celdas = QStringList(grades::libro::kColumnas, QStringLiteral(" "));
                                 f.celdas[grades::libro::kColumnaCredencial - 1] = r.value(i, 0).toString();
                                 // Grades cycle by row: row 0 gives "5.5", row 3 "8.5", row 5
                                 // "5.5" again.
                                 f.celdas[grades::libro::kColumnaCalificacion - 1] =
                                     QStringLiteral("%1.5").arg(5 + i % 5);
                                 f.celdas[grades::libro::kColumnaClase - 1] = grades::kOrdinario;
                                 libro.hoja.filas << f;
                             }
                         }
                         // Runs on every preparation, so each timed import has a new period.
                         hojaDelPeriodo();
                     },
                     .correr = [](Enlace&) {
                         Estacion op;
                         op.usuario = kCajero;
                         op.plantel = kPlantel;
                         op.pc = QStringLiteral("CAJA-BANCO");
                         op.ip = QStringLiteral("10.0.0.1");
                         int nuevas = 0;
                         // Prepares the sheet, then saves it with a confirmation that always
                         // accepts; `nuevas` receives the count of new rows.
                         const grades::Grabado g = grades::GrabarImportacion(
                             cnConexion, grades::PrepararImportacion(cnConexion, libro.hoja, op), [] { return true; },
                             &nuevas);
                         // Each run's period is new, so every row must be new; fewer means
                         // something was skipped, and it throws.
                         if (g != grades::Grabado::Grabadas || nuevas != libro.hoja.filas.size())
                             throw std::runtime_error("el libro de calificaciones no se grabó");
                     },
                     .base = [e](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         const QByteArray modulo = libro.hoja.modulo.toUtf8();
                         const QByteArray horario = libro.hoja.horario.toUtf8();
                         const QByteArray profesor = libro.hoja.profesor.toUtf8();
                         // The raw version repeats the import's lookups by trimmed, upper-cased
                         // name and keeps the first module number for the inserts.
                         const QList<QStringList> m =
                             pg.exec("SELECT bdno FROM modulos WHERE UPPER(TRIM(bdmodu)) = UPPER(TRIM($1)) ORDER BY bdno",
                                     {modulo});
                         leer(pg, "SELECT bdno FROM horarios WHERE UPPER(TRIM(bdhora)) = UPPER(TRIM($1)) ORDER BY bdno",
                              {horario});
                         leer(pg, "SELECT bdno, bdplan FROM personal WHERE UPPER(TRIM(bdnomb)) = UPPER(TRIM($1)) "
                                  "ORDER BY bdno",
                              {profesor});
                         // The credentials joined with commas, split again by string_to_array for
                         // one lookup.
                         QByteArray lista;
                         for (const grades::FilaLibro& f : libro.hoja.filas)
                             lista += (lista.isEmpty() ? "" : ",") + f.credencial().toUtf8();
                         leer(pg, "SELECT bdcred FROM alumnos WHERE bdcred = ANY (string_to_array($1, ','))", {lista});
                         static int corrida = 0;
                         // Ends start at today plus 5001 days and grow one day per run.
                         const QByteArray fin = e.hoy.addDays(5000 + ++corrida).toString(Qt::ISODate).toUtf8();
                         pg.exec("BEGIN");
                         // One insert per row inside one transaction, each skipped on conflict.
                         for (const grades::FilaLibro& f : libro.hoja.filas)
                             pg.exec("INSERT INTO califica (bdcred, bdhcom, bdpcom, bdfini, bdffin, bdcali, bdclas, "
                                     "bdmodu, bdusua, bdpc, bdip) VALUES ($1, 1, $2, $3, $4, $5, 'ORDINARIO', $6, $2, "
                                     "'CAJA-BANCO', '10.0.0.1') ON CONFLICT (bdcred, bdhcom, bdpcom, bdfini, bdffin, "
                                     "bdcali, bdclas, bdmodu) DO NOTHING",
                                     {f.credencial().toUtf8(), n(kCajero),
                                      e.hoy.addDays(-60).toString(Qt::ISODate).toUtf8(), fin,
                                      f.calificacion().toUtf8(), m.value(0).value(0).toUtf8()});
                         pg.exec("COMMIT");
                     },
                                    .viajes = 3};
    // ---- the beauty academic record, the save alone -------------------------------
    // A student of campus 1 gets his beauty track written again (career,
    // module, schedule, teacher, vacation code); the beauty capture's save is
    // the individual capture's above, into CalifBeza.
    static QString credencialAcademica;
    // Reloaded on each preparation, as the window loads it before saving; when empty, the save
    // throws.
    static std::optional<grades::AcademicoBelleza> fichaAcademica;
    ops << Operacion{.nombre = QStringLiteral("Datos académicos de belleza: grabado (carrera, módulo, horario, profesor)"),
                     .preparar = [e](Enlace&) {
                         sesionCajero(e);
                         AbrirConexion();
                         // Looked up once: the campus's first academia row by credential.
                         if (credencialAcademica.isEmpty())
                             credencialAcademica =
                                 cnConexion
                                     .scalar(QStringLiteral("SELECT bdcred FROM academia WHERE bdplan = ? "
                                                            "ORDER BY bdcred LIMIT 1"),
                                             {kPlantel})
                                     .toString();
                         // The record as the window loads it before the save.
                         fichaAcademica = grades::LeerAcademicoBelleza(cnConexion, credencialAcademica, kPlantel);
                     },
                     .correr = [](Enlace&) {
                         const grades::CambioAcademico d{30, 1, 1, 1, QStringLiteral("NO ASIGNADO"), false,
                                                         estacionBanco(kCajero, rol::kAdministrador)};
                         // Anything but Guardado, or no loaded record, counts as a failed save.
                         if (!fichaAcademica ||
                             grades::GuardarAcademicoBelleza(cnConexion, credencialAcademica, *fichaAcademica, d) !=
                                 grades::GuardadoAcademico::Guardado)
                             throw std::runtime_error("los datos académicos no se grabaron");
                     },
                     .base = [](Enlace& l) {
                         // The raw version is one UPDATE of the same student's beauty fields.
                         l.crudo->exec("UPDATE academia SET bdHBeza = 1, bdProfBeza = 1, bdhvac = 'ADO', "
                                       "bdModBeza = 1, bdCarrBeza = 30 WHERE bdcred = $1 AND bdplan = $2",
                                       {credencialAcademica.toUtf8(), n(kPlantel)});
                     },
                     .viajes = 1};
    // ---- the weekly grouped grades: the closing week's query and one grade ------
    // A student in a beauty group of the current week's budget history; the
    // query replaces the operator's work rows (selector row, copy and group
    // list in one transaction), the recording writes one grade of them.
    const auto historiaGrupal = [e] {
        sesionCajero(e);
        AbrirConexion();
        // Finds the school week of today and throws when the calendar has none.
        const std::optional<SemanaEscolar> s = SemanaDeFecha(cnConexion, e.hoy);
        if (!s) throw std::runtime_error("la semana de hoy no está en el calendario");
        // The key is the year padded to four digits and the week to two: year 5, week 7 gives
        // "0005-07".
        const QString clave = QStringLiteral("%1-%2").arg(s->anio, 4, 10, QLatin1Char('0')).arg(s->semana, 2, 10, QLatin1Char('0'));
        // The week row is inserted only when it is missing.
        cnConexion.exec(QStringLiteral("INSERT INTO PresupuestoBellezaHistoricoSemanas (semanaAnio, anio, semana, FechaInicial, "
                                       "FechaFinal) VALUES (?, ?, ?, ?, ?) ON CONFLICT (semanaAnio) DO NOTHING"),
                        {clave, s->anio, s->semana, s->inicio, s->fin});
        alumnoDelBanco(QStringLiteral("999901Z94"));
        // Deletes every history row of the student, then adds one for this week, so each
        // preparation leaves exactly one.
        cnConexion.exec(QStringLiteral("DELETE FROM PresupuestoBellezaHistorico WHERE bdcred = '999901Z94'"));
        cnConexion.exec(QStringLiteral("INSERT INTO PresupuestoBellezaHistorico (semanaAnio, Plantel, bdHBeza, bdModBeza, "
                                       "bdProfBeza, bdcred, bdcole) VALUES (?, ?, 1, 1, ?, '999901Z94', 150)"),
                        {clave, kPlantel, kCajero});
        return *s;
    };
    // Used as the `usuario` of the work rows, which is how the saving step finds them again.
    const QString claveGrupal = QStringLiteral("IDX_BENCH_GRUPAL");
    // The window works from the year and week typed: today's week is found untimed.
    const auto semanaGrupal = std::make_shared<SemanaEscolar>();
    ops << Operacion{.nombre = QStringLiteral("Calificaciones grupales: consulta de la semana de cierre (semana, filas, grupos)"),
                     .preparar = [historiaGrupal, semanaGrupal](Enlace&) { *semanaGrupal = historiaGrupal(); },
                     .correr = [claveGrupal, semanaGrupal](Enlace&) {
                         grades::ConsultarSemanaCierre(cnConexion, claveGrupal, kPlantel, semanaGrupal->anio,
                                                       semanaGrupal->semana, grades::FiltroCarrera::Todas);
                     },
                     .viajes = 2};
    const auto filaGrupal = std::make_shared<qint64>(0);
    ops << Operacion{.nombre = QStringLiteral("Calificaciones grupales: grabado de una calificación"),
                     .preparar = [historiaGrupal, claveGrupal, filaGrupal](Enlace&) {
                         // Runs the query untimed so the work rows exist before the single grade
                         // is recorded.
                         const SemanaEscolar s = historiaGrupal();
                         grades::ConsultarSemanaCierre(cnConexion, claveGrupal, kPlantel, s.anio, s.semana,
                                                       grades::FiltroCarrera::Todas);
                         *filaGrupal = cnConexion
                                           .scalar(QStringLiteral("SELECT MAX(IDPrimario) FROM TmpCalificacionesGrupales "
                                                                  "WHERE usuario = ?"),
                                                   {claveGrupal})
                                           .toLongLong();
                     },
                     .correr = [claveGrupal, filaGrupal](Enlace&) {
                         Estacion quien;
                         // A fixed user number with the administrator role; the pc and ip are the
                         // bench's own.
                         quien.usuario = 500;
                         quien.puesto = rol::kAdministrador;
                         quien.pc = QStringLiteral("BENCH");
                         quien.ip = QStringLiteral("10.0.0.1");
                         grades::GrabarCalificacionGrupal(cnConexion, claveGrupal, *filaGrupal, 9, quien);
                     },
                     .viajes = 3};
    return ops;
}

// Registers these operations under the name "grades", built from the school passed in.
const RegistroOperaciones registroCalificaciones(QStringLiteral("grades"), operacionesCalificaciones);

}  // namespace

}  // namespace kelba::bench
