/*
 * Builds the SQL statements that write and read the `cobros` tuition rows. Some write: inserting a
 * charge's rows in batches under a given folio or one drawn in the same transaction, closing and
 * reopening instalments, cancelling, marking invoiced rows and moving a week. Others read: the
 * `Datos*` and `Anotar*` functions record in a JSON object what a save did, and the `Vigente*` and
 * `*Despues` functions later rebuild from that object a query whose rows tell whether the work
 * still stands or what was done since; they return nullopt when the object lacks a field they
 * need. `SentenciasCobrosTabla` gathers the SQL text of each statement shape.
 */
#include "tuition/cobros_tabla.h"

#include "cashier/codigos.h"
#include "cashier/datos_obra.h"
#include "cashier/recibo_cobros.h"
#include "server/folios.h"
#include "tuition/cobros.h"

#include <QJsonArray>
#include <QStringList>
#include <algorithm>

namespace kelba::tuition {

namespace {

// The one column list of every writer; bdfVigencia is the weekly
// maintenance's and no writer sets it.
const QString kInsertarCobros = QStringLiteral(
    "INSERT INTO cobros (bdfoli, bdcome, bdfcob, bdhcob, bdtipo, bdturn, bdimpc, bdusua, bdspag, bdcred, bdavig, "
    "bdplan, bdfact, bddesc, bdjust, bdserie) VALUES ");
// The values of one row between its folio and its series.
const QString kMarcasFila = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");

// Rows per INSERT: 16 bound values a row, so 60 rows stay below the smallest
// bound-value limit of both backends (999); a charge is at most 57 rows.
constexpr int kFilasPorInsercion = 60;

// Turns an absent value into a Null QVariant carrying T's type rather than an invalid QVariant, so
// the bound parameter is a typed NULL for that column.
template <typename T>
QVariant valorONulo(const std::optional<T>& v) {
    return v ? QVariant::fromValue(*v) : QVariant(QMetaType::fromType<T>());
}

// Only rows still open (bddesc Null) of that credential and code are touched. A second run finds
// them closed already and changes nothing.
const QString kCerrarAbonos = QStringLiteral(
    "UPDATE cobros SET bddesc = ?, bdseriefinal = ? WHERE bdcred = ? AND bdcome = ? AND bddesc IS NULL");

// The live rows of an invoiced receipt: folio type 0 alone is invoiced.
constexpr int kTipoFacturable = 0;
// `recibo` is taken by value, so forcing folio type 0 leaves the caller's receipt unchanged.
// Cancelled rows are excluded, so a cancelled receipt has no rows to mark or count.
db::Statement facturable(cashier::ReciboCobros recibo) {
    recibo.tipoFolio = kTipoFacturable;
    db::Statement s = cashier::CondicionRecibo(recibo);
    s.sql += QStringLiteral(" AND bdcome NOT IN ('CANCEL', 'CANCCPCI')");
    return s;
}

// Placeholders in order: new week, new year, credential, campus, the folio only when `conFolio`,
// then the old year and old week. `SentenciaMoverSemana` must bind in this same order. RETURNING
// gives back the ids of the rows moved.
QString sqlMoverSemana(bool conFolio) {
    return QStringLiteral("UPDATE cobros SET bdspag = ?, bdavig = ? WHERE bdcred = ? AND bdplan = ?") +
           (conFolio ? QStringLiteral(" AND bdfoli = ?") : QString()) +
           QStringLiteral(" AND bdavig = ? AND bdspag = ? RETURNING id");
}

}  // namespace

// The recordset is taken by value because its cursor is moved. Rows come out in the read's order.
QList<FilaCobro> FilasCobroDe(db::Recordset r) {
    QList<FilaCobro> out;
    out.reserve(r.recordCount());
    // A column the read left out keeps the struct's default.
    const auto tiene = [&](const QString& col) { return r.hasField(col); };
    // A present but Null column becomes nullopt; an absent column leaves the destination
    // untouched.
    const auto entero = [&](const QString& col, std::optional<int>& destino) {
        if (tiene(col)) destino = r.isNull(col) ? std::nullopt : std::optional<int>(int(r.toInt(col)));
    };
    const auto texto = [&](const QString& col, std::optional<QString>& destino) {
        if (tiene(col)) destino = r.isNull(col) ? std::nullopt : std::optional<QString>(r.text(col));
    };
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        FilaCobro f;
        if (tiene(QStringLiteral("id"))) f.id = r.toInt(QStringLiteral("id"));
        // bdfoli is nullable like the `entero` columns but is held as qint64, so it is read here
        // rather than through that int helper.
        if (tiene(QStringLiteral("bdfoli")))
            f.bdfoli = r.isNull(QStringLiteral("bdfoli")) ? std::nullopt
                                                          : std::optional<qint64>(r.toInt(QStringLiteral("bdfoli")));
        if (tiene(QStringLiteral("bdcome"))) f.bdcome = r.text(QStringLiteral("bdcome"));
        if (tiene(QStringLiteral("bdfcob"))) f.bdfcob = r.date(QStringLiteral("bdfcob"));
        if (tiene(QStringLiteral("bdhcob"))) f.bdhcob = r.time(QStringLiteral("bdhcob"));
        entero(QStringLiteral("bdtipo"), f.bdtipo);
        if (tiene(QStringLiteral("bdturn"))) f.bdturn = int(r.toInt(QStringLiteral("bdturn")));
        if (tiene(QStringLiteral("bdimpc"))) f.bdimpc = r.money(QStringLiteral("bdimpc"));
        if (tiene(QStringLiteral("bdusua"))) f.bdusua = qint32(r.toInt(QStringLiteral("bdusua")));
        if (tiene(QStringLiteral("bdspag"))) f.bdspag = int(r.toInt(QStringLiteral("bdspag")));
        if (tiene(QStringLiteral("bdcred"))) f.bdcred = r.text(QStringLiteral("bdcred"));
        if (tiene(QStringLiteral("bdavig"))) f.bdavig = int(r.toInt(QStringLiteral("bdavig")));
        if (tiene(QStringLiteral("bdplan"))) f.bdplan = int(r.toInt(QStringLiteral("bdplan")));
        entero(QStringLiteral("bdfact"), f.bdfact);
        texto(QStringLiteral("bddesc"), f.bddesc);
        texto(QStringLiteral("bdjust"), f.bdjust);
        texto(QStringLiteral("bdserie"), f.bdserie);
        texto(QStringLiteral("bdseriefinal"), f.bdseriefinal);
        out << f;
    }
    return out;
}

