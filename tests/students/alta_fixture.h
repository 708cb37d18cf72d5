/*
 * Gives the enrolment tests a seeded school and the helpers they share. SetUp runs AlumnosDb's
 * set-up, then sets the enrolment session, builds campus 1's lock table and the 2025 calendars,
 * and fills folio counters, IVA and receipt lines. datos() and pago() build the inputs, nuevo()
 * resolves the catalogue ids against that seeded database, and grabarAlta/grabarPago hand them to
 * test::grabar inside one SaveTx. contar, folio and candado read the results back; pagarEnDialogo
 * only queues a scripted answer, so it must be called before the code that opens the dialog.
 */
#pragma once
// The enrolment tests' school: campus 1's lock, calendars of March 2025,
// folio type 2 all week, its counters, IVA 16 and receipt lines; a new
// student's data, his payment, the saves as the program runs them, and the
// first-payment dialog driven as a cashier does.
#include "alumnos_fixture.h"

#include "server/candado.h"
#include "server/schema.h"
#include "session/roles.h"
#include "support/grabar.h"
#include "tuition/alta_primer_pago.h"
#include "tuition/frmEfectivoInscrip.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <optional>

namespace kelba::test {

class AltaFixture : public AlumnosDb {
protected:
    void SetUp() override {
        AlumnosDb::SetUp();
        // When the base test was skipped or failed fatally, nothing is seeded, so no insert runs
        // against a database that was never prepared.
        if (IsSkipped() || HasFatalFailure()) return;
        db::Connection& c = conn();
        sesionDeAlta();
        // Campus 1's lock: candado() reads 1 while it is free and 0 while a program holds it,
        // which is what the tests assert.
        server::createLockTable(c, 1);
        server::createCalendarTables(c, 2025);
        // Weeks of March 2025 and the school months.
        c.exec(QStringLiteral("INSERT INTO calendario2025 (bdsema, bdfini, bdffin) VALUES (10, ?, ?), (11, ?, ?)"),
               {QDate(2025, 3, 3), QDate(2025, 3, 9), QDate(2025, 3, 10), QDate(2025, 3, 16)});
        // The monthly calendar's school month 3 covers all of March, so a monthly career's payment
        // records bdspag 3.
        c.exec(QStringLiteral("INSERT INTO calendario2025Mensual (bdsema, bdfini, bdffin) VALUES (3, ?, ?)"),
               {QDate(2025, 3, 1), QDate(2025, 3, 31)});
        // Folio type 2 all week, both shifts.
        c.exec(QStringLiteral("INSERT INTO ConfigFoliType (bdplan, bdTurn, Day1, Day2, Day3, Day4, Day5, Day6, Day7) "
                              "VALUES (1, 0, 2, 2, 2, 2, 2, 2, 2), (1, 1, 2, 2, 2, 2, 2, 2, 2)"));
        // The counters start at 40 and 700, so the first payment draws folios 41 (bdfoli2) and 701
        // (folioIns), the numbers the tests expect.
        c.exec(QStringLiteral("INSERT INTO folios (bdplan, bdfoli2, folioIns) VALUES (1, 40, 700)"));
        // At 16 percent, a 450 peso payment prints as 387.93 plus 62.07 of tax.
        c.exec(QStringLiteral("INSERT INTO iva (id, bdiva) VALUES (1, 16)"));
        // ln17 is printed before the session's user name, giving "LE ATENDIO: CAJERA UNO" on the
        // receipts.
        c.exec(QStringLiteral("UPDATE razon SET ln01 = 'ESCUELA KELBA', ln03 = 'AV. CENTRAL 1', ln11 = 'GRACIAS', "
                              "ln17 = 'LE ATENDIO: ' WHERE bdplan = 1"));
    }

    // The session that enrols: cashier 5 at workstation CAJA-1 of campus 1
    // (also another program of that workstation, which has no fixture).
    static void sesionDeAlta() {
        Sesion& s = sesion();
        s.intPlantel = 1;
        s.strCarreraVar = QStringLiteral("Chef");
        s.datFechaActual = kHoy;
        s.lngUsuario = 5;
        s.intPuesto = rol::kAdministrador;
        s.strPCLocal = QStringLiteral("CAJA-1");
        s.strNombreUsuario = QStringLiteral("CAJERA UNO");
        s.datHoraActual = QTime(9, 30, 0);
    }

