#pragma once
// Justified weeks: the student as the justification window reads him, his
// standing over the registered weeks (the shared standing with this window's
// rules), and the save of the justification rows with the statuses in one
// transaction. Plain functions over a connection.
#include "cashier/grabar_obra.h"
#include "cashier/guardia_pagos.h"
#include "cashier/recibo35.h"
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"
#include "session/estacion.h"
#include "tuition/cargo_semanas.h"
#include "tuition/cobros_tabla.h"
#include "tuition/datos_cajero.h"
#include "tuition/situacion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace kelba::tuition {

struct AlumnoJustificacion {
    QString credencial;
    QString nombre;         // paternal surname, maternal surname, names
    int plantel = 0;
    bool conAcademia = false;
    int scom = 0, sing = 0; // computing and English statuses
    Money colegiatura;
    QString hvac;           // vacation-schedule code
    QString horario, carrera, profesor, domicilio, ciudad, telefono;  // his own programme's schedule and teacher
    bool abonoPendiente = false;
    int semanasPagadas = 0; // "C" and "CRA" rows
    int inicioClases = 0;   // his first week, that of his first payment (antesDelInicio)
    // Registered weeks (every row but a cancelled one), one per week, the
    // latest first, each with the date of its latest row.
    QList<SemanaPagada> registradas;
    // His rows as the paid-week guard reads them (the save compares).
    cashier::PagosAlumno pagos;
};
// nullopt when the credential is not in `alumnos`.
std::optional<AlumnoJustificacion> LeerAlumnoJustificacion(db::Connection& c, const QString& credencial);

// Graduated or definitively dropped in both statuses: no justification.
bool EgresadoOBaja(int scom, int sing);

struct SituacionJustificacion {
    QString error;         // a refusal or a missing calendar: nothing holds
    bool conVacaciones = false;
    SituacionColegiatura s;
};
// The standing of the window: without vacation weeks from week 2 up to the
// week before `bdapar` of the Monday-to-Friday vacation table, with them
// otherwise.
SituacionJustificacion CalcularSituacionJustificacion(db::Connection& c, Calendarios& calendarios,
                                                      const AlumnoJustificacion& a, int anio, int semana);

// One justification, ready to be written.
struct Justificacion {
    QString credencial;
    QString descripcion;
    Estacion estacion; // who, his campus, the working date and the time
    int turno = 0;     // the shift of the look-up, not the station's
    Money importe;     // the weekly tuition, whole pesos
    QList<SemanaEscrita> semanas;
    QString detalle;   // the weeks in words, as the slip prints them (SemanasCargo::textoDetalle)
    // What the lookup read of his rows; the save refuses when they changed.
    std::optional<cashier::PagosAlumno> visto;
};
// A justification refused before anything stays written; `texto` says why.
class JustificacionRechazada : public Negativa {
public:
    using Negativa::Negativa;
};

// Writes the rows and sets both statuses to 2, as the body of the one call
// that runs a money save (cashier::GrabarObra, which owns the transaction); the
// statuses change only from a state the lookup lets through, and a student
// who has an open instalment or reached those states meanwhile, a week
// already registered or his rows changed since the lookup (the paid-week
// guard) refuse the whole justification (JustificacionRechazada, its text
// says why; nothing is written); so does a credential, description or amount
// its column cannot hold, before anything is read. The campus's receipt
// lines are read in the transaction's first flight and handed to `dentro`
// before the commit (the slip is drawn there, and sent by the caller once
// this returns). A database failure rolls back and reaches the caller; one
// whose answer was lost and could not be looked for carries the doubt, whose
// result is the Justificacion recorded (without `visto`), as this returns it.
db::Commit<Justificacion> GrabarJustificacion(
    db::SaveTx& t, const Justificacion& j,
    const std::function<void(const std::optional<LineasRazon>& razon)>& dentro = {});
// The description as the operator typed it, refused in the save's own words
// (JustificacionRechazada): the window's check before its questions
// (cashier::Obra::revisar), which GrabarJustificacion makes again.
void RevisarDescripcionJustificacion(const Justificacion& j);
// What a justification writes and for whom, for the one call that runs it
// (cashier::GrabarObra): a student's justification, by his credential, of
// those weeks (TrabajoJustificacion). Its save keeps its rows
// (DatosJustificacion): found recorded later, it stands while each of its
// weeks is still justified as it wrote it.
inline const cashier::TipoObra kObraJustificacion{
    QStringLiteral("justificacion-colegiatura"), QStringLiteral("la justificación de colegiatura"),
    QStringLiteral("justifícala de nuevo"), VigenteJustificacion};
QString TrabajoJustificacion(const Justificacion& j);

}  // namespace kelba::tuition
