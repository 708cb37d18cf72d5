/*
 * Builds the SEP cashier window's controls and connects their keys and signals to the handlers
 * declared in the class; the charging itself happens elsewhere. ConstruirVentana stacks a session
 * header, two tabs (the student header with its area and mode groups, then the free payer fields
 * with a second area group), a hidden folio box, the justification and reprint buttons, two
 * read-only grids, the description box and the amount, cash and change block. The header's own
 * controls are copied into the window's public pointers, and the wiring comes last, once every
 * pointer it uses has been assigned.
 */
#include "sep/frmCobrosSEP.h"

#include "cashier/cabecera_alumno.h"
#include "cashier/caja_efectivo.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "widgets/cabecera.h"
#include "widgets/rejilla.h"
#include "widgets/ventana.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// The SEP cashier's controls and their wiring, apart from what they do.
namespace kelba::sep {

namespace {
// A named line edit made through control; a length of zero or less keeps the edit's default limit,
// which is how txtefec (0) stays unlimited while txtFolio gets 9.
QLineEdit* caja(QWidget* padre, const char* nombre, int largo) {
    auto* e = control<QLineEdit>(padre, nombre);
    if (largo > 0) e->setMaxLength(largo);
    return e;
}

// A frame "Especialidad" with the four areas, in the order com, ing, est, che.
QGroupBox* marcoAreas(QWidget* padre, const std::array<const char*, 4>& nombres, QButtonGroup*& grupo,
                      std::array<QRadioButton*, 4>& botones) {
    auto* marco = new QGroupBox(QStringLiteral("Especialidad"), padre);
    auto* h = new QHBoxLayout(marco);
    // The group is written through the reference, so the caller's member (areasAlumno_ or
    // areasInterno_) holds it; it is parented to the frame.
    grupo = new QButtonGroup(marco);
    for (int i = 0; i < 4; ++i) {
        botones[i] = control<QRadioButton>(marco, nombres[i], QLatin1String(areasSEP()[i].codigo));
        // Each button's id is its index 0 to 3, the value idClicked later hands ElegirArea, so the
        // names must come in the same order as areasSEP(), whose first four entries also supply
        // the captions.
        grupo->addButton(botones[i], i);
        h->addWidget(botones[i]);
    }
    return marco;
}
}  // namespace

void frmCobrosSEP::ConstruirVentana() {
    auto* raiz = new QVBoxLayout(this);
    Label1 = control<QLabel>(this, "Label1");
    Label2 = control<QLabel>(this, "Label2");
    Label3 = control<QLabel>(this, "Label3");
    raiz->addLayout(CabeceraSesion(this, Label1, Label2, Label3));

    TabData = control<QTabWidget>(this, "TabData");
    auto* tab1 = new QWidget(TabData);
    auto* v1 = new QVBoxLayout(tab1);
    // The student header is built without its schedule, holiday-tuition and status parts, and with
    // its own caption for the last week.
    cashier::OpcionesCabecera op;
    op.horario = false;
    op.colegiaturaVacaciones = false;
    op.situacion = false;
    op.ultima = QStringLiteral("Última Semana Registrada:");
    cabecera = new cashier::CabeceraAlumno(tab1, op);
    // The header owns these controls; the window keeps copies of their pointers so handlers and
    // key routing reach them under the window's names.
    txtcred = cabecera->txtcred;
    Command1 = cabecera->Command1;
    Label23 = cabecera->Label23;
    Label40 = cabecera->Label40;
    Label26 = cabecera->Label26;
    Label24 = cabecera->Label24;
    Label28 = cabecera->Label28;
    v1->addWidget(cabecera);
    auto* opciones = new QHBoxLayout;
    std::array<QRadioButton*, 4> a1{};
    opciones->addWidget(marcoAreas(tab1, {"Option1", "Option2", "Option3", "Option4"}, areasAlumno_, a1));
    Option1 = a1[0];
    Option2 = a1[1];
    Option3 = a1[2];
    Option4 = a1[3];
    auto* marcoModo = new QGroupBox(QStringLiteral("TipoCobro"), tab1);
    auto* hm = new QHBoxLayout(marcoModo);
    // Ids 0 and 1 are the modes ElegirModo receives from idClicked.
    modos_ = new QButtonGroup(marcoModo);
    Modo1 = control<QRadioButton>(marcoModo, "Modo1", QStringLiteral("Modo0(800)"));
    Modo2 = control<QRadioButton>(marcoModo, "Modo2", QStringLiteral("Modo1(Anterior)"));
    modos_->addButton(Modo1, 0);
    modos_->addButton(Modo2, 1);
    hm->addWidget(Modo1);
    hm->addWidget(Modo2);
    opciones->addWidget(marcoModo);
    v1->addLayout(opciones);
    TabData->addTab(tab1, QStringLiteral("Datos del Alumno"));

    auto* tab2 = new QWidget(TabData);
    auto* g2 = new QGridLayout(tab2);
    txtinombre = caja(tab2, "txtinombre", 50);
    txtidomicilio = caja(tab2, "txtidomicilio", 60);
    txticiudad = caja(tab2, "txticiudad", 40);
    txtirfc = caja(tab2, "txtirfc", 24);
    txtiTelefono = caja(tab2, "txtiTelefono", 33);
    const QList<QPair<QString, QLineEdit*>> libres{{QStringLiteral("Nombre:"), txtinombre},
                                                   {QStringLiteral("Dirección:"), txtidomicilio},
                                                   {QStringLiteral("Ciudad y Edo:"), txticiudad},
                                                   {QStringLiteral("R.F.C.:"), txtirfc},
                                                   {QStringLiteral("Teléfono:"), txtiTelefono}};
    for (int i = 0; i < libres.size(); ++i) {
        g2->addWidget(new QLabel(libres[i].first, tab2), i, 0);
        g2->addWidget(libres[i].second, i, 1);
    }
    std::array<QRadioButton*, 4> a2{};
    // The second area frame spans rows 0 to 2 in column 2, beside the first three payer fields.
    g2->addWidget(marcoAreas(tab2, {"Option10", "Option9", "Option8", "Option7"}, areasInterno_, a2), 0, 2, 3, 1);
    Option10 = a2[0];
    Option9 = a2[1];
    Option8 = a2[2];
    Option7 = a2[3];
    TabData->addTab(tab2, QStringLiteral("Control Interno"));
    raiz->addWidget(TabData);

    // The folio loader stays out of sight, as it always was.
    Label16 = control<QLabel>(this, "Label16", QStringLiteral("Folio:"));
    txtFolio = caja(this, "txtFolio", 9);
    // The caption and box are hidden, not left out, so txtFolio still exists for the key routing
    // set below.
    Label16->setEnabled(false);
    Label16->hide();
    txtFolio->hide();

    auto* botones = new QHBoxLayout;
    Command3 = control<QPushButton>(this, "Command3", QStringLiteral("Alt + &J Para Justificar Tu Seleccion"));
    Command2 = control<QPushButton>(this, "Command2", QStringLiteral("Reimprimir Pago Realizado Seleccionado"));
    for (QPushButton* b : {Command3, Command2}) botones->addWidget(b);
    botones->addStretch();
    raiz->addLayout(botones);

    auto* rejillas = new QHBoxLayout;
    // Both grids are read-only, select whole rows and let several rows be selected at once; each
    // frame gets stretch 1, so the two share the width equally.
    const auto rejilla = [this](const char* nombre, const QString& titulo, QBoxLayout* donde) {
        auto* marco = new QGroupBox(titulo, this);
        auto* v = new QVBoxLayout(marco);
        auto* g = control<QTableWidget>(marco, nombre);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::MultiSelection);
        g->verticalHeader()->hide();
        v->addWidget(g);
        donde->addWidget(marco, 1);
        return g;
    };
    grdHistoricoPagos =
        rejilla("grdHistoricoPagos", QStringLiteral("Histórico Detallado de pagos Realizados por el Alumno"), rejillas);
    grdVacacionesvsPagos = rejilla("grdVacacionesvsPagos", QStringLiteral("Pagos SEP vs Pagos Realizados"), rejillas);
    // Stretch 1 gives the grids whatever height the other rows leave.
    raiz->addLayout(rejillas, 1);

