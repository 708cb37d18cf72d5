/*
 * Builds a fixed-size modal dialog that records one student's voluntary withdrawal and can print
 * the slip. Enter in the credential box runs Buscar, which reads the student of the session's
 * campus into alumno_, locks the box and enables the button; Backspace or a failed lookup undoes
 * all of that through OlvidarAlumno. The button runs Baja: description check, recent-payment
 * check, confirmation, then GrabarBajaVoluntaria and, when asked, the slip. Every path of Baja
 * past the description check ends in Cerrar, which clears the box and rejects the dialog, and a
 * failure caught by Proteger closes it the same way.
 */
#include "lifecycle/frmbajvol.h"

#include "cashier/envio.h"
#include "platform/print/print.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "session/roles.h"
#include "widgets/cabecera.h"
#include "widgets/credencial.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kelba::lifecycle {

namespace {
// Cap, in characters, that LimitarTexto puts on the withdrawal description.
constexpr int kLargoDescripcion = 239;
}

frmbajvol::frmbajvol(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Baja Voluntaria"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog { background: rgb(203, 216, 220); }"));

    QFont negrita = font();
    negrita.setBold(true);
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("Credencial:"));
    Label1->setFont(negrita);
    txticlave = control<QLineEdit>(this, "txticlave");
    MascaraCredencial(txticlave);
    optBajaProm = control<QCheckBox>(this, "optBajaProm", QStringLiteral("Baja Alumno Beneficiario Promoción"));
    Label2 = control<QLabel>(this, "Label2", QStringLiteral("Nombre:"));
    Label2->setFont(negrita);
    lblnombre = control<QLabel>(this, "lblnombre");
    lblnombre->setAlignment(Qt::AlignCenter);
    lblnombre->setFont(negrita);
    lblnombre->setStyleSheet(QStringLiteral("color: blue;"));
    Label14 = control<QLabel>(this, "Label14", QStringLiteral("Describir Baja Voluntaria:"));
    Label14->setFont(negrita);
    txtdesc = control<QPlainTextEdit>(this, "txtdesc");
    txtdesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Pre-filled, so the empty-description check in Baja only stops an operator who deleted this
    // text.
    txtdesc->setPlainText(QStringLiteral("Capturar\n"));
    LimitarTexto(txtdesc, kLargoDescripcion);
    Check1 = control<QCheckBox>(this, "Check1", QStringLiteral("Imprimir Formato de Baja"));
    btnbajavoluntaria = control<QPushButton>(this, "btnbajavoluntaria", QStringLiteral("&Baja Voluntaria"));

    auto* g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0);
    g->addWidget(txticlave, 0, 1);
    g->addWidget(optBajaProm, 0, 2);
    g->addWidget(Label2, 1, 0);
    g->addWidget(lblnombre, 1, 1, 1, 2);
    g->addWidget(Label14, 2, 1, 1, 2);
    g->addWidget(txtdesc, 3, 0, 1, 3);
    g->addWidget(Check1, 4, 0, 1, 2);
    g->addWidget(btnbajavoluntaria, 4, 2);
    // The design size, or more where the captions need it.
    setFixedSize(sizeHint().expandedTo(QSize(382, 261)));

    EnrutarTeclas(txticlave, [this](int& k) { txticlave_KeyPress(k); });
    connect(btnbajavoluntaria, &QPushButton::clicked, this, [this] { btnbajavoluntaria_Click(); });

    // Form_Load
    optBajaProm->setEnabled(PuedeDarBajaPromocion(estacionActual()));
    // Stays disabled until Buscar finds a student, so Baja normally runs only with alumno_ set.
    btnbajavoluntaria->setEnabled(false);
}

// ---------------------------------------------------------------- look-up

void frmbajvol::txticlave_KeyPress(int& KeyAscii) {
    // Backspace (8) forgets the student and reopens the box; any other key except Enter (13) does
    // nothing here.
    if (KeyAscii == 8) {
        OlvidarAlumno();
        return;
    }
    if (KeyAscii != 13) return;
    // A lookup that fails inside Proteger also forgets the student, so the button stays disabled.
    if (!Proteger([this] { Buscar(); })) OlvidarAlumno();
}

void frmbajvol::OlvidarAlumno() {
    alumno_.reset();
    lblnombre->clear();
    btnbajavoluntaria->setEnabled(false);
    txticlave->setEnabled(true);
}

