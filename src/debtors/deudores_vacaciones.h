#pragma once
// The vacation-period debtor analysis: which ten weeks a student's payment
// grid shows, what each cell says, which vacation frame each schedule belongs
// to and who counts as a debtor (pure rules), and the pass that writes one
// run's schedule choices and student grids under the key of the employee and
// workstation, for the report to read.
#include "core/money.h"
#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <array>

namespace kelba::debtors {

// ---- rules (no database, no session) ------------------------------------

// The analysis week, its year and the ten grid weeks. The year is the school
// year of the current week; in weeks 1 and 2 the analysis looks back at week
// 51 of the school year that is ending. The grid starts two weeks before the
// analysis week and runs on by week number, 1 after 52: week 53 is never a
// column (an analysis week 53 has week 1 in its third column).
struct SemanasAnalisis {
    int semana = 0;
    int anio = 0;
    std::array<int, 10> columnas{};
};
SemanasAnalisis CalcularSemanasAnalisis(int semanaActual, int anioEscolar);

// The vacation frame ("LV", "NES", "DOS", "GOS") of one of a student's
// schedules, given the text of that schedule and of his other one: the
// system's vacation code (CodigoHorarioVacaciones), except that a Friday
// schedule ("...NES") keeps its own frame. The database's student view
// computes the same.
QString HorarioTMP(const QString& horario, const QString& otroHorario);

// A week's cell: "P" when paid without an open instalment, the sum of the open
// instalments otherwise ("150", "150.5": decimals only when not whole).
QString TextoCeldaPago(Money cobrado);

// One distinct (week, year, open instalments) of a student's valid rows.
struct PagoSemana {
    int semana = 0;
    int anio = 0;
    Money cobrado;
};
// The ten cells: each payment fills the column of its week number, whatever
// its year; read in year order, so a later year's payment of the same week
// number wins. Columns without a payment stay empty.
std::array<QString, 10> CeldasDelAlumno(const std::array<int, 10>& columnas, QList<PagoSemana> pagos);

// A debtor: the evaluated column (the third for "Actual", the fourth for
// "Siguiente") is not "P", and he paid none of the vacation programmes chosen
// for his schedule in the analysis year.
bool EsDeudorVacaciones(const std::array<QString, 10>& celdas, bool siguiente, bool pagoPrograma);

// ---- the pass ------------------------------------------------------------

// The four vacation schedules in the window's order, with their frame captions.
inline constexpr std::array<const char*, 4> kCodigosVacaciones{"LV", "NES", "DOS", "GOS"};
inline constexpr std::array<const char*, 4> kMarcosVacaciones{"Lunes a Jueves", "Viernes", "Sabados", "Domingos"};
// The text of "no programme" in a schedule's combos.
inline const QString kSinPrograma = QStringLiteral("N");

// What the operator chose for one schedule.
struct EleccionHorario {
    bool siguiente = false;                  // "Siguiente" rather than "Actual"
    QString programa1 = kSinPrograma;        // the combos' texts
    QString programa2 = kSinPrograma;
};

struct ResultadoDeudoresVacaciones {
    int filas = 0;      // student rows written (a student with two frames counts twice)
    int alumnos = 0;    // distinct credentials
};

// One run, in one transaction: the key's rows of both work tables deleted,
// the four schedule rows written, the campus and programme's students (`tipo`
// 0 computing, 1 beauty) and their payments read in one flight, and every
// student row written in one batch with the commit. Without students the
// schedule rows are committed and no student row is written (filas 0).
// Failures throw db::DbError and nothing of the run stays written.
ResultadoDeudoresVacaciones ProcesarDeudoresVacaciones(db::Connection& c, const QString& clave, int plantel, int tipo,
                                                       const SemanasAnalisis& semanas,
                                                       const std::array<EleccionHorario, 4>& horarios);

// The vacation payment programmes in id order, after "N".
QStringList ProgramasVacaciones(db::Connection& c);

// The report's and its totals subreport's selection: the campus and this run's key.
QString FormulaDeudoresVacaciones(int plantel, const QString& clave);
inline const QString kReporteDeudoresVacaciones = QStringLiteral("rptDeudoresGeneralVacaciones_QTA.rpt");
inline const QString kSubreporteTotalesVacaciones = QStringLiteral("rptDeudoresGeneralVacacionesSubReportTotales.rpt");

// The statements the pass builds from parts, as they are sent (statement check).
QStringList SentenciasDeudoresVacaciones();

}  // namespace kelba::debtors
