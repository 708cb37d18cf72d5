#pragma once
// The grade workbook of a computing or English group: written for the
// group's teacher, filled in and saved by him in a spreadsheet program, read
// back for the import. One layout serves both sides: the writer fills the
// fixed cells and the reader finds the header values and the student rows by
// the same positions (namespace `libro`).
#include "grades/calificaciones.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelba::workbook {
class Reader;
class Sheet;
}  // namespace kelba::workbook

namespace kelba::grades {

namespace libro {

struct Celda {
    int fila;
    int columna;
};

// Columns A to N: sequence number, credential, name, nine evaluations, the
// final grade and the exam class.
inline constexpr int kColumnas = 14;
inline constexpr int kColumnaNumero = 1;         // A
inline constexpr int kColumnaCredencial = 2;     // B
inline constexpr int kColumnaNombre = 3;         // C
inline constexpr int kPrimeraEvaluacion = 4;     // D
inline constexpr int kUltimaEvaluacion = 12;     // L
inline constexpr int kColumnaCalificacion = 13;  // M
inline constexpr int kColumnaClase = 14;         // N

// The header values.
inline constexpr Celda kProfesor{5, 2};      // B5
inline constexpr Celda kModulo{5, 6};        // F5 (English: the level)
inline constexpr Celda kFechaEntrega{6, 3};  // C6, the teacher's
inline constexpr Celda kHorario{6, 6};       // F6
inline constexpr Celda kDuracion{7, 6};      // F7, the teacher's
inline constexpr Celda kFechaInicio{6, 14};  // N6, the teacher's
inline constexpr Celda kFechaFin{7, 14};     // N7, the teacher's

// The table: its header in rows 9 and 10, one student a row from row 11.
inline constexpr int kFilaTitulos = 9;
inline constexpr int kFilaPrimerAlumno = 11;
// The last row of the frame (A9 to N of the last student) and the row of the
// receipt line, for n students.
constexpr int UltimaFilaMarco(int n) { return kFilaPrimerAlumno - 1 + n; }
constexpr int FilaRecibo(int n) { return kFilaPrimerAlumno + 4 + n; }

// The beauty workbook (`LibroCalificacionesBelleza`): columns A to S, the
// same table with 14 evaluations, and the group's numbers in row 4 beside
// its names in rows 5 and 6. The rows and the frame follow the same rules.
namespace belleza {
inline constexpr int kColumnas = 19;
inline constexpr int kUltimaEvaluacion = 17;     // Q
inline constexpr int kColumnaCalificacion = 18;  // R
inline constexpr int kColumnaClase = 19;         // S

inline constexpr Celda kNumeroProfesor{4, 2};  // B4
inline constexpr Celda kNumeroModulo{4, 6};    // F4
inline constexpr Celda kNumeroHorario{4, 19};  // S4
inline constexpr Celda kProfesor{5, 2};        // B5
inline constexpr Celda kModulo{5, 6};          // F5
inline constexpr Celda kFechaEntrega{6, 3};    // C6, the teacher's
inline constexpr Celda kHorario{6, 6};         // F6
inline constexpr Celda kDuracion{7, 6};        // F7, the teacher's
inline constexpr Celda kFechaInicio{6, 19};    // S6, the teacher's
inline constexpr Celda kFechaFin{7, 19};       // S7, the teacher's
}  // namespace belleza

}  // namespace libro

// ---- writing ------------------------------------------------------------------

struct AlumnoLibro {
    QString credencial;
    QString nombre;  // first surname, second surname, given names
};

struct DatosLibro {
    Programa programa = Programa::Computacion;
    // The campus lines `ln01`, `ln02`, `ln03` (empty when missing).
    QString linea1, linea2, linea3;
    QString profesor;  // catalogue text; empty leaves B5 empty
    QString modulo;    // module (English: level)
    QString horario;   // catalogue text; empty leaves F6 empty
    QList<AlumnoLibro> alumnos;  // by credential
};

// Fills an empty sheet with the workbook of the group: title block, group
// block, the table with one row per student and its frame, the receipt line.
void EscribirHojaCalificaciones(workbook::Sheet& hoja, const DatosLibro& d);

// The beauty group: its three catalogue numbers travel in row 4 and come
// back through the import; the names are for the teacher.
struct DatosLibroBelleza {
    QString linea1, linea2, linea3;
    qint32 profesor = 0;
    qint32 modulo = 0;
    qint32 horario = 0;
    QString nombreProfesor, nombreModulo, nombreHorario;
    QList<AlumnoLibro> alumnos;  // by credential
};
void EscribirHojaCalificacionesBelleza(workbook::Sheet& hoja, const DatosLibroBelleza& d);

// ---- reading ------------------------------------------------------------------

struct FilaLibro {
    int filaHoja = 0;     // the sheet's row, for the messages
    QStringList celdas;   // columns A onward, as the grid shows them

