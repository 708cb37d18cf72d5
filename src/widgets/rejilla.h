#pragma once
// Shows a result set in a grid, one column per field, as the windows' bound
// grids did: dates as dd/mm/yyyy, amounts (the columns named in `dinero`)
// with two decimals.
#include "platform/db/db.h"

#include <QStringList>

class QTableWidget;

namespace kelba {

void MostrarEnRejilla(QTableWidget* grid, const db::Recordset& rs, const QStringList& dinero = {});
// Empties the grid (rows and columns): the grid shows nothing.
void VaciarRejilla(QTableWidget* grid);

}  // namespace kelba
