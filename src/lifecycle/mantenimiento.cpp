#include "lifecycle/mantenimiento.h"

#include "lifecycle/balance.h"
#include "lifecycle/pagos_contados.h"
#include "platform/db/marks.h"
#include "server/candado.h"
#include "server/schema.h"
#include "students/academia.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QSysInfo>
#include <optional>

namespace kelba::lifecycle {

const QString kMantenimientoEnCurso = QStringLiteral("El mantenimiento de la semana ya se está ejecutando en otra estación");

namespace {

// The pass's students go by their computing status: still studying (the
// pass leaves out those that left), or dropped for good by the pass itself.
QString estatusComputacion(const QString& alias, bool dentro, students::estatus::Conjunto c) {
    return dentro ? students::sqlEstatusEn(alias, students::Programa::Computacion, c)
                  : students::sqlEstatusFueraDe(alias, students::Programa::Computacion, c);
}
const QString kEstudiando = estatusComputacion(QStringLiteral("a"), false, students::estatus::kFuera);
const QString kDadoDeBajaPorElPase =
    estatusComputacion(QStringLiteral("a"), true, students::estatus::BajaDefinitiva) +
    QStringLiteral(" AND COALESCE(a.bdbajv, %1) = %1").arg(int(students::tipo_baja::PorAdeudo));
// The students the pass evaluates, per campus (the progress's measure), and
// those the week's earlier runs dropped, per campus and week.
const QString kAlumnosPorPlantel =
    QStringLiteral("SELECT a.bdplan, COUNT(*) FROM academia a WHERE %1 GROUP BY a.bdplan").arg(kEstudiando);
const QString kBajasDeCorridas = QStringLiteral("SELECT b.Plantel, b.Semana, COUNT(*) FROM BajasMantenimiento b "
                                                "JOIN academia a ON a.bdcred = b.Credencial AND a.bdplan = b.Plantel "
                                                "WHERE b.AnioSemana = ? AND %1 GROUP BY b.Plantel, b.Semana")
                                     .arg(kDadoDeBajaPorElPase);

// The campus's active students; and, when the week is run again, those this
// week's earlier run dropped (the week's drops and detail rows name them, and
// their drop date is in the week; a voluntary withdrawal is never taken for
// one), so that the replaced rows count them again instead of losing them.
// Only the students dropped in the week reach the week's rows, each through
// their keys' indexes: a list of the week's rows made once per campus cost
// about as much as a tenth of the campus's read on a rerun.
const QString kFiltroSemanal =
    QStringLiteral("a.bdplan = ? AND ((%1) OR (%2 "
                   "AND a.bdfbaj >= ? AND a.bdfbaj <= ? AND (EXISTS (SELECT 1 FROM BalanceDetallado d "
                   "WHERE d.Plantel = ? AND d.AnioSemana = ? AND d.Semana = ? AND d.Credencial = a.bdcred) "
                   "OR EXISTS (SELECT 1 FROM BajasMantenimiento b "
                   "WHERE b.Plantel = ? AND b.AnioSemana = ? AND b.Semana = ? AND b.Credencial = a.bdcred))))")
        .arg(kEstudiando, kDadoDeBajaPorElPase);

const QStringList kColumnasDetalle{QStringLiteral("Credencial"), QStringLiteral("Carrera"),
                                   QStringLiteral("SemanasAdeudo"), QStringLiteral("Plantel"),
                                   QStringLiteral("Semana"), QStringLiteral("AnioSemana")};
const QStringList kColumnasBajas{QStringLiteral("Plantel"), QStringLiteral("AnioSemana"), QStringLiteral("Semana"),
                                 QStringLiteral("Credencial"), QStringLiteral("Motivo")};
const QList<db::SqlType> kTiposDetalle{db::SqlType::Text,    db::SqlType::Integer, db::SqlType::Integer,
                                       db::SqlType::Integer, db::SqlType::Integer, db::SqlType::Integer};
const QList<db::SqlType> kTiposBajas{db::SqlType::Integer, db::SqlType::Integer, db::SqlType::Integer,
                                     db::SqlType::Text, db::SqlType::Integer};
enum MotivoBaja { kMotivoSinPagos = 1, kMotivoAdeudo = 2 };

// A drop rests on what the evaluation read: the student's two last counted
// payments (their rows) and a status the pass selects. The drop is written
// only while both still hold, so that a payment recorded or a withdrawal made
// between the read and the write keeps the student as he is (and the campus
// is read again). `alumnos` as (credential, last payment's id, the one
// before's id); ids of 0 are none.
QString grupoBajas(qsizetype filas) {
    QStringList marcas;
    for (qsizetype i = 0; i < filas; ++i) marcas << QStringLiteral("(?, CAST(? AS BIGINT), CAST(? AS BIGINT))");
    const QString cred = QStringLiteral("v.column1");
    return QStringLiteral("(SELECT v.column1 FROM (VALUES %1) v WHERE COALESCE(v.column2, 0) = COALESCE(%2, 0) "
                          "AND COALESCE(v.column3, 0) = COALESCE(%3, 0)) "
                          "AND (%4 OR (%5 AND COALESCE(bdbajv, %6) = %6))")
        .arg(marcas.join(QStringLiteral(", ")), SubconsultaPagoContado(PagosContados::Semanal, cred, false),
             SubconsultaPagoContado(PagosContados::Semanal, cred, true),
             estatusComputacion(QString(), false, students::estatus::kFuera),
             estatusComputacion(QString(), true, students::estatus::BajaDefinitiva),
             QString::number(students::tipo_baja::PorAdeudo));
}

// The week's detail rows as the evaluation gave them. A second run of the
// week leaves the rows that did not change as they are: the rows of students
// it no longer evaluates go, the rest are added or updated in place, so the
// week ends with exactly the rows given, whatever it held before.
db::Statement SentenciaDetalleSobrante(const db::Connection& c, const QVariantList& semana,
                                       const QList<QVariantList>& detalle) {
    QList<QVariantList> credenciales;
    credenciales.reserve(detalle.size());
    for (const QVariantList& fila : detalle) credenciales.push_back({fila.value(0)});
    const QList<db::SqlType> tipo{db::SqlType::Text};
    return {QStringLiteral("DELETE FROM BalanceDetallado WHERE Plantel = ? AND AnioSemana = ? AND Semana = ? "
                           "AND Credencial NOT IN (SELECT e.c1 FROM %1)")
                .arg(c.rowsSource(tipo, QStringLiteral("e"))),
            semana + c.rowsValues(tipo, credenciales)};
}

db::Statement SentenciaDetalle(const db::Connection& c, const QVariantList& semana, const QList<QVariantList>& detalle) {
    // The rows the week already holds as given are left out before the
    // conflict clause, which would lock (and so write) each of them even
    // when it changes nothing: a rerun touches only the rows that change.
    // The week is bound, so each row is looked for in the week's range of
    // the unique index. (A WHERE is needed anyway: SQLite reads ON CONFLICT
    // after a SELECT's FROM only so.)
    return {QStringLiteral("INSERT INTO BalanceDetallado (%1) SELECT v.c1, v.c2, v.c3, v.c4, v.c5, v.c6 FROM %2 "
                           "WHERE NOT EXISTS (SELECT 1 FROM BalanceDetallado d WHERE d.Plantel = ? AND d.AnioSemana = ? "
                           "AND d.Semana = ? AND d.Credencial = v.c1 AND d.Carrera = v.c2 AND d.SemanasAdeudo = v.c3) "
                           "ON CONFLICT (Plantel, AnioSemana, Semana, Credencial) DO UPDATE "
                           "SET Carrera = excluded.Carrera, SemanasAdeudo = excluded.SemanasAdeudo "
                           "WHERE BalanceDetallado.Carrera <> excluded.Carrera "
                           "OR BalanceDetallado.SemanasAdeudo <> excluded.SemanasAdeudo")
                .arg(kColumnasDetalle.join(QStringLiteral(", ")), c.rowsSource(kTiposDetalle, QStringLiteral("v"))),
            c.rowsValues(kTiposDetalle, detalle) + semana};
}

// The drops write every status, and their date: a drop for debt keeps its
// date, as every other drop does.
QList<db::Statement> SentenciasBaja(students::BajaDelPase baja, const QDate& fecha,
                                    const QList<const AlumnoMantenimiento*>& alumnos) {
    QList<db::Statement> out;
    // Three values a student, well below the limits of both backends.
    constexpr qsizetype kPorSentencia = 900;
    for (qsizetype desde = 0; desde < alumnos.size(); desde += kPorSentencia) {
        const qsizetype hasta = std::min(alumnos.size(), desde + kPorSentencia);
        QVariantList valores;
        for (qsizetype i = desde; i < hasta; ++i)
            valores << alumnos[i]->bdcred << alumnos[i]->idUltimo << alumnos[i]->idAnterior;
        out.push_back(students::SentenciaBajaDelPase(baja, students::EstatusDelPase::LosCuatro, fecha,
                                                     grupoBajas(hasta - desde), valores));
    }
    return out;
}

}  // namespace

db::Statement SentenciaAlumnosSemana(int plantel, const EntradaMantenimiento& e) {
    return {ConsultaUltimosPagos(PagosContados::Semanal, kFiltroSemanal, true, SemanaAnteriorCuenta(e.semana)),
            {plantel, plantel, plantel, plantel, e.semana.inicio, e.semana.fin, plantel, e.semana.anio, e.semana.semana,
             plantel, e.semana.anio, e.semana.semana}};
}

QList<db::Statement> SentenciasBajasDecididas(const DecisionPlantel& dec, const QList<AlumnoMantenimiento>& alumnos,
                                              const QDate& d) {
    QHash<QString, const AlumnoMantenimiento*> porCredencial;
    for (const AlumnoMantenimiento& a : alumnos) porCredencial.insert(a.bdcred, &a);
    const auto de = [&](const QStringList& creds) {
        QList<const AlumnoMantenimiento*> out;
        for (const QString& cred : creds)
            if (const AlumnoMantenimiento* a = porCredencial.value(cred)) out << a;
        return out;
    };
    return SentenciasBaja(students::BajaDelPase::SinPagos, d, de(dec.sinPagos)) +
           SentenciasBaja(students::BajaDelPase::PorAdeudo, d, de(dec.bajasAdeudo));
}

namespace {

// The inputs of a run in one flight, with `previo` (the first attempt at the
// pass's guard) when given: the week in the year's calendar and in the next
// one's, the threshold, the active campuses, how many students each campus
// has, the campuses that had the week's maintenance already, and the
// previous year's last week.
EntradaMantenimiento leerEntrada(db::Connection& c, const QDate& d, QString* error, const db::Statement* previo,
                                 db::StatementResult* resultadoPrevio) {
    EntradaMantenimiento e;
    e.semana.fecha = d;
    e.semana.anio = d.year();
    const int y = d.year();
    const QStringList existentes =
        c.existingTables({server::calendarTable(y), server::calendarTable(y + 1), server::calendarTable(y - 1),
                          server::monthlyCalendarTable(y), server::monthlyCalendarTable(y + 1),
                          server::monthlyCalendarTable(y - 1)});
    const auto existeTabla = [&](const QString& t) { return !t.isEmpty() && existentes.contains(t.toLower()); };
    const auto existe = [&](int anio) { return existeTabla(server::calendarTable(anio)); };
    QList<db::Statement> lecturas;
    const auto periodoEn = [&](const QString& tabla) {
        if (!existeTabla(tabla)) return qsizetype(-1);
        lecturas.push_back({QStringLiteral("SELECT bdsema, bdfini, bdffin FROM %1 WHERE bdfini <= ? AND bdffin >= ? "
                                           "ORDER BY bdsema")
                                .arg(tabla),
                            {d, d}});
        return lecturas.size() - 1;
    };
    const qsizetype enAnio = periodoEn(server::calendarTable(y));
    const qsizetype enSiguiente = periodoEn(server::calendarTable(y + 1));
    // The school month, for the students who pay by the month.
    const qsizetype mesEnAnio = periodoEn(server::monthlyCalendarTable(y));
    const qsizetype mesEnSiguiente = periodoEn(server::monthlyCalendarTable(y + 1));
    const qsizetype umbral = lecturas.size();
    lecturas.push_back({QStringLiteral("SELECT bdsemb FROM parametros ORDER BY id"), {}});
    const qsizetype activos = lecturas.size();
    lecturas.push_back({QStringLiteral("SELECT bdplan FROM razon WHERE bdActivo = 1 AND bdplan <> 0 ORDER BY bdplan"), {}});
    const qsizetype alumnos = lecturas.size();
    lecturas.push_back({kAlumnosPorPlantel, {}});
    // The balance rows of the weeks that hold the date (of this year's
    // calendar or the next's, both written under the date's year), and the
    // drops of those weeks' earlier runs that a rerun evaluates again.
    const qsizetype corridos = lecturas.size();
    lecturas.push_back({QStringLiteral("SELECT bdplan, bdsema FROM balance WHERE bdavig = ?"), {y}});
    const qsizetype bajas = lecturas.size();
    lecturas.push_back({kBajasDeCorridas, {y}});
    qsizetype anterior = -1;
    if (existe(y - 1)) {
        anterior = lecturas.size();
        lecturas.push_back(
            {QStringLiteral("SELECT MAX(bdsema) AS ultSemAnioAnt FROM %1").arg(server::calendarTable(y - 1)), {}});
    }
    qsizetype mesAnterior = -1;
    if (existeTabla(server::monthlyCalendarTable(y - 1))) {
        mesAnterior = lecturas.size();
        lecturas.push_back(
            {QStringLiteral("SELECT MAX(bdsema) AS ultMesAnioAnt FROM %1").arg(server::monthlyCalendarTable(y - 1)), {}});
    }
    // The guard's attempt last: on SQLite, where the statements of a flight
    // outside a transaction stand alone, nothing after it can fail.
    if (previo) lecturas << *previo;
    const QList<db::StatementResult> r = c.batch(lecturas);
    if (previo && resultadoPrevio) *resultadoPrevio = r.last();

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
    for (const auto& fila : r[corridos].rows.rows())
        if (fila.value(1).toInt() == e.semana.semana) e.yaCorridos.insert(fila.value(0).toInt());
    for (const auto& fila : r[bajas].rows.rows())
        if (fila.value(1).toInt() == e.semana.semana) e.alumnosPorPlantel[fila.value(0).toInt()] += fila.value(2).toInt();
    // The previous year's last week; 52 when that year has no calendar.
    if (anterior >= 0 && !r[anterior].rows.empty()) {
        const QVariant u = r[anterior].rows.field(0);
        if (!u.isNull() && u.toInt() > 0) e.ultimaSemanaAnioAnterior = u.toInt();
    }
    // The same in months: no monthly calendar holding the date leaves the
    // month at 0, and the monthly payers as they are; 12 months a year
    // without the previous year's monthly calendar.
    for (qsizetype i : {mesEnAnio, mesEnSiguiente})
        if (e.semana.mes == 0 && i >= 0 && !r[i].rows.empty()) e.semana.mes = int(r[i].rows.toInt(QStringLiteral("bdsema")));
    if (mesAnterior >= 0 && !r[mesAnterior].rows.empty()) {
        const QVariant u = r[mesAnterior].rows.field(0);
        if (!u.isNull() && u.toInt() > 0) e.ultimoMesAnioAnterior = u.toInt();
    }
    return e;
}

}  // namespace

EntradaMantenimiento LeerEntradaMantenimiento(db::Connection& c, const QDate& d, QString* error) {
    return leerEntrada(c, d, error, nullptr, nullptr);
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
        // A monthly payer's rows hold months: he owes months, not weeks.
        const std::optional<int> adeudo =
            a.mensual ? MesesAdeudados(a.pago, plantel, e.semana, e.ultimoMesAnioAnterior)
                      : SemanasAdeudadas(a.pago, plantel, e.semana, e.ultimaSemanaAnioAnterior);
        // A last payment without a year (or a monthly payer without a
        // monthly calendar holding the date) says nothing of what is owed.
        if (!adeudo) continue;
        const int A = *adeudo;
        const Programa programa = ClasificarPrograma(a.bdfalt, a.registro, a.pago, a.bdcarr, a.bdCarrBeza);
        if (programa != Programa::Ninguno) {
            d.detalle.push_back({a.bdcred, int(programa), A, plantel, e.semana.semana, e.semana.anio});
            SumarAlumno(d.fila, programa, A);
        }
        if (EnBandaReinicio(A, e.umbral)) {
            ++d.enBandaReinicio;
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

QStringList ResumenMantenimiento::resumen() const {
    QStringList out;
    if (!error.isEmpty()) return out;
    out << QStringLiteral("Semana %1 de %2").arg(entrada.semana.semana).arg(entrada.semana.anio);
    const QLocale mx(QLocale::Spanish, QLocale::Mexico);
    for (const ResultadoPlantel& p : planteles) {
        if (!p.realizado) {
            out << QStringLiteral("Plantel %1: no se realizó; quedó como estaba.").arg(p.plantel);
            continue;
        }
        out << QStringLiteral("Plantel %1: %2 alumnos evaluados, %3 bajas por adeudo, %4 bajas sin pagos, %5 en la banda "
                              "de reinicio%6.")
                   .arg(p.plantel)
                   .arg(mx.toString(p.alumnos), mx.toString(p.bajasAdeudo), mx.toString(p.bajasSinPagos),
                        mx.toString(p.enBandaReinicio),
                        p.reemplaza ? QStringLiteral("; reemplaza el mantenimiento anterior de esta semana") : QString());
    }
    return out;
}

QString TitularMantenimiento() {
    return QStringLiteral("mantenimiento@%1").arg(QSysInfo::machineHostName());
}

namespace {

// The pass's guard, from the moment it is taken until it is freed: with the
// last campus's commit, or alone on any other way out.
class Guardia {
public:
    Guardia(db::Connection& c, QString titular) : c_(c), titular_(std::move(titular)) {}
    ~Guardia() {
        if (!tomada_) return;
        try {
            server::liberarGuardiaMantenimiento(c_, titular_);
        } catch (const std::exception&) {
            // A connection that failed: its hold dies with it (PostgreSQL) or
            // its lease runs out (SQLite).
        }
    }
    void tomada() { tomada_ = true; }
    // For the last flight of the pass; liberada() once it came back.
    db::Statement sentenciaLiberar() const { return server::sentenciaLiberarGuardiaMantenimiento(titular_); }
    void liberada() { tomada_ = false; }
    std::optional<db::Statement> sentenciaRenovar() const {
        return server::sentenciaRenovarGuardiaMantenimiento(c_, titular_);
    }

private:
    db::Connection& c_;
    QString titular_;
    bool tomada_ = false;
};

// Drops written short of those decided: a student paid or changed status
// between the read and the write. The campus is read again.
struct PagosMovidos {};

// One campus: its students and the week's counts read outside any write
// transaction (`dentro`: inside it, for a last attempt on SQLite, where the
// write lock then keeps every cashier out), evaluated, then written in one
// transaction; the last campus frees the guard with its commit.
ResultadoPlantel procesarPlantel(db::Connection& c, const EntradaMantenimiento& e, int plantel, const QDate& d,
                                 bool dentro, Guardia& guardia, bool ultimo, const std::function<void(int)>& avisar) {
    ResultadoPlantel r;
    r.plantel = plantel;
    r.reemplaza = e.yaCorridos.contains(plantel);
    const QList<db::Statement> lecturas{SentenciaAlumnosSemana(plantel, e),
                                         SentenciaConteos(plantel, e.semana.inicio, e.semana.fin)};

    std::optional<db::Transaction> tx;
    QElapsedTimer escritura;
    if (dentro) {
        tx.emplace(c);
        escritura.start();
    }
    const QList<db::StatementResult> leido = c.batch(lecturas);
    const QList<AlumnoMantenimiento> alumnos = AlumnosDe(leido[0].rows);
    r.alumnos = alumnos.size();
    DecisionPlantel dec = EvaluarPlantel(plantel, alumnos, e);
    AplicarConteos(dec.fila, ConteosDe(leido[1].rows));


    // A second run of the same week replaces the first one's rows.
    const QVariantList semana{plantel, e.semana.anio, e.semana.semana};
    QList<db::Statement> escrituras{SentenciaDetalleSobrante(c, semana, dec.detalle),
        {QStringLiteral("DELETE FROM BajasMantenimiento WHERE Plantel = ? AND AnioSemana = ? AND Semana = ?"), semana}};
    // Each kind of row in one statement, one bound value per column.
    if (!dec.detalle.isEmpty()) escrituras << SentenciaDetalle(c, semana, dec.detalle);
    QList<QVariantList> bajas;
    for (const QString& cred : dec.sinPagos) bajas.push_back(semana + QVariantList{cred, int(kMotivoSinPagos)});
    for (const QString& cred : dec.bajasAdeudo) bajas.push_back(semana + QVariantList{cred, int(kMotivoAdeudo)});
    if (!bajas.isEmpty())
        escrituras << c.insertRows(QStringLiteral("BajasMantenimiento"), kColumnasBajas, kTiposBajas, bajas);
    // Every student the campus's writes change is held first, in credential
    // order, as the cashiers hold them: a charge that holds one of them
    // commits before the drop's guard reads his payments (a statement of its
    // own, so it sees that charge), and the guard then keeps him enrolled.
    escrituras << students::SentenciasRetenerAlumnos(
        c, dec.sinPagos + dec.bajasAdeudo + dec.reinicioComputacion + dec.reinicioBelleza);
    const qsizetype primeraBaja = escrituras.size();
    escrituras << SentenciasBajasDecididas(dec, alumnos, d);
    const qsizetype finBajas = escrituras.size();
    escrituras << students::SentenciasSinGrupoComputacion(dec.reinicioComputacion);
    escrituras << students::SentenciasSinGrupoBelleza(dec.reinicioBelleza);
    if (const std::optional<db::Statement> renovar = guardia.sentenciaRenovar()) escrituras << *renovar;

    if (!tx) {
        tx.emplace(c);
        escritura.start();
    }
    const QList<db::StatementResult> hecho = c.batch(escrituras);
    qsizetype bajasHechas = 0;
    for (qsizetype i = primeraBaja; i < finBajas; ++i) bajasHechas += hecho[i].affected;
    if (bajasHechas != dec.sinPagos.size() + dec.bajasAdeudo.size()) throw PagosMovidos{};

    avisar(r.alumnos);
    QList<db::Statement> cierre = SentenciasFilaBalance(dec.fila);
    // The marks saves leave for a lost answer's look serve for days; the
    // week's pass clears those of months ago with its last commit.
    if (ultimo) cierre << db::pruneMarksStatement(c, db::kMarksKeptDays) << guardia.sentenciaLiberar();
    tx->commitWith(cierre);
    r.escrituraMs = escritura.nsecsElapsed() / 1e6;
    if (ultimo) guardia.liberada();
    r.realizado = true;
    r.fila = dec.fila;
    r.bajasSinPagos = dec.sinPagos.size();
    r.bajasAdeudo = dec.bajasAdeudo.size();
    r.enBandaReinicio = dec.enBandaReinicio;
    return r;
}

}  // namespace

ResumenMantenimiento CorrerMantenimiento(db::Connection& c, const QDate& d, const AvisoProgreso& aviso,
                                         const QString& titular) {
    ResumenMantenimiento out;
    // The guard names this very opening of the connection: another program,
    // or another connection of this one, never takes it for its own.
    const QString quien = QStringLiteral("%1 (%2)")
                              .arg(titular.isEmpty() ? TitularMantenimiento() : titular)
                              .arg(c.sessionId(), 0, 36);
    Guardia guardia(c, quien);
    try {
        // The guard's first attempt travels with the inputs; a busy guard is
        // waited for (bounded), and the inputs are read again once it is taken.
        const db::Statement intento = server::sentenciaTomarGuardiaMantenimiento(c, quien);
        db::StatementResult primero;
        bool tomada = false;
        try {
            out.entrada = leerEntrada(c, d, &out.error, &intento, &primero);
            tomada = server::guardiaTomada(primero);
        } catch (const db::DbError& ex) {
            if (!ex.lockWait()) throw;
        }
        if (tomada) {
            guardia.tomada();
        } else {
            if (!server::tomarGuardiaMantenimiento(c, quien, c.settings().lockWaitMs)) {
                out.entrada = {};
                out.error = kMantenimientoEnCurso;
                return out;
            }
            guardia.tomada();
            out.error.clear();
            out.entrada = LeerEntradaMantenimiento(c, d, &out.error);
        }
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

    // Each campus in three round trips: its students with the week's counts,
    // its writes, and the balance row with the commit. A campus whose drops
    // no longer hold when they are written is read again; where a write
    // transaction holds every other writer out, the last attempt reads inside
    // it, so that nothing can overtake its read.
    constexpr int kIntentos = 3;
    for (qsizetype i = 0; i < e.planteles.size(); ++i) {
        const int plantel = e.planteles[i];
        ++prog.indice;
        prog.plantel = plantel;
        prog.reemplaza = e.yaCorridos.contains(plantel);
        const int hechos = prog.alumnosHechos;
        ResultadoPlantel r;
        r.plantel = plantel;
        r.reemplaza = prog.reemplaza;
        for (int intento = 1; intento <= kIntentos; ++intento) {
            try {
                r = procesarPlantel(c, e, plantel, d, intento == kIntentos && c.writesHoldWholeDatabase(), guardia,
                                    i == e.planteles.size() - 1, [&](int alumnos) {
                                        prog.alumnosHechos = hechos + alumnos;
                                        if (aviso) aviso(prog);
                                    });
                r.intentos = intento;
                break;
            } catch (const PagosMovidos&) {
                r.error = QStringLiteral("Los pagos o el estatus de sus alumnos cambiaron mientras se evaluaban; corre "
                                         "de nuevo el mantenimiento.");
                r.intentos = intento;
            } catch (const std::exception& ex) {
                r.error = QString::fromStdString(ex.what());
                r.intentos = intento;
                break;
            }
        }
        // The next step of the progress counts this campus's students as passed.
        if (!r.realizado) prog.alumnosHechos = hechos + e.alumnosPorPlantel.value(plantel);
        out.planteles << r;
    }
    return out;
}

QStringList SentenciasMantenimiento() {
    QStringList out;
    out << ConsultaUltimosPagos(PagosContados::Semanal, kFiltroSemanal, true);
    out << ConsultaUltimosPagos(PagosContados::Semanal, kFiltroSemanal, true, false);
    out << kAlumnosPorPlantel << kBajasDeCorridas;
    for (students::BajaDelPase b : {students::BajaDelPase::SinPagos, students::BajaDelPase::PorAdeudo})
        out << students::SentenciaBajaDelPase(b, students::EstatusDelPase::LosCuatro, {}, grupoBajas(2), {}).sql;
    out << QStringLiteral("INSERT INTO BalanceDetallado (%1) VALUES (?, ?, ?, ?, ?, ?)")
               .arg(kColumnasDetalle.join(QStringLiteral(", ")));
    out << QStringLiteral("INSERT INTO BajasMantenimiento (%1) VALUES (?, ?, ?, ?, ?)")
               .arg(kColumnasBajas.join(QStringLiteral(", ")));
    QStringList marcas;
    for (int i = 0; i < FilaBalance::columnas().size(); ++i) marcas << QStringLiteral("?");
    out << SentenciaConteosSemana();
    out << QStringLiteral("INSERT INTO balance (%1) VALUES (%2)")
               .arg(FilaBalance::columnas().join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    return out;
}

}  // namespace kelba::lifecycle
