/*
 * Records the justification of one SEP fee instalment for a student and prints its receipt. The
 * constructor builds the controls, and Form_Load reads the campus fee into cuota_. A credential
 * looked up by txtcred_Validate for the chosen area fills alumno_, narrows the amount and
 * instalment options to what the student's rows leave open, and locks the credential box.
 * btnaceptar_Click checks permission and input and settles any outcome a lost answer left on the
 * station; only then does it call Grabar, which asks, records and prints. TrasJustificar turns
 * each outcome into keeping or emptying the window, and Vaciar readies the window for a fresh
 * credential.
 */
#include "sep/frmjustisep.h"

#include "cashier/envio.h"
#include "cashier/plantel_alumno.h"
#include "core/numeros.h"
#include "core/teclas.h"
#include "platform/print/print.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "sep/cancelacion_sep.h"
#include "sep/cobro_sep.h"
#include "sep/recibo_justificacion_sep.h"
#include "sep/recibo_sep.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "widgets/credencial.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelba::sep {

namespace {

// Title of the message boxes this window raises.
const QString kAvisoJustificacion = QStringLiteral("Aviso");

// Puts up to three radio buttons in a titled box under one exclusive QButtonGroup, so a choice in
// one box never unchecks a button in another box; a null third button is skipped and each button
// is moved into the box.
QGroupBox* marco(QWidget* padre, const QString& titulo, QRadioButton* a, QRadioButton* b, QRadioButton* c = nullptr) {
    auto* g = new QGroupBox(titulo, padre);
    auto* v = new QVBoxLayout(g);
    auto* grupo = new QButtonGroup(g);
    for (QRadioButton* r : {a, b, c}) {
        if (!r) continue;
        r->setParent(g);
        grupo->addButton(r);
        v->addWidget(r);
    }
    return g;
}


}  // namespace

// ConstruirVentana must run before Form_Load, which sets the controls it creates.
frmjustisep::frmjustisep(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Justificaciones de Arancel de la S.E.P."));
    setModal(true);
    ConstruirVentana();
    Form_Load();
}

