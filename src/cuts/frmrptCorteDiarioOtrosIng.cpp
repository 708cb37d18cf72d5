#include "cuts/frmrptCorteDiarioOtrosIng.h"

#include "cuts/cortes.h"
#include "platform/ui/control.h"
#include "session/dataaccess.h"
#include "session/sesion.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelba::cuts {

frmrptCorteDiarioOtrosIng::frmrptCorteDiarioOtrosIng(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Corte Diario Otros Ingresos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Frame1 = control<QGroupBox>(this, "Frame1", QStringLiteral("Turno"));
    Option3 = control<QRadioButton>(Frame1, "Option3", QStringLiteral("Todos"));
    Option2 = control<QRadioButton>(Frame1, "Option2", QStringLiteral("Vespertino"));
    Option1 = control<QRadioButton>(Frame1, "Option1", QStringLiteral("Matutino"));
    DTPicker1 = control<QDateEdit>(this, "DTPicker1");
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte"));

    auto* turnos = new QVBoxLayout(Frame1);
    turnos->addWidget(Option1);
    turnos->addWidget(Option2);
    turnos->addWidget(Option3);
    auto* l = new QVBoxLayout(this);
    l->addWidget(DTPicker1);
    l->addWidget(Frame1);
    l->addWidget(Command1);
    setTabOrder(Option3, Option2);
    setTabOrder(Option2, Option1);
    setTabOrder(Option1, DTPicker1);
    setTabOrder(DTPicker1, Command1);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Form_Load();
}

void frmrptCorteDiarioOtrosIng::Form_Load() {
    DTPicker1->setDate(sesion().datFechaActual);
    Option3->setChecked(true);
    Option3->setFocus();
}

void frmrptCorteDiarioOtrosIng::Command1_Click() {
    const cuts::TurnoCorte turno = Option1->isChecked()   ? cuts::TurnoCorte::Matutino
                                   : Option2->isChecked() ? cuts::TurnoCorte::Vespertino
                                                          : cuts::TurnoCorte::Todos;
    // The date is read from the picker when the cut runs, not when the dialog opened.
    Proteger([&] { cuts::CorteDiarioOtrosIngresos(this, DTPicker1->date(), turno); });
}

}  // namespace kelba::cuts
