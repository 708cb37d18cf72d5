/*
 * Decides which cashier's paper a receipt was, from facts read beside its cobros rows.
 * ColumnasHechosRecibo adds the SQL columns and their bound values to a look-up, HechosDeFilas
 * collects those columns for one receipt's rows, and OrigenDeRecibo turns them into an origin,
 * from which ConceptoDeRecibo takes the printed concept.
 */
#include "receipts/origen_recibo.h"

#include "cashier/codigos.h"
#include "server/marca_factura.h"

namespace kelba::receipts {

OrigenRecibo OrigenDeRecibo(const HechosRecibo& h) {
    // Spaces and letter case are ignored, so " cpci" matches CPCI.
    const QString codigo = h.codigo.trimmed().toUpper();
    // The code settles the origin before any other fact: CPCI is a report when the invoice mark is
    // a registration, and a first payment otherwise.
    if (codigo == cashier::codigo::CPCI)
        return server::factura::esRegistro(h.marcaFactura) ? OrigenRecibo::Reporte : OrigenRecibo::PrimerPago;
    if (codigo == cashier::codigo::CRA) return OrigenRecibo::Reingreso;
    // The re-enrolment and the repeated charge write one row each; an
    // instalment of either prints the split as well.
    if (h.filas == 1 && h.reingreso) return OrigenRecibo::Reingreso;
    if (h.filas == 1 && h.repetido) return OrigenRecibo::CobroRepetido;
    if (h.abono) return OrigenRecibo::Abono;
    return OrigenRecibo::Colegiatura;
}

// The four values follow the order of the four placeholders: the folio-final pattern, the
// folio-final prefix for the concatenated folio, then the repeated-week pattern twice.
db::Statement ColumnasHechosRecibo() {
    // A receipt closed instalments when their mark names its folio and series.
    return {QStringLiteral(
                "c.bdfact, "
                "CASE WHEN c.bdcome IN ('ABOC', 'AVAC') OR c.bddesc LIKE ? OR EXISTS (SELECT 1 FROM cobros x "
                "WHERE x.bdcred = c.bdcred AND x.bddesc = ? || CAST(c.bdfoli AS VARCHAR(20)) "
                "AND COALESCE(x.bdseriefinal, '') = COALESCE(c.bdserie, '')) THEN 1 ELSE 0 END AS abono, "
                "CASE WHEN EXISTS (SELECT 1 FROM reingresos g WHERE g.bdcred = c.bdcred AND g.bdrfsi = c.bdfcob "
                "AND g.bdspag = c.bdspag AND g.bdavig = c.bdavig) THEN 1 ELSE 0 END AS reingreso, "
                "CASE WHEN (c.bdjust IS NULL OR c.bdjust NOT LIKE ?) AND EXISTS (SELECT 1 FROM cobros x "
                "WHERE x.bdcred = c.bdcred AND x.bdspag = c.bdspag AND x.bdavig = c.bdavig AND x.id < c.id "
                "AND x.bdjust LIKE ?) THEN 1 ELSE 0 END AS repetido"),
            {cashier::kFolioFinal + QLatin1Char('%'), cashier::kFolioFinal,
             cashier::kSemanaDuplicada + QLatin1Char('%'), cashier::kSemanaDuplicada + QLatin1Char('%')}};
}

HechosRecibo HechosDeFilas(const db::Recordset& r, const QList<int>& filas) {
    HechosRecibo h;
    h.filas = int(filas.size());
    // With no rows, every fact keeps its default, so OrigenDeRecibo falls through to Colegiatura.
    if (filas.isEmpty()) return h;
    const int primera = filas.first();
    const QVariant marca = r.value(primera, r.indexOf(QStringLiteral("bdfact")));
    h.codigo = r.value(primera, r.indexOf(QStringLiteral("bdcome"))).toString();
    // A null bdfact reads as 0, the same as a receipt with no invoice mark.
    h.marcaFactura = marca.isNull() ? 0 : marca.toInt();
    h.reingreso = r.value(primera, r.indexOf(QStringLiteral("reingreso"))).toInt() != 0;
    h.repetido = r.value(primera, r.indexOf(QStringLiteral("repetido"))).toInt() != 0;
    const int abono = r.indexOf(QStringLiteral("abono"));
    // Only abono is gathered from every row; one instalment row, such as an ABOC second row, marks
    // the whole receipt as Abono.
    for (int i : filas) h.abono = h.abono || r.value(i, abono).toInt() != 0;
    return h;
}

QString ConceptoDeRecibo(const HechosRecibo& h) { return cashier::ConceptoRecibo(OrigenDeRecibo(h)); }

}  // namespace kelba::receipts
