#include "cardex/cardex_impreso.h"

#include "platform/print/print.h"

namespace kelba::cardex {

namespace {

constexpr double kAncho = 21590;  // hundredths of a millimetre of a letter page
constexpr double kAlto = 27940;
constexpr int kFilas = 20;
const QString kCourier = QStringLiteral("COURIER");
const QString kArial = QStringLiteral("ARIAL");

void fuente(print::Printer& p, const QString& nombre, double puntos, bool negrita) {
    p.setFontName(nombre);
    p.setFontSize(puntos);
    p.setFontBold(negrita);
}

// A line centred on the width of `medido` (the text the width is taken from,
// blanks at both ends removed), printing `impreso`.
void centrado(print::Printer& p, double y, const QString& medido, const QString& impreso) {
    if (impreso.trimmed().isEmpty()) return;
    p.printAt((kAncho - p.textWidth(medido.trimmed())) / 2, y, impreso);
}

// A label and the control's text after it, in one print.
struct Campo {
    double x, y;
    QString etiqueta;
    const QString CardexImpreso::*texto;
};
struct Regla {
    double y, x1, x2;
};

// The student block: three columns at X 2, 8000 (5000 on the first row) and 16000.
const Campo kCampos[] = {
    {2, 2000, QStringLiteral("Número de Credencial: "), &CardexImpreso::credencial},
    {5000, 2000, QStringLiteral("Alumno: "), &CardexImpreso::alumno},
    {16000, 2000, QStringLiteral("Status: "), &CardexImpreso::status},
    {2, 2400, QStringLiteral("Dirección: "), &CardexImpreso::domicilio},
    {8000, 2400, QStringLiteral("Ciudad: "), &CardexImpreso::ciudad},
    {16000, 2400, QStringLiteral("Teléfono: "), &CardexImpreso::telefono},
    {2, 2800, QStringLiteral("Tutor: "), &CardexImpreso::tutor},
    {8000, 2800, QStringLiteral("Asesor: "), &CardexImpreso::asesor},
    {2, 3200, QStringLiteral("Carrera: "), &CardexImpreso::carrera},
    {8000, 3200, QStringLiteral("Profesor: "), &CardexImpreso::profesor},
    {16000, 3200, QStringLiteral("Horario: "), &CardexImpreso::horario},
    {2, 3600, QStringLiteral("Fecha Inicio: "), &CardexImpreso::fechaInicio},
    {8000, 3600, QStringLiteral("Semana de Inicio: "), &CardexImpreso::semanaInicio},
    {16000, 3600, QStringLiteral("Colegiatura: "), &CardexImpreso::colegiatura},
    {2, 4000, QStringLiteral("Ult. Sem. Pagada: "), &CardexImpreso::ultimaSemanaPagada},
    {8000, 4000, QStringLiteral("Semanas Pagadas: "), &CardexImpreso::semanasPagadas},
    {16000, 4000, QStringLiteral("Semanas Justificadas: "), &CardexImpreso::semanasJustificadas},
};
// Their underlines, 300 units below each item.
const Regla kSubrayados[] = {
    {2300, 3000, 4500},  {2300, 6100, 16000}, {2300, 17000, 21000}, {2700, 1302, 8000},  {2700, 9000, 16000},
    {2700, 17200, 21000}, {3100, 802, 8000},   {3100, 9000, 16000},  {3500, 1102, 8000},  {3500, 9200, 16000},
    {3500, 17000, 21000}, {3900, 1602, 8000},  {3900, 10300, 16000}, {3900, 17600, 21000}, {4300, 2302, 8000},
    {4300, 10500, 16000}, {4300, 19000, 21000},
};

// The grade table's columns: heading, its X, the cells' X and how many
// characters of a cell are printed.
struct Columna {
    QString titulo;
    double xTitulo, xCelda;
    int caracteres;
};
const Columna kColumnas[kColumnasCardex] = {
    {QStringLiteral("Materia"), 2002, 202, 17},        {QStringLiteral("Profesor"), 6600, 5000, 21},
    {QStringLiteral("Fecha Inicio"), 9600, 9700, 10},  {QStringLiteral("Fecha Finalizó"), 11400, 11600, 10},
    {QStringLiteral("Semanas"), 13500, 13000, 3},      {QStringLiteral("Horario"), 15300, 15000, 11},
    {QStringLiteral("Calif."), 16800, 16900, 4},       {QStringLiteral("Observaciones"), 18500, 19000, 15},
};
const double kVerticales[] = {2, 4802, 9500, 11300, 13400, 14900, 16700, 17600, 21500};

}  // namespace

db::Statement SentenciaEncabezadoCardex(qint32 plantel) {
    return {QStringLiteral("SELECT ln01, ln02, ln03, ln04 FROM razon WHERE bdplan = ?"), {plantel}};
}

EncabezadoCardex EncabezadoCardexDe(const db::Recordset& filas) {
    if (filas.empty()) return {};
    return {filas.value(0, 0).toString(), filas.value(0, 1).toString(), filas.value(0, 2).toString(),
            filas.value(0, 3).toString()};
}

void DibujarCardex(print::Printer& p, const CardexImpreso& c) {
    p.setDocumentName(print::nombreDocumento({QStringLiteral("cardex de calificaciones"), c.credencial}));
    p.setScaleMode(print::ScaleMode::Millimeters);
    p.setScaleWidth(kAncho);
    p.setScaleHeight(kAlto);

    // The campus header: the first line starts where the longer text with
    // " PLANTEL " would, as the campus name line always stood.
    const EncabezadoCardex& e = c.encabezado;
    fuente(p, kCourier, 12, true);
    centrado(p, 0, e.ln01 + QStringLiteral(" PLANTEL ") + e.ln02, e.ln01 + QLatin1Char(' ') + e.ln02);
    fuente(p, kArial, 8, false);
    centrado(p, 450, e.ln03, e.ln03);
    centrado(p, 800, e.ln04, e.ln04);
    centrado(p, 1200, kTituloCardex, kTituloCardex);

    // The student block and its underlines.
    for (const Campo& f : kCampos) p.printAt(f.x, f.y, f.etiqueta + c.*f.texto);
    for (const Regla& r : kSubrayados) p.line(r.x1, r.y, r.x2, r.y);

    // The footer.
    p.printAt(2, 26000, QStringLiteral("REVISO : "));
    p.line(1302, 26300, 8000, 26300);
    p.printAt(14200, 26000, QStringLiteral("FECHA : "));
    p.line(15400, 26300, 20000, 26300);

    // The grade table: headings, rules, then every row, empty ones included.
    for (const Columna& col : kColumnas) p.printAt(col.xTitulo, 5000, col.titulo);
    p.line(2, 4700, 21500, 4700);
    for (int k = 0; k <= kFilas; ++k) p.line(2, 5500 + 1000 * k, 21500, 5500 + 1000 * k);
    for (double x : kVerticales) p.line(x, 4700, x, 25500);
    for (int fila = 1; fila <= kFilas; ++fila) {
        const QStringList celdas = c.filas.value(fila - 1);
        const double y = (5 + fila) * 1000.0;
        for (int col = 0; col < kColumnasCardex; ++col) {
            const QString texto = celdas.value(col).left(kColumnas[col].caracteres);
            if (!texto.isEmpty()) p.printAt(kColumnas[col].xCelda, y, texto);
        }
    }
}

void ImprimirCardex(db::Connection& conn, qint32 plantel, CardexImpreso c) {
    c.encabezado = EncabezadoCardexDe(conn.batch({SentenciaEncabezadoCardex(plantel)})[0].rows);
    print::Printer p;
    DibujarCardex(p, c);
    p.endDoc();
}

}  // namespace kelba::cardex
