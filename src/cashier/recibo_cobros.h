#pragma once
// Which `cobros` rows make up one receipt. A campus's folio series can reach
// the same number under one folio type: a first payment or an adviser's
// re-enrolment takes its folio from `folioIns` (or from the shift's series)
// and writes its rows under the folio type of the shift, beside the tuition
// receipts that the shift's series numbers. So a receipt is named by its
// campus, folio, folio type and kind, by the series that numbered it (the
// counter column, which every row written now keeps in `bdserie`) and by its
// student: the first payment's rows ("CPCI", cancelled "CANCCPCI") are one
// kind, every other row (weeks, instalments, justified weeks, re-enrolments,
// and those rows once cancelled, "CANCEL") the other. Rows stored before the
// rows named their series name none, and are told apart by the rest, as they
// always were. A tuition receipt's cancellation never reaches a first
// payment's rows, nor another series' or another student's receipt.
//
// Every statement that reads or writes a receipt by its folio (the
// cancellations, the reprint, the invoices) names its rows through
// CondicionRecibo; a look-up by a typed folio reads the rows of
// CondicionFolio and tells the receipts among them with RecibosDeFilas.
#include "platform/db/db.h"

#include <QList>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace kelba::cashier {

enum class ClaseRecibo {
    Colegiatura,  // weeks, instalments, justified weeks, re-enrolments ("C", "CRA", "ABOC", "AVAC", "JUSTIF", "CANCEL")
    PrimerPago,   // a first payment's parts ("CPCI", "CANCCPCI")
};

// The kind of receipt a row with this movement code belongs to.
ClaseRecibo ClaseDeCodigo(const QString& bdcome);

// The rows of one kind: an SQL condition on `alias`'s bdcome (no alias: the
// bare column). It binds no value.
QString sqlClaseRecibo(ClaseRecibo clase, const QString& alias = {});

// The series a row names, as an SQL text: its counter column, or '' for a
// row that names none (stored before, or numbered by no series).
QString sqlSerieRecibo(const QString& alias = {});

// One receipt: campus, folio, kind, series and student, and, where the
// statement names it, the folio type (the reprint finds a receipt by its
// folio, student and date whatever its type).
struct ReciboCobros {
    int plantel = 0;
    qint64 folio = 0;
    std::optional<int> tipoFolio;
    ClaseRecibo clase = ClaseRecibo::Colegiatura;
    // The counter column that numbered its rows (`server::columnasFolio`);
    // empty for rows that name no series.
    QString serie{};
    // Whose rows they are: rows that name no series can hold several
    // students' receipts under one number.
    QString credencial{};
    bool operator==(const ReciboCobros&) const = default;
};

// A receipt as plain values, as the station's journal keeps a save's data
// (db::Commit::data), and back: nullopt when they are not a receipt's.
QJsonObject DatosDeRecibo(const ReciboCobros& r);
std::optional<ReciboCobros> ReciboDeDatos(const QJsonObject& datos);

// The rows a typed folio can name, of every series and student:
// "<alias>.bdplan = ? AND <alias>.bdfoli = ? [AND <alias>.bdtipo = ?]
// [AND <kind>]", with its values in that order, to follow a WHERE or an AND.
db::Statement CondicionFolio(int plantel, qint64 folio, std::optional<int> tipoFolio,
                             std::optional<ClaseRecibo> clase, const QString& alias = {});
// One receipt's rows: its folio's condition with its kind, then its series
// and its student.
db::Statement CondicionRecibo(const ReciboCobros& recibo, const QString& alias = {});

// The receipts among rows of one typed folio (read the latest first, with
// the columns bdserie, bdcred, bdtipo and bdcome by those names), each with
// the positions of its rows, in the order of its latest row. `conTipo`:
// two folio types are two receipts, and each names its own.
struct FilasDeRecibo {
    ReciboCobros recibo;
    QList<int> filas;
};
QList<FilasDeRecibo> RecibosDeFilas(int plantel, qint64 folio, const db::Recordset& filas, bool conTipo = true);

}  // namespace kelba::cashier
