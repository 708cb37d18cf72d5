#pragma once
// A student's name from his three names (`alumnos`: bdapat, bdamat, bdnomb),
// in the forms the screens, papers and views have always printed: an order
// and a trimming, each named after what prints it. The same forms are given
// twice, as a C++ function and as a SQL expression, so that a list read with
// the name made on the server and a window that makes it itself print the
// same text. The forms live here, below every subsystem, because the views
// of the schema build the name too; `students/alumno.h` gives them to the
// subsystems, which never join the names themselves.
#include <QString>

namespace kelba::server {

// The order of the three names.
enum class OrdenNombre {
    ApellidosNombre,  // "PEREZ LOPEZ JUAN": lists, receipts, group papers
    NombreApellidos,  // "JUAN PEREZ LOPEZ": the data windows, the cashiers' student line, the manuals' hand-out
};

// What is trimmed before, or after, the names are joined by single blanks.
// A missing (Null) name counts as an empty one.
enum class RecorteNombre {
    ComoEsta,         // nothing: each name as stored (a blank name leaves two blanks)
    CadaNombre,       // each name trimmed, blank ones kept (two blanks where one is missing)
    SinVacios,        // each name trimmed, blank ones left out (the grade papers)
    SinBordes,        // each name as stored, the whole name trimmed (the cuts' lists, the transfer's student)
    SinMaternoVacio,  // each name as stored but a blank second surname left out, the whole trimmed
                      // (the start-group workbook)
};

// The student's name in the given order and trimming.
QString NombreCompleto(const QString& paterno, const QString& materno, const QString& nombre,
                       OrdenNombre orden = OrdenNombre::ApellidosNombre, RecorteNombre recorte = RecorteNombre::ComoEsta);

// The same name as a SQL expression (both backends) over the columns bdapat,
// bdamat and bdnomb of the table named `alias` ("al" gives al.bdapat ...; an
// empty alias, the bare columns). `alias` is the statement's own text, never
// an outside value.
QString sqlNombreCompleto(const QString& alias, OrdenNombre orden = OrdenNombre::ApellidosNombre,
                          RecorteNombre recorte = RecorteNombre::ComoEsta);

}  // namespace kelba::server
