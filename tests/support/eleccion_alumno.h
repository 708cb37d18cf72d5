#pragma once
// The student search dialog answered as the operator answers it: the
// credential on the grid's one row and Enter on it, so that the window that
// opened it reads the answer from the dialog itself.
#include "students/frmbuskeda.h"

#include <QDialog>
#include <QString>
#include <QTableWidget>

namespace kelba::test {

// For ui::ScopedScript::queueModal: answers `credencial` when `d` is the
// search dialog; any other dialog is closed without a choice.
inline int elegirAlumno(QDialog* d, const QString& credencial) {
    auto* f = qobject_cast<students::frmbuskeda*>(d);
    if (!f) return int(QDialog::Rejected);
    f->gridalumno->setColumnCount(qMax(1, f->gridalumno->columnCount()));
    f->gridalumno->setRowCount(1);
    f->gridalumno->setItem(0, 0, new QTableWidgetItem(credencial));
    f->gridalumno->selectRow(0);
    int enter = 13;
    f->gridalumno_KeyPress(enter);
    return f->result();
}

}  // namespace kelba::test
