/*
 * Builds a window that edits the fixed enrolment amount of each campus listed in razon. Loading
 * fills the campus combo and shows the selected campus's amount; choosing another campus reads its
 * amount again. Grabar, or Enter in the box, checks the station's permission, parses the box as
 * whole pesos and writes through GrabarImporteFijo for the selected campus. The report button
 * opens the report of recorded changes. Every handler, and the loading, runs inside Proteger.
 */
#include "lifecycle/frmimportealtas.h"

#include "core/formato.h"
#include "core/teclas.h"
#include "lifecycle/correcciones.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/general.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::lifecycle {

frmimportealtas::frmimportealtas(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("CAMBIO IMPORTE FIJO ALTAS"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    cboplantel = control<QComboBox>(this, "cboplantel");
    lblreg = control<QLabel>(this, "lblreg", QStringLiteral("Importe Registro:"));
    txtreg = control<QLineEdit>(this, "txtreg");
    // Four characters of digits cap the amount at 9999 pesos.
    txtreg->setMaxLength(4);
    QFont f = txtreg->font();
    f.setBold(true);
    f.setPointSize(12);
    txtreg->setFont(f);
    cmdreg = control<QPushButton>(this, "cmdreg", QStringLiteral("Grabar"));
    cmdregrpt = control<QPushButton>(this, "cmdregrpt", QStringLiteral("Reporte"));
    auto* form = new QFormLayout;
    form->addRow(QString(), cboplantel);
    form->addRow(lblreg, txtreg);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdreg);
    botones->addWidget(cmdregrpt);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(botones);

    // Enter saves straight away, as the Grabar button does.
    EnrutarTeclas(txtreg, [this](int& k) { Proteger([&] { txtreg_KeyPress(k); }); });
    connect(cmdreg, &QPushButton::clicked, this, [this] { Proteger([this] { cmdreg_Click(); }); });
    connect(cmdregrpt, &QPushButton::clicked, this, [this] { Proteger([this] { cmdregrpt_Click(); }); });
    // activated fires only on the operator's choice, so LlenarPlanteles loads the first campus's
    // amount itself.
    connect(cboplantel, &QComboBox::activated, this, [this] { Proteger([this] { cboplantel_Click(); }); });
    Proteger([this] { Form_Load(); });
}

void frmimportealtas::Form_Load() {
    AbrirConexion();
    LlenarPlanteles();
}

void frmimportealtas::LlenarPlanteles() {
    KeyList(cboplantel, QStringLiteral("SELECT bdplan, bdciud FROM razon ORDER BY bdplan"));
    // When the fill leaves a campus selected, its amount is shown at once.
    if (cboplantel->currentIndex() >= 0) cboplantel_Click();
}

void frmimportealtas::cboplantel_Click() {
    if (cboplantel->currentIndex() < 0) return;
    AbrirConexion();
    // minimoins is shown as whole pesos through pesosRedondeados.
    const db::Recordset r = cnConexion.query(QStringLiteral("SELECT minimoins FROM razon WHERE bdplan = ?"),
                                             {cboplantel->currentData().toInt()});
    // A campus without an amount shows an empty box.
    txtreg->setText(r.empty() || r.isNull(QStringLiteral("minimoins"))
                        ? QString()
                        : QString::number(r.money(QStringLiteral("minimoins")).pesosRedondeados()));
}

void frmimportealtas::txtreg_KeyPress(int& KeyAscii) {
    // Backspace empties the whole box, not one character.
    if (KeyAscii == 8) {
        txtreg->clear();
        return;
    }
    if (KeyAscii == 13) {
        cmdreg_Click();
        return;
    }
    TeclaDeDigitos(KeyAscii);
}

void frmimportealtas::cmdreg_Click() {
    // Permission is checked before anything else, even the campus choice.
    if (!PuedeCambiarImporteFijo(estacionActual())) return MostrarSinPermiso();
    if (cboplantel->currentIndex() < 0) return;
    const int plantel = cboplantel->currentData().toInt();
    // Only digits reach the box; an empty box is 0.
    bool ok = true;
    const QString texto = txtreg->text().trimmed();
    // For example "1250" saves 1250, an empty box saves 0, and text that does not parse leaves ok
    // false.
    const qint64 pesos = texto.isEmpty() ? 0 : texto.toLongLong(&ok);
    if (!ok || pesos < 0) {
        ui::MsgBox(QStringLiteral("\"%1\" no es un importe válido; no se grabó nada.").arg(texto), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("Importe no válido"));
        return;
    }
    AbrirConexion();
    // A false result means the campus has no configuration row, so nothing was written.
    if (!GrabarImporteFijo(cnConexion, plantel, pesos, estacionActual())) {
        ui::MsgBox(QStringLiteral("El plantel %1 no tiene datos de configuración; no se grabó nada.").arg(plantel),
                   ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Sin cambios"));
        return;
    }
    ui::MsgBox(QStringLiteral("IMPORTE GRABADO"));
}

void frmimportealtas::cmdregrpt_Click() {
    // As in the transfer window, the report is opened, connected and then shown.
    LanzadorReporte l(this);
    l.AbrirReporte(QStringLiteral("rpt_MOV_IMPORTEFIJOALTAS.rpt"));
    l.ConectarReporte();
    l.MostrarReporte(QStringLiteral("REPORTE CAMBIOS IMPORTE -REPORTE- INSCRIPCION "));
}

}  // namespace kelba::lifecycle
