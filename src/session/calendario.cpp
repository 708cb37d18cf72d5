#include "session/calendario.h"

#include "server/schema.h"
#include "session/carga_consola.h"

namespace kelba {

namespace {
QString textoFaltante(int anio) {
    return QStringLiteral("No existe el calendario del año %1; no se puede consultar la semana.").arg(anio);
}
}  // namespace

CalendarioFaltante::CalendarioFaltante(int anio)
    : Negativa(textoFaltante(anio)) {}

namespace {

SemanaEscolar semanaDe(const db::Recordset& rs, int anio) {
    return {anio, int(rs.toInt(QStringLiteral("bdsema"))), rs.date(QStringLiteral("bdfini")),
            rs.date(QStringLiteral("bdffin"))};
}

}  // namespace

namespace {
QString sqlSemana(const QString& tabla) {
    return QStringLiteral("SELECT bdsema, bdfini, bdffin FROM %1 WHERE bdsema = ?").arg(tabla);
}
}  // namespace

std::optional<SemanaEscolar> BuscarSemana(db::Connection& c, int anio, int semana) {
    const QString tabla = server::calendarTable(anio);
    if (tabla.isEmpty()) throw CalendarioFaltante(anio);
    const QString sql = sqlSemana(tabla);
    db::Recordset rs;
    if (c.inTransaction()) {
        // A read that fails would end the transaction on PostgreSQL: the table is asked for first.
        if (!c.tableExists(tabla)) throw CalendarioFaltante(anio);
        rs = c.query(sql, {semana});
    } else {
        // The week is read at once; only a read that fails asks whether the
        // year has its calendar, and a missing one is no provider error.
        const QList<db::ProviderError> antes = c.errors();
        try {
            rs = c.query(sql, {semana});
        } catch (const db::DbError&) {
            if (!c.isOpen() || c.tableExists(tabla)) throw;
            c.clearErrors();
            for (const db::ProviderError& e : antes) c.addError(e);
            throw CalendarioFaltante(anio);
        }
    }
    if (rs.eof()) return std::nullopt;
    return semanaDe(rs, anio);
}

std::optional<SemanaEscolar> BuscarSemana(db::SaveTx& t, int anio, int semana) {
    const QString tabla = server::calendarTable(anio);
    // A read that fails would end the transaction on PostgreSQL: the table is asked for first.
    if (tabla.isEmpty() || !t.tableExists(tabla)) throw CalendarioFaltante(anio);
    const db::Recordset rs = t.query(sqlSemana(tabla), {semana});
    if (rs.eof()) return std::nullopt;
    return semanaDe(rs, anio);
}

std::optional<SemanaEscolar> SemanaDeFecha(db::Connection& c, const QDate& dia) {
    const QString sql = QStringLiteral("SELECT bdsema, bdfini, bdffin FROM %1 WHERE bdfini <= ? AND bdffin >= ? ORDER BY bdsema");
    // Outside a transaction the day's own year is read at once: it is the
    // first calendar looked in. A read that fails or finds nothing goes on as
    // below, and a missing table is no provider error.
    if (!c.inTransaction() && !server::calendarTable(dia.year()).isEmpty()) {
        const QList<db::ProviderError> antes = c.errors();
        try {
            const db::Recordset rs = c.query(sql.arg(server::calendarTable(dia.year())), {dia, dia});
            if (!rs.eof()) return semanaDe(rs, dia.year());
        } catch (const db::DbError&) {
            if (!c.isOpen()) throw;
            c.clearErrors();
            for (const db::ProviderError& e : antes) c.addError(e);
        }
    }
    // Which of the years' calendars exist, asked once.
    QStringList tablas;
    for (int anio = dia.year(); anio <= dia.year() + kAniosBusquedaCalendario; ++anio) tablas << server::calendarTable(anio);
    tablas.removeAll(QString());
    const QStringList existen = tablas.isEmpty() ? QStringList() : c.existingTables(tablas);
    for (int anio = dia.year(); anio <= dia.year() + kAniosBusquedaCalendario; ++anio) {
        const QString tabla = server::calendarTable(anio);
        if (tabla.isEmpty() || !existen.contains(tabla.toLower())) continue;
        const db::Recordset rs = c.query(sql.arg(tabla), {dia, dia});
        if (!rs.eof()) return semanaDe(rs, anio);
    }
    return std::nullopt;
}

}  // namespace kelba
