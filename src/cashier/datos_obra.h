#pragma once
// The values a money save keeps in the station's journal to name its work
// (db::Commit::data), written and read back one way by every kind's store:
// a folio or a row's key as its digits (a JSON number cannot hold every
// 64-bit value), a campus, week or count as a number, a date and a time as
// the columns hold them. A reader answers nullopt for a value that is not
// there or not of its form: a file edited by hand builds no look-up.
#include "core/money.h"
#include "platform/db/db.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QTime>
#include <optional>

namespace kelba::cashier::datos {

QJsonValue entero(qint64 n);
// A whole number kept as its digits.
std::optional<qint64> entero(const QJsonObject& d, const QString& clave);
// A number that fits an int, kept as a JSON number.
std::optional<int> numero(const QJsonObject& d, const QString& clave);
// A text without a NUL.
std::optional<QString> texto(const QJsonObject& d, const QString& clave);
// Several keys (the rows a save wrote or changed), each its digits; never empty.
QJsonValue enteros(const QList<qint64>& n);
std::optional<QList<qint64>> enteros(const QJsonObject& d, const QString& clave);
// An amount as its decimal text ("520.00").
QJsonValue dinero(const Money& m);
std::optional<Money> dinero(const QJsonObject& d, const QString& clave);
// What a save wrote of money (its receipt's total), kept under this key: a
// work found recorded later is told with what its books hold then, and the
// difference said (TipoObra::vigente).
inline const QString kImporte = QStringLiteral("importe");
// The rows of its work's kind that were in the books when its save read
// them (their keys), kept under this key (cashier::AnotarPrevias): a work
// found not recorded is looked at by the rows written since, never by a time.
inline const QString kPrevias = QStringLiteral("previas");
// Those rows' keys, from the rows the kind's statement of done-since gives
// (TipoObra::rehecha, its `id` column); and back: nullopt where a save kept
// none (one of an earlier version), an empty set where there were none.
QJsonValue previas(const db::Recordset& filas);
std::optional<QSet<qint64>> previas(const QJsonObject& d);
// "yyyy-MM-dd" and "HH:mm:ss", as the columns store them.
QJsonValue fecha(const QDate& f);
std::optional<QDate> fecha(const QJsonObject& d, const QString& clave);
QJsonValue hora(const QTime& h);
std::optional<QTime> hora(const QJsonObject& d, const QString& clave);

}  // namespace kelba::cashier::datos

namespace kelba::cashier {
// The rows of its work's kind there before a save wrote (its body's first
// flight, read under the hold it writes under), kept with its data.
inline void AnotarPrevias(QJsonObject& datos, const db::Recordset& filas) { datos.insert(datos::kPrevias, datos::previas(filas)); }
}  // namespace kelba::cashier
