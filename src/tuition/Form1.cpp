/*
 * Builds the tuition cashier dialog and binds it to a CajeroColegiatura that holds the screen's
 * state in its field p. The constructor lays out the widgets, hands the cashier callbacks for
 * asking for cash, searching for a student, refreshing and moving focus, then loads it. Every
 * handler keeps the same order: leer copies the editable boxes into p, the cashier method runs,
 * and mostrar writes all of p back onto the widgets. Form_Unload runs the cashier's unload once,
 * whether it is called directly or reached through done.
 */
#include "tuition/Form1.h"

#include "cashier/Form3.h"
#include "cashier/cabecera_alumno.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "students/frmbuskeda.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::tuition {

// Drops the title tag and turns each item tag into a bullet separator. The spaced tag is replaced
// first so no extra space is left behind. For example, "<H 1>Avisos<H 2> Pago<H 2> Baja" becomes
// "Avisos  •  Pago  •  Baja".
QString TextoMarquesina(const QString& marcado) {
    QString t = marcado;
    t.replace(QStringLiteral("<H 1>"), QString());
    t.replace(QStringLiteral("<H 2> "), QStringLiteral("  •  "));
    t.replace(QStringLiteral("<H 2>"), QStringLiteral("  •  "));
    return t.trimmed();
}

namespace {
// Text is only set when it differs. mostrar runs after every key, and setting unchanged text would
// reset the cursor of the box being typed in.
void ponerTexto(QLabel* l, const QString& t) {
    if (l->text() != t) l->setText(t);
}
void ponerTexto(QLineEdit* e, const QString& t) {
    if (e->text() != t) e->setText(t);
}
}  // namespace

Form1::Form1(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cobros de Colegiatura y Abonos V.2017"));
    setModal(true);
    // The widgets must exist before the callbacks, because enfocar reads txtcred and txtsema.
    ConstruirVentana();
    cajero_.ventana = this;
    cajero_.pedirEfectivo = [this](Money total) { return cashier::PedirEfectivo(this, total); };
    cajero_.buscarAlumno = [this] { return students::MostrarBusquedaAlumnos(this); };
    cajero_.refrescar = [this] { mostrar(); };
    cajero_.enfocar = [this](FocoCajero f) {
        QLineEdit* caja = f == FocoCajero::txtcred ? txtcred : txtsema;
        // A box inside a disabled Frame2 reports itself as disabled, so focus is not sent there
        // while charging is closed.
        if (caja->isEnabled()) caja->setFocus();
    };
    // The state is loaded first and then put on screen, so the window opens already showing what
    // Form_Load set.
    cajero_.Form_Load();
    mostrar();
}

