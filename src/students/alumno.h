#pragma once
// The store of the student row (`alumnos`): one row per credential with his
// names and personal data. The common reads of the row are built here, to be
// sent in the caller's own flight (a query, a batch, a transaction), and read
// back by one mapper; his name is put together by one function whose forms
// are named after the order and the trimming each screen and paper prints.
#include "platform/db/db.h"

#include <QDate>
#include <QString>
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

// The order of the three names.
enum class OrdenNombre {
    ApellidosNombre,  // "PEREZ LOPEZ JUAN": lists, receipts, group papers
    NombreApellidos,  // "JUAN PEREZ LOPEZ": the data windows and the manuals' hand-out
};

// What is trimmed before the names are joined by single blanks.
enum class RecorteNombre {
    ComoEsta,     // nothing: each name as stored (a blank name leaves two blanks)
    CadaNombre,   // each name trimmed, blank ones kept (two blanks where one is missing)
    SinVacios,    // each name trimmed, blank ones left out (the grade papers)
};

// The student's name in the given order and trimming.
QString NombreCompleto(const Alumno& a, OrdenNombre orden = OrdenNombre::ApellidosNombre,
                       RecorteNombre recorte = RecorteNombre::ComoEsta);
// The same from the three names as a caller holds them.
QString NombreCompleto(const QString& paterno, const QString& materno, const QString& nombre,
                       OrdenNombre orden = OrdenNombre::ApellidosNombre, RecorteNombre recorte = RecorteNombre::ComoEsta);

// The student of the current row of a result that selected columns of
// `alumnos` under their own names (any of them; those not selected stay
// empty).
Alumno AlumnoDeFila(const db::Recordset& r);
// The same for a result that joined `alumnos` to another table: nullopt at
// the end of the rows or when the join found no student (his three names all
// Null).
std::optional<Alumno> AlumnoUnido(const db::Recordset& r);

// His credential and three names (`bdcred`, `bdapat`, `bdamat`, `bdnomb`) by
// credential, bound as given: each caller looks the student up by the
// credential in the form it keeps.
db::Statement SentenciaNombreAlumno(const QString& credencial);
// His credential alone by credential, bound as given: one row when he exists.
db::Statement SentenciaExisteAlumno(const QString& credencial);

}  // namespace kelba::students
