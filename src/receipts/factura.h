#pragma once
// The invoice printed on the school's pre-printed stationery: the blank form
// carries the boxes and legal texts, the program fills in only the variable
// data, each item at a fixed place in millimetres from the page's corner.
// The free invoice, the invoice of the day and the invoice of one receipt
// print through here; each gives its own body.
#include "core/iva.h"
#include "core/money.h"
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelba::print {
class Printer;
}

namespace kelba::receipts {

enum class CuerpoFactura { Libre, Dia, Recibo };

struct FacturaImpresa {
    QDate fecha;
    QString nombre;      // "INGRESOS DEL DIA" on the invoice of the day
    QString domicilio;
    QString ciudad;
    QString rfc;
    CuerpoFactura cuerpo = CuerpoFactura::Libre;
    // Free invoice: the concept, wrapped from the first body line.
    QString concepto;
    // Invoice of the day: the day heading, the folio range and the excepted
    // folios (wrapped under the range).
    QString encabezadoDia;
    QString rangoFolios;
    QString foliosExceptuados;
    // Invoice of one receipt: the number of weeks and the folio, as shown.
    QString semanas;
    QString folio;
    Money importe;       // IVA included; whole pesos (see ImporteFactura)
    TasaIva tasaIva;     // the rate of `iva` (the invoice splits at the whole percent)
    QString conLetra;
    bool formato2 = false;  // the second layout: everything 2 mm higher
};

// The invoice's amount: whole pesos, a half to the even peso.
Money ImporteFactura(Money m);

// The invoice splits its amount at the whole percent with each part rounded
// to the centavo (DesglosarIva, RedondeoIva::CadaParte, core/iva.h).

// The amount as Money::textoMonedaDosCifras writes it ("$1,234.50"), blanks in front
// up to 11 characters so that amounts printed at one X end in one column.
QString TextoImporteFactura(Money m);

// A body text cut into lines of at most 60 characters: a line ends at the
// 60th character when that is a blank (or, with `cortaEnGuion`, a "-"),
// otherwise at the last blank before it, which then starts the next line.
// A run without blanks is cut at the 60th character, and no text is dropped.
QStringList PartirLineas(const QString& texto, bool cortaEnGuion);

// The invoice's document name: what kind of invoice and whom it is for
// ("factura de recibo folio 12 LUIS ...", "factura del dia 2025-03-10").
QString NombreFactura(const FacturaImpresa& f);
// Draws the whole invoice on `p` (millimetres, the stationery's font).
void DibujarFactura(print::Printer& p, const FacturaImpresa& f);
// Draws it on a new document of the configured printer and sends it. Throws
// print::PrinterNotReady when it did not reach the printer.
void ImprimirFactura(const FacturaImpresa& f);

// The rate of `iva` (cashier::sentenciaTasaIva); nullopt when the table has
// no row.
std::optional<TasaIva> LeerTasaIva(db::Connection& c);

inline const QString kImpresionEnviada = QStringLiteral("Se mando la impresión Exitosamente");

}  // namespace kelba::receipts
