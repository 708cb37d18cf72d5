#pragma once
// The generation of a group's grade workbook: the group read in one round
// trip, the workbook written under a new name in a folder and checked.
#include "grades/libro_calificaciones.h"

#include <QDate>
#include <QStringList>
#include <QTime>

namespace kelba::grades {

// What the workbook needs of the database: the campus lines and the group's
// students with their names.
struct GrupoLibro {
    QString linea1, linea2, linea3;  // empty when the campus has no row or a line is null
    QList<AlumnoLibro> alumnos;      // by credential; a name is empty without an `alumnos` row
};
// The students whose schedule and teacher of the programme are these and
// whose status in it is none of those that left (students::estatus::kFuera:
// dropped, graduated), on any campus and in any module, and the lines of the operator's campus: one
// round trip.
GrupoLibro LeerGrupoLibro(db::Connection& c, Programa programa, qint32 plantel, qint32 profesor, qint32 horario);

// A file name that says what the workbook holds: programme, teacher,
// schedule, date and time ("Calificaciones Computacion ROBERTO DIAZ
// LUN-VIE 08.00-10.00 2013-01-28 10.30.00.xlsx"); characters a file name
// cannot hold become "-" or ".".
QString NombreArchivoLibro(Programa programa, const QString& profesor, const QString& horario, const QDate& fecha,
                           const QTime& hora);
// Writes the workbook into `carpeta` (created when missing) under that name,
// never over an existing file (" (2)", " (3)" ... are added), and returns
// its path, once the import's reader has found every student in it. Throws
// workbook::Error with the reason in Spanish; nothing is left half-written.
QString GuardarLibroCalificaciones(const DatosLibro& d, const QString& carpeta, const QDate& fecha, const QTime& hora);

// The beauty group: the students of this campus whose beauty schedule,
// teacher and module are these and whose beauty status is none of those
// that left (dropped, graduated) and not missing, by credential, and the campus lines: one
// round trip.
GrupoLibro LeerGrupoLibroBelleza(db::Connection& c, qint32 plantel, qint32 profesor, qint32 horario, qint32 modulo);
// Writes the beauty workbook as GuardarLibroCalificaciones does ("Calificaciones
// Belleza <teacher> <schedule> <date> <time>.xlsx"), checked the same way.
QString GuardarLibroCalificacionesBelleza(const DatosLibroBelleza& d, const QString& carpeta, const QDate& fecha,
                                          const QTime& hora);

// The group reads, for the statement check.
QStringList SentenciasGenerarLibro();

inline const QString kSinAlumnosLibro = QStringLiteral("No se encontraron Alumnos para los datos proporcionados...");

}  // namespace kelba::grades
