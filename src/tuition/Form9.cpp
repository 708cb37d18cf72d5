/*
 * A modal window that records a justification, meaning weeks entered for a student without
 * payment, in two steps. Pressing Enter on the credential runs Buscar, which reads the student's
 * standing, shows it and keeps it in alumno_, ultimaPagada_ and the vacation and week fields.
 * Enter on the week count then runs Justificar, which checks that the same credential is still
 * typed and generates the weeks. It saves them through cashier::GrabarObra, drawing the movement
 * slip inside the save. limpiar drops every kept value, so a justification can only follow a
 * lookup that finished.
 */
#include "tuition/Form9.h"

#include "cashier/cabecera_alumno.h"
#include "cashier/envio.h"
#include "cashier/grabar_obra.h"
#include "cashier/plantel_alumno.h"
#include "cashier/recibo35.h"
#include "core/formato.h"
#include "core/teclas.h"
#include "platform/print/print.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/general.h"
#include "session/sesion.h"
#include "tuition/Form1.h"
#include "tuition/cargo_semanas.h"
#include "tuition/decisiones_cajero.h"
#include "tuition/frmEfectivoInscrip.h"
#include "tuition/impresos_colegiatura.h"
#include "tuition/primer_pago.h"
#include "widgets/cabecera.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kelba::tuition {

namespace {

// Upper bound of the week count that Justificar accepts, so 55 passes and 56 is refused; txtsema's
// two-character limit already stops anything above 99.
constexpr int kMaxSemanas = 55;
constexpr int kMaxDescripcion = 255;  // what bddesc holds
const QString kDescribe = QStringLiteral("DESCRIBE LA JUSTIFICACION A REALIZAR");
// Name of the slip, used both in GrabarObra's list of papers and in the notices after the save, so
// they all speak of it the same way.
const QString kFormato = QStringLiteral("el formato");

// The movement slip of a justification of the student `a`.
FormatoMovimiento formatoDe(const AlumnoJustificacion& a, const Justificacion& j) {
    FormatoMovimiento f;
    f.credencial = a.credencial;
    f.alumno = a.nombre;
    f.fecha = j.estacion.fecha;
    f.horario = a.horario;
    f.carrera = a.carrera;
    f.domicilio = a.domicilio;
    f.ciudad = a.ciudad;
    f.telefono = a.telefono;
    f.profesor = a.profesor;
    f.descripcion = j.descripcion;
    // A count, not a list: three generated week rows print as "3".
    f.semanas = QString::number(j.semanas.size());
    f.detalle = j.detalle;
    return f;
}

// Trimmed and upper-cased, so " ab12 " and "AB12" give the same key, both for the lookup and for
// the check in Justificar against the credential kept from that lookup.
QString clave(const QString& credencial) { return credencial.trimmed().toUpper(); }

// Runs `f` when the widget loses the focus to another control of its window.
class AlPerderFoco : public QObject {
public:
    // Parented to the widget, so the filter is destroyed with it.
    AlPerderFoco(QWidget* w, std::function<void()> f) : QObject(w), f_(std::move(f)) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() == QEvent::FocusOut) {
            const auto motivo = static_cast<QFocusEvent*>(ev)->reason();
            // Only focus moved by Tab, Backtab or the mouse counts; other reasons, such as the
            // window losing activation to a message box, are ignored.
            if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason)
                f_();
        }
        // Returning false lets the focus event still reach the widget.
        return false;
    }

private:
    std::function<void()> f_;
};

}  // namespace

