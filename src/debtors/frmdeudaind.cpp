/*
 * The "Deuda Individual" dialog. Enter in the credential box looks the student up through its
 * DeudaIndividual, and the labels and owed-week list are refilled from what that object holds.
 * "Vista Previa" prints deudai.rpt with the parameters of that same lookup, so the window and
 * report show one lookup's figures.
 */
#include "debtors/frmdeudaind.h"

#include "debtors/estado_cuenta.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "widgets/credencial.h"
#include "widgets/lanzador.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::debtors {

frmdeudaind::frmdeudaind(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Deuda Individual"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* f = new QFormLayout;
    txtcred = control<QLineEdit>(this, "txtcred");
    MascaraCredencial(txtcred);
    f->addRow(QStringLiteral("Credencial :"), txtcred);
    // Each result label gets the same minimum width and its own row in the form, in the order the
    // statement lists them.
    auto etiqueta = [&](const char* nombre, const QString& titulo) {
        auto* l = control<QLabel>(this, nombre);
        l->setMinimumWidth(260);
        f->addRow(titulo, l);
        return l;
    };
    lblnombre = etiqueta("lblnombre", QStringLiteral("Nombre     :"));
    lblhora = etiqueta("lblhora", QStringLiteral("Horario     :"));
    lblprof = etiqueta("lblprof", QStringLiteral("Profesor    :"));
    lblcarrera = etiqueta("lblcarrera", QStringLiteral("Carrera     :"));
    lblColeg = etiqueta("lblColeg", QStringLiteral("Colegiatura :"));
    lblsempag = etiqueta("lblsempag", QStringLiteral("Sem. Pagadas :"));
    lblultsempag = etiqueta("lblultsempag", QStringLiteral("Ult. Sem. Pag. :"));
    lbljustifi = etiqueta("lbljustifi", QStringLiteral("Sem Justificadas :"));
    lbltotpen = control<QLabel>(this, "lbltotpen");
    lbltotpen->setMinimumWidth(60);
    lbltotpen->setAlignment(Qt::AlignCenter);
    // The count of owed weeks is followed by its unit.
    auto* pendientes = new QHBoxLayout;
    pendientes->addWidget(lbltotpen);
    pendientes->addWidget(new QLabel(QStringLiteral("Sem."), this));
    pendientes->addStretch();
    f->addRow(QStringLiteral("Sem. Pendientes :"), pendientes);
    // The owed-week list sits under the count with no caption. It is read-only with a permanent
    // scroll bar, because a long debt runs past its fixed height.
    txtsempend = control<QPlainTextEdit>(this, "txtsempend");
    txtsempend->setReadOnly(true);
    txtsempend->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtsempend->setFixedHeight(70);
    f->addRow(QString(), txtsempend);
    lblAdeudo = etiqueta("lblAdeudo", QStringLiteral("Adeudo :"));
    btnver = control<QPushButton>(this, "btnver", QStringLiteral("&Vista Previa"));
    auto* l = new QVBoxLayout(this);
    l->addLayout(f);
    l->addWidget(btnver, 0, Qt::AlignRight);
    // Enter in the credential box starts the lookup; the key code reaches txtcred_KeyPress as an
    // int.
    EnrutarTeclas(txtcred, [this](int& k) { txtcred_KeyPress(k); });
    connect(btnver, &QPushButton::clicked, this, [this] { btnver_Click(); });
}

void frmdeudaind::txtcred_KeyPress(int& KeyAscii) {
    // Only Enter (13) triggers a lookup; other keys do nothing here.
    if (KeyAscii != 13) return;
    // Nothing of the student shown before survives a new lookup.
    deuda_.limpiar();
    mostrar();
    const Sesion& s = sesion();
    try {
        ConexionDeTrabajo conexion;
        // The first refresh has already blanked the labels, so returning here without a connection
        // leaves nothing stale on screen.
        if (!cnConexion.isOpen()) return;
        deuda_.consultar(cnConexion, txtcred->text(), s.intSemanaActual, s.intAnioCalendario);
    } catch (const DeudaIncompleta& e) {
        ui::MsgBox(e.texto(), ui::Buttons::Ok, ui::Icon::Exclamation);
    } catch (const std::exception& e) {
        MostrarError(e);
    }
    mostrar();
}

void frmdeudaind::mostrar() {
    const TextosEstadoCuenta t = deuda_.textos();
    const QList<QPair<QLabel*, const QString*>> etiquetas{
        {lblnombre, &t.nombre},       {lblhora, &t.horario},          {lblprof, &t.profesor},
        {lblcarrera, &t.carrera},     {lblColeg, &t.colegiatura},     {lblsempag, &t.semanasPagadas},
        {lblultsempag, &t.ultimaSemanaPagada}, {lbljustifi, &t.justificadas}, {lbltotpen, &t.totalPendientes},
        {lblAdeudo, &t.adeudo}};
    // The pointers point into t, which outlives the loop.
    for (const auto& [l, texto] : etiquetas) l->setText(*texto);
    txtsempend->setPlainText(t.pendientes);
}

void frmdeudaind::btnver_Click() {
    Proteger([this] {
        // Before any lookup every parameter text is empty; only the campus comes from the session.
        LanzadorReporte l(this);
        l.AbrirReporte(QStringLiteral("deudai.rpt"));
        l.ConectarReporte();
        // What was looked up, never the boxes as they are now.
        for (const auto& [nombre, valor] : deuda_.parametros(sesion().intPlantel)) l.AsignarParametro(nombre, valor);
        l.MostrarReporte(QStringLiteral("DEUDOR INDIVIDUAL"));
    });
}

}  // namespace kelba::debtors
