/*
 * Runs the older student-maintenance pass in a dialog that starts the pass as it loads and closes
 * itself when the pass ends. AbrirMantenimientoAnterior creates the window and calls Form_Load.
 * Form_Load opens the connection, reads the previous state for the session's date and week, sizes
 * the progress bar to the student count and calls Command2_Click directly. Command2_Click runs the
 * pass, reports any failure and closes the window with done(). The debtors opener is a
 * process-wide callable that Command3_Click calls only once something has registered it.
 */
#include "lifecycle/frmmantenimiento.h"

#include "platform/ui/ui.h"
#include "session/sesion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::lifecycle {

namespace {
// Kept as a function-local static so it exists before any registration; it stays empty until
// setAbrirDeudoresComputacion fills it, and a later registration replaces the earlier one.
std::function<void(QWidget*)>& abrirDeudores() {
    static std::function<void(QWidget*)> f;
    return f;
}
}  // namespace

void setAbrirDeudoresComputacion(std::function<void(QWidget* parent)> abrir) { abrirDeudores() = std::move(abrir); }

frmmantenimiento::frmmantenimiento(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Mantenimiento de Alumnos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* titulo = new QLabel(QStringLiteral("Mantenimiento de alumnos"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    Label4 = control<QLabel>(this, "Label4", QStringLiteral("0"));
    palumnos = control<QProgressBar>(this, "palumnos");
    // A range of 0 to 1 shows an empty bar until Form_Load sizes it.
    palumnos->setRange(0, 1);
    palumnos->setValue(0);
    Command2 = control<QPushButton>(this, "Command2", QStringLiteral("Iniciar >>>>>>>>>"));
    Command3 = control<QPushButton>(this, "Command3", QStringLiteral("Consultar Deudores"));
    // Hidden and disabled until a pass has finished, so debtors cannot be consulted before there
    // is a result.
    Command3->setVisible(false);
    Command3->setEnabled(false);
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Cerrar Ventana"));

    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel(QStringLiteral("Total:"), this));
    total->addWidget(Label4);
    total->addWidget(new QLabel(QStringLiteral("Alumnos"), this));
    total->addStretch();
    auto* botones = new QHBoxLayout;
    botones->addWidget(Command2);
    botones->addWidget(Command3);
    botones->addWidget(Command1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(titulo);
    lay->addLayout(total);
    lay->addWidget(palumnos);
    lay->addLayout(botones);

    connect(Command2, &QPushButton::clicked, this, [this] { Proteger([this] { Command2_Click(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { Proteger([this] { Command3_Click(); }); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmmantenimiento::Form_Load() {
    AbrirConexion();
    if (!cnConexion.isOpen()) {
        done(QDialog::Rejected);
        return;
    }
    const Sesion& s = sesion();
    // Proteger gives false when the read fails, and the window is then rejected without running
    // the pass.
    if (!Proteger([&] { estado = LeerEstadoAnterior(cnConexion, s.datFechaActual, s.intSemanaActual); })) {
        done(QDialog::Rejected);
        return;
    }
    Label4->setText(QString::number(estado.alumnos.size()));
    // At least 1 keeps the range off 0..0, which QProgressBar shows as a busy indicator: with no
    // students the bar reads 0 of 1.
    palumnos->setRange(0, std::max<qsizetype>(1, estado.alumnos.size()));
    palumnos->setValue(0);
    // Called directly rather than through Proteger, so an exception raised here reaches
    // AbrirMantenimientoAnterior, which deletes the window and rethrows.
    Command2_Click();
}

void frmmantenimiento::Command2_Click() {
    Command2->setEnabled(false);
    Command1->setEnabled(false);
    AbrirConexion();
    // The session's calendar year is where the search starts; it stays as it is.
    resultado = CorrerMantenimientoAnterior(cnConexion, estado, sesion().intAnioCalendario,
                                              [this](const ProgresoMantenimiento& p) {
                                                  // Clamped to the maximum: a report of 250 students
                                                  // done against a maximum of 200 shows 200. The
                                                  // repaint is skipped while the window is still
                                                  // hidden during loading.
                                                  palumnos->setValue(std::min(p.alumnosHechos, palumnos->maximum()));
                                                  if (isVisible()) palumnos->repaint();
                                              });
    estado.alumnos.clear();
    Command1->setEnabled(true);
    Command3->setVisible(true);
    Command3->setEnabled(true);
    if (!resultado.completo())
        ui::MsgBox(resultado.textoFallas(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Mantenimiento incompleto"));
    done(QDialog::Rejected);
}

void frmmantenimiento::Command3_Click() {
    // The parent is read before done(), so the debtors window opens under the same parent once
    // this one has closed.
    QWidget* padre = parentWidget();
    done(QDialog::Rejected);
    if (abrirDeudores()) abrirDeudores()(padre);
}

void frmmantenimiento::Command1_Click() { done(QDialog::Rejected); }

void AbrirMantenimientoAnterior(QWidget* parent) {
    // Loading runs the whole pass before the window is seen, and the pass
    // closes it: the operator never sees a window at work he cannot close.
    auto* w = new frmmantenimiento(parent);
    // No caller keeps the pointer: with this attribute set, the window's own done() at the end of
    // the pass disposes of it.
    w->setAttribute(Qt::WA_DeleteOnClose);
    try {
        w->Form_Load();
    } catch (...) {
        // A throw from Form_Load means that done() has not disposed of the window, so it is
        // deleted here before the exception goes on.
        delete w;
        throw;
    }
}

}  // namespace kelba::lifecycle
