/*
 * Records a student's re-enrolment in two steps that share the looked-up state. Pressing Enter in
 * the credential box runs Buscar. Buscar forgets the previous student and checks the campus rule.
 * It refuses a student with a pending partial payment. Through llenar, it keeps the credential,
 * the last paid week and the notice, and fills the tuition and the year choices. The Reingreso
 * button then runs Grabar. Grabar validates the typed amounts and week, builds the Reingreso and
 * its work, and settles an earlier lost answer before the ordering rule. It saves with a yes/no
 * question asked before anything is locked and draws the receipt inside the transaction.
 * TrasGrabar turns every outcome other than a new recording into the window's next state.
 */
#include "lifecycle/frmreingreso.h"

#include "cashier/envio.h"
#include "cashier/plantel_alumno.h"
#include "cashier/reglas_antes_de_repetir.h"
#include "lifecycle/recibo_reingreso.h"
#include "platform/print/print.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "server/candado.h"
#include "session/general.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "tuition/situacion.h"
#include "widgets/credencial.h"
#include "widgets/marquesina.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelba::lifecycle {

namespace {
// Title used by the notices this window shows.
const QString kKelba = QStringLiteral("KELBA");

// A box with "$" before it and ".00" after it, as the masked amount boxes show.
QHBoxLayout* importeReingreso(QWidget* padre, QLineEdit* caja) {
    // The layout is returned without an owner: the caller installs it with setLayout or addLayout.
    // Its labels belong to padre.
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    h->addWidget(new QLabel(QStringLiteral("$"), padre));
    h->addWidget(caja);
    h->addWidget(new QLabel(QStringLiteral(".00"), padre));
    return h;
}
}  // namespace

