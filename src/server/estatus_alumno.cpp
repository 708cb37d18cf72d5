/*
 * Turns student status codes into query text for the four programme status columns of academia:
 * SQL filters, report formula conditions and the code lists handed to reports. filtroEstatus and
 * formulaEstatusEn both expand a Conjunto through codigos() and name the column through
 * columnaEstatus, so the same set yields matching SQL and formula tests. It also builds subqueries
 * for a group teacher's name or title from personal, and the catalogue of status names.
 */
#include "server/estatus_alumno.h"

#include "server/marca_factura.h"

#include <QStringList>

namespace kelba::server {

namespace {

// A set of one code is compared with "=" or "<>", as the statements always
// wrote it; a longer one with IN, which both backends read as the same
// comparisons joined. The codes are the statement's own integers.
QString filtroEstatus(const QString& alias, Programa p, estatus::Conjunto c, bool dentro) {
    // With an alias the column is qualified: alias "a" with Programa::Ingles gives a.bdsing.
    const QString columna = alias.isEmpty() ? columnaEstatus(p) : alias + QLatin1Char('.') + columnaEstatus(p);
    QStringList codigos;
    for (estatus::Codigo x : c.codigos()) codigos << QString::number(int(x));
    // A one-code set gives "bdscom = n" (or "<>" when dentro is false); two codes give "bdscom IN
    // (x, y)" or NOT IN.
    if (codigos.size() == 1) {
        const QString comparacion = dentro ? QStringLiteral("=") : QStringLiteral("<>");
        return QStringLiteral("%1 %2 %3").arg(columna, comparacion, codigos.first());
    }
    return QStringLiteral("%1 %2 (%3)").arg(columna, dentro ? QStringLiteral("IN") : QStringLiteral("NOT IN"),
                                            codigos.join(QStringLiteral(", ")));
}

// A column of the staff's row of the teacher `columna` names, `sinProfesor`
// (an SQL value) for the teacher that stands for none.
QString deProfesor(const QString& columna, const QString& dato, const QString& sinProfesor, const QString& plantel) {
    const QString dePlantel = plantel.isEmpty() ? QString() : QStringLiteral(" AND pp.bdplan = ") + plantel;
    // kSinGrupo is answered with sinProfesor before any lookup; otherwise a scalar subquery reads
    // the column from personal, restricted to the campus when plantel is given, and yields NULL
    // when no row matches.
    return QStringLiteral("CASE WHEN %1 = %2 THEN %3 ELSE (SELECT pp.%4 FROM personal pp WHERE pp.bdno = %1%5) END")
        .arg(columna, QString::number(kSinGrupo), sinProfesor, dato, dePlantel);
}

}  // namespace

QString sqlNombreProfesor(const QString& columna, const QString& plantel) {
    // The placeholder name is wrapped in single quotes to become an SQL literal.
    return deProfesor(columna, QStringLiteral("bdnomb"), QLatin1Char('\'') + kSinProfesor + QLatin1Char('\''), plantel);
}

QString sqlTituloProfesor(const QString& columna) {
    return deProfesor(columna, QStringLiteral("bdtitu"), QStringLiteral("NULL"), {});
}

QString columnaEstatus(Programa p) {
    switch (p) {
    case Programa::Computacion: return QStringLiteral("bdscom");
    case Programa::Ingles: return QStringLiteral("bdsing");
    case Programa::Belleza: return QStringLiteral("bdStatBeza");
    case Programa::Cuarto: return QStringLiteral("bdStatChef");
    }
    // Reached only for a value outside the four cases, which then gets an empty column name.
    return {};
}

QList<estatus::EntradaCatalogo> estatus::catalogo() {
    return {{Inicio, kNombreInicio},
            {Alta, kNombreAlta},
            {BajaBeneficiarioPromocion, "BAJA ALUMNO BENEFICIARIO PROMOCIÓN"},
            {BajaDefinitiva, "BAJA DEFINITIVA"},
            {Suspendido, "SUSPENDIDO"},
            {BajaTemporal, "BAJA TEMPORAL"},
            {Egresado, "EGRESADO"}};
}

QList<estatus::Codigo> estatus::Conjunto::codigos() const {
    QList<Codigo> out;
    // Codes are scanned from 0 to 31, so the list comes out in ascending order and nothing above
    // 31 is listed.
    for (int i = 0; i < 32; ++i)
        if (contiene(i)) out << static_cast<Codigo>(i);
    return out;
}

QString sqlEstatusEn(const QString& alias, Programa p, estatus::Conjunto c) { return filtroEstatus(alias, p, c, true); }

QString sqlEstatusFueraDe(const QString& alias, Programa p, estatus::Conjunto c) {
    return filtroEstatus(alias, p, c, false);
}

QString formulaEstatusEn(Programa p, estatus::Conjunto c) {
    QStringList cada;
    for (estatus::Codigo x : c.codigos()) cada << QStringLiteral("{academia.%1}=%2").arg(columnaEstatus(p)).arg(int(x));
    // One code gives a bare test; several are joined with "or" inside parentheses so the result
    // combines with other terms as a single condition.
    return cada.size() == 1 ? cada.first() : QLatin1Char('(') + cada.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

report::CodeSets ConjuntosParaReportes() {
    using namespace estatus;
    const std::pair<const char*, Conjunto> conjuntos[] = {
        {"kInscritos", kInscritos}, {"kActivos", kActivos}, {"kBajas", kBajas},
        {"kEgresados", kEgresados}, {"kFuera", kFuera},     {"kTerminados", kTerminados},
    };
    report::CodeSets out;
    // Each key is "estatus." plus the constant's name, such as "estatus.kActivos", mapped to its
    // codes in ascending order.
    for (const auto& [nombre, c] : conjuntos) {
        QList<int> codigos;
        for (Codigo x : c.codigos()) codigos << int(x);
        out.insert(QStringLiteral("estatus.") + QLatin1String(nombre), codigos);
    }
    // The invoice-mark sets then go into the same map.
    factura::agregarConjuntosParaReportes(out);
    return out;
}

QString sqlEstatusAsignables(estatus::Asignables a) {
    // Compares bdstat as text against status names, not codes: SalvoInicio keeps every row whose
    // name is not the Inicio name, and any other value keeps only rows named Alta.
    return a == estatus::Asignables::SalvoInicio
               ? QStringLiteral("bdstat <> '%1'").arg(QLatin1String(estatus::kNombreInicio))
               : QStringLiteral("bdstat = '%1'").arg(QLatin1String(estatus::kNombreAlta));
}

}  // namespace kelba::server
