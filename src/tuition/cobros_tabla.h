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
#include "server/marca_factura.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>
#include <utility>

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
    std::optional<int> bdfact = server::factura::Ordinaria;  // invoice mark (server/marca_factura.h)
    std::optional<QString> bddesc = std::nullopt;  // description; "FOLIO FINAL n" on a closed instalment
    std::optional<QString> bdjust = std::nullopt;  // the mark of a week charged again
    // The counter column that numbered the folio (a row with a folio always
    // names it: two series can reach one number); none without a folio.
    std::optional<QString> bdserie = std::nullopt;
    // The series of the folio a closed instalment's "FOLIO FINAL" mark names:
    // written by the closing only, read back here.
    std::optional<QString> bdseriefinal = std::nullopt;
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
// row's folio and series are its bdfoli and bdserie, or the folio of the
// flight and its counter column when `folio` is given.
QList<db::Statement> SentenciasInsertarCobros(const QList<FilaCobro>& filas,
                                              const std::optional<FolioDelVuelo>& folio = std::nullopt);

// The open instalments of `codigo` ("ABOC", "AVAC") of a student closed with
// a folio of a series: bddesc becomes "FOLIO FINAL " and the folio, and
// bdseriefinal the series (empty: the folio names none).
db::Statement SentenciaCerrarAbonos(const QString& credencial, const QString& codigo, qint64 folio,
                                    const QString& serie);
db::Statement SentenciaCerrarAbonos(const QString& credencial, const QString& codigo, const FolioDelVuelo& folio);
// The movement code of one row (the latest instalment of a closed week becomes "C").
db::Statement SentenciaCambiarMovimiento(qint64 id, const QString& codigo);
// The rows of a student's week charged again carry `marca` in bdjust.
db::Statement SentenciaMarcarSemanaRepetida(const QString& credencial, int anio, int semana, const QString& marca);

// The live rows (not cancelled) of a receipt, under folio type 0 (the only
// one invoiced), that are not marked invoiced yet get the mark of a receipt
// invoiced on its own, the registration part its own
// (server::factura::alFacturar); the rows written count.
db::Statement SentenciaMarcarFacturado(const cashier::ReciboCobros& recibo);
// One row of that receipt not cancelled: none once it was (a save of the
// station's journal found recorded reads it).
db::Statement SentenciaReciboVigente(const cashier::ReciboCobros& recibo);
// That receipt in the books now, in one row: its rows (none: gone, deleted
// or changed outside the program), those not cancelled, and what these
// amount to (cashier::EnLosLibrosDe).
db::Statement SentenciaReciboEnLosLibros(const cashier::ReciboCobros& recibo);
// The same from the receipt as its save kept it (cashier::DatosDeRecibo):
// the look-up of every kind of work whose paper is a tuition receipt
// (cashier::TipoObra::vigente); nullopt when the data are no receipt's.
std::optional<db::Statement> VigenteRecibo(const db::Connection& c, const QJsonObject& datos, const QString& marca);
// The live rows of a student's weeks (each `{year, week}`), from the day
// `desde` on where it is valid: each one's `folio`, key `id`, `plantel` and
// `serie`, in the order they were written. A charge reads them in its first
// flight, before it writes, and keeps their keys with its data
// (cashier::AnotarPrevias): rows there before it are never a work done since.
db::Statement SentenciaFilasDeSemanas(const QString& credencial, const QList<std::pair<int, int>>& semanas,
                                      const QDate& desde = {});
// The weeks a charge paid (year and week of each row), kept with its receipt
// in its data; and, from them, the same weeks of that student paid under
// another receipt still standing that were not there when it read them
// (cashier::TipoObra::rehecha; a save of an earlier version that kept none:
// those since `desde`): nullopt when the data keep no weeks.
void AnotarSemanasCobradas(QJsonObject& datos, const QList<FilaCobro>& filas);
std::optional<db::Statement> SemanasCobradasDespues(const db::Connection& c, const QJsonObject& datos, const QDate& desde);
// A student's first-payment rows, live, as SentenciaFilasDeSemanas gives
// them: a first payment reads them before it writes and keeps their keys;
// and, from its data, those that were not there then (its earlier parts, the
// enrolment's own, never counted, whatever time they carry). A save of an
// earlier version kept only its moment (AnotarMomentoPrimerPago): those
// taken from that moment on. nullopt when the data are no receipt's.
db::Statement SentenciaFilasPrimerPago(const QString& credencial);
void AnotarMomentoPrimerPago(QJsonObject& datos, const QDate& fecha, const QTime& hora);
std::optional<db::Statement> PrimerPagoHechoDespues(const db::Connection& c, const QJsonObject& datos, const QDate& desde);
// That receipt cancelled, as its cancellation left it: every row of it
// cancelled ("CANCEL"; a first payment's "CANCCPCI"), from the data of the
// receipt (cashier::DatosDeRecibo); none once a row of it stands again.
std::optional<db::Statement> VigenteCancelacionRecibo(const db::Connection& c, const QJsonObject& datos,
                                                      const QString& marca);