frmreingreso::frmreingreso(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reingresos"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblnombre = control<QLabel>(this, "lblnombre");
    lblnombre->setAlignment(Qt::AlignCenter);
    QFont negrita = lblnombre->font();
    negrita.setBold(true);
    lblnombre->setFont(negrita);
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("Credencial:"));
    cred = control<QLineEdit>(this, "cred");
    MascaraCredencial(cred);
    Label14 = control<QLabel>(this, "Label14", QStringLiteral("Ultima Coleg Pagada"));
    Label5 = control<QLabel>(this, "Label5");
    Label5->setFont(negrita);
    Label5->setStyleSheet(QStringLiteral("color: blue;"));
    Label30 = control<QLabel>(this, "Label30", QStringLiteral("Colegiatura"));
    txticoleg = control<QLineEdit>(this, "txticoleg");
    SoloDigitos(txticoleg, 5);
    Label2 = control<QLabel>(this, "Label2", QStringLiteral("Año"));
    cbianyo = control<QComboBox>(this, "cbianyo");
    Label3 = control<QLabel>(this, "Label3", QStringLiteral("Sem o Mes"));
    txtisemana = control<QLineEdit>(this, "txtisemana");
    SoloDigitos(txtisemana, 2);
    Label4 = control<QLabel>(this, "Label4", QStringLiteral("correspondiente a la Colegiatura que reingresa"));
    Label4->setWordWrap(true);

    Frame1 = control<QGroupBox>(this, "Frame1", QStringLiteral("Tipo de Reingreso"));
    Option1 = control<QRadioButton>(Frame1, "Option1", QStringLiteral("ESCUELA"));
    Option2 = control<QRadioButton>(Frame1, "Option2", QStringLiteral("ASESOR"));
    Option3 = control<QRadioButton>(Frame1, "Option3", QStringLiteral("MARKETING"));
    // Starts as "ESCUELA", matching the checked Option1. AsesorDeTipo reads it when recording, so
    // the three options decide what it holds.
    Text1 = control<QLineEdit>(Frame1, "Text1", QStringLiteral("ESCUELA"));
    Text1->setMaxLength(100);
    Option1->setChecked(true);
    Text1->hide();
    auto* f1 = new QVBoxLayout(Frame1);
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Option3, Text1}) f1->addWidget(w);

    Frame2 = control<QGroupBox>(this, "Frame2", QStringLiteral("Tipo de cobro"));
    OptCob = control<QRadioButton>(Frame2, "OptCob", QStringLiteral("COBRO"));
    OptJus = control<QRadioButton>(Frame2, "OptJus", QStringLiteral("JUSTIFICACION"));
    optAbono = control<QRadioButton>(Frame2, "optAbono", QStringLiteral("ABONO"));
    txtiAbono = control<QLineEdit>(Frame2, "txtiAbono");
    SoloDigitos(txtiAbono, 4);
    OptCob->setChecked(true);
    auto* f2 = new QVBoxLayout(Frame2);
    for (QWidget* w : std::initializer_list<QWidget*>{OptCob, OptJus, optAbono}) f2->addWidget(w);
    // A child widget holding the "$ box .00" row, so that txtiAbono's parent is this box. The
    // charge options show or hide the whole row through txtiAbono->parentWidget().
    auto* abono = new QWidget(Frame2);
    abono->setObjectName(QStringLiteral("cajaAbono"));
    abono->setLayout(importeReingreso(abono, txtiAbono));
    abono->layout()->setContentsMargins(0, 0, 0, 0);
    f2->addWidget(abono);
    // Hidden at first because COBRO starts checked.
    abono->hide();

    Label6 = control<QLabel>(this, "Label6", QStringLiteral("DESCRIPCION DEL MOVIMIENTO"));
    Text2 = control<QLineEdit>(this, "Text2");
    Text2->setMaxLength(200);
    maraviso = control<Marquesina>(this, "maraviso");
    maraviso->setMinimumHeight(30);
    btnreingreso = control<QPushButton>(this, "btnreingreso", QStringLiteral("&Reingreso"));

    auto* g = new QGridLayout(this);
    g->addWidget(lblnombre, 0, 0, 1, 4);
    g->addWidget(Label1, 1, 0);
    g->addWidget(cred, 1, 1);
    g->addWidget(Label14, 1, 2);
    g->addWidget(Label5, 1, 3);
    g->addWidget(Label30, 2, 0);
    g->addLayout(importeReingreso(this, txticoleg), 2, 1);
    g->addWidget(Label2, 3, 0);
    g->addWidget(cbianyo, 3, 1);
    g->addWidget(Label3, 3, 2);
    g->addWidget(txtisemana, 3, 3);
    g->addWidget(Label4, 4, 0, 1, 4);
    g->addWidget(Frame1, 5, 0, 1, 2);
    g->addWidget(Frame2, 5, 2, 1, 2);
    g->addWidget(Label6, 6, 0, 1, 4);
    g->addWidget(Text2, 7, 0, 1, 4);
    g->addWidget(maraviso, 8, 0, 1, 4);
    g->addWidget(btnreingreso, 9, 1, 1, 2);
    // The design size, or more where the captions need it.
    setFixedSize(sizeHint().expandedTo(QSize(520, 520)));

    // Key codes from the credential box go to cred_KeyPress by reference.
    EnrutarTeclas(cred, [this](int& k) { cred_KeyPress(k); });
    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
    connect(OptCob, &QRadioButton::clicked, this, [this] { OptCob_Click(); });
    connect(OptJus, &QRadioButton::clicked, this, [this] { OptJus_Click(); });
    connect(optAbono, &QRadioButton::clicked, this, [this] { optAbono_Click(); });
    connect(btnreingreso, &QPushButton::clicked, this, [this] { btnreingreso_Click(); });

    // Nothing to record before a student is looked up.
    btnreingreso->setEnabled(false);
    // Opened once here; every later step calls AbrirConexion again before it touches cnConexion.
    AbrirConexion();
}

// ---------------------------------------------------------------- options

