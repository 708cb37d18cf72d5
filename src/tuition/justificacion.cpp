/*
 * Serves the tuition justification window in three steps. It reads a student in one batched
 * flight: his record and programme, counts of open instalments and paid weeks, his start week, his
 * registered weeks and the paid-week guard's rows. It then works out his standing for a year and
 * week with the justification rules and the vacation tables. Last, it builds the justification's
 * writes inside a transaction the caller owns. The save reads him again under a lock and refuses
 * on any change since the lookup. It hands the campus's receipt lines to the callback before the
 * commit and returns a known commit that carries the saved justification.
 */
#include "tuition/justificacion.h"

#include "cashier/recibo35.h"
#include "core/limites.h"
#include "server/schema.h"
#include "students/academia.h"
#include "students/alumno.h"
#include "students/programa_alumno.h"
#include "tuition/cobros.h"

#include <QStringList>

namespace kelba::tuition {

namespace {
// The key is trimmed and upper-cased, so " ab12 " and "AB12" read and write the same rows; both
// the read and the save use it.
QString claveJustificacion(const QString& credencial) { return credencial.trimmed().toUpper(); }
}  // namespace

// Both statuses must share the same end state. A student graduated in one and definitively dropped
// in the other, or ended in only one, is not caught here.
bool EgresadoOBaja(int scom, int sing) {
    using namespace students::estatus;
    return (scom == BajaDefinitiva && sing == BajaDefinitiva) || (scom == Egresado && sing == Egresado);
}

std::optional<AlumnoJustificacion> LeerAlumnoJustificacion(db::Connection& c, const QString& credencial) {
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    const QString cred = claveJustificacion(credencial);
    // The schedule and teacher of his own programme.
    static const QString kAlumno =
        QStringLiteral("SELECT al.bdcred, al.bdnomb, al.bdapat, al.bdamat, al.bddomi, al.bdtele, "
                       "COALESCE(ci.bdciud, al.bdciudtxt) AS ciudad, a.bdcred AS acad, a.bdplan, a.bdscom, a.bdsing, "
                       "a.bdcole, a.bdhvac, ca.bdcarr AS carrera, %1 AS profesor, h.bdhora AS horario, "
                       "(SELECT COUNT(*) FROM v_ExistenAbonosPendientes v WHERE v.bdcred = al.bdcred) AS abonos, "
                       "(SELECT COUNT(*) FROM cobros cb WHERE cb.bdcred = al.bdcred AND cb.bdcome IN ('CRA', 'C')) "
                       "AS pagadas, "
                       "(SELECT MAX(cb.bdavig * 100 + cb.bdspag) FROM cobros cb WHERE cb.bdcred = al.bdcred "
                       "AND cb.bdcome IN ('CPCI', 'CANCCPCI')) AS inicio "
                       "FROM alumnos al "
                       "LEFT JOIN academia a ON a.bdcred = al.bdcred "
                       "LEFT JOIN ciudades ci ON ci.bdno = al.bdciud "
                       "LEFT JOIN carreras ca ON ca.bdno = a.bdcarr "
                       "LEFT JOIN horarios h ON h.bdno = %2 "
                       "WHERE al.bdcred = ?")
            .arg(students::sqlProfesorDelPrograma(),
                 students::sqlColumnaDelPrograma(&students::ColumnasPrograma::horario));
    // One batch: result 0 is the student, 1 his registered weeks, and 2 onward the guard's
    // statements, which is why PagosDe starts at 2 below. In the student query, `inicio` folds
    // year y and week w into y*100+w, so the highest CPCI or CANCCPCI row is the latest and a week
    // 1 sorts after week 52 of the year before.
    QList<db::Statement> lecturas{
        {kAlumno, {cred}},
        // Registered weeks, the latest first; a week with several rows counts once.
        {QStringLiteral("SELECT bdavig, bdspag, MAX(bdfcob) AS bdfcob FROM cobros "
                        "WHERE bdcred = ? AND bdcome NOT IN ('CANCEL', 'CANCCPCI') "
                        "GROUP BY bdavig, bdspag ORDER BY bdavig DESC, bdspag DESC"),
         {cred}}};
    lecturas << cashier::SentenciasPagos(c, cred);
    const QList<db::StatementResult> leido = c.batch(lecturas);
    db::Recordset r = leido[0].rows;
    // No `alumnos` row means no student; the other results are then not read.
    if (r.empty()) return std::nullopt;
    r.moveFirst();
    AlumnoJustificacion a;
    a.credencial = r.text(QStringLiteral("bdcred")).trimmed();
    a.nombre = students::NombreCompleto(students::AlumnoDeFila(r));
    // The academia join is a LEFT JOIN, so a null `acad` is the only sign he has no academia row.
    a.conAcademia = !r.isNull(QStringLiteral("acad"));
    a.plantel = int(r.toInt(QStringLiteral("bdplan")));
    a.scom = int(r.toInt(QStringLiteral("bdscom")));
    a.sing = int(r.toInt(QStringLiteral("bdsing")));
    a.colegiatura = r.money(QStringLiteral("bdcole"));
    a.hvac = r.text(QStringLiteral("bdhvac")).trimmed().toUpper();
    a.horario = r.text(QStringLiteral("horario"));
    a.carrera = r.text(QStringLiteral("carrera"));
    a.profesor = r.text(QStringLiteral("profesor"));
    a.domicilio = r.text(QStringLiteral("bddomi"));
    a.ciudad = r.text(QStringLiteral("ciudad"));
    a.telefono = r.text(QStringLiteral("bdtele"));
    a.abonoPendiente = r.toInt(QStringLiteral("abonos")) > 0;
    a.semanasPagadas = int(r.toInt(QStringLiteral("pagadas")));
    a.inicioClases = int(r.toInt(QStringLiteral("inicio")));

    db::Recordset x = leido[1].rows;
    // The query groups by year and week, so each row here is one week; its text is left empty and
    // its date is that of the week's latest row.
    for (x.moveFirst(); !x.eof(); x.moveNext())
        a.registradas.push_back({int(x.toInt(QStringLiteral("bdspag"))), int(x.toInt(QStringLiteral("bdavig"))),
                                 QString(), x.date(QStringLiteral("bdfcob"))});
    a.pagos = cashier::PagosDe(cred, leido, 2);
    return a;
}

// The standing needs the year's vacLV row. Without it, only `error` is set, and `s` and
// `conVacaciones` keep their defaults.
SituacionJustificacion CalcularSituacionJustificacion(db::Connection& c, Calendarios& calendarios,
                                                      const AlumnoJustificacion& a, int anio, int semana) {
    SituacionJustificacion out;
    const db::Recordset lv =
        c.query(QStringLiteral("SELECT bdapar, bdanov FROM vacLV WHERE bdanov = ?"), {anio});
    if (lv.empty()) {
        out.error = QStringLiteral("No existe la configuración de vacaciones (vacLV) del año %1; no se puede "
                                   "calcular el adeudo del alumno.")
                        .arg(anio);
        return out;
    }
    const int semanaApar = lv.value(0, 0).toInt();
    const ReglasSituacion reglas = ReglasSituacion::justificacion();

    EntradaSituacion e;
    e.anio = anio;
    e.periodo = semana;
    e.idStatus = 2;
    e.totalSPag = a.semanasPagadas;
    e.pagadas = a.registradas;
    e.reglas = reglas;
    e.numSemVac = 2;
    // The lambda holds `c` and `calendarios` by reference. `e` goes into CalcularSituacion before
    // this returns, so they outlive it.
    e.ultimoPeriodo = [&](int y) { return calendarios.ultimo(c, y, false); };
    e.inicioClases = a.inicioClases;
    // For example, with bdapar 10, weeks 2 to 9 are worked without vacation weeks, while week 1
    // and weeks 10 onward are worked with them.
    e.conVacaciones = !(semana >= 2 && semana < semanaApar);
    if (e.conVacaciones) {
        // The vacation table's year may differ from `anio`; anioVacaciones chooses it from the
        // week and the rules.
        const int anioConfig = anioVacaciones(anio, semana, reglas);
        const QString tabla = server::vacationTable(a.hvac);
        // An empty table name for his `hvac` code leaves `vacaciones` unset, yet `conVacaciones`
        // stays true.
        if (!tabla.isEmpty()) {
            const db::Recordset v = c.query(
                QStringLiteral("SELECT bdanov, bd1vac, bd2vac FROM %1 WHERE bdanov = ?").arg(tabla), {anioConfig});
            // Both vacation weeks must be present; a row with either one null is treated as no
            // row.
            if (!v.empty() && !v.value(0, 1).isNull() && !v.value(0, 2).isNull()) {
                const int s1 = v.value(0, 1).toInt();
                const int s2 = v.value(0, 2).toInt();
                e.vacaciones = SemanasVacaciones{s1, s2};
                // A vacation before his start is not his to pay.
                auto adeudada = [&](int s) {
                    // A vacation week counts as owed only when it does not fall before his first
                    // week and is not already among his registered weeks.
                    return !antesDelInicio(anioDeVacacion(anioConfig, s, reglas), s, a.inicioClases) &&
                           !vacacionRegistrada(a.registradas, anioConfig, s, anio, semana, reglas);
                };
                e.vac1Adeudada = adeudada(s1);
                e.vac2Adeudada = adeudada(s2);
            }
        }
    }
    out.conVacaciones = e.conVacaciones;
    out.s = CalcularSituacion(e);
    // A refusal from the shared standing reaches the window through the same `error` field as the
    // missing calendar.
    out.error = out.s.error;
    return out;
}

namespace {
// What the operator reads of a justification: its weeks and its student.
QString textoJustificacion(const Justificacion& j, const QString& cred) {
    // For example, one week reads "la justificación de la semana 7 del <year> del alumno X"; three
    // weeks give the count and the first week typed.
    if (j.semanas.isEmpty()) return QStringLiteral("la justificación del alumno %1").arg(cred);
    const SemanaEscrita& w = j.semanas.first();
    if (j.semanas.size() == 1)
        return QStringLiteral("la justificación de la semana %1 del %2 del alumno %3").arg(w.semana).arg(w.anio).arg(cred);
    return QStringLiteral("la justificación de %1 semanas, desde la semana %2 del %3, del alumno %4")
        .arg(j.semanas.size())
        .arg(w.semana)
        .arg(w.anio)
        .arg(cred);
}
}  // namespace

void RevisarDescripcionJustificacion(const Justificacion& j) {
    // The description may hold up to 255 characters over several lines; the window runs this same
    // check before its questions.
    if (const auto defecto = DefectoTexto(QStringLiteral("Descripción"), j.descripcion, 255, Renglones::Varios))
        throw JustificacionRechazada(*defecto);
}

db::Commit<Justificacion> GrabarJustificacion(db::SaveTx& t, const Justificacion& j,
                                              const std::function<void(const std::optional<LineasRazon>&)>& dentro) {
    const QString cred = claveJustificacion(j.credencial);
    // The limit of 9 characters applies to the normalised key, not to the text as typed.
    if (const auto defecto = DefectoTexto(QStringLiteral("Credencial"), cred, 9)) throw JustificacionRechazada(*defecto);
    RevisarDescripcionJustificacion(j);
    if (const auto defecto = DefectoImporteNoNegativo(QStringLiteral("Importe"), j.importe))
        throw JustificacionRechazada(*defecto);
    // What the lookup let through must still hold now that the rows go in:
    // the student held and read again (his statuses come with the lock), his
    // open instalments, in one flight with the campus's receipt lines.
    QList<db::Statement> lecturas = cashier::SentenciasPagos(t.connection(), cred, cashier::Bloqueo::Alumno);
    // The abono query sits right after the guard's statements and the campus receipt lines right
    // after it, hence iAbonos and iAbonos + 1 below.
    const int iAbonos = int(lecturas.size());
    lecturas << SentenciaAbonosPendientes(cred) << sentenciaRazon(j.estacion.plantel);
    const QList<db::StatementResult> leido = t.batch(lecturas);
    // The guard's statements come first in the batch, so its rows are read from index 0.
    const cashier::PagosAlumno ahora = cashier::PagosDe(cred, leido, 0);
    // Each refusal leaves with the transaction rolled back.
    if (!ahora.existe())
        throw JustificacionRechazada(QStringLiteral("El alumno ya no tiene datos académicos; no se grabó ningún registro."));
    // The open-instalment check uses the rows read under the lock, not `abonoPendiente` from the
    // lookup.
    if (HayAbonosPendientes(leido[iAbonos].rows))
        throw JustificacionRechazada(QStringLiteral("El Alumno cuenta con ABONO pendiente, No se realizará la justificación"));
    const db::Recordset& estado = ahora.academia();
    if (EgresadoOBaja(int(estado.toInt(QStringLiteral("bdscom"))), int(estado.toInt(QStringLiteral("bdsing")))))
        throw JustificacionRechazada(QStringLiteral("El alumno Egresó o está dado de Baja Difinitiva, Verifica su Reingreso"));
    QList<cashier::SemanaNueva> nuevas;
    // Every typed week goes to the guard as a new JUSTIF week; RevisarPagos also compares the rows
    // now with `visto` and returns a refusal text.
    for (const SemanaEscrita& w : j.semanas) nuevas << cashier::SemanaNueva{w.anio, w.semana, codigo::JUSTIF};
    if (const std::optional<QString> rechazo = cashier::RevisarPagos(ahora, nuevas, j.visto))
        throw JustificacionRechazada(*rechazo);

    QList<db::Statement> escribir;
    // With no weeks, no cobros rows are written, but the status statement below still is.
    if (!j.semanas.isEmpty()) {
        // No folio, folio type nor invoice mark: a justification is no receipt.
        QList<FilaCobro> filas;
        for (const SemanaEscrita& w : j.semanas)
            filas << FilaCobro{.bdfoli = std::nullopt, .bdcome = codigo::JUSTIF, .bdfcob = j.estacion.fecha,
                               .bdhcob = j.estacion.hora, .bdtipo = std::nullopt, .bdturn = j.turno,
                               .bdimpc = j.importe, .bdusua = j.estacion.usuario, .bdspag = w.semana, .bdcred = cred,
                               .bdavig = w.anio, .bdplan = j.estacion.plantel,
                               .bdfact = std::nullopt, .bddesc = j.descripcion};
        escribir << SentenciasInsertarCobros(filas);
    }
    escribir << students::SentenciaAltaComputacionEIngles(cred);
    // The callback runs only when one is given, and before any write is committed; if it throws,
    // the caller never commits the writes.
    if (dentro) dentro(razonDe(leido[iAbonos + 1].rows));
    // Should the answer to the commit be lost, its mark is looked for;
    // recorded, the window goes on with what it recorded.
    Justificacion grabada = j;
    // The returned copy carries the normalised credential and drops `visto`, so it holds no lookup
    // snapshot.
    grabada.credencial = cred;
    grabada.visto.reset();
    db::Commit<Justificacion> k = db::Commit<Justificacion>::known(textoJustificacion(j, cred), grabada, escribir);
    if (!j.semanas.isEmpty()) {
        QList<SemanaDeCobro> semanas;
        for (const SemanaEscrita& w : j.semanas) semanas << SemanaDeCobro{w.anio, w.semana};
        // Only a justification with weeks records its rows for a later check of whether it stands.
        k.data = DatosJustificacion(cred, j.estacion.plantel, j.estacion.fecha, j.estacion.hora, semanas);
    }
    return k;
}

QString TrabajoJustificacion(const Justificacion& j) {
    QStringList semanas;
    // Each week is written "year-week", joined by commas; no weeks give an empty string.
    for (const SemanaEscrita& w : j.semanas) semanas << QStringLiteral("%1-%2").arg(w.anio).arg(w.semana);
    return semanas.join(QStringLiteral(", "));
}

}  // namespace kelba::tuition
