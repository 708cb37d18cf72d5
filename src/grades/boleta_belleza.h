#pragma once
// The beauty report card (`BoletaBelleza`) of one grade: the card of
// boleta.h with the school's name and slogan, printed from ten texts as they
// stand; the reprint window passes what it lists, the single-grade capture
// what it shows. The grade in words comes from the grade's text. The windows
// print it with ImprimirBoletaBelleza (ventana_belleza.h).
#include "grades/boleta.h"

#include <QDate>
#include <QString>

namespace kelba::grades {

// The ten texts of the card, in the order the windows gather them.
struct BoletaBelleza {
    QString credencial;
    QString alumno;
    QString carrera;
    QString horario;
    QString clave;         // the module's number
    QString materia;       // the module's name
    QString calificacion;  // as listed: "8.5"
    QString clase;
    QString profesor;      // title and name
    QString director;      // title and name, or empty
};

inline const QString kEscuelaBelleza = QStringLiteral("L U N A R I A");
inline const QString kLemaBelleza = QStringLiteral("Formando profesionales de la belleza");

// The grade in words of a grade's text in the form "0.0", blanks around it
// ignored: a text of four characters reads DIEZ, one of three the word of its
// first character, any other none (the result then starts " PUNTO "); then
// " PUNTO " and the word of the last character, CERO unless it is a digit 1
// to 9. "8.5" OCHO PUNTO CINCO, "10.0" DIEZ PUNTO CERO, "8" " PUNTO OCHO".
QString CalificacionEnLetras(const QString& calificacion);

}  // namespace kelba::grades
