#pragma once
// The weekly maintenance pass: for one date, every active student of every
// active campus gets his weeks owed (BalanceDetallado), students who never
// paid or who stopped after their first payment are dropped, teachers are
// reset near the debt threshold, and each campus gets its weekly balance
// row. Each campus runs in one transaction; its students are read in one
// statement and its writes go in batches.
#include "lifecycle/mantenimiento_reglas.h"
#include "lifecycle/pagos_contados.h"
#include "platform/db/db.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace kelba::lifecycle {

// Where a run stands: campus `indice` (from 1) of `planteles`, and the
// students evaluated so far out of the run's total.
struct ProgresoMantenimiento {
    int plantel = 0;
    int indice = 0;
    int planteles = 0;
    int alumnosHechos = 0;
    int alumnosTotal = 0;
    bool reemplaza = false;  // the campus had this week's maintenance already: its rows are replaced
};
using AvisoProgreso = std::function<void(const ProgresoMantenimiento&)>;

// The inputs of a run, read once at its start.
struct EntradaMantenimiento {
    SemanaMantenimiento semana;
    int umbral = 3;                    // T: parametros.bdsemb
    int ultimaSemanaAnioAnterior = 52; // U
    int ultimoMesAnioAnterior = 12;    // the same in months, for the monthly payers
    QList<int> planteles;              // active campuses, ascending
    QHash<int, int> alumnosPorPlantel; // students each campus's pass evaluates (for the progress)
    QSet<int> yaCorridos;              // campuses whose balance row of the week exists: a rerun
};

// What a campus's evaluation decided, before anything is written.
struct DecisionPlantel {
    FilaBalance fila;                  // tallies and bdbad2; the counts come at the writing
    QList<QVariantList> detalle;       // BalanceDetallado rows
    QStringList sinPagos;              // drops of students who never paid
    QStringList reinicioComputacion;   // teacher-1 resets
    QStringList reinicioBelleza;
    QStringList bajasAdeudo;           // drops for debt
    int enBandaReinicio = 0;           // students in the teacher-reset band (T - 3 to T + 1 weeks owed)
};

// Evaluates a campus's students in credential order (no database); a
// monthly payer owes months (MesesAdeudados), every other student weeks.
DecisionPlantel EvaluarPlantel(int plantel, const QList<AlumnoMantenimiento>& alumnos, const EntradaMantenimiento& e);

// The read of a campus's students for the week of `e` (AlumnosDe gives them):
// the active ones and, on a rerun, those the week's earlier run dropped.
db::Statement SentenciaAlumnosSemana(int plantel, const EntradaMantenimiento& e);
// The drops `dec` decided for `alumnos` (as read) on date `d`: each is written
// only while the student's two last counted payments are still the rows read
// and his status one the pass selects (the rows written tell how many held).
QList<db::Statement> SentenciasBajasDecididas(const DecisionPlantel& dec, const QList<AlumnoMantenimiento>& alumnos,
                                              const QDate& d);

struct ResultadoPlantel {
    int plantel = 0;
    int alumnos = 0;
    bool realizado = false;
    QString error;                     // why the campus was rolled back
    FilaBalance fila;
    int bajasSinPagos = 0;
    int bajasAdeudo = 0;
    int enBandaReinicio = 0;
    bool reemplaza = false;            // it replaced this week's earlier run at the campus
    int intentos = 0;                  // evaluations: more than one when payments moved meanwhile
    double escrituraMs = 0;            // how long its write transaction lasted (SQLite: the write lock)
};

struct ResumenMantenimiento {
    QString error;                     // the run could not start: nothing was written
    EntradaMantenimiento entrada;
    QList<ResultadoPlantel> planteles;
    bool completo() const;
    // The campuses that were rolled back, with their reasons.
    QString textoFallas() const;
    // The summary of the run: the week, then per campus the students
    // evaluated, the drops for debt and for no payment and the students in
    // the reset band (or why the campus was not done); which campuses
    // replaced an earlier run of the week.
    QStringList resumen() const;
};

// Why a second pass is refused while another workstation runs one.
extern const QString kMantenimientoEnCurso;

// Reads the inputs of a run for date `d`; throws db::DbError, or gives the
// Spanish reason in `error` when no calendar week holds the date.
EntradaMantenimiento LeerEntradaMantenimiento(db::Connection& c, const QDate& d, QString* error);

// The whole pass on `c`, one at a time across every workstation: it first
// takes the database's guard for `titular` (waiting up to the connection's
// lock wait; refused with kMantenimientoEnCurso in `error`, nothing written).
// A campus is read outside any write transaction and written in one short
// transaction of its own, which drops a student only while his payments and
// status are still what the evaluation read (otherwise the campus is read
// again). A campus that fails is rolled back and named in the result; the
// other campuses go on.
ResumenMantenimiento CorrerMantenimiento(db::Connection& c, const QDate& d, const AvisoProgreso& aviso = {},
                                         const QString& titular = {});
// Who runs a pass when the caller names nobody: "mantenimiento@<workstation>".
QString TitularMantenimiento();

// The statements of the pass that are built from parts.
QStringList SentenciasMantenimiento();

// The consoles' entry, with its progress window: ventana_avance_mantenimiento.h.

}  // namespace kelba::lifecycle
