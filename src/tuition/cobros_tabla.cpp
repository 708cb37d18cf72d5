#include "tuition/cobros_tabla.h"

#include "cashier/codigos.h"
#include "cashier/recibo_cobros.h"
#include "server/folios.h"

#include <QStringList>
#include <algorithm>

namespace kelba::tuition {

namespace {

// The one column list of every writer; bdfVigencia is the weekly
// maintenance's and no writer sets it.
const QString kInsertarCobros = QStringLiteral(
    "INSERT INTO cobros (bdfoli, bdcome, bdfcob, bdhcob, bdtipo, bdturn, bdimpc, bdusua, bdspag, bdcred, bdavig, "
    "bdplan, bdfact, bddesc, bdjust) VALUES ");
// The values of one row after its folio.
const QString kMarcasFila = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");

// Rows per INSERT: 15 bound values a row, so 60 rows stay below the smallest
// bound-value limit of both backends (999); a charge is at most 57 rows.
constexpr int kFilasPorInsercion = 60;

template <typename T>
QVariant valorONulo(const std::optional<T>& v) {
    return v ? QVariant::fromValue(*v) : QVariant(QMetaType::fromType<T>());
}

const QString kCerrarAbonos =
    QStringLiteral("UPDATE cobros SET bddesc = ? WHERE bdcred = ? AND bdcome = ? AND bddesc IS NULL");

// The live rows of an invoiced receipt: folio type 0 alone is invoiced.
constexpr int kTipoFacturable = 0;
db::Statement facturable(int plantel, qint64 folio, cashier::ClaseRecibo clase, const QString& credencial) {
    db::Statement s = cashier::CondicionRecibo({plantel, folio, kTipoFacturable, clase});
    s.sql += QStringLiteral(" AND bdcred = ? AND bdcome NOT IN ('CANCEL', 'CANCCPCI')");
    s.params << credencial;
    return s;
}

QString sqlMoverSemana(bool conFolio) {
    return QStringLiteral("UPDATE cobros SET bdspag = ?, bdavig = ? WHERE bdcred = ? AND bdplan = ?") +
           (conFolio ? QStringLiteral(" AND bdfoli = ?") : QString()) + QStringLiteral(" AND bdavig = ? AND bdspag = ?");
}

}  // namespace

QList<FilaCobro> FilasCobroDe(db::Recordset r) {
    QList<FilaCobro> out;
    out.reserve(r.recordCount());
    // A column the read left out keeps the struct's default.
    const auto tiene = [&](const QString& col) { return r.hasField(col); };
    const auto entero = [&](const QString& col, std::optional<int>& destino) {
        if (tiene(col)) destino = r.isNull(col) ? std::nullopt : std::optional<int>(int(r.toInt(col)));
    };
    const auto texto = [&](const QString& col, std::optional<QString>& destino) {
        if (tiene(col)) destino = r.isNull(col) ? std::nullopt : std::optional<QString>(r.text(col));
    };
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        FilaCobro f;
        if (tiene(QStringLiteral("id"))) f.id = r.toInt(QStringLiteral("id"));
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
        out << f;
    }
    return out;
}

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
                marcas << QStringLiteral("(%1, %2)").arg(folioLeido, kMarcasFila);
                valores << folio->plantel;
            } else {
                marcas << QStringLiteral("(?, %1)").arg(kMarcasFila);
                valores << valorONulo(f.bdfoli);
            }
            valores << f.bdcome << f.bdfcob << f.bdhcob << valorONulo(f.bdtipo) << f.bdturn << f.bdimpc.decimal()
                    << f.bdusua << f.bdspag << f.bdcred << f.bdavig << f.bdplan << valorONulo(f.bdfact)
                    << valorONulo(f.bddesc) << valorONulo(f.bdjust);
        }
        out << db::Statement{kInsertarCobros + marcas.join(QStringLiteral(", ")), valores};
    }
    return out;
}

db::Statement SentenciaCerrarAbonos(const QString& credencial, const QString& codigo, qint64 folio) {
    return {kCerrarAbonos, {cashier::textoFolioFinal(folio), credencial, codigo}};
}

db::Statement SentenciaCerrarAbonos(const QString& credencial, const QString& codigo, const FolioDelVuelo& folio) {
    return {QStringLiteral("UPDATE cobros SET bddesc = ? || CAST(%1 AS VARCHAR(20)) "
                           "WHERE bdcred = ? AND bdcome = ? AND bddesc IS NULL")
                .arg(server::folioEnTransaccion(folio.columna)),
            {cashier::kFolioFinal, folio.plantel, credencial, codigo}};
}

db::Statement SentenciaCambiarMovimiento(qint64 id, const QString& codigo) {
    return {QStringLiteral("UPDATE cobros SET bdcome = ? WHERE id = ?"), {codigo, id}};
}

db::Statement SentenciaMarcarSemanaRepetida(const QString& credencial, int anio, int semana, const QString& marca) {
    return {QStringLiteral("UPDATE cobros SET bdjust = ? WHERE bdspag = ? AND bdavig = ? AND bdcred = ?"),
            {marca, semana, anio, credencial}};
}

