/*
 * A dialog that prints one general-public invoice for a campus's tuition receipts of a chosen day.
 * Form_Load sets the working date, reads the IVA rate once and loads that day; each later date
 * change loads again through CargarRecibosDia. A load first clears the screen and turns printing
 * off, then reads the day's receipts inside Proteger and closes the connection. When receipts are
 * found it lists the excepted folios and fills the concept, amount and amount in words.
 * Command1_Click builds the invoice from `dia` and `encabezado` as that last load left them and
 * passes it to EnviarFactura.
 */
#include "receipts/Form6.h"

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
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::receipts {

namespace {
// Shown when the chosen date has no receipts to invoice.
const QString kSinFolios = QStringLiteral("no hay folios a facturar con esta fecha");
}

Form6::Form6(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Impresion de Factura del Día"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    DTPicker1 = FechaFactura(this);
    txtdesc = control<QLabel>(this, "txtdesc");
    txtdesc->setWordWrap(true);
    txtdesc->setMinimumWidth(420);
    Label8 = control<QLabel>(this, "Label8");
    txtimp = control<QLabel>(this, "txtimp");
    txtimp->setWordWrap(true);
    raiz->addLayout(FilasEtiquetadas(this, {{QStringLiteral("Impresion de Factura del día:"), DTPicker1},
                                          {QStringLiteral("DESCRIPCION DEL CONCEPTO DE LA FACTURA:"), txtdesc},
                                          {QStringLiteral("IMPORTE: $ ........................................."), Label8},
                                          {QStringLiteral("IMPORTE CON LETRA:"), txtimp}}));
    raiz->addWidget(new QLabel(QStringLiteral("EXCEPTUANDO FOLIOS"), this));
    // The grid starts with no rows and two columns, folio and state; each load refills it from
    // empty.
    Grid2 = control<QTableWidget>(this, "Grid2", 0, 2);
    Grid2->setHorizontalHeaderLabels({QStringLiteral("FOLIOS"), QStringLiteral("ESTADO")});
    Grid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid2->verticalHeader()->hide();
    raiz->addWidget(Grid2);
    raiz->addWidget(new QLabel(QStringLiteral("Sólo se muestran los recibos facturados"), this));
    fto2 = control<QCheckBox>(this, "fto2", QStringLiteral("Formato 2 Facturas"));
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Imprimir Factura"));
    raiz->addWidget(fto2);
    raiz->addWidget(Command1, 0, Qt::AlignRight);
    // Printing stays off until a load finds receipts.
    Command1->setEnabled(false);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Form_Load runs before dateChanged is connected, so its setDate does not start a second load
    // through DTPicker1_Change.
    Form_Load();
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this] { DTPicker1_Change(); });
}

void Form6::Form_Load() {
    DTPicker1->setDate(sesion().datFechaActual);
    // Read once per window; a missing rate is refused only when printing, so the day can still be
    // viewed.
    tasaIva = LeerTasaIvaVentana();
    CargarRecibosDia();
}

void Form6::DTPicker1_Change() { CargarRecibosDia(); }

void Form6::CargarRecibosDia() {
    // Nothing of the previous day stays on screen, whatever this load finds.
    dia = RecibosDelDia();
    txtdesc->clear();
    txtimp->clear();
    Label8->setText(QStringLiteral("0.00"));
    Grid2->setRowCount(0);
    Command1->setEnabled(false);
    // Built from the date alone, before the read, so it needs no connection.
    encabezado = EncabezadoDia(DTPicker1->date());
    const bool leido = Proteger([this] {
        AbrirConexion();
        dia = LeerRecibosDelDia(cnConexion, sesion().intPlantel, DTPicker1->date());
    });
    // Closed before the outcome is checked, so the connection is closed on both paths.
    CerrarConexion();
    // A failed read leaves the cleared screen with printing off.
    if (!leido) return;
    if (dia.vacio()) {
        ui::MsgBox(kSinFolios);
        return;
    }
    // Appends one row at the end of the grid, with the folio in the first column and its state in
    // the second.
    const auto fila = [this](qint64 folio, const QString& estado) {
        const int n = Grid2->rowCount();
        Grid2->insertRow(n);
        Grid2->setItem(n, 0, new QTableWidgetItem(QString::number(folio)));
        Grid2->setItem(n, 1, new QTableWidgetItem(estado));
    };
    // Folios already invoiced on their own are listed first, then those that cannot be invoiced.
    for (qint64 f : dia.exceptuados) fila(f, QStringLiteral("FACTURADO"));
    for (qint64 f : dia.noFacturables) fila(f, QStringLiteral("NO FACTURABLE"));
    // The same three pieces that Command1_Click passes to the invoice one by one: header, folio
    // range, exceptions.
    txtdesc->setText(encabezado + dia.rangoFolios() + dia.textoExceptuados());
    Label8->setText(dia.total.formato(QStringLiteral("0,0.00")));
    txtimp->setText(ImporteConLetraSeguro(dia.total.decimal()));
    Command1->setEnabled(true);
}

void Form6::Command1_Click() {
    // The button is off while `dia` is empty; this guard also covers a direct call.
    if (dia.vacio()) return;
    // Without a rate, nothing is sent and the operator is told why.
    if (!tasaIva) {
        ui::MsgBox(kSinTasaIva, ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    FacturaImpresa f;
    f.fecha = DTPicker1->date();
    f.nombre = QStringLiteral("INGRESOS DEL DIA");
    f.cuerpo = CuerpoFactura::Dia;
    f.encabezadoDia = encabezado;
    f.rangoFolios = dia.rangoFolios();
    f.foliosExceptuados = dia.textoExceptuados();
    f.importe = ImporteFactura(dia.total);
    f.tasaIva = *tasaIva;
    // The words are taken as the label shows them, from the last load.
    f.conLetra = txtimp->text();
    f.formato2 = fto2->isChecked();
    EnviarFactura(f);
}

}  // namespace kelba::receipts
