/*
 * Runs the hand-out window in two steps. First, a manual key accepted by AceptarManual unlocks the
 * credential box. Then each Enter there records one unit through RegistrarUnidad. A unit goes
 * either to a student, checked by name lookup and the repeat rule, or to a sale, whose buyer's
 * name is asked for until NombreCompradorValido accepts it. Recording goes through
 * cashier::GrabarObra with GrabarEgresoManual and a printed slip, and it first settles anything a
 * lost answer left on this station. manual_ and existencia_ carry the accepted manual and its
 * stock from one unit to the next, and trasEntrega updates them after each unit.
 */
#include "products/frmegresos.h"

#include "cashier/envio.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "platform/ui/enrutar.h"
#include "products/ventana_productos.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "widgets/ventana.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace kelba::products {

namespace {
// A unit to a recipient: the recipient and the manual its subject, the unit
// its work.
// `ventana`: the hand-out window's own (cashier::Obra::ventana).
cashier::Obra ObraEntrega(const EgresoManual& e, quint64 ventana) {
    // The subject comes only from SujetoEntregaManual. So the work built before the dialog and the
    // one built for recording name the same subject when they have the same manual and recipient.
    return {.tipo = kObraEntregaManual, .sujeto = SujetoEntregaManual(e), .leeAlSujeto = false, .ventana = ventana};
}
}  // namespace

// The credential box starts disabled and is enabled only once a manual has been accepted. Enter in
// either box is routed to its KeyPress handler.
frmegresos::frmegresos(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("EGRESO INDIVIDUAL"));
    txtclavman = control<QLineEdit>(this, "txtclavman");
    txtclavman->setMaxLength(kLargoClaveManual);
    txtmodulo = control<QLineEdit>(this, "txtmodulo");
    txtmodulo->setReadOnly(true);
    txtNumCred = control<QLineEdit>(this, "txtNumCred");
    txtNumCred->setMaxLength(kLargoCredencial);
    txtNumCred->setEnabled(false);
    txtnombre = control<QLineEdit>(this, "txtnombre");
    txtnombre->setReadOnly(true);
    lblaviso = control<QLabel>(this, "lblaviso");
    auto* lay = new QFormLayout(this);
    lay->addRow(QStringLiteral("CLAVE MANUAL"), txtclavman);
    lay->addRow(QStringLiteral("NOMBRE DEL MANUAL"), txtmodulo);
    lay->addRow(QStringLiteral("CLAVE ALUMNO O LA PALABRA VENTA"), txtNumCred);
    lay->addRow(QStringLiteral("NOMBRE DEL ALUMNO O PERSONA QUE SE LE VENDE"), txtnombre);
    lay->addRow(lblaviso);
    EnrutarTeclas(txtclavman, [this](int& k) { txtclavman_KeyPress(k); });
    EnrutarTeclas(txtNumCred, [this](int& k) { txtNumCred_KeyPress(k); });
    AbrirCentrada(this, QSize(620, 0));
}

// On Enter with a key typed, asks AceptarManual for the manual and its stock at the operator's
// campus. After acceptance the key box is locked, so manual_ stays fixed for the rest of the
// window.
void frmegresos::txtclavman_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || txtclavman->text().isEmpty()) return;
    KeyAscii = 0;
    std::optional<ManualAceptado> a;
    // aceptado is Atender's result. Refusals other than kNoSePuedenEgresos are rethrown out of the
    // lambda for Atender to handle.
    const bool aceptado = Atender([&] {
        ConexionDeTrabajo conexion;
        try {
            a = AceptarManual(cnConexion, txtclavman->text(), sesion().intPlantel);
        } catch (const Rechazo& r) {
            // The one notice of this window with OK and Cancel; either answer closes it.
            if (r.texto() != kNoSePuedenEgresos) throw;
            ui::MsgBox(r.texto(), ui::Buttons::OkCancel, ui::Icon::None, r.titulo());
        }
    });
    // Both a failed read and the kNoSePuedenEgresos notice leave `a` empty, so either way the key
    // is cleared for another try.
    if (!aceptado || !a) {
        txtclavman->clear();
        txtclavman->setFocus();
        return;
    }
    manual_ = a->manual;
    existencia_ = a->existencia;
    txtclavman->setEnabled(false);
    txtmodulo->setText(a->manual.modulo);
    txtNumCred->setEnabled(true);
    txtNumCred->setFocus();
}

// Resets only the recipient fields. manual_ and existencia_ are kept, so another credential can be
// tried for the same manual.
void frmegresos::LimpiarCredencial() {
    txtnombre->clear();
    txtNumCred->clear();
    lblaviso->clear();
    txtNumCred->setFocus();
}

void frmegresos::txtNumCred_KeyPress(int& KeyAscii) {
    // Does nothing until a manual has been accepted, and also for a blank or spaces-only
    // credential.
    if (KeyAscii != 13 || txtNumCred->text().trimmed().isEmpty() || !manual_) return;
    KeyAscii = 0;
    RegistrarUnidad();
}