// Splits the rows into statements of at most kFilasPorInsercion rows each. For example, 57 rows
// give one statement, and 130 rows give three of 60, 60 and 10. With `folio`, each row's folio is
// the SQL expression that reads the counter advanced earlier in the same transaction, and its
// series is the counter column's name. Without it, each row keeps its own bdfoli and bdserie, or
// Null when it has none. An empty list gives no statement.
QList<db::Statement> SentenciasInsertarCobros(const QList<FilaCobro>& filas, const std::optional<FolioDelVuelo>& folio) {
    QList<db::Statement> out;
    const QString folioLeido = folio ? server::folioEnTransaccion(folio->columna) : QString();
    for (qsizetype desde = 0; desde < filas.size(); desde += kFilasPorInsercion) {
        const qsizetype hasta = std::min<qsizetype>(filas.size(), desde + kFilasPorInsercion);
        QStringList marcas;
        QVariantList valores;
        for (qsizetype i = desde; i < hasta; ++i) {
            const FilaCobro& f = filas[i];
            if (folio) {
                // The campus is the value bound for the folio expression, so it goes first, ahead
                // of the row's 14 values and its series.
                marcas << QStringLiteral("(%1, %2, ?)").arg(folioLeido, kMarcasFila);
                valores << folio->plantel;
            } else {
                marcas << QStringLiteral("(?, %1, ?)").arg(kMarcasFila);
                valores << valorONulo(f.bdfoli);
            }
            // Values follow the INSERT's column list from bdcome to bdjust, and bdserie comes
            // last. bdimpc is bound as its decimal text.
            valores << f.bdcome << f.bdfcob << f.bdhcob << valorONulo(f.bdtipo) << f.bdturn << f.bdimpc.decimal()
                    << f.bdusua << f.bdspag << f.bdcred << f.bdavig << f.bdplan << valorONulo(f.bdfact)
                    << valorONulo(f.bddesc) << valorONulo(f.bdjust)
                    << (folio ? QVariant(folio->columna) : valorONulo(f.bdserie));
        }
        out << db::Statement{kInsertarCobros + marcas.join(QStringLiteral(", ")), valores};
    }
    return out;
}

