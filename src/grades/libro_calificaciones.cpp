/*
 * Writes grade workbooks, one layout for computing and English groups and one for beauty, and
 * reads them back as text for the import. Writing lays out the titles in rows 1 to 3, the labelled
 * group block below them, the two table heading rows, then one numbered row per student with a
 * frame and a receipt line. Reading turns every header cell and table cell into text through
 * TextoCelda, stops at the first student row whose column A is empty, and passes evaluation-side
 * cells through FormatoUnDecimal. A cell holding an error value stops reading with a
 * workbook::Error. The Tabla constants let both layouts share the heading and row writers.
 */
#include "grades/libro_calificaciones.h"

#include "platform/workbook/workbook.h"
#include "widgets/excel.h"

#include <QColor>
#include <QRegularExpression>
#include <cmath>

namespace kelba::grades {

using namespace libro;
using workbook::HAlign;
using workbook::Range;
using workbook::Style;

namespace {

// Bounds the row scan in leerFilas to a spreadsheet sheet's row count, so a column A filled to the
// bottom still ends the loop.
constexpr int kMaxFila = 1048576;
// Whole numbers up to here are shown without a decimal point, as a
// spreadsheet shows them.
constexpr double kEnteroExacto = 1e15;

// Row 3's title; the English one is chosen when the program is Programa::Ingles, and the beauty
// one only by the beauty writer.
const QString kTitulo = QStringLiteral("REPORTE DE CALIFICACIONES");
const QString kTituloIngles = QStringLiteral("REPORTE DE CALIFICACIONES DE INGLES");
const QString kTituloBelleza = QStringLiteral("REPORTE DE CALIFICACIONES DE ALUMNOS DE BELLEZA");
const QString kRecibio = QStringLiteral("NOMBRE Y FIRMA DE QUIEN RECIBIO");

// Column widths in character widths, A to N.
constexpr double kAnchos[kColumnas] = {8, 10, 45, 5, 5, 5, 5, 5, 5, 5, 5, 5, 8, 20};
// A to S.
constexpr double kAnchosBelleza[belleza::kColumnas] = {9, 10, 45, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 8, 20};

Range celda(int fila, int columna) { return Range(fila, columna, fila, columna); }
Range celda(Celda c) { return celda(c.fila, c.columna); }

// Empty text leaves the cell untouched, so llena and the reader see it as blank.
void valor(workbook::Sheet& h, Celda c, const QString& texto) {
    if (!texto.isEmpty()) h.setValue(c.fila, c.columna, texto);
}

void alinear(workbook::Sheet& h, const Range& r, HAlign a) {
    h.format(r, [a](Style& s) { s.align = a; });
}

// Invalid, null or empty-string values count as empty; any other value, including 0 or false,
// counts as filled.
bool llena(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    return v.metaType().id() != QMetaType::QString || !v.toString().isEmpty();
}

// Where a workbook's table lies: the computing and English one ends at N,
// the beauty one at S; both start at A9 with the same first three columns.
struct Tabla {
    // Column numbers from 1: the table's width, its last evaluation column, the final grade column
    // and the exam class column.
    int columnas;
    int ultimaEvaluacion;
    int calificacion;
    int clase;
};
constexpr Tabla kTablaGrupo{kColumnas, kUltimaEvaluacion, kColumnaCalificacion, kColumnaClase};
constexpr Tabla kTablaBelleza{belleza::kColumnas, belleza::kUltimaEvaluacion, belleza::kColumnaCalificacion,
                              belleza::kColumnaClase};

// The campus in red, the lines after it in blue down to `ultimaAzul`, the
// three texts centred over the table while they stay in column A.
void escribirTitulos(workbook::Sheet& h, const QString& l1, const QString& l2, const QString& l3,
                     const QString& titulo, int ultimaAzul, int columnas) {
    h.format(QStringLiteral("A1"), [](Style& s) {
        s.color = QColor(255, 0, 0);
        s.size = 14;
        s.bold = true;
    });
    // Column A from row 2 down: rows 2 to 4 for computing and English, rows 2 and 3 for beauty,
    // whose row 4 holds the number labels.
    h.format(Range(2, 1, ultimaAzul, 1), [](Style& s) {
        s.color = QColor(0, 0, 255);
        s.size = 12;
        s.bold = true;
    });
    // A1 always holds at least the blank between the two lines: the reader
    // counts its columns from it.
    h.setValue(1, 1, l1 + QLatin1Char(' ') + l2);
    valor(h, {2, 1}, l3);
    h.setValue(3, 1, titulo);
    // Rows 1 to 3 are centred across every table column, not merged, so the text stays in column
    // A.
    alinear(h, Range(1, 1, 3, columnas), HAlign::CenterAcross);
}

// The texts of the table's two heading rows.
void escribirTitulosTabla(workbook::Sheet& h, const Tabla& t) {
    const int f = kFilaTitulos;
    h.setValue(f, kColumnaNumero, QStringLiteral("NUMERO"));
    h.setValue(f, kColumnaCredencial, QStringLiteral("NUM."));
    h.setValue(f + 1, kColumnaCredencial, QStringLiteral("CRED."));
    h.setValue(f, kColumnaNombre, QStringLiteral("NOMBRE DEL ALUMNO"));
    h.setValue(f, kPrimeraEvaluacion, QStringLiteral("EVALUACIONES"));
    // The evaluation columns are numbered from 1: the first gets "1", the next "2", up to
    // ultimaEvaluacion.
    for (int c = kPrimeraEvaluacion; c <= t.ultimaEvaluacion; ++c)
        h.setValue(f + 1, c, QString::number(c - kPrimeraEvaluacion + 1));
    h.setValue(f, t.calificacion, QStringLiteral("PROM."));
    h.setValue(f + 1, t.calificacion, QStringLiteral("FINAL"));
    h.setValue(f, t.clase, QStringLiteral("TIPO DE"));
    h.setValue(f + 1, t.clase, QStringLiteral("EXAMEN"));
}

// One row per student, numbered from 1, the frame around the table and the
// receipt line under it.
void escribirAlumnos(workbook::Sheet& h, const QList<AlumnoLibro>& alumnos, int columnas) {
    const int n = alumnos.size();
    for (int i = 0; i < n; ++i) {
        const int fila = kFilaPrimerAlumno + i;
        // A number in column A is what the reader takes as a student row; it stops at the first
        // empty one.
        h.setValue(fila, kColumnaNumero, i + 1);
        h.setValue(fila, kColumnaCredencial, alumnos[i].credencial);
        valor(h, {fila, kColumnaNombre}, alumnos[i].nombre);
    }
    // The frame spans the heading rows down to the row UltimaFilaMarco gives for n students,
    // across every table column.
    h.borders(Range(kFilaTitulos, 1, UltimaFilaMarco(n), columnas), workbook::AllBorders, workbook::Line::Thin);
    const Celda recibo{FilaRecibo(n), kColumnaNombre};
    h.format(celda(recibo), [](Style& s) {
        s.bold = true;
        s.align = HAlign::Center;
    });
    h.setValue(recibo.fila, recibo.columna, kRecibio);
}

}  // namespace

// ---------------------------------------------------------------- writing

void EscribirHojaCalificaciones(workbook::Sheet& h, const DatosLibro& d) {
    const bool ingles = d.programa == Programa::Ingles;
    escribirTitulos(h, d.linea1, d.linea2, d.linea3, ingles ? kTituloIngles : kTitulo, 4, kColumnas);

    // Table header, rows 9 and 10.
    const int t = kFilaTitulos;
    escribirTitulosTabla(h, kTablaGrupo);
    // Bold from the group block through the second heading row.
    h.format(Range(5, 1, t + 1, kColumnas), [](Style& s) { s.bold = true; });
    for (const Range& r : {celda(t, kColumnaNumero), Range(t, kColumnaCredencial, t + 1, kColumnaCredencial),
                           celda(t, kColumnaNombre), Range(t, kPrimeraEvaluacion, t, kColumnaCalificacion),
                           celda(t + 1, kColumnaCalificacion), Range(t, kColumnaClase, t + 1, kColumnaClase)})
        alinear(h, r, HAlign::Center);
    for (int c = 1; c <= kColumnas; ++c) h.setColumnWidth(c, kAnchos[c - 1]);
    // Comes after the Center on row 9's evaluation-to-grade range, so the evaluation cells switch
    // to CenterAcross while the final grade cell stays centred.
    alinear(h, Range(t, kPrimeraEvaluacion, t, kUltimaEvaluacion), HAlign::CenterAcross);

    // Group block: the labels, then what the generator knows.
    h.setValue(5, 1, QStringLiteral("PROF.:"));
    h.setValue(6, 1, QStringLiteral("FEC. ENTREGA:"));
    h.setValue(7, 1, QStringLiteral("FIRMA DEL PROFESOR:"));
    h.setValue(5, 4, ingles ? QStringLiteral("NIVEL:") : QStringLiteral("MÓDULO:"));
    h.setValue(6, 4, QStringLiteral("HORARIO:"));
    h.setValue(7, 4, QStringLiteral("DURACIÓN:"));
    h.setValue(6, 12, QStringLiteral("FEC. INICIO     :"));
    h.setValue(7, 12, QStringLiteral("FEC. TERMINO:"));
    // Only the teacher, schedule and module are filled in; the delivery date, duration and start
    // and end dates are left for the teacher and read back as text.
    valor(h, kProfesor, d.profesor);
    valor(h, kHorario, d.horario);
    valor(h, kModulo, d.modulo);

    escribirAlumnos(h, d.alumnos, kColumnas);
}

void EscribirHojaCalificacionesBelleza(workbook::Sheet& h, const DatosLibroBelleza& d) {
    namespace b = belleza;
    // Only rows 2 and 3 turn blue here; row 4 carries the number labels.
    escribirTitulos(h, d.linea1, d.linea2, d.linea3, kTituloBelleza, 3, b::kColumnas);

    const int t = kFilaTitulos;
    escribirTitulosTabla(h, kTablaBelleza);
    h.format(Range(4, 1, t + 1, b::kColumnas), [](Style& s) { s.bold = true; });
    alinear(h, Range(t, 1, t + 1, b::kColumnas), HAlign::Center);
    // The three number cells in row 4 are left-aligned.
    for (const Celda c : {b::kNumeroProfesor, b::kNumeroModulo, b::kNumeroHorario}) alinear(h, celda(c), HAlign::Left);
    for (int c = 1; c <= b::kColumnas; ++c) h.setColumnWidth(c, kAnchosBelleza[c - 1]);
    h.setRowHeight(4, 30);
    // After the centring of both heading rows, so the evaluation cells of row 9 end up
    // CenterAcross.
    alinear(h, Range(t, kPrimeraEvaluacion, t, b::kUltimaEvaluacion), HAlign::CenterAcross);

    h.setValue(4, 1, QStringLiteral("# PROF.:"));
    h.setValue(4, 4, QStringLiteral("CLV. MOD.:"));
    h.setValue(4, 16, QStringLiteral("CLV. HORARIO:"));
    h.setValue(5, 1, QStringLiteral("PROF.:"));
    h.setValue(5, 4, QStringLiteral("MÓDULO:"));
    h.setValue(6, 1, QStringLiteral("FECHA DE ENTREGA:"));
    h.setValue(6, 4, QStringLiteral("HORARIO:"));
    h.setValue(6, 16, QStringLiteral("FECHA DE INICIO      :"));
    h.setValue(7, 1, QStringLiteral("FIRMA DEL PROFESOR:"));
    h.setValue(7, 4, QStringLiteral("DURACIÓN:"));
    h.setValue(7, 16, QStringLiteral("FECHA DE TERMINO:"));
    // The teacher, schedule and module numbers are written directly, not through valor; the beauty
    // import requires these three cells and looks them up in personal, Modulos2 and horarios.
    h.setValue(b::kNumeroProfesor.fila, b::kNumeroProfesor.columna, d.profesor);
    valor(h, b::kProfesor, d.nombreProfesor);
    h.setValue(b::kNumeroHorario.fila, b::kNumeroHorario.columna, d.horario);
    valor(h, b::kHorario, d.nombreHorario);
    h.setValue(b::kNumeroModulo.fila, b::kNumeroModulo.columna, d.modulo);
    valor(h, b::kModulo, d.nombreModulo);

    escribirAlumnos(h, d.alumnos, b::kColumnas);
}

// ---------------------------------------------------------------- reading

QString TextoCelda(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.metaType().id()) {
    case QMetaType::QString: return v.toString();
    // Booleans come out as the Spanish words VERDADERO and FALSO.
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        // A date-time at midnight is shown as its date alone.
        if (t.time() == QTime(0, 0)) return t.date().toString(QStringLiteral("dd/MM/yyyy"));
        return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default: break;
    }
    // Any other type is tried as a number; when it is not one, its own text is returned.
    bool ok = false;
    const double x = v.toDouble(&ok);
    if (!ok) return v.toString();
    // Whole numbers below 1e15 lose the decimal point: 8.0 gives "8"; 8.5 gives "8.5" and 1e16
    // gives "1e+16" through the 'g' format.
    if (std::isfinite(x) && x == std::floor(x) && std::abs(x) < kEnteroExacto)
        return QString::number(static_cast<qint64>(x));
    return QString::number(x, 'g', 15);
}

