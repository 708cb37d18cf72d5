#include "receipts/reimpresion.h"

#include "cashier/codigos.h"
#include "cashier/recibo_cobros.h"
#include "core/limites.h"
#include "students/alumno.h"

#include <algorithm>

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

OrigenRecibo OrigenDeRecibo(const HechosRecibo& h) {
    const QString codigo = h.codigo.trimmed().toUpper();
    if (codigo == cashier::codigo::CPCI) return h.marcaFactura == 2 ? OrigenRecibo::Reporte : OrigenRecibo::PrimerPago;
    if (codigo == cashier::codigo::CRA) return OrigenRecibo::Reingreso;
    // The re-enrolment and the repeated charge write one row each; an
    // instalment of either prints the split as well.
    if (h.filas == 1 && h.reingreso) return OrigenRecibo::Reingreso;
    if (h.filas == 1 && h.repetido) return OrigenRecibo::CobroRepetido;
    if (h.abono) return OrigenRecibo::Abono;
    return OrigenRecibo::Colegiatura;
}

std::optional<ReciboEncontrado> BuscarReciboReimpresion(db::Connection& c, int plantel, qint64 folio,
                                                        const QString& credencial, const QDate& fecha,
                                                        const ElegirRecibo& elegir) {
    // A folio beyond the folio column is no receipt's: not found, without
    // binding a number only one backend would refuse.
    if (!CabeEnEntero(folio)) return std::nullopt;
    // With the rows, what each cashier's save leaves that tells its receipt
    // apart (OrigenDeRecibo), and the rate of `iva`: one round trip. A
    // receipt closed instalments when their mark names its folio and series.
    db::Recordset r = c.query(
        QStringLiteral(
            "SELECT c.bdcred, c.bdfcob, c.bdtipo, c.bdcome, c.bdimpc, c.bdspag, c.bdavig, a.bdapat, a.bdamat, a.bdnomb, "
            "c.bdfact, "
            "CASE WHEN c.bdcome IN ('ABOC', 'AVAC') OR c.bddesc LIKE ? OR EXISTS (SELECT 1 FROM cobros x "
            "WHERE x.bdcred = c.bdcred AND x.bddesc = ? || CAST(c.bdfoli AS VARCHAR(20)) "
            "AND COALESCE(x.bdseriefinal, '') = COALESCE(c.bdserie, '')) THEN 1 ELSE 0 END "
            "AS abono, "
            "CASE WHEN EXISTS (SELECT 1 FROM reingresos g WHERE g.bdcred = c.bdcred AND g.bdrfsi = c.bdfcob "
            "AND g.bdspag = c.bdspag AND g.bdavig = c.bdavig) THEN 1 ELSE 0 END AS reingreso, "
            "CASE WHEN (c.bdjust IS NULL OR c.bdjust NOT LIKE ?) AND EXISTS (SELECT 1 FROM cobros x "
            "WHERE x.bdcred = c.bdcred AND x.bdspag = c.bdspag AND x.bdavig = c.bdavig AND x.id < c.id "
            "AND x.bdjust LIKE ?) THEN 1 ELSE 0 END AS repetido, "
            "(SELECT i.bdiva FROM iva i ORDER BY i.id LIMIT 1) AS tasa, c.id, c.bdserie "
            "FROM cobros c LEFT JOIN alumnos a ON a.bdcred = c.bdcred "
            "WHERE c.bdcome NOT IN ('CANCEL', 'CANCCPCI') AND c.bdplan = ? AND c.bdfoli = ? "
            "AND c.bdcred = ? AND c.bdfcob = ? ORDER BY c.bdavig, c.bdspag, c.id"),
        {cashier::kFolioFinal + QLatin1Char('%'), cashier::kFolioFinal, cashier::kSemanaDuplicada + QLatin1Char('%'),
         cashier::kSemanaDuplicada + QLatin1Char('%'), plantel, folio, credencial, fecha});
    if (r.empty()) return std::nullopt;
    // The folio, student and date can name several receipts (two series, a
    // first payment and a tuition receipt, two folio types): each is offered
    // with its own rows, the one of the latest row first.
    constexpr int kId = 15;
    QList<cashier::FilasDeRecibo> recibos = cashier::RecibosDeFilas(plantel, folio, r);
    const auto ultimo = [&](const cashier::FilasDeRecibo& g) {
        qint64 id = 0;
        for (int i : g.filas) id = std::max(id, r.value(i, kId).toLongLong());
        return id;
    };
    std::sort(recibos.begin(), recibos.end(),
              [&](const cashier::FilasDeRecibo& a, const cashier::FilasDeRecibo& b) { return ultimo(a) > ultimo(b); });

    QList<ReciboEncontrado> encontrados;
    QList<OpcionRecibo> opciones;
    for (const cashier::FilasDeRecibo& g : recibos) {
        const int primera = g.filas.first();
        r.move(primera);
        ReciboEncontrado e;
        e.credencial = r.text(QStringLiteral("bdcred"));
        e.fechaCobro = r.date(QStringLiteral("bdfcob"));
        e.tipoFolio = *g.recibo.tipoFolio;
        const std::optional<students::Alumno> alumno = students::AlumnoUnido(r);
        e.alumno = alumno ? students::NombreCompleto(*alumno) : QString();
        const QString codigo = r.text(QStringLiteral("bdcome"));
        e.concepto = g.recibo.clase == cashier::ClaseRecibo::PrimerPago
                         ? QStringLiteral("Inscripción y/o 1er. Colegiatura")
                         : QStringLiteral("COLEGIATURA");
        HechosRecibo h;
        h.codigo = codigo;
        h.marcaFactura = r.value(primera, 10).toInt();
        h.filas = int(g.filas.size());
        h.reingreso = r.value(primera, 12).toInt() != 0;
        h.repetido = r.value(primera, 13).toInt() != 0;
        for (int i : g.filas) {
            e.total += db::moneyFromVariant(r.value(i, 4));
            e.semanas << SemanaPagada{r.value(i, 6).toInt(), r.value(i, 5).toInt()};
            h.abono = h.abono || r.value(i, 11).toInt() != 0;
        }
        e.origen = OrigenDeRecibo(h);
        e.tasaIva = cashier::tasaIvaDe(r.value(0, 14)).value_or(TasaIva());
        opciones << OpcionRecibo{e.credencial, e.alumno, e.fechaCobro, e.total, TextoPagado(codigo, e.semanas)};
        encontrados << e;
    }
    return encontrados[ElegirUno(folio, opciones, elegir)];
}

