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

constexpr int kMaxFila = 1048576;
// Whole numbers up to here are shown without a decimal point, as a
// spreadsheet shows them.
constexpr double kEnteroExacto = 1e15;

const QString kTitulo = QStringLiteral("REPORTE DE CALIFICACIONES");
const QString kTituloIngles = QStringLiteral("REPORTE DE CALIFICACIONES DE INGLES");
const QString kRecibio = QStringLiteral("NOMBRE Y FIRMA DE QUIEN RECIBIO");

// Column widths in character widths, A to N.
constexpr double kAnchos[kColumnas] = {8, 10, 45, 5, 5, 5, 5, 5, 5, 5, 5, 5, 8, 20};

Range celda(int fila, int columna) { return Range(fila, columna, fila, columna); }
Range celda(Celda c) { return celda(c.fila, c.columna); }

void valor(workbook::Sheet& h, Celda c, const QString& texto) {
    if (!texto.isEmpty()) h.setValue(c.fila, c.columna, texto);
}

void alinear(workbook::Sheet& h, const Range& r, HAlign a) {
    h.format(r, [a](Style& s) { s.align = a; });
}

bool llena(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return false;
    return v.metaType().id() != QMetaType::QString || !v.toString().isEmpty();
}

}  // namespace

// ---------------------------------------------------------------- writing

void EscribirHojaCalificaciones(workbook::Sheet& h, const DatosLibro& d) {
    const bool ingles = d.programa == Programa::Ingles;
    const int n = d.alumnos.size();

    // Title block: the campus in red, the rest in blue, centred over A to N
    // while the texts stay in column A.
    h.format(QStringLiteral("A1"), [](Style& s) {
        s.color = QColor(255, 0, 0);
        s.size = 14;
        s.bold = true;
    });
    h.format(QStringLiteral("A2:A4"), [](Style& s) {
        s.color = QColor(0, 0, 255);
        s.size = 12;
        s.bold = true;
    });
    // A1 always holds at least the blank between the two lines: the reader
    // counts its columns from it.
    h.setValue(1, 1, d.linea1 + QLatin1Char(' ') + d.linea2);
    valor(h, {2, 1}, d.linea3);
    h.setValue(3, 1, ingles ? kTituloIngles : kTitulo);
    alinear(h, Range(1, 1, 3, kColumnas), HAlign::CenterAcross);

    // Table header, rows 9 and 10.
    const int t = kFilaTitulos;
    h.setValue(t, kColumnaNumero, QStringLiteral("NUMERO"));
    h.setValue(t, kColumnaCredencial, QStringLiteral("NUM."));
    h.setValue(t + 1, kColumnaCredencial, QStringLiteral("CRED."));
    h.setValue(t, kColumnaNombre, QStringLiteral("NOMBRE DEL ALUMNO"));
    h.setValue(t, kPrimeraEvaluacion, QStringLiteral("EVALUACIONES"));
    for (int c = kPrimeraEvaluacion; c <= kUltimaEvaluacion; ++c)
        h.setValue(t + 1, c, QString::number(c - kPrimeraEvaluacion + 1));
    h.setValue(t, kColumnaCalificacion, QStringLiteral("PROM."));
    h.setValue(t + 1, kColumnaCalificacion, QStringLiteral("FINAL"));
    h.setValue(t, kColumnaClase, QStringLiteral("TIPO DE"));
    h.setValue(t + 1, kColumnaClase, QStringLiteral("EXAMEN"));
    h.format(Range(5, 1, t + 1, kColumnas), [](Style& s) { s.bold = true; });
    for (const Range& r : {celda(t, kColumnaNumero), Range(t, kColumnaCredencial, t + 1, kColumnaCredencial),
                           celda(t, kColumnaNombre), Range(t, kPrimeraEvaluacion, t, kColumnaCalificacion),
                           celda(t + 1, kColumnaCalificacion), Range(t, kColumnaClase, t + 1, kColumnaClase)})
        alinear(h, r, HAlign::Center);
    for (int c = 1; c <= kColumnas; ++c) h.setColumnWidth(c, kAnchos[c - 1]);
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
    valor(h, kProfesor, d.profesor);
    valor(h, kHorario, d.horario);
    valor(h, kModulo, d.modulo);

    // One row per student, numbered from 1.
    for (int i = 0; i < n; ++i) {
        const int fila = kFilaPrimerAlumno + i;
        h.setValue(fila, kColumnaNumero, i + 1);
        h.setValue(fila, kColumnaCredencial, d.alumnos[i].credencial);
        valor(h, {fila, kColumnaNombre}, d.alumnos[i].nombre);
    }

    h.borders(Range(kFilaTitulos, 1, UltimaFilaMarco(n), kColumnas), workbook::AllBorders, workbook::Line::Thin);
    const Celda recibo{FilaRecibo(n), kColumnaNombre};
    h.format(celda(recibo), [](Style& s) {
        s.bold = true;
        s.align = HAlign::Center;
    });
    h.setValue(recibo.fila, recibo.columna, kRecibio);
}

