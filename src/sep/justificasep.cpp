/*
 * Builds the SQL statements and row parsing for the `justificasep` table: reading live rows per
 * student, the campus report, the highest folio, the write lock, the insert and the cancellation.
 * It also produces the JSON kept with a save and the checks that later use it.
 * DatosJustificacionArancel records the keys of an inserted row, and VigenteJustificacionArancel
 * turns them back into a query that finds the row only while it is uncancelled.
 * VigenteCancelacionJustificacion finds it only once it is cancelled. The insert writes the area
 * in lower case and the credential in upper case, and the lookups and checks rely on that form.
 */
#include "sep/justificasep.h"

#include "cashier/datos_obra.h"
#include "sep/pagos_sep.h"

namespace kelba::sep {

QList<JustificacionArancel> JustificacionesDe(db::Recordset r) {
    QList<JustificacionArancel> out;
    // Walks the rows from the first to eof, building one JustificacionArancel per row.
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        JustificacionArancel j;
        j.id = r.toInt(QStringLiteral("id"));
        j.folio = r.toInt(QStringLiteral("bdfoli"));
        j.fechaJustificacion = r.date(QStringLiteral("bdfjus"));
        j.fechaCobro = r.date(QStringLiteral("bdfant"));
        j.concepto = r.text(QStringLiteral("bdconc"));
        j.usuario = qint32(r.toInt(QStringLiteral("bdusua")));
        j.pc = r.text(QStringLiteral("bdpc"));
        j.hora = r.time(QStringLiteral("bdhjus"));
        // Area and credential are trimmed on read. Any nonzero `bdcanc` counts as cancelled.
        j.area = r.text(QStringLiteral("bdarea")).trimmed();
        j.numCobro = int(r.toInt(QStringLiteral("bdnuco")));
        j.importe = r.money(QStringLiteral("bdimp"));
        j.credencial = r.text(QStringLiteral("bdcred")).trimmed();
        j.cancelada = r.toInt(QStringLiteral("bdcanc")) != 0;
        j.semana = int(r.toInt(QStringLiteral("bdsema")));
        j.plantel = int(r.toInt(QStringLiteral("bdplan")));
        out.push_back(j);
    }
    return out;
}

// Ordered by folio, so ConsultarJustificacion lists justifications in folio order.
db::Statement SentenciaJustificacionesVivas(const QString& credencial, const QString& area) {
    return {QStringLiteral("SELECT id, bdfoli, bdfjus, bdfant, bdconc, bdusua, bdpc, bdhjus, bdarea, bdnuco, bdimp, "
                           "bdcred, bdcanc, bdsema, bdplan FROM justificasep "
                           "WHERE bdcred = ? AND LOWER(bdarea) = ? AND bdcanc = 0 ORDER BY bdfoli"),
            {credencial.trimmed().toUpper(), area.trimmed().toLower()}};
}

// Both dates are inclusive. The LEFT JOIN keeps justifications whose credential matches no
// student, with NULL name columns.
db::Statement SentenciaJustificacionesDePlantel(int plantel, const QDate& desde, const QDate& hasta) {
    return {QStringLiteral("SELECT j.id, j.bdfoli, j.bdfjus, j.bdfant, j.bdconc, j.bdusua, j.bdpc, j.bdhjus, j.bdarea, "
                           "j.bdnuco, j.bdimp, j.bdcred, j.bdcanc, j.bdsema, j.bdplan, "
                           "a.bdcred AS alumno, a.bdapat, a.bdamat, a.bdnomb FROM justificasep j "
                           "LEFT JOIN alumnos a ON a.bdcred = j.bdcred "
                           "WHERE j.bdplan = ? AND j.bdfjus >= ? AND j.bdfjus <= ? ORDER BY j.bdfjus, j.bdfoli, j.id"),
            {plantel, desde, hasta}};
}

// There is no campus filter, so folios form one sequence across every campus.
db::Statement SentenciaUltimoFolioJustificacion() {
    return {QStringLiteral("SELECT MAX(bdfoli) AS ultimo FROM justificasep"), {}};
}

std::optional<qint64> UltimoFolioDe(const db::Recordset& rows) {
    // MAX over an empty table gives one NULL row, and that case also returns nullopt, which leads
    // to folio 1.
    if (rows.empty()) return std::nullopt;
    const QVariant v = rows.value(0, 0);
    if (v.isNull()) return std::nullopt;
    return v.toLongLong();
}

