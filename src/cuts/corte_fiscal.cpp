#include "cuts/corte_fiscal.h"

#include <QMap>

namespace kelba::cuts {

AtribucionDia AtribuirDia(const Money& total, const QList<int>& turnos) {
    AtribucionDia a;
    a.importe[0] = total;
    a.importe[1] = total;
    const auto cero = [&a](int turno) {
        a.importe[turno] = Money();
        a.vaciarFactura[turno] = true;
    };
    if (turnos.isEmpty()) {
        cero(0);
        cero(1);
    } else if (turnos.size() == 2) {
        cero(0);
    } else {
        cero(turnos.first() == 0 ? 1 : 0);
    }
    return a;
}

void CargarSemanaFiscal(db::Connection& c, int plantel, const QDate& inicio, const QDate& fin) {
    db::Transaction tx(c);
    for (QDate d = inicio; d <= fin; d = d.addDays(1))
        for (int turno = 0; turno < 2; ++turno)
            c.exec(QStringLiteral("INSERT INTO FechaSemanal (Fecha, Turno, bdplan, ImporteDia, Factura) "
                                  "VALUES (?, ?, ?, 0, '') ON CONFLICT (bdplan, Fecha, Turno) DO NOTHING"),
                   {d, turno, plantel});
    // Every day's total by shift in one read.
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT a.bdfcob, a.bdturn, SUM(a.bdimpc) AS Importe FROM cobros a "
                       "INNER JOIN academia b ON a.bdcred = b.bdcred "
                       "WHERE a.bdtipo = 0 AND a.bdplan = ? AND a.bdfcob >= ? AND a.bdfcob <= ? "
                       "AND (a.bdcome IN ('C', 'ABOC', 'AVAC') "
                       "OR (a.bdcome = 'CPCI' AND UPPER(RTRIM(b.bdgere)) = 'ESCUELA')) "
                       "GROUP BY a.bdfcob, a.bdturn ORDER BY a.bdfcob, a.bdturn"),
        {plantel, inicio, fin});
    QMap<QDate, Money> totales;
    QMap<QDate, QList<int>> turnos;
    for (const auto& fila : rs.rows()) {
        const QDate d = fila.value(0).toDate();
        totales[d] += db::moneyFromVariant(fila.value(2));
        turnos[d].push_back(fila.value(1).toInt());
    }
    for (QDate d = inicio; d <= fin; d = d.addDays(1)) {
        const AtribucionDia a = AtribuirDia(totales.value(d), turnos.value(d));
        for (int turno = 0; turno < 2; ++turno) {
            if (a.vaciarFactura[turno])
                c.exec(QStringLiteral("UPDATE FechaSemanal SET ImporteDia = ?, Factura = '' "
                                      "WHERE bdplan = ? AND Fecha = ? AND Turno = ?"),
                       {a.importe[turno].decimal(), plantel, d, turno});
            else
                c.exec(QStringLiteral("UPDATE FechaSemanal SET ImporteDia = ? WHERE bdplan = ? AND Fecha = ? AND Turno = ?"),
                       {a.importe[turno].decimal(), plantel, d, turno});
        }
    }
    tx.commit();
}

QList<DiaFiscal> DiasConImporte(db::Connection& c, int plantel, const QDate& inicio, const QDate& fin) {
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT FechaSemId, Fecha, Turno, ImporteDia, Factura FROM FechaSemanal "
                       "WHERE bdplan = ? AND Fecha >= ? AND Fecha <= ? AND ImporteDia <> 0 ORDER BY Fecha, Turno"),
        {plantel, inicio, fin});
    QList<DiaFiscal> out;
    for (const auto& f : rs.rows())
        out.push_back({f.value(0).toLongLong(), f.value(1).toDate(), f.value(2).toInt(),
                       db::moneyFromVariant(f.value(3)), f.value(4).toString()});
    return out;
}

void GuardarFactura(db::Connection& c, int plantel, qint64 id, const QString& factura) {
    c.exec(QStringLiteral("UPDATE FechaSemanal SET Factura = ? WHERE FechaSemId = ? AND bdplan = ?"),
           {factura, id, plantel});
}

}  // namespace kelba::cuts
