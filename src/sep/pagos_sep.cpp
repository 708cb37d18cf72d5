/*
 * Builds the statements and conversions for the `sep` table: reading rows, inserting under a folio
 * advanced in the same transaction, cancelling, and the checks the station's journal uses to tell
 * whether a saved payment or cancellation still stands. Payment data go out to JSON through
 * DatosPagoArancel or DatosFilaArancel and come back through the Vigente functions and
 * PagoArancelHechoDespues, which return nullopt on malformed data instead of building a statement.
 */
#include "sep/pagos_sep.h"

#include "cashier/datos_obra.h"
#include "server/folios.h"

namespace kelba::sep {

namespace {
std::optional<int> enteroNulo(const db::Recordset& r, const QString& columna) {
    // A column the read did not select and a NULL value both give nullopt, so `modo` and
    // `pagocubierto` stay empty on reads that leave them out.
    if (!r.hasField(columna) || r.isNull(columna)) return std::nullopt;
    return int(r.toInt(columna));
}
}  // namespace

QList<PagoArancel> PagosArancelDe(const db::Recordset& rows) {
    // A local recordset is used because the parameter is const and the loop has to move its
    // cursor.
    db::Recordset r = rows;
    QList<PagoArancel> out;
    const auto tiene = [&r](const char* columna) { return r.hasField(QLatin1String(columna)); };
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        PagoArancel p;
        if (tiene("id")) p.id = r.toInt(QStringLiteral("id"));
        if (tiene("bdfoli")) p.folio = r.toInt(QStringLiteral("bdfoli"));
        if (tiene("bdcred")) p.credencial = r.text(QStringLiteral("bdcred")).trimmed();
        if (tiene("bdplan")) p.plantel = int(r.toInt(QStringLiteral("bdplan")));
        if (tiene("bdarea")) p.area = r.text(QStringLiteral("bdarea")).trimmed();
        if (tiene("bdnuco")) p.numCobro = int(r.toInt(QStringLiteral("bdnuco")));
        if (tiene("bdimp")) p.importe = r.money(QStringLiteral("bdimp"));
        if (tiene("bdfcob")) p.fecha = r.date(QStringLiteral("bdfcob"));
        if (tiene("bdhcob")) p.hora = r.time(QStringLiteral("bdhcob"));
        if (tiene("bdturn")) p.turno = r.text(QStringLiteral("bdturn"));
        if (tiene("bdusua")) p.usuario = qint32(r.toInt(QStringLiteral("bdusua")));
        if (tiene("bdsema")) p.semana = int(r.toInt(QStringLiteral("bdsema")));
        if (tiene("bdip")) p.ip = r.text(QStringLiteral("bdip"));
        if (tiene("bdpc")) p.pc = r.text(QStringLiteral("bdpc"));
        if (tiene("bdcanc")) p.cancelado = r.toInt(QStringLiteral("bdcanc")) != 0;
        p.modo = enteroNulo(r, QStringLiteral("modo"));
        p.pagoCubierto = enteroNulo(r, QStringLiteral("pagocubierto"));
        out.push_back(p);
    }
    return out;
}

