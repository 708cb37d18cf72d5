#pragma once
// The three grade tables share one form: computing grades (`califica`),
// English grades (`calificaing`) and beauty grades (`CalifBeza`) have the
// same eleven columns in the same order, and only the names of the schedule,
// teacher and module (level) columns differ. The schema creates them from
// this description and every reader and writer builds its statements from it.
#include <QString>

namespace kelba::server {

struct TablaCalificaciones {
    QString tabla;
    QString horario;   // column 2: `horarios`.`bdno`
    QString profesor;  // column 3: `personal`.`bdno`
    QString modulo;    // column 8: `modulos`, `niving` or `Modulos2` `bdno`

    static const TablaCalificaciones& computacion();  // califica: bdhcom, bdpcom, bdmodu
    static const TablaCalificaciones& ingles();       // calificaing: bdhing, bdping, bdnivi
    static const TablaCalificaciones& belleza();      // CalifBeza: bdHBeza, bdProfBeza, bdModBeza

    // The eleven columns in their order, joined by ", ".
    QString columnas() const;
    // The eight that tell one grade from another (columns 1 to 8).
    QString columnasClave() const;
};

}  // namespace kelba::server
