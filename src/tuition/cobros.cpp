#include "tuition/cobros.h"

#include "cashier/datos_obra.h"
#include "core/limites.h"
#include "server/folios.h"
#include "server/schema.h"
#include "students/programa_alumno.h"
#include "tuition/cargo_semanas.h"
#include "tuition/situacion.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace kelba::tuition {

namespace {

QString claveCobros(const QString& credencial) { return credencial.trimmed().toUpper(); }

}  // namespace

QString vacacionesUnidas() {
    QStringList partes;
    for (const QString& codigo : {QStringLiteral("LV"), QStringLiteral("DOS"), QStringLiteral("GOS"), QString()})
        partes << QStringLiteral("SELECT '%1' AS cod, bdanov, bd1vac, bd2vac, VacSemSanta FROM %2")
                      .arg(codigo, server::vacationTable(codigo));
    return partes.join(QStringLiteral(" UNION ALL "));
}

namespace {

QString consultaCabecera() {
    // The status and the schedule of the student's own programme.
    const QString estatus = students::sqlColumnaDelPrograma(&students::ColumnasPrograma::estatus);
    const QString horario = students::sqlColumnaDelPrograma(&students::ColumnasPrograma::horario);
    return QStringLiteral(
               "SELECT a.bdplan, al.bdapat, al.bdamat, al.bdnomb, "
               "CASE WHEN ca.bdtipo = 2 THEN 2 ELSE 1 END AS PeriodoPagoId, a.bdfalt, "
               "COALESCE(es.bdstat, '') AS bdstat, COALESCE(%1, 0) AS IDStatus, "
               "COALESCE(a.bdcole, 0) AS bdcole, COALESCE(a.bdcolevac, a.bdcole, 0) AS bdcolevac, a.bdInscrip, "
               "COALESCE(a.bdgere, '') AS bdgere, COALESCE(h.bdhora, '') AS bdhora, COALESCE(a.bdhvac, '') AS bdhvac, "
               "p.bdspag AS Uspag, p.bdavig AS Uavig, p.bdcome AS Ucome, p.bdfcob AS Ufcob, "
               "COALESCE(tp.n, 0) AS TotalSPag, pp.bolPagado AS Pagado, COALESCE(pp.IdPrimerPago, 0) AS IdPrimerPago, "
               "COALESCE(ic.bdspag, 0) AS ICspag, COALESCE(ic.bdavig, 0) AS ICavig, v.vss, v.vs1, v.vs2 "
               "FROM academia a "
               "INNER JOIN alumnos al ON al.bdcred = a.bdcred "
               "LEFT JOIN carreras ca ON ca.bdno = a.bdcarr "
               "LEFT JOIN estatus es ON es.bdno = %1 "
               "LEFT JOIN horarios h ON h.bdno = %2 "
               // Paid weeks: one row per week, described by its latest movement.
               "LEFT JOIN (SELECT bdspag, bdavig, bdcome, bdfcob, ROW_NUMBER() OVER (PARTITION BY bdavig, bdspag "
               "ORDER BY CASE WHEN bdfcob IS NULL THEN 1 ELSE 0 END, bdfcob DESC, "
               "CASE WHEN bdhcob IS NULL THEN 1 ELSE 0 END, bdhcob DESC, id DESC) AS n "
               "FROM cobros WHERE bdcred = ? AND COALESCE(bdcome, '') NOT IN ('ABOC', 'CANCEL', 'CANCCPCI')) p "
               "ON p.n = 1 "
               "LEFT JOIN (SELECT COUNT(*) AS n FROM cobros WHERE bdcred = ? AND bdcome IN ('C', 'CRA')) tp ON 1 = 1 "
               "LEFT JOIN (SELECT IdPrimerPago, bolPagado FROM PrimerPago WHERE CredAlum = ? "
               "ORDER BY IdPrimerPago DESC LIMIT 1) pp ON 1 = 1 "
               "LEFT JOIN (SELECT bdspag, bdavig FROM cobros WHERE bdcred = ? AND bdcome IN ('CPCI', 'CANCCPCI') "
               "ORDER BY bdavig DESC, bdspag DESC LIMIT 1) ic ON 1 = 1 "
               // The three vacation weeks of the year: which two count is known
               // from the week's configuration, read in the same flight.
               "LEFT JOIN (SELECT u.cod, u.VacSemSanta AS vss, u.bd1vac AS vs1, u.bd2vac AS vs2 "
               "FROM (%3) u WHERE u.bdanov = CAST(? AS INTEGER)) v ON v.cod = UPPER(TRIM(COALESCE(a.bdhvac, ''))) "
               "WHERE a.bdcred = ? "
               "ORDER BY p.bdavig DESC, p.bdspag DESC")
        .arg(estatus, horario, vacacionesUnidas());
}

// The columns of the header in the order callers know them.
const QStringList& columnasCabecera() {
    static const QStringList c{
        QStringLiteral("bdplan"),    QStringLiteral("bdapat"),    QStringLiteral("bdamat"),
        QStringLiteral("bdnomb"),    QStringLiteral("PeriodoPagoId"), QStringLiteral("bdfalt"),
        QStringLiteral("bdstat"),    QStringLiteral("IDStatus"),  QStringLiteral("bdcole"),
        QStringLiteral("bdcolevac"), QStringLiteral("bdInscrip"), QStringLiteral("bdgere"),
        QStringLiteral("bdhora"),    QStringLiteral("bdhvac"),    QStringLiteral("Uspag"),
        QStringLiteral("Uavig"),     QStringLiteral("Ucome"),     QStringLiteral("Ufcob"),
        QStringLiteral("TotalSPag"), QStringLiteral("Vac1"),      QStringLiteral("Vac2"),
        QStringLiteral("Pagado"),    QStringLiteral("IdPrimerPago"), QStringLiteral("ICspag"),
        QStringLiteral("ICavig"),    QStringLiteral("bd1vac"),    QStringLiteral("bd2vac"),
    };
    return c;
}

}  // namespace