// A blank or a blank after the minus, as in "- 5", returns the text unchanged, and so does text
// CalificacionDeTexto cannot parse. The reader's placeholder " " trims to empty and comes back as
// " ". A parsed grade is rebuilt from its tenths with the sign restored.
QString FormatoUnDecimal(const QString& texto) {
    QString s = texto.trimmed();
    const bool negativo = s.startsWith(QLatin1Char('-'));
    if (negativo) s.remove(0, 1);
    if (s.isEmpty() || s.at(0).isSpace()) return texto;
    const std::optional<Calificacion> c = CalificacionDeTexto(s);
    if (!c) return texto;
    return Calificacion::decimas(negativo ? -c->decimas() : c->decimas()).texto();
}

// Accepts day/month/year with /, . or - and a 2- or 4-digit year, or year-month-day; anything
// after a blank, or after T in the second form, such as a time, is ignored.
std::optional<QDate> FechaDeTexto(const QString& texto) {
    static const QRegularExpression diaPrimero(
        QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4}|\\d{2})(?:\\s.*)?$"));
    static const QRegularExpression anioPrimero(
        QStringLiteral("^(\\d{4})[/.-](\\d{1,2})[/.-](\\d{1,2})(?:[\\sT].*)?$"));
    const QString t = texto.trimmed();
    QDate d;
    if (const QRegularExpressionMatch m = diaPrimero.match(t); m.hasMatch()) {
        int anio = m.captured(3).toInt();
        // Two-digit years as spreadsheets read them: 00-29 this century.
        if (m.captured(3).size() == 2) anio += anio < 30 ? 2000 : 1900;
        d = QDate(anio, m.captured(2).toInt(), m.captured(1).toInt());
    } else if (const QRegularExpressionMatch m = anioPrimero.match(t); m.hasMatch()) {
        d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    }
    // Impossible dates such as 31/02/2024 make QDate invalid and give nullopt.
    if (!d.isValid()) return std::nullopt;
    return d;
}

