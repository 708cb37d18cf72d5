/*
 * A dialog for a free invoice, where the operator types the date, concept, amount and the
 * customer's name, address, city and R.F.C. The IVA rate is read once when the window opens. The
 * amount's words are rebuilt each time editing of the amount ends, and again at the start of
 * printing. Printing checks the rate and then the amount before it builds an invoice with a free
 * body and passes it to EnviarFactura; no stored row is read or written here.
 */
#include "receipts/Form6x.h"

#include "cashier/efectivo.h"
#include "core/money.h"
#include "core/numeros.h"
#include "platform/print/print.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "receipts/factura.h"
#include "receipts/ventana_comun.h"
#include "receipts/ventanas_factura.h"
#include "session/dataaccess.h"
#include "session/sesion.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::receipts {

Form6x::Form6x(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Impresion de Factura del Día"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    DTPicker1 = FechaFactura(this);
    txtdesc = control<QLineEdit>(this, "txtdesc");
    txtdesc->setMinimumWidth(420);
    txt8 = control<QLineEdit>(this, "txt8");
    txtimp = control<QLabel>(this, "txtimp");
    txtimp->setWordWrap(true);
    raiz->addLayout(FilasEtiquetadas(this, {{QStringLiteral("Impresion de Factura del día:"), DTPicker1},
                                          {QStringLiteral("DESCRIPCION DEL CONCEPTO DE LA FACTURA:"), txtdesc},
                                          {QStringLiteral("IMPORTE: $ ........................................."), txt8},
                                          {QStringLiteral("IMPORTE CON LETRA:"), txtimp}}));

    auto* marco = new QGroupBox(QStringLiteral("Datos del R.F.C."), this);
    Text1 = control<QLineEdit>(marco, "Text1");
    Text2 = control<QLineEdit>(marco, "Text2");
    Text3 = control<QLineEdit>(marco, "Text3");
    Text4 = control<QLineEdit>(marco, "Text4");
    FilasDelMarco(marco, {{QStringLiteral("NOMBRE:"), Text1},
                          {QStringLiteral("DOMICILIO:"), Text2},
                          {QStringLiteral("CIUDAD:"), Text3},
                          {QStringLiteral("R.F.C.:"), Text4}});
    raiz->addWidget(marco);
    fto2 = control<QCheckBox>(this, "fto2", QStringLiteral("Formato 2 Facturas"));
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Imprimir Factura"));
    raiz->addWidget(fto2);
    raiz->addWidget(Command1, 0, Qt::AlignRight);

    // editingFinished fires on Enter or when the box loses focus, and both refresh the words.
    connect(txt8, &QLineEdit::editingFinished, this, [this] { txt8_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Form_Load();
}

void Form6x::Form_Load() {
    DTPicker1->setDate(sesion().datFechaActual);
    // Read only here; a missing rate is refused when printing.
    tasaIva = LeerTasaIvaVentana();
}

// The words are built from the raw text of the box, before any check of the amount.
void Form6x::txt8_LostFocus() { txtimp->setText(ImporteConLetraSeguro(txt8->text())); }

void Form6x::Command1_Click() {
    // The click takes the focus from the amount, which refreshes its words.
    txt8_LostFocus();
    // The rate is checked before the amount, so without a rate the amount is never parsed.
    if (!tasaIva) {
        ui::MsgBox(kSinTasaIva, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    // Parsed under the amount-entry rule; text it does not accept gives no value.
    const std::optional<Money> importe = cashier::ImporteTecleado(txt8->text(), cashier::Captura::Importe);
    if (!importe) {
        ui::MsgBox(kImporteInvalido, ui::Buttons::Ok, ui::Icon::Exclamation);
        // The focus returns to the amount so it can be corrected.
        txt8->setFocus();
        return;
    }
    FacturaImpresa f;
    f.fecha = DTPicker1->date();
    // The customer fields go as typed, without any check.
    f.nombre = Text1->text();
    f.domicilio = Text2->text();
    f.ciudad = Text3->text();
    f.rfc = Text4->text();
    f.cuerpo = CuerpoFactura::Libre;
    f.concepto = txtdesc->text();
    f.importe = ImporteFactura(*importe);
    f.tasaIva = *tasaIva;
    // The words as refreshed at the start of this click, so they match the amount just parsed.
    f.conLetra = txtimp->text();
    f.formato2 = fto2->isChecked();
    EnviarFactura(f);
}

}  // namespace kelba::receipts