// With a folio already known, as when `CerrarAbonos` closes the others with the latest
// instalment's folio and series: bddesc gets the "FOLIO FINAL" text of that folio, and
// bdseriefinal gets the series.
db::Statement SentenciaCerrarAbonos(const QString& credencial, const QString& codigo, qint64 folio,
                                    const QString& serie) {
    return {kCerrarAbonos, {cashier::textoFolioFinal(folio), serie, credencial, codigo}};
}

// Within a charge's transaction, the folio is not known when the statement is built, so bddesc is
// concatenated in SQL from kFolioFinal and the folio read from the counter. The bound values
// follow the placeholders: kFolioFinal, the campus for the folio expression, the counter column as
// the final series, then the credential and the code.
db::Statement SentenciaCerrarAbonos(const QString& credencial, const QString& codigo, const FolioDelVuelo& folio) {
    return {QStringLiteral("UPDATE cobros SET bddesc = ? || CAST(%1 AS VARCHAR(20)), bdseriefinal = ? "
                           "WHERE bdcred = ? AND bdcome = ? AND bddesc IS NULL")
                .arg(server::folioEnTransaccion(folio.columna)),
            {cashier::kFolioFinal, folio.plantel, folio.columna, credencial, codigo}};
}

// Changes the movement code of the one row with that id. `CerrarAbonos` uses it to turn the latest
// instalment into "C".
db::Statement SentenciaCambiarMovimiento(qint64 id, const QString& codigo) {
    return {QStringLiteral("UPDATE cobros SET bdcome = ? WHERE id = ?"), {codigo, id}};
}

// Writes `marca` to bdjust on every row of that week and year of the student, whatever its code or
// receipt.
db::Statement SentenciaMarcarSemanaRepetida(const QString& credencial, int anio, int semana, const QString& marca) {
    return {QStringLiteral("UPDATE cobros SET bdjust = ? WHERE bdspag = ? AND bdavig = ? AND bdcred = ?"),
            {marca, semana, anio, credencial}};
}

// Only rows not yet invoiced (bdfact Null or not `sqlFacturada`) are updated, so repeating the
// statement marks nothing new. The receipt condition's parameters are reused as they are.
db::Statement SentenciaMarcarFacturado(const cashier::ReciboCobros& recibo) {
    const db::Statement donde = facturable(recibo);
    const QString marca = QStringLiteral("bdfact");
    return {QStringLiteral("UPDATE cobros SET bdfact = %1 WHERE ").arg(server::factura::sqlAlFacturar(marca)) +
                donde.sql + QStringLiteral(" AND (bdfact IS NULL OR NOT %1)").arg(server::factura::sqlFacturada(marca)),
            donde.params};
}

// Counts the live rows of folio type 0 that already carry the invoiced mark.
db::Statement SentenciaFilasFacturadas(const cashier::ReciboCobros& recibo) {
    const db::Statement donde = facturable(recibo);
    return {QStringLiteral("SELECT COUNT(*) FROM cobros WHERE ") + donde.sql + QStringLiteral(" AND ") +
                server::factura::sqlFacturada(QStringLiteral("bdfact")),
            donde.params};
}

// The class is forced to tuition. Every row matched becomes CANCEL, including those already
// CANCEL.
db::Statement SentenciaCancelarRecibo(const cashier::ReciboCobros& recibo) {
    cashier::ReciboCobros colegiatura = recibo;
    colegiatura.clase = cashier::ClaseRecibo::Colegiatura;
    const db::Statement donde = cashier::CondicionRecibo(colegiatura);
    return {QStringLiteral("UPDATE cobros SET bdcome = 'CANCEL' WHERE ") + donde.sql, donde.params};
}

// Clears the closing mark of the instalments this receipt closed, found by its "FOLIO FINAL" text
// and series. A row is reopened when its campus and folio type match the receipt's. Otherwise it
// is reopened only if the student has no other live tuition receipt with the same folio and series
// but a different campus or type. When `tipoFolio` is absent, the type is bound as NULL, so
// `bdtipo = ?` is never true and only the NOT EXISTS test decides. The eleven values follow the
// placeholders in text order.
db::Statement SentenciaReabrirAbonos(const cashier::ReciboCobros& r) {
    const QString marca = cashier::textoFolioFinal(r.folio);
    const QVariant tipo = r.tipoFolio ? QVariant(*r.tipoFolio) : QVariant(QMetaType::fromType<int>());
    // Only a tuition receipt closes instalments: a first payment that shares
    // the number is no other receipt of the mark.
    return {QStringLiteral("UPDATE cobros SET bddesc = NULL, bdseriefinal = NULL WHERE bdcred = ? AND bddesc = ? "
                           "AND COALESCE(bdseriefinal, '') = ? AND ((bdplan = ? AND bdtipo = ?) OR NOT EXISTS ("
                           "SELECT 1 FROM cobros o WHERE o.bdcred = ? AND o.bdfoli = ? AND %1 = ? "
                           "AND (o.bdplan <> ? OR o.bdtipo <> ?) AND %2 AND (o.bddesc IS NULL OR o.bddesc <> ?)))")
                .arg(cashier::sqlSerieRecibo(QStringLiteral("o")),
                     cashier::sqlClaseRecibo(cashier::ClaseRecibo::Colegiatura, QStringLiteral("o"))),
            {r.credencial, marca, r.serie, r.plantel, tipo, r.credencial, r.folio, r.serie, r.plantel, tipo, marca}};
}

