#pragma once
// The first sixteen characters of a student's CURP, built from the names,
// date of birth, sex and state of birth. The last two characters are given by
// the population registry and typed by the operator.
#include <QDate>
#include <QString>
#include <QStringList>

namespace kelba {

struct DatosCurp {
    QString paterno;       // txtipaterno, as typed (upper case)
    QString materno;       // txtimaterno
    QString nombre;        // txtinombre
    QDate nacimiento;      // fechanacimiento
    bool mujer = false;    // optisexm selected
    QString codigoEstado;  // estados.bdcurp of the state of birth; empty when none was found
};

// The stem for txticurp. Normally sixteen characters; an empty paternal
// surname stops after the paternal consonant, and a missing state code leaves
// positions 12-13 out.
QString GenerarCurp(const DatosCurp& d);

// What the CURP box holds once the stem is built again (leaving the
// state-of-birth list): the box keeps its text while its first sixteen
// characters read as that stem (blanks before them aside, in small letters or
// capitals, as another tool may have stored it), so a CURP loaded whole, or
// the two characters typed after the stem, survive a pass that changed
// nothing; any other text gives way to the stem (a name, the date, the sex or
// the state changed).
QString CurpTrasRaiz(const QString& caja, const QString& raiz);

// Drops the particles that stand at the front of a name, each followed by a
// blank, and joins the remaining words without blanks: "DE LA FUENTE" gives
// "FUENTE", "DE" alone stays "DE".
QString QuitarParticulas(const QString& texto, const QStringList& particulas);
const QStringList& particulasApellido();
const QStringList& particulasNombre();

// The first name that counts: after a leading "JOSE " or "MARIA ", the rest
// without its particles ("MARIA DE LOS ANGELES" gives "ANGELES").
QString NombreUsadoCurp(const QString& nombre);

// One of the four-letter words that the key must not spell.
bool EsPalabraInconveniente(const QString& cuatroLetras);

// estados.bdcurp (trimmed) of the state whose name is the trimmed text;
// empty when no row matches. Works on the shared connection, which it opens
// and leaves open.
QString CodigoEstadoCurp(const QString& estado);

}  // namespace kelba
