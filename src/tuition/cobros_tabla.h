#pragma once
// The store of the tuition movement rows (`cobros`): one row per week (or
// month) a receipt charged, justified, or left open as an instalment. Every
// statement that writes the table is here, whichever subsystem runs it (the
// tuition cashiers, the first payment, the justification, the re-enrolment,
// the invoices, the cancellations, the corrections), with the reads several
// files share and the one mapper from a row to FilaCobro. The builders only
// build: each caller sends them in its own flight, batch or transaction.
//
// Values go in as the caller gives them: a writer that stores its credential
// trimmed but not upper-cased keeps doing so.
#include "cashier/recibo_cobros.h"
#include "core/money.h"
#include "platform/db/db.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace kelba::tuition {

// One row of `cobros`. The defaults are those of the tuition cashier's rows;
// a writer that leaves a column Null says so with std::nullopt.
struct FilaCobro {
    qint64 id = 0;                   // the row key: read only, never written
    std::optional<qint64> bdfoli = std::nullopt;  // folio (the save of a charge takes it in its flight)
    QString bdcome;                  // movement code: "C", "ABOC", "AVAC", "CPCI", "JUSTIF" ...
    QDate bdfcob;                    // working date
    QTime bdhcob;                    // session time
    std::optional<int> bdtipo = 0;   // folio type
    int bdturn = 0;                  // shift
    Money bdimpc;                    // amount of the row
    qint32 bdusua = 0;
    int bdspag = 0;                  // week (or month) paid
    QString bdcred;
    int bdavig = 0;                  // year of that week
    int bdplan = 0;                  // the campus that took the cash (the save of a charge sets it)
    std::optional<int> bdfact = 1;   // invoice mark: 1 to invoice, 2 a report row, 100 invoiced
    std::optional<QString> bddesc = std::nullopt;  // description; "FOLIO FINAL n" on a closed instalment
    std::optional<QString> bdjust = std::nullopt;  // the mark of a week charged again
};

// The rows of a read of whole rows (`SELECT *` or any of the table's
// columns): a column the read left out keeps the struct's default.
QList<FilaCobro> FilasCobroDe(db::Recordset rows);

// ---- writes --------------------------------------------------------------

// The folio taken by `server::sentenciaSiguienteFolio(c, plantel, columna)`
// earlier in the same flight: the rows read it back from the counter.
struct FolioDelVuelo {
    QString columna;
    int plantel = 0;
};

// The insert of `filas` with the one column list of the table, in as many
// statements as the bound-value limits need (one for a usual receipt). Each
// row's folio is its bdfoli, or the folio of the flight when `folio` is given.
QList<db::Statement> SentenciasInsertarCobros(const QList<FilaCobro>& filas,
                                              const std::optional<FolioDelVuelo>& folio = std::nullopt);

// The open instalments of `codigo` ("ABOC", "AVAC") of a student closed with
// a folio: bddesc becomes "FOLIO FINAL " and the folio.
db::Statement SentenciaCerrarAbonos(const QString& credencial, const QString& codigo, qint64 folio);
db::Statement SentenciaCerrarAbonos(const QString& credencial, const QString& codigo, const FolioDelVuelo& folio);
// The movement code of one row (the latest instalment of a closed week becomes "C").
db::Statement SentenciaCambiarMovimiento(qint64 id, const QString& codigo);
// The rows of a student's week charged again carry `marca` in bdjust.
db::Statement SentenciaMarcarSemanaRepetida(const QString& credencial, int anio, int semana, const QString& marca);

// The invoice mark of a receipt invoiced on its own.
constexpr int kMarcaFacturado = 100;
// The live rows (not cancelled) of a receipt of folio type 0 and of kind
// `clase` of a student that are not marked yet get kMarcaFacturado; the rows
// written count.
db::Statement SentenciaMarcarFacturado(int plantel, qint64 folio, cashier::ClaseRecibo clase,
                                       const QString& credencial);
// How many live rows of that receipt carry kMarcaFacturado.
db::Statement SentenciaFilasFacturadas(int plantel, qint64 folio, cashier::ClaseRecibo clase,
                                       const QString& credencial);

// Every row of a tuition receipt of a student becomes "CANCEL"; a first
// payment that shares its number keeps its rows.
db::Statement SentenciaCancelarRecibo(int plantel, qint64 folio, int tipoFolio, const QString& credencial);
// The instalments that receipt completed open again (their "FOLIO FINAL"
// mark is removed). The mark names the folio alone: when the student holds
// another receipt of that number (at another campus or of another folio
// type), only the marks of this receipt's campus and folio type are its own.
db::Statement SentenciaReabrirAbonos(int plantel, qint64 folio, int tipoFolio, const QString& credencial);
// The first-payment rows ("CPCI") of a receipt of a student become "CANCCPCI".
db::Statement SentenciaCancelarPrimerPago(int plantel, qint64 folio, int tipoFolio, const QString& credencial);

// The rows of the paid week `semana` of `anio` of a student at a campus, of
// one folio or all, moved to the week `semanaNueva` of `anioNuevo`.
db::Statement SentenciaMoverSemana(const QString& credencial, int plantel, const std::optional<qint64>& folio, int anio,
                                   int semana, int anioNuevo, int semanaNueva);

// ---- shared reads ----------------------------------------------------------

// Whether a student has open instalments: one row, one count.
db::Statement SentenciaAbonosPendientes(const QString& credencial);
bool HayAbonosPendientes(const db::Recordset& rows);

// The sum of a student's open instalments of `codigo` ("ABOC", "AVAC"), 0
// without any: one row, column `Abonado`.
db::Statement SentenciaAbonado(const QString& credencial, const QString& codigo);

// The rows of folio type 0 of a folio at a campus, of every kind, the latest
// first (date, time, row): FilasCobroDe reads them; the latest row names the
// receipt (its kind, cashier::ClaseDeCodigo, and its student).
db::Statement SentenciaFilasDeRecibo(int plantel, qint64 folio);

// The statements above as the statement check prepares them.
QStringList SentenciasCobrosTabla();

}  // namespace kelba::tuition
