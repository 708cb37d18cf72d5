#include "lifecycle/mantenimiento.h"

#include "lifecycle/balance.h"
#include "lifecycle/pagos_contados.h"
#include "server/schema.h"

namespace kelba::lifecycle {

namespace {

// The campus's active students; and, when the week is run again, those this
// week's earlier run dropped (its detail rows name them, and their drop date
// is in the week; a voluntary withdrawal is never taken for one), so that the
// replaced rows count them again instead of losing them. The week's detail
// rows are read once (not per student), so a rerun costs what a run does.
const QString kFiltroSemanal = QStringLiteral(
    "a.bdplan = ? AND ((a.bdscom <> 3 AND a.bdscom <> 4 AND a.bdscom <> 7) OR (a.bdscom = 4 AND COALESCE(a.bdbajv, 0) = 0 "
    "AND a.bdfbaj >= ? AND a.bdfbaj <= ? AND a.bdcred IN (SELECT d.Credencial FROM BalanceDetallado d "
    "WHERE d.Plantel = ? AND d.AnioSemana = ? AND d.Semana = ?)))");

const QString kSinPagos = QStringLiteral(
    "UPDATE academia SET bdStatChef = 4, bdscom = 4, bdsing = 4, bdStatBeza = 4, bdfbaj = ? WHERE bdcred IN ");
const QString kReinicioComputacion = QStringLiteral("UPDATE academia SET bdhcom = 1, bdmodu = 1000 WHERE bdcred IN ");
const QString kReinicioBelleza = QStringLiteral("UPDATE academia SET bdHBeza = 1, bdModBeza = 1 WHERE bdcred IN ");
// A drop for debt keeps its date, as every other drop does.
const QString kBajaAdeudo = QStringLiteral(
    "UPDATE academia SET bdbajv = 0, bdStatChef = 4, bdscom = 4, bdsing = 4, bdStatBeza = 4, bdfbaj = ? "
    "WHERE bdcred IN ");

const QStringList kColumnasDetalle{QStringLiteral("Credencial"), QStringLiteral("Carrera"),
                                   QStringLiteral("SemanasAdeudo"), QStringLiteral("Plantel"),
                                   QStringLiteral("Semana"), QStringLiteral("AnioSemana")};

}  // namespace

EntradaMantenimiento LeerEntradaMantenimiento(db::Connection& c, const QDate& d, QString* error) {
    EntradaMantenimiento e;
    e.semana.fecha = d;
    e.semana.anio = d.year();
    const int y = d.year();
    const QStringList existentes =
        c.existingTables({server::calendarTable(y), server::calendarTable(y + 1), server::calendarTable(y - 1)});
    const auto existe = [&](int anio) {
        const QString t = server::calendarTable(anio);
        return !t.isEmpty() && existentes.contains(t.toLower());
    };
    // Every input in one flight: the week in the year's calendar and in the
    // next one's, the threshold, the active campuses, the previous year's
    // last week, and how many students each campus has.
    QList<db::Statement> lecturas;
    const auto semanaEn = [&](int anio) {
        lecturas.push_back({QStringLiteral("SELECT bdsema, bdfini, bdffin FROM %1 WHERE bdfini <= ? AND bdffin >= ? "
                                           "ORDER BY bdsema")
                                .arg(server::calendarTable(anio)),
                            {d, d}});
        return lecturas.size() - 1;
    };
    const qsizetype enAnio = existe(y) ? semanaEn(y) : -1;
    const qsizetype enSiguiente = existe(y + 1) ? semanaEn(y + 1) : -1;
    const qsizetype umbral = lecturas.size();
    lecturas.push_back({QStringLiteral("SELECT bdsemb FROM parametros ORDER BY id"), {}});
    const qsizetype activos = lecturas.size();
    lecturas.push_back({QStringLiteral("SELECT bdplan FROM razon WHERE bdActivo = 1 AND bdplan <> 0 ORDER BY bdplan"), {}});
    const qsizetype alumnos = lecturas.size();
    lecturas.push_back({QStringLiteral("SELECT a.bdplan, COUNT(*) FROM academia a "
                                       "WHERE a.bdscom <> 3 AND a.bdscom <> 4 AND a.bdscom <> 7 GROUP BY a.bdplan"),
                        {}});
    qsizetype anterior = -1;
    if (existe(y - 1)) {
        anterior = lecturas.size();
        lecturas.push_back(
            {QStringLiteral("SELECT MAX(bdsema) AS ultSemAnioAnt FROM %1").arg(server::calendarTable(y - 1)), {}});
    }
    const QList<db::StatementResult> r = c.batch(lecturas);

    const db::Recordset* semana = nullptr;
    for (qsizetype i : {enAnio, enSiguiente})
        if (!semana && i >= 0 && !r[i].rows.empty()) semana = &r[i].rows;
    if (!semana) {
        if (error)
            *error = QStringLiteral("No existe en los calendarios %1 y %2 la semana del %3; no se realizó el mantenimiento.")
                         .arg(y)
                         .arg(y + 1)
                         .arg(d.toString(QStringLiteral("dd/MM/yyyy")));
        return e;
    }
    e.semana.semana = int(semana->toInt(QStringLiteral("bdsema")));
    e.semana.inicio = semana->date(QStringLiteral("bdfini"));
    e.semana.fin = semana->date(QStringLiteral("bdffin"));
    // A missing or empty threshold keeps the school's usual three weeks.
    const db::Recordset& p = r[umbral].rows;
    if (!p.empty() && !p.isNull(QStringLiteral("bdsemb"))) e.umbral = int(p.toInt(QStringLiteral("bdsemb")));
    for (const auto& fila : r[activos].rows.rows()) e.planteles << fila.value(0).toInt();
    for (const auto& fila : r[alumnos].rows.rows()) e.alumnosPorPlantel.insert(fila.value(0).toInt(), fila.value(1).toInt());
    // The previous year's last week; 52 when that year has no calendar.
    if (anterior >= 0 && !r[anterior].rows.empty()) {
        const QVariant u = r[anterior].rows.field(0);
        if (!u.isNull() && u.toInt() > 0) e.ultimaSemanaAnioAnterior = u.toInt();
    }
    return e;
}

DecisionPlantel EvaluarPlantel(int plantel, const QList<AlumnoMantenimiento>& alumnos, const EntradaMantenimiento& e) {
    DecisionPlantel d;
    d.fila.bdplan = plantel;
    d.fila.bdsema = e.semana.semana;
    d.fila.bdavig = e.semana.anio;
    for (const AlumnoMantenimiento& a : alumnos) {
        if (a.pago.n == 0) {
            d.sinPagos << a.bdcred;
            continue;
        }
        const std::optional<int> adeudo = SemanasAdeudadas(a.pago, plantel, e.semana, e.ultimaSemanaAnioAnterior);
        // A last payment without a year says nothing of the weeks owed.
        if (!adeudo) continue;
        const int A = *adeudo;
        const Programa programa = ClasificarPrograma(a.bdfalt, a.registro, a.pago, a.bdcarr, a.bdCarrBeza);
        if (programa != Programa::Ninguno) {
            d.detalle.push_back({a.bdcred, int(programa), A, plantel, e.semana.semana, e.semana.anio});
            SumarAlumno(d.fila, programa, A);
        }
        if (EnBandaReinicio(A, e.umbral)) {
            if (a.bdpcom == 1) d.reinicioComputacion << a.bdcred;
            if (a.bdProfBeza == 1) d.reinicioBelleza << a.bdcred;
        }
        if (BajaPorAdeudo(A, e.umbral, a.pago)) {
            d.bajasAdeudo << a.bdcred;
            ++d.fila.bdbad2;
        }
    }
    return d;
}

bool ResumenMantenimiento::completo() const {
    if (!error.isEmpty()) return false;
    for (const ResultadoPlantel& p : planteles)
        if (!p.realizado) return false;
    return true;
}

QString ResumenMantenimiento::textoFallas() const {
    if (!error.isEmpty()) return error;
    QStringList lineas;
    for (const ResultadoPlantel& p : planteles)
        if (!p.realizado) lineas << QStringLiteral("Plantel %1: %2").arg(p.plantel).arg(p.error);
    if (lineas.isEmpty()) return {};
    return QStringLiteral("El mantenimiento no se realizó en estos planteles, que quedaron como estaban:\n") +
           lineas.join(QLatin1Char('\n')) + QStringLiteral("\nLos demás planteles quedaron procesados.");
}

ResumenMantenimiento CorrerMantenimiento(db::Connection& c, const QDate& d, const AvisoProgreso& aviso) {
    ResumenMantenimiento out;
    try {
        out.entrada = LeerEntradaMantenimiento(c, d, &out.error);
        if (!out.error.isEmpty()) return out;
    } catch (const std::exception& ex) {
        out.error = QStringLiteral("No se pudo iniciar el mantenimiento; no se grabó nada: ") + QString::fromStdString(ex.what());
        return out;
    }
    const EntradaMantenimiento& e = out.entrada;
    ProgresoMantenimiento prog;
    prog.planteles = e.planteles.size();
    for (int p : e.planteles) prog.alumnosTotal += e.alumnosPorPlantel.value(p);
    if (aviso) aviso(prog);

    // Each campus in three round trips: its students, its writes with the
    // week's counts, and the balance row with the commit.
    for (int plantel : e.planteles) {
        ResultadoPlantel r;
        r.plantel = plantel;
        ++prog.indice;
        prog.plantel = plantel;
        const int hechos = prog.alumnosHechos;
        try {
            db::Transaction tx(c);
            const QList<AlumnoMantenimiento> alumnos =
                LeerAlumnos(c, PagosContados::Semanal, kFiltroSemanal,
                            {plantel, e.semana.inicio, e.semana.fin, plantel, e.semana.anio, e.semana.semana}, true);
            r.alumnos = alumnos.size();
            DecisionPlantel dec = EvaluarPlantel(plantel, alumnos, e);
            // A second run of the same week replaces the first one's rows.
            QList<db::Statement> escrituras{
                {QStringLiteral("DELETE FROM BalanceDetallado WHERE Plantel = ? AND AnioSemana = ? AND Semana = ?"),
                 {plantel, e.semana.anio, e.semana.semana}}};
            escrituras << SentenciasInsercion(QStringLiteral("BalanceDetallado"), kColumnasDetalle, dec.detalle);
            escrituras << SentenciasPorCredenciales(kSinPagos, {d}, dec.sinPagos);
            escrituras << SentenciasPorCredenciales(kReinicioComputacion, {}, dec.reinicioComputacion);
            escrituras << SentenciasPorCredenciales(kReinicioBelleza, {}, dec.reinicioBelleza);
            escrituras << SentenciasPorCredenciales(kBajaAdeudo, {d}, dec.bajasAdeudo);
            escrituras << SentenciaConteos(plantel, e.semana.inicio, e.semana.fin);
            const QList<db::StatementResult> hecho = c.batch(escrituras);
            AplicarConteos(dec.fila, ConteosDe(hecho.last().rows));
            prog.alumnosHechos = hechos + r.alumnos;
            if (aviso) aviso(prog);
            tx.commitWith(SentenciasFilaBalance(dec.fila));
            r.realizado = true;
            r.fila = dec.fila;
            r.bajasSinPagos = dec.sinPagos.size();
            r.bajasAdeudo = dec.bajasAdeudo.size();
        } catch (const std::exception& ex) {
            r.error = QString::fromStdString(ex.what());
            // The next step of the progress counts this campus's students as passed.
            prog.alumnosHechos = hechos + e.alumnosPorPlantel.value(plantel);
        }
        out.planteles << r;
    }
    return out;
}

QStringList SentenciasMantenimiento() {
    QStringList out;
    out << ConsultaUltimosPagos(PagosContados::Semanal, kFiltroSemanal, true);
    out << ConsultaUltimosPagos(PagosContados::Anterior, QStringLiteral("a.bdscom <> 4 AND a.bdscom <> 7"), false);
    for (const QString& s : {kSinPagos, kReinicioComputacion, kReinicioBelleza, kBajaAdeudo})
        out << s + QStringLiteral("(?, ?)");
    out << QStringLiteral("INSERT INTO BalanceDetallado (%1) VALUES (?, ?, ?, ?, ?, ?)")
               .arg(kColumnasDetalle.join(QStringLiteral(", ")));
    QStringList marcas;
    for (int i = 0; i < FilaBalance::columnas().size(); ++i) marcas << QStringLiteral("?");
    out << SentenciaConteosSemana();
    out << QStringLiteral("INSERT INTO balance (%1) VALUES (%2)")
               .arg(FilaBalance::columnas().join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    return out;
}

}  // namespace kelba::lifecycle