// ---------------------------------------------------------------- reading

QString TextoCelda(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.metaType().id()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        if (t.time() == QTime(0, 0)) return t.date().toString(QStringLiteral("dd/MM/yyyy"));
        return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default: break;
    }
    bool ok = false;
    const double x = v.toDouble(&ok);
    if (!ok) return v.toString();
    if (std::isfinite(x) && x == std::floor(x) && std::abs(x) < kEnteroExacto)
        return QString::number(static_cast<qint64>(x));
    return QString::number(x, 'g', 15);
}

QString FormatoUnDecimal(const QString& texto) {
    QString s = texto.trimmed();
    const bool negativo = s.startsWith(QLatin1Char('-'));
    if (negativo) s.remove(0, 1);
    if (s.isEmpty() || s.at(0).isSpace()) return texto;
    const std::optional<Calificacion> c = CalificacionDeTexto(s);
    if (!c) return texto;
    return Calificacion::decimas(negativo ? -c->decimas() : c->decimas()).texto();
}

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
    if (!d.isValid()) return std::nullopt;
    return d;
}

HojaCalificaciones LeerHojaCalificaciones(const workbook::Reader& r) {
    const auto leer = [&r](int fila, int columna) {
        const QVariant v = r.cell(fila, columna);
        if (workbook::isErrorValue(v))
            throw workbook::Error(
                QStringLiteral("La celda %1 del libro tiene el error %2; corrígela en el libro y vuelve a importarlo.")
                    .arg(workbook::cellAddress(fila, columna), v.toString().trimmed()));
        return v;
    };
    const auto cabecera = [&leer](Celda c) { return TextoCelda(leer(c.fila, c.columna)); };

    HojaCalificaciones h;
    h.profesor = cabecera(kProfesor);
    h.modulo = cabecera(kModulo);
    h.fechaEntrega = cabecera(kFechaEntrega);
    h.horario = cabecera(kHorario);
    h.duracion = cabecera(kDuracion);
    h.fechaInicio = cabecera(kFechaInicio);
    h.fechaFin = cabecera(kFechaFin);

    // 13 columns and one more per filled cell of row 1 from A1: 14 for every
    // workbook written here. Columns past N have no place in the grid.
    h.columnas = kColumnas - 1;
    for (int c = 1; h.columnas < kColumnas && llena(r.cell(1, c)); ++c) ++h.columnas;

    for (int s = kFilaPrimerAlumno; s <= kMaxFila && llena(leer(s, kColumnaNumero)); ++s) {
        FilaLibro f;
        f.filaHoja = s;
        for (int c = 1; c <= h.columnas; ++c) {
            QString t = TextoCelda(leer(s, c)).toUpper();
            if (t.isEmpty()) t = QStringLiteral(" ");
            if (c >= kPrimeraEvaluacion) t = FormatoUnDecimal(t);
            f.celdas << t;
        }
        h.filas << f;
    }
    return h;
}

HojaCalificaciones LeerLibroCalificaciones(const QString& archivo) {
    // The reader closes the file when it goes, also when the sheet is refused.
    const std::unique_ptr<workbook::Reader> libro = ObtenerExcel(archivo);
    return LeerHojaCalificaciones(*libro);
}

}  // namespace kelba::grades