// Only CPCI rows of the first-payment receipt become CANCCPCI, so instalment or tuition rows under
// the same condition stay as they are.
db::Statement SentenciaCancelarPrimerPago(const cashier::ReciboCobros& recibo) {
    cashier::ReciboCobros primerPago = recibo;
    primerPago.clase = cashier::ClaseRecibo::PrimerPago;
    const db::Statement donde = cashier::CondicionRecibo(primerPago);
    return {QStringLiteral("UPDATE cobros SET bdcome = 'CANCCPCI' WHERE ") + donde.sql +
                QStringLiteral(" AND bdcome = 'CPCI'"),
            donde.params};
}

// Gives a row for each of the receipt's rows that is not cancelled, so an empty result means the
// receipt is wholly cancelled or has no rows.
db::Statement SentenciaReciboVigente(const cashier::ReciboCobros& recibo) {
    const db::Statement donde = cashier::CondicionRecibo(recibo);
    return {QStringLiteral("SELECT 1 FROM cobros WHERE ") + donde.sql + QStringLiteral(" AND bdcome NOT IN (?, ?)"),
            donde.params + QVariantList{codigo::CANCEL, codigo::CANCCPCI}};
}

// Gives one row: all rows, live rows, and the amount of the live rows. The four code values come
// before the condition's parameters because the CASE expressions come first in the text. With no
// matching rows, filas is 0 and the sums are Null.
db::Statement SentenciaReciboEnLosLibros(const cashier::ReciboCobros& recibo) {
    const db::Statement donde = cashier::CondicionRecibo(recibo);
    return {QStringLiteral("SELECT COUNT(*) AS filas, SUM(CASE WHEN bdcome NOT IN (?, ?) THEN 1 ELSE 0 END) AS vivas, "
                           "SUM(CASE WHEN bdcome NOT IN (?, ?) THEN bdimpc ELSE 0 END) AS importe FROM cobros WHERE ") +
                donde.sql,
            QVariantList{codigo::CANCEL, codigo::CANCCPCI, codigo::CANCEL, codigo::CANCCPCI} + donde.params};
}

// Nullopt when the data names no receipt. Otherwise the caller gets the receipt's standing in the
// books.
std::optional<db::Statement> VigenteRecibo(const db::Connection&, const QJsonObject& datos, const QString&) {
    const std::optional<cashier::ReciboCobros> r = cashier::ReciboDeDatos(datos);
    if (!r) return std::nullopt;
    return SentenciaReciboEnLosLibros(*r);
}

// A cancelled first payment carries CANCCPCI and any other class carries CANCEL. `t.filas > 0`
// keeps a receipt with no rows from passing, since it would otherwise match 0 = 0.
std::optional<db::Statement> VigenteCancelacionRecibo(const db::Connection&, const QJsonObject& datos, const QString&) {
    const std::optional<cashier::ReciboCobros> r = cashier::ReciboDeDatos(datos);
    if (!r) return std::nullopt;
    const db::Statement donde = cashier::CondicionRecibo(*r);
    const QString cancelado = r->clase == cashier::ClaseRecibo::PrimerPago ? codigo::CANCCPCI : codigo::CANCEL;
    return db::Statement{QStringLiteral("SELECT 1 FROM (SELECT COUNT(*) AS filas, "
                                        "SUM(CASE WHEN bdcome = ? THEN 1 ELSE 0 END) AS canceladas FROM cobros WHERE ") +
                             donde.sql + QStringLiteral(") t WHERE t.filas > 0 AND t.canceladas = t.filas"),
                         QVariantList{cancelado} + donde.params};
}

