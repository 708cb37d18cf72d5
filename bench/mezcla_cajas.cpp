/*
 * Sets up and replays a mix of cashier saves over every campus of the generated school, timing
 * each one. prepararMezcla reads each campus's active and dropped students, and gives each station
 * its own first-payment student, SEP student and repeated-charge student. reponerMezcla puts those
 * rows, the product stock and the campus locks back before a run. A Cajero turns a ClaseCaja into
 * one save through cashier::GrabarObra, timing only the save and sorting its outcome with anotar.
 * The week and student counters in PlantelMezcla::contadores are shared by every station of a
 * campus unless the station has its own sequence. diarioDeUnCobro times the journal work of one
 * save with no database at all.
 */
#include "mezcla_cajas.h"

#include "cashier/codigos.h"
#include "cashier/grabar_obra.h"
#include "core/money.h"
#include "lifecycle/reingreso.h"
#include "platform/db/money_guard.h"
#include "platform/print/print.h"
#include "products/productos.h"
#include "sep/cobro_sep.h"
#include "server/candado.h"
#include "session/diario.h"
#include "studio/otros_ingresos.h"
#include "tuition/cobro_repetido.h"
#include "tuition/cobros.h"
#include "tuition/impresos_colegiatura.h"
#include "tuition/primer_pago.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <stdexcept>

