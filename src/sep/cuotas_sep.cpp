/*
 * The SEP fee rules: the fixed table of the four areas and their folio columns, finding an area by
 * code or by programme, the statement that reads each instalment's fee, payments and debt per
 * area, reading its rows into debt rows, and spreading a typed amount over those rows. A look-up
 * runs SentenciaAdeudosSEP and reads its rows with AdeudosSEPDe. AsignarPagoSEP then checks the
 * amount against those rows in a fixed order and splits it instalment by instalment.
 * TextoRechazoPago and TextoArancel put the outcome into the operator's words.
 */
#include "sep/cuotas_sep.h"

#include "server/folios.h"

namespace kelba::sep {

QString AreaSEP::columnaFolio(int numCobro) const {
    // The name joins prefix, "sep", the instalment and suffix before server::columnaFolio is
    // applied: area "com", instalment 1 gives "bdfsep1com".
    return server::columnaFolio(QStringLiteral("%1sep%2%3").arg(QLatin1String(prefijo)).arg(numCobro).arg(QLatin1String(sufijo)));
}

const std::array<AreaSEP, 4>& areasSEP() {
    // Built once, on the first call; the order is fixed (0 com, 1 ing, 2 est, 3 che), and
    // AreaInicialSEP and AreaDelPrograma index into it.
    static const std::array<AreaSEP, 4> areas{{
        {"com", "Computacion", "bdf", "com"},
        {"ing", "Ingles", "bdf", "ing"},
        {"est", "Estilista", "Folio", "Estilista"},
        {"che", "Chef", "Folio", "Chef"},
    }};
    return areas;
}

std::optional<AreaSEP> AreaDeCodigo(const QString& codigo) {
    for (const AreaSEP& a : areasSEP())
        if (codigo.trimmed().compare(QLatin1String(a.codigo), Qt::CaseInsensitive) == 0) return a;
    return std::nullopt;
}

const AreaSEP& AreaInicialSEP() { return areasSEP()[2]; }

const AreaSEP& AreaDelPrograma(server::Programa programa) {
    switch (programa) {
    case server::Programa::Ingles: return areasSEP()[1];
    case server::Programa::Belleza: return areasSEP()[2];
    case server::Programa::Cuarto: return areasSEP()[3];
    // Computacion breaks out of the switch and, like any value not listed, gets area 0 ("com").
    case server::Programa::Computacion: break;
    }
    return areasSEP()[0];
}

QString PreguntaAreaAjena(const AreaSEP& propia, const AreaSEP& elegida, ObraArancel obra) {
    const auto nombrar = [](const AreaSEP& a) {
        return QStringLiteral("«%1» (%2)").arg(QLatin1String(a.codigo), QLatin1String(a.nombre));
    };
    // Both areas are named by code and name; the verb is "cobrarle" for ObraArancel::Cobro and
    // "justificarle" for any other work.
    return QStringLiteral("La especialidad del alumno es %1, no %2. ¿Deseas %3 el arancel de «%4» de todos modos?")
        .arg(nombrar(propia), nombrar(elegida),
             obra == ObraArancel::Cobro ? QStringLiteral("cobrarle") : QStringLiteral("justificarle"),
             QLatin1String(elegida.codigo));
}

QString TextoAreaAjenaNoGrabada(const AreaSEP& elegida, ObraArancel obra) {
    return QStringLiteral("No se %1 el arancel de «%2»: no se grabó nada.")
        .arg(obra == ObraArancel::Cobro ? QStringLiteral("cobró") : QStringLiteral("justificó"),
             QLatin1String(elegida.codigo));
}

db::Statement SentenciaAdeudosSEP(const QString& credencial, const QString& area, int modo) {
    // The single-area form is the list form with one element, so both bind their parameters the
    // same way.
    return SentenciaAdeudosSEP(credencial, QStringList{area}, modo);
}

db::Statement SentenciaAdeudosSEP(const QString& credencial, const QStringList& areas, int modo) {
    // One row per area, instalment and covered mark. The fee column is chosen
    // by instalment and mode in the statement itself; a payment whose mode or
    // cancellation flag is empty counts towards no debt.
    const QString cred = credencial.trimmed().toUpper();
    QStringList lista;
    // Parameters must follow the placeholders in order: modo twice for the fee column's CASE, one
    // trimmed lower-case code per area in the derived table, then modo and the credential for the
    // join, and the credential again for the campus subquery.
    QVariantList params{modo, modo};
    for (const QString& a : areas) {
        lista << QStringLiteral("SELECT CAST(? AS VARCHAR(3)) AS area");
        params << a.trimmed().toLower();
    }
    params << modo << cred << cred;
    // Payments are grouped by their covered mark, so one instalment can give two rows; an
    // uncovered row owes fee minus paid: fee 600, paid 200 gives Ingresado 200, Adeudo 400, Pagado
    // 0.
    return {QStringLiteral(
                "SELECT ar.area AS Area, n.num AS NumCobro, COALESCE(SUM(s.bdimp), 0) AS Ingresado, "
                "CASE WHEN COALESCE(s.pagocubierto, 0) = 0 THEN "
                "COALESCE(CASE WHEN n.num = 1 THEN (CASE WHEN ? = 0 THEN r.bdsep1erpago0 ELSE r.bdsep1erpago1 END) "
                "ELSE (CASE WHEN ? = 0 THEN r.bdsep2dopago0 ELSE r.bdsep2dopago1 END) END, 0) "
                "- COALESCE(SUM(s.bdimp), 0) ELSE 0 END AS Adeudo, "
                "COALESCE(s.pagocubierto, 0) AS Pagado "
                "FROM razon r CROSS JOIN (SELECT 1 AS num UNION ALL SELECT 2) n CROSS JOIN (%1) ar "
                "LEFT JOIN sep s ON s.bdplan = r.bdplan AND s.modo = ? AND s.bdnuco = n.num AND s.bdcanc <> 1 "
                "AND s.bdarea = ar.area AND s.bdcred = ? "
                "WHERE r.bdplan = (SELECT bdplan FROM academia WHERE bdcred = ?) "
                "GROUP BY ar.area, n.num, COALESCE(s.pagocubierto, 0), r.bdsep1erpago0, r.bdsep1erpago1, "
                "r.bdsep2dopago0, r.bdsep2dopago1 ORDER BY ar.area, n.num, COALESCE(s.pagocubierto, 0)")
                .arg(lista.join(QStringLiteral(" UNION ALL "))),
            params};
}

// Keeps every row in statement order (area, instalment, covered mark) without looking at the area
// column.
QList<AdeudoSEP> AdeudosSEPDe(db::Recordset rows) {
    QList<AdeudoSEP> out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out.push_back({int(rows.toInt(QStringLiteral("NumCobro"))), rows.money(QStringLiteral("Ingresado")),
                       rows.money(QStringLiteral("Adeudo")), rows.toInt(QStringLiteral("Pagado")) != 0});
    return out;
}

// Keeps only the rows of `area`, compared trimmed and case-insensitively, for a statement that
// read several areas at once.
QList<AdeudoSEP> AdeudosSEPDe(db::Recordset rows, const QString& area) {
    QList<AdeudoSEP> out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        if (rows.text(QStringLiteral("Area")).trimmed().compare(area.trimmed(), Qt::CaseInsensitive) == 0)
            out.push_back({int(rows.toInt(QStringLiteral("NumCobro"))), rows.money(QStringLiteral("Ingresado")),
                           rows.money(QStringLiteral("Adeudo")), rows.toInt(QStringLiteral("Pagado")) != 0});
    return out;
}

QString LineaAdeudoSEP(const QList<AdeudoSEP>& adeudos, const QString& area) {
    // Only the last row, the highest instalment, is described; no rows give an empty line.
    if (adeudos.isEmpty()) return {};
    const AdeudoSEP& u = adeudos.last();
    return QStringLiteral("PagoSEP#%1 %2--$%3--").arg(u.numCobro).arg(area.trimmed(), u.adeudo.textoPesos());
}

QString TextoRechazoPago(RechazoPago r, Money adeudo) {
    switch (r) {
        case RechazoPago::Ninguno: return {};
        case RechazoPago::SinAdeudos:
            return QStringLiteral("Consulta primero al alumno: no hay adeudos de la SEP que cobrar.");
        case RechazoPago::SinImporte: return QStringLiteral("Escribe una cantidad mayor a cero...");
        case RechazoPago::PrimerPago: return QStringLiteral("Debes liquidar el importe total del 1er pago");
        // Only this refusal uses `adeudo`; Ninguno and any value not listed give an empty text.
        case RechazoPago::MayorQueAdeudo:
            return QStringLiteral("El importe es mayor que el adeudo de la especialidad ($%1): escribe a lo más el adeudo.")
                .arg(adeudo.textoPesos());
    }
    return {};
}

// Every check and every recorded amount uses this rounded value, not the typed one.
Money ImporteCobradoSEP(Money tecleado) { return tecleado.redondeadoAPesos(); }

AsignacionSEP AsignarPagoSEP(const QList<AdeudoSEP>& adeudos, Money importe, const AreaSEP& area) {
    AsignacionSEP a;
    a.importe = ImporteCobradoSEP(importe);
    // Checks run in this order and stop at the first refusal. The open debt is summed before the
    // amount is checked, so a refusal for the amount still carries that sum.
    if (adeudos.isEmpty()) {
        a.rechazo = RechazoPago::SinAdeudos;
        return a;
    }
    for (const AdeudoSEP& f : adeudos)
        if (!f.pagado && f.adeudo > Money()) a.abierto += f.adeudo;
    if (a.importe <= Money()) {
        a.rechazo = RechazoPago::SinImporte;
        return a;
    }
    const AdeudoSEP& primero = adeudos.first();
    // The first row must be an unpaid instalment 1: it owes 600 and 500 is typed, so the payment
    // is refused.
    if (!primero.pagado && primero.numCobro == 1 && a.importe < primero.adeudo) {
        a.rechazo = RechazoPago::PrimerPago;
        return a;
    }
    // A second pass over the rows would charge an instalment twice: more than
    // the open debt is refused instead.
    if (a.importe > a.abierto) {
        a.rechazo = RechazoPago::MayorQueAdeudo;
        return a;
    }
    const QString nombre = QLatin1String(area.nombre);
    Money porAplicar = a.importe;
    // Rows owing 600 and 500 with 700 paid: instalment 1 receives 600, instalment 2 receives 100
    // and still owes 400. With 600 paid, instalment 2 still gets its lines but no partida.
    for (const AdeudoSEP& f : adeudos) {
        if (f.pagado) continue;
        // A negative debt counts as zero, so no amount is taken back from the money left to apply.
        const Money debe = f.adeudo > Money() ? f.adeudo : Money();
        const Money recibe = porAplicar < debe ? porAplicar : debe;
        porAplicar -= recibe;
        a.lineasPago << QStringLiteral("PagoSEP#%1 %2--$%3--").arg(f.numCobro).arg(nombre, recibe.textoPesos());
        a.lineasAdeudo << QStringLiteral("PagoSEP#%1 %2 Adeudas--$%3--").arg(f.numCobro).arg(nombre, (debe - recibe).textoPesos());
        if (recibe > Money()) a.partidas.push_back({f.numCobro, recibe});
    }
    return a;
}

QString TextoArancel(const QString& area, const QList<PartidaSEP>& partidas) {
    QStringList cobros;
    for (const PartidaSEP& p : partidas) {
        QStringList partes;
        // A zero instalment or zero amount drops that part; a partida with neither becomes an
        // empty string, removed below.
        if (p.numCobro != 0) partes << QString::number(p.numCobro);
        if (!p.importe.esCero()) partes << QStringLiteral("por ") + p.importe.textoMoneda();
        cobros << partes.join(QLatin1Char(' '));
    }
    cobros.removeAll(QString());
    // Two instalments at most: "1 por $600.00 y 2 por $500.00".
    const QString que = cobros.join(QStringLiteral(" y "));
    return QStringLiteral("el arancel «%1»").arg(area.trimmed().toLower()) + (que.isEmpty() ? QString() : QLatin1Char(' ') + que);
}

// Turn 0 is MAT; any other value is VES.
QString TurnoSEP(int turno) { return turno == 0 ? QStringLiteral("MAT") : QStringLiteral("VES"); }

}  // namespace kelba::sep