// Gives a row only when the receipt has live rows of folio type 0 and every one of them is marked
// invoiced. With no such rows, `t.filas > 0` gives none.
std::optional<db::Statement> VigenteFacturado(const db::Connection&, const QJsonObject& datos, const QString&) {
    const std::optional<cashier::ReciboCobros> r = cashier::ReciboDeDatos(datos);
    if (!r) return std::nullopt;
    const db::Statement donde = facturable(*r);
    return db::Statement{QStringLiteral("SELECT 1 FROM (SELECT COUNT(*) AS filas, SUM(CASE WHEN %1 THEN 1 ELSE 0 END) "
                                        "AS marcadas FROM cobros WHERE ")
                                 .arg(server::factura::sqlFacturada(QStringLiteral("bdfact"))) +
                             donde.sql + QStringLiteral(") t WHERE t.filas > 0 AND t.marcadas = t.filas"),
                         donde.params};
}

// The keys written here are the ones `VigenteCierreAbonos` reads back.
QJsonObject DatosCierreAbonos(const QString& credencial, qint64 id, qint64 folio, const QString& serie) {
    return {{QStringLiteral("credencial"), credencial},
            {QStringLiteral("id"), cashier::datos::entero(id)},
            {QStringLiteral("folio"), cashier::datos::entero(folio)},
            {QStringLiteral("serie"), serie}};
}

// Gives a row while the row `id` of the student is still "C" and carries the closing's mark and
// series. Any missing key gives nullopt.
std::optional<db::Statement> VigenteCierreAbonos(const db::Connection&, const QJsonObject& d, const QString&) {
    namespace datos = cashier::datos;
    const std::optional<QString> credencial = datos::texto(d, QStringLiteral("credencial"));
    const std::optional<qint64> id = datos::entero(d, QStringLiteral("id"));
    const std::optional<qint64> folio = datos::entero(d, QStringLiteral("folio"));
    const std::optional<QString> serie = datos::texto(d, QStringLiteral("serie"));
    if (!credencial || !id || !folio || !serie) return std::nullopt;
    return db::Statement{QStringLiteral("SELECT 1 FROM cobros WHERE id = ? AND bdcred = ? AND bdcome = ? AND bddesc = ? "
                                        "AND COALESCE(bdseriefinal, '') = ?"),
                         {*id, *credencial, codigo::C, cashier::textoFolioFinal(*folio), *serie}};
}

namespace {
QJsonArray semanasDe(const QList<SemanaDeCobro>& semanas) {
    QJsonArray a;
    for (const SemanaDeCobro& s : semanas)
        a.append(QJsonObject{{QStringLiteral("anio"), s.anio}, {QStringLiteral("semana"), s.semana}});
    return a;
}
// Nullopt on a missing, non-array or empty value, or on any element that is not an object holding
// both numbers. An empty list would leave the caller's OR group empty.
std::optional<QList<SemanaDeCobro>> semanasDeDatos(const QJsonObject& d) {
    const QJsonValue v = d.value(QStringLiteral("semanas"));
    if (!v.isArray() || v.toArray().isEmpty()) return std::nullopt;
    QList<SemanaDeCobro> out;
    for (const QJsonValue& x : v.toArray()) {
        if (!x.isObject()) return std::nullopt;
        const std::optional<int> anio = cashier::datos::numero(x.toObject(), QStringLiteral("anio"));
        const std::optional<int> semana = cashier::datos::numero(x.toObject(), QStringLiteral("semana"));
        if (!anio || !semana) return std::nullopt;
        out << SemanaDeCobro{*anio, *semana};
    }
    return out;
}
// Rows counted by a condition of their own, the look-up's one row while
// exactly `n` of them are there.
db::Statement cuentaExacta(const db::Statement& donde, qsizetype n) {
    // For example, a justification of three weeks gives its row while exactly 3 matching rows
    // exist; with 2 or 4 it gives none.
    return {QStringLiteral("SELECT 1 FROM (SELECT COUNT(*) AS n FROM cobros WHERE %1) t WHERE t.n = ?").arg(donde.sql),
            donde.params + QVariantList{qint64(n)}};
}
}  // namespace

// `VigenteJustificacion` reads these keys back. `semanasDeDatos` reads the weeks as objects with
// "anio" and "semana".
QJsonObject DatosJustificacion(const QString& credencial, int plantel, const QDate& fecha, const QTime& hora,
                               const QList<SemanaDeCobro>& semanas) {
    return {{QStringLiteral("credencial"), credencial},
            {QStringLiteral("plantel"), plantel},
            {QStringLiteral("fecha"), cashier::datos::fecha(fecha)},
            {QStringLiteral("hora"), cashier::datos::hora(hora)},
            {QStringLiteral("semanas"), semanasDe(semanas)}};
}

