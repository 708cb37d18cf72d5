/*
 * Fills a QTableWidget from a db::Recordset as read-only text. VaciarRejilla first drops every row
 * and column, then MostrarEnRejilla sizes the grid to the recordset and builds one item per cell,
 * formatting each cell by whether it is null, an amount or a date.
 */
#include "widgets/rejilla.h"

#include "core/formato.h"

#include <QHeaderView>
#include <QTableWidget>

namespace kelba {

void VaciarRejilla(QTableWidget* grid) {
    grid->clearContents();
    grid->setRowCount(0);
    grid->setColumnCount(0);
}

void MostrarEnRejilla(QTableWidget* grid, const db::Recordset& rs, const QStringList& dinero) {
    VaciarRejilla(grid);
    grid->setColumnCount(rs.fieldCount());
    grid->setHorizontalHeaderLabels(rs.columns());
    grid->setRowCount(rs.recordCount());
    // The money test is made once per column, not per cell: a field counts as an amount when its
    // name is in `dinero`, ignoring case, so "Importe" matches "importe".
    QList<bool> esDinero;
    for (int c = 0; c < rs.fieldCount(); ++c)
        esDinero << dinero.contains(rs.fieldName(c), Qt::CaseInsensitive);
    for (int r = 0; r < rs.recordCount(); ++r) {
        for (int c = 0; c < rs.fieldCount(); ++c) {
            const QVariant v = rs.value(r, c);
            QString texto;
            if (v.isNull()) {
                texto.clear();
            } else if (esDinero[c]) {
                texto = db::moneyFromVariant(v).formato(QStringLiteral("0.00"));
            } else if (v.metaType().id() == QMetaType::QDate) {
                texto = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            } else {
                texto = v.toString();
                // SQLite hands dates back as their ISO text.
                const QDate d = texto.size() == 10 ? QDate::fromString(texto, Qt::ISODate) : QDate();
                if (d.isValid()) texto = d.toString(QStringLiteral("dd/MM/yyyy"));
            }
            auto* item = new QTableWidgetItem(texto);
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            // Amounts are right-aligned so their decimals line up down the column.
            if (esDinero[c]) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
}

}  // namespace kelba
