#include "receipts/facturacion.h"

#include "core/formato.h"
#include "core/limites.h"
#include "students/alumno.h"
#include "tuition/cobros_tabla.h"

namespace kelba::receipts {

namespace {
bool cuentaEnFactura(const QString& come) {
    static const QStringList codigos{QStringLiteral("C"), QStringLiteral("CPCI"), QStringLiteral("ABOC"),
                                     QStringLiteral("AVAC")};
    return codigos.contains(come);
}
using tuition::kMarcaFacturado;
bool cancelado(const QString& come) {
    return come == QLatin1String("CANCEL") || come == QLatin1String("CANCCPCI");
}
}  // namespace

QString RecibosDelDia::rangoFolios() const {
    if (folios.isEmpty()) return {};
    return QStringLiteral("DEL FOLIO %1 AL FOLIO %2").arg(folios.first()).arg(folios.last());
}

QString RecibosDelDia::textoExceptuados() const {
    if (exceptuados.isEmpty() && noFacturables.isEmpty()) return {};
    QString t = QStringLiteral(" EXCEPTUANDO FOLIOS ");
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
        if (d.folios.isEmpty() || d.folios.last() != folio) d.folios << folio;
        if (!cuentaEnFactura(come)) continue;
        const qint64 marca = fact.isNull() ? 0 : fact.toLongLong();
        if (marca == 1) {
            total += db::moneyFromVariant(r.value(i, 3));
        } else if (marca > 1) {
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

ReciboAFacturar BuscarReciboAFacturar(db::Connection& c, int plantel, qint64 folio) {
    if (!CabeEnEntero(folio)) throw FacturaRechazada(mensaje::kFolioNoExisteFactura);
    const db::Statement leer = tuition::SentenciaFilasDeRecibo(plantel, folio);
    const QList<tuition::FilaCobro> filas = tuition::FilasCobroDe(c.query(leer.sql, leer.params));
    if (filas.isEmpty()) throw FacturaRechazada(mensaje::kFolioNoExisteFactura);
    if (cancelado(filas.first().bdcome.trimmed().toUpper())) throw FacturaRechazada(mensaje::kFolioCanceladoFactura);
    ReciboAFacturar f;
    f.plantel = plantel;
    f.folio = folio;
    f.credencial = filas.first().bdcred;
    f.fechaCobro = filas.first().bdfcob;
    f.clase = cashier::ClaseDeCodigo(filas.first().bdcome);
    Money total;
    for (const tuition::FilaCobro& x : filas) {
        if (x.bdcred != f.credencial || cashier::ClaseDeCodigo(x.bdcome) != f.clase) continue;
        if (x.bdfact == kMarcaFacturado) f.yaFacturado = true;
        ++f.semanas;
        total += x.bdimpc;
    }
    f.total = total;

    const QList<db::StatementResult> mas = c.batch({
        students::SentenciaNombreAlumno(f.credencial),
        {QStringLiteral("SELECT bdnomb, bddomi, bdciud, bdrfc FROM rfc WHERE bdcred = ?"), {f.credencial}},
    });
    const std::optional<students::Alumno> alumno = students::AlumnoUnido(mas[0].rows);
    f.alumno = alumno ? students::NombreCompleto(*alumno) : QString();
    const db::Recordset& rfc = mas[1].rows;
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

void FacturarRecibo(db::Connection& c, const ReciboAFacturar& r, const std::function<void()>& imprimir) {
    if (r.yaFacturado) {
        // A reprint: the rows shown, all still invoiced and none cancelled since.
        const db::Statement facturadas = tuition::SentenciaFilasFacturadas(r.plantel, r.folio, r.clase, r.credencial);
        const int vigentes = c.scalar(facturadas).toInt();
        if (vigentes != r.semanas) throw FacturaRechazada(mensaje::kReciboCambio);
        imprimir();
        return;
    }
    db::Transaction tx(c);
    const db::Statement marcar = tuition::SentenciaMarcarFacturado(r.plantel, r.folio, r.clase, r.credencial);
    const int marcadas = c.exec(marcar);
    // Every row the lookup counted, or the receipt is no longer what was shown.
    if (marcadas != r.semanas) throw FacturaRechazada(mensaje::kReciboCambio);
    imprimir();
    tx.commit();
}

}  // namespace kelba::receipts