namespace {

// A cell's value, refused when it holds an error value (#N/A ...).
QVariant leerCelda(const workbook::Reader& r, int fila, int columna) {
    // Throws so the import stops at the cell, with its address and error text in the message.
    const QVariant v = r.cell(fila, columna);
    if (workbook::isErrorValue(v))
        throw workbook::Error(
            QStringLiteral("La celda %1 del libro tiene el error %2; corrígela en el libro y vuelve a importarlo.")
                .arg(workbook::cellAddress(fila, columna), v.toString().trimmed()));
    return v;
}

QString textoCabecera(const workbook::Reader& r, Celda c) { return TextoCelda(leerCelda(r, c.fila, c.columna)); }

// The width read (one column less than the table, and one more per filled
// cell of row 1 from A1: the whole table for every workbook written here;
// columns past the table have no place in the grid) and the student rows,
// from row 11 until the first whose column A is empty.
int leerFilas(const workbook::Reader& r, int columnasTabla, QList<FilaLibro>& filas) {
    // Starts one short of the table and adds one per filled row-1 cell from A1, capped at the
    // table width. A written computing book has 14 columns: the count starts at 13, A1 is filled,
    // so it reaches 14 and stops.
    int columnas = columnasTabla - 1;
    for (int c = 1; columnas < columnasTabla && llena(r.cell(1, c)); ++c) ++columnas;
    // Column A goes through leerCelda too, so an error value there also stops reading.
    for (int s = kFilaPrimerAlumno; s <= kMaxFila && llena(leerCelda(r, s, kColumnaNumero)); ++s) {
        FilaLibro f;
        f.filaHoja = s;
        for (int c = 1; c <= columnas; ++c) {
            // Text is upper-cased, and an empty cell becomes one blank, so each row holds exactly
            // `columnas` non-empty texts.
            QString t = TextoCelda(leerCelda(r, s, c)).toUpper();
            if (t.isEmpty()) t = QStringLiteral(" ");
            // Every column from the first evaluation on is reformatted, including the final grade
            // and the class; text that is not a number stays as it was.
            if (c >= kPrimeraEvaluacion) t = FormatoUnDecimal(t);
            f.celdas << t;
        }
        filas << f;
    }
    return columnas;
}

}  // namespace