int InicioClases(qint64 icSpag, qint64 icAvig) {
    return icSpag > 0 && icAvig > 0 ? int(icAvig * 100 + icSpag) : 0;
}

db::Statement SentenciaCabeceraCobros(const QString& credencial, int anioVacaciones) {
    const QString cred = claveCobros(credencial);
    return {consultaCabecera(), {cred, cred, cred, cred, anioVacaciones, cred}};
}

db::Recordset CabeceraCobros(db::Connection& c, const QString& credencial, const VacacionesCabecera& vac) {
    const db::Statement s = SentenciaCabeceraCobros(credencial, vac.anio);
    return CabeceraDe(c.query(s.sql, s.params), vac);
}

db::Recordset CabeceraDe(db::Recordset r, const VacacionesCabecera& vac) {
    if (r.empty()) return db::Recordset(columnasCabecera(), {});

    // The paid weeks, from every row: whether a vacation week is paid is read from them.
    QList<SemanaPagada> pagadas;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        if (!r.isNull(QStringLiteral("Uspag")))
            pagadas.push_back({int(r.toInt(QStringLiteral("Uspag"))), int(r.toInt(QStringLiteral("Uavig"))), QString(), QDate()});
    const ReglasSituacion reglas = ReglasSituacion::cajero();
    // His first week is that of his first payment: a vacation before it is
    // not his to pay.
    r.moveFirst();
    const int inicio = InicioClases(r.toInt(QStringLiteral("ICspag")), r.toInt(QStringLiteral("ICavig")));
    auto noPagada = [&](const QVariant& semana) -> QString {
        if (semana.isNull()) return QString();
        const int s = semana.toInt();
        if (antesDelInicio(anioDeVacacion(vac.anio, s, reglas), s, inicio)) return QString();
        return vacacionRegistrada(pagadas, vac.anio, s, vac.anioHoy, vac.semanaHoy, reglas) ? QString()
                                                                                            : QStringLiteral("NOT");
    };

    QVector<QVector<QVariant>> filas;
    const QStringList& columnas = columnasCabecera();
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        QVector<QVariant> fila;
        fila.reserve(columnas.size());
        for (const QString& col : columnas) fila << (r.hasField(col) ? r.field(col) : QVariant());
        auto poner = [&](const QString& col, const QVariant& v) { fila[columnas.indexOf(col)] = v; };
        auto valor = [&](const QString& col) { return fila[columnas.indexOf(col)]; };
        // With one vacation week configured it is the Easter week, both times.
        const bool santa = vac.numSemVac == 1;
        poner(QStringLiteral("bd1vac"), r.field(santa ? QStringLiteral("vss") : QStringLiteral("vs1")));
        poner(QStringLiteral("bd2vac"), r.field(santa ? QStringLiteral("vss") : QStringLiteral("vs2")));
        if (valor(QStringLiteral("Uspag")).isNull()) {
            // No paid week: the week before the first payment's week, or the
            // start of the enrolment year.
            const int icSemana = valor(QStringLiteral("ICspag")).toInt();
            const int icAnio = valor(QStringLiteral("ICavig")).toInt();
            const QDate alta = r.date(QStringLiteral("bdfalt"));
            const bool conPrimerPago = icSemana > 0 && icAnio > 0;
            poner(QStringLiteral("Uspag"), conPrimerPago ? icSemana - 1 : 0);
            poner(QStringLiteral("Uavig"), conPrimerPago ? icAnio : (alta.isValid() ? alta.year() : 0));
            poner(QStringLiteral("Ucome"), QString());
            poner(QStringLiteral("Ufcob"), alta.isValid() ? QVariant(alta) : QVariant());
        }
        const QVariant pagado = valor(QStringLiteral("Pagado"));
        poner(QStringLiteral("Pagado"), pagado.isNull() ? QVariant() : QVariant(pagado.toInt() != 0));
        if (vac.anio > 0) {
            poner(QStringLiteral("Vac1"), noPagada(valor(QStringLiteral("bd1vac"))));
            poner(QStringLiteral("Vac2"), noPagada(valor(QStringLiteral("bd2vac"))));
        } else {
            poner(QStringLiteral("Vac1"), QString());
            poner(QStringLiteral("Vac2"), QString());
        }
        filas << fila;
    }
    return db::Recordset(columnas, filas);
}