namespace kelba::bench {

namespace {

// A turn of the mix: what a campus's cashiers record in a day, tuition most.
constexpr ClaseCaja kTurno[] = {ClaseCaja::Colegiatura, ClaseCaja::OtroIngreso,   ClaseCaja::Reingreso,
                                ClaseCaja::Colegiatura, ClaseCaja::Productos,     ClaseCaja::CobroRepetido,
                                ClaseCaja::Colegiatura, ClaseCaja::PrimerPago,    ClaseCaja::PagoSep,
                                ClaseCaja::Colegiatura};
// The turn has 10 entries, and tuition appears in 4 of them.
constexpr int kLargoTurno = int(sizeof(kTurno) / sizeof(kTurno[0]));

// Dropped students of a campus re-enrolled in turn: each a week of his own
// per turn through them, so no re-enrolment finds its week paid.
constexpr int kBajasPorPlantel = 64;
// The same three keys are inserted and restocked by reponerMezcla and sold, one unit each, by
// every Productos turn.
const char* const kProductos[] = {"BENCH-1", "BENCH-2", "BENCH-3"};
// reponerMezcla sets each campus's stock of each product back to this value, and the sale lines
// also carry it as the stock they saw.
constexpr qint64 kExistencia = 1000000;

// Pads to at least two digits with zeros: 7 gives "07" and 12 gives "12", while 123 stays "123"
// because the width is a minimum.
QString dosCifras(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Takes the first column of every row and trims it, so credentials come back without surrounding
// blanks.
QStringList credenciales(const db::Recordset& r) {
    QStringList out;
    for (const auto& fila : r.rows()) out << fila.value(0).toString().trimmed();
    return out;
}

// The station of a cashier of the campus at the mix's working date.
Estacion estacionDe(const Mezcla& m, const EstacionMezcla& e) {
    Estacion s;
    s.usuario = 1000 + e.plantel;  // the campus's cashier (bench/escuela.cpp)
    s.puesto = rol::kCajero;
    s.plantel = e.plantel;
    s.pc = e.pc;
    s.ip = QStringLiteral("10.0.0.%1").arg(e.numero);
    s.fecha = m.hoy;
    s.hora = QTime(10, 30, 0);
    s.semana = 10;
    return s;
}

// Sets Grabada when the save went through. Otherwise it keeps the failure text, or a placeholder
// with the numeric end when there is none, and rethrows the stored exception to sort it. A campus
// lock gives Candado, a lock-wait DbError gives Espera, and anything else stays Otra. The
// busy-campus message is also counted as Espera.
template <class R>
void anotar(const cashier::Desenlace<R>& d, ResultadoCaja& r) {
    if (d.grabada()) {
        r.fin = FinCaja::Grabada;
        return;
    }
    r.fin = FinCaja::Otra;
    const QString palabras = cashier::TextoDeFalla(d);
    r.texto = palabras.isEmpty() ? QStringLiteral("(sin palabras: fin %1)").arg(int(d.fin)) : palabras;
    if (d.falla) {
        try {
            std::rethrow_exception(d.falla);
        } catch (const server::CandadoOcupado&) {
            r.fin = FinCaja::Candado;
        } catch (const db::DbError& x) {
            if (x.lockWait()) r.fin = FinCaja::Espera;
        } catch (...) {
        }
    }
    if (r.fin == FinCaja::Otra && r.texto.startsWith(QLatin1String("El plantel está ocupado"))) r.fin = FinCaja::Espera;
}

// The week the repeated charge charges again, as its window chooses it.
tuition::SemanaRepetida semanaRepetida(db::Connection& c, const QDate& hoy, const tuition::AlumnoCobroRepetido& a) {
    // Vacations are handed over as a callback on the same connection, reading the student's
    // calendar for whichever year the choice asks about.
    return tuition::ElegirSemanaRepetida(a.semanas, hoy.year(), 10,
                                        [&](int anio) { return tuition::LeerVacacionesAnio(c, a.hvac, anio); });
}

// The tuition receipt of a week, as the cashier draws it inside the save.
tuition::ReciboColegiatura reciboDe(const QDate& hoy, const QString& pc, const QString& cred, int semana, int anio) {
    tuition::ReciboColegiatura r;
    r.credencial = cred;
    r.alumno = QStringLiteral("ALUMNO ") + cred;
    r.colegiatura = Money::pesos(400);
    r.semanas = QStringLiteral("1");
    r.detalle = QStringLiteral("Colegiatura semana %1 de %2").arg(semana).arg(anio);
    r.total = Money::pesos(400);
    r.efectivo = Money::pesos(500);
    r.fecha = hoy;
    r.operador = QStringLiteral("CAJERO ") + pc;
    return r;
}

}  // namespace

QString nombreClase(ClaseCaja c) {
    switch (c) {
    case ClaseCaja::Colegiatura: return QStringLiteral("cobro de colegiatura (una semana, su recibo)");
    case ClaseCaja::OtroIngreso: return QStringLiteral("cobro de otros ingresos");
    case ClaseCaja::Productos: return QStringLiteral("venta de productos (3 líneas)");
    case ClaseCaja::PrimerPago: return QStringLiteral("primer pago en caja");
    case ClaseCaja::PagoSep: return QStringLiteral("pago de arancel SEP (consulta sin medir)");
    case ClaseCaja::Reingreso: return QStringLiteral("reingreso (candado del plantel en su transacción)");
    case ClaseCaja::CobroRepetido: return QStringLiteral("cobro repetido (candado del plantel antes, consulta sin medir)");
    }
    // Reached only for a value that is not one of the enumerators.
    return {};
}

// Cycles through the turn by position: i = 13 gives kTurno[3], a tuition charge.
ClaseCaja claseDeTurno(qint64 i) { return kTurno[i % kLargoTurno]; }

// Counts how often the class appears in the turn, so Colegiatura gives "4 de cada 10".
QString parteDeLaMezcla(ClaseCaja c) {
    int n = 0;
    for (ClaseCaja k : kTurno) n += k == c ? 1 : 0;
    return QStringLiteral("%1 de cada %2").arg(n).arg(kLargoTurno);
}

// A linear search over the campuses that throws rather than return a missing campus.
const PlantelMezcla& Mezcla::de(int plantel) const {
    for (const PlantelMezcla& p : planteles)
        if (p.plantel == plantel) return p;
    throw std::runtime_error("la mezcla no tiene ese plantel");
}

// Fills one PlantelMezcla per campus from 1 up to e.planteles, then builds the stations. It throws
// when a campus has no active student. Missing drops, SEP students or repeated-charge students are
// only recorded in m.notas, because those turns fall back to tuition.
Mezcla prepararMezcla(db::Connection& c, const Escuela& e, int estaciones) {
    // The mixture is set up with no save: money rows too.
    const db::MoneyOutsideSaves sinGrabacion(c);
    Mezcla m;
    m.hoy = e.hoy;
    for (int p = 1; p <= e.planteles; ++p) {
        PlantelMezcla pm;
        pm.plantel = p;
        pm.razon = leerRazon(c, p);
        // Dropped students (bdscom 4) must already have a charge row. The ordering and the cap of
        // kBajasPorPlantel pick the same ones on every run.
        pm.bajas = credenciales(c.query(QStringLiteral("SELECT a.bdcred FROM academia a WHERE a.bdplan = ? AND a.bdscom = 4 "
                                                       "AND EXISTS (SELECT 1 FROM cobros k WHERE k.bdcred = a.bdcred) "
                                                       "ORDER BY a.bdcred LIMIT %1")
                                            .arg(kBajasPorPlantel),
                                        {p}));
        // Active students (bdscom 2) with an alumnos row, in credential order. The stations below
        // take students off the end of this list.
        pm.alumnos = credenciales(c.query(QStringLiteral("SELECT a.bdcred FROM academia a INNER JOIN alumnos l ON l.bdcred = "
                                                         "a.bdcred WHERE a.bdplan = ? AND a.bdscom = 2 ORDER BY a.bdcred"),
                                          {p}));
        if (pm.alumnos.isEmpty())
            throw std::runtime_error(QStringLiteral("el plantel %1 no tiene alumnos activos a quienes cobrar").arg(p).toStdString());
        if (pm.bajas.isEmpty())
            m.notas << QStringLiteral("el plantel %1 no tiene alumnos dados de baja: sus turnos de reingreso cobran colegiatura")
                           .arg(p);
        m.planteles << pm;
    }
    sep::CobroSEP consulta;
    // Stations go round-robin over the campuses: with 3 campuses, i = 4 is station 5 on campus 2.
    for (int i = 0; i < estaciones; ++i) {
        EstacionMezcla s;
        s.numero = i + 1;
        s.plantel = 1 + i % e.planteles;
        s.pc = QStringLiteral("CAJA-E") + dosCifras(s.numero);
        // His first payment stays open: he owes far more than the runs pay.
        s.credPrimerPago = QStringLiteral("9998%1Z%2").arg(dosCifras(s.numero), dosCifras(s.plantel));
        // The first-payment student is created only when absent, so a later preparation on the
        // same database reuses him. For station 3 on campus 2 the credential is "999803Z02".
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM PrimerPago WHERE CredAlum = ?"), {s.credPrimerPago}).toInt() == 0) {
            // The three inserts commit together, so the student never exists without his academia
            // and PrimerPago rows.
            db::Transaction tx(c);
            c.exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES (?, 'ALUMNO', 'DE LA CAJA', ?)"),
                   {s.credPrimerPago, s.pc});
            c.exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdInscrip, bdcole) VALUES (?, ?, 9000000, 350)"),
                   {s.credPrimerPago, s.plantel});
            // cantPagar is the 9,000,000 enrolment plus the 350 tuition, 9,000,350 in all.
            c.exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar) VALUES (?, ?, 9000350)"),
                   {s.credPrimerPago, s.plantel});
            tx.commit();
        }
        // The id is read back whether the row was just inserted or was already there.
        s.idPrimerPago = c.scalar(QStringLiteral("SELECT IdPrimerPago FROM PrimerPago WHERE CredAlum = ?"), {s.credPrimerPago})
                             .toLongLong();
        // His own SEP student, taken off the campus's tuition list.
        PlantelMezcla& pm = m.planteles[s.plantel - 1];
        // At least one student always stays on the tuition list. takeLast removes this one, so
        // tuition turns never charge him.
        if (pm.alumnos.size() > 1) {
            const QString cred = pm.alumnos.takeLast();
            // With his sep rows removed, he becomes the station's SEP student only when the
            // look-up finds him and lists something owed.
            c.exec(QStringLiteral("DELETE FROM sep WHERE bdcred = ?"), {cred});
            if (consulta.consultar(c, cred, s.plantel, false, QTime(10, 0)) == sep::CobroSEP::Consulta::Encontrado &&
                !consulta.adeudos().isEmpty())
                s.credSep = cred;
        }
        if (s.credSep.isEmpty())
            m.notas << QStringLiteral("la estación %1 no tiene alumno con aranceles de la SEP: sus turnos de pago SEP cobran "
                                      "colegiatura")
                           .arg(s.pc);
        // And his own student charged his last week again: active, with no
        // open instalment and a week the rule can choose.
        while (pm.alumnos.size() > 1 && s.credRepetido.isEmpty()) {
            const QString cred = pm.alumnos.takeLast();
            const std::optional<tuition::AlumnoCobroRepetido> a = tuition::LeerAlumnoCobroRepetido(c, cred);
            if (a && a->activo && !a->abonoPendiente && semanaRepetida(c, m.hoy, *a).error.isEmpty()) s.credRepetido = cred;
        }
        if (s.credRepetido.isEmpty())
            m.notas << QStringLiteral("la estación %1 no tiene alumno a quien repetir un cobro: sus turnos de cobro repetido "
                                      "cobran colegiatura")
                           .arg(s.pc);
        m.estaciones << s;
    }
    return m;
}

