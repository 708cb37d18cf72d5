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
    : std::runtime_error(textoFaltante(anio).toStdString()), texto_(textoFaltante(anio)) {}

namespace {

SemanaEscolar semanaDe(const db::Recordset& rs, int anio) {
    return {anio, int(rs.toInt(QStringLiteral("bdsema"))), rs.date(QStringLiteral("bdfini")),
            rs.date(QStringLiteral("bdffin"))};
}

}  // namespace

std::optional<SemanaEscolar> BuscarSemana(db::Connection& c, int anio, int semana) {
    const QString tabla = server::calendarTable(anio);
    if (tabla.isEmpty() || !c.tableExists(tabla)) throw CalendarioFaltante(anio);
    const db::Recordset rs =
        c.query(QStringLiteral("SELECT bdsema, bdfini, bdffin FROM %1 WHERE bdsema = ?").arg(tabla), {semana});
    if (rs.eof()) return std::nullopt;
    return semanaDe(rs, anio);
}

std::optional<SemanaEscolar> SemanaDeFecha(db::Connection& c, const QDate& dia) {
    // Which of the years' calendars exist, asked once.
    QStringList tablas;
    for (int anio = dia.year(); anio <= dia.year() + kAniosBusquedaCalendario; ++anio) tablas << server::calendarTable(anio);
    tablas.removeAll(QString());
    const QStringList existen = tablas.isEmpty() ? QStringList() : c.existingTables(tablas);
    for (int anio = dia.year(); anio <= dia.year() + kAniosBusquedaCalendario; ++anio) {
        const QString tabla = server::calendarTable(anio);
        if (tabla.isEmpty() || !existen.contains(tabla.toLower())) continue;
        const db::Recordset rs = c.query(
            QStringLiteral("SELECT bdsema, bdfini, bdffin FROM %1 WHERE bdfini <= ? AND bdffin >= ? ORDER BY bdsema").arg(tabla),
            {dia, dia});
        if (!rs.eof()) return semanaDe(rs, anio);
    }
    return std::nullopt;
}

}  // namespace kelba
