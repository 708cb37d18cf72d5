/*
 * Builds the "Cortes" dialog: a date picker and a "Ver Reporte" button side by side, with the
 * dialog's size fixed to fit them. The picker starts on the session's working date. Each click
 * runs the studio daily cut for the picked day.
 */
#include "studio/Form4.h"

#include "platform/ui/control.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/sesion.h"
#include "studio/corte_diario.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>

namespace kelba::studio {

Form4::Form4(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cortes"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    DTPicker1 = control<QDateEdit>(this, "DTPicker1");
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte"));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    auto* l = new QHBoxLayout(this);
    l->addWidget(DTPicker1);
    l->addWidget(Command1);
    // Set after both controls are in the layout, so sizeHint already covers them.
    setFixedSize(sizeHint());
    // Called last, once DTPicker1 exists, because the load sets its date.
    Form_Load();
}

void Form4::Form_Load() {
    DTPicker1->setDate(sesion().datFechaActual);
    int turno = 0, tipo = 0;
    TurnoYTipoFolio(turno, tipo);
}

void Form4::Command1_Click() {
    Proteger([&] { studio::CorteDiarioEstudio(this, DTPicker1->date()); });
}

}  // namespace kelba::studio