Form9::Form9(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Justificaciones"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(203, 216, 220); }"));
    auto* raiz = new QVBoxLayout(this);

    Label1 = control<QLabel>(this, "Label1");
    Label2 = control<QLabel>(this, "Label2");
    Label3 = control<QLabel>(this, "Label3");
    raiz->addLayout(CabeceraSesion(this, Label1, Label2, Label3));

    // The student header is the cashier kit's, with the justification's captions.
    Frame1 = cashier::CabeceraAlumno::enMarco(this, cabecera, cashier::OpcionesCabecera::justificacion());
    // enMarco fills cabecera, so these aliases can only be read after that call.
    txtcred = cabecera->txtcred;
    Label23 = cabecera->Label23;
    Label26 = cabecera->Label26;
    Label27 = cabecera->Label27;
    Label24 = cabecera->Label24;
    Label28 = cabecera->Label28;
    Label10 = cabecera->Label10;
    Label41 = cabecera->Label41;
    Label25 = cabecera->Label25;
    Label29 = cabecera->Label29;
    raiz->addWidget(Frame1);

    Frame2 = control<QGroupBox>(this, "Frame2", QStringLiteral("Movimiento"));
    auto* g2 = new QGridLayout(Frame2);
    txtdesc = control<QPlainTextEdit>(Frame2, "txtdesc");
    txtdesc->setFixedHeight(90);
    LimitarTexto(txtdesc, kMaxDescripcion);
    txtsema = control<QLineEdit>(Frame2, "txtsema");
    // At most two digits here; the range 1 to 55 is enforced when Enter is pressed.
    txtsema->setMaxLength(2);
    txtsema->setFixedWidth(60);
    maraviso = control<QLabel>(Frame2, "maraviso");
    maraviso->setWordWrap(true);
    maraviso->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
    Label30 = control<QLabel>(Frame2, "Label30");
    Label30->setWordWrap(true);
    g2->addWidget(new QLabel(QStringLiteral("Describir Justificación:"), Frame2), 0, 0);
    g2->addWidget(new QLabel(QStringLiteral("Semanas a Justificar:"), Frame2), 0, 1);
    g2->addWidget(txtsema, 0, 2);
    g2->addWidget(txtdesc, 1, 0, 2, 1);
    g2->addWidget(maraviso, 1, 1, 1, 2);
    g2->addWidget(new QLabel(QStringLiteral("Detalle de Semanas a Justificar:"), Frame2), 3, 0, 1, 3);
    g2->addWidget(Label30, 4, 0, 1, 3);
    g2->setColumnStretch(0, 1);
    raiz->addWidget(Frame2);
    resize(640, 420);

    // Each handler receives the key code by reference, and may change it before the control sees
    // it.
    EnrutarTeclas(txtcred, [this](int& k) { txtcred_KeyPress(k); });
    EnrutarTeclas(txtdesc, [this](int& k) { txtdesc_KeyPress(k); });
    EnrutarTeclas(txtsema, [this](int& k) { txtsema_KeyPress(k); });
    new AlPerderFoco(txtdesc, [this] { txtdesc_LostFocus(); });
    // Called last, once every control it clears exists.
    Form_Load();
}

void Form9::Form_Load() {
    limpiar();
    LlenarCabeceraSesion(Label1, Label2, Label3);
}

void Form9::limpiar() {
    cabecera->limpiar();
    Label30->clear();
    txtdesc->clear();
    // Zero until a lookup succeeds; Justificar starts counting weeks at this value plus one.
    ultimaPagada_ = 0;
    // No standing of an earlier student stays behind for a justification.
    alumno_.reset();
    vacpag1 = vacpag2 = false;
    semvac1 = semvac2 = 0;
    strDetalleVacaciones.clear();
}

// limpiar plus the two boxes it leaves alone, with focus back on the credential, ready for the
// next student.
void Form9::terminar() {
    limpiar();
    txtsema->clear();
    txtcred->clear();
    txtcred->setFocus();
}

// ---- the lookup -----------------------------------------------------------------

void Form9::txtcred_KeyPress(int& KeyAscii) {
    if (TeclaFueraDePagina(KeyAscii)) return;
    // Any edit of the credential drops the week count and the standing, so a changed credential
    // never keeps the previous student's data.
    if (KeyAscii == 8) {
        txtsema->clear();
        limpiar();
    }
    // The lookup runs under Proteger; when it returns false, what was filled in is cleared. The
    // connection is closed in every case.
    if (KeyAscii == 13) {
        // A lookup that fails on the way leaves no standing behind.
        if (!Proteger([this] { Buscar(); })) limpiar();
        CerrarConexion();
    }
}

