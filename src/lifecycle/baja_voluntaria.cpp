/*
 * Implements the voluntary withdrawal: the status and payment rules, the student look-up for the
 * window, the previous school week from the calendar tables, the student's latest tuition payment
 * in the previous or current week, and the recording. The window reads the student, the weeks and
 * the last payment, then asks the operator. It then calls GrabarBajaVoluntaria with the same
 * weeks, which runs the same payment statement again inside its transaction before writing.
 */
#include "lifecycle/baja_voluntaria.h"

#include "core/limites.h"

#include "server/schema.h"
#include "session/roles.h"
#include "students/academia.h"
#include "students/alumno.h"
#include "students/programa_alumno.h"

namespace kelba::lifecycle {

// ---- rules -----------------------------------------------------------------

students::estatus::Codigo EstatusBajaVoluntaria(bool promocion, const Estacion& e) {
    // Both conditions are needed: if the operator ticks the promotion box but
    // PuedeDarBajaPromocion refuses, the definitive drop is written.
    return promocion && PuedeDarBajaPromocion(e) ? students::estatus::BajaBeneficiarioPromocion
                                                      : students::estatus::BajaDefinitiva;
}

bool BajaVoluntariaPermitida(const Estacion& e, std::optional<int> semanaUltimoPago, int semanaActual) {
    // These three roles pass whatever the payment. Otherwise, with current week 20, a last payment
    // in week 20 or no payment at all passes, and a last payment in week 19 is refused.
    if (OperadorEs(e, {rol::kAdministrador, rol::kSupervisor, rol::kCoordinador})) return true;
    // Only the week number counts: the latest of the two weeks paid.
    return !semanaUltimoPago || *semanaUltimoPago == semanaActual;
}

// ---- look-up ---------------------------------------------------------------

namespace {

// The student at the campus whose computing and English statuses have not
// ended: the same students the withdrawal's write takes; the schedule and
// teacher of his own programme.
const QString kLecturaAlumnoBaja =
    QStringLiteral("SELECT a.bdcred, n.bdapat, n.bdamat, n.bdnomb, n.bddomi, n.bdciudtxt, n.bdtele, "
                   "h.bdhora, k.bdcarr AS carrera, %3 AS profesor FROM academia a "
                   "INNER JOIN alumnos n ON n.bdcred = a.bdcred LEFT JOIN carreras k ON k.bdno = a.bdcarr "
                   "LEFT JOIN horarios h ON h.bdno = %4 "
                   "WHERE %1 AND %2 AND a.bdcred = ? AND a.bdplan = ?")
        .arg(students::sqlEstatusFueraDe(QStringLiteral("a"), students::Programa::Ingles, students::estatus::kTerminados),
             students::sqlEstatusFueraDe(QStringLiteral("a"), students::Programa::Computacion, students::estatus::kTerminados),
             students::sqlProfesorDelPrograma(QStringLiteral("a"), QStringLiteral("k")),
             students::sqlColumnaDelPrograma(&students::ColumnasPrograma::horario, QStringLiteral("a"), QStringLiteral("k")));

}  // namespace

std::optional<AlumnoBaja> LeerAlumnoBaja(db::Connection& c, const QString& credencial, int plantel) {
    // The credential is checked before the query and then trimmed and upper-cased, the same form
    // the recording uses.
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    db::Recordset r = c.query(kLecturaAlumnoBaja, {credencial.trimmed().toUpper(), plantel});
    if (r.empty()) return std::nullopt;
    r.moveFirst();
    AlumnoBaja a;
    const auto t = [&r](const char* col) { return r.text(QString::fromLatin1(col)).trimmed(); };
    a.bdcred = t("bdcred");
    a.nombre = students::NombreCompleto(students::AlumnoDeFila(r), students::OrdenNombre::ApellidosNombre,
                                        students::RecorteNombre::CadaNombre);
    a.domicilio = t("bddomi");
    a.ciudad = t("bdciudtxt");
    a.telefono = t("bdtele");
    a.horario = t("bdhora");
    a.carrera = t("carrera");
    a.profesor = t("profesor");
    return a;
}

std::optional<SemanaAnio> SemanaAnteriorBaja(db::Connection& c, const QDate& fecha) {
    // The week looked for is the one that holds the date seven days back; e.g. 3 January 2025
    // looks for 27 December 2024 in the 2024 and 2025 calendars.
    const QDate d = fecha.addDays(-7);
    QStringList tablas;
    for (int anio : {d.year(), d.year() + 1})
        if (const QString t = server::calendarTable(anio); !t.isEmpty()) tablas << t;
    const QStringList existen = c.existingTables(tablas);
    QStringList partes;
    QVariantList valores;
    for (const QString& t : tablas) {
        // existingTables is matched against lower-cased names; a calendar missing from the
        // database is left out of the union.
        if (!existen.contains(t.toLower())) continue;
        // The year is the digits after the "calendario" prefix of the table name, and it is
        // written into its part as a literal.
        const int anio = t.mid(QStringLiteral("calendario").size()).toInt();
        partes << QStringLiteral("SELECT %1 AS anio, bdsema FROM %2 WHERE bdfini <= ? AND bdffin >= ?").arg(anio).arg(t);
        valores << d << d;
    }
    if (partes.isEmpty()) return std::nullopt;
    const db::Recordset r =
        c.query(QStringLiteral("SELECT anio, bdsema FROM (%1) s ORDER BY anio, bdsema").arg(partes.join(
                    QStringLiteral(" UNION ALL "))),
                valores);
    if (r.empty()) return std::nullopt;
    return SemanaAnio{r.value(0, 0).toInt(), r.value(0, 1).toInt()};
}

namespace {

db::Statement sentenciaPagoReciente(const QString& cred, const std::optional<SemanaAnio>& anterior, SemanaAnio actual) {
    // The current week is always looked at, the previous one only when it is known; the values
    // follow the placeholders: the credential, then the week and year of each.
    QString semanas = QStringLiteral("(bdspag = ? AND bdavig = ?)");
    QVariantList v{cred, actual.semana, actual.anio};
    if (anterior) {
        semanas += QStringLiteral(" OR (bdspag = ? AND bdavig = ?)");
        v << anterior->semana << anterior->anio;
    }
    // Only weekly tuition rows ('C') count, and the latest by year and then week is kept: payments
    // in weeks 19 and 20 of the same year return 20.
    return {QStringLiteral("SELECT bdspag FROM cobros WHERE bdcome = 'C' AND bdcred = ? AND (%1) "
                           "ORDER BY bdavig DESC, bdspag DESC LIMIT 1")
                .arg(semanas),
            v};
}

std::optional<int> semanaDe(const db::Recordset& r) {
    if (r.empty()) return std::nullopt;
    return r.value(0, 0).toInt();
}

}  // namespace

std::optional<int> UltimoPagoRecienteBaja(db::Connection& c, const QString& credencial,
                                          const std::optional<SemanaAnio>& anterior, SemanaAnio actual) {
    const db::Statement s = sentenciaPagoReciente(credencial.trimmed().toUpper(), anterior, actual);
    return semanaDe(c.query(s.sql, s.params));
}

// ---- recording -------------------------------------------------------------

ResultadoBaja GrabarBajaVoluntaria(db::Connection& c, const BajaVoluntaria& b) {
    const QString cred = b.credencial.trimmed().toUpper();
    // Both field checks run before the transaction opens, so an over-long value is refused before
    // anything is begun.
    RevisarTexto(QStringLiteral("Credencial"), cred, 9);
    RevisarTexto(QStringLiteral("Descripción"), b.descripcion, 239, Renglones::Varios);
    const students::estatus::Codigo estatus = EstatusBajaVoluntaria(b.promocion, b.estacion);
    db::Transaction tx(c);
    // What the operator's answer rested on, read again: the payments may have
    // changed while the question was open.
    const db::Statement pago = sentenciaPagoReciente(cred, b.anterior, b.actual);
    // This is the same statement UltimoPagoRecienteBaja ran, so the check matches what the window
    // asked on.
    if (!BajaVoluntariaPermitida(b.estacion, semanaDe(c.query(pago.sql, pago.params)), b.actual.semana)) {
        tx.rollback();
        return ResultadoBaja::Adeudo;
    }
    // The academia drop goes first so that res[0] is its affected-row count; the bajas row and the
    // removal of the working date's re-enrolment run in the same batch.
    const QList<db::StatementResult> res = c.batch({
        students::SentenciaBajaVoluntaria(cred, b.estacion.plantel, estatus, b.estacion.usuario, b.estacion.fecha),
        {QStringLiteral("INSERT INTO bajas (bdcred, bddesc) VALUES (?, ?)"), {cred, b.descripcion}},
        {QStringLiteral("DELETE FROM reingresos WHERE bdcred = ? AND bdrfsi = ?"), {cred, b.estacion.fecha}},
    });
    if (res[0].affected != 1) {
        // Dropped or graduated by another workstation meanwhile.
        tx.rollback();
        return ResultadoBaja::NoLocalizada;
    }
    tx.commit();
    return ResultadoBaja::Grabada;
}

// Only the look-up's fixed text is listed; the payment statement is built on each call.
QStringList SentenciasBajaVoluntaria() { return {kLecturaAlumnoBaja}; }

}  // namespace kelba::lifecycle
