#pragma once
// The paid-week guard: a week is paid once. Every save that writes weeks of a
// student (tuition charges, justifications, the repeated charge,
// re-enrolments, first payments, and the SEP, product and group cashiers to
// come) reads the student's rows again inside its own transaction, holding
// the student, and refuses when a week it writes is already validly paid or
// when his standing moved since the look-up the operator acted on. Nothing is
// then written and no folio is used (the transaction rolls back).
//
// How a cashier uses it:
//   look-up:  put SentenciasPagos(c, cred) in the look-up's flight and keep
//             PagosDe(cred, results, i): what the operator saw;
//   save:     in the transaction's first flight, after the campus lock and
//             before the folio counter and the writes,
//             SentenciasPagos(c, cred, Bloqueo::Alumno); when the flight is
//             back, ExigirPagos(PagosDe(...), the weeks written, what was
//             seen) before anything is drawn or committed. A refusal throws,
//             and the transaction rolls back whatever the flight wrote, the
//             folio included: the guard costs the save no round trip.
// Holding the student: on PostgreSQL the student's `academia` row is locked
// (SELECT ... FOR UPDATE) by the first statement, and his rows are read by the
// next one, which therefore sees whatever a save that held him before has
// committed; on SQLite the save's write transaction (BEGIN IMMEDIATE) holds
// the whole database already. Take the student before the folio counter and
// after the campus lock, as every save here does, so that two saves never
// wait for each other in opposite orders.
#include "core/negativa.h"
#include "platform/db/db.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace kelba::cashier {

// A week a save writes, with the movement code of its row.
struct SemanaNueva {
    int anio = 0;
    int semana = 0;  // a month for a monthly payer
    QString codigo;
};

// What one read found of a student: whether he has his `academia` row (and
// that row: bdcred, bdplan, the statuses bdscom, bdsing, bdStatBeza and
// bdStatChef, bdhvac, `tipocarrera`, the type of his career's programme, and
// `conalumno`, whether his `alumnos` row is there), whether he pays by the
// month (a programme of type 2: his periods are months), the weeks validly
// paid with the codes of their rows, and a fingerprint of all his movement
// rows (every code, open instalments and cancelled receipts included), which
// changes with any row written, cancelled or closed.
class PagosAlumno {
public:
    QString credencial() const { return credencial_; }
    bool existe() const { return !academia_.empty(); }
    // Both his rows are there: `academia` and his `alumnos` row.
    bool registrado() const { return registrado_; }
    const db::Recordset& academia() const { return academia_; }
    // The codes of the rows that make a week paid (none: the week is free).
    QStringList codigos(int anio, int semana) const;
    bool pagada(int anio, int semana) const { return !codigos(anio, semana).isEmpty(); }
    bool mensual() const { return mensual_; }
    // The same student, standing as this read found him: the same rows and
    // the same statuses (a drop for debt landed in between is a change).
    bool mismaSituacion(const PagosAlumno& otra) const;

private:
    friend PagosAlumno PagosDe(const QString&, const QList<db::StatementResult>&, int);
    QString credencial_;
    db::Recordset academia_;
    QHash<qint64, QStringList> pagadas_;
    QByteArray huella_;
    QList<std::optional<qint64>> estatus_;  // his four programmes' statuses
    bool mensual_ = false;
    bool registrado_ = false;
};

enum class Bloqueo {
    No,      // a look-up
    Alumno,  // inside a save: the student is held until its commit or rollback
};

// The two statements of the read (the student's `academia` row, then his
// movement rows), for a flight of the caller's.
QList<db::Statement> SentenciasPagos(const db::Connection& c, const QString& credencial, Bloqueo bloqueo = Bloqueo::No);
// The student from the results of those statements, the first at `desde`.
PagosAlumno PagosDe(const QString& credencial, const QList<db::StatementResult>& resultados, int desde);
// Both in one round trip of its own.
PagosAlumno LeerPagos(db::Connection& c, const QString& credencial, Bloqueo bloqueo = Bloqueo::No);

// "No existe el alumno con la credencial X; no se grabó nada."
QString TextoSinAlumno(const QString& credencial);
// What the student looked up no longer is: another cashier recorded a
// movement of his, or the weekly maintenance changed his standing (a drop
// for debt); the words fit both.
inline const QString kMovimientoEnOtraCaja = QStringLiteral("El alumno tuvo un movimiento en otra caja o en el mantenimiento semanal; búscalo de nuevo.");
// "La semana S del A ya está pagada; no se grabó nada.", or for a monthly
// payer "El mes M del A ya está pagado; no se grabó nada."
QString TextoSemanaPagada(int anio, int semana, bool mensual = false);

// The guard's decision over the student as the save found him (`ahora`):
// the refusal's message, or nullopt to go on. A week already validly paid is
// refused, and so is a week written twice by the save, except first-payment
// rows ("CPCI"), which a first payment paid in parts writes again over its
// own; then, when the save acts on a look-up (`visto`), any change of the
// student's rows or of his `academia` row's existence since then; last, a
// credential without his `academia` and `alumnos` rows (TextoSinAlumno),
// whether the save looked him up or not. A first payment pays its week, or a
// monthly payer's month: its tuition is in it, so no tuition row is written
// over it.
std::optional<QString> RevisarPagos(const PagosAlumno& ahora, const QList<SemanaNueva>& semanas,
                                    const std::optional<PagosAlumno>& visto = std::nullopt);

// A save the guard refused: nothing was written.
class PagoRechazado : public Negativa {
public:
    using Negativa::Negativa;
};
// RevisarPagos, throwing its refusal.
void ExigirPagos(const PagosAlumno& ahora, const QList<SemanaNueva>& semanas,
                 const std::optional<PagosAlumno>& visto = std::nullopt);

}  // namespace kelba::cashier
