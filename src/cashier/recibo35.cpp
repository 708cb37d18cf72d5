/*
 * Draws a 35-column receipt on a print::Printer in character cells, keeping the current row in y_,
 * which each drawing step moves down before it writes. The constructor names the print document,
 * and encabezado resets the row to zero, so it comes first. After it, folio, the body rows,
 * totales, conLetra, reglaCierre and pie each continue from the row the previous call left. Faces
 * and sizes set by one step stay for the next, so the order of calls also decides the fonts. The
 * Formato given at construction decides where header lines go, how wide the folio counts, whether
 * ln11 and ln12 print, and whether rows are rounded.
 */
#include "cashier/recibo35.h"

#include "cashier/totales_recibo.h"
#include "core/formato.h"
#include "core/money.h"

#include <cmath>

namespace kelba {

namespace {

const QString kFuenteMarco = QStringLiteral("Courier10 BT Bold");
const QString kFuenteCuerpo = QStringLiteral("Courier New");

}  // namespace

// ln01 at column 4, ln02..ln09 trimmed at column 0, the folio ending at 29, no ln11 or ln12; every
// other field keeps its default.
Recibo35::Formato Recibo35::Formato::estudio() {
    Formato f;
    f.columnaLn01 = 4;
    for (int n = 2; n <= 9; ++n) f.cabecera[n] = {Colocacion::Columna0, true};
    f.folioConDosBlancos = true;
    f.lineasLn11Ln12 = false;
    return f;
}

Recibo35::Formato Recibo35::Formato::centrado() {
    Formato f;
    f.columnaLn01 = 2;
    // Centring measures the trimmed line even where it prints as stored, so ln06's leading blanks
    // shift it right of centre.
    for (int n = 2; n <= 5; ++n) f.cabecera[n] = {Colocacion::Centrada, true};
    f.cabecera[6] = {Colocacion::Centrada, false};
    for (int n = 7; n <= 9; ++n) f.cabecera[n] = {Colocacion::MediaColumna, false};
    f.folioConDosBlancos = false;
    f.lineasLn11Ln12 = true;
    return f;
}

Recibo35::Recibo35(print::Printer& p, LineasRazon lineas, Formato formato, QString documento, QString quien)
    : p_(p), lineas_(std::move(lineas)), formato_(formato), documento_(std::move(documento)), quien_(std::move(quien)) {
    // The name holds only the receipt and its recipient until folio() renames the document with
    // the number.
    p_.setDocumentName(print::nombreDocumento({documento_, quien_}));
}

// ---- geometry -----------------------------------------------------------------

double Recibo35::columnaCentrada(const QString& texto, int mas) {
    // "ABC" gives floor(32 / 2) = 16 and "ABCD" gives floor(31 / 2) = 15, before `mas` is added.
    return std::floor((kAncho - texto.trimmed().size()) / 2.0) + mas;
}

// Not rounded: "ABCD" gives 15.5, a half column.
double Recibo35::columnaMedia(const QString& texto) { return (kAncho - texto.trimmed().size()) / 2.0; }

// With valor "300.00" (6 chars) the column is 35 - 6 - 7 = 22, so "$300.00" fills 22..28 and ends
// at 29.
double Recibo35::columnaCifra(const QString& valor) { return kAncho - valor.trimmed().size() - 7; }

// "TOTAL --->" is 10 characters, so it starts at column 10 and ends at 20.
double Recibo35::columnaEtiqueta(const QString& etiqueta) { return kFinEtiqueta - etiqueta.trimmed().size(); }

QStringList Recibo35::piezas(const QString& texto, int ancho) {
    QStringList out;
    // The count comes from the trimmed length, rounded up, but pieces are cut from the text as
    // stored, so leading blanks sit in the first piece. Blank text gives no pieces.
    const int n = (texto.trimmed().size() + ancho - 1) / ancho;
    for (int i = 0; i < n; ++i) out << texto.mid(i * ancho, ancho);
    return out;
}

QStringList Recibo35::piezasEnPalabras(const QString& texto, int ancho) {
    QStringList out;
    QString linea;
    for (QString palabra : texto.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!linea.isEmpty() && linea.size() + 1 + palabra.size() <= ancho) {
            linea += QLatin1Char(' ') + palabra;
            continue;
        }
        if (!linea.isEmpty()) out << linea;
        // A word longer than a line is cut into full-width chunks and its remainder starts the
        // next line. With ancho 5, "abcdefghij k" gives "abcde", "fghij", "k".
        while (palabra.size() > ancho) {
            out << palabra.left(ancho);
            palabra = palabra.mid(ancho);
        }
        linea = palabra;
    }
    if (!linea.isEmpty()) out << linea;
    return out;
}

