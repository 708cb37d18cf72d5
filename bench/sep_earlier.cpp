// The bench's operations of src/sep_earlier/. The earlier SEP cashier of the fee in halves.
#include "comun.h"
#include "operaciones.h"

#include "core/money.h"
#include "sep_earlier/mitades_sep.h"
#include "session/dataaccess.h"
#include "session/sesion.h"

#include <memory>

namespace kelba::bench {

namespace {

// Builds the earlier SEP cashier's two operations, the look-up and the save of both halves. Each
// pairs an untimed preparar, a correr that calls the program, and a base that sends equivalent SQL
// by hand; viajes gives the round trips counted for the program's call.
QList<Operacion> operacionesSepMitades(const Escuela& escuela) {
    // The lambdas below capture this copy by value, so the returned operations do not depend on
    // the caller's reference staying alive.
    const Escuela e = escuela;
    QList<Operacion> ops;
    const auto prepararSep = [e](Enlace& l) { prepararAlumnoSep(e, l); };
    // ---- the earlier SEP cashier in halves: the look-up, and both computing halves ----
    // The same student as the SEP cashier's, his computing rows deleted before
    // each run (untimed), so every run finds both halves open.
    const auto prepararMitades = [prepararSep](Enlace& l) {
        // The SEP student is set up first; the role, the deletions and the cancellations then act
        // on that student's rows.
        prepararSep(l);
        sesion().intPuesto = rol::kAdministrador;
        l.crudo->exec("DELETE FROM sep WHERE bdcred = $1 AND bdarea = 'com'", {credencialSep().toUtf8()});
        // The SEP justification's operation (bench/sep.cpp) records one of his
        // computing halves on every run: cancelled here, so the halves stay open.
        l.crudo->exec("UPDATE justificasep SET bdcanc = 1 WHERE bdcred = $1 AND bdarea = 'com'", {credencialSep().toUtf8()});
    };
    // The hand-written look-up: the student, his campus plan, his uncancelled SEP payments, then
    // the uncancelled justifications of each area. That is seven queries against the program's
    // single counted trip.
    const auto leerMitades = [](PgCrudo& pg) {
        const QByteArray cred = credencialSep().toUtf8();
        leer(pg, "SELECT bdcred, bdnomb, bdapat, bdamat FROM alumnos WHERE bdcred = $1", {cred});
        leer(pg, "SELECT bdplan FROM academia WHERE bdcred = $1", {cred});
        leer(pg, "SELECT bdarea, bdimp, bdfcob, bdhcob, bdnuco, bdfoli FROM sep WHERE bdcred = $1 AND bdcanc = 0", {cred});
        // One query per area, so four queries for the four areas listed.
        for (const char* area : {"com", "ing", "est", "che"})
            leer(pg, "SELECT * FROM justificasep WHERE bdcred = $1 AND bdarea = $2 AND bdcanc = 0", {cred, area});
    };
    // What the save's look-up showed (taken before the timed save).
    const auto vistoMitades = std::make_shared<sep_earlier::AreaMitades>();
    // The look-up alone, timed on a student whose computing halves are open.
    ops << Operacion{.nombre = QStringLiteral("SEP por mitades: consulta (alumno, plantel, pagos y justificaciones de las áreas)"),
                     .preparar = prepararMitades,
                     .correr = [](Enlace&) {
                         // A look-up that finds no student throws, so a failed run is not reported
                         // as a timing.
                         if (!sep_earlier::ConsultarMitades(cnConexion, credencialSep(), sep_earlier::Variante::Mitades)
                                  .alumno)
                             throw std::runtime_error("el alumno de la SEP no se encontró");
                     },
                     .base = [leerMitades](Enlace& l) { leerMitades(*l.crudo); },
                     .viajes = 1};
    // Records both computing halves; base does the same by hand as two sep rows of 400.00 under
    // two fresh folios.
    ops << Operacion{.nombre = QStringLiteral("SEP por mitades: grabado de las dos mitades (folios, filas releídas, filas, recibo)"),
                     .preparar = [prepararMitades, vistoMitades](Enlace& l) {
                         // The look-up runs here, untimed, after the rows are reset. The first
                         // area it shows is stored through the shared pointer that correr also
                         // captures, so the timed save starts from what the look-up saw.
                         prepararMitades(l);
                         *vistoMitades = sep_earlier::ConsultarMitades(cnConexion, credencialSep(),
                                                                       sep_earlier::Variante::Mitades)
                                             .areas[0];
                     },
                     .correr = [e, vistoMitades](Enlace&) {
                         // The station fields match what base writes: the cashier, the campus,
                         // today and 10:30.
                         sep_earlier::CobroMitades k;
                         k.credencial = credencialSep();
                         k.estacion.puesto = rol::kAdministrador;
                         k.estacion.plantel = kPlantel;
                         k.estacion.fecha = e.hoy;
                         k.estacion.hora = QTime(10, 30);
                         k.estacion.usuario = kCajero;
                         k.visto = *vistoMitades;
                         // Area 0, both halves, 800 pesos in the first slot; base writes the same
                         // charge as two rows of '400.00', nuco 1 and 2.
                         k.mitades = sep_earlier::MitadesACobrar(0, sep_earlier::CasoCobro::Ambas,
                                                                 {Money::pesos(800), {}, {}},
                                                                 sep_earlier::Variante::Mitades);
                         // The save runs inside the transaction that grabar opens on the program's
                         // connection.
                         grabar(cnConexion, [&](db::SaveTx& t) { return sep_earlier::CobrarMitades(t, k); });
                     },
                     .base = [e](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         const QByteArray cred = credencialSep().toUtf8();
                         pg.exec("BEGIN");
                         // Two folio values, one for each half.
                         const QList<QByteArray> folios = foliosCrudos(pg, {"bdfsep1com", "bdfsep2com"});
                         leer(pg, "SELECT bdimp, bdfcob FROM sep WHERE bdcred = $1 AND bdarea = 'com' AND bdcanc = 0",
                              {cred});
                         leer(pg, "SELECT * FROM justificasep WHERE bdcred = $1 AND bdarea = 'com' AND bdcanc = 0", {cred});
                         leer(pg, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
                         // Half nuco takes folios[nuco - 1]: half 1 gets the first folio and half
                         // 2 the second.
                         for (int nuco = 1; nuco <= 2; ++nuco)
                             pg.exec("INSERT INTO sep (bdusua, bdcred, bdimp, bdarea, bdfcob, bdhcob, bdturn, bdfoli, "
                                     "bdnuco, bdip, bdpc, bdsema, bdplan, bdcanc) VALUES ($1, $2, '400.00', 'com', $3, "
                                     "'10:30:00', 'MAT', $4, $5, 'ip', 'pc', 1, $6, 0)",
                                     {n(kCajero), cred, e.hoy.toString(Qt::ISODate).toUtf8(), folios.value(nuco - 1),
                                      n(nuco), n(kPlantel)});
                         // Both inserts commit together with the reads before them, in one
                         // transaction.
                         pg.exec("COMMIT");
                     },
                     .prepararBase = [prepararMitades](Enlace& l) { prepararMitades(l); },
                     .viajes = 2};
    return ops;
}

// Constructed at static initialisation with the key "sep_earlier" and the function that builds its
// operations.
const RegistroOperaciones registroSepMitades(QStringLiteral("sep_earlier"), operacionesSepMitades);

}  // namespace

}  // namespace kelba::bench