    txtdesc = control<QPlainTextEdit>(this, "txtdesc");
    txtdesc->setFixedHeight(60);
    raiz->addWidget(txtdesc);

    auto* g3 = new QGridLayout;
    // Nine characters fit the longest text the validator allows: "-12345.67" is 9; "123456" (six
    // digits before the point) and "1.234" (three decimals) are refused.
    txtAbono = caja(this, "txtAbono", 9);
    // A sign gets through: the payment step refuses an amount below zero.
    txtAbono->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,5}(\\.\\d{0,2})?")), txtAbono));
    Label31 = control<QLabel>(this, "Label31");
    // No limit and no validator: the cash box takes any text.
    txtefec = caja(this, "txtefec", 0);
    lblCambio = control<QLabel>(this, "lblCambio", QStringLiteral("0"));
    // The cash box and change label go to CajaEfectivo together; CalcularCambio is connected to
    // the cash box's changes at the end of the wiring.
    caja_ = new cashier::CajaEfectivo(txtefec, lblCambio);
    g3->addWidget(new QLabel(QStringLiteral("Importe: $.................."), this), 0, 0);
    g3->addWidget(txtAbono, 0, 1);
    g3->addWidget(Label31, 1, 0, 1, 3);
    g3->addWidget(new QLabel(QStringLiteral("EFECTIVO RECIBIDO:"), this), 2, 0);
    g3->addWidget(txtefec, 2, 1);
    g3->addWidget(new QLabel(QStringLiteral("Cambio: $......................."), this), 3, 0);
    g3->addWidget(lblCambio, 3, 1);
    g3->setColumnStretch(2, 1);
    raiz->addLayout(g3);
    // Within a 1024 x 768 screen, its close button and message boxes on it.
    AbrirCentrada(this, QSize(1000, 700));

    // Each edit's keys reach its handler through EnrutarTeclas, the key code passed by reference.
    EnrutarTeclas(txtcred, [this](int& k) { txtcred_KeyPress(k); });
    EnrutarTeclas(txtdesc, [this](int& k) { txtdesc_KeyPress(k); });
    EnrutarTeclas(txtAbono, [this](int& k) { txtAbono_KeyPress(k); });
    EnrutarTeclas(txtefec, [this](int& k) { txtefec_KeyPress(k); });
    EnrutarTeclas(txtFolio, [this](int& k) { txtFolio_KeyPress(k); });
    // textEdited fires only for the user's typing, not for setText, so the window filling the box
    // itself does not run CredencialCambiada.
    connect(txtcred, &QLineEdit::textEdited, this, [this] { CredencialCambiada(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // The true argument makes a click on an area re-run the look-up, not only record the choice.
    connect(areasAlumno_, &QButtonGroup::idClicked, this, [this](int i) { ElegirArea(i, true); });
    // The other tab's options re-run the look-up too: a payment is always
    // spread over the rows of the area it is recorded under.
    connect(areasInterno_, &QButtonGroup::idClicked, this, [this](int i) { ElegirArea(i, true); });
    connect(modos_, &QButtonGroup::idClicked, this, [this](int m) { ElegirModo(m); });
    // textChanged also fires when code sets or clears these boxes, so emptying txtAbono or txtefec
    // from a handler runs txtAbono_Change or CalcularCambio as well.
    connect(txtAbono, &QLineEdit::textChanged, this, [this] { txtAbono_Change(); });
    connect(txtefec, &QLineEdit::textChanged, this, [this] { CalcularCambio(); });
}

}  // namespace kelba::sep