namespace {
bool cortaBien(const QString& texto, int indice) {
    // An index past the end counts as a good cut, so the last piece is always taken at full width.
    if (indice >= texto.size()) return true;
    const QChar c = texto.at(indice);
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char(')');
}
}  // namespace

QStringList Recibo35::piezasDetalle(const QString& texto, int divisor, int ancho, int corto) {
    QStringList out;
    // With the defaults and 40 trimmed characters, cuenta starts at (40 + 35) / 36 = 2. If
    // character 35 is not a break, the first piece is 34 characters, cuenta rises to 3 and falls
    // back to 2. The second piece is 34..39, and the third count finds desde past the end and
    // prints nothing.
    int cuenta = (int(texto.trimmed().size()) + divisor - 1) / divisor;
    int desde = 0;
    while (cuenta > 0) {
        // A piece that would start past the end is still counted but not printed, so the loop ends
        // once the extra counts are spent.
        if (desde < texto.size()) {
            if (cortaBien(texto, desde + ancho - 1)) {
                out << texto.mid(desde, ancho);
                desde += ancho;
            } else {
                out << texto.mid(desde, corto);
                desde += corto;
                ++cuenta;
            }
        }
        --cuenta;
    }
    return out;
}

// ---- drawing primitives -------------------------------------------------------

void Recibo35::avanzar(double filas) {
    // Rows are kept in ten-thousandths, so 0.7 adds exactly 7000 and repeated steps do not drift.
    y_ += std::llround(filas * 10000.0);
    // Row rounding applies to the running total. From a whole row, 0.7 lands one row lower and 1.7
    // two.
    if (formato_.filasEnteras) y_ = dividirRedondeoPar(y_, 10000) * 10000;
}

void Recibo35::escribir(double columna, const QString& texto) {
    // Both coordinates are set on every write, so the text lands at y() wherever the last print
    // left the printer.
    p_.setCurrentY(y());
    p_.setCurrentX(columna);
    p_.print(texto);
}

void Recibo35::fuente(const QString& nombre, double tamano) {
    p_.setFontName(nombre);
    p_.setFontSize(tamano);
}

void Recibo35::regla() { p_.line(0, y(), kBorde, y()); }

// ---- the frame ----------------------------------------------------------------

void Recibo35::encabezado() {
    fuente(kFuenteMarco, formato_.tamanoCabecera);
    p_.setFontBold(false);
    p_.setPrintQuality(print::kQualityHigh);
    p_.setScaleMode(print::ScaleMode::Characters);
    // The row restarts at the top here, so calling encabezado again draws over the same page from
    // row 0.
    y_ = 0;
    avanzar(formato_.filaInicial);

    // ln01 prints at filaInicial itself. A blank ln01 takes no room and leaves the header at
    // tamanoCabecera.
    const QString ln01 = lineas_[1].trimmed();
    if (!ln01.isEmpty()) {
        p_.setFontSize(10);
        escribir(formato_.columnaLn01, ln01);
        // The smaller size follows ln01: without it the header stays at 9.
        p_.setFontSize(8);
    }
    // Absent lines are skipped without advancing, so the following lines close up.
    lineaCabecera(2, 1.0);
    for (int n = 3; n <= 9; ++n) lineaCabecera(n, 0.7);

    avanzar(0.7);
    regla();
}

void Recibo35::lineaCabecera(int n, double paso) {
    const QString& guardada = lineas_[n];
    // The absence check runs before avanzar, so a missing line takes no row.
    if (!presente(n)) return;
    const LineaCabecera& l = formato_.cabecera[n];
    double columna = 0;
    if (l.colocacion == Colocacion::Centrada) columna = columnaCentrada(guardada);
    if (l.colocacion == Colocacion::MediaColumna) columna = columnaMedia(guardada);
    avanzar(paso);
    escribir(columna, l.recortada ? guardada.trimmed() : guardada);
}

// A numeric folio goes through the text overload as its decimal digits.
void Recibo35::folio(qint64 folio) { this->folio(QString::number(folio)); }

void Recibo35::folio(const QString& folio) {
    const QString texto = QStringLiteral("Folio: ") + folio;
    p_.setDocumentName(print::nombreDocumento(
        {documento_, folio.trimmed().isEmpty() ? QString() : QStringLiteral("folio ") + folio.trimmed(), quien_}));
    // For folio "12", "Folio: 12" is 9 characters: column 35 - 9 - 4 = 22 ends at 31, or 20 ending
    // at 29 with the two blanks counted.
    const int ancho = texto.size() + (formato_.folioConDosBlancos ? 2 : 0);
    avanzar(0.7);
    fuente(kFuenteCuerpo, 9);
    escribir(kAncho - ancho - 4, texto);
}