// Undoes what the previous run's saves changed. Dropped students get status 4 again, and their
// charges for years after the current one, which re-enrolment writes, are deleted. Counters are
// reset, stock is refilled, and the station SEP rows are cleared. Locks are released after the
// commit.
void reponerMezcla(db::Connection& c, Mezcla& m) {
    // The school is put back with no save: money rows too.
    const db::MoneyOutsideSaves sinGrabacion(c);
    {
        db::Transaction tx(c);
        for (PlantelMezcla& p : m.planteles) {
            for (const QString& cred : p.bajas) {
                c.exec(QStringLiteral("UPDATE academia SET bdscom = 4, bdsing = 4, bdStatBeza = 4, bdStatChef = 4 "
                                      "WHERE bdcred = ?"),
                       {cred});
                c.exec(QStringLiteral("DELETE FROM cobros WHERE bdcred = ? AND bdavig > ?"), {cred, m.hoy.year()});
            }
            // The shared counter restarts, so re-enrolments begin again at the first dropped
            // student in week 1 of next year.
            p.contadores->reingresos = 0;
            for (const char* clave : kProductos) {
                // Creates the product if it is missing and resets an existing stock row to
                // kExistencia, at a price of 25.
                c.exec(QStringLiteral("INSERT INTO Producto (idProducto, strDescripcion) VALUES (?, ?) ON CONFLICT DO NOTHING"),
                       {QString::fromLatin1(clave), QString::fromLatin1(clave)});
                c.exec(QStringLiteral("INSERT INTO productExitencia (idProduct, idPlantel, existencia, precio) VALUES (?, ?, ?, "
                                      "25) ON CONFLICT (idProduct, idPlantel) DO UPDATE SET existencia = excluded.existencia"),
                       {QString::fromLatin1(clave), p.plantel, kExistencia});
            }
        }
        for (const EstacionMezcla& s : m.estaciones)
            if (!s.credSep.isEmpty()) c.exec(QStringLiteral("DELETE FROM sep WHERE bdcred = ?"), {s.credSep});
        tx.commit();
    }
    // Runs after the commit and forces each campus lock free, so a lock still held does not block
    // the next run.
    for (const PlantelMezcla& p : m.planteles) server::forzarLiberacionCandado(c, p.plantel);
}

