// The bench's operations of src/lifecycle/. The re-enrolment: the recording alone and through its window.
#include "comun.h"
#include "operaciones.h"

#include "core/money.h"
#include "lifecycle/frmreingreso.h"
#include "lifecycle/reingreso.h"
#include "session/dataaccess.h"

#include <QComboBox>
#include <QLineEdit>
#include <memory>

namespace kelba::bench {

namespace {

// The window is kept in a function-local static: it is created by the first preparation that needs
// it, reused by later runs, and destroyed at program exit.
std::unique_ptr<lifecycle::frmreingreso>& reingresos() {
    static std::unique_ptr<lifecycle::frmreingreso> w;
    return w;
}

// A dropped student of campus 1 with tuition rows: the one re-enrolled.
QString& credencialReingreso() {
    static QString c;
    return c;
}
QString alumnoDadoDeBaja(PgCrudo& pg) {
    // The first call picks the campus student with the lowest bdcred who has bdscom = 4 and at
    // least one cobros row. Later calls return that same student, even after a run has re-enrolled
    // them.
    if (credencialReingreso().isEmpty())
        credencialReingreso() =
            pg.exec("SELECT a.bdcred FROM academia a WHERE a.bdplan = $1 AND a.bdscom = 4 "
                    "AND EXISTS (SELECT 1 FROM cobros c WHERE c.bdcred = a.bdcred) ORDER BY a.bdcred LIMIT 1",
                    {n(kPlantel)})
                .value(0)
                .value(0);
    return credencialReingreso();
}

// The student dropped again, as before the first run (untimed): every run
// re-enrols a dropped student, never one the run before re-enrolled.
void reponerBaja(PgCrudo& pg, const QString& cred, const QDate& hoy) {
    const QByteArray c = cred.toUtf8();
    // Sets all four status columns back to 4, the bdscom value alumnoDadoDeBaja selects on.
    pg.exec("UPDATE academia SET bdscom = 4, bdsing = 4, bdStatBeza = 4, bdStatChef = 4 WHERE bdcred = $1", {c});
    // Deletes only the charges the re-enrolment adds, which carry year + 1. For example, if hoy is
    // in 2025, the 2026 rows go and the older tuition rows stay.
    pg.exec("DELETE FROM cobros WHERE bdcred = $1 AND bdavig > $2", {c, n(hoy.year())});
}

// The re-enrolment's recording one statement at a time: the lock, the
// folio, the student, the movement, the record, the receipt's reads, the
// release, each a round trip inside BEGIN ... COMMIT.
void reingresoBase(PgCrudo& pg, const QString& cred, const QDate& hoy) {
    const QByteArray c = cred.toUtf8();
    const QByteArray dia = hoy.toString(Qt::ISODate).toUtf8();
    pg.exec("BEGIN");
    // Takes the valida1 flag for BASE. A row already held by BASE is matched as well, not only a
    // free one with vali = 1.
    pg.exec("UPDATE valida1 SET vali = 0, holder = 'BASE', taken_at = LOCALTIMESTAMP WHERE vali = 1 OR holder = 'BASE'");
    guardiaBase(pg, c);
    // COALESCE turns a NULL counter into 0, so the first folio is 1. RETURNING returns the new
    // folio in the same round trip.
    const QByteArray folio =
        pg.exec("UPDATE folios SET bdfoli0 = COALESCE(bdfoli0, 0) + 1 WHERE bdplan = $1 RETURNING bdfoli0", {n(kPlantel)})
            .value(0)
            .value(0)
            .toUtf8();
    // Re-enrols the student: all four statuses become 2, and both dates become today in ISO
    // format.
    pg.exec("UPDATE academia SET bdcole = '450.00', bdcolevac = '450.00', bdfrin = $1, bdfrsi = $1, bdscom = 2, "
            "bdsing = 2, bdStatBeza = 2, bdStatChef = 2 WHERE bdcred = $2",
            {dia, c});
    // The charge's bdavig is year + 1, the same year reponerBaja later deletes, so the next run
    // starts clean.
    pg.exec("INSERT INTO cobros (bdfoli, bdcome, bdfcob, bdhcob, bdtipo, bdturn, bdimpc, bdusua, bdspag, bdcred, bdavig, "
            "bdplan, bdfact, bddesc) VALUES ($1, 'C', $2, '10:30:00', 0, 0, '450.00', $3, 1, $4, $5, $6, 1, 'REINGRESO')",
            {folio, dia, n(kCajero), c, n(hoy.year() + 1), n(kPlantel)});
    // On a repeat (bdcred, bdsant) pair the existing row only gets the new date, so the insert
    // does not fail with a duplicate key from run to run.
    pg.exec("INSERT INTO reingresos (bdcred, bdrfsi, bdtipo, bdases, bdsant, bdspag, bdavig, bdimpc, bddesc) "
            "VALUES ($1, $2, 0, 'ESCUELA', 'BASE', 1, $3, '450.00', 'REINGRESO') ON CONFLICT (bdcred, bdsant) "
            "DO UPDATE SET bdrfsi = excluded.bdrfsi",
            {c, dia, n(hoy.year() + 1)});
    // These two reads fetch the receipt's campus row and tax rate.
    pg.exec("SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
    pg.exec("SELECT bdiva FROM iva ORDER BY id LIMIT 1");
    // Releases only the flag this transaction took: vali = 0 with holder BASE.
    pg.exec("UPDATE valida1 SET vali = 1, holder = NULL, taken_at = NULL WHERE vali = 0 AND holder = 'BASE'");
    pg.exec("COMMIT");
}

QList<Operacion> operacionesCiclo(const Escuela& escuela) {
    const Escuela e = escuela;
    QList<Operacion> ops;
    // ---- the re-enrolment, the recording alone ---------------------------------
    ops << Operacion{.nombre = QStringLiteral("Reingreso: grabado (candado, folio, alumno, cobro, registro, lecturas del recibo)"),
                     .preparar = [e](Enlace& l) {
                         sesionCajero(e);
                         AbrirConexion();
                         // The student is dropped again before the timed part, so correr always
                         // finds a dropped student.
                         reponerBaja(*l.crudo, alumnoDadoDeBaja(*l.crudo), e.hoy);
                     },
                     .correr = [e](Enlace&) {
                         lifecycle::Reingreso r;
                         r.credencial = credencialReingreso();
                         r.estacion.plantel = kPlantel;
                         r.estacion.fecha = e.hoy;
                         r.estacion.hora = QTime(10, 30, 0);
                         r.estacion.usuario = kCajero;
                         // The last paid week is week 1 of this year, and the new period starts at
                         // week 1 of next year, matching year + 1 in the raw version.
                         r.ultimaPagada = {e.hoy.year(), 1};
                         r.semana = {e.hoy.year() + 1, 1};
                         r.inicioSemana = e.hoy;
                         r.colegiatura = Money::pesos(450);
                         r.asesor = QStringLiteral("ESCUELA");
                         r.descripcion = QStringLiteral("REINGRESO");
                         r.titular = QStringLiteral("2@CAJA-BANCO");
                         // GrabarReingreso runs inside the SaveTx that grabar provides on
                         // cnConexion.
                         grabar(cnConexion, [&](db::SaveTx& t) { return lifecycle::GrabarReingreso(t, r); });
                     },
                     .base = [e](Enlace& l) { reingresoBase(*l.crudo, alumnoDadoDeBaja(*l.crudo), e.hoy); },
                     .viajes = 2};

    // ---- the re-enrolment through its window -------------------------------------
    ops << Operacion{.nombre = QStringLiteral("Reingreso en la ventana (semana, pregunta, grabado, recibo)"),
                     .preparar = [e](Enlace& l) {
                         sesionCajero(e);
                         AbrirConexion();
                         // Created only once; later preparations reuse the same window.
                         if (!reingresos()) reingresos() = std::make_unique<lifecycle::frmreingreso>();
                         auto* w = reingresos().get();
                         // The window is cleared before the student is dropped again and typed in,
                         // so no earlier run's data is left in it.
                         w->limpiar();
                         reponerBaja(*l.crudo, alumnoDadoDeBaja(*l.crudo), e.hoy);
                         w->cred->setText(alumnoDadoDeBaja(*l.crudo));
                         // 13 is the Enter key code. It is passed through a variable, so
                         // cred_KeyPress gets an lvalue.
                         int enter = 13;
                         w->cred_KeyPress(enter);  // the look-up is not measured
                         AbrirConexion();
                         // Next year and week 1, the same period the recording-only operation
                         // uses.
                         w->cbianyo->setCurrentText(QString::number(e.hoy.year() + 1));
                         w->txtisemana->setText(QStringLiteral("1"));
                     },
                     .correr = [](Enlace&) { reingresos()->btnreingreso_Click(); },
                     .base = [e](Enlace& l) {
                         // The calendar table's name includes the year, so a hoy in 2025 reads
                         // calendario2026.
                         l.crudo->exec("SELECT bdfini FROM calendario" + n(e.hoy.year() + 1) + " WHERE bdsema = 1");
                         leer(*l.crudo, "SELECT COALESCE(Day2, 0) AS tipo FROM ConfigFoliType WHERE bdplan = $1 ORDER BY bdTurn",
                              {n(kPlantel)});
                         reingresoBase(*l.crudo, alumnoDadoDeBaja(*l.crudo), e.hoy);
                     },
                     .viajes = 3};
    return ops;
}

const RegistroOperaciones registroCiclo(QStringLiteral("lifecycle"), operacionesCiclo);

}  // namespace

}  // namespace kelba::bench
