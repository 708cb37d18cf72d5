/*
 * A dialog where Enter in the credential box reads the student and the count of that student's
 * valid tuition rows for the current week, shows the name, and prints a laboratory pass only when
 * the count is above zero. Each refusal shows a message, empties the box and puts focus back in
 * it. After a pass is sent, the name label is cleared too, so the next credential starts from a
 * blank form.
 */
#include "debtors/frmpaselab.h"

#include "cashier/envio.h"
#include "debtors/pase_laboratorio.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "widgets/credencial.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace kelba::debtors {

frmpaselab::frmpaselab(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Pase Para Laboratorio"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* f = new QFormLayout(this);
    cred = control<QLineEdit>(this, "cred");
    MascaraCredencial(cred);
    f->addRow(QStringLiteral("Credencial"), cred);
    lblnombre = control<QLabel>(this, "lblnombre");
    lblnombre->setMinimumWidth(300);
    f->addRow(QString(), lblnombre);
    // The lambda hands every key code to cred_KeyPress by reference; that method acts only on 13,
    // Enter.
    EnrutarTeclas(cred, [this](int& k) { cred_KeyPress(k); });
}

// The label is left as each caller set it: an unknown credential leaves it blank, while a student
// who is not up to date keeps the name on screen.
void frmpaselab::rechazar(const QString& mensaje) {
    ui::MsgBox(mensaje, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Atención"));
    cred->clear();
    cred->setFocus();
}

void frmpaselab::cred_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    const QString credencial = cred->text().trimmed();
    const Sesion& s = sesion();
    AlumnoPase a;
    // A false result from Proteger ends the handler with the box, label and focus untouched.
    const bool leido = Proteger([&] {
        ConexionDeTrabajo conexion;
        // The current week is a week of its school year's calendar.
        a = LeerAlumnoPase(cnConexion, credencial, s.intAnioCalendario, s.intSemanaActual);
    });
    if (!leido) return;
    if (!a.existe) {
        lblnombre->clear();
        rechazar(QStringLiteral("No se localizó la credencial"));
        return;
    }
    lblnombre->setText(a.nombre);
    if (!a.alCorriente) {
        rechazar(QStringLiteral("No esta al corriente en sus pagos"));
        return;
    }
    // A drawing error is shown and nothing is sent. A false result from EnviarSinGrabar also keeps
    // the credential, so Enter can be pressed again.
    print::Printer p;
    try {
        DibujarPaseLaboratorio(p, credencial, a.nombre, s.datFechaActual, s.intSemanaActual);
    } catch (const std::exception& e) {
        MostrarError(e);
        return;
    }
    if (!cashier::EnviarSinGrabar(QStringLiteral("el pase"), p)) return;
    ui::MsgBox(QStringLiteral("Pase Impreso"));
    cred->clear();
    cred->setFocus();
    lblnombre->clear();
}

}  // namespace kelba::debtors
