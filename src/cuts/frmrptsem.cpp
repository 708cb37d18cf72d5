/*
 * Builds the weekly cut dialog: year and week boxes with up and down buttons, two labels for the
 * week's first and last day, and the report button. CorteSemanal validates the boxes and opens a
 * cut connection. It looks the week up in the school calendar by year and number, shows its limits
 * and runs cuts::CorteSemanal. Enter in the week box (through the shared key helper) and the
 * report button both lead there. Key handling and stepping go to the shared period-box helpers,
 * which receive the date labels and the button.
 */
#include "cuts/frmrptsem.h"

#include "core/formato.h"
#include "core/periodo.h"
#include "cuts/cortes.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/calendario.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "widgets/cajas_periodo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace kelba::cuts {

namespace {
}  // namespace

frmrptsem::frmrptsem(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reporte Semanal de Ingresos "));
    QFont grande = font();
    grande.setPointSize(16);
    grande.setBold(true);
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("Año a consultar:"));
    Text2 = control<QLineEdit>(this, "Text2");
    CajaDeAnio(Text2);
    cmdAnioMas = control<QToolButton>(this, "cmdAnioMas");
    cmdAnioMas->setText(QStringLiteral("▲"));
    cmdAnioMenos = control<QToolButton>(this, "cmdAnioMenos");
    cmdAnioMenos->setText(QStringLiteral("▼"));
    Label2 = control<QLabel>(this, "Label2", QStringLiteral("Semana:"));
    Text1 = control<QLineEdit>(this, "Text1");
    Text1->setMaxLength(2);
    cmdSemanaMas = control<QToolButton>(this, "cmdSemanaMas");
    cmdSemanaMas->setText(QStringLiteral("▲"));
    cmdSemanaMenos = control<QToolButton>(this, "cmdSemanaMenos");
    cmdSemanaMenos->setText(QStringLiteral("▼"));
    Label4 = control<QLabel>(this, "Label4");
    Label5 = control<QLabel>(this, "Label5");
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte"));
    // The title labels, both boxes and the button get the large bold font; the step buttons and
    // date labels keep the dialog's font.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Text2, Label2, Text1, Command1}) w->setFont(grande);
    // Small step buttons beside the boxes.
    for (QToolButton* b : {cmdAnioMas, cmdAnioMenos, cmdSemanaMas, cmdSemanaMenos}) b->setFixedSize(28, 18);

    auto* g = new QGridLayout(this);
    // Each label and box spans two grid rows, so the up and down buttons stack beside it in column
    // 2.
    g->addWidget(Label1, 0, 0, 2, 1);
    g->addWidget(Text2, 0, 1, 2, 1);
    g->addWidget(cmdAnioMas, 0, 2);
    g->addWidget(cmdAnioMenos, 1, 2);
    g->addWidget(Label2, 2, 0, 2, 1);
    g->addWidget(Text1, 2, 1, 2, 1);
    g->addWidget(cmdSemanaMas, 2, 2);
    g->addWidget(cmdSemanaMenos, 3, 2);
    // The date labels and the button span all three columns below the boxes.
    g->addWidget(Label4, 4, 0, 1, 3);
    g->addWidget(Label5, 5, 0, 1, 3);
    g->addWidget(Command1, 6, 0, 1, 3);

    EnrutarTeclas(Text2, [this](int& k) { Text2_KeyPress(k); });
    EnrutarTeclas(Text1, [this](int& k) { Text1_KeyPress(k); });
    connect(cmdAnioMas, &QToolButton::clicked, this, [this] { Paso(Text2, 1); });
    connect(cmdAnioMenos, &QToolButton::clicked, this, [this] { Paso(Text2, -1); });
    connect(cmdSemanaMas, &QToolButton::clicked, this, [this] { Paso(Text1, 1); });
    connect(cmdSemanaMenos, &QToolButton::clicked, this, [this] { Paso(Text1, -1); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    Form_Load();
}

void frmrptsem::Form_Load() {
    const Sesion& s = sesion();
    Text2->setText(s.datFechaActual.isValid() ? QString::number(s.datFechaActual.year()) : QString());
    // The week box starts at the session's current week number even when an invalid session date
    // leaves the year box empty.
    Text1->setText(QString::number(s.intSemanaActual));
    Label4->clear();
    Label5->clear();
}

// Unlike the monthly dialog, this hands the helper the two date labels and the button themselves
// rather than a callback.
bool frmrptsem::teclaDeCaja(int& KeyAscii) { return TeclaDeCajaPeriodo(KeyAscii, Label4, Label5, Command1); }

void frmrptsem::Text2_KeyPress(int& KeyAscii) {
    if (teclaDeCaja(KeyAscii)) EnterEnAnio(Text2, Text1);
}

void frmrptsem::Text1_KeyPress(int& KeyAscii) {
    if (teclaDeCaja(KeyAscii)) CorteSemanal();
}

void frmrptsem::Paso(QLineEdit* caja, int delta) { PasoCajaPeriodo(caja, delta); }

void frmrptsem::Command1_Click() {
    // The report button has no effect while it is disabled.
    if (Command1->isEnabled()) CorteSemanal();
}

bool frmrptsem::CorteSemanal() {
    // A year of 0 from AnioConsulta counts as refused, as does a week SemanaConsulta cannot read.
    const int anio = AnioConsulta(Text2->text());
    const std::optional<int> semana = SemanaConsulta(Text1->text());
    if (!anio || !semana) {
        ui::MsgBox(cuts::kEntradaInvalida);
        Text1->setFocus();
        return false;
    }
    std::optional<SemanaEscolar> encontrada;
    bool corrio = false;
    // corrio stays false on every early return inside the lambda, so the caller learns whether the
    // week was found and the cut was started.
    Proteger([&] {
        cuts::ConexionCorte conexion;
        // Without an open cut connection the week is not looked up and the method returns false.
        if (!conexion.abierta()) return;
        try {
            // A missing calendar is reported with the exception's own text and ends the attempt.
            // Any other exception propagates out of the lambda to Proteger.
            encontrada = BuscarSemana(cnConexion, anio, *semana);
        } catch (const CalendarioFaltante& e) {
            ui::MsgBox(e.texto());
            return;
        }
        if (!encontrada) {
            ui::MsgBox(cuts::kSemanaNoExiste);
            Text1->setFocus();
            return;
        }
        // The labels show the found week's limits before the cut runs.
        Label4->setText(formatoFecha(encontrada->inicio, QStringLiteral("dddd, dd/mmmm/yy")));
        Label5->setText(formatoFecha(encontrada->fin, QStringLiteral("dddd, dd/mmmm/yy")));
        Command1->setEnabled(true);
        corrio = true;
        // corrio is already true when the cut starts.
        cuts::CorteSemanal(this, *encontrada, *semana);
    });
    return corrio;
}

}  // namespace kelba::cuts