Cajero::Cajero(const Mezcla& m, const EstacionMezcla& e) : m_(m), e_(e) {}
Cajero::~Cajero() = default;

// A class the station cannot perform (no SEP student, no drops, no repeated-charge student)
// becomes a tuition charge, and r.clase records the class actually done. The timer starts just
// before the save, so look-ups and setup are not timed.
ResultadoCaja Cajero::grabar(db::Connection& c, ClaseCaja clase) {
    const PlantelMezcla& p = m_.de(e_.plantel);
    if ((clase == ClaseCaja::PagoSep && e_.credSep.isEmpty()) || (clase == ClaseCaja::Reingreso && p.bajas.isEmpty()) ||
        (clase == ClaseCaja::CobroRepetido && e_.credRepetido.isEmpty()))
        clase = ClaseCaja::Colegiatura;
    ResultadoCaja r;
    r.clase = clase;
    const Estacion est = estacionDe(m_, e_);
    QElapsedTimer reloj;
    try {
        switch (clase) {
        case ClaseCaja::Colegiatura: {
            // With e_.de > 0 the station walks its own sequence semanasDesde + n*de + posicion.
            // For example, de 4, posicion 1 and semanasDesde 0 give 1, 5, 9 and so on. Otherwise
            // every station of the campus shares contadores->semanas.
            const qint64 g = e_.de > 0 ? e_.semanasDesde + (semanas_++) * e_.de + e_.posicion : p.contadores->semanas++;
            // With 100 students, g = 250 picks student 50 on lap 2, which is week 3 of
            // hoy.year()+10. Each lap moves every student one week on, so no student is charged
            // the same week twice.
            const QString cred = p.alumnos[int(g % p.alumnos.size())];
            const qint64 vuelta = g / p.alumnos.size();
            const int anio = m_.hoy.year() + 10 + int(vuelta / 52);
            const int semana = 1 + int(vuelta % 52);
            tuition::FilaCobro f;
            f.bdcome = QStringLiteral("C");
            f.bdfcob = m_.hoy;
            f.bdhcob = est.hora;
            f.bdimpc = Money::pesos(400);
            f.bdusua = est.usuario;
            f.bdspag = semana;
            f.bdcred = cred;
            f.bdavig = anio;
            const QList<tuition::FilaCobro> filas{f};
            tuition::ReciboColegiatura datos = reciboDe(m_.hoy, e_.pc, cred, semana, anio);
            // Inside the save, the callback clears the document before drawing it with the folio
            // it is given. Without a razón the receipt stays empty.
            print::Printer recibo;
            reloj.start();
            anotar(cashier::GrabarObra(c, est,
                                       {.tipo = tuition::kObraCobroColegiatura,
                                        .sujeto = cashier::SujetoAlumno(cred),
                                        .trabajo = tuition::TrabajoCobro(filas),
                                        .trabajoTexto = QStringLiteral("la semana %1 de %2 por $400.00").arg(semana).arg(anio),
                                        .papeles = {{&recibo, QStringLiteral("el recibo")}}},
                                       [&](db::SaveTx& t) {
                                           return tuition::GrabarCobros(t, e_.plantel, 0, filas, std::nullopt, [&](qint64 folio) {
                                               recibo.killDoc();
                                               if (!p.razon) return;
                                               datos.folio = folio;
                                               tuition::DibujarReciboColegiatura(recibo, *p.razon, datos);
                                           });
                                       }),
                   r);
            break;
        }
        case ClaseCaja::OtroIngreso: {
            studio::MovimientoOtroIngreso mov;
            mov.estacion = est;
            mov.fecha = m_.hoy;
            // A sale to the general public rather than to a student: credential "0", $350 paid
            // with $500.
            mov.credencial = QStringLiteral("0");
            mov.importe = Money::pesos(350);
            mov.descripcion = QStringLiteral("CONSTANCIA");
            mov.plantel = e_.plantel;
            mov.nombre = QStringLiteral("PUBLICO EN GENERAL");
            mov.efectivo = Money::pesos(500);
            reloj.start();
            anotar(cashier::GrabarObra(c, est,
                                       {.tipo = studio::kObraCobroOtrosIngresos,
                                        .sujeto = studio::SujetoOtroIngreso(mov),
                                        .trabajo = studio::TrabajoOtroIngreso(mov, cashier::NuevaCaptura())},
                                       [&](db::SaveTx& t) { return studio::GrabarOtroIngreso(t, mov); }),
                   r);
            break;
        }
        case ClaseCaja::Productos: {
            products::VentaProductos v;
            v.estacion = est;
            // Three lines of one unit at $25, $75 in all, paid with $100.
            for (const char* clave : kProductos)
                v.lineas << products::LineaVenta{QString::fromLatin1(clave), QString::fromLatin1(clave), 1, Money::pesos(25),
                                                 kExistencia};
            v.efectivo = Money::pesos(100);
            reloj.start();
            anotar(cashier::GrabarObra(c, est, {.tipo = products::kObraVentaProductos, .sujeto = products::SujetoVentaProductos(v)},
                                       [&](db::SaveTx& t) { return products::GrabarVentaProductos(t, v); }),
                   r);
            break;
        }
        case ClaseCaja::PrimerPago: {
            tuition::MovimientoPrimerPago mov;
            mov.credencial = e_.credPrimerPago;
            mov.plantel = e_.plantel;
            mov.estacion = est;
            mov.anioVig = m_.hoy.year();
            mov.semanaCob = 1;
            // Each turn pays one peso against the 9,000,350 owed.
            mov.filas = tuition::RepartirPrimerPago(Money::pesos(1), Money(), Money::pesos(1));
            reloj.start();
            anotar(cashier::GrabarObra(c, est,
                                       {.tipo = tuition::kObraPrimerPago,
                                        .sujeto = cashier::SujetoAlumno(mov.credencial),
                                        .trabajo = tuition::TrabajoPrimerPago(mov)},
                                       [&](db::SaveTx& t) { return tuition::GrabarPrimerPago(t, mov, e_.idPrimerPago); }),
                   r);
            break;
        }
        case ClaseCaja::PagoSep: {
            // Created on the first SEP turn and kept across later turns of this cashier.
            if (!sep_) sep_ = std::make_unique<sep::CobroSEP>();
            // The look-up the window makes before (not timed): one peso of
            // what is open, or the first instalment whole while it is unpaid.
            if (sep_->consultar(c, e_.credSep, e_.plantel, false, QTime(10, 0)) != sep::CobroSEP::Consulta::Encontrado) {
                r.texto = QStringLiteral("el alumno de la SEP no se encontró");
                return r;
            }
            Money importe = Money::pesos(1);
            // Tries one peso first. If the assignment is refused and something is owed, it pays
            // the first debt in full.
            if (sep_->asignar(importe).rechazo != sep::RechazoPago::Ninguno && !sep_->adeudos().isEmpty())
                importe = sep_->adeudos().first().adeudo;
            reloj.start();
            anotar(sep_->cobrar(c, importe, importe, est, nullptr), r);
            break;
        }
        case ClaseCaja::Reingreso: {
            // Same scheme as the tuition index. With 64 drops, k = 70 picks drop 6 on lap 1,
            // re-enrolled for week 2 of next year.
            const qint64 k = e_.de > 0 ? (reingresos_++) * e_.de + e_.posicion : p.contadores->reingresos++;
            const qint64 vuelta = k / p.bajas.size();
            lifecycle::Reingreso reingreso;
            reingreso.credencial = p.bajas[int(k % p.bajas.size())];
            reingreso.estacion = est;
            reingreso.ultimaPagada = {m_.hoy.year(), 1};
            reingreso.semana = {m_.hoy.year() + 1 + int(vuelta / 52), 1 + int(vuelta % 52)};
            reingreso.inicioSemana = m_.hoy;
            reingreso.colegiatura = Money::pesos(450);
            reingreso.asesor = QStringLiteral("ESCUELA");
            reingreso.descripcion = QStringLiteral("REINGRESO");
            // The lock holder is user@pc, for example "1003@CAJA-E03".
            reingreso.titular = QStringLiteral("%1@%2").arg(est.usuario).arg(est.pc);
            reloj.start();
            anotar(cashier::GrabarObra(c, est,
                                       {.tipo = lifecycle::kObraReingreso,
                                        .sujeto = cashier::SujetoAlumno(reingreso.credencial),
                                        .trabajo = lifecycle::TrabajoReingreso(reingreso)},
                                       [&](db::SaveTx& t) { return lifecycle::GrabarReingreso(t, reingreso); }),
                   r);
            break;
        }
        case ClaseCaja::CobroRepetido: {
            // The look-up the window makes before (not timed); then, as its
            // button does, the campus lock with a bounded wait, and the save,
            // which frees it with its commit (or the station frees it).
            const std::optional<tuition::AlumnoCobroRepetido> a = tuition::LeerAlumnoCobroRepetido(c, e_.credRepetido);
            if (!a || !a->activo || a->abonoPendiente) {
                r.texto = QStringLiteral("el alumno del cobro repetido ya no está activo o tiene un abono pendiente");
                return r;
            }
            const tuition::SemanaRepetida semana = semanaRepetida(c, m_.hoy, *a);
            if (!semana.error.isEmpty()) {
                r.texto = semana.error;
                return r;
            }
            tuition::CobroRepetido cobro;
            cobro.credencial = e_.credRepetido;
            cobro.colegiatura = Money::pesos(400);
            cobro.importe = Money::pesos(400);
            cobro.movimiento = cashier::codigo::C;
            cobro.semana = semana.semana;
            cobro.descripcion = QStringLiteral("COBRO REPETIDO");
            cobro.estacion = est;
            cobro.titularCandado = QStringLiteral("%1@%2").arg(est.usuario).arg(est.pc);
            cobro.visto = a->pagos;
            reloj.start();
            // Taken after the timer starts, so any wait for the lock is timed, bounded by the
            // connection's lock wait. A busy lock throws CandadoOcupado and is caught below as
            // Candado.
            server::tomarCandado(c, e_.plantel, cobro.titularCandado, c.lockWaitMs());
            const cashier::Desenlace<qint64> d = cashier::GrabarObra(
                c, est,
                {.tipo = tuition::kObraCobroRepetido,
                 .sujeto = cashier::SujetoAlumno(cobro.credencial),
                 .trabajo = tuition::TrabajoCobroRepetido(cobro)},
                [&](db::SaveTx& t) { return tuition::GrabarCobroRepetido(t, cobro); });
            // A committed save frees the lock itself; any other outcome frees it here.
            if (!d.grabada()) server::liberarCandado(c, e_.plantel, cobro.titularCandado);
            anotar(d, r);
            break;
        }
        }
    } catch (const server::CandadoOcupado& x) {
        // Catches exceptions thrown outside GrabarObra's own outcome, such as look-ups or
        // tomarCandado, and sorts them the same way anotar does.
        r.fin = FinCaja::Candado;
        r.texto = x.text();
    } catch (const db::DbError& x) {
        r.fin = x.lockWait() ? FinCaja::Espera : FinCaja::Otra;
        r.texto = x.text();
    } catch (const std::exception& x) {
        r.fin = FinCaja::Otra;
        r.texto = QString::fromUtf8(x.what());
    }
    // Converts nanoseconds to milliseconds. It is 0 when an exception came before the timer
    // started.
    r.ms = reloj.isValid() ? reloj.nsecsElapsed() / 1e6 : 0;
    return r;
}

