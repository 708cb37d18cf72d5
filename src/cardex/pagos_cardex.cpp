/*
 * Turns a student's tuition rows into the payment figures of the cardexes. MovimientosDe maps the
 * rows of SentenciaMovimientos by column name, and PrimerPagoLiquidadoDe reads the count of
 * SentenciaPrimerPagoLiquidado. ResumirPagos folds both into counts and a first and last week.
 * LeerPersona joins that summary to the student's own row. Movement codes are compared without
 * regard to case throughout.
 */
#include "cardex/pagos_cardex.h"

#include "cashier/codigos.h"
#include "grades/calificaciones.h"

#include <algorithm>

namespace kelba::cardex {

namespace {

bool es(const QString& codigo, const QString& cual) { return codigo.compare(cual, Qt::CaseInsensitive) == 0; }

bool cancelado(const QString& codigo) {
    return es(codigo, cashier::codigo::CANCEL) || es(codigo, cashier::codigo::CANCCPCI);
}

// Year, then week; a Null sorts before any number, as the server sorted it.
bool antes(const MovimientoCobro& a, const MovimientoCobro& b) {
    // The has_value flag leads each pair, so a Null year or week (false, 0) sorts before any
    // present value. For example, a row with a Null year comes before one with year 1, whatever
    // their weeks.
    const auto clave = [](const MovimientoCobro& m) {
        return std::pair(std::pair(m.anio.has_value(), m.anio.value_or(0)),
                         std::pair(m.semana.has_value(), m.semana.value_or(0)));
    };
    return clave(a) < clave(b);
}

}  // namespace

ResumenPagos ResumirPagos(const QList<MovimientoCobro>& movimientos, bool primerPagoLiquidado) {
    ResumenPagos r;
    const MovimientoCobro* primero = nullptr;
    const MovimientoCobro* ultimo = nullptr;
    for (const MovimientoCobro& m : movimientos) {
        // Trimmed so that " C " matches "C". A code that is blank after trimming is skipped like a
        // cancellation.
        const QString codigo = m.codigo.trimmed();
        if (codigo.isEmpty() || cancelado(codigo)) continue;
        // The strict comparison keeps the first of equal rows as primero. The negated one lets the
        // last of equal rows become ultimo.
        if (!primero || antes(m, *primero)) primero = &m;
        if (!ultimo || !antes(m, *ultimo)) ultimo = &m;
        // CPCI rows still set the first and last week but add nothing to pagadas. A JUSTIF row
        // adds to both pagadas and justificadas.
        if (!es(codigo, cashier::codigo::CPCI)) ++r.pagadas;
        if (es(codigo, cashier::codigo::JUSTIF)) ++r.justificadas;
        if (es(codigo, cashier::codigo::C) || es(codigo, cashier::codigo::CRA)) ++r.cargos;
    }
    // Only the week is kept; the year served only for ordering.
    if (primero) r.primeraSemana = primero->semana;
    if (ultimo) r.ultimaSemana = ultimo->semana;
    // A settled first payment adds to the counts but never to the weeks.
    if (primerPagoLiquidado) {
        ++r.pagadas;
        ++r.cargos;
    }
    return r;
}

db::Statement SentenciaMovimientos(const QString& credencial) {
    return {QStringLiteral("SELECT bdcome, bdspag, bdavig FROM cobros WHERE bdcred = ?"), {credencial}};
}

db::Statement SentenciaPrimerPagoLiquidado(const QString& credencial) {
    return {QStringLiteral("SELECT COUNT(*) AS liquidados FROM PrimerPago WHERE CredAlum = ? AND bolPagado = 1"),
            {credencial}};
}

QList<MovimientoCobro> MovimientosDe(const db::Recordset& filas) {
    QList<MovimientoCobro> out;
    const int codigo = filas.indexOf(QStringLiteral("bdcome"));
    const int semana = filas.indexOf(QStringLiteral("bdspag"));
    const int anio = filas.indexOf(QStringLiteral("bdavig"));
    // A non-numeric value becomes 0 through QVariant::toInt, not nullopt.
    const auto entero = [](const QVariant& v) { return v.isNull() ? std::nullopt : std::optional<int>(v.toInt()); };
    for (int i = 0; i < filas.recordCount(); ++i)
        out.push_back({filas.value(i, codigo).toString(), entero(filas.value(i, semana)), entero(filas.value(i, anio))});
    return out;
}

// An empty result reads as not settled. Otherwise the first column holds the COUNT.
bool PrimerPagoLiquidadoDe(const db::Recordset& filas) { return !filas.empty() && filas.value(0, 0).toInt() > 0; }

void LeerPersona(PersonaCardex& p, const db::Recordset& a, const db::Recordset& movimientos,
                 const db::Recordset& primerPago) {
    // Only the credential is trimmed; the address and telephone are kept as read.
    p.credencial = a.text(QStringLiteral("bdcred")).trimmed();
    p.nombre = grades::NombreGrado(a.text(QStringLiteral("bdapat")), a.text(QStringLiteral("bdamat")),
                                   a.text(QStringLiteral("bdnomb")));
    p.domicilio = a.text(QStringLiteral("bddomi"));
    p.telefono = a.text(QStringLiteral("bdtele"));
    p.pagos = ResumirPagos(MovimientosDe(movimientos), PrimerPagoLiquidadoDe(primerPago));
}

}  // namespace kelba::cardex