void Form9::Buscar() {
    const Sesion& s = sesion();
    // Cleared first, so every early return below leaves no standing from an earlier student.
    limpiar();
    aviso_.clear();
    maraviso->clear();
    AbrirConexion();
    int tipo = 0;
    // Fills bytTurno, which later becomes the justification's turno.
    TurnoYTipoFolio(bytTurno, tipo);
    const int Y = s.datFechaActual.year();
    const int W = s.intSemanaActual;
    const QString cred = clave(txtcred->text());

    std::optional<AlumnoJustificacion> a = LeerAlumnoJustificacion(cnConexion, cred);
    if (!a) {
        ui::MsgBox(QStringLiteral("no existe clave en la bd, verifícalo"), ui::Buttons::Ok, ui::Icon::None,
                   QStringLiteral("aviso"));
        txtcred->clear();
        txtcred->setFocus();
        return;
    }
    // The campus rule of every window that writes tuition rows for a student.
    if (a->conAcademia && !cashier::PlantelPermitido(a->plantel, s.intPlantel, s.intPlantelLibre != 0)) {
        cashier::AvisarPlantelAjeno(s.intPlantel, a->plantel);
        txtcred->setFocus();
        return;
    }
    Label23->setText(a->nombre);
    if (a->abonoPendiente) {
        ui::MsgBox(QStringLiteral("El Alumno cuenta con ABONO pendiente, No se realizará la justificación"),
                   ui::Buttons::Ok, ui::Icon::None, QStringLiteral("KELBA"));
        limpiar();
        return;
    }
    if (!a->conAcademia) {
        ui::MsgBox(QStringLiteral("El alumno no tiene datos académicos; no se puede justificar."), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("aviso"));
        limpiar();
        txtcred->setFocus();
        return;
    }
    if (EgresadoOBaja(a->scom, a->sing)) {
        ui::MsgBox(QStringLiteral("El alumno Egresó o está dado de Baja Difinitiva, Verifica su Reingreso"));
        limpiar();
        txtcred->setFocus();
        return;
    }
    Label26->setText(a->colegiatura.textoPesos());
    Label27->setText(a->horario);

    // A missing vacation configuration is only a notice. A non-empty error stops the lookup and
    // clears the window.
    const SituacionJustificacion sj = CalcularSituacionJustificacion(cnConexion, calendarios_, *a, Y, W);
    if (sj.s.sinConfiguracionVacaciones)
        ui::MsgBox(textoSinConfiguracionVacaciones(), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
    if (!sj.error.isEmpty()) {
        ui::MsgBox(sj.error, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("aviso"));
        limpiar();
        txtcred->setFocus();
        return;
    }
    const SituacionColegiatura& st = sj.s;
    Label24->setText(QString::number(st.ultimaPagada));
    Label28->setText(TextoFechaUltimoPago(st.fechaUltima));
    Label29->setText(QString::number(a->semanasPagadas));
    Label25->setText(QString::number(st.semanas));
    cabecera->mostrarAdelanto(st.adelanto);
    // Kept for Justificar, which builds its week range from these values.
    ultimaPagada_ = st.ultimaPagada;
    intAnioVigencia = st.anioVigencia;
    intUltimaSemana = st.ultimaSemana;
    // A count over whole years leaves the bound of another year: the weeks
    // start from the year of the last registered one.
    if (std::abs(st.anioVigencia - Y) >= 2)
        if (const auto l = calendarios_.ultimo(cnConexion, st.anioVigencia, false)) intUltimaSemana = *l;
    semvac1 = st.semvac1;
    semvac2 = st.semvac2;
    vacpag1 = st.vacpag1;
    vacpag2 = st.vacpag2;
    strDetalleVacaciones = st.detalleVacaciones;
    // The marquee notice appears only when vacations were found to report.
    if (!strDetalleVacaciones.isEmpty()) {
        aviso_ = QStringLiteral("<H 1>A V I S O<H 2> ") + strDetalleVacaciones;
        maraviso->setText(TextoMarquesina(aviso_));
    }
    // Set last, so alumno_ is present only when every check above has passed.
    alumno_ = std::move(a);
    txtdesc->setFocus();
}

// ---- the description --------------------------------------------------------------

void Form9::txtdesc_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) txtsema->setFocus();
}

void Form9::txtdesc_LostFocus() {
    if (!txtdesc->toPlainText().trimmed().isEmpty()) return;
    ui::MsgBox(kDescribe);
    // Deferred to the event loop so the focus change that caused the FocusOut finishes first. With
    // txtdesc as the context, the call is dropped if the widget is gone.
    QTimer::singleShot(0, txtdesc, [w = txtdesc] { w->setFocus(); });
}

// ---- the justification --------------------------------------------------------------

