/*
 * Runs the beauty budget report for one week, and the budget rebuild. For each week the
 * SelectorSemana finds, EscribirFilaSelectora writes the rptUsersBalance row under this user's
 * selector key, and the campus report reads that row by UserId. The all-campus report instead
 * writes a row under kClaveGeneral at launch and also receives the week and year. The global
 * report and Cierre Actual are both refused unless PuedeVerReporteGlobal accepts the workstation.
 * Cierre Actual runs SP_PresupuestoBelleza in a transaction and then closes the window.
 */
#include "cuts/frmrptBalanceGeneralPresupuesto.h"

#include "cuts/cortes.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "server/procedimientos.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/roles.h"
#include "session/selectora.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"
#include "widgets/selector_semana.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::cuts {

namespace {
const QString kNoAutorizado =
    QStringLiteral("Esta opción es sólo para los puestos de supervisor y administrador; no se hizo nada.");

// The one check behind the global checkbox's visibility and both refusals; it is asked again at
// each use, not only at opening.
bool puestoGeneral() { return PuedeVerReporteGlobal(estacionActual()); }

// The budget report's selector row under `clave`, replaced.
void filaBalance(db::Connection& c, const QString& clave, int semana, int anio, const QDate& inicio, const QDate& fin) {
    // After the delete and insert, exactly one row exists under clave, holding the session campus
    // and the given week, year and dates.
    c.exec(QStringLiteral("DELETE FROM rptUsersBalance WHERE Usuario = ?"), {clave});
    c.exec(QStringLiteral("INSERT INTO rptUsersBalance (Usuario, plantel, semana, aniovigencia, FechaInicial, FechaFinal) "
                          "VALUES (?, ?, ?, ?, ?, ?)"),
           {clave, sesion().intPlantel, semana, anio, inicio, fin});
}

// The campus name line that the administrative console shows in its campus box.
QString lineaPlantel(db::Connection& c) {
    const db::Recordset rs = c.query(QStringLiteral("SELECT ln02 FROM razon WHERE bdplan = ?"), {sesion().intPlantel});
    // With no razon row for the campus the name is empty; when several rows match, only the first
    // is used.
    return rs.rows().isEmpty() ? QString() : rs.rows().first().value(0).toString().trimmed();
}
}  // namespace

frmrptBalanceGeneralPresupuesto::frmrptBalanceGeneralPresupuesto(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reporte General para Presupuesto de Belleza"));
    selector = new SelectorSemana(this);
    optAlu = control<QCheckBox>(this, "optAlu", QStringLiteral("Con Alumnos"));
    optGlobal = control<QCheckBox>(this, "optGlobal", QStringLiteral("Reporte Global"));
    Command3 = control<QPushButton>(this, "Command3", QStringLiteral("Cierre Actual"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(selector);
    l->addWidget(optAlu);
    l->addWidget(optGlobal);
    l->addWidget(Command3);
    connect(selector, &SelectorSemana::semanaConsultada, this, [this] { EscribirFilaSelectora(); });
    connect(selector, &SelectorSemana::verReporte, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    Form_Load();
}

void frmrptBalanceGeneralPresupuesto::Form_Load() {
    // For workstations that fail the check, the checkbox is hidden and disabled, so it stays
    // unchecked.
    const bool general = puestoGeneral();
    optGlobal->setVisible(general);
    optGlobal->setEnabled(general);
}

void frmrptBalanceGeneralPresupuesto::EscribirFilaSelectora() {
    // Week and year are read from the selector's boxes as typed; text that is not a number becomes
    // 0.
    const int semana = selector->Text1->text().trimmed().toInt();
    const int anio = selector->Text2->text().trimmed().toInt();
    const QDate inicio = selector->datInicioSemana();
    const QDate fin = selector->datFinSemana();
    bool escrita = false;
    Proteger([&] {
        cuts::ConexionCorte conexion;
        if (!conexion.abierta()) return;
        // The delete and the insert are committed as one.
        db::Transaction tx(cnConexion);
        filaBalance(cnConexion, ClaveSelectora(), semana, anio, inicio, fin);
        tx.commit();
        escrita = true;
    });
    // Without its row the report would read nothing of this week.
    if (!escrita) selector->Command1->setEnabled(false);
}

void frmrptBalanceGeneralPresupuesto::Command1_Click() {
    // Without a found week there are no dates, and nothing is done.
    if (!selector->datInicioSemana().isValid()) return;
    // Ver Reporte goes off before anything else, so every attempt, the refusal included, needs a
    // new lookup before it can be made again.
    selector->Command1->setEnabled(false);
    const bool global = optGlobal->isChecked();
    // The role is checked again at click time, not taken from Form_Load.
    if (global && !puestoGeneral()) {
        ui::MsgBox(kNoAutorizado, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    const int semana = selector->Text1->text().trimmed().toInt();
    const int anio = selector->Text2->text().trimmed().toInt();
    const QDate inicio = selector->datInicioSemana();
    const QDate fin = selector->datFinSemana();
    const bool conAlumnos = optAlu->isChecked();
    Proteger([&] {
        cuts::LanzarCorte(
            this,
            [&](LanzadorReporte& l) {
                const Sesion& s = sesion();
                QString clave = ClaveSelectora();
                // The campus report reads the row EscribirFilaSelectora wrote. The global one
                // writes its own row first, so its week comes from this click.
                if (global) {
                    // The report of all campuses reads its week under the general key.
                    clave = kClaveGeneral;
                    filaBalance(cnConexion, clave, semana, anio, inicio, fin);
                }
                l.AbrirReporte(global ? QStringLiteral("rptBalanceGeneralBZAPresupuestoTodosPlanteles.rpt")
                                      : QStringLiteral("rptBalanceGeneralPresupuesto2.rpt"));
                l.ConectarReporte(true);
                l.AsignarParametro(QStringLiteral("UserId"), clave);
                l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
                // Details is sent as the number 1.0 or 0.0, not as a bool.
                l.AsignarParametro(QStringLiteral("Details"), conAlumnos ? 1.0 : 0.0);
                l.AsignarParametro(QStringLiteral("Plantel"), lineaPlantel(cnConexion));
                if (global) {
                    // Only the global report receives week and year, as doubles; week 12 goes as
                    // 12.0.
                    l.AsignarParametro(QStringLiteral("semana"), double(semana));
                    l.AsignarParametro(QStringLiteral("aniovigencia"), double(anio));
                }
            },
            QStringLiteral("REPORTE DE PRESUPUESTOS 2012"));
    });
}

void frmrptBalanceGeneralPresupuesto::Command3_Click() {
    if (!puestoGeneral()) {
        ui::MsgBox(kNoAutorizado, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    // Off while the procedure runs, so a second click cannot start it again; it comes back on only
    // when the run fails.
    Command3->setEnabled(false);
    bool hecho = false;
    Proteger([&] {
        // As every cut: a connection found open (a console's) stays open.
        cuts::ConexionCorte conexion;
        if (!conexion.abierta()) return;
        LiberarConsulta();
        db::Transaction tx(cnConexion);
        server::Parametros p;
        // The procedure gets an empty parameter list and runs inside the transaction, which is
        // committed only when it returns.
        server::ejecutarProcedimiento(cnConexion, QStringLiteral("SP_PresupuestoBelleza"), p);
        tx.commit();
        hecho = true;
    });
    if (!hecho) {
        Command3->setEnabled(true);
        return;
    }
    // On success Command3 is never turned back on, and the window closes after the message.
    ui::MsgBox(QStringLiteral("Se cierra esta ventana para refrescar datos de consulta"));
    close();
}

}  // namespace kelba::cuts