// That receipt (folio type 0) invoiced on its own, as its mark left it:
// live rows, every one of them marked invoiced; none once it was cancelled.
std::optional<db::Statement> VigenteFacturado(const db::Connection& c, const QJsonObject& datos, const QString& marca);
// How many live rows of that receipt carry a mark of invoiced.
db::Statement SentenciaFilasFacturadas(const cashier::ReciboCobros& recibo);

// Every row of a tuition receipt becomes "CANCEL"; a first payment, another
// series' or another student's receipt that shares its number keeps its rows.
db::Statement SentenciaCancelarRecibo(const cashier::ReciboCobros& recibo);
// The instalments that receipt completed open again (their "FOLIO FINAL"
// mark is removed). The mark names the folio alone, and its series beside it
// (none on marks written before, or by a receipt that names none): only the
// student's marks of the receipt's series are its own, and when he holds
// another receipt of that number and series (at another campus or of another
// folio type), only the marks of this receipt's campus and folio type.
db::Statement SentenciaReabrirAbonos(const cashier::ReciboCobros& recibo);
// The first-payment rows ("CPCI") of a first payment become "CANCCPCI".
db::Statement SentenciaCancelarPrimerPago(const cashier::ReciboCobros& recibo);

// The rows of the paid week `semana` of `anio` of a student at a campus, of
// one folio or all, moved to the week `semanaNueva` of `anioNuevo`; it
// returns the key (`id`) of each row it moved.
db::Statement SentenciaMoverSemana(const QString& credencial, int plantel, const std::optional<qint64>& folio, int anio,
                                   int semana, int anioNuevo, int semanaNueva);

// ---- what a save kept, read again (cashier::TipoObra::vigente) ------------------
// Each pair: the plain values the station's journal keeps of the save
// (db::Commit::data) and the look-up built from them, which gives a row while
// the save's work stands as it left it; nullopt when the data are not of
// that form.

// Instalments closed by the latest one's receipt: the latest instalment's row
// (`id`), which became "C" under the mark "FOLIO FINAL <folio>" of that series.
QJsonObject DatosCierreAbonos(const QString& credencial, qint64 id, qint64 folio, const QString& serie);
std::optional<db::Statement> VigenteCierreAbonos(const db::Connection& c, const QJsonObject& datos, const QString& marca);
// A justification's rows: its student, campus, date and time and each week
// ("JUSTIF" rows, one a week, all still there).
struct SemanaDeCobro {
    int anio = 0;
    int semana = 0;
};
QJsonObject DatosJustificacion(const QString& credencial, int plantel, const QDate& fecha, const QTime& hora,
                               const QList<SemanaDeCobro>& semanas);
std::optional<db::Statement> VigenteJustificacion(const db::Connection& c, const QJsonObject& datos,
                                                  const QString& marca);
// A paid week moved: the rows moved (their keys) of the student at the
// campus, all still at the week they were moved to.
QJsonObject DatosSemanaMovida(const QString& credencial, int plantel, const SemanaDeCobro& destino,
                              const QList<qint64>& filas);
std::optional<db::Statement> VigenteSemanaMovida(const db::Connection& c, const QJsonObject& datos,
                                                 const QString& marca);

// ---- shared reads ----------------------------------------------------------

// Whether a student has open instalments: one row, one count.
db::Statement SentenciaAbonosPendientes(const QString& credencial);
bool HayAbonosPendientes(const db::Recordset& rows);

// The sum of a student's open instalments of `codigo` ("ABOC", "AVAC"), 0
// without any: one row, column `Abonado`.
db::Statement SentenciaAbonado(const QString& credencial, const QString& codigo);

// The statements above as the statement check prepares them.
QStringList SentenciasCobrosTabla();

}  // namespace kelba::tuition
