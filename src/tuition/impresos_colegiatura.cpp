/*
 * Draws the tuition cashier's printed documents on a print::Printer: the tuition or instalment
 * receipt, the commitment pass, the movement slip and the repeated-charge receipt. The receipts
 * and the slip go through Recibo35, which draws the header, folio, text rows, totals, amount in
 * letters, closing rule and footer from the record handed in. The order of calls is the order of
 * the rows on the page: avanzar moves down before escribir writes at a column, and regla draws at
 * the current f.y(). The commitment pass does not use Recibo35 and places each line at a fixed row
 * through the local regla and texto helpers.
 */
#include "tuition/impresos_colegiatura.h"

#include "cashier/concepto_recibo.h"
#include "cashier/efectivo.h"
#include "cashier/totales_recibo.h"
#include "core/formato.h"

namespace kelba::tuition {

namespace {

// kMarco is the frame font (rules, signature captions, footer); kCuerpo is the body font of the
// text rows.
const QString kMarco = QStringLiteral("Courier10 BT Bold");
const QString kCuerpo = QStringLiteral("Courier New");

// A rule from column 0 to 29 at row `y`.
void regla(print::Printer& p, double y) { p.line(0, y, Recibo35::kBorde, y); }

// Sets both coordinates before printing, so each call lands at an absolute position whatever was
// printed before.
void texto(print::Printer& p, double x, double y, const QString& t) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.print(t);
}

}  // namespace

// Cuts a movement's week detail into the pieces the justification block of the movement slip
// writes, one piece per row.
QStringList PiezasDetalleMovimiento(const QString& detalle) { return Recibo35::piezasDetalle(detalle, 36, 42, 40); }

// Pads on the left only: a text as wide as ancho or wider comes back whole, never cut. For example
// "45" with ancho 3 gives " 45".
QString AlinearDerecha(const QString& t, int ancho) {
    return t.size() >= ancho ? t : QString(ancho - t.size(), QLatin1Char(' ')) + t;
}

// ---- the tuition receipt ------------------------------------------------------

void DibujarReciboColegiatura(print::Printer& p, const LineasRazon& razon, const ReciboColegiatura& r) {
    // The abono flag picks the instalment class, which changes the document name, the concept, the
    // totals and the two balance rows below.
    const cashier::ClaseTotales clase = r.abono ? cashier::ClaseTotales::Abono : cashier::ClaseTotales::Colegiatura;
    Recibo35 f(p, razon, Recibo35::Formato::centrado(), cashier::DocumentoRecibo(clase), r.credencial);
    f.encabezado();
    f.folio(r.folio);
    f.renglon(QStringLiteral("Credencial:  ") + r.credencial);
    f.renglon(r.alumno);
    f.renglon(QStringLiteral("Concepto: ") + cashier::ConceptoRecibo(clase));
    f.renglon(QStringLiteral("Importe de Colegiatura: $") + formatoImporte(r.colegiatura, QStringLiteral("0.00")));
    if (r.abono) {
        // Amounts are rounded to whole pesos and right-aligned in three columns before ".00": 50
        // prints as " 50.00-". A value over 999 widens the line rather than being cut.
        f.renglon(QStringLiteral("Abonos Realizados:      $") +
                  AlinearDerecha(QString::number(r.abonos.pesosRedondeados()), 3) + QStringLiteral(".00-"));
        f.renglon(QStringLiteral("Adeudo por:             $") +
                  AlinearDerecha(QString::number(r.adeudoAnterior.pesosRedondeados()), 3) + QStringLiteral(".00"));
    }
    f.renglon(QStringLiteral("No. Colegiatura(s) que paga: ") + r.semanas);
    if (r.felicidades) {
        f.renglon(QStringLiteral("-FELICIDADES, CONTINUA REALIZANDO"));
        f.renglon(QStringLiteral("PUNTUALMENTE TUS PAGOS-"));
    }
    f.detalleSemanas(QStringLiteral("Detalle de Colegiatura(s) pagada(s): "), r.detalle);
    // The cash rows show the cash received and the change from Cambio(efectivo, total); the total
    // here is the whole amount charged.
    const cashier::TotalesRecibo t = cashier::totalesRecibo(
        clase, r.total, r.tasaIva, cashier::FilasEfectivo::pago(r.efectivo, cashier::Cambio(r.efectivo, r.total)));
    f.totales(t);
    f.conLetra(t.conLetra());
    f.reglaCierre();
    // The remaining debt goes below the closing rule in the 9-point body font, and the frame font
    // is restored before the footer.
    if (r.abono) {
        f.fuente(kCuerpo, 9);
        f.avanzar(0.7);
        f.escribir(0, QStringLiteral("Resto de Adeudo:  $") + QString::number(r.adeudoDespues.pesosRedondeados()) +
                          QStringLiteral(".00"));
        f.fuente(kMarco, 8);
    }
    f.pie(r.tipoFolio, r.fecha, r.operador);
}