void Form9::txtsema_KeyPress(int& KeyAscii) {
    if (!TeclaDeDigitos(KeyAscii)) return;
    // Backspace empties the whole box and is swallowed, not passed on.
    if (KeyAscii == 8) {
        txtsema->clear();
        KeyAscii = 0;
        return;
    }
    // Enter with an empty box does nothing. Otherwise Justificar runs under Proteger, and the
    // connection is closed afterwards.
    if (KeyAscii == 13 && !txtsema->text().trimmed().isEmpty()) {
        Proteger([&] { Justificar(KeyAscii); });
        CerrarConexion();
    }
}

void Form9::Justificar(int& KeyAscii) {
    const Sesion& s = sesion();
    bool ok = false;
    // ok stays false for text that is not a number; the range check below refuses it.
    int n = txtsema->text().trimmed().toInt(&ok);
    // The standing shown belongs to the credential looked up, and only while
    // the box still names it.
    if (Label25->text().isEmpty() || !alumno_ || clave(txtcred->text()) != alumno_->credencial) {
        ui::MsgBox(QStringLiteral("CAPTURA UN NUMERO DE CREDENCIAL VALIDO"));
        txtsema->clear();
        txtcred->setFocus();
        return;
    }
    if (!ok || n < 1 || n > kMaxSemanas) {
        ui::MsgBox(QStringLiteral("Debes capturar una cantidad mayor a 0 (cero) y menor a 55"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Aviso"));
        txtsema->clear();
        KeyAscii = 7;
        return;
    }
    // Checked again because the description box can be left without its focus handler firing, for
    // example by a change of window.
    const QString descripcion = txtdesc->toPlainText();
    if (descripcion.trimmed().isEmpty()) {
        ui::MsgBox(kDescribe);
        txtdesc->setFocus();
        return;
    }
    // A copy, because terminar resets alumno_ while the credential is still needed further on.
    const AlumnoJustificacion alumno = *alumno_;

    // The weeks, owed vacation weeks first when the operator takes them.
    EntradaSemanas e;
    e.semanas = n;
    // The weeks start after the last one the standing found registered.
    e.primeraSemana = ultimaPagada_ + 1;
    e.anioVigencia = intAnioVigencia;
    e.ultimaSemana = intUltimaSemana;
    e.anioActual = s.datFechaActual.year();
    e.semanaActual = s.intSemanaActual;
    e.semvac1 = semvac1;
    e.semvac2 = semvac2;
    e.vacpag1 = vacpag1;
    e.vacpag2 = vacpag2;
    e.preguntar = true;
    e.reglas = ReglasSituacion::justificacion();
    e.textos = TextosVacaciones::justificacion();
    // Opened before the callbacks below, which read the calendars through cnConexion when
    // GenerarSemanas asks.
    AbrirConexion();
    e.ultimoPeriodo = [this](int anio) { return calendarios_.ultimo(cnConexion, anio, false); };
    e.confirmar = [](const QString& pregunta) {
        return ui::MsgBox(pregunta, ui::Buttons::YesNo) == ui::Answer::Yes;
    };
    // Seguir goes on. Releer clears the window and looks the same credential up again, so the
    // vacation question works from fresh data. Detener stops and leaves the window as it is.
    if (PreguntaPorVacaciones(e)) {
        // Its question of an owed vacation week reads what he had registered
        // at the look-up: what a lost answer left on this station is settled first.
        switch (cashier::SaldarAntesDeCobrar(cnConexion, estacionActual(),
                                             {.tipo = kObraJustificacion,
                                              .sujeto = cashier::SujetoAlumno(alumno.credencial),
                                              .trabajoTexto = TextoSemanasPedidas(n),
                                              .ventana = identidad_.numero()})) {
        case cashier::TrasLasDudas::Seguir:
            break;
        case cashier::TrasLasDudas::Releer:
            terminar();
            txtcred->setText(alumno.credencial);
            Proteger([this] { Buscar(); });
            return;
        case cashier::TrasLasDudas::Detener:
            return;
        }
    }
    const SemanasCargo sc = GenerarSemanas(e);
    // A generation error ends the attempt with a full reset.
    if (!sc.error.isEmpty()) {
        ui::MsgBox(sc.error, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("aviso"));
        terminar();
        return;
    }
    // The detail is shown before the confirmations, so the operator can read the weeks before
    // agreeing.
    Label30->setText(sc.textoDetalle());

    // Both confirmations before anything is written, once what a lost answer
    // left on this station is settled (GrabarObra asks them then).
    const auto confirmar = [] {
        const bool confirmado =
            ui::MsgBox(QStringLiteral("¿Imprimir recibo?"), ui::Buttons::OkCancel, ui::Icon::None,
                       QStringLiteral("aviso")) == ui::Answer::Ok &&
            ui::MsgBox(QStringLiteral("¿estás seguro?; verifica datos ya que no podras deshacer la operacion"),
                       ui::Buttons::OkCancel, ui::Icon::None, QStringLiteral("advertencia")) == ui::Answer::Ok;
        if (!confirmado)
            ui::MsgBox(QStringLiteral("operacion cancelada, no se grabara ningun registro"), ui::Buttons::Ok,
                       ui::Icon::None, QStringLiteral("aviso"));
        return confirmado;
    };

    Justificacion j;
    j.credencial = alumno.credencial;
    j.descripcion = descripcion;
    j.estacion = estacionActual();
    j.turno = bytTurno;
    // The tuition amount, rounded to whole pesos.
    j.importe = alumno.colegiatura.redondeadoAPesos();
    j.semanas = sc.filas;
    j.detalle = sc.textoDetalle();
    j.visto = alumno.pagos;
    // The slip is drawn inside the save, before its commit: kept with a doubt,
    // it is printed once the justification is known recorded, whoever is on
    // show by then.
    print::Printer formato;
    // Set by the drawing callback and read after the save to choose which notice follows it.
    bool sinRazon = false;
    AbrirConexion();
    const cashier::Desenlace<Justificacion> d = cashier::GrabarObra(
        cnConexion, j.estacion,
        {.tipo = kObraJustificacion,
         .sujeto = cashier::SujetoAlumno(alumno.credencial),
         .trabajo = TrabajoJustificacion(j),
         .trabajoTexto = TextoSemanas(j.semanas),
         .ventana = identidad_.numero(),
         // The description is refused before the questions, as the save refuses it.
         .revisar = [&] { RevisarDescripcionJustificacion(j); },
         .antes = confirmar,
         .papeles = {{&formato, kFormato}},
         .noSeGrabo = kErrorAlGrabarPago + QStringLiteral("\n%1")},
        [&](db::SaveTx& t) {
            return GrabarJustificacion(t, j, [&](const std::optional<LineasRazon>& razon) {
                // Any earlier drawing is discarded first, so each call leaves at most one slip.
                formato.killDoc();
                // Without a razon nothing is drawn, and the notice after the save says the slip
                // was not printed.
                sinRazon = !razon;
                if (razon) DibujarFormatoMovimiento(formato, *razon, formatoDe(alumno, j));
            });
        });
    // The operator cancelled, so the window is reset.
    if (d.fin == cashier::Fin::Desistida) {
        terminar();
        return;
    }
    if (d.yaGrabada()) {
        // This student's justification was found recorded (said, its slip
        // printed): the window goes on as after it.
        terminar();
        return;
    }
    if (d.releer()) {
        // Another work of his found recorded (said): he is looked up again, nothing justified now.
        const QString credencial = alumno.credencial;
        terminar();
        txtcred->setText(credencial);
        Proteger([this] { Buscar(); });
        return;
    }
    if (!d.grabada()) {
        // Refused by what was read again: the student must be looked up
        // again. Any other failure keeps him on show for another try.
        const bool negada = d.negativa<JustificacionRechazada>().has_value();
        cashier::MostrarDesenlace(d, negada ? ui::Icon::Information : ui::Icon::Critical,
                                  negada ? QStringLiteral("Aviso") : QStringLiteral("Error"));
        if (negada) terminar();
        return;
    }
    const QString grabado = QStringLiteral("Se grabó la justificación del alumno %1").arg(alumno.credencial);
    // The slip is sent only once the save is known to be recorded; without a razon, a notice says
    // it was not printed.
    if (sinRazon)
        cashier::AvisarNoSeImprimio(grabado, kFormato, cashier::kSinRazonRecibo);
    else
        cashier::EnviarTrasGrabar(grabado, kFormato, formato);
    ui::MsgBox(QStringLiteral("ya se grabo el movimiento"));
    // After a recorded justification the window is ready for the next student.
    terminar();
}

}  // namespace kelba::tuition
