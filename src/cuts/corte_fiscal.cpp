/*
 * Recomputes and stores the weekly fiscal cut's day amounts per shift for a campus, and reads them
 * back for the grid. CargarSemanaFiscal sends one batch that creates the missing day rows, locks
 * the week's rows and sums the fiscal charges by date and shift. AtribuirDia then picks, for each
 * date, which row carries the total. Invoices are moved along with their amounts, or reported when
 * the other row already has one, and every update is committed with the transaction.
 * AvisoFacturasQuitadas words those reports, DiasConImporte lists the nonzero rows, and
 * GuardarFactura writes one typed invoice.
 */
#include "cuts/corte_fiscal.h"

#include <QMap>
#include <QStringList>
#include <optional>

namespace kelba::cuts {

AtribucionDia AtribuirDia(const Money& total, const QList<int>& turnos) {
    AtribucionDia a;
    // Both rows start with the whole total, and cero then zeroes the rows that must not carry it.
    // That leaves at most one row with the amount.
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
        // With a single shift the other row is cleared: turnos {1} zeroes row 0 and leaves row 1
        // with the total.
        cero(turnos.first() == 0 ? 1 : 0);
    }
    return a;
}

QList<FacturaQuitada> CargarSemanaFiscal(db::Connection& c, int plantel, const QDate& inicio, const QDate& fin) {
    // The transaction spans both the batch and commitWith, so the locks taken by the week read
    // hold until the updates are written.
    db::Transaction tx(c);
    // One flight: the missing day rows, the week's rows as they stand (held
    // until the commit), and every day's total by shift.
    QList<db::Statement> lecturas;
    // The two insert statements per date all come before the two selects. So the selects' results
    // are always the last two entries of the batch, whatever the number of days.
    for (QDate d = inicio; d <= fin; d = d.addDays(1))
        for (int turno = 0; turno < 2; ++turno)
            lecturas << db::Statement{QStringLiteral("INSERT INTO FechaSemanal (Fecha, Turno, bdplan, ImporteDia, Factura) "
                                                     "VALUES (?, ?, ?, 0, '') ON CONFLICT (bdplan, Fecha, Turno) DO NOTHING"),
                                      {d, turno, plantel}};
    lecturas << db::Statement{QStringLiteral("SELECT Fecha, Turno, Factura FROM FechaSemanal "
                                             "WHERE bdplan = ? AND Fecha >= ? AND Fecha <= ?") +
                                  c.forUpdate(),
                              {plantel, inicio, fin}};
    lecturas << db::Statement{
        QStringLiteral("SELECT a.bdfcob, a.bdturn, SUM(a.bdimpc) AS Importe FROM cobros a "
                       "INNER JOIN academia b ON a.bdcred = b.bdcred "
                       "WHERE a.bdtipo = 0 AND a.bdplan = ? AND a.bdfcob >= ? AND a.bdfcob <= ? "
                       "AND (a.bdcome IN ('C', 'ABOC', 'AVAC') "
                       "OR (a.bdcome = 'CPCI' AND UPPER(RTRIM(b.bdgere)) = 'ESCUELA')) "
                       "GROUP BY a.bdfcob, a.bdturn ORDER BY a.bdfcob, a.bdturn"),
        {plantel, inicio, fin}};
    const QList<db::StatementResult> leido = c.batch(lecturas);

    QMap<QDate, QString> facturas[2];
    // The second-to-last result is the locked week read. Shifts other than 0 and 1 are skipped so
    // they never index past the two maps.
    for (const auto& fila : leido[leido.size() - 2].rows.rows()) {
        const int turno = fila.value(1).toInt();
        if (turno == 0 || turno == 1) facturas[turno][fila.value(0).toDate()] = fila.value(2).toString().trimmed();
    }
    QMap<QDate, Money> totales;
    QMap<QDate, QList<int>> turnos;
    for (const auto& fila : leido.last().rows.rows()) {
        const QDate d = fila.value(0).toDate();
        // The day total adds both shifts together. Because the query groups by date and shift and
        // orders them, each date gets each shift once and in ascending order, as AtribuirDia
        // expects.
        totales[d] += db::moneyFromVariant(fila.value(2));
        turnos[d].push_back(fila.value(1).toInt());
    }

    QList<FacturaQuitada> quitadas;
    QList<db::Statement> escribir;
    for (QDate d = inicio; d <= fin; d = d.addDays(1)) {
        // A date with no fiscal charges gets a zero total and an empty shift list, so both of its
        // rows go to 0 with their invoices emptied.
        const AtribucionDia a = AtribuirDia(totales.value(d), turnos.value(d));
        std::optional<QString> nueva[2];
        for (int turno = 0; turno < 2; ++turno)
            if (a.vaciarFactura[turno]) nueva[turno] = QString();
        // The invoice typed for the day follows its amount to the other row.
        for (int desde = 0; desde < 2; ++desde) {
            const int hacia = 1 - desde;
            const QString movida = facturas[desde].value(d);
            // Only a row being emptied, while the other row keeps the amount, passes its invoice
            // on. Example: the morning row holds "F12", the afternoon row has none, and both
            // shifts charged that day. The afternoon row gets "F12" and the morning row is
            // cleared.
            if (!a.vaciarFactura[desde] || a.vaciarFactura[hacia] || movida.isEmpty()) continue;
            const QString suya = facturas[hacia].value(d);
            if (suya.isEmpty())
                nueva[hacia] = movida;
            else if (suya != movida)
                quitadas.push_back({d, desde, movida, suya});
        }
        for (int turno = 0; turno < 2; ++turno) {
            // Each row gets one of three updates: amount with the invoice cleared, amount with a
            // new invoice, or amount alone.
            if (nueva[turno] && nueva[turno]->isEmpty())
                escribir << db::Statement{QStringLiteral("UPDATE FechaSemanal SET ImporteDia = ?, Factura = '' "
                                                         "WHERE bdplan = ? AND Fecha = ? AND Turno = ?"),
                                          {a.importe[turno].decimal(), plantel, d, turno}};
            else if (nueva[turno])
                escribir << db::Statement{QStringLiteral("UPDATE FechaSemanal SET ImporteDia = ?, Factura = ? "
                                                         "WHERE bdplan = ? AND Fecha = ? AND Turno = ?"),
                                          {a.importe[turno].decimal(), *nueva[turno], plantel, d, turno}};
            else
                escribir << db::Statement{QStringLiteral("UPDATE FechaSemanal SET ImporteDia = ? "
                                                         "WHERE bdplan = ? AND Fecha = ? AND Turno = ?"),
                                          {a.importe[turno].decimal(), plantel, d, turno}};
        }
    }
    // The updates go out with the commit as the second round trip. The returned list only reports
    // what happened and is not stored.
    tx.commitWith(escribir);
    return quitadas;
}

QString AvisoFacturasQuitadas(const QList<FacturaQuitada>& quitadas) {
    const auto turno = [](int t) { return t == 0 ? QStringLiteral("matutino") : QStringLiteral("vespertino"); };
    QStringList lineas;
    for (const FacturaQuitada& q : quitadas)
        lineas << QStringLiteral("El importe del %1 pasó del turno %2 al %3, que ya tenía la factura %4; "
                                 "se quitó la factura %5 del turno %2.")
                      .arg(q.fecha.toString(QStringLiteral("dd/MM/yyyy")), turno(q.turno), turno(1 - q.turno),
                           q.conservada, q.quitada);
    // One line per record, joined by newlines; an empty list gives an empty text.
    return lineas.join(QLatin1Char('\n'));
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

void GuardarFactura(db::Connection& c, qint64 id, const QString& factura, const Estacion& estacion) {
    // The station's campus is part of the condition, so an id from another campus changes no row.
    c.exec(QStringLiteral("UPDATE FechaSemanal SET Factura = ? WHERE FechaSemId = ? AND bdplan = ?"),
           {factura, id, estacion.plantel});
}

}  // namespace kelba::cuts