    QString credencial() const { return celdas.value(libro::kColumnaCredencial - 1); }
    QString calificacion() const { return celdas.value(libro::kColumnaCalificacion - 1); }
    // Empty when the workbook was read with 13 columns.
    QString clase() const { return celdas.value(libro::kColumnaClase - 1); }
};

struct HojaCalificaciones {
    // The header cells as texts, neither trimmed nor upper-cased.
    QString profesor, modulo, fechaEntrega, horario, duracion, fechaInicio, fechaFin;
    int columnas = 0;  // 13 plus the filled cells of row 1 from A1, at most 14
    QList<FilaLibro> filas;
};

// What the import reads of a beauty workbook: the header cells as texts and
// the rows of columns A to S (grade in R, exam class in S).
struct HojaCalificacionesBelleza {
    QString profesor, nombreProfesor;  // B4, B5
    QString modulo, nombreModulo;      // F4, F5
    QString horario, nombreHorario;    // S4, F6
    QString fechaEntrega, duracion, fechaInicio, fechaFin;  // C6, F7, S6, S7
    int columnas = 0;  // 18 plus the filled cells of row 1 from A1, at most 19
    QList<FilaLibro> filas;

    static QString calificacion(const FilaLibro& f) { return f.celdas.value(libro::belleza::kColumnaCalificacion - 1); }
    static QString clase(const FilaLibro& f) { return f.celdas.value(libro::belleza::kColumnaClase - 1); }
};

// A cell's value as text: numbers in their shortest form (9, 7.46), dates
// dd/mm/yyyy (with the time when it is not midnight), empty for an empty cell.
QString TextoCelda(const QVariant& valor);
// A text through the format "0.0": a number with one decimal, halves of the
// second decimal away from zero (7.46 "7.5", 8.25 "8.3", -3 "-3.0"); any
// other text unchanged.
QString FormatoUnDecimal(const QString& texto);
// A date as the header shows it: dd/mm/yyyy (d/m/yy, with "/", "-" or ".";
// also yyyy-mm-dd), a time after it ignored. nullopt for anything else.
std::optional<QDate> FechaDeTexto(const QString& texto);

// Reads the header and the student rows of the reader's current sheet: rows
// from row 11 until the first whose column A is empty; each cell upper-cased,
// an empty one " ", columns D onward through FormatoUnDecimal. Throws
// workbook::Error when a cell it reads holds an error value (#N/A ...).
HojaCalificaciones LeerHojaCalificaciones(const workbook::Reader& r);
// Opens the workbook (.xlsx or .xls), reads its active sheet and closes it.
// Throws workbook::Error with the reason in Spanish.
HojaCalificaciones LeerLibroCalificaciones(const QString& archivo);
// The same for a beauty workbook: the header of row 4 to 7, the rows of 19
// columns (D onward through FormatoUnDecimal).
HojaCalificacionesBelleza LeerHojaCalificacionesBelleza(const workbook::Reader& r);
HojaCalificacionesBelleza LeerLibroCalificacionesBelleza(const QString& archivo);

}  // namespace kelba::grades
