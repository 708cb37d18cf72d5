/*
 * A modal dialog records a deposit for a chosen active campus and lists that campus's deposits in
 * a grid. The constructor builds and wires the widgets, then runs Form_Load: it clears the
 * capture, sets the session date, opens the connection, fills the campuses and reads the first
 * campus's deposits. Saving checks the amount and the campus, then hands the deposit to
 * cashier::GrabarObra along with the capture key held by captura_. A recorded deposit, or one
 * found already recorded, clears the capture and rereads the grid; any other outcome is shown and
 * the typed values stay. done() closes the connection.
 */
#include "studio/frmDepositosOtrosIngresos.h"

#include "cashier/efectivo.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/general.h"
#include "session/reloj.h"
#include "session/sesion.h"
#include "platform/ui/enrutar.h"
#include "widgets/cabecera.h"
#include "studio/otros_ingresos.h"
#include "widgets/rejilla.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::studio {

namespace {
// Caps the description through LimitarTexto in the constructor.
constexpr int kMaxDescripcion = 252;
// Turns twips into pixels; the designed size 9120 by 8445 twips becomes 608 by 563 pixels.
constexpr int kTwipsPorPixelDepositos = 15;
}  // namespace

frmDepositosOtrosIngresos::frmDepositosOtrosIngresos(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Depositos -Otros Ingresos-"));
    setModal(true);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) &
                   ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowContextHelpButtonHint));
    // Its designed size, or more when the session strip (a long name) needs it.
    const QSize disenado(9120 / kTwipsPorPixelDepositos, 8445 / kTwipsPorPixelDepositos);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(203, 216, 220));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* raiz = new QVBoxLayout(this);
    Label1 = control<QLabel>(this, "Label1");
    Label2 = control<QLabel>(this, "Label2");
    Label3 = control<QLabel>(this, "Label3");
    raiz->addLayout(CabeceraSesion(this, Label1, Label2, Label3));

    auto* g = new QGridLayout;
    cboPlanteles = control<QComboBox>(this, "cboPlanteles");
    cboPlanteles->setEditable(false);
    cboPlanteles->setStyleSheet(QStringLiteral("QComboBox { color: yellow; background: black; font-weight: bold; }"));
    dtpFechaMov = control<QDateEdit>(this, "dtpFechaMov");
    dtpFechaMov->setCalendarPopup(true);
    dtpFechaMov->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    txtDeposito = control<QLineEdit>(this, "txtDeposito");
    // The length limit and the digits-only validator allow at most 99999 whole pesos, with ".00"
    // fixed beside the box. An empty box is allowed here and is later read as zero.
    txtDeposito->setMaxLength(5);
    txtDeposito->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), txtDeposito));
    cmdSave = control<QPushButton>(this, "cmdSave", QStringLiteral("Grabar"));
    g->addWidget(new QLabel(QStringLiteral("Plantel:"), this), 0, 0);
    g->addWidget(cboPlanteles, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha del Depósito:"), this), 1, 0);
    g->addWidget(dtpFechaMov, 1, 1);
    auto* importe = new QHBoxLayout;
    importe->addWidget(txtDeposito);
    importe->addWidget(new QLabel(QStringLiteral(".00"), this));
    g->addWidget(new QLabel(QStringLiteral("Importe: $.................."), this), 2, 0);
    g->addLayout(importe, 2, 1);
    g->addWidget(cmdSave, 2, 2);
    raiz->addLayout(g);

    txtdesc = control<QPlainTextEdit>(this, "txtdesc");
    captura_ = new cashier::CapturaDeVenta(this);
    // These four inputs are handed to captura_, whose key later goes into the deposit's work
    // through TrabajoOtroIngreso.
    captura_->vigilar({cboPlanteles, dtpFechaMov, txtDeposito, txtdesc});
    txtdesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtdesc->setFixedHeight(80);
    raiz->addWidget(txtdesc);

    grdHistoricoPagos = control<QTableWidget>(this, "grdHistoricoPagos");
    grdHistoricoPagos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    raiz->addWidget(grdHistoricoPagos, 1);

    // The handler does nothing, so Enter in the amount never saves; only Grabar does.
    EnrutarTeclas(txtDeposito, [this](int& k) { txtDeposito_KeyPress(k); });
    // Every change of campus rereads the grid. LlenarPlanteles blocks this signal while it fills
    // the list, so the grid is read once rather than once per item.
    connect(cboPlanteles, &QComboBox::currentIndexChanged, this, [this] { cboPlanteles_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    LimitarTexto(txtdesc, kMaxDescripcion);

    // Runs before the resize, so the size hint already counts the filled header labels and campus
    // list.
    Form_Load();
    // Takes the larger of the designed size and the hint in each dimension.
    resize(disenado.expandedTo(minimumSizeHint()));
}

void frmDepositosOtrosIngresos::Form_Load() {
    LimpiarCaptura();
    dtpFechaMov->setDate(sesion().datFechaActual);
    LlenarCabeceraSesion(Label1, Label2, Label3);
    AbrirConexion();
    LlenarPlanteles();
}

void frmDepositosOtrosIngresos::Form_Unload() { CerrarConexion(); }

// Every way the dialog ends goes through done(), so the connection is closed on accept, reject and
// the close button alike.
void frmDepositosOtrosIngresos::done(int r) {
    Form_Unload();
    QDialog::done(r);
}

void frmDepositosOtrosIngresos::cboPlanteles_Click() { Proteger([this] { MostrarDepositos(); }); }

void frmDepositosOtrosIngresos::cmdSave_Click() { GrabarMovimiento(); }

void frmDepositosOtrosIngresos::txtDeposito_KeyPress(int& KeyAscii) {
    // Enter in the amount records nothing.
}

// renovar gives the capture a fresh key, so the next deposit, even one with the same amount,
// counts as new work.
void frmDepositosOtrosIngresos::LimpiarCaptura() {
    captura_->renovar();
    txtdesc->clear();
    txtDeposito->clear();
    rsDepositos_ = db::Recordset();
    VaciarRejilla(grdHistoricoPagos);
    txtdesc->setEnabled(true);
    txtDeposito->setEnabled(true);
}

void frmDepositosOtrosIngresos::LlenarPlanteles() {
    {
        QSignalBlocker b(cboPlanteles);
        KeyList(ListaKey(cboPlanteles),
                QStringLiteral("SELECT bdplan, bdciud FROM razon WHERE bdactivo = 1 AND bdplan > 0 ORDER BY bdplan"));
    }
    // A single read for whichever campus is current after the fill.
    cboPlanteles_Click();
}

int frmDepositosOtrosIngresos::plantelElegido() const {
    const QVariant v = cboPlanteles->currentData();
    // No selection or no item data gives 0, which both the grid read and the save treat as no
    // campus.
    return v.isValid() ? v.toInt() : 0;
}

void frmDepositosOtrosIngresos::MostrarDepositos() {
    const int plantel = plantelElegido();
    // With no campus the grid is emptied, not left showing another campus's deposits.
    if (plantel <= 0) {
        rsDepositos_ = db::Recordset();
        VaciarRejilla(grdHistoricoPagos);
        return;
    }
    rsDepositos_ = DepositosDePlantel(cnConexion, plantel);
    MostrarEnRejilla(grdHistoricoPagos, rsDepositos_, {QStringLiteral("Importe")});
    AjustarRejilla();
}

void frmDepositosOtrosIngresos::AjustarRejilla() {
    // Only a header named "DescripcionTexto" (in any case) is widened, to 3000 twips, which is 200
    // pixels.
    for (int c = 0; c < grdHistoricoPagos->columnCount(); ++c) {
        const auto* h = grdHistoricoPagos->horizontalHeaderItem(c);
        if (h && h->text().compare(QLatin1String("DescripcionTexto"), Qt::CaseInsensitive) == 0)
            grdHistoricoPagos->setColumnWidth(c, 3000 / kTwipsPorPixelDepositos);
    }
}

void frmDepositosOtrosIngresos::GrabarMovimiento() {
    MovimientoOtroIngreso m;
    m.turno = TurnoDeHora(HoraSesion());
    m.plantel = plantelElegido();
    m.fecha = dtpFechaMov->date();
    // Text that does not parse gives zero through value_or. For example, an empty box fails the
    // zero check and asks for the amount before the campus is checked.
    const Money importe = cashier::ImporteTecleado(txtDeposito->text()).value_or(Money());
    if (importe.esCero()) {
        ui::MsgBox(QStringLiteral("Captura el Importe del depósito a grabar"), ui::Buttons::Ok, ui::Icon::None,
                   QStringLiteral("Aviso"));
        return;
    }
    if (m.plantel <= 0) {
        ui::MsgBox(QStringLiteral("Elige el plantel del depósito."), ui::Buttons::Ok, ui::Icon::None, QStringLiteral("Aviso"));
        return;
    }
    m.credencial = QStringLiteral("0");
    m.importe = importe;
    m.descripcion = txtdesc->toPlainText();
    m.deposito = true;
    // AbrirConexion is called again here, so a link lost since the dialog opened is tried once
    // more before the save.
    AbrirConexion();
    // No server (its opening said so once): nothing is asked of a deposit
    // that cannot be recorded, and the capture stays.
    if (!cnConexion.isOpen()) return;
    // One call settles what a lost answer left on this station first, before
    // the question: this deposit found recorded goes on as after it,
    // another's verdict is said before this one is recorded. A deposit is a
    // walk-in's work: what it holds goes with its save, so that the same one
    // rung again by another run (after a restart) is asked about, never
    // taken for another deposit of its campus and recorded twice.
    const cashier::Desenlace<OtroIngresoGrabado> d = cashier::GrabarObra(
        cnConexion, estacionActual(),
        {.tipo = kObraDepositoOtrosIngresos,
         .sujeto = SujetoOtroIngreso(m),
         .trabajo = TrabajoOtroIngreso(m, captura_->clave()),
         .trabajoTexto = TrabajoTextoOtroIngreso(m),
         .contenido = ContenidoDeMostrador(m),
         .resumen = cashier::ResumenVenta{m.importe, Money(), sesion().strNombreUsuario},
         .leeAlSujeto = false,
         .ventana = identidad_.numero(),
         // What was typed is refused before the question, as the save refuses it.
         .revisar = [&] { RevisarCapturaOtroIngreso(m); },
         .antes =
             [&] {
                 // The question is asked only after the revisar check passes. A cancel clears the
                 // capture, so the next try gets a new key.
                 if (ui::MsgBox(QStringLiteral("¿Deseas grabar el movimiento ?"), ui::Buttons::OkCancel, ui::Icon::None,
                                QStringLiteral("aviso")) != ui::Answer::Ok) {
                     ui::MsgBox(QStringLiteral("Operacion cancelada, no se grabará ningún registro"), ui::Buttons::Ok,
                                ui::Icon::None, QStringLiteral("aviso"));
                     LimpiarCaptura();
                     return false;
                 }
                 // The station is read once the operator has agreed, so the deposit carries the
                 // moment of confirmation, not the moment of the click.
                 m.estacion = estacionActual();
                 return true;
             }},
        [&](db::SaveTx& t) { return GrabarOtroIngreso(t, m); });
    // The capture is told of every outcome, including failures, before the branch on it.
    captura_->trasGrabar(d.fin);
    // A deposit found already recorded is handled like a fresh save; any other outcome is shown,
    // and the typed amount, campus and description remain for another try.
    if (!d.grabada() && !d.yaGrabada()) {
        cashier::MostrarDesenlace(d);
        return;  // the capture stays
    }
    trasGrabar();
}

void frmDepositosOtrosIngresos::trasGrabar() {
    LimpiarCaptura();
    txtDeposito->clear();
    // The reread runs inside Proteger, as on a change of campus, so the list shows the deposit
    // just recorded.
    Proteger([this] { MostrarDepositos(); });
}

}  // namespace kelba::studio
