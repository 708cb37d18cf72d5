/*
 * Builds the monthly cut dialog: year and month boxes, a fiscal or other-income choice, two labels
 * for the month's first and last day, and two buttons. Consulting (the Consultar button, or the
 * key handler of the month box) validates the boxes and stores the month's limits in inicio_, fin_
 * and mes_. It then shows them and enables the report button. Editing either box, or a key that
 * the period-box helper routes to olvidarMes, clears all of that again. Command1_Click reads only
 * the stored values, so a report always carries the dates last consulted and shown.
 */
#include "cuts/frmrptmes.h"

#include "core/formato.h"
#include "core/periodo.h"
#include "cuts/cortes.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "widgets/cajas_periodo.h"
#include "widgets/lanzador.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelba::cuts {

frmrptmes::frmrptmes(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reporte Mensual de Ingresos de Colegiaturas y SEP"));
    Text2 = control<QLineEdit>(this, "Text2");
    CajaDeAnio(Text2);
    Text1 = control<QLineEdit>(this, "Text1");
    // Two characters are enough for 1 to 12; LimitesMes still refuses 0 and anything above 12.
    Text1->setMaxLength(2);
    Option1 = control<QRadioButton>(this, "Option1", QStringLiteral("Ingresos Fiscales"));
    Option2 = control<QRadioButton>(this, "Option2", QStringLiteral("Otros Ingresos"));
    Label4 = control<QLabel>(this, "Label4");
    Label5 = control<QLabel>(this, "Label5");
    for (QLabel* l : {Label4, Label5}) {
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setMinimumWidth(200);
    }
    Command2 = control<QPushButton>(this, "Command2", QStringLiteral("Consultar"));
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Año a consultar:"), Text2);
    form->addRow(QStringLiteral("Mes:"), Text1);
    form->addRow(Option1);
    form->addRow(Option2);
    form->addRow(QStringLiteral("Fecha de Inicio:"), Label4);
    form->addRow(QStringLiteral("Fecha Final:"), Label5);
    auto* botones = new QHBoxLayout;
    botones->addWidget(Command2);
    botones->addWidget(Command1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(botones);

    EnrutarTeclas(Text2, [this](int& k) { Text2_KeyPress(k); });
    EnrutarTeclas(Text1, [this](int& k) { Text1_KeyPress(k); });
    // Whatever changes a box after a consultation (a digit, a paste, a
    // deletion) takes the report away until the month is consulted again:
    // the report never goes out with the dates of another month.
    connect(Text2, &QLineEdit::textEdited, this, [this] { olvidarMes(); });
    connect(Text1, &QLineEdit::textEdited, this, [this] { olvidarMes(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Form_Load comes after the textEdited connections, but setText does not emit textEdited, so
    // filling the boxes does not reset anything by itself; Form_Load calls olvidarMes explicitly.
    Form_Load();
}

void frmrptmes::Form_Load() {
    const QDate hoy = sesion().datFechaActual;
    // An invalid session date leaves both boxes empty, which ConsultarMes later refuses.
    Text2->setText(hoy.isValid() ? QString::number(hoy.year()) : QString());
    Text1->setText(hoy.isValid() ? QString::number(hoy.month()) : QString());
    Option1->setChecked(true);
    // The dialog starts with no month consulted: labels empty, dates invalid, mes_ 0 and the
    // report button disabled.
    olvidarMes();
}

// Both guards in Command1_Click, the button state and inicio_, are cleared here, so after any
// reset no report can be produced until a new consultation.
void frmrptmes::olvidarMes() {
    Label4->clear();
    Label5->clear();
    inicio_ = fin_ = QDate();
    mes_ = 0;
    Command1->setEnabled(false);
}

// Passes olvidarMes as the helper's callback. The callers act only on a true result: the year box
// then calls EnterEnAnio, and the month box consults the month.
bool frmrptmes::teclaDeCaja(int& KeyAscii) {
    return TeclaDeCajaPeriodo(KeyAscii, [this] { olvidarMes(); });
}

void frmrptmes::Text2_KeyPress(int& KeyAscii) {
    if (teclaDeCaja(KeyAscii)) EnterEnAnio(Text2, Text1);
}

void frmrptmes::Text1_KeyPress(int& KeyAscii) {
    if (teclaDeCaja(KeyAscii)) ConsultarMes();
}

void frmrptmes::Command2_Click() { ConsultarMes(); }

bool frmrptmes::ConsultarMes() {
    // AnioConsulta's 0 counts as refused below, as does a month NumeroConsulta cannot read.
    const int anio = AnioConsulta(Text2->text());
    const std::optional<int> mes = NumeroConsulta(Text1->text());
    if (!anio || !mes) {
        olvidarMes();
        ui::MsgBox(QStringLiteral("introduce un mes o año validos"));
        Text1->setFocus();
        return false;
    }
    // A readable month can still be out of range, for example 13. LimitesMes then returns nothing
    // and the second message is shown instead of the first.
    const std::optional<Periodo> limites = LimitesMes(anio, *mes);
    if (!limites) {  // month 0 or above 12
        olvidarMes();
        ui::MsgBox(QStringLiteral("No es valido el numero del mes, verificalo"));
        Text1->setFocus();
        return false;
    }
    // Only a fully accepted consultation writes these three fields, so they always describe the
    // same month.
    inicio_ = limites->inicio;
    fin_ = limites->fin;
    mes_ = *mes;
    Label4->setText(formatoFecha(inicio_, QStringLiteral("dd/mmmm/yyyy")));
    Label5->setText(formatoFecha(fin_, QStringLiteral("dd/mmmm/yyyy")));
    Command1->setEnabled(true);
    return true;
}

void frmrptmes::Command1_Click() {
    // Guards against a stale call. Nothing is reported unless a month was consulted and the button
    // is still enabled.
    if (!Command1->isEnabled() || !inicio_.isValid()) return;
    // The button stays disabled after this click; only the next successful ConsultarMes enables it
    // again.
    Command1->setEnabled(false);
    // The report uses the values read at this moment, held in locals that the lambdas capture.
    const QDate inicio = inicio_, fin = fin_;
    const int mes = mes_;
    // Tipo is 1 when "Otros Ingresos" is checked and 0 otherwise, which is the "Ingresos Fiscales"
    // case.
    const qint16 tipo = Option2->isChecked() ? 1 : 0;
    Proteger([&] {
        cuts::LanzarCorte(
            this,
            [&](LanzadorReporte& l) {
                const Sesion& s = sesion();
                l.AbrirReporte(QStringLiteral("rptCorteSem_V3.68MensualFiscal.rpt"));
                l.ConectarReporte(true);
                // The school-enrolment total covers the same campus and the consulted month's
                // first and last day.
                const Money total = cuts::TotalAltasEscuela(cnConexion, s.intPlantel, inicio, fin);
                l.AsignarParametro(QStringLiteral("TotAltEsc"), QVariant::fromValue(total));
                l.AsignarParametro(QStringLiteral("fecha"), inicio);
                l.AsignarParametro(QStringLiteral("fecha2"), fin);
                // The sem parameter receives the month number here; for example, May goes out as
                // 5.
                l.AsignarParametro(QStringLiteral("sem"), qint64(mes));
                l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
                l.AsignarParametro(QStringLiteral("plan"), QVariant::fromValue<qint16>(qint16(s.intPlantel)));
                l.AsignarParametro(QStringLiteral("Tipo"), QVariant::fromValue<qint16>(tipo));
            },
            QStringLiteral("REPORTE SEMANAL DE INGRESOS DE COLEGIATURAS Y SEP"));
    });
}

}  // namespace kelba::cuts
