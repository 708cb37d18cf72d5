#pragma once
// Record-selection formulas in the report language the windows write:
//   {table.column} = <> < > <= >=, and or not, parentheses, 12, -3, 4.5,
//   'text' and "text" (a doubled quote inside), True False,
//   Date(y,m,d) and DateTime(y,m,d,h,n,s).
// A formula becomes a SQL condition over the report's result columns with
// every value bound: nothing of the formula's text reaches the SQL but
// validated column names and the operators.
#include "platform/db/db.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kelba::report {

struct Condition {
    QString sql;          // over "q.<column>"; empty when the formula is blank
    QVariantList values;  // bound in order
    bool empty() const { return sql.isEmpty(); }
};

// Throws ReportError ("La fórmula de selección no es válida: ...") on any
// syntax it does not know. `backend` picks how dates and decimals are read.
Condition parseSelection(const QString& formula, db::Backend backend);

// The value a formula field shows: a formula made of one literal gives that
// literal ('5' -> 5, "abc" -> abc, 3 -> 3, Date(2024,1,5) -> that date);
// any other text is shown as it is.
QVariant formulaValue(const QString& formula);

}  // namespace kelba::report
