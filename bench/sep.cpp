// The bench's operations of src/sep/. The SEP fees: the cashier, the groups, the justification, the cancellation.
#include "comun.h"
#include "operaciones.h"

#include "core/money.h"
#include "sep/cancelacion_sep.h"
#include "sep/cobro_sep.h"
#include "sep/grupos_sep.h"
#include "sep/justificacion_sep.h"
#include "session/dataaccess.h"

#include <memory>

namespace kelba::bench {

namespace {

// One CobroSEP for every run of these operations: preparar's look-up leaves the student and his
// debts in it for correr to use.
sep::CobroSEP& cobroSep() {
    static sep::CobroSEP c;
    return c;
}

QList<Operacion> operacionesSep(const Escuela& escuela) {
    // Copied so the lambdas that capture it by value keep their own school.
    const Escuela e = escuela;
    QList<Operacion> ops;
    // ---- the SEP cashier: the look-up, and the payment of both instalments -------
    // A student of the campus with his SEP payments of area "est" deleted
    // before each run (untimed), so every run finds the demo's fees open.
    const auto prepararSep = [e](Enlace& l) { prepararAlumnoSep(e, l); };
    // The bare look-up, two reads: the student with his latest tuition row (the LEFT OUTER JOIN
    // keeps a student who has none; LIMIT 1 applies after ordering by bdavig and bdspag
    // descending), then his uncancelled SEP rows.
    const auto leerSep = [](PgCrudo& pg) {
        const QByteArray cred = credencialSep().toUtf8();
        leer(pg,
             "SELECT a.bdcred, c.bdcole, u.bdspag, u.bdfcob, s.bdstat, c.bdplan FROM alumnos a "
             "INNER JOIN academia c ON a.bdcred = c.bdcred INNER JOIN estatus s ON c.bdscom = s.bdno "
             "LEFT OUTER JOIN cobros u ON a.bdcred = u.bdcred WHERE a.bdcred = $1 "
             "ORDER BY u.bdavig DESC, u.bdspag DESC LIMIT 1",
             {cred});
        leer(pg, "SELECT bdfoli, modo, bdfcob, bdimp, bdarea, bdnuco, bdusua FROM sep WHERE bdcanc = 0 AND bdcred = $1",
             {cred});
    };
    const auto adeudosSep = [](PgCrudo& pg, const QByteArray& nuco) {
        // Sums instalment nuco's uncancelled 'est' payments of the student on the campus. The LEFT
        // JOIN from razon yields a row even with no payments, and COALESCE turns its empty sum
        // into 0, so a student who has paid nothing reads 0.
        leer(pg,
             "SELECT COALESCE(SUM(s.bdimp), 0) FROM razon r LEFT JOIN sep s ON s.bdplan = r.bdplan AND s.modo = 0 "
             "AND s.bdnuco = $2 AND s.bdcanc <> 1 AND s.bdarea = 'est' AND s.bdcred = $1 WHERE r.bdplan = $3",
             {credencialSep().toUtf8(), nuco, n(kPlantel)});
    };
    ops << Operacion{.nombre = QStringLiteral("SEP: consulta del alumno (alumno, histórico, adeudos)"),
                     .preparar = prepararSep,
                     .correr = [](Enlace&) {
                         // Any answer but Encontrado throws, so the run fails instead of timing a
                         // look-up that found nothing.
                         if (cobroSep().consultar(cnConexion, credencialSep(), kPlantel, false, QTime(10, 0)) !=
                             sep::CobroSEP::Consulta::Encontrado)
                             throw std::runtime_error("el alumno de la SEP no se encontró");
                     },
                     .base = [leerSep, adeudosSep](Enlace& l) {
                         // The bare version takes the same three steps as separate trips: the
                         // reads, then the debt of each of the two instalments.
                         leerSep(*l.crudo);
                         adeudosSep(*l.crudo, "1");
                         adeudosSep(*l.crudo, "2");
                     },
                     .viajes = 1};
    ops << Operacion{.nombre = QStringLiteral("SEP: grabado del pago de los dos pagos (folios, adeudo releído, filas, recibo)"),
                     .preparar = [prepararSep](Enlace& l) {
                         prepararSep(l);
                         // Done untimed here so that correr finds the debts already read, as the
                         // window holds them before the payment.
                         cobroSep().consultar(cnConexion, credencialSep(), kPlantel, false, QTime(10, 0));
                     },
                     .correr = [e](Enlace&) {
                         // QList::value gives a default-constructed entry where fewer than two
                         // debts were read.
                         const Money total = cobroSep().adeudos().value(0).adeudo + cobroSep().adeudos().value(1).adeudo;
                         Estacion caja;
                         caja.usuario = kCajero;
                         caja.fecha = e.hoy;
                         caja.hora = QTime(10, 30, 0);
                         caja.semana = 1;
                         cobroSep().cobrar(cnConexion, total, total, caja, nullptr);
                     },
                     .base = [e, adeudosSep](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         const QByteArray cred = credencialSep().toUtf8();
                         pg.exec("BEGIN");
                         // One folio for each instalment, in order: folios.value(nuco - 1) below
                         // picks the first for instalment 1 and the second for instalment 2.
                         const QList<QByteArray> folios = foliosCrudos(pg, {"FolioSep1Estilista", "FolioSep2Estilista"});
                         adeudosSep(pg, "1");
                         adeudosSep(pg, "2");
                         leer(pg, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
                         // Two rows of 450.00, instalments 1 and 2, each its own INSERT.
                         for (int nuco = 1; nuco <= 2; ++nuco)
                             pg.exec("INSERT INTO sep (bdusua, bdfcob, bdhcob, bdturn, bdcred, bdimp, bdfoli, bdarea, "
                                     "bdcanc, bdnuco, bdip, bdpc, bdsema, bdplan, modo) VALUES ($1, $2, '10:30:00', "
                                     "'MAT', $3, '450.00', $4, 'est', 0, $5, 'ip', 'pc', 1, $6, 0)",
                                     {n(kCajero), e.hoy.toString(Qt::ISODate).toUtf8(), cred, folios.value(nuco - 1),
                                      n(nuco), n(kPlantel)});
                         pg.exec("COMMIT");
                     },
                     .prepararBase = [prepararSep](Enlace& l) { prepararSep(l); },
                     .viajes = 2};

    // ---- the SEP groups: the payers of the campus and the rewrite of a group ----
    // 60 students of the campus get a first computing instalment (once,
    // untimed); the group of the year's number 01 is the campus's only group,
    // written once before the first run with its 25 lines.
    const auto prepararGrupos = [e](Enlace& l) {
        sesionCajero(e);
        AbrirConexion();
        PgCrudo& pg = *l.crudo;
        // Runs the insert only while no such row exists. Its rows take folios 800001 onward from
        // ROW_NUMBER (60 students give 800001 to 800060), and the count of folios above 800000
        // finds them at the next preparation. A campus with fewer students gives fewer rows.
        if (pg.exec("SELECT COUNT(*) FROM sep WHERE bdplan = $1 AND bdarea = 'com' AND bdnuco = 1 AND bdfoli > 800000",
                    {n(kPlantel)})
                .value(0)
                .value(0)
                .toInt() == 0)
            pg.exec("INSERT INTO sep (bdusua, bdfcob, bdhcob, bdturn, bdcred, bdimp, bdfoli, bdarea, bdcanc, bdnuco, bdip, "
                    "bdpc, bdsema, bdplan, modo) SELECT $1, $2, '10:30:00', 'MAT', x.bdcred, '400.00', 800000 + x.n, 'com', "
                    "0, 1, 'ip', 'pc', 1, $3, 0 FROM (SELECT c.bdcred, ROW_NUMBER() OVER (ORDER BY c.bdcred) AS n "
                    "FROM academia c INNER JOIN alumnos a ON a.bdcred = c.bdcred INNER JOIN estatus s ON c.bdscom = s.bdno "
                    "WHERE c.bdplan = $3 ORDER BY c.bdcred LIMIT 60) x",
                    {n(kCajero), e.hoy.toString(Qt::ISODate).toUtf8(), n(kPlantel)});
        // Each preparation leaves the campus with no group rows; the rewrite's preparation writes
        // its group again right after.
        pg.exec("DELETE FROM tmpgensep WHERE bdplan = $1", {n(kPlantel)});
    };
    const auto solicitudGrupo = [e] {
        sep::SolicitudGrupoSEP s;
        s.plantel = kPlantel;
        s.especialidad = 1;
        s.hoy = e.hoy;
        s.elegido = sep::NombreGrupoSEP(e.hoy.year(), 1);
        // Takes the payers in the order PagadoresGrupoSEP returns them and stops at
        // kLineasGrupoSEP credentials.
        for (const auto& p : sep::PagadoresGrupoSEP(cnConexion, kPlantel, 1)) {
            if (s.credenciales.size() == sep::kLineasGrupoSEP) break;
            s.credenciales << p.credencial;
        }
        s.inicio = s.elaboracion = e.hoy;
        s.termino = sep::TerminoGrupoSEP(e.hoy);
        s.horario = QStringLiteral("8 A 10 HRS");
        s.estacion = estacionBanco(27, rol::kAdministrador);
        return s;
    };
    ops << Operacion{.nombre = QStringLiteral("SEP: pagadores del plantel para los grupos (pagos, justificaciones, semanas)"),
                     .preparar = prepararGrupos,
                     .correr = [](Enlace&) {
                         // A run with fewer payers than a group's lines fails.
                         if (sep::PagadoresGrupoSEP(cnConexion, kPlantel, 1).size() < sep::kLineasGrupoSEP)
                             throw std::runtime_error("faltan pagadores de la SEP");
                     },
                     .base = [](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         // Four reads, one trip each: the 'com' payers with their highest group,
                         // every live 'com' row of those students, the campus's live
                         // justifications, and their tuition rows.
                         leer(pg,
                              "SELECT s.bdfoli, s.bdcred, s.bdfcob, a.bdnomb, a.bdapat, a.bdamat, e.bdstat, "
                              "(SELECT MAX(t.bdgrup) FROM tmpgensep t WHERE t.bdespe = 1 AND t.bdcred = s.bdcred) AS grupo "
                              "FROM sep s JOIN alumnos a ON a.bdcred = s.bdcred JOIN academia ac ON ac.bdcred = s.bdcred "
                              "JOIN estatus e ON e.bdno = ac.bdscom WHERE s.bdplan = $1 AND s.bdarea = 'com' "
                              "AND s.bdnuco = 1 AND s.bdcanc <> 1 ORDER BY s.bdfoli DESC",
                              {n(kPlantel)});
                         leer(pg, "SELECT bdfoli, bdcred, bdfcob, bdnuco FROM sep WHERE bdplan = $1 AND bdarea = 'com' "
                                  "AND bdcanc <> 1 AND bdcred IN (SELECT bdcred FROM sep WHERE bdplan = $1 AND bdarea = 'com' "
                                  "AND bdnuco = 1 AND bdcanc <> 1)",
                              {n(kPlantel)});
                         leer(pg, "SELECT * FROM justificasep WHERE bdcanc <> 1 AND bdplan = $1", {n(kPlantel)});
                         leer(pg, "SELECT bdfoli, bdcred, bdfcob, bdspag, bdavig FROM cobros WHERE bdplan = $1 AND bdcome = 'C' "
                                  "AND bdcred IN (SELECT bdcred FROM sep WHERE bdplan = $1 AND bdarea = 'com' AND bdnuco = 1 "
                                  "AND bdcanc <> 1) ORDER BY bdcred, bdavig DESC, bdspag DESC",
                              {n(kPlantel)});
                     },
                     .viajes = 1};
    // Shared by the preparation and the timed run, which each hold a copy of the pointer: the
    // first fills it, the second saves it.
    const auto grupoVisto = std::make_shared<sep::SolicitudGrupoSEP>();
    ops << Operacion{.nombre = QStringLiteral("SEP: reescritura de un grupo de 25 (tabla retenida, numeración, choque, 25 renglones)"),
                     .preparar = [prepararGrupos, solicitudGrupo, grupoVisto](Enlace& l) {
                         prepararGrupos(l);
                         sep::SolicitudGrupoSEP s = solicitudGrupo();
                         *grupoVisto = s;  // what the window holds when "Generar Reporte" is pressed
                         // The changes below apply to the untimed save only; the copy taken above
                         // keeps the request without them.
                         s.manual = true;
                         // Two digits of the year, zero-padded, then fixed text: a year ending in
                         // 5 gives 05345678A0001.
                         s.control = QStringLiteral("%1").arg(s.hoy.year() % 100, 2, 10, QLatin1Char('0')) + QStringLiteral("345678A0001");
                         s.numeroGrupo = QStringLiteral("1");
                         const auto r = sep::GrabarGrupoSEP(cnConexion, s);
                         // A group that is not saved here throws, so no timed run starts without
                         // the group it rewrites.
                         if (!r.grabado) throw std::runtime_error(("el grupo no se grabó: " + r.error).toStdString());
                     },
                     .correr = [grupoVisto](Enlace&) {
                         // Rewrites the group the preparation wrote, with the same name and
                         // payers.
                         const auto r = sep::GrabarGrupoSEP(cnConexion, *grupoVisto);
                         if (!r.grabado) throw std::runtime_error(r.error.toStdString());
                     },
                     .base = [e](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         const QByteArray grupo = sep::NombreGrupoSEP(e.hoy.year(), 1).toUtf8();
                         const QByteArray hoy = e.hoy.toString(Qt::ISODate).toUtf8();
                         // Read before BEGIN: the 25 payers with the highest folios above 800000,
                         // the rows the preparation inserts.
                         const QList<QStringList> pagadores =
                             pg.exec("SELECT bdcred FROM sep WHERE bdplan = $1 AND bdarea = 'com' AND bdnuco = 1 "
                                     "AND bdfoli > 800000 ORDER BY bdfoli DESC LIMIT 25",
                                     {n(kPlantel)});
                         pg.exec("BEGIN");
                         // SHARE ROW EXCLUSIVE conflicts with itself and with row writes, so
                         // another session's rewrite or insert waits for the COMMIT while plain
                         // reads go on.
                         pg.exec("LOCK TABLE tmpgensep IN SHARE ROW EXCLUSIVE MODE");
                         leer(pg, "SELECT MIN(bdcont) FROM tmpgensep WHERE bdplan = $1 AND bdespe = 1 AND bdgrup = $2",
                              {n(kPlantel), grupo});
                         pg.exec("DELETE FROM tmpgensep WHERE bdplan = $1 AND bdgrup = $2 AND bdespe = 1", {n(kPlantel), grupo});
                         for (int i = 1; i <= 25; ++i)
                             pg.exec("INSERT INTO tmpgensep (idsep, bdcred, bdplan, bdcont, bdgrup, bdfini, bdffin, bdfela, "
                                     "bdhora, bdespe) VALUES ($1, $2, $3, $4, $5, $6, $6, $6, '8 A 10 HRS', 1)",
                                     {n(i), pagadores.value(i - 1).value(0).toUtf8(), n(kPlantel),
                                      QByteArray::number(e.hoy.year() % 100).rightJustified(2, '0') + "345678A" +
                                          QByteArray::number(i).rightJustified(4, '0'),
                                      grupo, hoy});
                         pg.exec("COMMIT");
                     },
                     .viajes = 2};
    // ---- the SEP justification's save and the cancellation of a SEP payment ----
    // The save holds the table and the counter rows, reads the highest folio
    // of every campus, the campus lines, the student and his live rows of the
    // area, and sends the row with the commit; each run adds one row under
    // the next folio (the earlier run's row cancelled untimed, so that the
    // instalment is open again). The cancellation sets the flag of one listed
    // row by its key and campus (a live row of the student is put back untimed).
    const auto mitad = std::make_shared<Money>();
    ops << Operacion{.nombre = QStringLiteral("SEP: grabado de una justificación (tabla y contadores retenidos, folio, renglones del "
                                    "recibo, filas vivas del alumno, fila)"),
                     .preparar = [prepararSep, mitad](Enlace& l) {
                         prepararSep(l);
                         // Cancels every justification of the student, on the bare connection and
                         // untimed, so each run's justification finds the instalment open again.
                         l.crudo->exec("UPDATE justificasep SET bdcanc = 1 WHERE bdcred = $1", {credencialSep().toUtf8()});
                         // The half the window shows, read when it opens.
                         *mitad = sep::MitadCuota(sep::CuotaDelPlantel(cnConexion, kPlantel));
                     },
                     .correr = [e, mitad](Enlace&) {
                         sep::NuevaJustificacion j;
                         j.credencial = credencialSep();
                         j.area = QStringLiteral("com");
                         j.importe = *mitad;
                         j.concepto = QStringLiteral("BECA DEL PLANTEL");
                         j.fechaCobro = e.hoy;
                         j.estacion.fecha = e.hoy;
                         j.estacion.hora = QTime(10, 30, 0);
                         // User 1000 and station CAJA-BANCO, the same values the bare version
                         // writes.
                         j.estacion.usuario = 1000;
                         j.estacion.pc = QStringLiteral("CAJA-BANCO");
                         j.estacion.semana = 1;
                         j.estacion.plantel = kPlantel;
                         j.estacion.puesto = rol::kAdministrador;
                         grabar(cnConexion, [&](db::SaveTx& t) { return sep::GrabarJustificacionArancel(t, j); });
                     },
                     .base = [e, mitad](Enlace& l) {
                         PgCrudo& pg = *l.crudo;
                         pg.exec("BEGIN");
                         // Held until the COMMIT, so two sessions cannot both read the same
                         // highest folio and insert it.
                         pg.exec("LOCK TABLE justificasep IN SHARE ROW EXCLUSIVE MODE");
                         // Makes sure a folios row exists for kPlantel and for the student's
                         // campus. UNION drops the duplicate when the two are the same; a student
                         // with no academia row adds only NULL, which is filtered out; and DO
                         // UPDATE setting bdplan to itself locks a row that already exists, in
                         // ascending campus order.
                         pg.exec("INSERT INTO folios (bdplan) SELECT p FROM (SELECT $1::integer AS p UNION SELECT bdplan FROM "
                                 "academia WHERE bdcred = $2) x WHERE p IS NOT NULL ORDER BY p ON CONFLICT (bdplan) DO UPDATE "
                                 "SET bdplan = folios.bdplan",
                                 {n(kPlantel), credencialSep().toUtf8()});
                         // The next folio over every campus: an empty table gives a NULL MAX, read
                         // as 0, so the first folio is 1; with 41 as the highest, it is 42.
                         const QByteArray folio =
                             QByteArray::number(pg.exec("SELECT MAX(bdfoli) FROM justificasep").value(0).value(0).toLongLong() + 1);
                         leer(pg, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
                         leer(pg, "SELECT a.bdcred FROM alumnos a WHERE a.bdcred = $1", {credencialSep().toUtf8()});
                         leer(pg, "SELECT bdnuco, bdimp FROM justificasep WHERE bdcred = $1 AND bdarea = 'com' AND bdcanc = 0",
                              {credencialSep().toUtf8()});
                         leer(pg, "SELECT bdnuco, bdimp FROM sep WHERE bdcred = $1 AND bdarea = 'com' AND bdcanc = 0",
                              {credencialSep().toUtf8()});
                         pg.exec("INSERT INTO justificasep (bdfoli, bdfjus, bdfant, bdconc, bdusua, bdpc, bdhjus, bdarea, "
                                 "bdnuco, bdimp, bdcred, bdcanc, bdsema, bdplan) VALUES ($1, $2, $2, 'BECA DEL PLANTEL', "
                                 "1000, 'CAJA-BANCO', '10:30:00', 'com', 1, $5, $3, 0, 1, $4)",
                                 {folio, e.hoy.toString(Qt::ISODate).toUtf8(), credencialSep().toUtf8(), n(kPlantel),
                                  mitad->decimal().toUtf8()});
                         pg.exec("COMMIT");
                     },
                                    .viajes = 2};
    const auto pagoACancelar = [e, prepararSep](Enlace& l) {
        // After prepararSep, puts back one live 'est' row of instalment 1 under folio 999999, the
        // key the listing and the bare UPDATE match on.
        prepararSep(l);
        l.crudo->exec("INSERT INTO sep (bdusua, bdfcob, bdhcob, bdturn, bdcred, bdimp, bdfoli, bdarea, bdcanc, bdnuco, "
                      "bdip, bdpc, bdsema, bdplan, modo) VALUES (1000, $1, '10:30:00', 'MAT', $2, '450.00', 999999, "
                      "'est', 0, 1, 'ip', 'pc', 1, $3, 0)",
                      {e.hoy.toString(Qt::ISODate).toUtf8(), credencialSep().toUtf8(), n(kPlantel)});
    };
    // The line the window listed (read untimed: the list comes before F10).
    static sep::LineaCancelacion lineaSep;
    ops << Operacion{.nombre = QStringLiteral("SEP: cancelación de un pago listado (su fila, del plantel)"),
                     .preparar = [e, pagoACancelar](Enlace& l) {
                         pagoACancelar(l);
                         // lineaSep is a function-local static, shared by the preparation and the
                         // timed run without capture. It is reset first, so a search that finds no
                         // folio 999999 leaves an empty line rather than the previous run's.
                         lineaSep = {};
                         // Lists the payments of today only and keeps the row with folio 999999;
                         // if several match, the last one listed wins.
                         for (const sep::LineaCancelacion& linea :
                              sep::BuscarCancelables(cnConexion, sep::TablaArancel::Pagos, kPlantel, e.hoy, e.hoy))
                             if (linea.folio == 999999) lineaSep = linea;
                     },
                     .correr = [](Enlace&) {
                         grabar(cnConexion, [](db::SaveTx& t) {
                             return sep::CancelarLinea(t, sep::TablaArancel::Pagos, lineaSep,
                                                       estacionBanco(1000, rol::kAdministrador));
                         });
                     },
                     .base = [e](Enlace& l) {
                         // A single UPDATE with no BEGIN or COMMIT: one round trip, matching the
                         // row by student, amount, folio, date, area and instalment.
                         l.crudo->exec("UPDATE sep SET bdcanc = 1 WHERE bdcred = $1 AND bdimp = 450.00 AND bdfoli = 999999 "
                                       "AND bdfcob = $2 AND bdarea = 'est' AND bdnuco = 1",
                                       {credencialSep().toUtf8(), e.hoy.toString(Qt::ISODate).toUtf8()});
                     },
                     .prepararBase = pagoACancelar,
                     .viajes = 1};
    return ops;
}

// Constructed before main, adding this file's operations under the folder sep.
const RegistroOperaciones registroSep(QStringLiteral("sep"), operacionesSep);

}  // namespace

}  // namespace kelba::bench
