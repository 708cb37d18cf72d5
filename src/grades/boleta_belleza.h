#pragma once
// The beauty report card (`BoletaBelleza`) of one grade: the card of
// boleta.h with the school's name and slogan, printed from ten texts as they
// stand; the reprint window passes what it lists, the single-grade capture
// what it shows. The grade in words comes from the grade's text.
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

// Which window prints: the reprint (`Belleza`: "SE HA MANDADO LA IMPRESION
// CORRECTAMENTE") or the capture (`BellezaCaptura`: its own title, "PREPARE
// SU IMPRESORA..." first and "SE IMPRIMIO EN FORMA CORRECTA LA CALIFICACION"
// after). Draws the card dated `fecha` (the working date) as one document and
// says so; a card that did not go is discarded whole and said in Spanish
// ("La impresora no esta lista" for a printer not ready). True when sent.
bool ImprimirBoletaBelleza(const BoletaBelleza& b, VarianteBoleta variante, const QDate& fecha);

inline const QString kPrepareImpresora = QStringLiteral("PREPARE SU IMPRESORA PARA INICIAR IMPRESIÓN...");
inline const QString kSeImprimioCalificacion = QStringLiteral("SE IMPRIMIO EN FORMA CORRECTA LA CALIFICACION");

}  // namespace kelba::grades
