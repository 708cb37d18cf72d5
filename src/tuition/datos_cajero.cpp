#include "tuition/datos_cajero.h"

#include "server/schema.h"

namespace kelba::tuition {

namespace {

QString clave(const QString& credencial) { return credencial.trimmed().toUpper(); }

QString consultaUltimoPeriodo(const QString& tabla) {
    return QStringLiteral("SELECT bdsema FROM %1 ORDER BY bdfini DESC LIMIT 1").arg(tabla);
}

}  // namespace

ConfigCajero LeerConfigCajero(db::Connection& c, int anio, int semana) {
    ConfigCajero out;
    const db::Recordset iva = c.query(QStringLiteral("SELECT bdiva FROM iva ORDER BY id"));
    if (!iva.empty()) out.iva = int(Money::centavos(db::centavosFromVariant(iva.value(0, 0))).pesosRedondeados());

    const int clave = anio * 100 + semana;
    const db::Recordset vc = c.query(
        QStringLiteral("SELECT NumSemVac, COALESCE(SemPreguntaLimite, 0) AS SemPreguntaLimite FROM vacconfig "
                       "WHERE SemInicial <= ? AND SemFinal >= ? ORDER BY id"),
        {clave, clave});
    if (!vc.empty()) {
        out.hayVacconfig = true;
        out.numSemVac = vc.value(0, 0).toInt();
        out.semPreguntaLimite = vc.value(0, 1).toInt();
    }
    return out;
}

// ---- calendars ----------------------------------------------------------------

std::optional<int> Calendarios::ultimo(db::Connection& c, int anio, bool mensual) {
    const qint64 k = qint64(anio) * 2 + (mensual ? 1 : 0);
    if (auto it = vistos_.constFind(k); it != vistos_.constEnd()) return *it;
    const QString tabla = mensual ? server::monthlyCalendarTable(anio) : server::calendarTable(anio);
    if (tabla.isEmpty() || !c.tableExists(tabla)) return std::nullopt;
    const db::Recordset r = c.query(consultaUltimoPeriodo(tabla));
    if (r.empty()) return std::nullopt;
    const int ultimo = r.value(0, 0).toInt();
    vistos_.insert(k, ultimo);
    return ultimo;
}

void Calendarios::recordar(int anio, bool mensual, int ultimo) { vistos_.insert(qint64(anio) * 2 + (mensual ? 1 : 0), ultimo); }

// ---- the student's fees and instalments ----------------------------------------

QList<CuotaVacaciones> LeerCuotasVacaciones(db::Connection& c, const QString& credencial) {
    const QString cred = clave(credencial);
    const db::Recordset r = c.query(
        QStringLiteral("SELECT p.FechaLimitePago, p.Descripcion, "
                       "a.bdcole - CASE WHEN COALESCE(o.pagocubierto, 0) = 0 THEN COALESCE(SUM(o.Importe), 0) "
                       "ELSE a.bdcole END AS Adeudo "
                       "FROM VacConfigProg p "
                       "LEFT JOIN OtrosIngresos o ON p.Descripcion = o.Descripcion AND o.Estatus <> 'CANCEL' "
                       "AND o.Credencial = ? "
                       "LEFT JOIN academia a ON a.bdcred = ? "
                       "GROUP BY o.Estatus, p.FechaLimitePago, p.Descripcion, a.bdcole, o.pagocubierto "
                       "ORDER BY p.FechaLimitePago, p.Descripcion"),
        {cred, cred});
    QList<CuotaVacaciones> out;
    for (int i = 0; i < r.recordCount(); ++i)
        out.push_back({r.value(i, 1).toString(), Money::centavos(db::centavosFromVariant(r.value(i, 2)))});
    return out;
}

QList<AbonoAbierto> LeerAbonosAbiertos(db::Connection& c, const QString& credencial) {
    const db::Recordset r = c.query(QStringLiteral("SELECT Cobrado, bdcred, bdspag, bdcome FROM v_SumAbonosParciales "
                                                   "WHERE bdcred = ? ORDER BY bdavig, bdspag, bdcome"),
                                    {clave(credencial)});
    QList<AbonoAbierto> out;
    for (int i = 0; i < r.recordCount(); ++i)
        out.push_back({Money::centavos(db::centavosFromVariant(r.value(i, 0))), r.value(i, 2).toInt(),
                       r.value(i, 3).toString().trimmed()});
    return out;
}

Money LeerAbonado(db::Connection& c, const QString& credencial, const QString& codigo) {
    const QVariant v = c.scalar(QStringLiteral("SELECT COALESCE(SUM(bdimpc), 0) AS Abonado FROM cobros "
                                               "WHERE bdcome = ? AND bddesc IS NULL AND bdcred = ?"),
                                {codigo, clave(credencial)});
    return Money::centavos(db::centavosFromVariant(v));
}

}  // namespace kelba::tuition
