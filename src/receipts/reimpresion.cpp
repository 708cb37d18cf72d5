#include "receipts/reimpresion.h"

#include "cashier/codigos.h"
#include "core/numeros.h"
#include "receipts/comun.h"

namespace kelba::receipts {

namespace {
const QString kFuenteCuerpo = QStringLiteral("Courier New");
}  // namespace

QString DetalleSemanas(const QList<SemanaPagada>& semanas) {
    QString t;
    for (int i = 0; i < semanas.size(); ++i) {
        const SemanaPagada& s = semanas[i];
        if (i == 0)
            t += QStringLiteral("(%1) - ").arg(s.anio);
        else if (s.anio != semanas[i - 1].anio)
            t += QStringLiteral(" -  (%1) - ").arg(s.anio);
        else
            t += QStringLiteral(" - ");
        t += QString::number(s.semana);
    }
    return t;
}

std::optional<ReciboEncontrado> BuscarReciboReimpresion(db::Connection& c, int plantel, qint64 folio,
                                                        const QString& credencial, const QDate& fecha) {
    const db::Recordset r = c.query(
        QStringLiteral("SELECT c.bdcred, c.bdfcob, c.bdtipo, c.bdcome, c.bdimpc, c.bdspag, c.bdavig, a.bdapat, "
                       "a.bdamat, a.bdnomb FROM cobros c LEFT JOIN alumnos a ON a.bdcred = c.bdcred "
                       "WHERE c.bdcome NOT IN ('CANCEL', 'CANCCPCI') AND c.bdplan = ? AND c.bdfoli = ? "
                       "AND c.bdcred = ? AND c.bdfcob = ? ORDER BY c.bdavig, c.bdspag, c.id"),
        {plantel, folio, credencial, fecha});
    if (r.empty()) return std::nullopt;
    ReciboEncontrado e;
    e.credencial = r.text(QStringLiteral("bdcred"));
    e.fechaCobro = r.date(QStringLiteral("bdfcob"));
    e.tipoFolio = int(r.toInt(QStringLiteral("bdtipo")));
    e.alumno = NombreAlumno(r);
    e.concepto = r.text(QStringLiteral("bdcome")).trimmed().toUpper() == cashier::codigo::CPCI
                     ? QStringLiteral("Inscripción y/o 1er. Colegiatura")
                     : QStringLiteral("COLEGIATURA");
    for (int i = 0; i < r.recordCount(); ++i) {
        e.total += db::moneyFromVariant(r.value(i, 4));
        e.semanas << SemanaPagada{r.value(i, 6).toInt(), r.value(i, 5).toInt()};
    }
    return e;
}

QString TextoImporte(Money m) { return formatoImporte(m, QStringLiteral("0.00")); }

void DibujarReciboReimpreso(print::Printer& p, const LineasRazon& razon, const DatosReimpresion& d) {
    const Money total = d.total;
    const Money porSemana =
        d.semanas > 0 ? Money::centavos(dividirRedondeoPar(total.centavos(), d.semanas)) : total;

    Recibo35 r(p, razon, Recibo35::Formato::centrado());
    r.encabezado();

    // The folio as typed, ending at column 31.
    const QString folio = QStringLiteral("Folio: ") + d.folio;
    r.avanzar(0.7);
    r.fuente(kFuenteCuerpo, 9);
    r.escribir(Recibo35::kAncho - 4 - folio.size(), folio);

    r.renglon(QStringLiteral("Credencial:  ") + d.credencial);
    r.renglon(d.alumno);
    r.renglon(QStringLiteral("Concepto: ") + d.concepto);
    r.renglon(QStringLiteral("Importe del Pago: $") + TextoImporte(porSemana));
    r.renglon(QStringLiteral("No. Semana(s) que paga: ") + QString::number(d.semanas));
    r.detalleSemanas(QStringLiteral("Detalle de semana(s) pagada(s): "), d.detalle);

    r.totales(TextoImporte(total), QStringLiteral("0.00"), TextoImporte(total), TextoImporte(d.efectivo),
              TextoImporte(d.cambio));
    r.conLetra(ImporteConLetra(total));
    r.reglaCierre();
    r.pie(d.tipoFolio, d.fechaCobro, d.operador);
}

}  // namespace kelba::receipts