void DibujarReciboReimpreso(print::Printer& p, const LineasRazon& razon, const DatosReimpresion& d) {
    const Money total = d.total;
    const Money porSemana =
        d.semanas > 0 ? Money::centavos(dividirRedondeoPar(total.centavos(), d.semanas)) : total;

    // Named after the receipt it repeats, as its cashier named it: a first
    // payment's reprint is not filed as a tuition receipt's.
    const QString documento =
        QStringLiteral("reimpresion ") + (d.origen == OrigenRecibo::Reporte      ? QStringLiteral("recibo de reporte de alta")
                                          : d.origen == OrigenRecibo::PrimerPago ? QStringLiteral("recibo de primer pago")
                                                                                 : QStringLiteral("recibo de colegiatura"));
    Recibo35 r(p, razon, Recibo35::Formato::centrado(), documento, d.credencial);
    r.encabezado();
    // The folio as typed is drawn here, not by the frame: the name takes it too.
    p.setDocumentName(print::nombreDocumento({documento, QStringLiteral("folio ") + d.folio, d.credencial}));

    // The folio as typed, ending at column 31.
    const QString folio = QStringLiteral("Folio: ") + d.folio;
    r.avanzar(0.7);
    r.fuente(kFuenteCuerpo, 9);
    r.escribir(Recibo35::kAncho - 4 - folio.size(), folio);
    r.escribir(0, kMarcaReimpresion);

    r.renglon(QStringLiteral("Credencial:  ") + d.credencial);
    r.renglon(d.alumno);
    r.renglon(QStringLiteral("Concepto: ") + d.concepto);
    r.renglon(QStringLiteral("Importe del Pago: $") + porSemana.textoImporte());
    r.renglon(QStringLiteral("No. Semana(s) que paga: ") + QString::number(d.semanas));
    r.detalleSemanas(QStringLiteral("Detalle de semana(s) pagada(s): "), d.detalle);

    const cashier::TotalesRecibo t =
        cashier::totalesRecibo(d.origen, total, d.tasaIva, cashier::FilasEfectivo::reimpresion());
    r.totales(t);
    r.conLetra(t.conLetra());
    r.reglaCierre();
    r.pie(d.tipoFolio, d.fechaCobro, d.operador);
}

}  // namespace kelba::receipts
