#pragma once
// The student credential bdcred: two-digit year and month of the start of
// classes, the campus as two digits, then a letter and two digits (A01..Z99)
// that run per campus and month.
#include "core/negativa.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>
#include <stdexcept>

namespace kelba {

namespace db {
class Connection;
struct Statement;
}

// A key that cannot be continued: the sequence of the prefix is used up, or
// the highest key on file is not a letter and two digits.
class ErrorCredencial : public Negativa {
public:
    using Negativa::Negativa;
};

struct ConsultaSql {
    QString sql;           // with '?' placeholders
    QVariantList valores;  // bound in order
};

// "yymmpp": year and month of fechalta, campus intPlantel (0..99).
QString PrefijoCredencial(const QDate& fechalta, int plantel);

// The sequence part last used in a prefix, from the highest credential found
// for it: "A00" when there is none or when it is the bare prefix.
QString UltimaSecuencia(const std::optional<QString>& credencialMasAlta);

// The sequence part after `ultima`: A00 -> A01, A09 -> A10, A99 -> B01.
// Throws ErrorCredencial after Z99 and for a text that is not a letter A-Z and
// two digits.
QString SiguienteSecuencia(const QString& ultima);

// The highest credential of a prefix.
ConsultaSql ConsultaUltimaCredencial(const QString& prefijo);

// The whole next credential of the campus and month, read on the given
// connection (the new-student save runs it inside its transaction, holding the
// campus lock). Throws ErrorCredencial or db::DbError.
QString SiguienteCredencial(db::Connection& c, const QDate& fechalta, int plantel);

// The duplicate-name check of a new student: the credentials of students with
// the same first name, paternal and maternal surnames (kept prepared: its
// index's long text costs a SQLite connection more to prepare than to run).
// Names the record's save would refuse throw ValorRechazado.
db::Statement ConsultaNombreDuplicado(const db::Connection& c, const QString& nombre, const QString& paterno,
                                      const QString& materno);

}  // namespace kelba