    // The fees add up to 250 + 500 + 300 = 1,050 pesos, so pago(0, 300, 1050, true) pays this
    // student in full.
    static students::DatosAlumnoNuevo datos(const QString& carrera = QStringLiteral("COMPUTACION")) {
        students::DatosAlumnoNuevo d;
        d.nombre = QStringLiteral("JOSÉ");
        d.paterno = QStringLiteral("NÚÑEZ");
        d.materno = QStringLiteral("PÉREZ");
        d.hombre = true;
        d.fechaNacimiento = QDate(2006, 1, 20);
        d.estadoNacimiento = QStringLiteral("PUEBLA");
        d.estadoDomicilio = QStringLiteral("JALISCO");
        d.estudios = QStringLiteral("SECUNDARIA");
        d.domicilio = QStringLiteral("CALLE 5");
        d.ciudad = QStringLiteral("PUEBLA");
        d.curp = QStringLiteral("NUPJ060120HPLXRS01");
        d.carrera = carrera;
        d.moduloComputacion = QStringLiteral("MODULO 1");
        d.horarioComputacion = QStringLiteral("08:00 A 10:00 LV");
        d.profesorComputacion = QStringLiteral("PROF COMPU");
        d.nivelIngles = QStringLiteral("SIN NIVEL");
        d.horarioIngles = QStringLiteral("NO ASIGNADO");
        d.profesorIngles = QStringLiteral("SIN PROFESOR");
        d.moduloBelleza = QStringLiteral("SIN MODULO");
        d.horarioBelleza = QStringLiteral("NO ASIGNADO");
        d.profesorBelleza = QStringLiteral("SIN INSTRUCTOR");
        d.moduloCuarto = QStringLiteral("NO ASIGNADO");
        d.horarioCuarto = QStringLiteral("NO ASIGNADO");
        d.profesorCuarto = QStringLiteral("SIN PROFESOR");
        // Amounts stay text here and are parsed by the save; a value such as "12x" is refused as
        // no amount.
        d.colegiatura = QStringLiteral("250.00");
        d.inscripcion = QStringLiteral("500.00");
        d.registro = QStringLiteral("300.00");
        d.asesor = QStringLiteral("ASESOR UNO");
        d.gerente = QStringLiteral("GERENTE UNO");
        d.coordinador = QStringLiteral("COORDINA UNO");
        // A start on 10 March falls in calendar week 11 (10–16 March), the week the save reports
        // and records.
        d.fechaAlta = QDate(2025, 3, 10);
        d.fechaInscripcion = QDate(2025, 3, 8);
        return d;
    }

    // Runs a catalogue query on conn(), so it needs SetUp's data; the amounts come from the fee
    // texts of `d`.
    tuition::AlumnoNuevo nuevo(const students::DatosAlumnoNuevo& d) {
        tuition::AlumnoNuevo a;
        a.datos = d;
        const db::Statement s = students::SentenciaBusquedasCatalogo(d, QString(), 1);
        a.ids = students::IdsDeCatalogo(conn().query(s.sql, s.params), d);
        a.importes = *tuition::ImportesDeAlta(d, nullptr);
        a.plantel = 1;
        a.hoy = kHoy;
        return a;
    }

    // Amounts are whole pesos. For example, (0, 300, 1050) is split by RepartirPrimerPago into a
    // "Reporte" row of 300 and a main row of 750.
    static tuition::MovimientoPrimerPago pago(qint64 cubierto, qint64 minimo, qint64 abono, bool folioIns) {
        tuition::MovimientoPrimerPago m;
        m.plantel = 1;
        m.estacion = {.usuario = 5, .fecha = kHoy, .hora = QTime(9, 30, 0)};
        m.tipoFolio = 2;
        m.anioVig = 2025;
        m.semanaCob = 11;
        // True draws the main row's folio from folioIns (701); false draws it from bdfoli2, after
        // the "Reporte" row's 41.
        m.folioIns = folioIns;
        m.filas = tuition::RepartirPrimerPago(Money::pesos(cubierto), Money::pesos(minimo), Money::pesos(abono));
        return m;
    }

    // The saves as the program runs them, through the one call that owns
    // their transaction: their result, or what they threw.
    static tuition::AltaGrabada grabarAlta(db::Connection& c, const tuition::AlumnoNuevo& a,
                                          const std::optional<tuition::MovimientoPrimerPago>& m,
                                          const std::function<void(const QString&, const tuition::FoliosPrimerPago&)>& alDibujar = {}) {
        // A throw from alDibujar or the save rolls back everything, leaving no student, no rows
        // and the counters unchanged.
        return test::grabar(c, [&](db::SaveTx& t) { return tuition::GrabarAlumnoNuevo(t, a, m, alDibujar); });
    }
    static tuition::FoliosPrimerPago grabarPago(db::Connection& c, const tuition::MovimientoPrimerPago& m, qint64 id) {
        return test::grabar(c, [&](db::SaveTx& t) { return tuition::GrabarPrimerPago(t, m, id); });
    }

    qint64 contar(const QString& tabla) {
        // The tests' own table names.
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toLongLong();
    }
    qint64 folio(const QString& col) {
        return conn().scalar(QStringLiteral("SELECT %1 FROM folios WHERE bdplan = 1").arg(col)).toLongLong();
    }
    // Reads the lock row without a campus filter, relying on the single row that createLockTable
    // made for campus 1.
    int candado() { return conn().scalar(QStringLiteral("SELECT vali FROM valida1")).toInt(); }

    // The first-payment dialog of the next modal display: the amount and the
    // cash typed, then "Aceptar" (or "Cancelar").
    void pagarEnDialogo(std::optional<qint64> abono, qint64 efectivo, QString* credencialMostrada = nullptr) {
        // The lambda copies its arguments because it runs later, inside the modal call;
        // `credencialMostrada` must still be alive then. It returns 0 when the modal is not the
        // first-payment dialog.
        ui.script.queueModal([=](QDialog* d) {
            auto* f = qobject_cast<tuition::frmEfectivoInscrip*>(d);
            EXPECT_NE(f, nullptr);
            if (!f) return 0;
            f->show();
            if (credencialMostrada) *credencialMostrada = f->lblCredencial->text();
            // With no amount given, the cashier cancels, which leaves the enrolment unsaved.
            if (!abono) {
                f->cmdCancelar->click();
                return f->result();
            }
            f->txtAbono->setText(QString::number(*abono));
            f->txtefec->setText(QString::number(efectivo));
            f->cmdAceptar->click();
            return f->result();
        });
    }
};

}  // namespace kelba::test