db::Statement SentenciaInsertarPagoArancel(const PagoArancel& p, const QString& columnaFolio) {
    const auto nulo = [](const std::optional<int>& n) { return n ? QVariant(*n) : QVariant(); };
    // The SQL has 15 written placeholders but the list binds 16 values. The leading p.plantel is
    // consumed by the folio expression in the first VALUES slot, which picks that campus's
    // counter; the second p.plantel fills bdplan.
    return {QStringLiteral("INSERT INTO sep (bdfoli, bdcred, bdplan, bdarea, bdnuco, bdimp, bdfcob, bdhcob, bdturn, "
                           "bdusua, bdsema, bdip, bdpc, bdcanc, modo, pagocubierto) "
                           "VALUES (%1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(server::folioEnTransaccion(columnaFolio)),
            {p.plantel, p.credencial, p.plantel, p.area, p.numCobro, p.importe.decimal(), p.fecha,
             p.hora.toString(QStringLiteral("HH:mm:ss")), p.turno, p.usuario, p.semana, p.ip, p.pc,
             p.cancelado ? 1 : 0, nulo(p.modo), nulo(p.pagoCubierto)}};
}

db::Statement SentenciaCancelarPagoArancel(qint64 id, int plantel) {
    return {QStringLiteral("UPDATE sep SET bdcanc = 1 WHERE id = ? AND bdplan = ?"), {id, plantel}};
}

db::Statement SentenciaPagoArancelVigente(int plantel, const QString& area, int numCobro, qint64 folio,
                                          const QString& credencial) {
    // Both counts together say what happened to the payment. filas 0 means the row is gone, filas
    // 1 with vivas 0 means it was cancelled, and vivas 1 or more means it still stands. With no
    // rows, SUM is NULL.
    return {QStringLiteral("SELECT COUNT(*) AS filas, SUM(CASE WHEN bdcanc = 0 THEN 1 ELSE 0 END) AS vivas FROM sep "
                           "WHERE bdplan = ? AND bdarea = ? AND bdnuco = ? AND bdfoli = ? AND bdcred = ?"),
            {plantel, area, numCobro, folio, credencial}};
}

QJsonObject DatosPagoArancel(int plantel, const QString& area, int numCobro, qint64 folio, const QString& credencial) {
    return {{QStringLiteral("plantel"), plantel},
            {QStringLiteral("area"), area},
            {QStringLiteral("cobro"), numCobro},
            {QStringLiteral("folio"), QString::number(folio)},
            {QStringLiteral("credencial"), credencial}};
}

std::optional<db::Statement> VigentePagoArancel(const db::Connection&, const QJsonObject& d, const QString&) {
    bool folio = false;
    const qint64 f = d.value(QStringLiteral("folio")).toString().toLongLong(&folio);
    // Every field's JSON type is checked and the folio must parse; any mismatch gives nullopt
    // rather than a query built on wrong values.
    if (!d.value(QStringLiteral("plantel")).isDouble() || !d.value(QStringLiteral("area")).isString() ||
        !d.value(QStringLiteral("cobro")).isDouble() || !folio || !d.value(QStringLiteral("credencial")).isString())
        return std::nullopt;
    return SentenciaPagoArancelVigente(d.value(QStringLiteral("plantel")).toInt(), d.value(QStringLiteral("area")).toString(),
                                       d.value(QStringLiteral("cobro")).toInt(), f,
                                       d.value(QStringLiteral("credencial")).toString());
}

db::Statement SentenciaPagosArancel(int plantel, const QString& area, int cobro, const QString& credencial,
                                    const QDate& desde) {
    QString sql = QStringLiteral("SELECT bdfoli AS folio, id, bdplan AS plantel, bdarea AS area, bdnuco AS cobro FROM sep "
                                 "WHERE bdplan = ? AND bdarea = ? AND bdnuco = ? AND bdcred = ? AND bdcanc = 0");
    QVariantList v{plantel, area, cobro, credencial};
    // An invalid (default) date adds no day filter, so every live row of that instalment is read.
    if (desde.isValid()) {
        sql += QStringLiteral(" AND bdfcob >= ?");
        v << desde;
    }
    // Ordering by id lists the rows in the order they were inserted.
    return {sql + QStringLiteral(" ORDER BY id"), v};
}

std::optional<db::Statement> PagoArancelHechoDespues(const db::Connection&, const QJsonObject& d, const QDate& desde) {
    const std::optional<int> plantel = cashier::datos::numero(d, QStringLiteral("plantel"));
    const std::optional<QString> area = cashier::datos::texto(d, QStringLiteral("area"));
    const std::optional<int> cobro = cashier::datos::numero(d, QStringLiteral("cobro"));
    const std::optional<QString> credencial = cashier::datos::texto(d, QStringLiteral("credencial"));
    // Any missing or mistyped field gives nullopt, so no look-up is made.
    if (!plantel || !area || !cobro || !credencial) return std::nullopt;
    // A save that kept the payments there before it is looked at by them, not by a date.
    return SentenciaPagosArancel(*plantel, *area, *cobro, *credencial,
                                 d.contains(cashier::datos::kPrevias) ? QDate() : (desde.isValid() ? desde : QDate(2000, 1, 1)));
}

QJsonObject DatosFilaArancel(const FilaArancel& f) {
    return {{QStringLiteral("plantel"), f.plantel},
            {QStringLiteral("id"), cashier::datos::entero(f.id)},
            {QStringLiteral("folio"), cashier::datos::entero(f.folio)}};
}

std::optional<FilaArancel> FilaArancelDeDatos(const QJsonObject& d) {
    const std::optional<int> plantel = cashier::datos::numero(d, QStringLiteral("plantel"));
    const std::optional<qint64> id = cashier::datos::entero(d, QStringLiteral("id"));
    const std::optional<qint64> folio = cashier::datos::entero(d, QStringLiteral("folio"));
    if (!plantel || !id || !folio) return std::nullopt;
    return FilaArancel{*plantel, *id, *folio};
}

std::optional<db::Statement> VigenteCancelacionPagoArancel(const db::Connection&, const QJsonObject& d, const QString&) {
    const std::optional<FilaArancel> f = FilaArancelDeDatos(d);
    if (!f) return std::nullopt;
    // A row is returned only while the same id, campus and folio still has bdcanc 1. Once it is
    // uncancelled or its folio changes, the result is empty.
    return db::Statement{QStringLiteral("SELECT 1 FROM sep WHERE id = ? AND bdplan = ? AND bdfoli = ? AND bdcanc = 1"),
                         {f->id, f->plantel, f->folio}};
}

db::Statement SentenciaPagosVivosDeAlumno(const QString& credencial) {
    return {QStringLiteral("SELECT id, bdfoli, bdcred, bdplan, bdarea, bdnuco, bdimp, bdfcob, bdhcob, bdturn, bdusua, "
                           "bdsema, bdip, bdpc, bdcanc, modo, pagocubierto FROM sep WHERE bdcanc = 0 AND bdcred = ? "
                           "ORDER BY bdfcob DESC, bdhcob DESC, id DESC"),
            {credencial.trimmed().toUpper()}};
}

db::Statement SentenciaPagadoresDeArea(int plantel, const QString& area) {
    return {QStringLiteral("SELECT s.bdcred FROM sep s WHERE s.bdplan = ? AND s.bdarea = ? AND s.bdnuco = 1 "
                           "AND COALESCE(s.bdcanc, 0) <> 1"),
            {plantel, area}};
}

}  // namespace kelba::sep
