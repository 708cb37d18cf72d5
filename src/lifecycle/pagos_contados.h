#pragma once
// The students of a maintenance with their last counted payment, read in one
// statement for a whole campus (or the whole school), and the batched writes
// the maintenance makes: never one statement per student.
#include "lifecycle/mantenimiento_reglas.h"
#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace kelba::lifecycle {

// Which payment rows count.
enum class PagosContados {
    Semanal,   // not week 53, not 'ABOC', 'CANCEL' or 'CANCCPCI'
    Anterior,  // the older window: not 'CANCEL' or 'CANCCPCI'
};

// One student as the maintenance reads him.
struct AlumnoMantenimiento {
    QString bdcred;
    int bdplan = 0;
    QDate bdfalt;
    int bdcarr = 0;
    int bdCarrBeza = 0;
    int bdpcom = 0;
    int bdProfBeza = 0;
    Registro registro = Registro::Ninguno;  // read by the weekly pass only
    bool mensual = false;   // pays by the month (his career's programme of type 2): his rows hold months
    UltimoPago pago;
    // The `cobros` rows of the last counted payment and of the one before
    // (0: none): what an evaluation of the student rested on.
    qint64 idUltimo = 0;
    qint64 idAnterior = 0;
};

// The statement: the `academia` rows (alias a) that `filtro` selects, each
// with his last counted payment (by year, week, then the order of
// recording), the week of the one before, and how many he has counted up to
// two (all the rules ask), and whether he pays by the month, in credential
// order. With `registros`, the first
// course-start register that holds the student at the campus bound by the
// statement's first three values (the filter selects that campus's
// students; the filter's values follow). Without `conSemanaAnterior` the
// week of the row before is not read (`wp` comes back null, taken as the
// last row's week): only a week 53 asks for it, and reading that row cost
// a fifth of a campus's read.
QString ConsultaUltimosPagos(PagosContados cuales, const QString& filtro, bool registros,
                             bool conSemanaAnterior = true);
// The id of the last counted payment (`anterior`: of the one before it) of
// the student whose credential is the expression `credencial`, as a subquery.
QString SubconsultaPagoContado(PagosContados cuales, const QString& credencial, bool anterior);
// The students of the statement's rows.
QList<AlumnoMantenimiento> AlumnosDe(const db::Recordset& r);
QList<AlumnoMantenimiento> LeerAlumnos(db::Connection& c, PagosContados cuales, const QString& filtro,
                                      const QVariantList& parametros, bool registros);

// The rows of a pass's table (each as many values as `columnas`) in
// multi-row inserts, to be sent together (Connection::batch); the pass's
// writes of `academia` are the student store's (`students/academia.h`).
// Built at the caller's place.
QList<db::Statement> SentenciasInsercion(const QString& tabla, const QStringList& columnas,
                                         const QList<QVariantList>& filas,
                                         std::source_location donde = std::source_location::current());

}  // namespace kelba::lifecycle