void frmjustisep::ConstruirVentana() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(203, 216, 220));
    setPalette(pal);
    auto* raiz = new QVBoxLayout(this);

    // First row holds the credential and the charge date; the second row holds the student's name
    // across all four columns.
    auto* g = new QGridLayout;
    txtcred = control<QLineEdit>(this, "txtcred");
    MascaraCredencial(txtcred);
    DTPicker1 = control<QDateEdit>(this, "DTPicker1");
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    g->addWidget(new QLabel(QStringLiteral("Cred.:"), this), 0, 0);
    g->addWidget(txtcred, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha del Cobro:"), this), 0, 2);
    g->addWidget(DTPicker1, 0, 3);
    lblalumno = control<QLabel>(this, "lblalumno");
    lblalumno->setFont(QFont(QStringLiteral("MS Sans Serif"), 12));
    lblalumno->setMinimumWidth(420);
    g->addWidget(lblalumno, 1, 0, 1, 4);
    raiz->addLayout(g);

    auto* opciones = new QHBoxLayout;
    opccomputacion = control<QRadioButton>(this, "opccomputacion", QStringLiteral("&Computación"));
    opcingles = control<QRadioButton>(this, "opcingles", QStringLiteral("&Inglés"));
    opcEst = control<QRadioButton>(this, "opcEst", QStringLiteral("&Estilista"));
    // Each of the three boxes is its own exclusive group, so an area, an amount and an instalment
    // are all checked at the same time.
    opciones->addWidget(marco(this, QStringLiteral("Área"), opccomputacion, opcingles, opcEst));
    // The amount buttons get no text here; Form_Load writes the full fee and the half fee on them.
    opccosto1 = control<QRadioButton>(this, "opccosto1");
    opccosto2 = control<QRadioButton>(this, "opccosto2");
    auto* cantidad = marco(this, QStringLiteral("Cantidad"), opccosto1, opccosto2);
    QFont negrita(QStringLiteral("MS Sans Serif"), 12);
    negrita.setBold(true);
    cantidad->setFont(negrita);
    opciones->addWidget(cantidad);
    opc1 = control<QRadioButton>(this, "opc1", QStringLiteral("1er. Cobro"));
    opc2 = control<QRadioButton>(this, "opc2", QStringLiteral("2o. Cobro"));
    opciones->addWidget(marco(this, QStringLiteral("Cobro"), opc1, opc2));
    raiz->addLayout(opciones);

    raiz->addWidget(new QLabel(QStringLiteral("Concepto:"), this));
    txtconcep = control<QPlainTextEdit>(this, "txtconcep");
    txtconcep->setFixedHeight(80);
    raiz->addWidget(txtconcep);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnaceptar = control<QPushButton>(this, "btnaceptar", QStringLiteral("&Aceptar"));
    botones->addWidget(btnaceptar);
    raiz->addLayout(botones);
    Label4 = control<QLabel>(this, "Label4");
    // Holds the amount in words, which Grabar writes only after the operator agrees to save.
    Label4->hide();
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Focus entering the credential box reopens the options through eventFilter and
    // txtcred_GotFocus.
    txtcred->installEventFilter(this);
    EnrutarTeclas(txtcred, [this](int& k) { txtcred_KeyPress(k); });
    EnrutarTeclas(txtconcep, [this](int& k) { txtconcep_KeyPress(k); });
    // Leaving the box looks the credential up, once per credential typed.
    connect(txtcred, &QLineEdit::editingFinished, this, [this] {
        // The text is compared upper-cased, so retyping the shown student's credential in lower
        // case does not query again; a locked box never triggers the look-up.
        if (txtcred->isEnabled() && !txtcred->text().trimmed().isEmpty() &&
            (!alumno_ || alumno_->credencial != txtcred->text().trimmed().toUpper()))
            txtcred_Validate();
    });
    connect(opccomputacion, &QRadioButton::clicked, this, [this] { opccomputacion_Click(); });
    connect(opcingles, &QRadioButton::clicked, this, [this] { opcingles_Click(); });
    connect(opcEst, &QRadioButton::clicked, this, [this] { opcEst_Click(); });
    connect(opccosto1, &QRadioButton::clicked, this, [this] { opccosto1_Click(); });
    // Only the full amount and the second instalment have click handlers, because their choices
    // are corrected there.
    connect(opc2, &QRadioButton::clicked, this, [this] { opc2_Click(); });
    connect(btnaceptar, &QPushButton::clicked, this, [this] { btnaceptar_Click(); });
}

