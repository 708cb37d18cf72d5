/*
 * Dialog that invoices one tuition receipt by its folio. Enter in the folio box runs BuscarFolio,
 * which looks the receipt up and fills the labels. Only when the RFC data is complete does it keep
 * the receipt in recibo and enable the print button. Command1_Click builds the FacturaImpresa from
 * those labels and recibo, then either reprints an already invoiced receipt or invoices it through
 * Facturar, and reports the outcome. LimpiarDatos empties recibo and disables the button together,
 * so the button never acts on data no longer shown; the IVA rate is read once when the dialog
 * opens.
 */
#include "receipts/frmFacturaRecibos.h"

#include "core/formato.h"
#include "core/teclas.h"
#include "platform/print/print.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "receipts/comun.h"
#include "receipts/ventana_comun.h"
#include "receipts/ventana_eleccion_recibo.h"
#include "receipts/factura.h"
#include "receipts/ventanas_factura.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/sesion.h"

#include <QApplication>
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
// This is asked before every print; cancelling clears the shown receipt, so printing needs a new
// lookup.
const QString kConfirmar =
    QStringLiteral("estas bien seguro, porque cuando des clic no podrás deshacer la operación");
}  // namespace

frmFacturaRecibos::frmFacturaRecibos(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Facturación Individual de Recibos"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("FACTURACION DE RECIBOS"), this), 0, Qt::AlignHCenter);
    auto* arriba = new QGridLayout;
    txtfoli = CajaFolio(this, "txtfoli");
    arriba->addWidget(new QLabel(QStringLiteral("FOLIO:"), this), 0, 0);
    arriba->addWidget(txtfoli, 0, 1);
    raiz->addLayout(arriba);

    auto* alumno = new QGroupBox(QStringLiteral("Datos del Alumno"), this);
    Label11 = DatoRecibo(alumno, "Label11");
    Label10 = DatoRecibo(alumno, "Label10");
    Label12 = DatoRecibo(alumno, "Label12");
    Label14 = DatoRecibo(alumno, "Label14");
    Label13 = DatoRecibo(alumno, "Label13");
    Label24 = DatoRecibo(alumno, "Label24");
    // The amount in words can run past one line.
    Label24->setWordWrap(true);
    FilasDelMarco(alumno, {{QStringLiteral("FECHA DE COBRO:"), Label11},
                           {QStringLiteral("CREDENCIAL:"), Label10},
                           {QStringLiteral("ALUMNO:"), Label12},
                           {QStringLiteral("No. SEMANAS PAGADAS:"), Label14},
                           {QStringLiteral("TOTAL:"), Label13},
                           {QStringLiteral("IMPORTE CON LETRA:"), Label24}});
    raiz->addWidget(alumno);

    auto* rfc = new QGroupBox(QStringLiteral("Datos del R.F.C."), this);
    Label19 = DatoRecibo(rfc, "Label19");
    Label17 = DatoRecibo(rfc, "Label17");
    Label16 = DatoRecibo(rfc, "Label16");
    Label15 = DatoRecibo(rfc, "Label15");
    FilasDelMarco(rfc, {{QStringLiteral("NOMBRE:"), Label19},
                        {QStringLiteral("DOMICILIO:"), Label17},
                        {QStringLiteral("CIUDAD:"), Label16},
                        {QStringLiteral("R.F.C.:"), Label15}});
    raiz->addWidget(rfc);
    auto* nota = new QLabel(QStringLiteral("NOTA: Verifica bien el Número de folio a facturar, ya que no podrás "
                                           "CANCELAR, pero si REIMPRIMIR"),
                            this);
    nota->setWordWrap(true);
    raiz->addWidget(nota);
    fto2 = control<QCheckBox>(this, "fto2", QStringLiteral("Formato 2 Facturas"));
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("&Imp. Factura"));
    raiz->addWidget(fto2);
    raiz->addWidget(Command1, 0, Qt::AlignRight);

    EnrutarTeclas(txtfoli, [this](int& k) { txtfoli_KeyPress(k); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Cleared before Form_Load, so the button starts disabled and recibo empty.
    LimpiarDatos();
    Form_Load();
}

// The rate is read once when the dialog opens; a missing rate is only reported when printing is
// asked for.
void frmFacturaRecibos::Form_Load() { tasaIva = LeerTasaIvaVentana(); }

void frmFacturaRecibos::LimpiarDatos() {
    Command1->setEnabled(false);
    for (QLabel* l : {Label10, Label11, Label12, Label13, Label14, Label15, Label16, Label17, Label19, Label24})
        l->clear();
    // Dropping recibo while disabling the button keeps Command1_Click from printing a receipt no
    // longer on screen.
    recibo.reset();
}

void frmFacturaRecibos::txtfoli_KeyPress(int& KeyAscii) {
    if (!TeclaDeDigitos(KeyAscii)) {
        QApplication::beep();
        return;
    }
    // 8 is Backspace, so editing the folio drops the receipt shown; 13 is Enter, which runs the
    // lookup.
    if (KeyAscii == 8) LimpiarDatos();
    if (KeyAscii == 13) BuscarFolio();
}

void frmFacturaRecibos::BuscarFolio() {
    LimpiarDatos();
    const std::optional<qint64> folio = FolioDeTexto(txtfoli->text());
    QString rechazo;
    bool elegido = true;  // false: he closed the choice of the folio's receipts
    std::optional<ReciboAFacturar> r;
    // An unreadable folio is refused without opening the connection, because !folio short-circuits
    // Proteger.
    if (!folio) rechazo = mensaje::kFolioNoExisteFactura;
    const bool leido = !folio || Proteger([&] {
        AbrirConexion();
        try {
            r = BuscarReciboAFacturar(cnConexion, sesion().intPlantel, *folio, ElegirEnVentana(this));
        } catch (const ReciboNoElegido&) {
            // Closing the choice is no error: the fields are cleared without a message.
            elegido = false;
        } catch (const FacturaRechazada& e) {
            rechazo = e.texto();
        }
    });
    CerrarConexion();
    // A failed Proteger, an unchosen receipt and a refusal all clear the folio box; only a refusal
    // brings a message from here.
    if (!leido || !elegido || !rechazo.isEmpty()) {
        if (!rechazo.isEmpty()) ui::MsgBox(rechazo);
        txtfoli->clear();
        txtfoli->setFocus();
        return;
    }
    Label14->setText(QString::number(r->semanas));
    Label11->setText(formatoFecha(r->fechaCobro, QStringLiteral("dd/mmmm/yyyy")));
    Label10->setText(r->credencial.trimmed());
    Label13->setText(r->total.decimal());
    Label12->setText(r->alumno);
    // The student's data stays visible behind the message and is then cleared, while the folio box
    // keeps its number.
    if (!r->rfcCompleto) {
        ui::MsgBox(mensaje::kFaltanDatosRfc);
        LimpiarDatos();
        txtfoli->setFocus();
        return;
    }
    Label24->setText(ImporteConLetraSeguro(r->total.decimal()));
    Label19->setText(r->rfcNombre);
    Label17->setText(r->rfcDomicilio);
    Label16->setText(r->rfcCiudad);
    Label15->setText(r->rfcRfc);
    // recibo is set only after every check has passed, so a held recibo always has complete RFC
    // data.
    recibo = r;
    Command1->setEnabled(true);
}

void frmFacturaRecibos::Command1_Click() {
    if (!recibo) return;
    if (ui::MsgBox(kConfirmar, ui::Buttons::OkCancel) != ui::Answer::Ok) {
        LimpiarDatos();
        return;
    }
    if (!tasaIva) {
        ui::MsgBox(kSinTasaIva, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    FacturaImpresa f;
    f.fecha = recibo->fechaCobro;
    // The invoice prints the customer data and weeks as the labels show them, and fecha is the
    // collection date, not today's.
    f.nombre = Label19->text();
    f.domicilio = Label17->text();
    f.ciudad = Label16->text();
    f.rfc = Label15->text();
    f.cuerpo = CuerpoFactura::Recibo;
    f.semanas = Label14->text();
    f.folio = QString::number(recibo->folio);
    // The amount is rounded to whole pesos for the invoice, while Label13 shows r.total unrounded.
    f.importe = ImporteFactura(recibo->total);
    f.tasaIva = *tasaIva;
    f.conLetra = Label24->text();
    f.formato2 = fto2->isChecked();

    // The mark stays only when the invoice reached the printer.
    const auto imprimir = [&f] { ImprimirFactura(f); };
    AbrirConexion();
    QString rechazo;
    QString noImpresa;
    if (recibo->yaFacturado) {
        // A reprint of that invoice writes nothing.
        try {
            ReimprimirFacturaRecibo(cnConexion, *recibo, imprimir);
        } catch (const FacturaRechazada& e) {
            rechazo = e.texto();
        } catch (const print::PrinterNotReady& e) {
            noImpresa = e.mensaje();
        } catch (const std::exception& e) {
            // Any other failure closes the connection and returns without clearing, so the receipt
            // stays shown.
            CerrarConexion();
            MostrarError(e);
            return;
        }
    } else {
        // One call settles what a lost answer left on this station first:
        // this receipt's mark found recorded leaves its paper standing and the
        // window goes on as after it; another's verdict is said before this
        // one prints.
        const cashier::Desenlace<std::monostate> d =
            Facturar(cnConexion, estacionActual(), *recibo, imprimir, identidad_.numero());
        // Vaciar runs without kImpresionEnviada, so no new paper is reported as sent.
        if (d.yaGrabada()) {
            CerrarConexion();
            Vaciar();
            return;
        }
        if (const auto n = d.negativa<FacturaRechazada>()) {
            rechazo = n->texto();
        } else if (const auto p = d.negativa<print::PrinterNotReady>()) {
            noImpresa = p->mensaje();
        } else if (!d.grabada()) {
            // Printed, a mark known not recorded leaves the paper void; in
            // doubt, the next save looks for it first.
            CerrarConexion();
            // MostrarDesenlace reports the outcome, and the receipt stays shown.
            cashier::MostrarDesenlace(d);
            return;
        }
    }
    CerrarConexion();
    if (!noImpresa.isEmpty()) {
        // A reprint keeps the mark it had; a first invoice was not marked.
        const QString marca =
            recibo->yaFacturado ? QString() : QStringLiteral("; el recibo no quedó marcado como facturado");
        ui::MsgBox(MensajeFacturaNoImpresa(noImpresa) + marca, ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("¡Error!"));
        // This returns without Vaciar: recibo and the enabled button remain, so the print can be
        // tried again.
        return;
    }
    if (!rechazo.isEmpty()) {
        ui::MsgBox(rechazo, ui::Buttons::Ok, ui::Icon::Exclamation);
    } else {
        ui::MsgBox(kImpresionEnviada);
    }
    // A refusal and a success both end with the dialog emptied and focus in the folio box.
    Vaciar();
}

void frmFacturaRecibos::Vaciar() {
    LimpiarDatos();
    txtfoli->clear();
    txtfoli->setFocus();
}

}  // namespace kelba::receipts