std::optional<db::Statement> VigenteJustificacion(const db::Connection&, const QJsonObject& d, const QString&) {
    namespace datos = cashier::datos;
    const std::optional<QString> credencial = datos::texto(d, QStringLiteral("credencial"));
    const std::optional<int> plantel = datos::numero(d, QStringLiteral("plantel"));
    const std::optional<QDate> fecha = datos::fecha(d, QStringLiteral("fecha"));
    const std::optional<QTime> hora = datos::hora(d, QStringLiteral("hora"));
    const std::optional<QList<SemanaDeCobro>> semanas = semanasDeDatos(d);
    if (!credencial || !plantel || !fecha || !hora || !semanas) return std::nullopt;
    // Matches the JUSTIF rows written at that exact date and time. The open parenthesis is closed
    // after the OR list of weeks, which cannot be empty, because `semanasDeDatos` refuses an empty
    // list.
    db::Statement donde{QStringLiteral("bdcred = ? AND bdplan = ? AND bdcome = ? AND bdfcob = ? AND bdhcob = ? AND ("),
                        {*credencial, *plantel, codigo::JUSTIF, *fecha, *hora}};
    QStringList cada;
    for (const SemanaDeCobro& s : *semanas) {
        cada << QStringLiteral("(bdavig = ? AND bdspag = ?)");
        donde.params << s.anio << s.semana;
    }
    donde.sql += cada.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return cuentaExacta(donde, semanas->size());
}

QJsonObject DatosSemanaMovida(const QString& credencial, int plantel, const SemanaDeCobro& destino,
                              const QList<qint64>& filas) {
    return {{QStringLiteral("credencial"), credencial},
            {QStringLiteral("plantel"), plantel},
            {QStringLiteral("anio"), destino.anio},
            {QStringLiteral("semana"), destino.semana},
            {QStringLiteral("filas"), cashier::datos::enteros(filas)}};
}

// Holds while exactly the ids recorded are at the destination week of that student and campus.
std::optional<db::Statement> VigenteSemanaMovida(const db::Connection&, const QJsonObject& d, const QString&) {
    namespace datos = cashier::datos;
    const std::optional<QString> credencial = datos::texto(d, QStringLiteral("credencial"));
    const std::optional<int> plantel = datos::numero(d, QStringLiteral("plantel"));
    const std::optional<int> anio = datos::numero(d, QStringLiteral("anio"));
    const std::optional<int> semana = datos::numero(d, QStringLiteral("semana"));
    const std::optional<QList<qint64>> filas = datos::enteros(d, QStringLiteral("filas"));
    if (!credencial || !plantel || !anio || !semana || !filas) return std::nullopt;
    db::Statement donde{QStringLiteral("bdcred = ? AND bdplan = ? AND bdavig = ? AND bdspag = ? AND id IN ("),
                        {*credencial, *plantel, *anio, *semana}};
    QStringList marcas;
    for (const qint64 id : *filas) {
        marcas << QStringLiteral("?");
        donde.params << id;
    }
    donde.sql += marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    return cuentaExacta(donde, filas->size());
}

// Each week is written as a pair [year, week]. `SemanasCobradasDespues` reads index 0 as the year
// and index 1 as the week.
void AnotarSemanasCobradas(QJsonObject& datos, const QList<FilaCobro>& filas) {
    QJsonArray semanas;
    for (const FilaCobro& f : filas) semanas.append(QJsonArray{f.bdavig, f.bdspag});
    datos.insert(QStringLiteral("semanas"), semanas);
}

namespace {
// A row of a work looked at for done since: its folio, key, campus, series
// and kind of receipt, as the kind's data name them (cashier::DatosDeRecibo).
const QString kFilasDeLaObra =
    QStringLiteral("SELECT bdfoli AS folio, id, bdplan AS plantel, bdserie AS serie, CASE WHEN %1 THEN 'primer-pago' "
                   "ELSE 'colegiatura' END AS clase ")
        .arg(cashier::sqlClaseRecibo(cashier::ClaseRecibo::PrimerPago));
}  // namespace

