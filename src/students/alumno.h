#pragma once
// The store of the student row (`alumnos`): one row per credential with his
// names and personal data. The common reads of the row are built here, to be
// sent in the caller's own flight (a query, a batch, a transaction), and read
// back by one mapper; his name is put together by one function whose forms
// are named after the order and the trimming each screen and paper prints.
#include "platform/db/db.h"
#include "server/estatus_alumno.h"
#include "server/nombre_alumno.h"

#include "core/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kelba::students {

// One row of `alumnos`. The texts are as stored (a Null reads as a null
// QString); the credential is trimmed.
struct Alumno {
    QString credencial;       // bdcred
    QString nombre;           // bdnomb: the given names
    QString paterno;          // bdapat
    QString materno;          // bdamat
    QString sexo;             // bdsexo: "M", "H" or empty
    QDate fechaNacimiento;    // bdfnac
    QString estadoNacimiento; // bdesta: CURP code of the state of birth
    QString curp;             // bdcurp
    QString domicilio;        // bddomi
    QString ciudadTexto;      // bdciudtxt
    qint64 estado = 0;        // bdedo: the state of the address
    QString codigoPostal;     // bdcpos
    QString telefono;         // bdtele
    QString celular;          // bdtelC
    QString email;            // email
    QString redSocial;        // redsocial
    QString tutor;            // bdtuto
    qint64 estudios = 0;      // bdestu
    qint64 ciudad = 0;        // bdciud
};

// A student's name: the forms (order and trimming, each named after the
// screen or paper that prints it), the name itself and the same name as a
// SQL expression, from their one home below the subsystems, where the
// schema's views use them too (`server/nombre_alumno.h`). Nothing else joins
// a student's names.
using server::NombreCompleto;
using server::OrdenNombre;
using server::RecorteNombre;
using server::sqlNombreCompleto;

// The student's name in the given order and trimming.
QString NombreCompleto(const Alumno& a, OrdenNombre orden = OrdenNombre::ApellidosNombre,
                       RecorteNombre recorte = RecorteNombre::ComoEsta);

// The student of the current row of a result that selected columns of
// `alumnos` under their own names (any of them; those not selected stay
// empty).
Alumno AlumnoDeFila(const db::Recordset& r);
// The same for a result that joined `alumnos` to another table: nullopt at
// the end of the rows or when the join found no student (his three names all
// Null).
std::optional<Alumno> AlumnoUnido(const db::Recordset& r);

// The names a person typed to find students by (whole or in part), refused
// as the record's save refuses them, each under the save's name of its field
// (core/limites.h, RevisarBusqueda). Throws ValorRechazado.
void RevisarNombresTecleados(const QString& nombre, const QString& paterno, const QString& materno);

// A student looked up by his three whole names (the duplicate check, the
// record window's load by names): each name, trimmed of its end blanks by
// the caller, compared with or without accents, on the index of the folded
// trimmed names (in the form the backend of `c` holds it). The condition
// names the columns after `prefijo` ("d." for an alias, empty for `alumnos`
// itself) and binds NombresPlegados; the order puts first the student spelt
// exactly as typed and binds the names as typed.
QString sqlMismosNombres(const db::Connection& c, const QString& prefijo = {});
QVariantList NombresPlegados(const QString& nombre, const QString& paterno, const QString& materno);
QString sqlNombresExactosPrimero(const QString& prefijo = {});

// His credential and three names (`bdcred`, `bdapat`, `bdamat`, `bdnomb`) by
// credential, bound as given: each caller looks the student up by the
// credential in the form it keeps.
db::Statement SentenciaNombreAlumno(const QString& credencial);
// His credential alone by credential, bound as given: one row when he exists.
db::Statement SentenciaExisteAlumno(const QString& credencial);

// A student with the name of his computing status, his weekly tuition and
// campus, his own programme, and his latest tuition row (highest year, then
// week; any row, cancelled ones too), as the other-income and SEP cashiers
// show him.
struct AlumnoConUltimoCobro {
    Alumno alumno;       // credential (trimmed) and three names
    QString estatus;     // `estatus`.bdstat of bdscom
    Money colegiatura;   // bdcole, 0 when Null
    int plantel = 0;     // bdplan
    server::Programa programa = server::Programa::Computacion;  // by the one rule (programa_alumno.h)
    qint64 semana = 0;   // bdspag of the latest row, 0 without one
    QVariant fechaTal;   // its bdfcob as the server returns it (Null without one)
    QDate fecha;         // the same read as a date
};
// By credential (trimmed, in capitals: credentials are kept so): one row, or
// none when he has no `alumnos`, `academia` or status row.
db::Statement SentenciaAlumnoConUltimoCobro(const QString& credencial);
std::optional<AlumnoConUltimoCobro> AlumnoConUltimoCobroDe(db::Recordset r);

// ---- writes -------------------------------------------------------------------

// The new student's row, every column but bdciud, as given (a Null-less
// text stays as the caller trimmed it; an invalid birth date is Null).
db::Statement SentenciaInsertarAlumno(const Alumno& a);
// The record window's update of the personal columns; the administrator's
// (`conNombres`) also the three names.
db::Statement SentenciaActualizarAlumno(const Alumno& a, bool conNombres);

// The statements of the store built from parts, for the statement check.
QStringList SentenciasAlumno();

}  // namespace kelba::students
