#pragma once
// The pick lists of the student record window: the catalogue names each
// drop-down offers for a new student and for a modification, read in one
// statement, and the new-student defaults (tuition, inscription fee, minimum
// first payment, dates).
#include "core/money.h"
#include "core/negativa.h"
#include "platform/db/db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>


namespace kelba::students {

enum class ModoListas { Nuevo, Modificar };

// One drop-down: its control name, its entries, and the entry it shows after
// the fill (new student; -1 shows nothing). In modify mode `mostrar` is
// nullopt: the list keeps showing what it showed (the loaded student's value).
struct ListaAlumno {
    QString control;
    QStringList entradas;
    std::optional<int> mostrar;
};

struct ListasAlumno {
    QList<ListaAlumno> listas;  // in the window's order of filling
    const ListaAlumno* lista(const QString& control) const;
    QStringList entradas(const QString& control) const;
};

// A list that cannot be read: the fourth programme's name makes no view
// name, or its views are missing.
class ErrorListas : public Negativa {
public:
    using Negativa::Negativa;
};

// The lists of the campus `plantel` whose fourth programme is `carreraVar`.
// `cbiestado` and `cbiedo` share one list, and so do `cbihorario` and
// `cbihorarioi`. Throws ErrorListas or db::DbError.
ListasAlumno LeerListasAlumno(db::Connection& c, ModoListas modo, int plantel, const QString& carreraVar);

// The values a new student starts with.
struct ValoresNuevoAlumno {
    Money colegiatura;      // parametros.bdcole -> txticoleg
    Money inscripcion;      // parametros.bdInscripcion -> txtInscripcion
    Money minimoPrimerPago; // razon.minimoins of the campus -> txtRegistro
    QDate fechaInscripcion; // the working date -> fechinscripcion
    QDate fechaAlta;        // the working date -> fechalta
};
// Throws ErrorListas when `parametros` or the campus's `razon` row is missing.
ValoresNuevoAlumno LeerValoresNuevoAlumno(db::Connection& c, int plantel, const QDate& fechaActual);

// The statements of the lists, for the check against the schema.
QStringList SentenciasListasAlumno(const QString& carreraVar);

}  // namespace kelba::students