void frmbajvol::Buscar() {
    OlvidarAlumno();
    AbrirConexion();
    // The lookup is limited to the session's campus; an empty result means no such student there.
    alumno_ = LeerAlumnoBaja(cnConexion, txticlave->text(), sesion().intPlantel);
    if (!alumno_) {
        ui::MsgBox(QStringLiteral("No se localizó la credencial"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Atención"));
        txticlave->setFocus();
        return;
    }
    lblnombre->setText(alumno_->nombre);
    txtdesc->setFocus();
    // The box is locked after a hit, so its text still matches alumno_ when the slip prints it.
    txticlave->setEnabled(false);
    btnbajavoluntaria->setEnabled(true);
    CerrarConexion();
}

// ---------------------------------------------------------------- withdrawal

void frmbajvol::btnbajavoluntaria_Click() {
    if (!Proteger([this] { Baja(); })) Cerrar();
}

void frmbajvol::Cerrar() {
    txticlave->clear();
    OlvidarAlumno();
    reject();
}

void frmbajvol::Baja() {
    const Sesion& s = sesion();
    if (!alumno_) return;
    if (txtdesc->toPlainText().isEmpty()) {
        ui::MsgBox(QStringLiteral("Inserta la descripcion correspondiente"));
        txtdesc->setFocus();
        return;
    }

    BajaVoluntaria b;
    b.credencial = alumno_->bdcred;
    b.estacion = estacionActual();
    b.promocion = optBajaProm->isEnabled() && optBajaProm->isChecked();
    b.descripcion = txtdesc->toPlainText();
    b.actual = {s.intAnioCalendario, s.intSemanaActual};

    AbrirConexion();
    // The previous week, from the session's date, and the current week bound the search for the
    // student's last recent payment.
    b.anterior = SemanaAnteriorBaja(cnConexion, s.datFechaActual);
    // When the station and that payment do not allow the withdrawal, the owed message is shown and
    // the window closes without writing.
    if (!BajaVoluntariaPermitida(b.estacion, UltimoPagoRecienteBaja(cnConexion, b.credencial, b.anterior, b.actual),
                                 b.actual.semana)) {
        CerrarConexion();
        txticlave->clear();
        txticlave->setEnabled(true);
        ui::MsgBox(kTextoAdeudoBaja);
        Cerrar();
        return;
    }

    // Asked before anything is written: no row stays locked while the
    // operator reads.
    if (ui::MsgBox(QStringLiteral("¿Desea dar de Baja al alumno?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("Reingresar")) != ui::Answer::Yes) {
        ui::MsgBox(QStringLiteral("No se dio de baja Exitosamente"));
        CerrarConexion();
        Cerrar();
        return;
    }

    // GrabarBajaVoluntaria has three outcomes; only Grabada can lead to the printed slip.
    switch (GrabarBajaVoluntaria(cnConexion, b)) {
    case ResultadoBaja::Adeudo:
        ui::MsgBox(kTextoAdeudoBaja);
        break;
    case ResultadoBaja::NoLocalizada:
        ui::MsgBox(QStringLiteral("No se localizó la credencial"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Atención"));
        break;
    case ResultadoBaja::Grabada: {
        if (Check1->isChecked()) {
            FormatoBaja f;
            f.credencial = txticlave->text();
            f.nombre = lblnombre->text();
            f.fecha = s.datFechaActual;
            f.horario = alumno_->horario;
            f.carrera = alumno_->carrera;
            f.domicilio = alumno_->domicilio;
            f.ciudad = alumno_->ciudad;
            f.telefono = alumno_->telefono;
            f.profesor = alumno_->profesor;
            f.descripcion = b.descripcion;
            // The withdrawal stands whatever the printer does; only the slip may
            // be missing, and the message that says so says it was recorded.
            if (!imprimir(f)) break;
        }
        // Reached when no slip was asked for or imprimir returned true.
        ui::MsgBox(QStringLiteral("Se dio de baja Exitosamente"));
        break;
    }
    }
    // Closed only after printing, since imprimir reads the campus header through cnConexion.
    CerrarConexion();
    Cerrar();
}

bool frmbajvol::imprimir(const FormatoBaja& f) {
    // The one message both failure paths report, saying the withdrawal was recorded, for example
    // "Se dio de baja al alumno AB12".
    const QString grabado = QStringLiteral("Se dio de baja al alumno %1").arg(f.credencial.trimmed());
    print::Printer papel;
    try {
        // A campus without a header row still gets a slip, drawn with an empty LineasRazon.
        dibujarFormatoBaja(papel, leerRazon(cnConexion, sesion().intPlantel).value_or(LineasRazon{}), f);
    } catch (const std::exception& e) {
        cashier::AvisarNoSeImprimio(grabado, QStringLiteral("el formato de baja"), QString::fromUtf8(e.what()));
        return false;
    }
    // The result of sending is the result of printing.
    return cashier::EnviarTrasGrabar(grabado, QStringLiteral("el formato de baja"), papel);
}

}  // namespace kelba::lifecycle