// ---- the save --------------------------------------------------------------

db::Commit<CobroGrabado> GrabarCobros(db::SaveTx& t, int plantel, int tipoFolio, const QList<FilaCobro>& filas,
                                      const std::optional<CierreAbonos>& cierre, const std::function<void(qint64)>& dentro,
                                      const std::optional<cashier::PagosAlumno>& visto) {
    const db::Connection& c = t.connection();
    if (filas.isEmpty()) throw CobroRechazado(QStringLiteral("No hay semanas que grabar; no se grabó el cobro."));
    const QString columna = server::columnaFolioTipo(tipoFolio);
    if (tipoFolio < 0 || server::columnaFolio(columna).isEmpty())
        throw CobroRechazado(
            QStringLiteral("No existe la serie de folios del tipo %1; no se grabó el cobro.").arg(tipoFolio));
    // The students the rows name, in the order of the rows, each with his weeks.
    QStringList alumnos;
    QHash<QString, QList<cashier::SemanaNueva>> semanas;
    for (const FilaCobro& f : filas) {
        const QString cred = claveCobros(f.bdcred);
        for (const auto& defecto : {DefectoTexto(QStringLiteral("Credencial"), cred, 9),
                                    DefectoTexto(QStringLiteral("Movimiento"), f.bdcome.trimmed(), 10),
                                    DefectoImporteNoNegativo(QStringLiteral("Importe"), f.bdimpc)})
            if (defecto) throw CobroRechazado(*defecto);
        if (!alumnos.contains(cred)) alumnos << cred;
        semanas[cred] << cashier::SemanaNueva{f.bdavig, f.bdspag, f.bdcome.trimmed()};
    }
    if (cierre && alumnos.size() > 1)
        throw CobroRechazado(QStringLiteral("El cobro lleva filas de varios alumnos; no se pueden cerrar sus abonos."));
    // What the look-up saw is of the student charged, or of none.
    if (visto && !alumnos.contains(claveCobros(visto->credencial()))) throw cashier::PagoRechazado(cashier::kMovimientoEnOtraCaja);

    // One flight: each student held and read again (the guard), the counter,
    // the rows under the folio just taken (read back inside the transaction)
    // and the closing of the open instalments. The guard judges when the
    // flight is back (a credential of no student is refused there); a refusal
    // rolls all of it back, the folio included. The students are held in the
    // order of their credentials, so that two charges of the same students
    // never hold them in opposite orders.
    std::sort(alumnos.begin(), alumnos.end());
    QList<db::Statement> sentencias;
    for (const QString& cred : alumnos) sentencias << cashier::SentenciasPagos(c, cred, cashier::Bloqueo::Alumno);
    // The receipt's student's rows of these weeks as they stand before it
    // writes: should its answer be lost and it prove not recorded, only
    // rows written since are a work done since.
    const QString delRecibo = claveCobros(filas.first().bdcred);
    QList<std::pair<int, int>> suyas;
    for (const FilaCobro& f : filas)
        if (claveCobros(f.bdcred) == delRecibo) suyas.push_back({f.bdavig, f.bdspag});
    const int iPrevias = int(sentencias.size());
    sentencias << SentenciaFilasDeSemanas(delRecibo, suyas);
    const int iFolio = int(sentencias.size());
    sentencias << server::sentenciaSiguienteFolio(c, plantel, columna);
    const FolioDelVuelo delVuelo{columna, plantel};
    QList<FilaCobro> escritas;
    escritas.reserve(filas.size());
    for (FilaCobro f : filas) {
        f.bdcome = f.bdcome.trimmed();
        f.bdcred = claveCobros(f.bdcred);
        f.bdplan = plantel;
        escritas << f;
    }
    const Money importe = ImporteFilas(escritas);
    sentencias << SentenciasInsertarCobros(escritas, delVuelo);
    if (cierre) sentencias << SentenciaCerrarAbonos(alumnos.first(), cierre->codigo.trimmed(), delVuelo);
    const QList<db::StatementResult> r = t.batch(sentencias);
    for (int i = 0; i < alumnos.size(); ++i) {
        const QString& cred = alumnos[i];
        const std::optional<cashier::PagosAlumno> suyo =
            visto && claveCobros(visto->credencial()) == cred ? visto : std::nullopt;
        cashier::ExigirPagos(cashier::PagosDe(cred, r, 2 * i), semanas.value(cred), suyo);
    }
    const qint64 folio = server::folioTomado(r.value(iFolio));
    if (dentro) dentro(folio);
    // Should the answer to the commit be lost, its mark is looked for; a doubt
    // settled later asks whether the receipt still stands (its data).
    const CobroGrabado grabado{folio, importe};
    db::Commit<CobroGrabado> k = db::Commit<CobroGrabado>::known(
        QStringLiteral("el cobro de %1 del alumno %2").arg(importe.textoMoneda(), escritas.first().bdcred), grabado, {},
        QString::number(folio));
    k.data = cashier::DatosDeRecibo(
        {plantel, folio, tipoFolio, cashier::ClaseRecibo::Colegiatura, columna, escritas.first().bdcred});
    // Its weeks: found not recorded, the same weeks paid since are said so.
    AnotarSemanasCobradas(k.data, escritas);
    cashier::AnotarPrevias(k.data, r.value(iPrevias).rows);
    // What it charged: found recorded, what the books hold then is said.
    k.data.insert(cashier::datos::kImporte, cashier::datos::dinero(importe));
    return k;
}

