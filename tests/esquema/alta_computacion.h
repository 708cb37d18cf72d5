#pragma once
// A student of computing alone, enrolled through the record window as the
// enrolment desk types him, and his first payment taken in the program's
// dialog: what the walks over a fresh database share.
#include "platform/ui/ui.h"
#include "students/frmalumno.h"
#include "support/teclas.h"
#include "tuition/frmEfectivoInscrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace kelba::test {

// After "Nuevo": his names, birth, address and schooling, a computing module
// with its schedule and `profesor`, no English, the school as adviser,
// manager and coordinator, started and enrolled on `hoy`. The fees are left
// as the window proposed them.
inline void capturarAlumnoDeComputacion(students::frmalumno& w, const QDate& hoy, const QString& profesor) {
    w.txtinombre->setText(QStringLiteral("PEDRO"));
    w.txtipaterno->setText(QStringLiteral("RIOS"));
    w.txtimaterno->setText(QStringLiteral("LARA"));
    w.optisexh->setChecked(true);
    w.fechanacimiento->setDate(QDate(2005, 4, 12));
    w.cbiestado->setCurrentText(QStringLiteral("JALISCO"));
    w.txtidomicilio->setText(QStringLiteral("AV. JUAREZ 5"));
    w.txticp->setText(QStringLiteral("06000"));
    w.cbiedo->setCurrentText(QStringLiteral("JALISCO"));
    w.txtciud->setText(QStringLiteral("GUADALAJARA"));
    w.cbiestudio->setCurrentText(QStringLiteral("SECUNDARIA"));
    pulsar(w, &students::frmalumno::txtitutor_KeyPress);
    w.cbimodulo->setCurrentText(QStringLiteral("MODULO 1 SISTEMA OPERATIVO"));
    pulsar(w, &students::frmalumno::cbimodulo_KeyPress);
    w.cbihorario->setCurrentText(QStringLiteral("08:00 A 10:00 LV"));
    w.cbicarrera->setCurrentText(QStringLiteral("COMPUTACION"));
    w.cbiprofesor->setCurrentText(profesor);
    // "NO ASIGNADO": no English; its schedule and teacher follow.
    w.cbinivelingles->setCurrentText(QStringLiteral("NO ASIGNADO"));
    pulsar(w, &students::frmalumno::cbinivelingles_KeyPress);
    EXPECT_EQ(w.cbiprofesori->currentText(), QStringLiteral("NO ASIGNADO"));
    w.cbirp->setText(QStringLiteral("ESCUELA"));
    w.cbirp2->setText(QStringLiteral("ESCUELA"));
    w.cbirp3->setText(QStringLiteral("ESCUELA"));
    w.fechalta->setDate(hoy);
    w.fechinscripcion->setDate(hoy);
}

// The window shown, "Nuevo", that student taught by ROBERTO DIAZ PEÑA with a
// tuition of 250 and an inscription of 500, ready for "Guardar".
inline void capturarAltaDeComputacion(students::frmalumno& w, const QDate& hoy) {
    w.show();
    w.herratas_ButtonClick(QStringLiteral("ID_btnnuevo"));
    capturarAlumnoDeComputacion(w, hoy, QStringLiteral("ROBERTO DIAZ PEÑA"));
    w.txticoleg->setText(QStringLiteral("250"));
    w.txtInscripcion->setText(QStringLiteral("500"));
    pulsar(w, &students::frmalumno::txtInscripcion_KeyPress);
}

// The first-payment dialog of the next modal display: `abono` paid with
// `efectivo` in cash.
inline void pagarPrimerPago(ui::ScriptedService& script, const QString& abono, const QString& efectivo) {
    script.queueModal([=](QDialog* d) {
        auto* f = qobject_cast<tuition::frmEfectivoInscrip*>(d);
        EXPECT_NE(f, nullptr);
        if (!f) return 0;
        f->show();
        f->txtAbono->setText(abono);
        f->txtefec->setText(efectivo);
        f->cmdAceptar->click();
        return f->result();
    });
}

}  // namespace kelba::test
