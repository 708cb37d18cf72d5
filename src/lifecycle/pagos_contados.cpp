#include "lifecycle/pagos_contados.h"

#include <algorithm>

namespace kelba::lifecycle {

namespace {
// Values bound per statement: well below the limits of both backends.
constexpr qsizetype kValoresPorSentencia = 3000;
}  // namespace

QString SubconsultaPagoContado(PagosContados cuales, const QString& credencial, bool anterior) {
    const QString excluidos = cuales == PagosContados::Semanal
                                  ? QStringLiteral("p.bdspag <> 53 AND p.bdcome NOT IN ('ABOC', 'CANCEL', 'CANCCPCI')")
                                  : QStringLiteral("p.bdcome NOT IN ('CANCEL', 'CANCCPCI')");
    // The last rows by year and week; a row without a year comes before
    // every year, and rows of one week follow the order of recording. Each
    // student's two last rows are found through the index of his payments
    // (a few index entries per student, never his whole history).
    return QStringLiteral("(SELECT p.id FROM cobros p WHERE p.bdcred = %1 AND %2 "
                          "ORDER BY p.bdavig DESC NULLS LAST, p.bdspag DESC, p.id DESC LIMIT 1%3)")
        .arg(credencial, excluidos, anterior ? QStringLiteral(" OFFSET 1") : QString());
}

QString ConsultaUltimosPagos(PagosContados cuales, const QString& filtro, bool registros, bool conSemanaAnterior) {
    // The campus's registers are read once, not probed three times per
    // student: with thousands of students a campus, the probes cost more
    // than the rest of the student's row.
    const QString registro =
        registros ? QStringLiteral(
                        "CASE WHEN a.bdcred IN (SELECT r.bdcred FROM presentados r WHERE r.bdplan = ?) THEN 1 "
                        "WHEN a.bdcred IN (SELECT r.bdcred FROM presentadosBeza r WHERE r.bdplan = ?) THEN 2 "
                        "WHEN a.bdcred IN (SELECT r.bdcred FROM presentadosChef r WHERE r.bdplan = ?) THEN 3 "
                        "ELSE 0 END")
                  : QStringLiteral("0");
    const QString cred = QStringLiteral("a.bdcred");
    // A monthly payer's career is of a programme of type 2; the careers are
    // read once for the whole statement, never once per student.
    return QStringLiteral(
               "WITH x AS MATERIALIZED (SELECT a.bdcred, a.bdplan, a.bdfalt, a.bdcarr, a.bdCarrBeza, a.bdpcom, a.bdProfBeza, "
               "%1 AS ultimo, %2 AS anterior, %3 AS registro, "
               "CASE WHEN a.bdcarr IN (SELECT ca.bdno FROM carreras ca WHERE ca.bdtipo = 2) THEN 1 ELSE 0 END AS mensual "
               "FROM academia a WHERE %4) "
               "SELECT x.bdcred, x.bdplan, x.bdfalt, x.bdcarr, x.bdCarrBeza, x.bdpcom, x.bdProfBeza, "
               "CASE WHEN x.ultimo IS NULL THEN 0 WHEN x.anterior IS NULL THEN 1 ELSE 2 END AS n, "
               "l.bdspag AS wl, l.bdavig AS yl, l.bdcome AS cl, l.bdfVigencia AS vig, %5 AS wp, x.registro, "
               "x.ultimo, x.anterior, x.mensual "
               "FROM x LEFT JOIN cobros l ON l.id = x.ultimo %6"
               "ORDER BY x.bdcred")
        .arg(SubconsultaPagoContado(cuales, cred, false), SubconsultaPagoContado(cuales, cred, true), registro, filtro,
             conSemanaAnterior ? QStringLiteral("pr.bdspag") : QStringLiteral("CAST(NULL AS INTEGER)"),
             conSemanaAnterior ? QStringLiteral("LEFT JOIN cobros pr ON pr.id = x.anterior ") : QString());
}

QList<AlumnoMantenimiento> LeerAlumnos(db::Connection& c, PagosContados cuales, const QString& filtro,
                                      const QVariantList& parametros, bool registros) {
    return AlumnosDe(c.query(ConsultaUltimosPagos(cuales, filtro, registros), parametros));
}

QList<AlumnoMantenimiento> AlumnosDe(const db::Recordset& r) {
    // Columns by position: the rows of a whole school go through here.
    enum {
        kCred, kPlan, kFalt, kCarr, kCarrBeza, kPcom, kProfBeza, kN, kWl, kYl, kCl, kVig, kWp, kRegistro, kUltimo, kAnterior,
        kMensual
    };
    QList<AlumnoMantenimiento> out;
    out.reserve(r.recordCount());
    for (const auto& fila : r.rows()) {
        AlumnoMantenimiento a;
        a.bdcred = fila[kCred].toString().trimmed();
        a.bdplan = fila[kPlan].toInt();
        a.bdfalt = fila[kFalt].isNull() ? QDate() : fila[kFalt].toDate();
        a.bdcarr = fila[kCarr].toInt();
        a.bdCarrBeza = fila[kCarrBeza].toInt();
        a.bdpcom = fila[kPcom].toInt();
        a.bdProfBeza = fila[kProfBeza].toInt();
        switch (fila[kRegistro].toInt()) {
        case 1: a.registro = Registro::Computacion; break;
        case 2: a.registro = Registro::Belleza; break;
        case 3: a.registro = Registro::Chef; break;
        default: a.registro = Registro::Ninguno; break;
        }
        a.idUltimo = fila[kUltimo].toLongLong();
        a.idAnterior = fila[kAnterior].toLongLong();
        a.mensual = fila[kMensual].toInt() != 0;
        UltimoPago& p = a.pago;
        p.n = fila[kN].toInt();
        if (p.n > 0) {
            p.semana = fila[kWl].toInt();
            if (!fila[kYl].isNull()) p.anio = fila[kYl].toInt();
            p.codigo = fila[kCl].toString().trimmed();
            p.vigencia = fila[kVig].isNull() ? QDate() : fila[kVig].toDate();
            p.semanaAnterior = fila[kWp].isNull() ? p.semana : fila[kWp].toInt();
        }
        out.push_back(std::move(a));
    }
    return out;
}

QList<db::Statement> SentenciasInsercion(const QString& tabla, const QStringList& columnas,
                                         const QList<QVariantList>& filas, std::source_location donde) {
    QList<db::Statement> out;
    if (columnas.isEmpty()) return out;
    const qsizetype porSentencia = std::max<qsizetype>(1, kValoresPorSentencia / columnas.size());
    QStringList marcasFila;
    for (qsizetype i = 0; i < columnas.size(); ++i) marcasFila << QStringLiteral("?");
    const QString marca = QLatin1Char('(') + marcasFila.join(QLatin1Char(',')) + QLatin1Char(')');
    const QString cabeza = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(tabla, columnas.join(QStringLiteral(", ")));
    for (qsizetype desde = 0; desde < filas.size(); desde += porSentencia) {
        const qsizetype hasta = std::min(filas.size(), desde + porSentencia);
        QStringList marcas;
        QVariantList valores;
        for (qsizetype i = desde; i < hasta; ++i) {
            marcas << marca;
            valores << filas[i];
        }
        out.push_back({cabeza + marcas.join(QLatin1Char(',')), valores, false, donde});
    }
    return out;
}

}  // namespace kelba::lifecycle
