/*
 * A modal dialog that shows a total to pay and takes the cash received for it. Keys in txtefec and
 * the final check of the amount both go through a CajaEfectivo. An accepted amount is stored and
 * closes the dialog; Cancelar closes it unaccepted, and Esc does nothing. PedirEfectivo shows the
 * dialog and reports acceptance only when both the resp text and the aceptado flag agree.
 */
#include "cashier/Form3.h"

#include "cashier/caja_efectivo.h"
#include "core/money.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "widgets/boton_multilinea.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelba::cashier {

namespace {
// Twips of the layout to pixels (15 twips a pixel at 96 dpi).
QRect twips(int x, int y, int w, int h) { return QRect(x / 15, y / 15, w / 15, h / 15); }

// A fractional size is kept through setPointSizeF.
QFont fuente(const QString& familia, double puntos, bool negrita) {
    QFont f(familia);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}
}  // namespace

Form3::Form3(Money total, QWidget* parent) : QDialog(parent), total_(total) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Efectivo Recibido"));
    // No control box: the dialog is left through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // That makes 380 × 249 pixels.
    setFixedSize(5700 / 15, 3735 / 15);
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(203, 216, 220); }"));

    Label2 = control<QLabel>(this, "Label2", QStringLiteral("Total a Pagar: $...................."));
    Label2->setGeometry(twips(240, 120, 4890, 435));
    Label2->setFont(fuente(QStringLiteral("Liberation Sans"), 14, true));
    Label3 = control<QLabel>(this, "Label3", QStringLiteral("cant"));
    Label3->setFont(fuente(QStringLiteral("Liberation Sans"), 14, true));
    Label3->setStyleSheet(QStringLiteral("color: blue;"));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Spans pixels 226 to 363, over the right end of Label2's dotted line (16 to 342). Right
    // alignment puts the amount over the dots.
    Label3->setGeometry(twips(3400, 120, 2060, 435));
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("INSERTA EL EFECTIVO RECIBIDO"));
    Label1->setGeometry(twips(240, 840, 5175, 375));
    Label1->setFont(fuente(QStringLiteral("Liberation Sans"), 12, true));
    Label1->setStyleSheet(QStringLiteral("color: blue;"));
    Label1->setAlignment(Qt::AlignCenter);
    txtefec = control<QLineEdit>(this, "txtefec");
    txtefec->setGeometry(twips(240, 1200, 5175, 1575));
    txtefec->setFont(fuente(QStringLiteral("Liberation Serif"), 48, true));
    txtefec->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    txtefec->setAlignment(Qt::AlignRight);
    caja_ = new CajaEfectivo(txtefec);
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("&Aceptar"));
    Command1->setGeometry(twips(240, 2880, 1275, 720));
    // Its caption is longer than the button is wide: it shows on two lines.
    Command2 = control<BotonMultilinea>(this, "Command2", QStringLiteral("Cambiar &Semanas a Cobrar"));
    Command2->setGeometry(twips(1605, 2880, 2205, 720));
    Command2->setEnabled(false);
    Command3 = control<QPushButton>(this, "Command3", QStringLiteral("&Cancelar"));
    Command3->setGeometry(twips(3900, 2880, 1515, 720));

    // Form_Load: the total, whole pesos, "0,0.00".
    Label3->setText(formatoImporte(total_.redondeadoAPesos(), QStringLiteral("0,0.00")));
    EnrutarTeclas(txtefec, [this](int& k) { txtefec_KeyPress(k); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    txtefec->setFocus();
}

void Form3::txtefec_KeyPress(int& KeyAscii) {
    // A true result from tecla takes the same path as the Aceptar button.
    if (caja_->tecla(KeyAscii)) AceptarEfectivo();
}

void Form3::Command1_Click() { AceptarEfectivo(); }

void Form3::AceptarEfectivo() {
    // Set before validation. A refused amount returns with the dialog still open and efectivo_ and
    // aceptado_ untouched, which is why PedirEfectivo checks both.
    resp = QStringLiteral("aceptar");
    // Exact amounts: six digits of cash against the whole total.
    const std::optional<Money> efectivo = caja_->aceptar(total_, QStringLiteral("escribe una cantidad"));
    if (!efectivo) return;
    efectivo_ = *efectivo;
    aceptado_ = true;
    accept();
}

void Form3::Command3_Click() {
    resp = QStringLiteral("cancel");
    aceptado_ = false;
    // The base class is called by name, because this class's reject does nothing and would not
    // close the dialog.
    QDialog::reject();
}

// Meaningful only once an amount has been accepted.
Money Form3::cambio() const { return Cambio(efectivo_, total_); }

// QDialog calls reject on Esc, so the empty body keeps the dialog open.
void Form3::reject() {
    // Esc does not leave the dialog: only its own buttons do.
}

RespuestaEfectivo PedirEfectivo(QWidget* padre, Money total) {
    Form3 f(total, padre);
    ui::ShowModal(&f);
    RespuestaEfectivo r;
    r.aceptado = f.resp == QLatin1String("aceptar") && f.aceptado();
    // Filled even on cancel, so the caller should read it only when r.aceptado is true.
    r.efectivo = f.efectivo();
    return r;
}

}  // namespace kelba::cashier
