/*
 * Runs the cancellation window in two stages. Buscar reads the typed folio and finds one receipt
 * according to the mode set by Parametros and the two check boxes; Mostrar then stores it in
 * recibo_ and locks the folio box. Command1_Click cancels exactly that stored receipt after a
 * permission check, a comment check and a confirmation. LimpiarCancelacion is the common way back
 * to an empty form: it drops recibo_, reopens the folio box and disables Aceptar. Refusals go
 * through Rechazar, which clears the form before telling the operator.
 */
#include "receipts/frmcancelaciones.h"

#include "core/formato.h"
#include "core/teclas.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "receipts/comun.h"
#include "receipts/ventana_comun.h"
#include "receipts/ventana_eleccion_recibo.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/general.h"
#include "session/sesion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kelba::receipts {

namespace {
// Builds a framed value label with a minimum width of 260, so the receipt's data lines up beside
// its captions.
QLabel* valor(QWidget* padre, const char* nombre) {
    auto* l = control<QLabel>(padre, nombre);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(260);
    return l;
}
}  // namespace

frmcancelaciones::frmcancelaciones(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cancelaciones"));
    setModal(true);

    auto* raiz = new QVBoxLayout(this);
    lblTitulo = control<QLabel>(this, "lblTitulo", QStringLiteral("CANCELACION DE RECIBOS"));
    QFont grande = lblTitulo->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    lblTitulo->setFont(grande);
    lblTitulo->setAlignment(Qt::AlignCenter);
    raiz->addWidget(lblTitulo);

    auto* arriba = new QGridLayout;
    Label2 = control<QLabel>(this, "Label2", QStringLiteral("FOLIO:"));
    txtfoli = CajaFolio(this, "txtfoli");
    chkOtrosIngresos = control<QCheckBox>(this, "chkOtrosIngresos", QStringLiteral("Otros Ingresos (Nuevo)"));
    chkTipo = control<QCheckBox>(this, "chkTipo", QStringLiteral("Otro Tipo Folios"));
    arriba->addWidget(Label2, 0, 0);
    arriba->addWidget(txtfoli, 0, 1);
    arriba->addWidget(chkOtrosIngresos, 0, 2);
    arriba->addWidget(chkTipo, 1, 2);
    raiz->addLayout(arriba);

    auto* marco = new QGroupBox(QStringLiteral("Datos de Cancelación"), this);
    auto* g = new QGridLayout(marco);
    Label4 = control<QLabel>(marco, "Label4", QStringLiteral("CREDENCIAL:"));
    Label10 = valor(marco, "Label10");
    Label3 = control<QLabel>(marco, "Label3", QStringLiteral("FECHA DE COBRO:"));
    Label11 = valor(marco, "Label11");
    Label7 = control<QLabel>(marco, "Label7", QStringLiteral("ALUMNO:"));
    Label12 = valor(marco, "Label12");
    Label6 = control<QLabel>(marco, "Label6", QStringLiteral("TOTAL:"));
    Label13 = valor(marco, "Label13");
    lblSemPags = control<QLabel>(marco, "lblSemPags", QStringLiteral("No. SEMANAS PAGADAS:"));
    Label14 = valor(marco, "Label14");
    const QList<QPair<QLabel*, QLabel*>> pares{
        {Label4, Label10}, {Label3, Label11}, {Label7, Label12}, {Label6, Label13}, {lblSemPags, Label14}};
    for (int i = 0; i < pares.size(); ++i) {
        g->addWidget(pares[i].first, i, 0);
        g->addWidget(pares[i].second, i, 1);
    }
    raiz->addWidget(marco);

    Label15 = control<QLabel>(this, "Label15", QStringLiteral("DESCRIBE LA CANCELACION:"));
    Text1 = control<QLineEdit>(this, "Text1");
    raiz->addWidget(Label15);
    raiz->addWidget(Text1);

    auto* nota = new QHBoxLayout;
    Label8 = control<QLabel>(this, "Label8", QStringLiteral("NOTA:"));
    Label9 = control<QLabel>(
        this, "Label9",
        QStringLiteral("Deberá poseer Original y Copia del recibo a Cancelar, para evitar la sanción correspondiente"));
    Label9->setWordWrap(true);
    nota->addWidget(Label8);
    nota->addWidget(Label9, 1);
    raiz->addLayout(nota);

    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("&Aceptar"));
    raiz->addWidget(Command1, 0, Qt::AlignRight);

    EnrutarTeclas(txtfoli, [this](int& k) { txtfoli_KeyPress(k); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // The comment box starts disabled; only Mostrar enables it, and only for a receipt that is not
    // other income.
    Text1->setEnabled(false);
    LimpiarCancelacion();
    txtfoli->setFocus();
}

// Called before showing the window. In first-payment mode the weeks caption and value are hidden,
// because that lookup ignores the check boxes and shows no paid weeks.
void frmcancelaciones::Parametros(const QString& strTitulo, bool bolTipoInscrip) {
    if (!strTitulo.trimmed().isEmpty()) lblTitulo->setText(strTitulo);
    bolTipoInscrip_ = bolTipoInscrip;
    lblSemPags->setVisible(!bolTipoInscrip);
    Label14->setVisible(!bolTipoInscrip);
}

// Leaves the comment text untouched; only the receipt, the value labels, the folio and the Aceptar
// button are reset.
void frmcancelaciones::LimpiarCancelacion() {
    recibo_.reset();
    txtfoli->clear();
    txtfoli->setEnabled(true);
    Command1->setEnabled(false);
    for (QLabel* l : {Label10, Label11, Label12, Label13, Label14}) l->clear();
}

void frmcancelaciones::txtfoli_KeyPress(int& KeyAscii) {
    // Enter (13) starts the lookup, as long as TeclaDeDigitos lets the key through.
    if (TeclaDeDigitos(KeyAscii) && KeyAscii == 13) Buscar();
}

void frmcancelaciones::Rechazar(const QString& texto) {
    // Cleared before the message box, so the refused receipt is gone even while the operator reads
    // why.
    LimpiarCancelacion();
    ui::MsgBox(texto);
    txtfoli->setFocus();
}

void frmcancelaciones::Buscar() {
    if (txtfoli->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Escribe un número de folio..."), ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Necesitas escribir un Número de Folio..."));
        return;
    }
    int turno = 0;
    int tipoSesion = 0;
    TurnoYTipoFolio(turno, tipoSesion);
    const Sesion& s = sesion();
    const std::optional<qint64> folio = FolioDeTexto(txtfoli->text());
    const bool ok = Proteger([&] {
        AbrirConexion();
        try {
            // A folio that does not parse is refused with the same message as one that names no
            // receipt, worded for the current mode.
            if (!folio) throw CancelacionRechazada(bolTipoInscrip_ ? mensaje::kPrimerPagoNoExiste : mensaje::kFolioNoExiste);
            ReciboACancelar r;
            // A folio that names several receipts is cancelled only as the one the operator picks.
            if (bolTipoInscrip_)
                r = BuscarPrimerPago(cnConexion, s.intPlantel, *folio, tipoSesion, ElegirEnVentana(this));
            else if (chkOtrosIngresos->isChecked())
                r = BuscarOtroIngreso(cnConexion, s.intPlantel, *folio);
            else
                r = BuscarCobro(cnConexion, s.intPlantel, *folio, chkTipo->isChecked() ? 1 : 0, ElegirEnVentana(this));
            // Shown while the connection is still open; it is closed once on every exit from the
            // lambda.
            Mostrar(r);
        } catch (const ReciboNoElegido&) {
            // He closed the choice: back to an empty folio, nothing to say.
            CerrarConexion();
            LimpiarCancelacion();
            txtfoli->setFocus();
            return;
        } catch (const CancelacionRechazada& e) {
            CerrarConexion();
            Rechazar(e.texto());
            return;
        }
        CerrarConexion();
    });
    // When Proteger reports a failure, the connection may still be open and the form may hold an
    // earlier receipt, so both are cleared.
    if (!ok) {
        // A lookup that failed on the way shows no earlier receipt.
        CerrarConexion();
        LimpiarCancelacion();
        txtfoli->setFocus();
    }
}