// Lists the live rows (neither CANCEL nor CANCCPCI) of the student in any of the given weeks, in
// id order. For example, {{2025, 1}, {2025, 2}} gives "(bdavig = ? AND bdspag = ?) OR (bdavig = ?
// AND bdspag = ?)" with 2025, 1, 2025, 2 bound after the credential and the two codes. An empty
// list becomes "1 = 0", which gives no row instead of an empty parenthesis. A valid `desde` adds a
// lower bound on bdfcob, which is inclusive, so rows of that same day count.
db::Statement SentenciaFilasDeSemanas(const QString& credencial, const QList<std::pair<int, int>>& semanas,
                                      const QDate& desde) {
    QStringList cuales;
    // Proven not recorded, the lost save left no row: any receipt of these
    // weeks is another's, the one that took its folio included.
    QVariantList v{credencial, codigo::CANCEL, codigo::CANCCPCI};
    for (const auto& [anio, semana] : semanas) {
        cuales << QStringLiteral("(bdavig = ? AND bdspag = ?)");
        v << anio << semana;
    }
    if (cuales.isEmpty()) cuales << QStringLiteral("1 = 0");
    QString sql = kFilasDeLaObra + QStringLiteral("FROM cobros "
                                                  "WHERE bdcred = ? AND bdcome NOT IN (?, ?) AND (%1)")
                      .arg(cuales.join(QStringLiteral(" OR ")));
    // A day of the cash, so a receipt of the very day the doubt was kept counts.
    if (desde.isValid()) {
        sql += QStringLiteral(" AND bdfcob >= ?");
        v << desde;
    }
    return {sql + QStringLiteral(" ORDER BY id"), v};
}

// Nullopt when the data names no receipt, has no weeks or more than 60, or holds any element that
// is not a pair of numbers. JSON numbers are checked with isDouble and then truncated with toInt.
std::optional<db::Statement> SemanasCobradasDespues(const db::Connection&, const QJsonObject& datos, const QDate& desde) {
    const std::optional<cashier::ReciboCobros> r = cashier::ReciboDeDatos(datos);
    const QJsonArray semanas = datos.value(QStringLiteral("semanas")).toArray();
    if (!r || semanas.isEmpty() || semanas.size() > 60) return std::nullopt;
    QList<std::pair<int, int>> pares;
    for (const QJsonValue& s : semanas) {
        const QJsonArray par = s.toArray();
        // Every pair is checked before any statement is built, so a partly bad list gives nullopt
        // rather than a query over some of its weeks.
        if (par.size() != 2 || !par.at(0).isDouble() || !par.at(1).isDouble()) return std::nullopt;
        pares.push_back({par.at(0).toInt(), par.at(1).toInt()});
    }
    // A save that kept the rows there before it is looked at by them, not by a date.
    return SentenciaFilasDeSemanas(r->credencial, pares,
                                   datos.contains(cashier::datos::kPrevias) ? QDate() : (desde.isValid() ? desde : QDate(2000, 1, 1)));
}

// These keys are the moment `PrimerPagoHechoDespues` falls back on when the data holds no
// kPrevias.
void AnotarMomentoPrimerPago(QJsonObject& datos, const QDate& fecha, const QTime& hora) {
    datos.insert(QStringLiteral("fecha"), cashier::datos::fecha(fecha));
    datos.insert(QStringLiteral("hora"), cashier::datos::hora(hora));
}

// Lists every CPCI row of the student, cancelled ones excluded since they no longer carry CPCI, in
// id order.
db::Statement SentenciaFilasPrimerPago(const QString& credencial) {
    return {kFilasDeLaObra + QStringLiteral("FROM cobros WHERE bdcred = ? AND bdcome = ? ORDER BY id"),
            {credencial, codigo::CPCI}};
}

// Nullopt when the data names no receipt, or when it has no kPrevias and lacks a readable date or
// time.
std::optional<db::Statement> PrimerPagoHechoDespues(const db::Connection&, const QJsonObject& datos, const QDate&) {
    const std::optional<cashier::ReciboCobros> r = cashier::ReciboDeDatos(datos);
    if (!r) return std::nullopt;
    // Its first payments there before it were kept with it: every other one is done since.
    if (datos.contains(cashier::datos::kPrevias)) return SentenciaFilasPrimerPago(r->credencial);
    // A save of an earlier version kept only its moment, by the session's
    // clock its rows would have carried.
    const std::optional<QDate> fecha = cashier::datos::fecha(datos, QStringLiteral("fecha"));
    const std::optional<QTime> hora = cashier::datos::hora(datos, QStringLiteral("hora"));
    if (!fecha || !hora) return std::nullopt;
    // A row is later than the moment if its date is after it, or if it is the same day at that
    // time or after. The date is bound twice for the two comparisons.
    return db::Statement{kFilasDeLaObra + QStringLiteral("FROM cobros "
                                                                         "WHERE bdcred = ? AND bdcome = ? AND (bdfcob > ? OR (bdfcob = ? AND bdhcob >= ?)) "
                                        "ORDER BY id"),
                         {r->credencial, codigo::CPCI, *fecha, *fecha, *hora}};
}

