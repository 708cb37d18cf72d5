#pragma once
// The fourth programme's list views. Each campus names its fourth programme
// in its settings (`razon`.`CarreraVar`: "Chef", "Diseño"), and the record
// window reads that programme's modules from "vModulos" + name and its
// schedules from "vH" + name. The names come from a setting, so they are
// built only from a name made of letters.
//
// A module says whose list offers it (`modulos`.`programa`): the computing
// list (programaComputacion()), one fourth programme's (its name as the
// campuses write it), or, empty, every list: "NO ASIGNADO", which every
// programme's student may hold, and the rows kept before the column (Null).
// A list compares the name as the start file does, trimmed and without case
// or accents (kelba::PlegarNombre): a module added by hand as 'computacion'
// or 'CHEF' is in the list a school's file would have put it in.
#include "platform/db/db.h"

#include <QList>
#include <QString>

namespace kelba::server {

// "vModulosChef" / "vHChef"; empty when the programme name (trimmed) is
// empty, longer than 40 characters or holds anything but letters.
QString vistaModulosCarrera(const QString& carreraVar);
QString vistaHorariosCarrera(const QString& carreraVar);

// A schema object's name as both engines tell names apart: ASCII letters
// without case, any other letter as written (PostgreSQL folds an unquoted
// name's ASCII letters alone, SQLite compares them alone without case). Two
// programme names of one key share one list view.
QString claveNombreEsquema(const QString& nombre);

// What `modulos`.`programa` holds for a computing module: the name whose
// list view is vModulosComputacion.
QString programaComputacion();

// The two views of a programme name as the program makes them (name and
// SQL) on a database of the settings `forma`, the modules' first; none for a
// name that does not make a view name. The programme's modules are those of
// its name (folded) and those of none.
struct VistaCarrera {
    QString nombre, sql;
};
QList<VistaCarrera> vistasCarrera(const db::ConnectionSettings& forma, const QString& carreraVar);

// Creates the two views of a programme name when they are missing (the
// schema creates Chef's; the admin tool those of every campus it loads).
// Nothing for a name that does not make a view name.
void crearVistasCarrera(db::Connection& c, const QString& carreraVar);

}  // namespace kelba::server
