/*
 * Makes two corrections for a student of the operator's campus: the vacation-schedule code, and
 * the move of a paid week to another week and year. Enter in the credential box checks the campus,
 * then CargarAlumno shows the name, the code, the two vacation weeks of the code's table for the
 * correction year, and the uncancelled payments, newest first. The name label's tool tip holds the
 * credential of the student on show, and both corrections act on it, not on the box. Clicking a
 * payment row fills the week, year and folio to move; Enter in the year box asks for confirmation,
 * and CambiarSemanaPagada records the move through GrabarObra.
 */
#include "lifecycle/frmCorrecHorarioVac.h"

#include "cashier/plantel_alumno.h"
#include "core/formato.h"
#include "lifecycle/ventana_caja_credencial.h"
#include "lifecycle/correcciones.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "server/schema.h"
#include "session/general.h"
#include "session/sesion.h"
#include "students/alumno.h"
#include "students/frmbuskeda.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelba::lifecycle {

namespace {
// Shown in both week labels whenever no vacation weeks can be found for the student.
const QString kSinSemana = QStringLiteral("No especificada");
const QString kActualizados = QStringLiteral("¡¡¡Datos actualizados correctamente!!!");

// Parses the trimmed text as an int. valor is written even when parsing fails (it is then 0), so
// callers test the result, not valor.
bool numero(const QString& texto, int& valor) {
    bool ok = false;
    valor = texto.trimmed().toInt(&ok);
    return ok;
}
}  // namespace

frmCorrecHorarioVac::frmCorrecHorarioVac(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Corrección de Horario de Vacaciones"));
    txtcred = cajaCredencial(this, "txtcred");
    cmdBuscar = control<QPushButton>(this, "cmdBuscar", QStringLiteral("?"));
    lblNombreAlum = control<QLabel>(this, "lblNombreAlum");
    lblSem01Vac = control<QLabel>(this, "lblSem01Vac");
    lblSem02Vac = control<QLabel>(this, "lblSem02Vac");
    Label10 = control<QLabel>(this, "Label10");
    Option1 = control<QRadioButton>(this, "Option1", QStringLiteral("L-V"));
    Option2 = control<QRadioButton>(this, "Option2", QStringLiteral("SABADOS"));
    Option3 = control<QRadioButton>(this, "Option3", QStringLiteral("DOMINGOS"));
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Actualizar Configuracion de vacaciones"));
    lsvPagos = control<QTreeWidget>(this, "lsvPagos");
    lsvPagos->setHeaderLabels({QStringLiteral("Folio"), QStringLiteral("Semana Cob."), QStringLiteral("Año correspondiente"),
                               QStringLiteral("Fecha de Cobro"), QStringLiteral("Cantidad Cobrada")});
    lsvPagos->setRootIsDecorated(false);
    lblSem = control<QLabel>(this, "lblSem");
    lblAnioCorres = control<QLabel>(this, "lblAnioCorres");
    txtSemCorrec = control<QLineEdit>(this, "txtSemCorrec");
    txtAnioCorrect = control<QLineEdit>(this, "txtAnioCorrect");

    auto* alumno = new QGridLayout;
    alumno->addWidget(new QLabel(QStringLiteral("Credencial:"), this), 0, 0);
    alumno->addWidget(txtcred, 0, 1);
    alumno->addWidget(cmdBuscar, 0, 2);
    alumno->addWidget(new QLabel(QStringLiteral("Nombre:"), this), 1, 0);
    alumno->addWidget(lblNombreAlum, 1, 1, 1, 2);
    alumno->addWidget(new QLabel(QStringLiteral("1a. Semana de Vacaciones a Pagar:"), this), 2, 0);
    alumno->addWidget(lblSem01Vac, 2, 1);
    alumno->addWidget(new QLabel(QStringLiteral("2a. Semana de Vacaciones a Pagar:"), this), 3, 0);
    alumno->addWidget(lblSem02Vac, 3, 1);
    alumno->addWidget(new QLabel(QStringLiteral("Registrado como :"), this), 4, 0);
    alumno->addWidget(Label10, 4, 1);
    auto* cambiar = new QGroupBox(QStringLiteral("Cambiar a:"), this);
    auto* opciones = new QVBoxLayout(cambiar);
    for (QRadioButton* o : {Option1, Option2, Option3}) opciones->addWidget(o);
    for (const char* leyenda : {"LV=LUNES A VIERNES", "DOS=SABADOS", "GOS=DOMINGOS"})
        opciones->addWidget(new QLabel(QString::fromLatin1(leyenda), cambiar));
    opciones->addWidget(Command1);
    auto* pagos = new QGroupBox(QStringLiteral("Últimos Pagos Realizados"), this);
    auto* lp = new QVBoxLayout(pagos);
    lp->addWidget(lsvPagos);
    auto* mover = new QFormLayout;
    mover->addRow(QStringLiteral("Semana a Cambiar:"), lblSem);
    mover->addRow(QStringLiteral("Año Correspondiente:"), lblAnioCorres);
    mover->addRow(QStringLiteral("Escriba semana Correcta:"), txtSemCorrec);
    mover->addRow(QStringLiteral("Escriba año Correcto:"), txtAnioCorrect);
    lp->addLayout(mover);
    auto* lay = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(alumno);
    arriba->addWidget(cambiar);
    lay->addLayout(arriba);
    lay->addWidget(pagos);

    EnrutarTeclas(txtcred, [this](int& k) { Proteger([&] { txtcred_KeyPress(k); }); });
    // This handler has no Proteger around it; it only moves focus and filters the key.
    EnrutarTeclas(txtSemCorrec, [this](int& k) { txtSemCorrec_KeyPress(k); });
    EnrutarTeclas(txtAnioCorrect, [this](int& k) { Proteger([&] { txtAnioCorrect_KeyPress(k); }); });
    new AlPerderFoco(txtSemCorrec, [this] { txtSemCorrec_LostFocus(); });
    connect(cmdBuscar, &QPushButton::clicked, this, [this] { Proteger([this] { cmdBuscar_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { Proteger([this] { Command1_Click(); }); });
    connect(lsvPagos, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { lsvPagos_ItemClick(i); });
    Form_Load();
}

// The tool tip is empty until CargarAlumno reads a student. LimpiarVentana empties it again, as
// does the start of each read, so an empty value means there is no student to correct.
QString frmCorrecHorarioVac::alumnoMostrado() const { return lblNombreAlum->toolTip(); }

void frmCorrecHorarioVac::Form_Load() {
    Option3->setChecked(true);
    LimpiarVentana();
}

// The year box and the checked option are kept. Everything naming a student, the chosen row and
// the payment list are emptied.
void frmCorrecHorarioVac::LimpiarVentana() {
    for (QLabel* l : {lblAnioCorres, lblNombreAlum, lblSem, lblSem01Vac, lblSem02Vac, Label10}) l->clear();
    lblNombreAlum->setToolTip(QString());
    folioElegido.clear();
    lsvPagos->clear();
    txtcred->clear();
    txtSemCorrec->clear();
}

void frmCorrecHorarioVac::txtcred_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    if (txtcred->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Escriba Número de credencial..."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Falta Credencial..."));
        LimpiarVentana();
        return;
    }
    // Another student: nothing of the previous one stays to be changed.
    const QString tecleada = txtcred->text();
    LimpiarVentana();
    txtcred->setText(tecleada);
    // A refusal leaves the window cleared, holding only the typed credential.
    if (!ValidarPlantelAlumno(tecleada.trimmed(), sesion().intPlantel)) return;
    CargarAlumno(tecleada.trimmed());
}

