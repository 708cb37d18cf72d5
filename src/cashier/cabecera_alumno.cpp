/*
 * Builds the student header on a four-column grid (caption, value, caption, value), creating only
 * the controls its OpcionesCabecera ask for, so the optional members stay null when their option
 * is off. enMarco puts a header inside a window's "Datos" group box and hands it back through its
 * reference argument; mostrarAdelanto and limpiar then work on whatever the constructor made and
 * skip the null members.
 */
#include "cashier/cabecera_alumno.h"

#include "platform/ui/control.h"
#include "widgets/credencial.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::cashier {

// Keeps horario and situacion at their defaults, so the justification header still shows the
// schedule and the weeks, only reworded as weeks instead of tuitions.
OpcionesCabecera OpcionesCabecera::justificacion() {
    OpcionesCabecera o;
    o.busqueda = false;
    o.estatus = false;
    o.colegiaturaVacaciones = false;
    o.ultima = QStringLiteral("Última Semana Registrada:");
    o.pagos = QStringLiteral("Total de Semanas Pagadas:");
    o.adeudo = QStringLiteral("Semanas de Adeudo:");
    o.adelanto = QStringLiteral("Semanas de Adelanto:");
    return o;
}

namespace {
void negrita(QLabel* l) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
}
}  // namespace

CabeceraAlumno::CabeceraAlumno(QWidget* padre, const OpcionesCabecera& o) : QWidget(padre) {
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    txtcred = control<QLineEdit>(this, "txtcred");
    MascaraCredencial(txtcred);
    auto* cred = new QHBoxLayout;
    cred->addWidget(txtcred);
    if (o.busqueda) {
        Command1 = control<QPushButton>(this, "Command1", QStringLiteral("?"));
        cred->addWidget(Command1);
    }
    cred->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Credencial:"), this), 0, 0);
    g->addLayout(cred, 0, 1);

    Label23 = control<QLabel>(this, "Label23");
    negrita(Label23);
    g->addWidget(new QLabel(QStringLiteral("Alumno:"), this), 1, 0);
    g->addWidget(Label23, 1, 1, 1, 3);

    // Label27 is created even without the schedule, so that member is never null; without it the
    // label is only hidden.
    Label27 = control<QLabel>(this, "Label27");
    if (o.horario) {
        g->addWidget(new QLabel(QStringLiteral("Horario:"), this), 2, 0);
        g->addWidget(Label27, 2, 1);
    } else {
        Label27->hide();
    }
    if (o.estatus) {
        Label40 = control<QLabel>(this, "Label40");
        g->addWidget(new QLabel(QStringLiteral("Estatus:"), this), 2, 2);
        g->addWidget(Label40, 2, 3);
    }

    Label26 = control<QLabel>(this, "Label26");
    g->addWidget(new QLabel(QStringLiteral("Colegiatura:    $"), this), 3, 0);
    g->addWidget(Label26, 3, 1);
    if (o.colegiaturaVacaciones) {
        Label26b = control<QLabel>(this, "Label26b");
        g->addWidget(new QLabel(QStringLiteral("Colegiatura Vac:    $"), this), 3, 2);
        g->addWidget(Label26b, 3, 3);
    }

    Label24 = control<QLabel>(this, "Label24");
    Label28 = control<QLabel>(this, "Label28");
    g->addWidget(new QLabel(o.ultima, this), 4, 0);
    g->addWidget(Label24, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha de Registro:"), this), 4, 2);
    g->addWidget(Label28, 4, 3);

    // Label10 and Label41 share the one grid cell (5, 2) through a row layout, and mostrarAdelanto
    // keeps only one of them visible.
    if (o.situacion) {
        Label29 = control<QLabel>(this, "Label29");
        Label10 = control<QLabel>(this, "Label10", o.adeudo);
        Label41 = control<QLabel>(this, "Label41", o.adelanto);
        Label25 = control<QLabel>(this, "Label25");
        negrita(Label25);
        g->addWidget(new QLabel(o.pagos, this), 5, 0);
        g->addWidget(Label29, 5, 1);
        auto* adeudo = new QHBoxLayout;
        adeudo->addWidget(Label10);
        adeudo->addWidget(Label41);
        g->addLayout(adeudo, 5, 2);
        g->addWidget(Label25, 5, 3);
        // Starts on the "owed" caption, so Label41 stays hidden until the window asks for the
        // advance.
        mostrarAdelanto(false);
    }
    // Only the value columns (1 and 3) take the extra width; the caption columns keep their text's
    // size.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

QGroupBox* CabeceraAlumno::enMarco(QWidget* ventana, CabeceraAlumno*& cabecera, const OpcionesCabecera& opciones) {
    auto* marco = control<QGroupBox>(ventana, "Frame1", QStringLiteral("Datos"));
    auto* l = new QVBoxLayout(marco);
    cabecera = new CabeceraAlumno(marco, opciones);
    l->addWidget(cabecera);
    return marco;
}

void CabeceraAlumno::mostrarAdelanto(bool adelanto) {
    // Label10 and Label41 are created together under situacion, so checking Label41 alone covers
    // both; without situacion this does nothing.
    if (!Label41) return;
    Label41->setVisible(adelanto);
    Label10->setVisible(!adelanto);
}

void CabeceraAlumno::limpiar() {
    // Label40, Label29 and Label25 are null when their option is off, hence the check on each.
    for (QLabel* l : {Label23, Label24, Label25, Label27, Label28, Label29, Label40})
        if (l) l->clear();
    for (QLabel* l : {Label26, Label26b})
        if (l) l->setText(QStringLiteral("0.00"));
    mostrarAdelanto(false);
}

}  // namespace kelba::cashier
