/*
 * Two dialogs for book deposits: frmdep records one, and frmrptdepositos lists the deposits of a
 * date range and the totals for the session's campus. frmdep parses its four fields with
 * LeerDeposito, which throws Rechazo on bad input. It then records through GrabarObra, keyed by
 * the deposit's subject and work, and closes once the deposit is recorded. The report's
 * constructor builds the range pickers before Form_Load, because busca reads them.
 */
#include "products/frmdep.h"

#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "products/productos.h"
#include "products/ventana_productos.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "widgets/ventana.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelba::products {

frmdep::frmdep(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Depósitos Realizados"));
    fecha = control<QDateEdit>(this, "fecha");
    fecha->setCalendarPopup(true);
    fecha->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    fecha->setToolTip(QStringLiteral("Presiona TAB"));
    fecha->setMinimumDate(QDate(1980, 1, 1));
    // The deposit is dated the working day unless the operator picks another.
    fecha->setDate(sesion().datFechaActual.isValid() ? sesion().datFechaActual : QDate::currentDate());
    txtlib = control<QLineEdit>(this, "txtlib");
    txtcosto = control<QLineEdit>(this, "txtcosto");
    txttotal = control<QLineEdit>(this, "txttotal");
    for (QLineEdit* e : {txtlib, txtcosto, txttotal}) e->setMaxLength(16);
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Registrar Depósito"));
    auto* lay = new QFormLayout(this);
    lay->addRow(QStringLiteral("FECHA DE DEPOSITO:"), fecha);
    lay->addRow(QStringLiteral("CANTIDAD DE LIBROS DEPOSITADOS"), txtlib);
    lay->addRow(QStringLiteral("COSTO UNITARIO"), txtcosto);
    lay->addRow(QStringLiteral("IMPORTE TOTAL DEPOSITADO"), txttotal);
    lay->addRow(Command1);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    AbrirCentrada(this, QSize(460, 0));
}

void frmdep::Command1_Click() {
    DepositoLibros deposito;
    try {
        // LeerDeposito checks the date and the three amounts together. A Rechazo here comes before
        // any connection is opened, so nothing is written.
        deposito.deposito = LeerDeposito(fecha->date(), txtlib->text(), txtcosto->text(), txttotal->text());
    } catch (const Rechazo& r) {
        // The window's own check: its message alone, under the program's title.
        ui::MsgBox(r.texto());
        return;
    }
    // The station is taken only after the input is accepted, just before the write.
    deposito.estacion = estacionActual();
    cashier::Desenlace<std::monostate> d;
    {
        // The connection lives only for the write; the boxes after it run once it is gone.
        ConexionDeTrabajo conexion;
        // One call settles what a lost answer left on this station first:
        // this deposit found recorded closes the window as after it, another's
        // verdict is said before this one is recorded.
        d = cashier::GrabarObra(cnConexion, deposito.estacion,
                                {.tipo = kObraDepositoLibros,
                                 .sujeto = SujetoDepositoLibros(deposito),
                                 .trabajo = TrabajoDepositoLibros(deposito),
                                 .trabajoTexto = TrabajoTextoDepositoLibros(deposito),
                                 .leeAlSujeto = false,
                                 .ventana = identidad_.numero()},
                                [&](db::SaveTx& t) { return GrabarDeposito(t, deposito); });
    }
    // Only a deposit neither recorded now nor found already recorded counts as a failure.
    if (!d.grabada() && !d.yaGrabada()) {
        MostrarFallaManual(d);
        return;  // the window stays, its values kept for another try
    }
    // A look that found it recorded has said so.
    if (d.grabada()) ui::MsgBox(kDepositoRegistrado);
    // Both recorded cases close the dialog, whether recorded now or found already recorded.
    accept();
}

frmrptdepositos::frmrptdepositos(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reporte de Depósitos de Libros en Venta"));
    auto* lay = new QVBoxLayout(this);
    // This comes before Form_Load because busca reads DTPicker1 and DTPicker2, and busca is handed
    // over so the pickers can run the listing again.
    FechasDesdeHasta(this, DTPicker1, DTPicker2, lay, [this] { busca(); });
    ListView1 = control<QTreeWidget>(this, "ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("FECHA DEP."), QStringLiteral("# LIBROS"), QStringLiteral("COSTO C/U"),
                                QStringLiteral("IMPORTE")});
    const int anchos[] = {2000, 1000, 1200, 1000};
    // Each width is divided by 15, so the columns come out 133, 66, 80 and 66 wide.
    for (int i = 0; i < 4; ++i) ListView1->setColumnWidth(i, anchos[i] / 15);
    lblentregados = control<QLabel>(this, "lblentregados");
    lbldepositados = control<QLabel>(this, "lbldepositados");
    lblaclarar = control<QLabel>(this, "lblaclarar");
    auto* aclarar = new QLabel(QStringLiteral("Libros por Aclarar:"), this);
    for (QLabel* l : {aclarar, lblaclarar}) l->setStyleSheet(QStringLiteral("QLabel { color: blue; }"));
    auto* cifras = new QGridLayout;
    cifras->addWidget(new QLabel(QStringLiteral("Historial de Libros Entregados:"), this), 0, 0);
    cifras->addWidget(lblentregados, 0, 1);
    cifras->addWidget(new QLabel(QStringLiteral("Historial de Libros Depositados:"), this), 1, 0);
    cifras->addWidget(lbldepositados, 1, 1);
    cifras->addWidget(aclarar, 2, 0);
    cifras->addWidget(lblaclarar, 2, 1);
    lay->addWidget(ListView1);
    lay->addLayout(cifras);
    AbrirCentrada(this, QSize(420, 420));
    // Form_Load runs directly, not through Atender; each query inside it is wrapped on its own.
    Form_Load();
}

void frmrptdepositos::Form_Load() {
    // The listing and the totals are separate queries, so a failure in one does not stop the other
    // from being asked.
    busca();
    Atender([this] {
        TotalesDepositos t;
        {
            ConexionDeTrabajo conexion;
            // The totals are read for the session's campus only, whatever range the pickers show.
            t = LeerTotalesDepositos(cnConexion, sesion().intPlantel);
        }
        lblentregados->setText(QString::number(t.entregados));
        lbldepositados->setText(QString::number(t.depositados));
        // The count to clear up is derived by TotalesDepositos from the two totals shown above it.
        lblaclarar->setText(QString::number(t.aclarar()));
    });
}

void frmrptdepositos::busca() {
    // The previous range's rows are removed before the query runs, so they never stay beside a new
    // range.
    ListView1->clear();
    Atender([this] {
        QList<Deposito> ds;
        {
            ConexionDeTrabajo conexion;
            // The range runs from DTPicker1 to DTPicker2 and is limited to the session's campus.
            ds = ListarDepositos(cnConexion, sesion().intPlantel, DTPicker1->date(), DTPicker2->date());
        }
        for (const Deposito& d : ds) {
            auto* item = new QTreeWidgetItem(ListView1, {FechaListado(d.fecha), QString::number(d.libros),
                                                         d.costo.textoPesos(), d.importe.textoPesos()});
            // Column 3 is the amount, right-aligned so its figures line up.
            item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        }
    });
}

}  // namespace kelba::products
