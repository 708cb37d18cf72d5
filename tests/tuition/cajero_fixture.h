#pragma once
// The tuition windows' tests: a cashier's session at workstation CAJA-1 of
// campus 1 (employee 27, week 25 of 2025, 11:05:30, morning folio type 2), the
// campus's receipt lines, IVA 16, weekly calendars of 52 weeks for 2023..2027
// and monthly ones of 12 months, the printer recorder, and the drivers of the
// cash dialog and the instalment dialog.
#include "cobros_fixture.h"
#include "cashier/Form3.h"
#include "platform/print/recorder.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/textos_duda.h"
#include "session/sesion.h"
#include "tuition/enlace_primer_pago.h"

#include <QDialog>
#include <QLineEdit>

namespace kelba::test {

class CajeroBase : public CobrosBase {
protected:
    static constexpr int kSemana = 25;

    void SetUp() override {
        CobrosBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Sesion& s = sesion();
        s.intPlantel = 1;
        s.lngUsuario = 27;
        s.strNombreUsuario = QStringLiteral("CAJERA DEMO");
        s.strPCLocal = QStringLiteral("CAJA-1");
        s.datFechaActual = kHoy;
        s.datHoraActual = kHora;
        s.intSemanaActual = kSemana;
        s.intMesActual = 6;
        s.intTipoFolioMatutino = 2;
        s.intTipoFolioVespertino = 3;
        s.intTipoFolio = 2;
        QStringList cols{QStringLiteral("bdplan")};
        QVariantList vals{1};
        const QStringList lineas{QStringLiteral("INSTITUTO KELBA"), QStringLiteral("PLANTEL CENTRO"),
                                 QStringLiteral("AV. JUAREZ 120"), QStringLiteral("CENTRO, CDMX"), QString(),
                                 QStringLiteral("R.F.C. IKE990101AB1"), QString(), QString(), QString(), QString(),
                                 QStringLiteral("PAGO EN UNA SOLA EXHIBICION"), QStringLiteral("EFECTOS FISCALES"),
                                 QStringLiteral("GRACIAS POR SU PAGO"), QString(), QString(), QString(),
                                 QStringLiteral("LE ATENDIO: ")};
        for (int i = 0; i < lineas.size(); ++i) {
            cols << QStringLiteral("ln%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            vals << lineas[i];
        }
        QStringList marcas;
        for (int i = 0; i < cols.size(); ++i) marcas << QStringLiteral("?");
        conn().exec(QStringLiteral("INSERT INTO razon (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                    vals);
        conn().exec(QStringLiteral("INSERT INTO iva (id, bdiva) VALUES (1, 16)"));
        for (int anio = 2023; anio <= 2027; ++anio) calendario(anio, 52);
        server::createLockTable(conn(), 1);
    }

    void TearDown() override {
        tuition::registrarDialogoAbono({});
        tuition::registrarDialogoPrimerPago({});
        CobrosBase::TearDown();
    }

    // A year's weekly calendar with `semanas` weeks and its monthly one.
    void calendario(int anio, int semanas) {
        server::createCalendarTables(conn(), anio);
        const QDate inicio(anio, 1, 1);
        for (int n = 1; n <= semanas; ++n)
            conn().exec(QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)")
                            .arg(server::calendarTable(anio)),
                        {n, inicio.addDays(7 * (n - 1)), inicio.addDays(7 * (n - 1) + 6)});
        for (int m = 1; m <= 12; ++m)
            conn().exec(QStringLiteral("INSERT INTO %1 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)")
                            .arg(server::monthlyCalendarTable(anio)),
                        {m, QDate(anio, m, 1), QDate(anio, m, 1).addMonths(1).addDays(-1)});
    }

    // The vacation weeks of a vacation year of the Monday-to-Friday schedule.
    void vacaciones(int anio, int v1, int v2, int santa = 14, int apar = 40) {
        conn().exec(QStringLiteral("INSERT INTO vacLV (bdanov, bd1vac, bd2vac, VacSemSanta, bdapar) VALUES (?, ?, ?, ?, ?)"),
                    {anio, v1, v2, santa, apar});
    }
    void vacconfig(int desde, int hasta, int numSemVac, int limite = 0) {
        conn().exec(QStringLiteral("INSERT INTO vacconfig (SemInicial, SemFinal, NumSemVac, SemPreguntaLimite) VALUES (?, ?, ?, ?)"),
                    {desde, hasta, numSemVac, limite});
    }

    // Weeks paid in a row, one "C" row each.
    void pagadas(const QString& cred, int desde, int hasta, int anio = 2025) {
        for (int w = desde; w <= hasta; ++w) fila(cred, w, anio, QStringLiteral("C"), 400, kHoy.addDays(-7), 0);
    }

    // The cash dialog answers with `efectivo` typed and Enter.
    void efectivo(const QString& monto) {
        ui.script.queueModal([monto](QDialog* d) {
            auto* f = qobject_cast<cashier::Form3*>(d);
            if (!f) return int(QDialog::Rejected);
            f->txtefec->setText(monto);
            int k = 13;
            f->txtefec_KeyPress(k);
            return f->result();
        });
    }
    // The cash dialog's "&Cancelar".
    void efectivoCancelado() {
        ui.script.queueModal([](QDialog* d) {
            auto* f = qobject_cast<cashier::Form3*>(d);
            if (f) f->Command3_Click();
            return int(QDialog::Rejected);
        });
    }

    // The instalment dialog hands back `importe` against a week of `colegiatura`
    // with `cubierto` already paid; `abonosPedidos` counts its openings.
    int abonosPedidos = 0;
    void abono(qint64 importe, qint64 cubierto, qint64 colegiatura = 400, qint64 efectivo = 0) {
        tuition::registrarDialogoAbono([=, this](QWidget*, const tuition::SolicitudAbono&) {
            ++abonosPedidos;
            tuition::RespuestaAbono r;
            r.fin = tuition::RespuestaAbono::Fin::Aceptado;
            r.cubierto = Money::pesos(cubierto);
            r.adeudoAnterior = Money::pesos(colegiatura - cubierto);
            r.importe = Money::pesos(importe);
            r.efectivo = Money::pesos(efectivo ? efectivo : importe);
            r.adeudoDespues = Money::pesos(colegiatura - cubierto - importe);
            return r;
        });
    }

    QStringList titulos() const {
        QStringList t;
        for (const auto& m : ui.script.messages) t << m.title;
        return t;
    }
    int filasDe(const QString& where) {
        AbrirConexion();
        return filas(where);
    }
    // The verdict of an earlier work of the student found recorded, said
    // before another work of his (`obra`, "el cobro de colegiatura del alumno
    // 250101A01"), which is not done: the window shows him again.
    static QString yNoSeGrabo(const QString& veredicto, const QString& obra) {
        return dudas::ConAparte(veredicto, dudas::TextoNoSeGraboAhora(obra, true));
    }

    print::ScopedRecorder impresora;
};

}  // namespace kelba::test