void Recibo35::renglon(const QString& texto, double columna) {
    avanzar(1.0);
    escribir(columna, texto);
}

void Recibo35::renglonesEnPiezas(const QString& texto) {
    for (const QString& pieza : piezas(texto)) renglon(pieza);
}

void Recibo35::renglonImporte(const QString& etiqueta, const QString& valor) {
    // The label takes a new row, and the figure is written on that same row without advancing.
    renglon(etiqueta, columnaEtiqueta(etiqueta));
    escribir(columnaCifra(valor), QStringLiteral("$") + valor);
}

void Recibo35::reglaCuerpo() {
    avanzar(0.7);
    regla();
    avanzar(0.7);
}

void Recibo35::detalleSemanas(const QString& titulo, const QString& detalle) {
    renglon(titulo);
    // The title prints in whatever face came before, while the detail sets Courier New 8, which
    // stays for what follows.
    fuente(kFuenteCuerpo, 8);
    for (const QString& pieza : piezasDetalle(detalle)) {
        avanzar(0.7);
        escribir(0, pieza);
    }
}

void Recibo35::inicioTotales() { fuente(kFuenteMarco, 10); }

void Recibo35::filaGuiones() { renglon(QString(kBorde, QLatin1Char('-'))); }

void Recibo35::totales(const cashier::TotalesRecibo& t) {
    inicioTotales();
    renglonImporte(QStringLiteral("SUBTOTAL --->"), t.textoSubtotal);
    renglonImporte(QStringLiteral("I.V.A. --->"), t.textoIva);
    renglonImporte(QStringLiteral("TOTAL --->"), t.textoTotal);
    // Without cash the block ends at TOTAL, with no dashes.
    if (!t.conEfectivo) return;
    filaGuiones();
    renglonImporte(QStringLiteral("Efectivo --->"), t.textoEfectivo);
    renglonImporte(QStringLiteral("Cambio --->"), t.textoCambio);
}

void Recibo35::conLetra(const QString& palabras) {
    p_.setFontSize(8);
    avanzar(1.7);
    escribir(0, palabras);
}

void Recibo35::reglaCierre() {
    // The body's face stays and only the size and scale mode are set again, so the date and footer
    // print in it.
    if (formato_.cierreEnFuenteCuerpo) {
        p_.setFontSize(8);
        p_.setScaleMode(print::ScaleMode::Characters);
    } else {
        fuente(kFuenteMarco, 8);
    }
    avanzar(1.0);
    regla();
}

bool Recibo35::presente(int n) const {
    // With blancosPresentes, a line of only blanks such as "   " counts as present and takes its
    // row.
    return formato_.blancosPresentes ? !lineas_[n].isEmpty() : !lineas_[n].trimmed().isEmpty();
}

void Recibo35::piePresente(int n, double columna, const QString& texto) {
    if (!presente(n)) return;
    avanzar(0.7);
    escribir(columna, texto);
}

void Recibo35::pie(int tipoFolio, const QDate& fecha, const QString& operador, const QDate& colocacion) {
    // ln11 and ln12 print only when the format carries them and the folio type is 0.
    if (formato_.lineasLn11Ln12 && tipoFolio == 0) {
        piePresente(11, columnaCentrada(lineas_[11], 1), lineas_[11]);
        piePresente(12, columnaCentrada(lineas_[12], 1), lineas_[12]);
    }
    const QString formato = QStringLiteral("dddd, dd-mmmm-yyyy");
    const QString dia = formatoFecha(fecha, formato);
    avanzar(0.7);
    // The printed text is always the date itself. Only its column comes from `colocacion` when
    // that date is valid.
    escribir(columnaCentrada(colocacion.isValid() ? formatoFecha(colocacion, formato) : dia, 1), dia);

    piePresente(13, 0, lineas_[13]);
    piePresente(14, columnaCentrada(lineas_[14], 1), lineas_[14]);
    // ln13 sits at column 0, ln14 one column right of centre and ln15 one column left.
    piePresente(15, columnaCentrada(lineas_[15], -1), lineas_[15]);
    piePresente(16, columnaCentrada(lineas_[16]), lineas_[16]);
    // The operator's name follows ln17 directly and the two are centred as one.
    const QString ln17 = lineas_[17] + operador;
    // Presence is decided by ln17 alone, so an operator name after a blank ln17 prints nothing.
    piePresente(17, columnaCentrada(ln17), ln17);
    for (int n = 18; n <= 20; ++n) piePresente(n, columnaCentrada(lineas_[n]), lineas_[n]);
}

}  // namespace kelba
