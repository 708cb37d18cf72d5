/*
 * A modal, fixed-size dialog that shows one student's beauty grade cardex from a credential. Enter
 * in the box, the "Ver Reporte" button and an outside caller all go through buscar, which puts the
 * credential in the box and looks up its trimmed text. MostrarCardex reads the cardex data inside
 * Proteger. It warns and stops on an unknown credential or a student of another career, and warns
 * without stopping when the calendar lacks his enrolment week. It then launches the report and
 * restores the connection to the state it was found in.
 */
#include "cardex/frmrptcardexcalifica.h"

#include "cardex/cardex_belleza.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/calendario.h"
#include "session/dataaccess.h"
#include "students/frmbuskeda.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelba::cardex {

frmrptcardexcalifica::frmrptcardexcalifica(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cardex de Calificaciones"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label1 = control<QLabel>(this, "Label1", QStringLiteral("Credencial :"));
    // A box without a mask: every key reaches it, and the look-up answers
    // for a credential that is not one.
    txtcred = control<QLineEdit>(this, "txtcred");
    cmdBuscarAlum = control<QPushButton>(this, "cmdBuscarAlum", QStringLiteral("&?"));
    cmdBuscarAlum->setToolTip(QStringLiteral("Buscar Alumno..."));
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte"));

    auto* fila = new QHBoxLayout(this);
    fila->addWidget(Label1);
    fila->addWidget(txtcred);
    fila->addWidget(cmdBuscarAlum);
    fila->addWidget(Command1);
    fila->setSizeConstraint(QLayout::SetFixedSize);

    EnrutarTeclas(txtcred, [this](int& k) { txtcred_KeyPress(k); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdBuscarAlum, &QPushButton::clicked, this, [this] { cmdBuscarAlum_Click(); });
}

void frmrptcardexcalifica::txtcred_KeyPress(int& KeyAscii) {
    // Only Enter acts. Any other key is left in KeyAscii unchanged.
    if (KeyAscii == 13) buscar(txtcred->text());
}

void frmrptcardexcalifica::buscar(const QString& credencial) {
    // What the box shows is what is looked up.
    if (txtcred->text() != credencial) txtcred->setText(credencial);
    MostrarCardex(txtcred->text().trimmed());
}

void frmrptcardexcalifica::Command1_Click() { buscar(txtcred->text()); }

void frmrptcardexcalifica::cmdBuscarAlum_Click() {
    // A chosen student only fills the box; Enter or "Ver Reporte" must still follow. A cancelled
    // search leaves the box as it was, and focus returns to it either way.
    if (const std::optional<QString> elegida = students::MostrarBusquedaAlumnos(this)) txtcred->setText(*elegida);
    txtcred->setFocus();
}

void frmrptcardexcalifica::MostrarCardex(const QString& credencial) {
    // The connection as found: a console that keeps it open keeps it.
    const bool abierta = cnConexion.isOpen();
    Proteger([&] {
        AbrirConexion();
        const std::optional<DatosCardexBelleza> d =
            credencial.isEmpty() ? std::nullopt : LeerCardexBelleza(cnConexion, credencial);
        if (!d) {
            ui::MsgBox(kCredencialInexistente, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("aviso"));
            txtcred->clear();
            txtcred->setFocus();
            return;
        }
        // The box is not cleared here, since the credential does exist.
        if (d->deOtraCarrera) {
            // An empty beauty cardex would read as a student without grades.
            ui::MsgBox(AvisoOtraCarrera(d->credencial, d->carrera), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("aviso"));
            txtcred->setFocus();
            return;
        }
        const SemanaInscripcion s = SemanaDeInscripcion(cnConexion, d->fechaAlta);
        if (s.faltante)
            ui::MsgBox(CalendarioFaltante(*s.faltante).texto(), ui::Buttons::Ok, ui::Icon::Exclamation,
                       QStringLiteral("Atención"));
        // Reached even after the calendar warning above.
        LanzarCardexBelleza(this, *d, s.si);
    });
    // Also runs after the early returns, because those leave only the lambda.
    if (!abierta) CerrarConexion();
}

}  // namespace kelba::cardex