void frmreingreso::Option1_Click() {
    // Acts only when the option ends up checked.
    if (!Option1->isChecked()) return;
    Text1->hide();
    // Reset so that a name typed while ASESOR was chosen is not carried into a school
    // re-enrolment.
    Text1->setText(QStringLiteral("ESCUELA"));
}

void frmreingreso::Option2_Click() {
    if (!Option2->isChecked()) return;
    // The box is shown with whatever it holds, for example "RECUPERACION" after MARKETING, for the
    // operator to replace.
    Text1->show();
}

void frmreingreso::Option3_Click() {
    if (!Option3->isChecked()) return;
    Text1->hide();
    Text1->setText(QStringLiteral("RECUPERACION"));
}

void frmreingreso::OptCob_Click() { txtiAbono->parentWidget()->hide(); }
void frmreingreso::OptJus_Click() { txtiAbono->parentWidget()->hide(); }
void frmreingreso::optAbono_Click() { txtiAbono->parentWidget()->show(); }

// ---------------------------------------------------------------- look-up

void frmreingreso::cred_KeyPress(int& KeyAscii) {
    // 13 is carriage return; every other key passes through unchanged.
    if (KeyAscii != 13) return;
    // A look-up that fails on the way leaves no earlier student either.
    if (!Proteger([this] { Buscar(); })) OlvidarAlumno();
}

// Clears what the look-up kept, the name, the last paid week and the notice, and re-enables the
// credential box. Unlike limpiar, it leaves the typed credential and the tuition, year and week
// boxes as they are.
void frmreingreso::OlvidarAlumno() {
    credencial_.clear();
    alumno_.reset();
    ultima_ = {};
    aviso_.clear();
    lblnombre->clear();
    Label5->clear();
    maraviso->setTexto(QString());
    btnreingreso->setEnabled(false);
    cred->setEnabled(true);
}