// ---- the commitment pass --------------------------------------------------------

void DibujarPaseCompromiso(print::Printer& p, const PaseCompromiso& pase) {
    // Named, so that the file of a PDF folder tells whose pass it is.
    p.setDocumentName(QStringLiteral("pase compromiso ") + pase.credencial.trimmed());
    // Every row of the pass is fixed, from the top rule at 0.7 down to the student caption at
    // 17.3, in character scale.
    p.setScaleMode(print::ScaleMode::Characters);
    p.setPrintQuality(print::kQualityHigh);
    p.setFontName(kMarco);
    p.setFontSize(8);
    p.setFontBold(false);
    regla(p, 0.7);
    p.setFontName(kCuerpo);
    p.setFontSize(9);
    texto(p, 0, 1.4, QStringLiteral("       -PASE COMPROMISO-"));
    texto(p, 0, 2.1, formatoFecha(pase.fecha, QStringLiteral("dddd, dd-mmmm-yyyy")));
    texto(p, 0, 3.1, QStringLiteral("Credencial:  ") + pase.credencial);
    texto(p, 0, 4.1, pase.alumno);
    texto(p, 0, 5.1, QStringLiteral("Importe de Colegiatura: $") + formatoImporte(pase.colegiatura, QStringLiteral("0.00")));
    // The trimmed title is followed directly by the debt as a bare number, without the currency
    // format used for the tuition.
    texto(p, 0, 6.1, pase.titulo.trimmed() + QString::number(pase.adeudo));
    texto(p, 0, 7.1, QStringLiteral("**** COMPROMISO **** "));
    p.setFontName(kMarco);
    p.setFontSize(8);
    p.setScaleMode(print::ScaleMode::Characters);
    regla(p, 8.1);
    // Each signature caption sits just below a rule (13.7 and 16.9), so the space above the rule
    // is left for the signature.
    regla(p, 10.9);
    regla(p, 13.7);
    const QString director = QStringLiteral("FIRMA DEL DIRECTOR(A)");
    texto(p, Recibo35::columnaCentrada(director), 14.1, director);
    regla(p, 16.9);
    const QString alumno = QStringLiteral("FIRMA DEL ALUMNO O TUTOR");
    texto(p, Recibo35::columnaMedia(alumno), 17.3, alumno);
}

// ---- the movement slip ----------------------------------------------------------

QStringList PiezasDescripcionMovimiento(const QString& descripcion) {
    // Whole words: "receta medica" never reads "receta m" / "edica".
    return Recibo35::piezasEnPalabras(QStringLiteral("Descripción: ") + descripcion, Recibo35::kPieza);
}