// Binds the values in the order of `sqlMoverSemana`'s placeholders, so the folio is inserted
// between the campus and the old year only when it is given.
db::Statement SentenciaMoverSemana(const QString& credencial, int plantel, const std::optional<qint64>& folio, int anio,
                                   int semana, int anioNuevo, int semanaNueva) {
    QVariantList v{semanaNueva, anioNuevo, credencial, plantel};
    if (folio) v << *folio;
    v << anio << semana;
    return {sqlMoverSemana(folio.has_value()), v};
}

// Counts the rows of that credential in the view. `HayAbonosPendientes` reads the result.
db::Statement SentenciaAbonosPendientes(const QString& credencial) {
    return {QStringLiteral("SELECT COUNT(*) FROM v_ExistenAbonosPendientes WHERE bdcred = ?"), {credencial}};
}

// Reads the count at the first column of the first row.
bool HayAbonosPendientes(const db::Recordset& rows) { return rows.value(0, 0).toInt() > 0; }

// COALESCE makes a student with no open instalments of that code read 0 rather than Null.
db::Statement SentenciaAbonado(const QString& credencial, const QString& codigo) {
    return {QStringLiteral("SELECT COALESCE(SUM(bdimpc), 0) AS Abonado FROM cobros "
                           "WHERE bdcome = ? AND bddesc IS NULL AND bdcred = ?"),
            {codigo, credencial}};
}

// Lists the SQL text of each statement shape; the bound values are dropped. Inserts are built both
// with and without a folio drawn in the transaction, each from two default rows. Invoice
// statements are built for both receipt classes, moving a week is built with and without a folio,
// and the week look-up is built with and without a date.
QStringList SentenciasCobrosTabla() {
    FilaCobro f;
    QStringList out;
    for (const auto& folio : {std::optional<FolioDelVuelo>(), std::optional<FolioDelVuelo>(FolioDelVuelo{QStringLiteral("bdfoli0"), 1})})
        for (const db::Statement& s : SentenciasInsertarCobros({f, f}, folio)) out << s.sql;
    const cashier::ReciboCobros recibo{.plantel = 1, .folio = 1, .tipoFolio = 0};
    out << SentenciaCerrarAbonos(QString(), QString(), FolioDelVuelo{QStringLiteral("bdfoli0"), 1}).sql
        << SentenciaCancelarRecibo(recibo).sql << SentenciaReabrirAbonos(recibo).sql
        << SentenciaCancelarPrimerPago(recibo).sql << SentenciaReciboVigente(recibo).sql
        << SentenciaReciboEnLosLibros(recibo).sql;
    for (cashier::ClaseRecibo clase : {cashier::ClaseRecibo::Colegiatura, cashier::ClaseRecibo::PrimerPago}) {
        cashier::ReciboCobros deClase = recibo;
        deClase.clase = clase;
        out << SentenciaMarcarFacturado(deClase).sql << SentenciaFilasFacturadas(deClase).sql;
    }
    for (bool conFolio : {false, true}) out << sqlMoverSemana(conFolio);
    out << SentenciaFilasDeSemanas(QStringLiteral("X"), {{2025, 1}, {2025, 2}}).sql
        << SentenciaFilasDeSemanas(QStringLiteral("X"), {{2025, 1}}, QDate(2025, 1, 1)).sql
        << SentenciaFilasPrimerPago(QStringLiteral("X")).sql;
    // The data carries a moment, so `PrimerPagoHechoDespues` has a date and time if it takes that
    // branch. Its statement is listed only when one comes back. The default Connection is passed
    // because that function never reads its connection.
    QJsonObject antes = cashier::DatosDeRecibo({1, 1, 0, cashier::ClaseRecibo::PrimerPago, QStringLiteral("folioIns"), QStringLiteral("X")});
    AnotarMomentoPrimerPago(antes, QDate(2025, 1, 1), QTime(10, 0));
    if (const std::optional<db::Statement> d = PrimerPagoHechoDespues(db::Connection(), antes, {})) out << d->sql;
    return out;
}

}  // namespace kelba::tuition