bool frmjustisep::eventFilter(QObject* o, QEvent* e) {
    // The event is always passed on, so the box still receives its focus.
    if (o == txtcred && e->type() == QEvent::FocusIn) txtcred_GotFocus();
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------- events

void frmjustisep::Form_Load() {
    const Sesion& s = sesion();
    // Defaults are the session date, computing, half the fee with the full amount disabled, and
    // the first instalment.
    DTPicker1->setDate(s.datFechaActual);
    opccomputacion->setChecked(true);
    opccosto1->setEnabled(false);
    opccosto2->setChecked(true);
    opc1->setChecked(true);
    // Reset first so that, if Proteger catches a failure, the buttons show a default Money rather
    // than an earlier fee.
    cuota_ = Money();
    Proteger([this, &s] {
        AbrirConexion();
        cuota_ = CuotaDelPlantel(cnConexion, s.intPlantel);
    });
    // The half shown is the half recorded.
    opccosto1->setText(cuota_.textoMonedaDosCifras());
    // Pedida records the same MitadCuota(cuota_) as its importe.
    opccosto2->setText(MitadCuota(cuota_).textoMonedaDosCifras());
}

void frmjustisep::txtcred_GotFocus() {
    // All four options reopen while a credential is typed; the next look-up narrows them again
    // from the student's rows.
    for (QRadioButton* r : {opccosto1, opccosto2, opc1, opc2}) r->setEnabled(true);
}

void frmjustisep::txtcred_KeyPress(int& KeyAscii) {
    // 13 is Enter: the credential is looked up and focus moves to the charge date. The key code is
    // left unchanged.
    if (KeyAscii != 13) return;
    txtcred_Validate();
    DTPicker1->setFocus();
}

QString frmjustisep::AreaConsulta() const {
    if (opccomputacion->isChecked()) return QStringLiteral("com");
    if (opcingles->isChecked()) return QStringLiteral("ing");
    // Any state with neither of the first two areas checked counts as the third area.
    return QStringLiteral("Est");
}

// Makes the same choice as AreaConsulta, but the third area is spelt "est" for the recorded row,
// while the query uses "Est".
QString frmjustisep::AreaGrabada() const {
    if (opccomputacion->isChecked()) return QStringLiteral("com");
    if (opcingles->isChecked()) return QStringLiteral("ing");
    return QStringLiteral("est");
}

// Which amounts and instalments are still open is carried by the buttons' enabled state, not by
// their check. Only the instalment number comes from a check: 2 when opc2 is checked, otherwise 1.
OpcionesJustificacion frmjustisep::Opciones() const {
    OpcionesJustificacion o;
    o.costo1 = opccosto1->isEnabled();
    o.costo2 = opccosto2->isEnabled();
    o.cobro1 = opc1->isEnabled();
    o.cobro2 = opc2->isEnabled();
    o.cobro = opc2->isChecked() ? 2 : 1;
    return o;
}

// The half amount is always checked, and o.cobro picks the instalment; for example, 2 checks opc2,
// and through the shared group that unchecks opc1.
void frmjustisep::MostrarOpciones(const OpcionesJustificacion& o) {
    opccosto1->setEnabled(o.costo1);
    opccosto2->setEnabled(o.costo2);
    opc1->setEnabled(o.cobro1);
    opc2->setEnabled(o.cobro2);
    opccosto2->setChecked(true);
    (o.cobro == 2 ? opc2 : opc1)->setChecked(true);
}

// Drops the student and his name; btnaceptar_Click refuses to save while alumno_ is empty.
void frmjustisep::OlvidarAlumno() {
    alumno_.reset();
    lblalumno->clear();
}

void frmjustisep::txtcred_Validate() {
    // The credential of the student shown, while the box is locked.
    const QString cred = alumno_ && !txtcred->isEnabled() ? alumno_->credencial : txtcred->text().trimmed();
    // The previous student is forgotten before any query, so a failed or refused look-up leaves no
    // student to save for.
    OlvidarAlumno();
    if (cred.isEmpty()) return;
    const Sesion& s = sesion();
    ConsultaJustificacion q;
    // When Proteger reports a failure, the box is unlocked so another credential can be typed.
    if (!Proteger([&] {
            AbrirConexion();
            q = ConsultarJustificacion(cnConexion, cred, AreaConsulta());
        })) {
        txtcred->setEnabled(true);
        return;
    }
    // An unknown credential is cleared from the box, and focus returns there for a new one.
    if (!q.alumno) {
        txtcred->setEnabled(true);
        ui::MsgBox(QStringLiteral("No existe la credencial o no es Válida, verifícalo"), ui::Buttons::Ok, ui::Icon::None,
                   kAvisoJustificacion);
        txtcred->clear();
        txtcred->setFocus();
        return;
    }
    // A student of another campus is accepted only where PlantelPermitido allows it under the
    // session's free-campus flag; a missing campus is reported as 0.
    if (!cashier::PlantelPermitido(q.alumno->plantel, s.intPlantel, s.intPlantelLibre != 0)) {
        txtcred->setEnabled(true);
        cashier::AvisarPlantelAjeno(s.intPlantel, q.alumno->plantel.value_or(0));
        txtcred->setFocus();
        return;
    }
    alumno_ = q.alumno;
    lblalumno->setText(alumno_->nombre);
    // The new options are derived from the buttons' current enabled state, the fee and the
    // student's rows, and are then shown.
    MostrarOpciones(OpcionesPorRenglones(Opciones(), cuota_, q.renglones));
    // Locked until the save is answered: the options shown belong to this student.
    txtcred->setEnabled(false);
}

// Changing the area queries the same student again, since his open instalments are read per area.
void frmjustisep::opccomputacion_Click() { txtcred_Validate(); }
void frmjustisep::opcingles_Click() { txtcred_Validate(); }
void frmjustisep::opcEst_Click() { txtcred_Validate(); }

// Clicking the full amount checks the half again, so the half is what stays chosen.
void frmjustisep::opccosto1_Click() { opccosto2->setChecked(true); }

// While the first instalment is open, choosing the second falls back to the first; the second
// stays checked only once the first is disabled.
void frmjustisep::opc2_Click() {
    if (opc1->isEnabled()) opc1->setChecked(true);
}

void frmjustisep::txtconcep_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) {
        // The concept takes line breaks, as a multi-line box does.
        txtconcep->insertPlainText(QStringLiteral("\n"));
        KeyAscii = 0;
        return;
    }
    ConvertirMayusculas(KeyAscii);
}