db::Statement SentenciaJustificacionesVivasDePagadores(int plantel, const QString& area) {
    const db::Statement pagadores = SentenciaPagadoresDeArea(plantel, area.trimmed().toLower());
    // The campus placeholder comes before the IN list, so its value is placed ahead of the payer
    // statement's parameters.
    return {QStringLiteral("SELECT j.* FROM justificasep j WHERE j.bdcanc <> 1 AND j.bdplan = ? AND j.bdcred IN (%1) "
                           "ORDER BY j.bdcred, j.bdfoli")
                .arg(pagadores.sql),
            QVariantList{plantel} + pagadores.params};
}

QList<db::Statement> SentenciasBloqueoJustificaciones(const db::Connection& c) {
    return c.writeLockStatements({QStringLiteral("justificasep")});
}

// `bdcanc` is written as 0. The time is written as HH:mm:ss text, the area in lower case and the
// credential in upper case, the forms that VigenteJustificacionArancel compares exactly.
db::Statement SentenciaInsertarJustificacion(const JustificacionArancel& j) {
    return {QStringLiteral("INSERT INTO justificasep (bdfoli, bdfjus, bdfant, bdconc, bdusua, bdpc, bdhjus, bdarea, "
                           "bdnuco, bdimp, bdcred, bdcanc, bdsema, bdplan) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
            {j.folio, j.fechaJustificacion, j.fechaCobro, j.concepto, j.usuario, j.pc,
             j.hora.toString(QStringLiteral("HH:mm:ss")), j.area.trimmed().toLower(), j.numCobro, j.importe.decimal(),
             j.credencial.trimmed().toUpper(), j.semana, j.plantel}};
}

// The campus condition means a cancellation only affects rows of the given campus.
db::Statement SentenciaCancelarJustificacion(qint64 id, int plantel) {
    return {QStringLiteral("UPDATE justificasep SET bdcanc = 1 WHERE id = ? AND bdplan = ?"),
            {id, plantel}};
}

QJsonObject DatosJustificacionArancel(const JustificacionArancel& j) {
    return {{QStringLiteral("plantel"), j.plantel},
            {QStringLiteral("folio"), cashier::datos::entero(j.folio)},
            {QStringLiteral("credencial"), j.credencial.trimmed().toUpper()},
            {QStringLiteral("area"), j.area.trimmed().toLower()},
            {QStringLiteral("cobro"), j.numCobro}};
}

std::optional<db::Statement> VigenteJustificacionArancel(const db::Connection&, const QJsonObject& d, const QString&) {
    namespace datos = cashier::datos;
    // If any of the five keys is missing or of the wrong kind, nothing is queried.
    const std::optional<int> plantel = datos::numero(d, QStringLiteral("plantel"));
    const std::optional<qint64> folio = datos::entero(d, QStringLiteral("folio"));
    const std::optional<QString> credencial = datos::texto(d, QStringLiteral("credencial"));
    const std::optional<QString> area = datos::texto(d, QStringLiteral("area"));
    const std::optional<int> cobro = datos::numero(d, QStringLiteral("cobro"));
    if (!plantel || !folio || !credencial || !area || !cobro) return std::nullopt;
    // `bdcanc` = 0 means that once this row is cancelled, the save no longer counts as standing.
    return db::Statement{QStringLiteral("SELECT 1 FROM justificasep WHERE bdfoli = ? AND bdplan = ? AND bdcred = ? "
                                        "AND bdarea = ? AND bdnuco = ? AND bdcanc = 0"),
                         {*folio, *plantel, *credencial, *area, *cobro}};
}

std::optional<db::Statement> VigenteCancelacionJustificacion(const db::Connection&, const QJsonObject& d, const QString&) {
    const std::optional<FilaArancel> f = FilaArancelDeDatos(d);
    if (!f) return std::nullopt;
    // The mirror of the save's check: a cancellation stands only while the row's `bdcanc` is 1.
    return db::Statement{
        QStringLiteral("SELECT 1 FROM justificasep WHERE id = ? AND bdplan = ? AND bdfoli = ? AND bdcanc = 1"),
        {f->id, f->plantel, f->folio}};
}

}  // namespace kelba::sep
