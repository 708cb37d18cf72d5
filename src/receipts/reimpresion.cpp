#include "receipts/reimpresion.h"

#include "cashier/recibo_cobros.h"
#include "core/limites.h"
#include "students/alumno.h"

#include <algorithm>

namespace kelba::receipts {

namespace {
const QString kFuenteCuerpo = QStringLiteral("Courier New");

// The rows a reprint looks up, with what tells each receipt's paper
// (origen_recibo.h) and the rate of `iva`: one round trip.
db::Statement sentenciaRecibo(int plantel, qint64 folio, const QString& credencial, const QDate& fecha) {
    const db::Statement hechos = ColumnasHechosRecibo();
    return {QStringLiteral("SELECT c.bdcred, c.bdfcob, c.bdtipo, c.bdcome, c.bdimpc, c.bdspag, c.bdavig, a.bdapat, "
                           "a.bdamat, a.bdnomb, c.id, c.bdserie, (SELECT i.bdiva FROM iva i ORDER BY i.id LIMIT 1) "
                           "AS tasa, ") +
                hechos.sql +
                QStringLiteral(" FROM cobros c LEFT JOIN alumnos a ON a.bdcred = c.bdcred "
                               "WHERE c.bdcome NOT IN ('CANCEL', 'CANCCPCI') AND c.bdplan = ? AND c.bdfoli = ? "
                               "AND c.bdcred = ? AND c.bdfcob = ? ORDER BY c.bdavig, c.bdspag, c.id"),
            hechos.params + QVariantList{plantel, folio, credencial, fecha}};
}
}  // namespace

QStringList SentenciasReimpresion() { return {sentenciaRecibo(1, 1, QString(), QDate(2021, 1, 1)).sql}; }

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
                                                        const QString& credencial, const QDate& fecha,
                                                        const ElegirRecibo& elegir) {
    // A NUL would cut the credential short on one backend: refused by its name.
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    // A folio beyond the folio column is no receipt's: not found, without
    // binding a number only one backend would refuse.
    if (!CabeEnEntero(folio)) return std::nullopt;
    const db::Statement leer = sentenciaRecibo(plantel, folio, credencial, fecha);
    db::Recordset r = c.query(leer.sql, leer.params);
    if (r.empty()) return std::nullopt;
    // The folio, student and date can name several receipts (two series, a
    // first payment and a tuition receipt, two folio types): each is offered
    // with its own rows, the one of the latest row first.
    const int kId = r.indexOf(QStringLiteral("id"));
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
        r.move(g.filas.first());
        ReciboEncontrado e;
        e.credencial = r.text(QStringLiteral("bdcred"));
        e.fechaCobro = r.date(QStringLiteral("bdfcob"));
        e.tipoFolio = *g.recibo.tipoFolio;
        const std::optional<students::Alumno> alumno = students::AlumnoUnido(r);
        e.alumno = alumno ? students::NombreCompleto(*alumno) : QString();
        for (int i : g.filas) {
            r.move(i);
            e.total += r.money(QStringLiteral("bdimpc"));
            e.semanas << SemanaPagada{int(r.toInt(QStringLiteral("bdavig"))), int(r.toInt(QStringLiteral("bdspag")))};
        }
        // Reprinted as it was printed: its concept and its totals block.
        const HechosRecibo h = HechosDeFilas(r, g.filas);
        e.origen = OrigenDeRecibo(h);
        e.concepto = ConceptoDeRecibo(h);
        e.tasaIva = cashier::tasaIvaDe(r.value(0, r.indexOf(QStringLiteral("tasa")))).value_or(TasaIva());
        opciones << OpcionRecibo{e.credencial, e.alumno, e.fechaCobro, e.concepto, g.recibo.serie, e.total,
                                 TextoSemanas(e.semanas)};
        encontrados << e;
    }
    return encontrados[ElegirUno(folio, opciones, elegir)];
}

void DibujarReciboReimpreso(print::Printer& p, const LineasRazon& razon, const DatosReimpresion& d) {
    const Money total = d.total;
    const Money porSemana =
        d.semanas > 0 ? Money::centavos(dividirRedondeoPar(total.centavos(), d.semanas)) : total;

    // Named after the receipt it repeats, as its cashier named it: a first
    // payment's or a re-enrolment's reprint is not filed as a tuition receipt's.
    const QString documento = QStringLiteral("reimpresion ") + cashier::DocumentoRecibo(d.origen);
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

    const cashier::TotalesRecibo t =
        cashier::totalesRecibo(d.origen, total, d.tasaIva, cashier::FilasEfectivo::reimpresion());
    r.renglon(QStringLiteral("Credencial:  ") + d.credencial);
    r.renglon(d.alumno);
    r.renglon(QStringLiteral("Concepto: ") + d.concepto);
    if (d.origen == OrigenRecibo::PrimerPago || d.origen == OrigenRecibo::Reporte) {
        // A first payment's two papers print the amount as their totals do
        // and no weeks: its week is the enrolment's, never one the student
        // chose to pay, and the reprint does not add what the paper lacks.
        r.renglon(QStringLiteral("Importe del Pago: $") + t.textoTotal);
    } else {
        r.renglon(QStringLiteral("Importe del Pago: $") + porSemana.textoImporte());
        r.renglon(QStringLiteral("No. Semana(s) que paga: ") + QString::number(d.semanas));
        r.detalleSemanas(QStringLiteral("Detalle de semana(s) pagada(s): "), d.detalle);
    }
    r.totales(t);
    r.conLetra(t.conLetra());
    r.reglaCierre();
    r.pie(d.tipoFolio, d.fechaCobro, d.operador);
}

}  // namespace kelba::receipts