// ---------------------------------------------------------------- save

void frmjustisep::btnaceptar_Click() {
    // Permission for the station is checked before anything is read from the window.
    if (!PuedeOperarArancel(estacionActual())) {
        ui::MsgBox(kSinPermisoArancel, ui::Buttons::Ok, ui::Icon::Exclamation, kAvisoJustificacion);
        return;
    }
    if (txtcred->text().trimmed().isEmpty() || txtconcep->toPlainText().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Faltan datos por ingresar"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Error"));
        // Focus goes to the credential only if it is both empty and editable; otherwise it goes to
        // the concept.
        if (txtcred->isEnabled() && txtcred->text().trimmed().isEmpty())
            txtcred->setFocus();
        else
            txtconcep->setFocus();
        return;
    }
    // A typed credential that was never looked up, or whose look-up failed, leaves alumno_ empty,
    // and nothing is saved.
    if (!alumno_) {
        ui::MsgBox(QStringLiteral("Consulta primero la credencial de un alumno de este plantel. No se grabó nada."),
                   ui::Buttons::Ok, ui::Icon::Exclamation, kAvisoJustificacion);
        txtcred->setEnabled(true);
        txtcred->setFocus();
        return;
    }
    AbrirConexion();
    // The operator was told the server cannot be reached: nothing to ask,
    // and the window is kept for another try.
    if (!cnConexion.isOpen()) return;
    // What a lost answer left on this station is settled before the rule
    // reads what the window showed of his payments and justifications.
    std::optional<cashier::Desenlace<ResultadoJustificacion>> saldada;
    // If Proteger reports a failure, the window is left as it is.
    if (!Proteger([&] { saldada = SaldarJustificacionArancel(cnConexion, Pedida()); })) return;
    // An outcome found here is handled instead of a new save; a nullopt from TrasJustificar counts
    // as keeping the window.
    if (saldada) {
        if (TrasJustificar(*saldada).value_or(false)) Vaciar();
        return;
    }
    // When the look-up has disabled every open option, nothing is left to justify.
    if (Opciones().nadaPorJustificar()) {
        ui::MsgBox(QStringLiteral("El alumno ya no tiene cobros de arancel por justificar en esta área. No se grabó nada."),
                   ui::Buttons::Ok, ui::Icon::Exclamation, kAvisoJustificacion);
        return;
    }
    // A save that failed keeps the window as it was, for another try.
    if (!Grabar()) return;
    Vaciar();
}

// Requires alumno_ to be set. The amount is always half of cuota_, and the instalment number
// follows the opc2 check.
NuevaJustificacion frmjustisep::Pedida() const {
    NuevaJustificacion j;
    j.credencial = alumno_->credencial;
    j.area = AreaGrabada();
    j.numCobro = opc2->isChecked() ? 2 : 1;
    j.importe = MitadCuota(cuota_);
    j.concepto = txtconcep->toPlainText();
    j.fechaCobro = DTPicker1->date();
    j.estacion = estacionActual();
    j.ventana = identidad_.numero();
    return j;
}

