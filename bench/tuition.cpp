// The bench's operations of src/tuition/. Tuition: a new student with his first payment, the charge of a week.
#include "comun.h"
#include "operaciones.h"

#include "core/money.h"
#include "platform/print/recorder.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "tuition/alta_primer_pago.h"
#include "tuition/cajero_colegiatura.h"
#include "tuition/frmEfectivoInscrip.h"
#include "tuition/primer_pago.h"
#include "tuition/procedimientos_cobros.h"
#include "tuition/ventana_alta_primer_pago.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace kelba::bench {

namespace {

// The student of the first payment at the cashier (made once, untimed).
const QString kCredPrimerPago = QStringLiteral("999902Z98");
qint64& idPrimerPago() {
    static qint64 id = 0;
    return id;
}

// A new student of campus 1 whose every list shows the first name of its
// catalogue (read untimed).
students::DatosAlumnoNuevo alumnoNuevo(const Escuela& e) {
    // Runs the query on cnConexion and returns its single value as text. Every query passed in
    // orders by bdno with LIMIT 1, so each field gets the first entry of its catalogue.
    const auto primero = [](const char* sql) { return cnConexion.scalar(QString::fromLatin1(sql)).toString(); };
    students::DatosAlumnoNuevo d;
    d.nombre = QStringLiteral("ALUMNO");
    d.paterno = QStringLiteral("DEL BANCO");
    d.materno = QStringLiteral("DE PRUEBAS");
    d.hombre = true;
    d.fechaNacimiento = QDate(2006, 1, 20);
    // The chained assignment gives the birth state and the home state the same first state.
    d.estadoNacimiento = d.estadoDomicilio = primero("SELECT bdesta FROM estados ORDER BY bdno LIMIT 1");
    d.estudios = primero("SELECT bdestu FROM estudios ORDER BY bdno LIMIT 1");
    d.carrera = primero("SELECT bdcarr FROM carreras WHERE bdtipo = 0 ORDER BY bdno LIMIT 1");
    d.moduloComputacion = d.moduloCuarto = primero("SELECT bdmodu FROM modulos ORDER BY bdno LIMIT 1");
    // One schedule serves all four areas, so every schedule list shows an entry it contains.
    d.horarioComputacion = d.horarioIngles = d.horarioBelleza = d.horarioCuarto =
        primero("SELECT bdhora FROM horarios ORDER BY bdno LIMIT 1");
    d.nivelIngles = primero("SELECT bdnivi FROM niving ORDER BY bdno LIMIT 1");
    // The staff catalogue is filtered to bdpues = 0 before taking its first name, which then
    // serves as the teacher of every area.
    d.profesorComputacion = d.profesorIngles = d.profesorCuarto =
        primero("SELECT bdnomb FROM personal WHERE bdpues = 0 ORDER BY bdno LIMIT 1");
    d.colegiatura = QStringLiteral("350.00");
    d.inscripcion = QStringLiteral("500.00");
    d.registro = QStringLiteral("300.00");
    d.asesor = QStringLiteral("ASESOR");
    d.gerente = QStringLiteral("GERENTE");
    d.coordinador = QStringLiteral("COORDINADOR");
    // Both the sign-up date and the enrolment date are the school's day e.hoy.
    d.fechaAlta = d.fechaInscripcion = e.hoy;
    return d;
}
// Filled by the first operation's preparar and read by its correr, so the catalogue reads in
// alumnoNuevo stay out of the timed part.
students::DatosAlumnoNuevo& datosAlta() {
    static students::DatosAlumnoNuevo d;
    return d;
}

// Lives across runs: it is created only while empty, in the second operation's preparar, and
// reused after that.
std::unique_ptr<tuition::CajeroColegiatura>& cajero() {
    static std::unique_ptr<tuition::CajeroColegiatura> c;
    return c;
}
// Stays empty when the campus has no enrolled student with a student row. The second operation's
// nota reports that case.
QString& credencialColegiatura() {
    static QString c;
    return c;
}

// Builds the three operations. Each is a set of lambdas: preparar runs untimed, correr is the
// timed work, and base, where present, is the same work as raw statements.
QList<Operacion> operacionesColegiatura(const Escuela& escuela) {
    // The lambdas capture this copy by value, so they keep their own Escuela after this function
    // returns.
    const Escuela e = escuela;
    QList<Operacion> ops;
    // ---- a new student with his first payment ----------------------------------
    ops << Operacion{.nombre = QStringLiteral("Alta de alumno con su primer pago (candado, credencial, filas, folios, recibos)"),
                     .nota = [] { return QStringLiteral("el diálogo del primer pago se contesta solo; los recibos van a la grabadora"); },
                     .preparar = [e](Enlace&) {
                         // The session and the open connection must exist before alumnoNuevo,
                         // because it reads through cnConexion.
                         sesionCajero(e);
                         AbrirConexion();
                         datosAlta() = alumnoNuevo(e);
                     },
                     .correr = [](Enlace&) {
                         // Both scopes last for the run only: the recorder takes the receipts, and
                         // the script answers the modal dialog the save opens.
                         print::ScopedRecorder recibos;
                         ui::ScopedScript guion;
                         // The handler answers only the cash dialog of the first payment. Any
                         // other dialog gets 0 without being touched. For the cash dialog it
                         // returns the result the Accept click leaves.
                         guion.script.queueModal([](QDialog* d) {
                             auto* f = qobject_cast<tuition::frmEfectivoInscrip*>(d);
                             if (!f) return 0;
                             f->show();
                             f->txtAbono->setText(QStringLiteral("1150"));
                             // The cash handed over, 1200, is 50 above the 1150 paid.
                             f->txtefec->setText(QStringLiteral("1200"));
                             f->cmdAceptar->click();
                             return f->result();
                         });
                         // An empty credencial in the result means nothing was saved, and the run
                         // fails with an exception.
                         if (!tuition::GuardarAlumnoConPrimerPago(nullptr, datosAlta()).credencial)
                             throw std::runtime_error("el alta no se grabó");
                     },
                     .base = [e](Enlace& l) {
                         // The same work one statement at a time.
                         const QByteArray hoy = e.hoy.toString(Qt::ISODate).toUtf8();
                         // The week table is named by the year of e.hoy appended to "calendario".
                         const QByteArray semanas = QStringLiteral("calendario%1").arg(e.hoy.year()).toUtf8();
                         leer(*l.crudo, "SELECT COALESCE(Day2, 0) AS tipo FROM ConfigFoliType WHERE bdplan = $1 ORDER BY bdTurn",
                              {n(kPlantel)});
                         leer(*l.crudo, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
                         leer(*l.crudo, "SELECT bdiva FROM iva LIMIT 1");
                         leer(*l.crudo, "SELECT bdno FROM carreras ORDER BY bdno LIMIT 1");
                         l.crudo->exec("UPDATE valida1 SET vali = 0, holder = 'BASE', taken_at = LOCALTIMESTAMP(0) "
                                       "WHERE vali = 1 OR holder = 'BASE'");
                         // The same day is bound to $1 for both bounds, so the query finds the
                         // week that contains it.
                         l.crudo->exec("select bdsema from " + semanas + " where bdfini<=$1 and bdffin>=$1", {hoy});
                         l.crudo->exec("BEGIN");
                         // Reads the highest credential with prefix '999901', from which a new one
                         // would be numbered.
                         leer(*l.crudo, "SELECT bdcred FROM alumnos WHERE substr(bdcred,1,6) = '999901' "
                                        "ORDER BY bdcred DESC LIMIT 1");
                         l.crudo->exec("UPDATE folios SET bdfoli0 = COALESCE(bdfoli0, 0) + 1 WHERE bdplan = $1", {n(kPlantel)});
                         l.crudo->exec("UPDATE folios SET folioIns = COALESCE(folioIns, 0) + 1 WHERE bdplan = $1",
                                       {n(kPlantel)});
                         l.crudo->exec("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) "
                                       "VALUES ('999901Z99', 'ALUMNO', 'DEL BANCO', 'DE PRUEBAS')");
                         l.crudo->exec("INSERT INTO academia (bdcred, bdplan, bdcole) VALUES ('999901Z99', $1, '350.00')",
                                       {n(kPlantel)});
                         // The 850 owed is tuition plus inscription, 350 + 500.
                         l.crudo->exec("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar, bolPagado) "
                                       "VALUES ('999901Z99', $1, '850.00', 1)",
                                       {n(kPlantel)});
                         // Two charge rows, 300 with bdfact 2 and 850 with bdfact 1, add up to the
                         // 1150 paid in correr.
                         l.crudo->exec("INSERT INTO cobros (bdcred, bdcome, bdimpc, bdplan, bdfact) "
                                       "VALUES ('999901Z99', 'CPCI', '300.00', $1, 2)",
                                       {n(kPlantel)});
                         l.crudo->exec("INSERT INTO cobros (bdcred, bdcome, bdimpc, bdplan, bdfact) "
                                       "VALUES ('999901Z99', 'CPCI', '850.00', $1, 1)",
                                       {n(kPlantel)});
                         l.crudo->exec("ROLLBACK");
                         // Runs after the rollback, so the lock row returns to vali = 1 with no
                         // holder.
                         l.crudo->exec("UPDATE valida1 SET vali = 1, holder = NULL WHERE holder = 'BASE'");
                     },
                     .viajes = 3};

    // ---- the tuition charge through the cashier ------------------------------
    // A student of the campus is looked up and charged one week (save, receipt);
    // the cashier is kept between runs, as the window is during a day.
    ops << Operacion{
        .nombre = QStringLiteral("Colegiatura: cobro de una semana (búsqueda, grabado, recibo)"),
        .nota = [] {
            // An empty note means a student was found and charged.
            return credencialColegiatura().isEmpty() ? QStringLiteral("el plantel no tiene alumnos: no se cobró")
                                                     : QString();
        },
        .preparar = [e](Enlace& l) {
            sesionCajero(e);
            // The charge procedures are registered before the cashier is built or used.
            tuition::registrarProcedimientosCobros();
            AbrirConexion();
            // The cashier and its Form_Load run only on the first preparar. Later runs keep the
            // same window state, as a day at the cashier does.
            if (!cajero()) {
                cajero() = std::make_unique<tuition::CajeroColegiatura>();
                cajero()->Form_Load();
                // The cash prompt is answered without a dialog: accepted, with exactly the total
                // due.
                cajero()->pedirEfectivo = [](Money total) { return tuition::RespuestaEfectivo{true, total}; };
                // A student the cashier charges: enrolled (status 2, as the
                // stations' mix takes them), with his student row.
                credencialColegiatura() =
                    l.crudo->exec("SELECT a.bdcred FROM academia a INNER JOIN alumnos l ON l.bdcred = a.bdcred "
                                  "WHERE a.bdplan = $1 AND a.bdscom = 2 ORDER BY a.bdcred LIMIT 1",
                                  {n(kPlantel)})
                        .value(0)
                        .value(0);
            }
            // Each run starts from a cleared charge, with the credential typed in again.
            cajero()->LimpiarCobro();
            cajero()->p.txtcred = credencialColegiatura();
        },
        .correr = [](Enlace&) {
            tuition::CajeroColegiatura* c = cajero().get();
            // The folio is read before and after the charge. An unchanged folio means the charge
            // wrote nothing.
            const qint64 antes = c->folio();
            // The lookup must come before cobrarSemanas, which charges the student the lookup
            // loaded.
            c->buscar(c->p.txtcred);
            c->cobrarSemanas(1);
            if (c->folio() == antes) throw std::runtime_error("el cobro de colegiatura no se grabó");
        },
        .base = [e](Enlace& l) {
            PgCrudo& pg = *l.crudo;
            const QByteArray cred = credencialColegiatura().toUtf8();
            leer(pg, "SELECT bdiva FROM iva ORDER BY id");
            // The bound is the year times 100 plus 10, so a year Y is compared as Y followed by
            // "10".
            leer(pg, "SELECT NumSemVac, SemPreguntaLimite FROM vacconfig WHERE SemInicial <= $1 AND SemFinal >= $1",
                 {n(e.hoy.year() * 100 + 10)});
            leer(pg,
                 "SELECT a.bdcred, a.bdplan, a.bdcole, al.bdnomb, al.bdapat, al.bdamat, u.bdspag, u.bdavig, u.bdcome "
                 "FROM academia a INNER JOIN alumnos al ON al.bdcred = a.bdcred "
                 "LEFT OUTER JOIN cobros u ON u.bdcred = a.bdcred WHERE a.bdcred = $1 "
                 "ORDER BY u.bdavig DESC, u.bdspag DESC",
                 {cred});
            leer(pg, "SELECT Cobrado, bdspag, bdcome FROM v_SumAbonosParciales WHERE bdcred = $1", {cred});
            leer(pg, "SELECT * FROM razon WHERE bdplan = $1", {n(kPlantel)});
            leer(pg, "SELECT id, bdavig, bdspag, bdcome, bddesc FROM cobros WHERE bdcred = $1 ORDER BY id", {cred});
            pg.exec("BEGIN");
            // Runs inside the transaction, before the folio is taken.
            guardiaBase(pg, cred);
            // RETURNING hands back the incremented folio, which becomes the bdfoli of the inserted
            // row.
            const QByteArray folio = pg.exec("UPDATE folios SET bdfoli0 = COALESCE(bdfoli0, 0) + 1 WHERE bdplan = $1 "
                                             "RETURNING bdfoli0",
                                             {n(kPlantel)})
                                         .value(0)
                                         .value(0)
                                         .toUtf8();
            // Parameters in order: $1 the folio, $2 the day, $3 the cashier, $4 the credential, $5
            // the year, $6 the campus.
            pg.exec("INSERT INTO cobros (bdfoli, bdcome, bdfcob, bdhcob, bdtipo, bdturn, bdimpc, bdusua, bdspag, bdcred, "
                    "bdavig, bdplan, bdfact) VALUES ($1, 'C', $2, '10:30:00', 0, 0, '400.00', $3, 10, $4, $5, $6, 1)",
                    {folio, e.hoy.toString(Qt::ISODate).toUtf8(), n(kCajero), cred, n(e.hoy.year()), n(kPlantel)});
            pg.exec("COMMIT");
        },
        .viajes = 3};

    // ---- a first payment at the tuition cashier --------------------------------
    // A student whose first payment is open pays one peso of it each run: his
    // hold, what he still owes and the folio in one flight, the row with the
    // commit. His fees are far above what the runs pay, so it stays open.
    ops << Operacion{
        .nombre = QStringLiteral("Primer pago en caja (adeudo bajo el alumno, folio, fila)"),
        .preparar = [e](Enlace&) {
            sesionCajero(e);
            AbrirConexion();
            // The student and his first payment are created only when no PrimerPago row exists for
            // the credential. Later prepares reuse them.
            if (cnConexion.scalar(QStringLiteral("SELECT COUNT(*) FROM PrimerPago WHERE CredAlum = ?"), {kCredPrimerPago})
                    .toInt() == 0) {
                cnConexion.exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) "
                                               "VALUES (?, 'ALUMNO', 'DEL BANCO', 'PRIMER PAGO')"),
                                {kCredPrimerPago});
                cnConexion.exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdInscrip, bdcole) "
                                               "VALUES (?, ?, 9000000, 350)"),
                                {kCredPrimerPago, kPlantel});
                // cantPagar is 9000000 + 350, inscription plus tuition. At one peso per run it
                // stays open.
                cnConexion.exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar) VALUES (?, ?, 9000350)"),
                                {kCredPrimerPago, kPlantel});
            }
            // Read on every preparar, so correr always saves against the current row id.
            idPrimerPago() =
                cnConexion.scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago WHERE CredAlum = ?"), {kCredPrimerPago})
                    .toLongLong();
        },
        .correr = [e](Enlace&) {
            tuition::MovimientoPrimerPago m;
            m.credencial = kCredPrimerPago;
            m.plantel = kPlantel;
            // The movement is tagged with the station from estacionActual().
            m.estacion = estacionActual();
            m.anioVig = e.hoy.year();
            m.semanaCob = 1;
            // The rows the one-peso payment is split into.
            m.filas = tuition::RepartirPrimerPago(Money::pesos(1), Money(), Money::pesos(1));
            // GrabarPrimerPago runs inside the SaveTx that grabar provides. A false f2 in the
            // result fails the run.
            if (!grabar(cnConexion, [&](db::SaveTx& t) { return tuition::GrabarPrimerPago(t, m, idPrimerPago()); }).f2)
                throw std::runtime_error("el primer pago no se grabó");
        },
        .viajes = 2};
    return ops;
}

// A namespace-scope object: it registers this list builder under "tuition" when it is constructed,
// before main runs.
const RegistroOperaciones registroColegiatura(QStringLiteral("tuition"), operacionesColegiatura);

}  // namespace

}  // namespace kelba::bench
