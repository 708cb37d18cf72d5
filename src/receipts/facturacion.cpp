/*
 * Reads tuition receipts of folio type 0 for two kinds of invoice and writes the mark of the
 * single-receipt one. LeerRecibosDelDia sorts a day's rows into the covered total and the folios
 * left out. BuscarReciboAFacturar groups a folio's rows into receipts, drops the cancelled ones,
 * lets the caller choose one and adds its RFC data. The chosen ReciboAFacturar then goes either to
 * Facturar, whose body FacturarRecibo marks the rows and prints inside cashier::GrabarObra, or to
 * ReimprimirFacturaRecibo when it is already invoiced. Both paths check that a row count still
 * equals semanas before printing.
 */
#include "receipts/facturacion.h"

#include "core/formato.h"
#include "core/limites.h"
#include "receipts/comun.h"
#include "receipts/origen_recibo.h"
#include "server/marca_factura.h"
#include "students/alumno.h"
#include "tuition/cobros_tabla.h"

namespace kelba::receipts {

namespace {
// CANCEL is read by LeerRecibosDelDia but absent here, so a cancelled row still widens the folio
// range yet adds no amount and no exception.
bool cuentaEnFactura(const QString& come) {
    static const QStringList codigos{QStringLiteral("C"), QStringLiteral("CPCI"), QStringLiteral("ABOC"),
                                     QStringLiteral("AVAC")};
    return codigos.contains(come);
}
bool cancelado(const QString& come) {
    return come == QLatin1String("CANCEL") || come == QLatin1String("CANCCPCI");
}
// The rows of folio type 0 (the only one invoiced) of a folio, of every
// kind, series and student, the latest first, with the student's name and
// what tells each receipt's paper.
db::Statement filasDelFolio(int plantel, qint64 folio) {
    const db::Statement donde = cashier::CondicionFolio(plantel, folio, 0, std::nullopt, QStringLiteral("c"));
    const db::Statement hechos = ColumnasHechosRecibo();
    // hechos.params come before donde.params because the fact columns appear in the SELECT before
    // the WHERE, and the '?' parameters are bound in text order. The descending order is what lets
    // BuscarReciboAFacturar take each group's first row as its latest.
    return {QStringLiteral("SELECT c.*, a.bdapat, a.bdamat, a.bdnomb, ") + hechos.sql +
                QStringLiteral(" FROM cobros c LEFT JOIN alumnos a ON a.bdcred = c.bdcred WHERE ") + donde.sql +
                QStringLiteral(" ORDER BY c.bdfcob DESC, c.bdhcob DESC, c.id DESC"),
            hechos.params + donde.params};
}
cashier::ReciboCobros reciboFacturado(const ReciboAFacturar& r) {
    // tipoFolio is fixed at 0. The same key marks the rows, checks them, names the saved work and
    // is kept as its data, so all four refer to one receipt.
    return {.plantel = r.plantel, .folio = r.folio, .tipoFolio = 0, .clase = r.clase, .serie = r.serie,
            .credencial = r.credencial};
}
}  // namespace

QString RecibosDelDia::rangoFolios() const {
    if (folios.isEmpty()) return {};
    // The query orders by folio, so first and last are the lowest and highest; for example, 40 and
    // 57 give "DEL FOLIO 40 AL FOLIO 57". No folios give an empty text, which DibujarFactura
    // skips.
    return QStringLiteral("DEL FOLIO %1 AL FOLIO %2").arg(folios.first()).arg(folios.last());
}

QString RecibosDelDia::textoExceptuados() const {
    if (exceptuados.isEmpty() && noFacturables.isEmpty()) return {};
    QString t = QStringLiteral(" EXCEPTUANDO FOLIOS ");
    // Exceptions come first, then folios without a mark. For example, exceptuados {12} and
    // noFacturables {15} give " EXCEPTUANDO FOLIOS  - 12 - 15", with two blanks before the first
    // dash.
    for (const QList<qint64>* lista : {&exceptuados, &noFacturables})
        for (qint64 f : *lista) t += QStringLiteral(" - ") + QString::number(f);
    return t;
}

RecibosDelDia LeerRecibosDelDia(db::Connection& c, int plantel, const QDate& dia) {
    const db::Recordset r = c.query(
        QStringLiteral("SELECT a.bdfoli, a.bdcome, a.bdfact, a.bdimpc FROM cobros a "
                       "INNER JOIN academia b ON a.bdcred = b.bdcred "
                       "WHERE a.bdtipo = 0 AND a.bdplan = ? AND a.bdfcob = ? AND "
                       "(a.bdcome IN ('C', 'CANCEL', 'ABOC', 'AVAC') OR (a.bdcome = 'CPCI' AND b.bdgere = 'ESCUELA')) "
                       "ORDER BY a.bdfoli, a.id"),
        {plantel, dia});
    RecibosDelDia d;
    Money total;
    for (int i = 0; i < r.recordCount(); ++i) {
        const qint64 folio = r.value(i, 0).toLongLong();
        const QString come = r.value(i, 1).toString().trimmed().toUpper();
        const QVariant fact = r.value(i, 2);
        // Rows come ordered by folio, so comparing with the last entry is enough to list each
        // folio once.
        if (d.folios.isEmpty() || d.folios.last() != folio) d.folios << folio;
        if (!cuentaEnFactura(come)) continue;
        // A Null mark counts as 0, below Ordinaria, so it lands in noFacturables. A folio whose
        // rows carry different marks can add to the total and also appear in a list, while
        // contains keeps each list free of repeats.
        const qint64 marca = fact.isNull() ? 0 : fact.toLongLong();
        if (marca == server::factura::Ordinaria) {
            total += db::moneyFromVariant(r.value(i, 3));
        } else if (marca > server::factura::Ordinaria) {
            if (!d.exceptuados.contains(folio)) d.exceptuados << folio;
        } else if (!d.noFacturables.contains(folio)) {
            d.noFacturables << folio;
        }
    }
    d.total = total;
    return d;
}

QString EncabezadoDia(const QDate& dia) {
    return QStringLiteral("COBRO DE COLEGIATURAS DEL DIA ") +
           formatoFecha(dia, QStringLiteral("dddd, dd/mmmm/yyyy")).toUpper() + QLatin1Char(' ');
}

ReciboAFacturar BuscarReciboAFacturar(db::Connection& c, int plantel, qint64 folio, const ElegirRecibo& elegir) {
    // This is checked before any query, so a number that does not fit an integer is refused as a
    // folio that does not exist.
    if (!CabeEnEntero(folio)) throw FacturaRechazada(mensaje::kFolioNoExisteFactura);
    const db::Statement leer = filasDelFolio(plantel, folio);
    db::Recordset rs = c.query(leer.sql, leer.params);
    if (rs.empty()) throw FacturaRechazada(mensaje::kFolioNoExisteFactura);
    const QList<tuition::FilaCobro> filas = tuition::FilasCobroDe(rs);

    // A receipt whose latest row is cancelled is no receipt to invoice.
    QList<ReciboAFacturar> vivos;
    QList<OpcionRecibo> opciones;
    // opciones and vivos grow in step, so the index ElegirUno returns picks the matching receipt
    // in vivos.
    for (const cashier::FilasDeRecibo& g : cashier::RecibosDeFilas(plantel, folio, rs)) {
        const tuition::FilaCobro& ultima = filas[g.filas.first()];
        if (cancelado(ultima.bdcome.trimmed().toUpper())) continue;
        ReciboAFacturar f;
        f.plantel = plantel;
        f.folio = folio;
        f.credencial = g.recibo.credencial;
        f.fechaCobro = ultima.bdfcob;
        f.clase = g.recibo.clase;
        f.serie = g.recibo.serie;
        QList<SemanaPagada> semanas;
        for (int i : g.filas) {
            const tuition::FilaCobro& x = filas[i];
            if (x.bdfact && server::factura::facturada(*x.bdfact)) f.yaFacturado = true;
            ++f.semanas;
            f.total += x.bdimpc;
            semanas << SemanaPagada{x.bdavig, x.bdspag};
        }
        // This positions the recordset on the group's latest row so AlumnoUnido reads that row's
        // joined student columns. No joined student leaves the name empty.
        rs.move(g.filas.first());
        const std::optional<students::Alumno> alumno = students::AlumnoUnido(rs);
        f.alumno = alumno ? students::NombreCompleto(*alumno) : QString();
        opciones << OpcionRecibo{f.credencial.trimmed(), f.alumno,  f.fechaCobro,
                                 ConceptoDeRecibo(HechosDeFilas(rs, g.filas)), f.serie, f.total,
                                 TextoSemanas(semanas)};
        vivos << f;
    }
    // Rows exist, but every receipt ended cancelled, so the message differs from the one for a
    // missing folio.
    if (vivos.isEmpty()) throw FacturaRechazada(mensaje::kFolioCanceladoFactura);
    ReciboAFacturar f = vivos[ElegirUno(folio, opciones, elegir)];

    const db::Recordset rfc =
        c.query(QStringLiteral("SELECT bdnomb, bddomi, bdciud, bdrfc FROM rfc WHERE bdcred = ?"), {f.credencial});
    if (rfc.empty()) return f;
    f.rfcNombre = rfc.text(QStringLiteral("bdnomb"));
    f.rfcDomicilio = rfc.text(QStringLiteral("bddomi"));
    f.rfcCiudad = rfc.text(QStringLiteral("bdciud"));
    f.rfcRfc = rfc.text(QStringLiteral("bdrfc"));
    // A blank field is as missing as a Null one: the invoice would go out without it.
    f.rfcCompleto = !f.rfcNombre.trimmed().isEmpty() && !f.rfcDomicilio.trimmed().isEmpty() &&
                    !f.rfcCiudad.trimmed().isEmpty() && !f.rfcRfc.trimmed().isEmpty();
    return f;
}

db::Commit<std::monostate> FacturarRecibo(db::SaveTx& t, const ReciboAFacturar& r, const std::function<void()>& imprimir) {
    // The mark is written before imprimir, so a print failure throws out of the save before its
    // commit.
    const int marcadas = t.exec(tuition::SentenciaMarcarFacturado(reciboFacturado(r)));
    // Every row the lookup counted, or the receipt is no longer what was shown.
    if (marcadas != r.semanas) throw FacturaRechazada(mensaje::kReciboCambio);
    imprimir();
    // Should the answer to the commit be lost, the save's own mark is looked for.
    db::Commit<std::monostate> k =
        db::Commit<std::monostate>::known(QueRecibo(kObraFactura.nombre, r.total, r.credencial, r.folio), {});
    k.data = cashier::DatosDeRecibo(reciboFacturado(r));
    return k;
}

void ReimprimirFacturaRecibo(db::Connection& c, const ReciboAFacturar& r, const std::function<void()>& imprimir) {
    // The rows shown, all still invoiced and none cancelled since.
    const db::Statement facturadas = tuition::SentenciaFilasFacturadas(reciboFacturado(r));
    const int vigentes = c.scalar(facturadas).toInt();
    if (vigentes != r.semanas) throw FacturaRechazada(mensaje::kReciboCambio);
    imprimir();
}

cashier::Desenlace<std::monostate> Facturar(db::Connection& c, const Estacion& estacion, const ReciboAFacturar& r,
                                            const std::function<void()>& imprimir, quint64 ventana) {
    // This receipt's mark kept in doubt and found not recorded: the paper
    // printed then is void, said before this one prints.
    cashier::Obra obra{.tipo = kObraFactura,
                       .sujeto = SujetoRecibo(reciboFacturado(r)),
                       .leeAlSujeto = false,
                       .ventana = ventana,
                       .siNoEstaba = mensaje::kFacturaEnDudaNoVale};
    return cashier::GrabarObra(c, estacion, obra, [&](db::SaveTx& t) {
        // obra.tras is set only after imprimir returns, so a refused mark or a failed print leaves
        // it unset, with no paper out to be declared void.
        return FacturarRecibo(t, r, [&] {
            imprimir();
            // Its paper out: should its mark not be recorded, that paper is void.
            obra.tras = mensaje::kFacturaNoVale;
        });
    });
}

// Only the SQL text is returned; the parameters built with it are dropped.
QStringList SentenciasFacturacion() { return {filasDelFolio(1, 1).sql}; }

}  // namespace kelba::receipts
