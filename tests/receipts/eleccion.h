#pragma once
// The receipt picker answered as the operator answers it: a row of its list
// chosen and "Aceptar" (or "Cancelar" with no row), so that the window that
// opened it reads the choice from the picker itself.
#include "platform/ui/ui.h"
#include "receipts/ventana_eleccion_recibo.h"

#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

namespace kelba::test {

// What the picker listed: each receipt's cells, in the order shown.
using RecibosListados = QList<QStringList>;

// Queues the answer for the next modal window: `fila` chosen (-1: "Cancelar"
// without a choice); `vistos`, when given, gets what it listed. Any other
// window is closed without a choice.
inline void elegirRecibo(ui::ScriptedService& s, int fila, RecibosListados* vistos = nullptr) {
    s.queueModal([fila, vistos](QDialog* d) {
        auto* v = qobject_cast<receipts::VentanaEleccionRecibo*>(d);
        if (!v) return int(QDialog::Rejected);
        if (vistos) {
            vistos->clear();
            for (int i = 0; i < v->lsvRecibos->topLevelItemCount(); ++i) {
                QStringList celdas;
                for (int col = 0; col < v->lsvRecibos->columnCount(); ++col)
                    celdas << v->lsvRecibos->topLevelItem(i)->text(col);
                *vistos << celdas;
            }
        }
        if (fila < 0) {
            v->cmdCancelar->click();
            return v->result();
        }
        v->lsvRecibos->topLevelItem(fila)->setSelected(true);
        v->cmdAceptar->click();
        return v->result();
    });
}

}  // namespace kelba::test