void frmreingreso::Buscar() {
    const Sesion& s = sesion();
    // Normalised before the window is forgotten: " ab12 " becomes "AB12".
    const QString c = cred->text().trimmed().toUpper();
    OlvidarAlumno();
    // The campus rule of every window that charges a student.
    AbrirConexion();
    // A false from the campus rule ends the look-up with no student kept.
    if (!ValidarPlantelAlumnoLibre(cnConexion, c, s.intPlantel)) return;

    bool pendiente = false;
    const auto a = LeerAlumnoReingreso(cnConexion, c, &pendiente);
    // Checked before whether a student was found, so a pending partial payment refuses the
    // re-enrolment outright.
    if (pendiente) {
        ui::MsgBox(QStringLiteral("El Alumno cuenta con ABONO pendiente, No se realizará el reingreso"), ui::Buttons::Ok,
                   ui::Icon::None, kKelba);
        return;
    }
    if (!a) {
        ui::MsgBox(QStringLiteral("No se localizó la credencial"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Atención"));
        cred->setFocus();
        return;
    }
    // The status is only shown; the look-up goes on whatever it is.
    ui::MsgBox(QStringLiteral("El Alumno que reingresas tiene estatus ") + a->bdstat, ui::Buttons::Ok, ui::Icon::None,
               kKelba);
    // Stored before llenar, which reads it through alumno_.
    alumno_ = a;
    if (!llenar()) {
        OlvidarAlumno();
        return;
    }
    lblnombre->setText(a->nombre);
    // The credential as the database holds it, not as typed; Grabar records this one.
    credencial_ = a->bdcred;
    cred->setEnabled(false);
    btnreingreso->setEnabled(true);
    txtisemana->setFocus();
}

bool frmreingreso::llenar() {
    const Sesion& s = sesion();
    const AlumnoReingreso& a = *alumno_;
    const int anio = s.datFechaActual.year();
    // The vacation rows are read only when UltimaSemanaPagada asks for a given year, using the
    // student's bdhvac.
    const auto u = UltimaSemanaPagada(a.ultimas, anio, s.intSemanaActual, [&a](int anioVac) {
        return LeerVacaciones(cnConexion, a.bdhvac, anioVac);
    });
    if (!u) {
        ui::MsgBox(QStringLiteral("El alumno no tiene ninguna colegiatura pagada; no se puede hacer su reingreso."),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Atención"));
        return false;
    }
    if (u->sinConfiguracion)
        ui::MsgBox(tuition::textoSinConfiguracionVacaciones(), ui::Buttons::Ok, ui::Icon::Information, kKelba);
    ultima_ = u->semana;
    aviso_ = u->aviso;
    Label5->setText(ultima_.texto());
    // Whole pesos, rounded. With no configured tuition the box stays empty, and Grabar then
    // refuses it as zero.
    txticoleg->setText(a.colegiaturaEscuela ? QString::number(a.colegiaturaEscuela->pesosRedondeados()) : QString());
    cbianyo->clear();
    // The date's year Y gives Y-1, Y and Y+1, and index 1 selects Y.
    for (int y : {anio - 1, anio, anio + 1}) cbianyo->addItem(QString::number(y));
    cbianyo->setCurrentIndex(1);
    // The notice is this student's: none clears the previous student's.
    maraviso->setTexto(aviso_.isEmpty() ? QString() : MarcadoAvisoReingreso(aviso_));
    return true;
}

// Resets the boxes and the look-up keys for a new credential. It does not clear ultima_, aviso_,
// Label5 or the notice; the next Buscar clears those through OlvidarAlumno.
void frmreingreso::limpiar() {
    lblnombre->clear();
    cred->setEnabled(true);
    cred->clear();
    cred->setFocus();
    txticoleg->clear();
    cbianyo->clear();
    txtisemana->clear();
    // Nothing can be recorded again until the next look-up.
    credencial_.clear();
    alumno_.reset();
    btnreingreso->setEnabled(false);
}

// ---------------------------------------------------------------- recording

void frmreingreso::btnreingreso_Click() { Proteger([this] { Grabar(); }); }

void frmreingreso::Grabar() {
    const Sesion& s = sesion();
    // Both are set only by a successful look-up, and limpiar and OlvidarAlumno clear both.
    if (credencial_.isEmpty() || !alumno_) {
        ui::MsgBox(QStringLiteral("Escribe la credencial del alumno y presiona ENTER para buscarlo."), ui::Buttons::Ok,
                   ui::Icon::Information, kKelba);
        return;
    }
    // toLongLong and toInt give 0 for blank or non-numeric text, so an empty box is refused as
    // zero.
    const qint64 colegiatura = txticoleg->text().trimmed().toLongLong();
    const int semana = txtisemana->text().trimmed().toInt();
    if (colegiatura <= 0 || semana <= 0) {
        ui::MsgBox(QStringLiteral("La Colegiatura y Semana no debes dejarla en blanco o con Cero(0)"));
        return;
    }
    // ABONO wins over JUSTIFICACION, and anything else is a plain charge.
    const TipoCobro cobro = optAbono->isChecked() ? TipoCobro::Abono
                            : OptJus->isChecked() ? TipoCobro::Justificacion
                                                  : TipoCobro::Cobro;
    // Read whatever the charge type and stored in r.abono; only an ABONO requires it to be above
    // zero.
    const qint64 abono = txtiAbono->text().trimmed().toLongLong();
    if (cobro == TipoCobro::Abono && abono <= 0) {
        ui::MsgBox(QStringLiteral("El importe del ABONO no debes dejarlo en blanco o con Cero(0)"));
        txtiAbono->setFocus();
        return;
    }

    const SemanaAnio elegida{cbianyo->currentText().toInt(), semana};
    AbrirConexion();
    QList<db::StatementResult> tipos;
    // The folio types are read in the same call as the week's start and come back in tipos. An
    // empty result means the week number does not exist in the chosen year.
    const auto inicio = InicioSemanaReingreso(cnConexion, elegida, {SentenciaTiposFolio()}, &tipos);
    if (!inicio) {
        ui::MsgBox(QStringLiteral("No es valido el numero de semana con el año verificalo"));
        txtisemana->clear();
        txtisemana->setFocus();
        return;
    }
    // value(0) yields an empty result when nothing came back, so no rows are applied then.
    AplicarTiposFolio(tipos.value(0).rows);
    // ASESOR, then MARKETING, otherwise ESCUELA.
    const TipoReingreso tipo = Option2->isChecked()   ? TipoReingreso::Asesor
                               : Option3->isChecked() ? TipoReingreso::Marketing
                                                      : TipoReingreso::Escuela;

    // The row's time and shift are those of this moment.
    Reingreso r;
    r.credencial = credencial_;
    r.estacion = estacionActual();
    r.tipo = tipo;
    r.cobro = cobro;
    r.asesor = AsesorDeTipo(tipo, Text1->text());
    r.ultimaPagada = ultima_;
    r.semana = elegida;
    r.inicioSemana = *inicio;
    r.colegiatura = Money::pesos(colegiatura);
    r.abono = Money::pesos(abono);
    r.descripcion = Text2->text();
    r.titular = TitularCandado();
    r.visto = alumno_->pagos;
    // Decides from the type, the charge and the station's folio type whether a receipt is drawn
    // and whether its amount is the partial payment.
    const MovimientoReingreso m = Movimiento(tipo, cobro, r.estacion.tipoFolio);
    // revisar captures r by value, so the check runs on the same captured row whenever the save
    // calls it. noSeGrabo keeps a %1 for the failure text.
    const cashier::Obra obra{.tipo = kObraReingreso,
                             .sujeto = cashier::SujetoAlumno(r.credencial),
                             .trabajo = TrabajoReingreso(r),
                             .trabajoTexto = TextoTrabajoReingreso(r),
                             .ventana = identidad_.numero(),
                             // What was typed is refused before the question, as the save refuses it.
                             .revisar = [r] { RevisarCapturaReingreso(r); },
                             .noSeGrabo = QStringLiteral("%1\nNo se grabó nada.")};

    // What a lost answer left on this station is settled before the rule
    // reads the last week he paid: a payment of his found recorded meanwhile
    // moves it. A re-enrolment of his said recorded is asked about after the
    // rule (by the one call below), so that a yes is never refused by it.
    if (const std::optional<cashier::Desenlace<qint64>> saldada =
            cashier::SaldarAntesDeLasReglas<qint64>(cnConexion, r.estacion, obra)) {
        TrasGrabar(*saldada);
        return;
    }
    // Runs only after the settling above, so a payment found recorded meanwhile has already moved
    // ultima_ through Buscar.
    if (!OrdenReingresoValido(s.datFechaActual.year(), elegida, ultima_)) {
        ui::MsgBox(QStringLiteral("La ultima semana que pago no puede ser Mayor a la semana de Reingreso"));
        txtisemana->clear();
        txtisemana->setFocus();
        return;
    }

    // Drawn inside the transaction, sent only once it is committed; with its
    // answer lost it is kept, and printed once the re-enrolment is known
    // recorded.
    print::Printer papel;
    cashier::Obra conPapel = obra;
    conPapel.papeles = {{&papel, QStringLiteral("el recibo")}};
    // Asked by the one call after the question of a repeat, before anything
    // is locked or written: nobody waits on the campus while the operator
    // reads. Its no clears the window; the repeat's no keeps the student.
    bool noReingresar = false;
    // Only this no sets the flag, which tells the operator's refusal apart from a desisted save
    // that comes from the repeat question.
    conPapel.antes = [&noReingresar] {
        if (ui::MsgBox(QStringLiteral("¿Desea Reingresar al alumno?"), ui::Buttons::YesNo, ui::Icon::Question,
                       QStringLiteral("Reingresar")) == ui::Answer::Yes)
            return true;
        noReingresar = true;
        return false;
    };
    AbrirConexion();
    const cashier::Desenlace<qint64> d = cashier::GrabarObra(
        cnConexion, r.estacion, conPapel,
        [&](db::SaveTx& t) {
            return GrabarReingreso(t, r, [&](const DatosReciboReingreso& d) {
                // A save run again draws again.
                papel.killDoc();
                // A movement without a receipt, such as a justification, draws nothing.
                if (!m.recibo) return;
                // The throw leaves the save callback, and TrasGrabar reports ReingresoRechazado as
                // a refusal rather than an error.
                if (!d.iva)
                    throw ReingresoRechazado(QStringLiteral("No está configurado el porcentaje de IVA. No se grabó nada."));
                ReciboReingreso rec;
                rec.folio = d.folio;
                // Credential, name and week are taken from the window's boxes as they are shown.
                rec.credencial = cred->text();
                rec.nombre = lblnombre->text();
                rec.semana = txtisemana->text();
                // The receipt's amount is the partial payment for a partial-payment movement,
                // otherwise the tuition.
                rec.importe = m.abono ? r.abono : r.colegiatura;
                rec.tasaIva = *d.iva;
                rec.tipoFolio = r.estacion.tipoFolio;
                rec.operador = s.strNombreUsuario;
                rec.fecha = s.datFechaActual;
                // A missing business name falls back to empty lines.
                dibujarReciboReingreso(papel, d.razon.value_or(LineasRazon{}), rec);
            });
        });
    if (d.fin == cashier::Fin::Desistida) {
        // Only the operator's no to re-enrolling clears the window; a no to the repeat keeps the
        // student for another try.
        if (noReingresar) limpiar();
        return;
    }
    // True means the outcome was already shown and handled; only a new recording goes on to the
    // receipt.
    if (TrasGrabar(d)) return;

    if (!m.recibo) {
        // Drops anything drawn, since this movement prints no receipt.
        papel.killDoc();
        ui::MsgBox(QStringLiteral("Se realizó el reingreso satisfactoriamente de tipo Justificacion"), ui::Buttons::Ok,
                   ui::Icon::None, kKelba);
    } else {
        // The confirmation appears only when sending the receipt reports success.
        if (cashier::EnviarTrasGrabar(
                QStringLiteral("El alumno fue REINGRESADO correctamente con el folio %1").arg(*d.valor),
                QStringLiteral("el recibo"), papel))
            ui::MsgBox(QStringLiteral("El alumno fue REINGRESADO correctamente"));
    }
    // Clears the window after either message, ready for the next credential.
    limpiar();
}

bool frmreingreso::TrasGrabar(const cashier::Desenlace<qint64>& d) {
    // The checks run in order: already recorded, read again, and not recorded; only a recording
    // made now falls through to false.
    if (d.yaGrabada()) {
        // This student's re-enrolment was found recorded (said, its receipt
        // printed): the window goes on as after it.
        limpiar();
        return true;
    }
    if (d.releer()) {
        // Another work of his was found recorded (said): he is read again, and nothing is recorded now.
        const QString credencial = credencial_;
        limpiar();
        cred->setText(credencial);
        Buscar();
        return true;
    }
    if (!d.grabada()) {
        // Paid or moved at another cashier since the look-up: look him up
        // again. Any other failure keeps him for another try.
        const bool pagada = d.negativa<cashier::PagoRechazado>().has_value();
        // A payment refusal counts among the refusals. Refusals show an exclamation under the
        // KELBA title; any other failure shows a critical icon under "¡Error!".
        const bool negada = pagada || d.negativa<ReingresoRechazado>() || d.negativa<server::CandadoOcupado>();
        cashier::MostrarDesenlace(d, negada ? ui::Icon::Exclamation : ui::Icon::Critical,
                                  negada ? kKelba : QStringLiteral("¡Error!"));
        // Only a payment made elsewhere clears the window; every other failure keeps the student.
        if (pagada) limpiar();
        return true;
    }
    // Reached only for a recording made now.
    return false;
}

}  // namespace kelba::lifecycle
