/*
 * Builds the statements of the weekly balance. One query counts a campus's academia events and
 * tuition rows between two dates; another pair replaces the campus's balance row for a week; a
 * third reads the week's non-voluntary drops with their counted payments. The count query's text
 * is built once and keeps how many date ranges each part holds, so SentenciaConteos can bind its
 * values in the order the placeholders appear. ConteosDe then reads the single result row by
 * column alias.
 */
#include "lifecycle/balance.h"

#include "lifecycle/pagos_contados.h"
#include "students/academia.h"

#include <QStringList>

namespace kelba::lifecycle {

namespace {

// Beauty careers are 30 to 35, in either the beauty career column or the main one.
const QString kBelleza =
    QStringLiteral("((a.bdCarrBeza >= 30 AND a.bdCarrBeza <= 35) OR (a.bdcarr >= 30 AND a.bdcarr <= 35))");
// A null chef career counts as 0, so such a student is never counted as chef.
const QString kChef = QStringLiteral("COALESCE(a.bdCarrChef, 0) >= 50");
// Computing, English and beauty all at the status of the drop.
QString bajaConEstatus(students::estatus::Codigo e) {
    QString out;
    using students::Programa;
    // Each condition carries its leading " AND ", so the result is appended after a condition
    // already written.
    for (Programa p : {Programa::Computacion, Programa::Ingles, Programa::Belleza})
        out += QStringLiteral(" AND ") + students::sqlEstatusEn(QStringLiteral("a"), p, e);
    return out;
}

// Two placeholders per range, e.g. en("a.bdfsis") gives "(a.bdfsis >= ? AND a.bdfsis <= ?)".
QString en(const QString& columna) { return QStringLiteral("(%1 >= ? AND %1 <= ?)").arg(columna); }

QString suma(const QString& condicion, const QString& alias) {
    // COALESCE turns the NULL that SUM gives over no rows into 0.
    return QStringLiteral("COALESCE(SUM(CASE WHEN %1 THEN 1 ELSE 0 END), 0) AS %2").arg(condicion, alias);
}

// The counts of the week in one statement: the academia counts (each with
// its own week range), the campus and the four dates' ranges of its filter,
// then the campus and the week of the tuition rows.
struct TextoConteos {
    QString sql;
    // One per academia sum; each sum's date range takes two values.
    int rangosAcademia = 0;
    int rangosFiltro = 0;
};

const TextoConteos& sentenciaConteos() {
    // Built once on the first call and then shared; the text never depends on the arguments.
    static const TextoConteos s = [] {
        TextoConteos out;
        QStringList academia;
        const auto contar = [&](const QString& condicion, const char* alias) {
            academia << suma(condicion, QString::fromLatin1(alias));
            ++out.rangosAcademia;
        };
        // Voluntary drops are those dated in the week with bdbajv = 1; every drop count except
        // bajasvoltodas narrows them further by status, career or both.
        const QString baja = en(QStringLiteral("a.bdfbaj")) + QStringLiteral(" AND a.bdbajv = 1");
        const QString definitivas = bajaConEstatus(students::estatus::BajaDefinitiva);
        const QString promociones = bajaConEstatus(students::estatus::BajaBeneficiarioPromocion);
        const QString cuartoDefinitiva =
            QStringLiteral(" AND ") +
            students::sqlEstatusEn(QStringLiteral("a"), students::Programa::Cuarto, students::estatus::BajaDefinitiva);
        contar(en(QStringLiteral("a.bdfsis")), "inscritos");
        contar(en(QStringLiteral("a.bdfrsi")), "reingresos");
        contar(en(QStringLiteral("a.bdfegr")), "egresados");
        contar(en(QStringLiteral("a.bdfegr")) + QStringLiteral(" AND ") + kBelleza, "egresadosbeza");
        contar(baja + definitivas, "bajasvol");
        contar(baja + definitivas + QStringLiteral(" AND ") + kBelleza, "bajasvolbeza");
        // The chef count also needs the Cuarto programme at the definitive drop.
        contar(baja + definitivas + cuartoDefinitiva + QStringLiteral(" AND ") + kChef, "bajasvolchef");
        contar(baja + promociones, "bajasvolprom");
        contar(baja + promociones + QStringLiteral(" AND ") + kBelleza, "bajasvolprombeza");
        contar(baja + promociones + QStringLiteral(" AND ") + kChef, "bajasvolpromchef");
        // Every voluntary drop of the week, whatever its statuses.
        contar(baja, "bajasvoltodas");
        // Every count needs one of the four dates in the week, so only the
        // rows with one are read (through the campus's date indexes), not
        // every student of the campus.
        QStringList fechas;
        for (const char* columna : {"a.bdfsis", "a.bdfrsi", "a.bdfegr", "a.bdfbaj"}) {
            fechas << en(QString::fromLatin1(columna));
            ++out.rangosFiltro;
        }
        // Each sub-select returns one aggregate row, so their cross join yields exactly one row.
        // Placeholders run: the academia sums' ranges, the campus, the four filter ranges, then
        // the campus and the payment-date range on the cobros side. The amount sums only 'C' rows;
        // 'JUSTIF' rows are only counted.
        out.sql = QStringLiteral("SELECT * FROM (SELECT %1 FROM academia a WHERE a.bdplan = ? AND (%5)) x, "
                                 "(SELECT %2, COALESCE(SUM(CASE WHEN k.bdcome = 'C' THEN k.bdimpc ELSE 0 END), 0) AS importe, "
                                 "%3 FROM cobros k WHERE k.bdplan = ? AND %4 AND k.bdcome IN ('C', 'JUSTIF')) y")
                      .arg(academia.join(QStringLiteral(", ")),
                           suma(QStringLiteral("k.bdcome = 'C'"), QStringLiteral("colegiaturas")),
                           suma(QStringLiteral("k.bdcome = 'JUSTIF'"), QStringLiteral("justificadas")),
                           en(QStringLiteral("k.bdfcob")), fechas.join(QStringLiteral(" OR ")));
        return out;
    }();
    return s;
}

}  // namespace

QString SentenciaConteosSemana() { return sentenciaConteos().sql; }

db::Statement SentenciaConteos(int plantel, const QDate& inicio, const QDate& fin) {
    const TextoConteos& s = sentenciaConteos();
    QVariantList valores;
    for (int i = 0; i < s.rangosAcademia; ++i) valores << inicio << fin;
    valores << plantel;
    for (int i = 0; i < s.rangosFiltro; ++i) valores << inicio << fin;
    // E.g. with 11 sums and 4 filter dates: 22 values, the campus, 8 values, the campus and 2
    // values, 34 in all.
    valores << plantel << inicio << fin;
    return {s.sql, valores};
}

ConteosSemana ConteosDe(const db::Recordset& rs) {
    ConteosSemana out;
    // An empty result leaves every count at its default.
    if (rs.empty()) return out;
    const auto n = [&rs](const char* col) { return int(rs.toInt(QString::fromLatin1(col))); };
    out.inscritos = n("inscritos");
    out.reingresos = n("reingresos");
    out.egresados = n("egresados");
    out.egresadosBeza = n("egresadosbeza");
    out.bajasVol = n("bajasvol");
    out.bajasVolBeza = n("bajasvolbeza");
    out.bajasVolChef = n("bajasvolchef");
    out.bajasVolProm = n("bajasvolprom");
    out.bajasVolPromBeza = n("bajasvolprombeza");
    out.bajasVolPromChef = n("bajasvolpromchef");
    out.bajasVolTodas = n("bajasvoltodas");
    out.colegiaturas = n("colegiaturas");
    out.importe = Money::centavos(rs.centavos(QStringLiteral("importe")));
    out.justificadas = n("justificadas");
    return out;
}

QList<db::Statement> SentenciasFilaBalance(const FilaBalance& fila) {
    // The delete removes the campus's row for that year and week before the insert, so running
    // both in order leaves one row for the week.
    QList<db::Statement> out{{QStringLiteral("DELETE FROM balance WHERE bdplan = ? AND bdavig = ? AND bdsema = ?"),
                              {fila.bdplan, fila.bdavig, fila.bdsema}}};
    out << SentenciasInsercion(QStringLiteral("balance"), FilaBalance::columnas(), {fila.valores()});
    return out;
}

namespace {
// bdbajv <> 1 takes the non-voluntary drops; a NULL bdbajv matches neither this nor = 1.
const QString kFiltroBajas = QStringLiteral("a.bdplan = ? AND a.bdfbaj >= ? AND a.bdfbaj <= ? AND a.bdbajv <> 1");
}  // namespace

db::Statement SentenciaBajasAnterior(int plantel, const QDate& inicio, const QDate& fin) {
    // The drops of the week with their students' counted payments.
    return {ConsultaUltimosPagos(PagosContados::Anterior, kFiltroBajas, false), {plantel, inicio, fin}};
}

BajasSemana BajasDe(const db::Recordset& r) {
    BajasSemana out;
    for (const AlumnoMantenimiento& a : AlumnosDe(r)) {
        // Each drop lands in exactly one of the two counts, decided by CuentaEnDeudaAnterior on
        // its payment.
        if (CuentaEnDeudaAnterior(a.pago))
            ++out.conPagos;
        else
            ++out.otras;
    }
    return out;
}

}  // namespace kelba::lifecycle