Money ImporteFilas(const QList<FilaCobro>& filas) {
    Money importe;
    for (const FilaCobro& f : filas) importe += f.bdimpc;
    return importe;
}

QString TrabajoCobro(const QList<FilaCobro>& filas) {
    QStringList semanas;
    for (const FilaCobro& f : filas)
        semanas << QStringLiteral("%1-%2 %3").arg(f.bdavig).arg(f.bdspag).arg(f.bdcome.trimmed().toUpper());
    return semanas.join(QStringLiteral(", ")) + QStringLiteral(" por ") + ImporteFilas(filas).decimal();
}

QString TextoTrabajoCobro(const QList<FilaCobro>& filas, bool mensual, bool abono) {
    QList<SemanaEscrita> semanas;
    for (const FilaCobro& f : filas) semanas << SemanaEscrita{f.bdspag, f.bdavig};
    return (abono ? QStringLiteral("un abono a ") : QString()) + TextoSemanas(semanas, mensual) + QStringLiteral(" por ") +
           ImporteFilas(filas).textoMoneda();
}

// ---- instalments at lookup time --------------------------------------------

namespace {
QString sqlAbonosAbiertos() {
    return QStringLiteral("SELECT id, bdfoli, bdimpc, bdserie FROM cobros "
                          "WHERE bdcome = ? AND bddesc IS NULL AND bdcred = ? "
                          "ORDER BY CASE WHEN bdfcob IS NULL THEN 1 ELSE 0 END, bdfcob DESC, "
                          "CASE WHEN bdhcob IS NULL THEN 1 ELSE 0 END, bdhcob DESC, id DESC");
}

// The sum of the open instalments read.
Money sumaAbonos(const db::Recordset& r) {
    Money s;
    for (int i = 0; i < r.recordCount(); ++i) s += db::moneyFromVariant(r.value(i, 2));
    return s;
}
}  // namespace