// Header cells are read before the rows, so an error value in the header throws before any row is
// read.
HojaCalificaciones LeerHojaCalificaciones(const workbook::Reader& r) {
    HojaCalificaciones h;
    h.profesor = textoCabecera(r, kProfesor);
    h.modulo = textoCabecera(r, kModulo);
    h.fechaEntrega = textoCabecera(r, kFechaEntrega);
    h.horario = textoCabecera(r, kHorario);
    h.duracion = textoCabecera(r, kDuracion);
    h.fechaInicio = textoCabecera(r, kFechaInicio);
    h.fechaFin = textoCabecera(r, kFechaFin);
    h.columnas = leerFilas(r, kColumnas, h.filas);
    return h;
}

// Reads the three header numbers beside their names, where the computing and English layout has
// names only.
HojaCalificacionesBelleza LeerHojaCalificacionesBelleza(const workbook::Reader& r) {
    namespace b = belleza;
    HojaCalificacionesBelleza h;
    h.profesor = textoCabecera(r, b::kNumeroProfesor);
    h.nombreProfesor = textoCabecera(r, b::kProfesor);
    h.modulo = textoCabecera(r, b::kNumeroModulo);
    h.nombreModulo = textoCabecera(r, b::kModulo);
    h.fechaEntrega = textoCabecera(r, b::kFechaEntrega);
    h.horario = textoCabecera(r, b::kNumeroHorario);
    h.nombreHorario = textoCabecera(r, b::kHorario);
    h.duracion = textoCabecera(r, b::kDuracion);
    h.fechaInicio = textoCabecera(r, b::kFechaInicio);
    h.fechaFin = textoCabecera(r, b::kFechaFin);
    h.columnas = leerFilas(r, b::kColumnas, h.filas);
    return h;
}

// Opens the file like LeerLibroCalificaciones, with the beauty layout.
HojaCalificacionesBelleza LeerLibroCalificacionesBelleza(const QString& archivo) {
    const std::unique_ptr<workbook::Reader> libro = ObtenerExcel(archivo);
    return LeerHojaCalificacionesBelleza(*libro);
}

HojaCalificaciones LeerLibroCalificaciones(const QString& archivo) {
    // The reader closes the file when it goes, also when the sheet is refused.
    const std::unique_ptr<workbook::Reader> libro = ObtenerExcel(archivo);
    return LeerHojaCalificaciones(*libro);
}

}  // namespace kelba::grades
