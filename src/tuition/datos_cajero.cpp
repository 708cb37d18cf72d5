/*
 * Gathers what the tuition cashier reads for a student lookup. Most reads are statements packed
 * into one `c.batch` call, and each result is decoded by its position in the list.
 * `LeerConfigCajero` sends only the IVA and vacconfig reads. `LeerLecturasCajero` adds fees, open
 * instalments, receipt lines, payment rows, header rows and, when the year has calendar table
 * names, a table-existence check whose answer it hands to `Calendarios::conocer`. `Calendarios`
 * keeps each year's last period and which tables exist or are missing, so `ultimo` after `conocer`
 * skips its own existence query.
 */
#include "tuition/datos_cajero.h"

#include "core/limites.h"
#include "cashier/totales_recibo.h"
#include "server/schema.h"
#include "tuition/cobros.h"
#include "tuition/situacion.h"

namespace kelba::tuition {

namespace {

// Spaces trimmed and upper case, so " ab12 " and "AB12" look up the same rows.
QString claveDatos(const QString& credencial) { return credencial.trimmed().toUpper(); }

QString consultaUltimoPeriodo(const QString& tabla) {
    // The table name is spliced into the text rather than bound, since a placeholder cannot name a
    // table; the period with the latest start date wins.
    return QStringLiteral("SELECT bdsema FROM %1 ORDER BY bdfini DESC LIMIT 1").arg(tabla);
}

// Only the first vacconfig row is used, the one with the lowest id when ranges overlap; without an
// IVA rate the default `TasaIva` stays, and `ultimaSemanaAnio` is left unset here.
ConfigCajero configDe(const db::Recordset& iva, const db::Recordset& vc) {
    ConfigCajero out;
    out.iva = cashier::tasaIvaDe(iva).value_or(TasaIva());
    if (!vc.empty()) {
        out.hayVacconfig = true;
        out.numSemVac = vc.value(0, 0).toInt();
        out.semPreguntaLimite = vc.value(0, 1).toInt();
    }
    return out;
}

}  // namespace

db::Statement sentenciaVacconfig(int anio, int semana) {
    // Year and week fold into one number, e.g. week 7 gives anio*100+7, so week 52 of a year sorts
    // below week 1 of the next.
    const int claveDatos = anio * 100 + semana;
    return {QStringLiteral("SELECT NumSemVac, COALESCE(SemPreguntaLimite, 0) AS SemPreguntaLimite FROM vacconfig "
                           "WHERE SemInicial <= ? AND SemFinal >= ? ORDER BY id"),
            {claveDatos, claveDatos}};
}

ConfigCajero LeerConfigCajero(db::Connection& c, int anio, int semana) {
    // Results come back in the order sent: 0 is IVA, 1 is vacconfig.
    const auto r = c.batch({cashier::sentenciaTasaIva(), sentenciaVacconfig(anio, semana)});
    return configDe(r.value(0).rows, r.value(1).rows);
}

// ---- calendars ----------------------------------------------------------------

std::optional<int> Calendarios::ultimo(db::Connection& c, int anio, bool mensual) {
    // Year and kind packed into one key: year 10 weekly is 20, monthly 21, so no two pairs
    // collide.
    const qint64 k = qint64(anio) * 2 + (mensual ? 1 : 0);
    // Only found periods are cached; a nullopt result is asked again on the next call.
    if (auto it = vistos_.constFind(k); it != vistos_.constEnd()) return *it;
    const QString tabla = mensual ? server::monthlyCalendarTable(anio) : server::calendarTable(anio);
    // An empty name, or a table `conocer` reported missing, returns before any query.
    if (tabla.isEmpty() || faltan_.contains(tabla.toLower())) return std::nullopt;
    // `tableExists` is asked only when `conocer` did not already report the table present.
    if (!existen_.contains(tabla.toLower()) && !c.tableExists(tabla)) return std::nullopt;
    const db::Recordset r = c.query(consultaUltimoPeriodo(tabla));
    if (r.empty()) return std::nullopt;
    const int ultimo = r.value(0, 0).toInt();
    vistos_.insert(k, ultimo);
    return ultimo;
}

// Only `t` is lowered, so `existentes` must already be lower case to match; every name not found
// there is recorded as missing.
void Calendarios::conocer(const QStringList& buscadas, const QStringList& existentes) {
    for (const QString& t : buscadas) {
        const QString k = t.toLower();
        if (existentes.contains(k))
            existen_.insert(k);
        else
            faltan_.insert(k);
    }
}

// ---- the student's fees and instalments ----------------------------------------

namespace {

db::Statement sentenciaCuotas(const QString& cred) {
    return {QStringLiteral("SELECT p.FechaLimitePago, p.Descripcion, "
                           "a.bdcole - CASE WHEN COALESCE(o.pagocubierto, 0) = 0 THEN COALESCE(SUM(o.Importe), 0) "
                           "ELSE a.bdcole END AS Adeudo "
                           "FROM VacConfigProg p "
                           "LEFT JOIN OtrosIngresos o ON p.Descripcion = o.Descripcion AND o.Estatus <> 'CANCEL' "
                           "AND o.Credencial = ? "
                           "LEFT JOIN academia a ON a.bdcred = ? "
                           "GROUP BY o.Estatus, p.FechaLimitePago, p.Descripcion, a.bdcole, o.pagocubierto "
                           "ORDER BY p.FechaLimitePago, p.Descripcion"),
            {cred, cred}};
}

// Columns are 0 date, 1 description, 2 debt, reordered into the struct's order.
QList<CuotaVacaciones> cuotasDe(const db::Recordset& r) {
    QList<CuotaVacaciones> out;
    for (int i = 0; i < r.recordCount(); ++i)
        out.push_back({r.value(i, 1).toString(), db::moneyFromVariant(r.value(i, 2)), r.value(i, 0).toDate()});
    return out;
}

db::Statement sentenciaAbiertos(const QString& cred) {
    return {QStringLiteral("SELECT Cobrado, bdcred, bdspag, bdcome FROM v_SumAbonosParciales "
                           "WHERE bdcred = ? ORDER BY bdavig, bdspag, bdcome"),
            {cred}};
}

// Column 1 (bdcred) is skipped; the code is trimmed so a padded value compares equal to the code
// constants.
QList<AbonoAbierto> abiertosDe(const db::Recordset& r) {
    QList<AbonoAbierto> out;
    for (int i = 0; i < r.recordCount(); ++i)
        out.push_back({db::moneyFromVariant(r.value(i, 0)), r.value(i, 2).toInt(),
                       r.value(i, 3).toString().trimmed()});
    return out;
}

}  // namespace

LecturasCajero LeerLecturasCajero(db::Connection& c, Calendarios& calendarios, const QString& credencial, int anio,
                                  int semana, int plantel, const QString& codigoAbono) {
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    const QString cred = claveDatos(credencial);
    QStringList calendariosAnio;
    // Empty table names are dropped; with none left the existence statement is not sent.
    for (const QString& t : {server::calendarTable(anio), server::monthlyCalendarTable(anio)})
        if (!t.isEmpty()) calendariosAnio << t;
    QList<db::Statement> lecturas{cashier::sentenciaTasaIva(),
                                  sentenciaVacconfig(anio, semana),
                                  sentenciaCuotas(cred),
                                  sentenciaAbiertos(cred),
                                  ConsultaAbonosAbiertos(cred, codigoAbono),
                                  sentenciaRazon(plantel)};
    // `SentenciasPagos` may add any number of statements, so its start and the header's position
    // after it are recorded, not fixed.
    const int iPagos = int(lecturas.size());
    lecturas << cashier::SentenciasPagos(c, cred);
    const int iCabecera = int(lecturas.size());
    // The header statement receives the credential as typed, not the trimmed key.
    lecturas << SentenciaCabeceraCobros(credencial, anioVacaciones(anio, semana, ReglasSituacion::cajero()));
    // Appended last, so its result sits at iCabecera + 1.
    if (!calendariosAnio.isEmpty()) lecturas << c.existingTablesStatement(calendariosAnio);
    const QList<db::StatementResult> r = c.batch(lecturas);
    LecturasCajero out;
    out.config = configDe(r.value(0).rows, r.value(1).rows);
    out.cuotas = cuotasDe(r.value(2).rows);
    out.abiertos = abiertosDe(r.value(3).rows);
    out.abonosDelCodigo = r.value(4).rows;
    out.razon = razonDe(r.value(5).rows);
    out.pagos = cashier::PagosDe(cred, r, iPagos);
    out.cabecera = r.value(iCabecera).rows;
    if (!calendariosAnio.isEmpty()) {
        // Later `ultimo` calls for these tables then skip `tableExists`.
        calendarios.conocer(calendariosAnio, db::Connection::tablesFrom(r.value(iCabecera + 1).rows));
    }
    return out;
}

}  // namespace kelba::tuition
