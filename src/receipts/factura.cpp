/*
 * Places the variable data of an invoice on pre-printed stationery through a print::Printer
 * working in millimetres. DibujarFactura sets the document up, writes the date and customer block,
 * then one of three bodies chosen by FacturaImpresa::cuerpo, then the subtotal, IVA and total
 * column and the amount in words. Long body texts are wrapped by PartirLineas, and amounts are
 * padded by TextoImporteFactura so they end in one column. ImprimirFactura wraps the drawing in a
 * new document and ends it, and LeerTasaIva reads an IVA rate for callers to put in tasaIva.
 */
#include "receipts/factura.h"

#include "cashier/totales_recibo.h"
#include "platform/print/print.h"

namespace kelba::receipts {

namespace {
const QString kFuente = QStringLiteral("Courier10 BT Bold");
constexpr int kAncho = 60;        // characters of a body line
constexpr double kXTexto = 25;    // body texts
constexpr double kXImporte = 167; // amounts
constexpr double kRenglon = 4;    // between body lines
}  // namespace

Money ImporteFactura(Money m) { return m.redondeadoAPesos(); }

// rightJustified pads but does not truncate, so a text longer than 11 characters keeps its length
// and sticks out to the right of the column.
QString TextoImporteFactura(Money m) { return m.textoMonedaDosCifras().rightJustified(11, QLatin1Char(' ')); }

QStringList PartirLineas(const QString& texto, bool cortaEnGuion) {
    QStringList lineas;
    // This is the ceiling of the trimmed length over 60: a 70-character text plans (70 + 59) / 60
    // = 2 lines, and each cut at a blank adds one more.
    int planeadas = (int(texto.trimmed().size()) + kAncho - 1) / kAncho;
    qsizetype pos = 0;
    // Lines planned from the trimmed length may fall short of a text that
    // starts with blanks: the rest is never dropped.
    while (planeadas > 0 || !texto.mid(pos).trimmed().isEmpty()) {
        const QString ventana = texto.mid(pos, kAncho);
        if (!ventana.isEmpty()) {
            const QChar ultima = ventana.size() == kAncho ? ventana.at(kAncho - 1) : QChar();
            // Only the first 59 characters are searched, because the 60th is handled through
            // ultima. A blank at index 0 gives corte 0 and a hard cut, so no pushed line is ever
            // empty.
            const qsizetype corte = ventana.left(kAncho - 1).lastIndexOf(QLatin1Char(' '));
            if (ventana.size() < kAncho || ultima == QLatin1Char(' ') ||
                (cortaEnGuion && ultima == QLatin1Char('-')) || corte < 1) {
                // Also a run without a blank among the 2nd to 59th
                // characters: cut hard at the window's edge.
                lineas << ventana;
                pos += kAncho;
            } else {
                lineas << ventana.left(corte);
                pos += corte;
                ++planeadas;
            }
        }
        // This also counts down on an empty window past the end, so a loop kept alive only by
        // planeadas ends without adding lines.
        --planeadas;
    }
    return lineas;
}

QString NombreFactura(const FacturaImpresa& f) {
    switch (f.cuerpo) {
    case CuerpoFactura::Dia:
        return print::nombreDocumento({QStringLiteral("factura del dia"), f.fecha.toString(QStringLiteral("yyyy-MM-dd"))});
    case CuerpoFactura::Recibo:
        return print::nombreDocumento({QStringLiteral("factura de recibo folio"), f.folio, f.nombre});
    case CuerpoFactura::Libre:
        break;
    }
    return print::nombreDocumento({QStringLiteral("factura libre"), f.nombre});
}

void DibujarFactura(print::Printer& p, const FacturaImpresa& f) {
    p.setDocumentName(NombreFactura(f));
    p.setFontName(kFuente);
    p.setPrintQuality(print::kQualityHigh);
    p.setScaleMode(print::ScaleMode::Millimeters);
    const double d = f.formato2 ? 2 : 0;
    // An empty item prints as nothing.
    const auto en = [&p, d](double x, double y, const QString& texto) {
        if (!texto.isEmpty()) p.printAt(x, y - d, texto);
    };

    p.setFontSize(12);
    en(170, 24, f.fecha.toString(QStringLiteral("dd/MM/yy")));
    p.setFontSize(10);
    en(21, 37, f.nombre);
    en(21, 42, f.domicilio);
    en(21, 47, f.ciudad);
    en(21, 52, f.rfc);

    const TasaIva tasa = f.tasaIva.alPorcentajeEntero();
    // The split uses the whole-percent rate. Its subtotal prints twice: in the body, beside the
    // first line, and again at the top of the totals column.
    const DesgloseIva iva = DesglosarIva(f.importe, tasa, RedondeoIva::CadaParte);
    const QString subtotal = TextoImporteFactura(iva.subtotal);
    p.setFontSize(9);
    switch (f.cuerpo) {
    case CuerpoFactura::Libre: {
        const QStringList lineas = PartirLineas(f.concepto, false);
        for (int i = 0; i < lineas.size(); ++i) en(kXTexto, 70 + kRenglon * i, lineas[i]);
        if (!lineas.isEmpty()) en(kXImporte, 70, subtotal);
        break;
    }
    case CuerpoFactura::Dia: {
        en(kXTexto, 66, f.encabezadoDia);
        en(kXImporte, 66, subtotal);
        en(kXTexto, 70, f.rangoFolios);
        // Cutting at '-' lets a line end on the " - " that textoExceptuados writes between folios.
        // These lines start at 74, under the range at 70.
        const QStringList lineas = PartirLineas(f.foliosExceptuados, true);
        for (int i = 0; i < lineas.size(); ++i) en(kXTexto, 74 + kRenglon * i, lineas[i]);
        break;
    }
    case CuerpoFactura::Recibo:
        en(kXTexto, 66, QStringLiteral("Pago correspondiente a ") + f.semanas.trimmed() + QStringLiteral(" semana(s)"));
        en(kXImporte, 66, subtotal);
        en(kXTexto, 70, QStringLiteral("con el folio ") + f.folio);
        break;
    }

    en(kXImporte, 101, subtotal);
    en(kXImporte, 104,
       tasa.esCero() ? QStringLiteral("$0.00").rightJustified(11, QLatin1Char(' ')) : TextoImporteFactura(iva.iva));
    en(kXImporte, 107, TextoImporteFactura(iva.total));
    en(57, 109, f.conLetra);
}

void ImprimirFactura(const FacturaImpresa& f) {
    print::Printer p;
    DibujarFactura(p, f);
    p.endDoc();
}

std::optional<TasaIva> LeerTasaIva(db::Connection& c) {
    const db::Statement s = cashier::sentenciaTasaIva();
    return cashier::tasaIvaDe(c.query(s.sql, s.params));
}

}  // namespace kelba::receipts