// Times the journal for the campus's first active student, or an empty credential when the list is
// empty.
TiemposDiario Cajero::soloDiario() {
    const PlantelMezcla& p = m_.de(e_.plantel);
    return diarioDeUnCobro(e_.pc, e_.plantel, p.razon, p.alumnos.value(0), m_.hoy);
}

// Draws the receipt before timing starts, with the fixed folio 123456 for week 1 of hoy.year()+10.
// It then times read, open, complete and remove on the journal. Any failure throws
// std::runtime_error. completar covers only Escribir, and total runs from Leer to Quitar.
TiemposDiario diarioDeUnCobro(const QString& pc, int plantel, const std::optional<LineasRazon>& razon, const QString& cred,
                       const QDate& hoy) {
    print::Printer recibo;
    const int anio = hoy.year() + 10;
    tuition::ReciboColegiatura datos = reciboDe(hoy, pc, cred, 1, anio);
    datos.folio = 123456;
    if (razon) tuition::DibujarReciboColegiatura(recibo, *razon, datos);
    EntradaDiario entrada;
    entrada.marca = db::newSaveMark();
    entrada.estacion = pc;
    entrada.obra = tuition::kObraCobroColegiatura.clave;
    entrada.sujeto = cashier::SujetoAlumno(cred).clave;
    entrada.trabajo = QStringLiteral("%1-1 por 400.00").arg(anio);
    entrada.trabajoTexto = QStringLiteral("la semana 1 de %1 por $400.00").arg(anio);
    entrada.que = tuition::kObraCobroColegiatura.nombre + QLatin1Char(' ') + cashier::SujetoAlumno(cred).texto;
    entrada.repetir = tuition::kObraCobroColegiatura.repetir;
    entrada.equipo = QDateTime::currentDateTime();
    entrada.servidor = QDateTime(hoy, QTime(10, 30, 0));
    QElapsedTimer reloj;
    reloj.start();
    // What the call does with the journal around one save: it reads the
    // station's entries (settling), keeps the new one, completes it before
    // the commit and takes it out after the answer.
    diario::Leer();
    // Abrir gives either the open entry or an error text, which is thrown at once.
    std::variant<diario::Asiento, QString> abierto = diario::Abrir(entrada);
    if (const QString* falla = std::get_if<QString>(&abierto)) throw std::runtime_error(falla->toStdString());
    diario::Asiento asiento = std::move(*std::get_if<diario::Asiento>(&abierto));
    EntradaDiario completa = entrada;
    completa.enviada = true;
    completa.que = QStringLiteral("el cobro de $400.00 del alumno ") + cred;
    completa.folio = QStringLiteral("123456");
    completa.datos = QJsonObject{{QStringLiteral("plantel"), plantel},
                                 {QStringLiteral("folio"), 123456},
                                 {QStringLiteral("serie"), QStringLiteral("bdfoli0")},
                                 {QStringLiteral("credencial"), cred}};
    completa.base = QStringLiteral("enlace-0123456789abcdef0123456789abcdef");
    completa.papeles << PapelEnDuda{QStringLiteral("el recibo"), recibo.document()};
    TiemposDiario t;
    // Taken just before Escribir, so completar excludes the read and open before it.
    const qint64 antes = reloj.nsecsElapsed();
    if (const QString falla = asiento.Escribir(completa); !falla.isEmpty()) throw std::runtime_error(falla.toStdString());
    t.completar = (reloj.nsecsElapsed() - antes) / 1e6;
    if (const QString falla = asiento.Quitar(); !falla.isEmpty()) throw std::runtime_error(falla.toStdString());
    t.total = reloj.nsecsElapsed() / 1e6;
    return t;
}

}  // namespace kelba::bench
