/*
 * Decides and records graduation. Plain rules count the paid weeks (C/CRA rows plus one for a
 * settled first payment) and compare them with the career's weeks. LeerAlumnoEgreso gathers
 * everything the window shows in one batch. GrabarEgreso runs the update first and then re-reads
 * the counts in the same transaction, rolling back when any check fails. Both functions normalize
 * the credential the same way and count payments with the same queries, so what the window
 * predicts matches what the recording enforces.
 */
#include "lifecycle/egreso.h"

#include "core/limites.h"
#include "students/academia.h"
#include "students/alumno.h"
#include "students/programa_alumno.h"

namespace kelba::lifecycle {

int SemanasPagadasEgreso(int filasColegiatura, bool primerPagoLiquidado) {
    // For example, 95 C/CRA rows plus a settled first payment make 96 weeks. Several settled
    // PrimerPago rows still add only one.
    return filasColegiatura + (primerPagoLiquidado ? 1 : 0);
}

// Equality is enough: 96 paid against 96 required allows graduation.
bool EgresoPermitido(int semanasPagadas, int semanasCarrera) { return semanasPagadas >= semanasCarrera; }

bool EstatusImpideEgreso(int bdscom, int bdsing) {
    using namespace students::estatus;
    // Only a matching pair blocks graduation; 7 with 4, or 7 with 3, does not.
    return (bdscom == Egresado && bdsing == Egresado) || (bdscom == BajaDefinitiva && bdsing == BajaDefinitiva);
}

std::optional<AlumnoEgreso> LeerAlumnoEgreso(db::Connection& c, const QString& credencial) {
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    const QString cred = credencial.trimmed().toUpper();
    // The schedule of his own programme.
    static const QString kAlumno =
        QStringLiteral("SELECT n.bdcred, n.bdnomb, n.bdapat, n.bdamat, a.bdcred AS acred, a.bdscom, a.bdsing, "
                       "a.bdcole, h.bdhora, k.bdcarr AS carrera, k.bdsema FROM alumnos n "
                       "LEFT JOIN academia a ON a.bdcred = n.bdcred LEFT JOIN carreras k ON k.bdno = a.bdcarr "
                       "LEFT JOIN horarios h ON h.bdno = %1 WHERE n.bdcred = ?")
            .arg(students::sqlColumnaDelPrograma(&students::ColumnasPrograma::horario, QStringLiteral("a"),
                                                 QStringLiteral("k")));
    // The batch holds four statements. The first reads the student with left joins, so a student
    // without `academia` or a career still returns a row. The others read his latest non-cancelled
    // payment (by year, then week), count his C/CRA rows and count his settled first payments.
    const QList<db::StatementResult> r = c.batch({
        {kAlumno, {cred}},
        {QStringLiteral("SELECT bdspag, bdavig, bdfcob FROM cobros WHERE bdcred = ? AND bdcome NOT IN ('CANCEL', "
                        "'CANCCPCI') ORDER BY bdavig DESC, bdspag DESC LIMIT 1"),
         {cred}},
        {QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdcred = ? AND bdcome IN ('CRA', 'C')"), {cred}},
        {QStringLiteral("SELECT COUNT(*) FROM PrimerPago WHERE bolPagado = 1 AND CredAlum = ?"), {cred}},
    });
    db::Recordset a = r[0].rows;
    // The result is empty only when no `alumnos` row exists; missing joins show up as null columns
    // instead.
    if (a.empty()) return std::nullopt;
    a.moveFirst();
    AlumnoEgreso e;
    e.bdcred = a.text(QStringLiteral("bdcred")).trimmed();
    e.nombre = students::NombreCompleto(students::AlumnoDeFila(a), students::OrdenNombre::ApellidosNombre,
                                        students::RecorteNombre::CadaNombre);
    // `acred` comes from the left join, so it is empty when the student has no `academia` row.
    e.academia = !a.text(QStringLiteral("acred")).isEmpty();
    e.bdscom = a.field(a.indexOf(QStringLiteral("bdscom"))).toInt();
    e.bdsing = a.field(a.indexOf(QStringLiteral("bdsing"))).toInt();
    const QVariant cole = a.field(a.indexOf(QStringLiteral("bdcole")));
    if (!cole.isNull()) e.colegiatura = db::moneyFromVariant(cole);
    e.horario = a.text(QStringLiteral("bdhora")).trimmed();
    e.carrera = a.text(QStringLiteral("carrera")).trimmed();
    const QVariant sema = a.field(a.indexOf(QStringLiteral("bdsema")));
    // A null `bdsema` leaves semanasCarrera unset, and puedeEgresar then refuses.
    if (!sema.isNull()) e.semanasCarrera = sema.toInt();
    db::Recordset u = r[1].rows;
    if (!u.empty()) {
        u.moveFirst();
        // Column 1 is `bdavig` and column 0 is `bdspag`, passed in that order.
        e.ultima = SemanaAnio{u.value(0, 1).toInt(), u.value(0, 0).toInt()};
        e.fechaUltima = u.date(QStringLiteral("bdfcob"));
    }
    e.filasColegiatura = r[2].rows.value(0, 0).toInt();
    e.primerPagoLiquidado = r[3].rows.value(0, 0).toInt() > 0;
    return e;
}

ResultadoEgreso GrabarEgreso(db::Connection& c, const QString& credencial, const Estacion& estacion) {
    const QString cred = credencial.trimmed().toUpper();
    // The normalized credential is what is checked against the limit of 9.
    RevisarTexto(QStringLiteral("Credencial"), cred, 9);
    db::Transaction tx(c);
    // The update comes first so that its row stays locked while the rule is
    // read again: nobody changes the student between the check and the commit.
    const QList<db::StatementResult> r = c.batch({
        students::SentenciaEgreso(cred, estacion.usuario, estacion.fecha),
        {QStringLiteral("SELECT COUNT(*) FROM academia WHERE bdcred = ?"), {cred}},
        {QStringLiteral("SELECT k.bdsema FROM academia a INNER JOIN carreras k ON k.bdno = a.bdcarr WHERE a.bdcred = ?"),
         {cred}},
        {QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdcred = ? AND bdcome IN ('CRA', 'C')"), {cred}},
        {QStringLiteral("SELECT COUNT(*) FROM PrimerPago WHERE bolPagado = 1 AND CredAlum = ?"), {cred}},
    });
    ResultadoEgreso res = ResultadoEgreso::Grabado;
    // The order of checks matters. A missing `academia` row also makes the update affect 0 rows,
    // so NoExiste is tested first. With the row present, 0 affected rows means the update's own
    // condition left him out, reported as Estatus. A career with no `bdsema` counts as Semanas.
    if (r[1].rows.value(0, 0).toInt() == 0)
        res = ResultadoEgreso::NoExiste;
    else if (r[0].affected == 0)
        res = ResultadoEgreso::Estatus;
    else if (r[2].rows.empty() || r[2].rows.value(0, 0).isNull() ||
             !EgresoPermitido(SemanasPagadasEgreso(r[3].rows.value(0, 0).toInt(), r[4].rows.value(0, 0).toInt() > 0),
                              r[2].rows.value(0, 0).toInt()))
        res = ResultadoEgreso::Semanas;
    if (res != ResultadoEgreso::Grabado) {
        // Any result but Grabado undoes the update that the batch has already run.
        tx.rollback();
        return res;
    }
    tx.commit();
    return res;
}

}  // namespace kelba::lifecycle