void DibujarFormatoMovimiento(print::Printer& p, const LineasRazon& razon, const FormatoMovimiento& m) {
    // The frame's page and its first four header lines only.
    LineasRazon cabecera;
    // Only entries 1 to 4 of razon are copied; the rest of cabecera keeps its default value.
    for (int n = 1; n <= 4; ++n) cabecera[n] = razon[n];
    // Named after the movement and the student: "formato justificaciones 250101A01".
    Recibo35 f(p, cabecera, Recibo35::Formato::centrado(), QStringLiteral("formato ") + m.concepto.trimmed().toLower(),
               m.credencial);
    f.encabezado();
    f.fuente(kCuerpo, 9);
    f.renglon(QStringLiteral("Credencial: ") + m.credencial);
    f.renglon(m.alumno);
    f.renglon(QStringLiteral("Concepto: ") + m.concepto);
    f.renglon(QStringLiteral("Fecha de Movimiento: ") + formatoFecha(m.fecha, QStringLiteral("dd/mmm/yyyy")));
    // The whole schedule ("08:00 A 10:00 LV"), on a second line if need be.
    for (const QString& pieza : Recibo35::piezasEnPalabras(QStringLiteral("Horario: ") + m.horario, Recibo35::kPieza))
        f.renglon(pieza);
    f.renglon(QStringLiteral("Carrera: ") + m.carrera);
    f.renglon(QStringLiteral("Dom: ") + m.domicilio);
    f.renglon(QStringLiteral("Ciudad: ") + m.ciudad);
    f.renglon(QStringLiteral("Teléfono: ") + m.telefono);
    f.renglon(QStringLiteral("Prof.(a): ") + m.profesor);
    for (const QString& pieza : PiezasDescripcionMovimiento(m.descripcion)) f.renglon(pieza);
    f.avanzar(0.7);
    // The rule closes the student's data at the current row, after the description has taken
    // however many rows it needed.
    regla(p, f.y());
    // Only a justification gets the week count, the heading and the detail pieces in the 8-point
    // body font.
    if (m.justificacion) {
        f.renglon(QStringLiteral("No. Semana(s) justificada(s): ") + m.semanas);
        f.renglon(QStringLiteral("Detalle de semana(s) justificada(s): "));
        f.fuente(kCuerpo, 8);
        for (const QString& pieza : PiezasDetalleMovimiento(m.detalle)) {
            f.avanzar(0.7);
            f.escribir(0, pieza);
        }
    }
    f.fuente(kMarco, 8);
    // The scale mode is set again before the signature block, which is measured in character rows.
    p.setScaleMode(print::ScaleMode::Characters);
    f.avanzar(1.0);
    regla(p, f.y());
    f.avanzar(2.1);
    regla(p, f.y());
    const QString director = QStringLiteral("FIRMA DEL DIRECTOR(A) AUTORIZANDO");
    f.avanzar(0.4);
    f.escribir(Recibo35::columnaCentrada(director), director);
    f.avanzar(2.8);
    regla(p, f.y());
    const QString nombre = QStringLiteral("NOMBRE COMPLETO DEL ALUMNO O TUTOR");
    f.avanzar(0.4);
    f.escribir(Recibo35::columnaMedia(nombre), nombre);
    f.avanzar(3.5);
    regla(p, f.y());
    const QString firma = QStringLiteral("FIRMA DEL ALUMNO O TUTOR");
    f.avanzar(0.4);
    // Written one column to the left of the middle column that columnaMedia gives for this
    // caption.
    f.escribir(Recibo35::columnaMedia(firma) - 1, firma);
    // Justification slips end with a note that the slip is not a payment of weeks.
    if (m.justificacion) {
        f.renglon(QStringLiteral("NOTA: ESTE FORMATO NO ES VALIDO COMO"));
        f.avanzar(0.7);
        f.escribir(0, QStringLiteral("      SEMANAS PAGADAS"));
        f.renglon(QStringLiteral("LA JUSTIFICACION NO SE CONTEMPLA DENTRO"));
        f.avanzar(0.7);
        f.escribir(0, QStringLiteral("DE LAS 52 SEMANAS PAGADAS, ESTE RECIBO"));
        f.avanzar(0.7);
        f.escribir(0, QStringLiteral("ES PARA COMPROBAR Q JUSTIFICO SU FALTA"));
    }
}

// ---- the repeated-charge receipt ------------------------------------------------

void DibujarReciboCobroRepetido(print::Printer& p, const LineasRazon& razon, const ReciboCobroRepetido& r) {
    Recibo35::Formato formato = Recibo35::Formato::centrado();
    // Starts at row 5 with an 8-point header; the other settings are those of centrado().
    formato.filaInicial = 5;
    formato.tamanoCabecera = 8;
    Recibo35 f(p, razon, formato, cashier::DocumentoRecibo(cashier::ClaseTotales::CobroRepetido), r.credencial);
    f.encabezado();
    f.folio(r.folio);
    f.renglon(QStringLiteral("Credencial: ") + r.credencial);
    f.renglon(r.alumno);
    f.renglon(QStringLiteral("Concepto: ") + cashier::ConceptoRecibo(cashier::ClaseTotales::CobroRepetido));
    // A repeated charge always covers exactly one week.
    f.renglon(QStringLiteral("No. Colegiatura(s) que paga: 1"));
    f.renglon(QStringLiteral("Detalle de Colegiatura(s) pagada(s): "));
    f.fuente(kCuerpo, 8);
    f.avanzar(0.7);
    // Written as "semana-(anio) Tipo:movimiento" on one 8-point row.
    f.escribir(0, QStringLiteral("%1-(%2) Tipo:%3").arg(r.semana).arg(r.anio).arg(r.movimiento));
    // No cash rows are passed, unlike the tuition receipt, so the totals show only the amount and
    // its VAT.
    const cashier::TotalesRecibo t = cashier::totalesRecibo(cashier::ClaseTotales::CobroRepetido, r.importe, r.tasaIva);
    f.totales(t);
    f.fuente(kCuerpo, 8);
    f.avanzar(1.7);
    // The amount in letters is written by hand in the 8-point body font 1.7 rows down, rather than
    // through f.conLetra.
    f.escribir(0, t.conLetra());
    f.reglaCierre();
    f.pie(r.tipoFolio, r.fecha, r.operador);
}

}  // namespace kelba::tuition
