#pragma once
// The lists a grade window picks a group from: the campus's teachers of the
// programme, its schedules and its modules (English: levels). Each entry
// keeps its catalogue number, so that the number the window records or looks
// up is the one of the entry chosen, never one found again by its name.
#include "grades/calificaciones.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelba::grades {

struct EntradaLista {
    qint32 bdno = 0;
    QString texto;
};

struct ListasGrupo {
    QList<EntradaLista> profesores;  // vPersonal: role 7 (computing) or 6 (English) of the campus
    QList<EntradaLista> horarios;    // vHCom or vHIng
    QList<EntradaLista> modulos;     // vModulosComputacion or niving
};

enum class ProfesoresListados { Activos, Todos };

// The entries of a list query's rows: number in the first column, text in the second.
QList<EntradaLista> EntradasLista(const db::Recordset& filas);

// The three lists in one round trip, each in the order of its numbers.
// `Todos` also lists the teachers who left (grades they gave can still be
// printed). Given `director`, the campus director is read into it in the
// same round trip.
ListasGrupo LeerListasGrupo(db::Connection& c, Programa programa, qint32 plantel, ProfesoresListados quienes,
                            Firmante* director = nullptr);

}  // namespace kelba::grades
