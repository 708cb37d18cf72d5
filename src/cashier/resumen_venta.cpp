/*
 * Writes a walk-in sale's summary (time, amount, cash, cashier) into its save's data and reads it
 * back as one line of words. The repeat question's wording is chosen by whether the kind's counter
 * is a sale or a deposit. TextoEsLaMisma puts that summary line into the question. CajeroDeDatos
 * finds the cashier under the save's own key first, then inside the summary.
 */
#include "cashier/resumen_venta.h"

#include "cashier/datos_obra.h"
#include "session/textos_duda.h"

namespace kelba::cashier {

QJsonObject ResumenEnDatos(const ResumenVenta& r, const QDateTime& cuando) {
    // Amounts are kept as decimal text so that Money::parse in ResumenDeDatos reads them back
    // exactly.
    return {{QStringLiteral("hora"), datos::hora(cuando.time())},
            {QStringLiteral("importe"), r.importe.decimal()},
            {QStringLiteral("efectivo"), r.efectivo.decimal()},
            {QStringLiteral("cajero"), r.cajero}};
}

QString ResumenDeDatos(const QJsonObject& d, TipoObra::Mostrador mostrador) {
    // A save without a summary yields an empty object here, so every part below is skipped and the
    // result is empty.
    const QJsonObject r = d.value(kClaveResumen).toObject();
    QStringList partes;
    if (const std::optional<QTime> h = datos::hora(r, QStringLiteral("hora")))
        partes << QStringLiteral("a las %1").arg(h->toString(QStringLiteral("HH:mm")));
    if (const std::optional<Money> m = Money::parse(r.value(QStringLiteral("importe")).toString()))
        partes << QStringLiteral("por %1").arg(m->textoMoneda());
    // Zero cash is left out: an amount of $85.00 with no cash received reads only "…, por $85.00".
    if (const std::optional<Money> m = Money::parse(r.value(QStringLiteral("efectivo")).toString()); m && !m->esCero())
        partes << QStringLiteral("con %1 de efectivo recibido").arg(m->textoMoneda());
    // A blank or whitespace-only cashier adds no part, so the line ends at the last part that was
    // present.
    if (const std::optional<QString> c = datos::texto(r, QStringLiteral("cajero")); c && !c->trimmed().isEmpty())
        partes << (mostrador == TipoObra::Mostrador::Deposito ? QStringLiteral("y lo registró %1")
                                                               : QStringLiteral("y la cobró %1"))
                      .arg(c->trimmed());
    return partes.join(QStringLiteral(", "));
}

QString TextoEsLaMisma(const TipoObra& tipo, const QString& que, const QString& folio, const QJsonObject& datos) {
    const QString resumen = ResumenDeDatos(datos, tipo.mostrador);
    return tipo.mostrador == TipoObra::Mostrador::Deposito ? dudas::TextoEsElMismoDeposito(que, folio, resumen)
                                                           : dudas::TextoEsLaMismaVenta(que, folio, resumen);
}

QString TextoLaMismaNoSeGraboAhora(const TipoObra& tipo, const QString& folio) {
    return tipo.mostrador == TipoObra::Mostrador::Deposito ? dudas::TextoMismoDepositoNoSeGraboAhora(folio)
                                                           : dudas::TextoMismaVentaNoSeGraboAhora(folio);
}

QString TextoAhoraSeGrabaLaOtra(const TipoObra& tipo) {
    return tipo.mostrador == TipoObra::Mostrador::Deposito ? dudas::TextoAhoraSeGrabaOtroDeposito()
                                                           : dudas::TextoAhoraSeGrabaLaDeOtroCliente(tipo.nombre);
}

QString CajeroDeDatos(const QJsonObject& datos) {
    if (const std::optional<QString> c = datos::texto(datos, kClaveCajero); c && !c->trimmed().isEmpty())
        return c->trimmed();
    // Used when the save has no usable top-level cashier; if the summary has none either, the
    // result is empty.
    return datos::texto(datos.value(kClaveResumen).toObject(), QStringLiteral("cajero")).value_or(QString()).trimmed();
}

}  // namespace kelba::cashier