db::Statement SentenciaMarcarFacturado(int plantel, qint64 folio, cashier::ClaseRecibo clase,
                                       const QString& credencial) {
    const db::Statement donde = facturable(plantel, folio, clase, credencial);
    return {QStringLiteral("UPDATE cobros SET bdfact = ? WHERE ") + donde.sql +
                QStringLiteral(" AND (bdfact IS NULL OR bdfact <> ?)"),
            QVariantList{kMarcaFacturado} + donde.params + QVariantList{kMarcaFacturado}};
}

db::Statement SentenciaFilasFacturadas(int plantel, qint64 folio, cashier::ClaseRecibo clase,
                                       const QString& credencial) {
    const db::Statement donde = facturable(plantel, folio, clase, credencial);
    return {QStringLiteral("SELECT COUNT(*) FROM cobros WHERE ") + donde.sql + QStringLiteral(" AND bdfact = ?"),
            donde.params + QVariantList{kMarcaFacturado}};
}

db::Statement SentenciaCancelarRecibo(int plantel, qint64 folio, int tipoFolio, const QString& credencial) {
    const db::Statement recibo =
        cashier::CondicionRecibo({plantel, folio, tipoFolio, cashier::ClaseRecibo::Colegiatura});
    return {QStringLiteral("UPDATE cobros SET bdcome = 'CANCEL' WHERE ") + recibo.sql + QStringLiteral(" AND bdcred = ?"),
            recibo.params + QVariantList{credencial}};
}

db::Statement SentenciaReabrirAbonos(int plantel, qint64 folio, int tipoFolio, const QString& credencial) {
    const QString marca = cashier::textoFolioFinal(folio);
    // Only a tuition receipt closes instalments: a first payment that shares
    // the number is no other receipt of the mark.
    return {QStringLiteral("UPDATE cobros SET bddesc = NULL WHERE bdcred = ? AND bddesc = ? AND ("
                           "(bdplan = ? AND bdtipo = ?) OR NOT EXISTS (SELECT 1 FROM cobros o "
                           "WHERE o.bdcred = ? AND o.bdfoli = ? AND (o.bdplan <> ? OR o.bdtipo <> ?) AND %1 "
                           "AND (o.bddesc IS NULL OR o.bddesc <> ?)))")
                .arg(cashier::sqlClaseRecibo(cashier::ClaseRecibo::Colegiatura, QStringLiteral("o"))),
            {credencial, marca, plantel, tipoFolio, credencial, folio, plantel, tipoFolio, marca}};
}

db::Statement SentenciaCancelarPrimerPago(int plantel, qint64 folio, int tipoFolio, const QString& credencial) {
    return {QStringLiteral("UPDATE cobros SET bdcome = 'CANCCPCI' WHERE bdfoli = ? AND bdtipo = ? AND bdcome = 'CPCI' "
                           "AND bdcred = ? AND bdplan = ?"),
            {folio, tipoFolio, credencial, plantel}};
}

db::Statement SentenciaMoverSemana(const QString& credencial, int plantel, const std::optional<qint64>& folio, int anio,
                                   int semana, int anioNuevo, int semanaNueva) {
    QVariantList v{semanaNueva, anioNuevo, credencial, plantel};
    if (folio) v << *folio;
    v << anio << semana;
    return {sqlMoverSemana(folio.has_value()), v};
}

db::Statement SentenciaAbonosPendientes(const QString& credencial) {
    return {QStringLiteral("SELECT COUNT(*) FROM v_ExistenAbonosPendientes WHERE bdcred = ?"), {credencial}};
}

bool HayAbonosPendientes(const db::Recordset& rows) { return rows.value(0, 0).toInt() > 0; }

db::Statement SentenciaAbonado(const QString& credencial, const QString& codigo) {
    return {QStringLiteral("SELECT COALESCE(SUM(bdimpc), 0) AS Abonado FROM cobros "
                           "WHERE bdcome = ? AND bddesc IS NULL AND bdcred = ?"),
            {codigo, credencial}};
}

db::Statement SentenciaFilasDeRecibo(int plantel, qint64 folio) {
    return {QStringLiteral("SELECT * FROM cobros WHERE bdplan = ? AND bdfoli = ? AND bdtipo = 0 "
                           "ORDER BY bdfcob DESC, bdhcob DESC, id DESC"),
            {plantel, folio}};
}

QStringList SentenciasCobrosTabla() {
    FilaCobro f;
    QStringList out;
    for (const auto& folio : {std::optional<FolioDelVuelo>(), std::optional<FolioDelVuelo>(FolioDelVuelo{QStringLiteral("bdfoli0"), 1})})
        for (const db::Statement& s : SentenciasInsertarCobros({f, f}, folio)) out << s.sql;
    out << SentenciaCerrarAbonos(QString(), QString(), FolioDelVuelo{QStringLiteral("bdfoli0"), 1}).sql
        << SentenciaCancelarRecibo(1, 1, 0, QString()).sql << SentenciaReabrirAbonos(1, 1, 0, QString()).sql;
    for (cashier::ClaseRecibo clase : {cashier::ClaseRecibo::Colegiatura, cashier::ClaseRecibo::PrimerPago})
        out << SentenciaMarcarFacturado(1, 1, clase, QString()).sql << SentenciaFilasFacturadas(1, 1, clase, QString()).sql;
    for (bool conFolio : {false, true}) out << sqlMoverSemana(conFolio);
    return out;
}

}  // namespace kelba::tuition
