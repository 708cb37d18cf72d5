/*
 * Builds SQL conditions that pick the cobros rows of one receipt, groups rows read by a folio into
 * receipts, and turns a receipt into JSON and back. CondicionFolio gives the campus, folio and
 * optional type and kind, and CondicionRecibo narrows it by series and student. RecibosDeFilas
 * builds ReciboCobros values from rows read under a CondicionFolio, and these bind back into
 * CondicionRecibo to reach the same rows. Column names take the alias when one is given.
 */
#include "cashier/recibo_cobros.h"

#include "cashier/codigos.h"

#include <algorithm>

namespace kelba::cashier {

namespace {
// Alias "c" gives "c.bdplan", and an empty alias gives the bare "bdplan".
QString columna(const QString& alias, const char* nombre) {
    return alias.isEmpty() ? QString::fromLatin1(nombre) : alias + QLatin1Char('.') + QLatin1String(nombre);
}
}  // namespace

ClaseRecibo ClaseDeCodigo(const QString& bdcome) {
    // Codes are trimmed and upper-cased, so " cpci " is a first payment. Any other code, including
    // an empty one, is Colegiatura.
    const QString k = bdcome.trimmed().toUpper();
    return k == codigo::CPCI || k == codigo::CANCCPCI ? ClaseRecibo::PrimerPago : ClaseRecibo::Colegiatura;
}

QString sqlClaseRecibo(ClaseRecibo clase, const QString& alias) {
    // The codes are the kit's own constants, never a typed value.
    const QString primerPago = QStringLiteral("('%1', '%2')").arg(codigo::CPCI, codigo::CANCCPCI);
    // The codes are spliced as literals, so the condition adds no parameter. A row with NULL
    // bdcome fails this IN and falls to Colegiatura.
    if (clase == ClaseRecibo::PrimerPago) return columna(alias, "bdcome") + QStringLiteral(" IN ") + primerPago;
    // A row without a code is no first payment's, as ClaseDeCodigo says.
    return QStringLiteral("COALESCE(%1, '') NOT IN ").arg(columna(alias, "bdcome")) + primerPago;
}

QString sqlSerieRecibo(const QString& alias) {
    // NULL (a row stored before) and '' both name no series.
    return QStringLiteral("COALESCE(%1, '')").arg(columna(alias, "bdserie"));
}

db::Statement CondicionFolio(int plantel, qint64 folio, std::optional<int> tipoFolio,
                             std::optional<ClaseRecibo> clase, const QString& alias) {
    // The placeholders are plantel and then folio, matching the order of params. A folio type
    // appends its placeholder and value after them.
    db::Statement s{columna(alias, "bdplan") + QStringLiteral(" = ? AND ") + columna(alias, "bdfoli") +
                        QStringLiteral(" = ?"),
                    {plantel, folio}};
    if (tipoFolio) {
        s.sql += QStringLiteral(" AND ") + columna(alias, "bdtipo") + QStringLiteral(" = ?");
        s.params << *tipoFolio;
    }
    if (clase) s.sql += QStringLiteral(" AND ") + sqlClaseRecibo(*clase, alias);
    return s;
}

db::Statement CondicionRecibo(const ReciboCobros& r, const QString& alias) {
    db::Statement s = CondicionFolio(r.plantel, r.folio, r.tipoFolio, r.clase, alias);
    // The series and student values go after the folio's values in the same order. Through
    // COALESCE, a row with NULL series matches an empty serie.
    s.sql += QStringLiteral(" AND ") + sqlSerieRecibo(alias) + QStringLiteral(" = ? AND ") + columna(alias, "bdcred") +
             QStringLiteral(" = ?");
    s.params << r.serie << r.credencial;
    return s;
}

QList<FilasDeRecibo> RecibosDeFilas(int plantel, qint64 folio, const db::Recordset& filas, bool conTipo) {
    // Columns are found by name, so their order in the recordset does not matter.
    const int serie = filas.indexOf(QStringLiteral("bdserie"));
    const int cred = filas.indexOf(QStringLiteral("bdcred"));
    const int tipo = filas.indexOf(QStringLiteral("bdtipo"));
    const int come = filas.indexOf(QStringLiteral("bdcome"));
    QList<FilasDeRecibo> out;
    for (int i = 0; i < filas.recordCount(); ++i) {
        ReciboCobros r;
        r.plantel = plantel;
        r.folio = folio;
        // Without conTipo, tipoFolio stays empty, so rows of different folio types merge into one
        // receipt.
        if (conTipo) r.tipoFolio = int(filas.value(i, tipo).toLongLong());
        r.clase = ClaseDeCodigo(filas.value(i, come).toString());
        r.serie = filas.value(i, serie).toString().trimmed();
        // As stored: the statements bind it back to find the same rows.
        r.credencial = filas.value(i, cred).toString();
        // The search is linear and each receipt keeps the place of its first row. For rows A, B, A
        // this gives A with [0, 2] and B with [1].
        auto suyo = std::find_if(out.begin(), out.end(), [&](const FilasDeRecibo& f) { return f.recibo == r; });
        if (suyo == out.end()) {
            out << FilasDeRecibo{r, {i}};
        } else {
            suyo->filas << i;
        }
    }
    return out;
}

QJsonObject DatosDeRecibo(const ReciboCobros& r) {
    QJsonObject o{{QStringLiteral("plantel"), r.plantel},
                  {QStringLiteral("folio"), QString::number(r.folio)},
                  {QStringLiteral("clase"), r.clase == ClaseRecibo::PrimerPago ? QStringLiteral("primer-pago")
                                                                               : QStringLiteral("colegiatura")},
                  {QStringLiteral("serie"), r.serie},
                  {QStringLiteral("credencial"), r.credencial}};
    if (r.tipoFolio) o.insert(QStringLiteral("tipoFolio"), *r.tipoFolio);
    return o;
}

std::optional<ReciboCobros> ReciboDeDatos(const QJsonObject& d) {
    ReciboCobros r;
    bool folio = false;
    r.folio = d.value(QStringLiteral("folio")).toString().toLongLong(&folio);
    const QString clase = d.value(QStringLiteral("clase")).toString();
    // The whole object is refused unless plantel is a number, the folio parses as a positive
    // integer, the kind is one of the two names, and serie and credencial are strings, which may
    // be empty.
    if (!d.value(QStringLiteral("plantel")).isDouble() || !folio || r.folio <= 0 ||
        (clase != QLatin1String("primer-pago") && clase != QLatin1String("colegiatura")) ||
        !d.value(QStringLiteral("serie")).isString() || !d.value(QStringLiteral("credencial")).isString())
        return std::nullopt;
    r.plantel = d.value(QStringLiteral("plantel")).toInt();
    r.clase = clase == QLatin1String("primer-pago") ? ClaseRecibo::PrimerPago : ClaseRecibo::Colegiatura;
    r.serie = d.value(QStringLiteral("serie")).toString();
    r.credencial = d.value(QStringLiteral("credencial")).toString();
    // A missing tipoFolio leaves it unset, but one that is present and not a number refuses the
    // whole object.
    if (d.contains(QStringLiteral("tipoFolio"))) {
        if (!d.value(QStringLiteral("tipoFolio")).isDouble()) return std::nullopt;
        r.tipoFolio = d.value(QStringLiteral("tipoFolio")).toInt();
    }
    return r;
}

}  // namespace kelba::cashier