bool frmjustisep::Grabar() {
    const Sesion& s = sesion();
    const NuevaJustificacion j = Pedida();

    // The receipt takes the credential and name as shown on screen; folio, instalment, area,
    // concept and amount are filled in later from the recorded row.
    ReciboJustificacionSEP r;
    r.credencial = txtcred->text();
    r.nombre = lblalumno->text();
    r.horario = alumno_->horario;
    r.fecha = s.datFechaActual;
    r.operador = s.strNombreUsuario;
    print::Printer p;  // discarded unless sent
    AbrirConexion();
    // The operator was told the server cannot be reached: nothing to ask,
    // and the window is kept for another try.
    if (!cnConexion.isOpen()) return false;
    // One call settles what a lost answer left on this station first, before
    // the questions: this instalment's justification found recorded empties
    // the window as after it (its receipt printed then); another work of the
    // student found recorded shows him again; another's verdict is said
    // before this one is recorded. A fee of another area than his own is
    // justified only once the operator says so (answered no, said so, the
    // student stays for another area); answered no to saving, the window is
    // emptied.
    bool areaNegada = false;
    // Returning false stops the call before anything is recorded; areaNegada tells Grabar that the
    // stop came from the area question.
    const auto preguntar = [&] {
        // An area code that AreaDeCodigo does not recognise skips the area question.
        const std::optional<AreaSEP> elegida = AreaDeCodigo(j.area);
        if (elegida && !ConfirmarAreaAjena(AreaDelPrograma(alumno_->programa), *elegida, ObraArancel::Justificacion)) {
            areaNegada = true;
            return false;
        }
        if (ui::MsgBox(QStringLiteral("¿Desea guardar los cambios?"), ui::Buttons::YesNo, ui::Icon::Question,
                       QStringLiteral("Grabar")) != ui::Answer::Yes)
            return false;
        Label4->setText(ImporteConLetra(j.importe));
        return true;
    };
    // JustificarArancel receives the printer, the question and a drawing callback that fills the
    // receipt from the recorded row g.
    const cashier::Desenlace<ResultadoJustificacion> d =
        JustificarArancel(cnConexion, j, &p, preguntar, [&](const ResultadoJustificacion& g) {
            r.folio = g.fila.folio;
            r.numCobro = g.fila.numCobro;
            r.area = g.fila.area;
            r.concepto = g.fila.concepto;
            r.importe = g.fila.importe;
            dibujarReciboJustificacionSEP(p, g.razon, r);
        });
    // Any outcome other than a fresh recording drops the print job. For example, if the operator
    // refuses the other area and that outcome answers true, !areaNegada turns it to false, so the
    // window keeps the student for another area.
    if (const std::optional<bool> vaciar = TrasJustificar(d)) {
        p.killDoc();
        return *vaciar && !areaNegada;
    }
    // Only a fresh recording reaches this point, so d.valor holds the row; the message carries its
    // folio, and EnviarTrasGrabar receives the drawn receipt.
    ultima_ = d.valor;
    cashier::EnviarTrasGrabar(QStringLiteral("Se grabó la justificación con el folio %1").arg(ultima_->fila.folio),
                              QStringLiteral("el recibo"), p);
    return true;
}

std::optional<bool> frmjustisep::TrasJustificar(const cashier::Desenlace<ResultadoJustificacion>& d) {
    // Already recorded or given up: the window is emptied, and the recorded row is kept in ultima_
    // when the outcome carries one.
    if (d.yaGrabada() || d.fin == cashier::Fin::Desistida) {
        if (d.valor) ultima_ = d.valor;
        return true;
    }
    if (d.releer()) {
        // Another work of his found recorded (said): he is read again, what
        // is still open shown, and nothing justified now.
        const QString credencial = alumno_->credencial;
        // The credential is copied before Vaciar forgets the student. Vaciar unlocks the box, so
        // txtcred_Validate reads the credential from the text put back.
        Vaciar();
        txtcred->setText(credencial);
        txtcred_Validate();
        return false;
    }
    if (!d.grabada()) {
        // A refusal by the rules shows an exclamation icon; any other failure shows a critical
        // one.
        const bool negada = d.negativa<JustificacionRechazada>().has_value();
        cashier::MostrarDesenlace(d, negada ? ui::Icon::Exclamation : ui::Icon::Critical, kAvisoJustificacion);
        return false;
    }
    // nullopt is returned only for a justification recorded by this call.
    return std::nullopt;
}

// Unlocks the box so a new credential can be typed and looked up.
void frmjustisep::Vaciar() {
    txtcred->clear();
    txtconcep->clear();
    OlvidarAlumno();
    txtcred->setEnabled(true);
    txtcred->setFocus();
}

}  // namespace kelba::sep