void frmcancelaciones::Mostrar(const ReciboACancelar& r) {
    // The folio box is then locked, so the stored receipt cannot drift away from the folio on
    // screen.
    recibo_ = r;
    Label10->setText(r.credencial.trimmed());
    Label11->setText(formatoFecha(r.fechaCobro, QStringLiteral("dd/mmmm/yyyy")));
    Label12->setText(r.alumno);
    Label13->setText(formatoImporte(r.total, QStringLiteral("0.00")));
    // Other-income receipts have no weeks, so "N/A" is shown, and the comment box is not enabled
    // for them here.
    Label14->setText(r.clase == ClaseRecibo::OtroIngreso ? QStringLiteral("N/A") : QString::number(r.semanas));
    txtfoli->setEnabled(false);
    Command1->setEnabled(true);
    if (r.clase != ClaseRecibo::OtroIngreso) {
        Text1->setEnabled(true);
        Text1->setFocus();
    }
}

void frmcancelaciones::Command1_Click() {
    // Nothing to cancel until a lookup has stored a receipt.
    if (!recibo_) return;
    // Permission is checked on every click for the current station, and a refusal also clears the
    // receipt.
    if (!PuedeCancelarRecibos(estacionActual())) {
        ui::MsgBox(mensaje::kSinPermiso, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Aviso"));
        LimpiarCancelacion();
        return;
    }
    // What was typed is refused before the question, in the cancellation's own words.
    if (const auto defecto = DefectoComentarioCancelacion(Text1->text())) {
        Rechazar(*defecto);
        return;
    }
    // Anything but Ok drops the receipt, so cancelling it again takes a new lookup.
    if (ui::MsgBox(QStringLiteral("estas bien seguro, porque cuando des clic no podrás deshacer la operación"),
                   ui::Buttons::OkCancel) != ui::Answer::Ok) {
        LimpiarCancelacion();
        return;
    }
    // The receipt shown is the one cancelled, whatever the check boxes say now.
    const ReciboACancelar r = *recibo_;
    DatosCancelacion d;
    d.estacion = estacionActual();
    d.comentario = Text1->text();
    // The window's own number goes with the cancellation.
    d.ventana = identidad_.numero();
    AbrirConexion();
    // One call settles what a lost answer left on this station first: this
    // receipt's cancellation found recorded closes the window as after it;
    // another's verdict is said before this one is cancelled.
    const cashier::Desenlace<std::monostate> hecho = CancelarRecibo(cnConexion, r, d);
    CerrarConexion();
    // yaGrabada is tested first: when this receipt's cancellation is already recorded, the window
    // closes as if it had just succeeded.
    if (hecho.yaGrabada()) {
        accept();
        return;
    }
    // A refusal carried in the outcome is shown through Rechazar, which clears the form.
    if (const auto negada = hecho.negativa<CancelacionRechazada>()) {
        Rechazar(negada->texto());
        return;
    }
    // The window stays open with the receipt still shown, so the operator can read the outcome and
    // try again.
    if (!hecho.grabada()) {
        // Nothing was written, or, its answer lost, nobody knows: the one call's words say which.
        cashier::MostrarDesenlace(hecho);
        return;
    }
    ui::MsgBox(QStringLiteral("Se ha generado la cancelación satisfactoriamente"));
    accept();
}

}  // namespace kelba::receipts
