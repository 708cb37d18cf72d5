/*
 * Changes a student's weekly tuition and vacation-week tuition. Enter in the credential box looks
 * the student up and shows the name and both current amounts. The credential found is kept in
 * credencialEncontrada, and the save writes to that student, not to whatever the box holds by
 * then. The save checks permission, that a student was found and that both new amounts parse. It
 * then writes through CambiarColegiatura and, on success, clears the window for the next student.
 */
#include "lifecycle/frmCambioColeg.h"

#include "cashier/efectivo.h"
#include "lifecycle/ventana_caja_credencial.h"
#include "lifecycle/ventana_consulta_alumno.h"
#include "lifecycle/correcciones.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/sesion.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::lifecycle {

namespace {
// A NULL column shows as blank rather than as 0.00.
QString importe(const db::Recordset& r, const char* columna) {
    const QString c = QString::fromLatin1(columna);
    return r.isNull(c) ? QString() : formatoImporte(r.centavos(c), QStringLiteral("0.00"));
}
}  // namespace

frmCambioColeg::frmCambioColeg(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cambio de Colegiatura"));
    cred = cajaCredencial(this, "cred");
    lblnombre = control<QLabel>(this, "lblnombre");
    lblColeg = control<QLabel>(this, "lblColeg");
    txtColeg = control<QLineEdit>(this, "txtColeg");
    lblColegVac = control<QLabel>(this, "lblColegVac");
    txtColegVac = control<QLineEdit>(this, "txtColegVac");
    cmdgrabar = control<QPushButton>(this, "cmdgrabar", QStringLiteral("Guardar Cambio"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Credencial"), cred);
    form->addRow(QString(), lblnombre);
    form->addRow(QStringLiteral("Colegiatura Actual:"), lblColeg);
    form->addRow(QStringLiteral("Colegiatura Nueva:"), txtColeg);
    form->addRow(QStringLiteral("Coleg Vac Actual:"), lblColegVac);
    form->addRow(QStringLiteral("Coleg Vac Nueva:"), txtColegVac);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(cmdgrabar);
    EnrutarTeclas(cred, [this](int& k) { Proteger([&] { cred_KeyPress(k); }); });
    connect(cmdgrabar, &QPushButton::clicked, this, [this] { Proteger([this] { cmdgrabar_Click(); }); });
}

// The found credential is emptied along with the labels, so after a failed lookup the save has no
// student to write to. The boxes of new amounts are left as typed.
void frmCambioColeg::olvidarAlumno() {
    credencialEncontrada.clear();
    for (QLabel* l : {lblnombre, lblColeg, lblColegVac}) l->clear();
}

void frmCambioColeg::cred_KeyPress(int& KeyAscii) {
    // Only Enter (13) starts a lookup, and the lookup forgets the previous student before it runs.
    if (KeyAscii != 13) return;
    olvidarAlumno();
    const std::optional<AlumnoConsultado> a = ConsultarAlumno(cred, QStringLiteral("ac.bdscom, ac.bdCole, ac.bdcolevac"));
    if (!a) return;
    credencialEncontrada = a->credencial;
    lblnombre->setText(a->nombre);
    lblColeg->setText(importe(a->fila, "bdCole"));
    lblColegVac->setText(importe(a->fila, "bdcolevac"));
}

void frmCambioColeg::cmdgrabar_Click() {
    if (!PuedeCambiarColegiatura(estacionActual())) return MostrarSinPermiso();
    if (credencialEncontrada.isEmpty()) return MostrarSinAlumno();
    // An empty box is 0, as the window always took it.
    const auto importe = [](const QLineEdit* caja) {
        return cashier::ImporteTecleado(caja->text(), cashier::Captura::Importe, cashier::Vacio::Cero);
    };
    const std::optional<Money> coleg = importe(txtColeg);
    const std::optional<Money> colegVac = importe(txtColegVac);
    if (!coleg || !colegVac) {
        // When both amounts are bad, the tuition box is the one named and focused.
        QLineEdit* mala = coleg ? txtColegVac : txtColeg;
        ui::MsgBox(QStringLiteral("\"%1\" no es un importe válido; no se grabó nada.").arg(mala->text().trimmed()),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Importe no válido"));
        mala->setFocus();
        return;
    }
    // The inner block ends the CerrarConexionAlSalir guard before any message box is shown.
    int n = 0;
    {
        AbrirConexion();
        CerrarConexionAlSalir cerrar;
        n = CambiarColegiatura(cnConexion, credencialEncontrada, *coleg, *colegVac, estacionActual());
    }
    // A change of zero rows is reported as the student lying outside the operator's campus.
    if (n == 0) return MostrarFueraDePlantel(credencialEncontrada);
    ui::MsgBox(QStringLiteral("Alumno actualizado correctamente"));
    olvidarAlumno();
    cred->clear();
    txtColeg->clear();
    txtColegVac->clear();
    cred->setFocus();
}

}  // namespace kelba::lifecycle
