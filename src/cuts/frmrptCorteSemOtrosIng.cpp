/*
 * Wraps the week picker in a dialog with a fixed size. When the picker signals Ver Reporte, it
 * runs the weekly other-income cut for the dates of the week the picker found and the week number
 * typed in it.
 */
#include "cuts/frmrptCorteSemOtrosIng.h"

#include "cuts/cortes.h"
#include "session/dataaccess.h"
#include "widgets/selector_semana.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::cuts {

frmrptCorteSemOtrosIng::frmrptCorteSemOtrosIng(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Corte Semanal Otros Ingresos"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    selector = new SelectorSemana(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(selector);
    // Fixed to the selector's size at construction, with margins removed so nothing is added
    // around it.
    setFixedSize(selector->size());
    connect(selector, &SelectorSemana::verReporte, this, [this] { Command1_Click(); });
}

void frmrptCorteSemOtrosIng::Command1_Click() {
    // Runs only with the picker's button on and a week found, so a direct call before any lookup
    // does nothing.
    if (!selector->Command1->isEnabled() || !selector->datInicioSemana().isValid()) return;
    selector->Command1->setEnabled(false);
    const QDate inicio = selector->datInicioSemana();
    const QDate fin = selector->datFinSemana();
    Proteger([&] { cuts::CorteSemanalOtrosIngresos(this, inicio, fin, selector->Text1->text()); });
}

}  // namespace kelba::cuts