void Form1::ConstruirVentana() {
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(203, 216, 220); }"));
    auto* raiz = new QVBoxLayout(this);

    auto* sesion = new QHBoxLayout;
    Label1 = control<QLabel>(this, "Label1");
    Label2 = control<QLabel>(this, "Label2");
    Label3 = control<QLabel>(this, "Label3");
    Label46 = control<QLabel>(this, "Label46");
    sesion->addWidget(new QLabel(QStringLiteral("Usuario:"), this));
    sesion->addWidget(Label1);
    sesion->addSpacing(12);
    sesion->addWidget(new QLabel(QStringLiteral("Fecha:"), this));
    sesion->addWidget(Label2);
    sesion->addSpacing(12);
    sesion->addWidget(new QLabel(QStringLiteral("Semana:"), this));
    sesion->addWidget(Label3);
    sesion->addSpacing(12);
    sesion->addWidget(new QLabel(QStringLiteral("Mes:"), this));
    sesion->addWidget(Label46);
    sesion->addStretch();
    raiz->addLayout(sesion);

    // The student header is the cashier kit's.
    Frame1 = cashier::CabeceraAlumno::enMarco(this, cabecera);
    txtcred = cabecera->txtcred;
    Command1 = cabecera->Command1;
    Label23 = cabecera->Label23;
    Label27 = cabecera->Label27;
    Label40 = cabecera->Label40;
    Label26 = cabecera->Label26;
    Label26b = cabecera->Label26b;
    Label24 = cabecera->Label24;
    Label28 = cabecera->Label28;
    Label29 = cabecera->Label29;
    Label10 = cabecera->Label10;
    Label41 = cabecera->Label41;
    Label25 = cabecera->Label25;
    raiz->addWidget(Frame1);

    Frame2 = control<QGroupBox>(this, "Frame2", QStringLiteral("Movimiento"));
    auto* g2 = new QGridLayout(Frame2);
    chkvac = control<QCheckBox>(Frame2, "chkvac", QStringLiteral("Abono a Vacaciones"));
    Check1 = control<QCheckBox>(Frame2, "Check1", QStringLiteral("Abono a Colegiatura"));
    txtsema = control<QLineEdit>(Frame2, "txtsema");
    // The number of weeks has at most two digits.
    txtsema->setMaxLength(2);
    txtsema->setFixedWidth(60);
    Command3 = control<QPushButton>(Frame2, "Command3", QStringLiteral("▲"));
    Command4 = control<QPushButton>(Frame2, "Command4", QStringLiteral("▼"));
    Command2 = control<QPushButton>(Frame2, "Command2", QStringLiteral("Cobrar"));
    Label30 = control<QLabel>(Frame2, "Label30");
    Label30->setWordWrap(true);
    Label32 = control<QLabel>(Frame2, "Label32");
    Label33 = control<QLabel>(Frame2, "Label33");
    Label34 = control<QLabel>(Frame2, "Label34");
    Label42 = control<QLabel>(Frame2, "Label42");
    Label35 = control<QLabel>(Frame2, "Label35");
    Label31 = control<QLabel>(Frame2, "Label31");
    Label31->setWordWrap(true);
    maraviso = control<QLabel>(Frame2, "maraviso");
    maraviso->setWordWrap(true);
    maraviso->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
    auto* semanas = new QHBoxLayout;
    semanas->addWidget(new QLabel(QStringLiteral("Semanas a Cobrar:"), Frame2));
    semanas->addWidget(txtsema);
    semanas->addWidget(Command3);
    semanas->addWidget(Command4);
    semanas->addWidget(Command2);
    semanas->addStretch();
    g2->addWidget(chkvac, 0, 0);
    g2->addWidget(Check1, 0, 1);
    g2->addLayout(semanas, 1, 0, 1, 4);
    g2->addWidget(new QLabel(QStringLiteral("Detalles:"), Frame2), 2, 0);
    g2->addWidget(Label30, 2, 1, 1, 3);
    g2->addWidget(new QLabel(QStringLiteral("Importe:"), Frame2), 3, 0);
    g2->addWidget(Label32, 3, 1);
    g2->addWidget(new QLabel(QStringLiteral("I.V.A."), Frame2), 3, 2);
    g2->addWidget(Label33, 3, 3);
    g2->addWidget(new QLabel(QStringLiteral("Total a Pagar:"), Frame2), 4, 0);
    g2->addWidget(Label34, 4, 1);
    g2->addWidget(new QLabel(QStringLiteral("Efectivo Recibido:"), Frame2), 4, 2);
    g2->addWidget(Label42, 4, 3);
    g2->addWidget(new QLabel(QStringLiteral("Cambio:"), Frame2), 5, 2);
    g2->addWidget(Label35, 5, 3);
    g2->addWidget(new QLabel(QStringLiteral("Importe con Letra:"), Frame2), 6, 0);
    g2->addWidget(Label31, 6, 1, 1, 3);
    g2->addWidget(maraviso, 7, 0, 1, 4);
    // The value columns take the spare width and the caption columns keep their natural size.
    g2->setColumnStretch(1, 1);
    g2->setColumnStretch(3, 1);
    raiz->addWidget(Frame2);

    PVMarquee1 = control<QLabel>(this, "PVMarquee1");
    PVMarquee1->setWordWrap(true);
    PVMarquee1->setStyleSheet(QStringLiteral("color: rgb(0, 0, 160);"));
    raiz->addWidget(PVMarquee1);
    auto* pie = new QHBoxLayout;
    lbltmp = control<QLabel>(this, "lbltmp");
    pie->addStretch();
    pie->addWidget(new QLabel(QStringLiteral("Total cobrado: $"), this));
    pie->addWidget(lbltmp);
    raiz->addLayout(pie);
    resize(760, 560);

    // Keys pass through an int reference, so the cashier can change or cancel the key it is given.
    EnrutarTeclas(txtcred, [this](int& k) { txtcred_KeyPress(k); });
    EnrutarTeclas(txtsema, [this](int& k) { txtsema_KeyPress(k); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    // clicked fires only on a user's click, not when mostrar calls setChecked. chkvac has no
    // handler: its state only travels through leer.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
}

void Form1::leer() {
    // Only these three values are copied, since they are the ones the user can change.
    cajero_.p.txtcred = txtcred->text();
    cajero_.p.txtsema = txtsema->text();
    cajero_.p.chkvac = chkvac->isChecked();
}

void Form1::mostrar() {
    const PantallaCajero& p = cajero_.p;
    ponerTexto(txtcred, p.txtcred);
    ponerTexto(txtsema, p.txtsema);
    // The check box is set only when it differs, so mostrar never overrides a tick that already
    // matches.
    if (chkvac->isChecked() != p.chkvac) chkvac->setChecked(p.chkvac);
    ponerTexto(Label1, p.Label1);
    ponerTexto(Label2, p.Label2);
    ponerTexto(Label3, p.Label3);
    ponerTexto(Label46, p.Label46);
    // Exactly one of the week and month labels is blue at any time, depending on semanaResaltada.
    Label3->setStyleSheet(p.semanaResaltada ? QStringLiteral("color: blue;") : QStringLiteral("color: black;"));
    Label46->setStyleSheet(p.semanaResaltada ? QStringLiteral("color: black;") : QStringLiteral("color: blue;"));
    // The pointers refer into the cashier's p, which stays alive for the whole loop.
    const QList<QPair<QLabel*, const QString*>> etiquetas{
        {Label23, &p.Label23}, {Label24, &p.Label24}, {Label25, &p.Label25}, {Label26, &p.Label26},
        {Label26b, &p.Label26b}, {Label27, &p.Label27}, {Label28, &p.Label28}, {Label29, &p.Label29},
        {Label40, &p.Label40}, {Label30, &p.Label30}, {Label31, &p.Label31}, {Label32, &p.Label32},
        {Label33, &p.Label33}, {Label34, &p.Label34}, {Label42, &p.Label42}, {Label35, &p.Label35},
        {lbltmp, &p.lbltmp}};
    for (const auto& [l, t] : etiquetas) ponerTexto(l, *t);
    // "Colegiaturas de Adelanto:" covers "Colegiaturas de Adeudo:".
    cabecera->mostrarAdelanto(p.Label41);
    ponerTexto(maraviso, TextoMarquesina(p.maraviso));
    ponerTexto(PVMarquee1, TextoMarquesina(p.PVMarquee1));
    // Disabling the frame disables every control inside it, including the weeks box and the Cobrar
    // button.
    Frame2->setEnabled(p.Frame2);
}

void Form1::txtcred_KeyPress(int& KeyAscii) {
    leer();
    cajero_.txtcred_KeyPress(KeyAscii);
    mostrar();
}

void Form1::txtsema_KeyPress(int& KeyAscii) {
    leer();
    cajero_.txtsema_KeyPress(KeyAscii);
    mostrar();
}

void Form1::buscar(const QString& credencial) {
    leer();
    cajero_.buscar(credencial);
    mostrar();
}

// The cashier is not run here: only the tick is stored, after the boxes have been read, and then
// shown.
void Form1::marcarVacaciones(bool marcada) {
    leer();
    cajero_.p.chkvac = marcada;
    mostrar();
}

void Form1::cobrarSemanas(int semanas) {
    leer();
    cajero_.cobrarSemanas(semanas);
    mostrar();
}

void Form1::Command1_Click() {
    leer();
    cajero_.Command1_Click();
    mostrar();
}

void Form1::Command2_Click() {
    leer();
    cajero_.Command2_Click();
    mostrar();
}

void Form1::Command3_Click() {
    leer();
    cajero_.Command3_Click();
    mostrar();
}

void Form1::Command4_Click() {
    leer();
    cajero_.Command4_Click();
    mostrar();
}

void Form1::Check1_Click() {
    leer();
    cajero_.Check1_Click();
    mostrar();
}

void Form1::Form_Unload() {
    // The guard makes a second call, such as done after an explicit unload, do nothing.
    if (descargada_) return;
    descargada_ = true;
    cajero_.Form_Unload();
}

// Accept, reject and Escape all pass through done, so closing the dialog in any of these ways also
// runs the unload.
void Form1::done(int r) {
    Form_Unload();
    QDialog::done(r);
}

}  // namespace kelba::tuition
