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
};
using AvisoProgreso = std::function<void(const ProgresoMantenimiento&)>;

// The inputs of a run, read once at its start.
struct EntradaMantenimiento {
    SemanaMantenimiento semana;
    int umbral = 3;                    // T: parametros.bdsemb
    int ultimaSemanaAnioAnterior = 52; // U
    QList<int> planteles;              // active campuses, ascending
    QHash<int, int> alumnosPorPlantel; // students each campus's pass evaluates (for the progress)
};

// What a campus's evaluation decided, before anything is written.
struct DecisionPlantel {
    FilaBalance fila;                  // tallies and bdbad2; the counts come at the writing
    QList<QVariantList> detalle;       // BalanceDetallado rows
    QStringList sinPagos;              // drops of students who never paid
    QStringList reinicioComputacion;   // teacher-1 resets
    QStringList reinicioBelleza;
    QStringList bajasAdeudo;           // drops for debt
};

// Evaluates a campus's students in credential order (no database).
DecisionPlantel EvaluarPlantel(int plantel, const QList<AlumnoMantenimiento>& alumnos, const EntradaMantenimiento& e);

struct ResultadoPlantel {
    int plantel = 0;
    int alumnos = 0;
    bool realizado = false;
    QString error;                     // why the campus was rolled back
    FilaBalance fila;
    int bajasSinPagos = 0;
    int bajasAdeudo = 0;
};

struct ResumenMantenimiento {
    QString error;                     // the run could not start: nothing was written
    EntradaMantenimiento entrada;
    QList<ResultadoPlantel> planteles;
    bool completo() const;
    // The campuses that were rolled back, with their reasons.
    QString textoFallas() const;
};

// Reads the inputs of a run for date `d`; throws db::DbError, or gives the
// Spanish reason in `error` when no calendar week holds the date.
EntradaMantenimiento LeerEntradaMantenimiento(db::Connection& c, const QDate& d, QString* error);

// The whole pass on `c`. A campus that fails is rolled back and named in
// the result; the other campuses go on.
ResumenMantenimiento CorrerMantenimiento(db::Connection& c, const QDate& d, const AvisoProgreso& aviso = {});

// The statements of the pass that are built from parts.
QStringList SentenciasMantenimiento();

// The consoles' entry, with its progress window: ventana_avance_mantenimiento.h.

}  // namespace kelba::lifecycle