db::Statement ConsultaAbonosAbiertos(const QString& credencial, const QString& codigo) {
    return {sqlAbonosAbiertos(), {codigo.trimmed(), claveCobros(credencial)}};
}

RevisionAbonos RevisarAbonos(db::Connection& c, const QString& credencial, const QString& codigoAbono,
                             Money colegiatura, const std::optional<db::Recordset>& leidos) {
    const QString cred = claveCobros(credencial);
    const QString cod = codigoAbono.trimmed();
    const db::Recordset r = leidos ? *leidos : c.query(sqlAbonosAbiertos(), {cod, cred});
    RevisionAbonos out;
    out.abonado = sumaAbonos(r);
    out.alcanzan = !r.empty() && out.abonado >= colegiatura;
    return out;
}

db::Commit<RevisionAbonos> CerrarAbonos(db::SaveTx& t, const QString& credencial, const QString& codigoAbono,
                                        Money colegiatura) {
    const QString cred = claveCobros(credencial);
    const QString cod = codigoAbono.trimmed();
    // Read again under the transaction: another workstation may have closed them meanwhile.
    const db::Recordset r = t.query(sqlAbonosAbiertos() + t.connection().forUpdate(), {cod, cred});
    RevisionAbonos out;
    out.abonado = sumaAbonos(r);
    out.alcanzan = !r.empty() && out.abonado >= colegiatura;
    QString que = QStringLiteral("la revisión de los abonos del alumno %1").arg(cred);
    QString folio;
    QJsonObject datos;
    if (out.alcanzan) {
        const qint64 idUltimo = r.value(0, 0).toLongLong();
        const qint64 ultimo = r.value(0, 1).toLongLong();
        // The latest instalment's receipt closes the others: its series goes with its folio.
        const QString serie = r.value(0, 3).toString();
        for (const db::Statement& s :
             {SentenciaCerrarAbonos(cred, cod, ultimo, serie), SentenciaCambiarMovimiento(idUltimo, codigo::C)})
            t.exec(s);
        out.cerrados = true;
        que = QStringLiteral("el cierre de los abonos de %1 del alumno %2").arg(out.abonado.textoMoneda(), cred);
        folio = QString::number(ultimo);
        datos = DatosCierreAbonos(cred, idUltimo, ultimo, serie);
    }
    // Traced either way: found closed meanwhile, only the mark is committed.
    db::Commit<RevisionAbonos> k = db::Commit<RevisionAbonos>::known(que, out, {}, folio);
    k.data = datos;
    return k;
}

}  // namespace kelba::tuition