void frmCorrecHorarioVac::CargarAlumno(const QString& credencial) {
    AbrirConexion();
    CerrarConexionAlSalir cerrar;
    lblNombreAlum->setToolTip(QString());
    // The trimmed, upper-case credential is the key of every query below and the value kept in the
    // tool tip.
    const QString cred = credencial.trimmed().toUpper();
    // This read has no campus filter; it only supplies the name and the code shown.
    const db::Recordset r = cnConexion.query(
        QStringLiteral("SELECT a.bdhvac, al.bdnomb, al.bdapat, al.bdamat FROM alumnos al "
                       "INNER JOIN academia a ON al.bdcred = a.bdcred WHERE al.bdcred = ?"),
        {cred});
    if (r.empty()) {
        ui::MsgBox(QStringLiteral("Alumno no encontrado..."), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Dato no encontrado"));
        LimpiarVentana();
        return;
    }
    lblNombreAlum->setText(students::NombreCompleto(students::AlumnoDeFila(r), students::OrdenNombre::NombreApellidos));
    lblNombreAlum->setToolTip(cred);
    Label10->setText(r.text(QStringLiteral("bdhvac")));

    // Sets an empty view: no weeks and no payments, so nothing can be picked to move. The name and
    // tool tip stay set.
    const auto sinVacaciones = [this] {
        lblSem01Vac->setText(kSinSemana);
        lblSem02Vac->setText(kSinSemana);
        lsvPagos->clear();
    };
    // Vacation weeks and payments are shown only when the student has an academia row on this
    // campus.
    const db::Recordset aqui = cnConexion.query(QStringLiteral("SELECT bdhvac FROM academia WHERE bdcred = ? AND bdplan = ?"),
                                                {cred, sesion().intPlantel});
    if (aqui.empty()) return sinVacaciones();
    const QString codigo = aqui.text(QStringLiteral("bdhvac")).trimmed();
    // The code "ADO" gets a message that no vacation was assigned, then the same empty view.
    if (codigo == QLatin1String("ADO")) {
        ui::MsgBox(QStringLiteral("No se asigno vacaciones para este alumno..."));
        return sinVacaciones();
    }
    // A code without a vacation table has no weeks to show.
    const QString tabla = server::vacationTable(codigo);
    // The table name comes from the code and is put into the SQL with arg, because a placeholder
    // cannot name a table. An empty name or a missing table ends in the empty view.
    if (tabla.isEmpty() || !cnConexion.tableExists(tabla)) return sinVacaciones();
    const db::Recordset vac =
        cnConexion.query(QStringLiteral("SELECT bd1vac, bd2vac FROM %1 WHERE bdanov = ?").arg(tabla),
                         {AnioVacacionesCorreccion(sesion().datFechaActual, sesion().intSemanaActual)});
    if (vac.empty()) return sinVacaciones();
    lblSem01Vac->setText(vac.text(QStringLiteral("bd1vac")));
    lblSem02Vac->setText(vac.text(QStringLiteral("bd2vac")));

    // Payments whose bdcome is CANCEL or CANCCPCI are left out. Ordering by year, week and id, all
    // descending, puts the newest payment first.
    const db::Recordset pagos = cnConexion.query(
        QStringLiteral("SELECT bdfoli, bdspag, bdavig, bdfcob, bdimpc FROM cobros "
                       "WHERE bdcred = ? AND bdcome NOT IN ('CANCEL', 'CANCCPCI') "
                       "ORDER BY bdavig DESC, bdspag DESC, id DESC"),
        {cred});
    lsvPagos->clear();
    for (const auto& fila : pagos.rows()) {
        auto* item = new QTreeWidgetItem(lsvPagos);
        // A NULL folio shows blank, and a row picked with a blank folio moves without one.
        item->setText(0, fila[0].isNull() ? QString() : fila[0].toString());
        item->setText(1, fila[1].toString());
        item->setText(2, fila[2].toString());
        item->setText(3, formatoFecha(fila[3].toDate(), QStringLiteral("dd-mmm-yyyy")));
        item->setText(4, fila[4].isNull() ? QString() : db::moneyFromVariant(fila[4]).formato(QStringLiteral("0.00")));
    }
    if (lsvPagos->topLevelItemCount() > 0) lsvPagos->setFocus();
}

void frmCorrecHorarioVac::cmdBuscar_Click() {
    // A credential chosen in the search only fills the box; Enter still has to be pressed to load
    // it.
    if (const std::optional<QString> elegida = students::MostrarBusquedaAlumnos(this)) txtcred->setText(*elegida);
    txtcred->setFocus();
}

void frmCorrecHorarioVac::lsvPagos_ItemClick(QTreeWidgetItem* item) {
    if (!item || item->columnCount() < 3) return;
    lblSem->setText(item->text(1));
    lblAnioCorres->setText(item->text(2));
    // These three values are the source of the next move in CambiarSemanaPagada.
    folioElegido = item->text(0).trimmed();
}

void frmCorrecHorarioVac::Command1_Click() {
    if (!PuedeCorregirVacaciones(estacionActual())) return MostrarSinPermiso();
    // The change is for the student on show, whatever the box holds now.
    const QString cred = alumnoMostrado();
    if (cred.isEmpty()) return MostrarSinAlumno();
    const QString codigo = CodigoVacacionesOpcion(Option1->isChecked() ? 1 : Option2->isChecked() ? 2 : 3);
    // On zero rows the connection is closed here. Otherwise CargarAlumno opens it again and its
    // CerrarConexionAlSalir guard ends on return.
    AbrirConexion();
    const int n = CambiarHorarioVacaciones(cnConexion, cred, codigo, estacionActual());
    // A change of zero rows is reported as the student lying outside the campus.
    if (n == 0) {
        CerrarConexion();
        return MostrarFueraDePlantel(cred);
    }
    // The student is read again before the message, so the new code is already on show.
    CargarAlumno(cred);
    ui::MsgBox(kActualizados, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Actualización correcta"));
}

void frmCorrecHorarioVac::txtSemCorrec_KeyPress(int& KeyAscii) {
    // Enter moves on to the year only when a week was typed. The Enter test runs on the key before
    // FiltrarTecla sees it.
    if (KeyAscii == 13 && !txtSemCorrec->text().trimmed().isEmpty()) txtAnioCorrect->setFocus();
    KeyAscii = FiltrarTecla(QStringLiteral("1234567890"), KeyAscii);
}

// A week above 53 is replaced by the text of the second vacation week shown; for example, typing
// 60 becomes whatever lblSem02Vac holds. Text that is not a number, or is 53 or less, is left
// alone.
void frmCorrecHorarioVac::txtSemCorrec_LostFocus() {
    int semana = 0;
    if (numero(txtSemCorrec->text(), semana) && semana > 53) txtSemCorrec->setText(lblSem02Vac->text());
}

void frmCorrecHorarioVac::txtAnioCorrect_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) {
        // Confirmation is asked only once a payment row has filled the source week and year. Only
        // Yes moves the week; No and Cancel do nothing.
        if (!lblSem->text().trimmed().isEmpty() && !lblAnioCorres->text().trimmed().isEmpty()) {
            const auto r = ui::MsgBox(QStringLiteral("Esta seguro de cambiar la semana: ") + lblSem->text() +
                                          QStringLiteral(" por la semana: ") + txtSemCorrec->text(),
                                      ui::Buttons::YesNoCancel, ui::Icon::None,
                                      QStringLiteral("Confirmacion de cambio de semana"));
            if (r == ui::Answer::Yes) CambiarSemanaPagada();
        } else {
            ui::MsgBox(QStringLiteral("Seleccione un dato de la lista de pagos"), ui::Buttons::Ok, ui::Icon::Exclamation,
                       QStringLiteral("Falta seleccionar semana origen"));
            lsvPagos->setFocus();
        }
    }
    KeyAscii = FiltrarTecla(QStringLiteral("1234567890"), KeyAscii);
}

