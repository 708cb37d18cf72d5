/*
 * Builds a dialog that exports yearly presentados figures to a workbook. It takes the start from
 * an editable box filled with annual start names, the role from the two role buttons and the
 * grouping from the three in Frame1. The start text is passed trimmed, whether chosen or typed,
 * and is not checked against the list.
 */
#include "groups/frmrptpresenAsesores.h"

#include "groups/ventana_comun.h"
#include "platform/ui/control.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelba::groups {

frmrptpresenAsesores::frmrptpresenAsesores(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reporte de Presentados x Asesor o X Coordinador"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("SELECCIONA EL INICIO QUE DESEAS CONSULTAR"));
    cboinicio = CajaEditable(this, "cboinicio");
    Label2 = control<QLabel>(this, "Label2", QStringLiteral("SELECCIONA SI DESEAS POR COORDINADOR O ASESOR"));
    // The role buttons get their own parent widget so that, as auto-exclusive radio buttons, they
    // form a group apart from the grouping buttons in Frame1.
    auto* roles = new QWidget(this);
    Option5 = control<QRadioButton>(roles, "Option5", QStringLiteral("Asesor"));
    Option6 = control<QRadioButton>(roles, "Option6", QStringLiteral("Coordinador"));
    // Asesor and "Por Carrera y Plantel" are selected by default.
    Option5->setChecked(true);
    auto* filaRoles = new QHBoxLayout(roles);
    filaRoles->setContentsMargins(0, 0, 0, 0);
    filaRoles->addWidget(Option5);
    filaRoles->addWidget(Option6);
    filaRoles->addStretch();
    Frame1 = control<QGroupBox>(this, "Frame1", QStringLiteral("Agrupados por:"));
    Option1 = control<QRadioButton>(Frame1, "Option1", QStringLiteral("Por Carrera y Plantel"));
    Option2 = control<QRadioButton>(Frame1, "Option2", QStringLiteral("3 Carreras Global"));
    Option3 = control<QRadioButton>(Frame1, "Option3", QStringLiteral("3 Carreras x Plantel"));
    Option1->setChecked(true);
    auto* grupos = new QVBoxLayout(Frame1);
    grupos->addWidget(Option1);
    grupos->addWidget(Option2);
    grupos->addWidget(Option3);
    Command2 = control<QPushButton>(this, "Command2", QStringLiteral("Exportar a Excel Datos"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(cboinicio);
    lay->addWidget(Label2);
    lay->addWidget(roles);
    lay->addWidget(Frame1);
    lay->addWidget(Command2);

    connect(Command2, &QPushButton::clicked, this, [this] { Intentar([this] { Command2_Click(); }); });
    Intentar([this] { Form_Load(); });
}

void frmrptpresenAsesores::Form_Load() {
    ConexionDeTrabajo conexion;
    // The box is filled with the annual start names read through the working connection.
    LlenarCaja(cboinicio, IniciosAnuales(cnConexion));
}

AgrupacionAnual frmrptpresenAsesores::agrupacion() const {
    if (Option2->isChecked()) return AgrupacionAnual::TresCarreras;
    if (Option3->isChecked()) return AgrupacionAnual::TresCarrerasYPlantel;
    // Option1, or no option at all, gives the grouping by career and campus.
    return AgrupacionAnual::XCarreraYPlantel;
}

// Any state other than Coordinador checked counts as Asesor.
RolAnual frmrptpresenAsesores::rol() const { return Option6->isChecked() ? RolAnual::Coordinador : RolAnual::Asesor; }

void frmrptpresenAsesores::Command2_Click() {
    // The export step is built from the two choices and the box's text as it stands.
    ExportXL(PasoExportacionAnual(agrupacion(), rol(), cboinicio->currentText().trimmed()));
}

}  // namespace kelba::groups