// Records one unit to the recipient typed. "VENTA" in any case and with any surrounding spaces
// means a sale; anything else is taken as a student credential.
void frmegresos::RegistrarUnidad() {
    const Sesion& s = sesion();
    const QString escrito = txtNumCred->text();
    Destinatario d;
    d.venta = EsVenta(escrito);
    const QString aviso =
        (d.venta ? QStringLiteral("REGISTRO EXITOSO DE ") : QStringLiteral("REGISTRO EXITOSO AL ALUMNO ")) + escrito;
    // Set to false when a notice has already been shown, so the credential box is cleared without
    // recording anything.
    bool sigue = true;
    std::optional<cashier::Desenlace<qint64>> saldada;
    Atender([&] {
        ConexionDeTrabajo conexion;
        // A sale has no student to check here. The buyer's name is asked for later, outside this
        // connection.
        if (d.venta) return;
        const std::optional<QString> nombre = NombreAlumnoManual(cnConexion, escrito);
        if (!nombre) {
            ui::MsgBox(kCredencialNoExiste);
            sigue = false;
            return;
        }
        const Destinatario alumno{false, escrito.trimmed(), *nombre};
        // What a lost answer left on this station is settled before the rule
        // reads the manuals he was given: this unit found recorded goes on as
        // after it.
        saldada = cashier::SaldarAntesDelDialogo<qint64>(
            cnConexion, estacionActual(),
            ObraEntrega({manual_->clavman, alumno, estacionActual()}, identidad_.numero()));
        // When an earlier result is found, the lookup ends here and the repeat check is not made
        // for it.
        if (saldada) return;
        if (YaEntregado(cnConexion, manual_->clavman, escrito)) {
            ui::MsgBox(kYaSeLeDio);
            sigue = false;
            return;
        }
        // d takes the student only after both checks pass. Otherwise its credential stays empty,
        // and the test after Atender reads that as nothing to record.
        d = alumno;
    });
    if (saldada) {
        // Said, and its slip printed: the window as after that unit.
        if (saldada->yaGrabada()) {
            // valor can be empty for a result that was found rather than recorded now. In that
            // case the stock this window holds is kept.
            trasEntrega(saldada->valor.value_or(existencia_), aviso);
            return;
        }
        cashier::MostrarDesenlace(*saldada);
        return;
    }
    if (!sigue || (!d.venta && d.credencial.isEmpty())) {
        LimpiarCredencial();
        return;
    }
    // This is the stock read when the manual was accepted or after the last unit.
    // GrabarEgresoManual reads it again under a lock.
    if (existencia_ <= 0) {
        ui::MsgBox(kExistenciaEnCero, ui::Buttons::Ok, ui::Icon::None, kTituloAviso);
        reject();
        return;
    }
    txtnombre->setText(d.nombre);
    if (d.venta) {
        txtnombre->clear();
        // A sale starts from an empty name, so this loop asks at least once. It keeps asking until
        // the trimmed length falls within the buyer limits.
        while (!NombreCompradorValido(txtnombre->text())) {
            const std::optional<QString> r = ui::InputBox(kPreguntaComprador, QStringLiteral("Notificación"));
            // Cancel abandons the sale: nothing is written.
            if (!r) {
                LimpiarCredencial();
                return;
            }
            txtnombre->setText(*r);
        }
        d.nombre = txtnombre->text();
    }
    // The printer is drawn on inside the transaction by DibujarValeManual and handed to GrabarObra
    // as this work's slip.
    print::Printer p;
    const EgresoManual e{manual_->clavman, d, estacionActual()};
    cashier::Desenlace<qint64> g;
    {
        ConexionDeTrabajo conexion;
        // One call settles what a lost answer left on this station first:
        // this unit to this recipient found recorded goes on as after it (its
        // slip printed then), another's verdict is said before this one is
        // recorded.
        cashier::Obra obra = ObraEntrega(e, identidad_.numero());
        obra.papeles = {{&p, QStringLiteral("el vale")}};
        g = cashier::GrabarObra(cnConexion, e.estacion, obra,
                                [&](db::SaveTx& t) {
                                    return GrabarEgresoManual(t, e, [&] {
                                        // The slip shows the name in txtnombre: either the buyer's
                                        // typed name or the student's looked-up name.
                                        DibujarValeManual(p, {escrito.trimmed(), txtnombre->text(), s.datFechaActual,
                                                              s.intSemanaActual, manual_->clavman, txtmodulo->text(),
                                                              s.strNombreUsuario});
                                    });
                                });
    }
    if (g.yaGrabada()) {
        // Said, and its slip printed: the window as after that unit.
        trasEntrega(g.valor.value_or(existencia_), aviso);
        return;
    }
    if (!g.grabada()) {
        // A rule's Rechazo is shown with its own title, or the program title when it has none. Out
        // of stock closes the window; any other refusal clears the credential for the next
        // attempt.
        if (const std::optional<Rechazo> r = g.negativa<Rechazo>()) {
            cashier::MostrarDesenlace(g, ui::Icon::None, r->titulo().isEmpty() ? ui::kProgramTitle : r->titulo());
            if (r->texto() == kExistenciaEnCero) {
                reject();
                return;
            }
            LimpiarCredencial();
            return;
        }
        cashier::MostrarDesenlace(g);
        return;
    }
    // valor is the stock left, which GrabarEgresoManual computes as the earlier stock minus one.
    // For example, 5 in stock leaves 4 here.
    trasEntrega(*g.valor, aviso);
    // Sent only after a unit recorded now; the printed slip goes with the message.
    cashier::EnviarTrasGrabar(QStringLiteral("Se registró el manual %1 de %2").arg(manual_->clavman, escrito.trimmed()),
                              QStringLiteral("el vale"), p);
}

void frmegresos::trasEntrega(qint64 queda, const QString& aviso) {
    existencia_ = queda;
    lblaviso->setText(aviso);
    txtNumCred->clear();
    txtNumCred->setFocus();
}

}  // namespace kelba::products