void frmCorrecHorarioVac::CambiarSemanaPagada() {
    const Sesion& s = sesion();
    if (!PuedeCorregirVacaciones(estacionActual())) return MostrarSinPermiso();
    const QString cred = alumnoMostrado();
    if (cred.isEmpty()) return MostrarSinAlumno();
    MovimientoSemana m;
    m.credencial = cred;
    m.plantel = s.intPlantel;
    // The source week and year come from the labels filled by the row click, and the targets come
    // from the boxes. A source that does not parse ends the call silently.
    if (!numero(lblSem->text(), m.semana) || !numero(lblAnioCorres->text(), m.anio)) return;
    // The target must be week 1 to 53 and a year that server::validYear accepts; otherwise nothing
    // is written.
    if (!numero(txtSemCorrec->text(), m.semanaNueva) || !numero(txtAnioCorrect->text(), m.anioNuevo) ||
        m.semanaNueva < 1 || m.semanaNueva > 53 || !server::validYear(m.anioNuevo)) {
        ui::MsgBox(QStringLiteral("Escriba la semana (1 a 53) y el año correctos; no se cambió nada."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("Falta semana o año correcto"));
        txtSemCorrec->setFocus();
        return;
    }
    // The folio goes into the move only when the picked row had one. A folio that is not a number
    // ends the call silently.
    if (!folioElegido.isEmpty()) {
        bool ok = false;
        m.folio = folioElegido.toLongLong(&ok);
        if (!ok) return;
    }
    AbrirConexion();
    // MoverSemanaPagada runs inside the SaveTx that GrabarObra provides, with the kind, subject,
    // work text and window number passed alongside. The outcome d says whether the move was
    // recorded, refused, or found already recorded.
    const cashier::Desenlace<int> d = cashier::GrabarObra(
        cnConexion, estacionActual(),
        {.tipo = kObraMoverSemana,
         .sujeto = SujetoMovimiento(m),
         .trabajo = TrabajoMovimiento(m),
         .trabajoTexto = TextoTrabajoMovimiento(m),
         .ventana = identidad_.numero()},
        [&](db::SaveTx& t) { return MoverSemanaPagada(t, m); });
    if (d.yaGrabada() || d.releer()) {
        // This move was found recorded (said): the student is read again as
        // after it, and nothing is moved twice.
        TrasCambiarSemana(cred);
        return;
    }
    if (!d.grabada()) {
        // The two known refusals close the connection and say why. A rejected week also puts focus
        // back on the week box.
        if (d.negativa<SinPagosQueMover>()) {
            CerrarConexion();
            cashier::MostrarDesenlace(d, ui::Icon::Exclamation, QStringLiteral("Sin cambios"));
        } else if (d.negativa<CorreccionRechazada>()) {
            CerrarConexion();
            cashier::MostrarDesenlace(d, ui::Icon::Exclamation, QStringLiteral("Semana no válida"));
            txtSemCorrec->setFocus();
        } else {
            // Rolled back; or, its answer lost and not looked for, not known:
            // kept on the station and settled before its next save.
            cashier::MostrarDesenlace(d);
        }
        return;
    }
    // On success the student is read again and the source week cleared before the message.
    TrasCambiarSemana(cred);
    ui::MsgBox(kActualizados, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Actualización correcta"));
}

// Clearing the source week, year and folio means the next Enter in the year box asks for a row
// again instead of repeating the move.
void frmCorrecHorarioVac::TrasCambiarSemana(const QString& cred) {
    CargarAlumno(cred);
    lblSem->clear();
    lblAnioCorres->clear();
    folioElegido.clear();
}

}  // namespace kelba::lifecycle
