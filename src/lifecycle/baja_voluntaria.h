#pragma once
// Voluntary withdrawal: a student leaves the school of his own will. The
// payment and role check and the status written are plain functions; the
// look-up and the recording are functions over a connection. The recording
// asks nothing: the window asks first and the recording re-reads inside its
// transaction what the answer depended on.
#include "cashier/recibo35.h"
#include "lifecycle/reingreso.h"
#include "platform/db/db.h"
#include "session/estacion.h"
#include "students/academia.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kelba::lifecycle {

// ---- rules -----------------------------------------------------------------

// The status a withdrawal writes in all four programmes: the drop of a
// promotion beneficiary only when the operator asked for it and is the
// administrator; otherwise the definitive drop.
students::estatus::Codigo EstatusBajaVoluntaria(bool promocion, const Estacion& e);

// Whether the withdrawal may go on. `semanaUltimoPago` is the week number of
// the student's latest weekly tuition row among those of the previous and the
// current school week (nullopt when he paid neither, or never paid a weekly
// tuition). A student who paid the previous week but not the current one is
// withdrawn only by the administrator, the supervisor or the coordinator.
bool BajaVoluntariaPermitida(const Estacion& e, std::optional<int> semanaUltimoPago, int semanaActual);

inline const QString kTextoAdeudoBaja =
    QStringLiteral("El alumno no puede ser dado de baja debido a su adeudo actual y pagada la semana anterior,\r"
                   "favor de Consultar en Oficinas Generales sobre el procedimiento correspondiente");

// ---- look-up ---------------------------------------------------------------

struct AlumnoBaja {
    QString bdcred;
    QString nombre;     // paternal, maternal surname and given names
    QString domicilio;
    QString ciudad;
    QString telefono;
    QString horario;    // `horarios`.`bdhora` of his own programme's schedule
    QString carrera;    // the career's name
    QString profesor;   // his own programme's teacher's name ("NO ASIGNADO" for none)
};
// The student of campus `plantel` whose computing and English statuses are
// neither 4 nor 7, in one round trip; nullopt otherwise (or without his
// `alumnos` row). Missing catalogue rows leave their texts empty.
std::optional<AlumnoBaja> LeerAlumnoBaja(db::Connection& c, const QString& credencial, int plantel);

// The school week that holds the working date minus seven days, from the
// calendar of that date's year or, when that one has no such week, of the
// next year's; nullopt when neither has it (then only the current week is
// looked at).
std::optional<SemanaAnio> SemanaAnteriorBaja(db::Connection& c, const QDate& fecha);

// The week number of the latest weekly tuition row ("C") of the student among
// the previous and the current week; nullopt without one.
std::optional<int> UltimoPagoRecienteBaja(db::Connection& c, const QString& credencial,
                                          const std::optional<SemanaAnio>& anterior, SemanaAnio actual);

// ---- recording -------------------------------------------------------------

struct BajaVoluntaria {
    QString credencial;
    Estacion estacion;        // who and his role, his campus, the working date
    bool promocion = false;   // "Baja Alumno Beneficiario Promoción" ticked
    QString descripcion;      // as typed, line breaks included
    std::optional<SemanaAnio> anterior;
    SemanaAnio actual;
};

enum class ResultadoBaja {
    Grabada,
    Adeudo,        // the payment check refuses it (nothing written)
    NoLocalizada,  // no longer a student of the campus that may be withdrawn
};

// In one transaction: the payment check again, the student dropped in all
// four programmes (voluntary, who, when), the `bajas` row, and today's
// re-enrolment record of the student removed. Anything but Grabada leaves
// nothing written; a failure rolls everything back and throws. A credential
// or description its column cannot hold is refused first (ValorRechazado,
// naming the field).
ResultadoBaja GrabarBajaVoluntaria(db::Connection& c, const BajaVoluntaria& b);

// The look-up's statement, for the statement check.
QStringList SentenciasBajaVoluntaria();

// ---- the slip --------------------------------------------------------------

struct FormatoBaja {
    QString credencial;
    QString nombre;
    QDate fecha;
    QString horario;
    QString carrera;
    QString domicilio;
    QString ciudad;
    QString telefono;
    QString profesor;
    QString descripcion;
};
// Characters of the description per row of the slip.
inline constexpr int kPiezaBaja = 33;
// "Descripción: " and the description in pieces of 33 characters, as many as
// the text without its outer blanks needs; a typed line break prints as a blank.
QStringList PiezasDescripcionBaja(const QString& descripcion);
// The one-page withdrawal slip: the campus header ln01..ln04, the student's
// data, the description and the three signature lines. Drawing only: the
// caller sends the page.
void dibujarFormatoBaja(print::Printer& p, const LineasRazon& razon, const FormatoBaja& f);

}  // namespace kelba::lifecycle
