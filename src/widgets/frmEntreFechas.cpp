/*
 * Dialog that asks for a start and end date, both shown in Spanish (Mexico). It opens on the
 * session's working date and the same date plus 183 days. Every way of closing it goes through
 * closeEvent, which refuses an end date that is not later than the start. When the range is valid,
 * closeEvent writes the range into the session.
 */
#include "widgets/frmEntreFechas.h"

#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/sesion.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::widgets {

// Default span from start to end: a working date of 1 Jan 2024 proposes 2 Jul 2024.
static constexpr int kDiasVigencia = 183;

frmEntreFechas::frmEntreFechas(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::CustomizeWindowHint) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Seleccionar Fechas"));
    fraVigencia = control<QGroupBox>(this, "fraVigencia", QStringLiteral("--> SELECCIONE FECHAS: <--"));
    auto fecha = [this](const char* nombre) {
        auto* d = control<QDateEdit>(fraVigencia, nombre);
        // The locale decides the month abbreviation that the "MMM" format shows.
        d->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
        d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
        d->setCalendarPopup(true);
        return d;
    };
    Label8 = control<QLabel>(fraVigencia, "Label8", QStringLiteral("FECHA INICIAL:"));
    dtpFechaIni = fecha("dtpFechaIni");
    Label9 = control<QLabel>(fraVigencia, "Label9", QStringLiteral("FECHA FINAL:"));
    dtpFechaFin = fecha("dtpFechaFin");
    cmbAceptar = control<QPushButton>(this, "cmbAceptar", QStringLiteral("&Aceptar"));

    auto* rejilla = new QGridLayout(fraVigencia);
    rejilla->addWidget(Label8, 0, 0);
    rejilla->addWidget(dtpFechaIni, 0, 1);
    rejilla->addWidget(Label9, 1, 0);
    rejilla->addWidget(dtpFechaFin, 1, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(fraVigencia);
    lay->addWidget(cmbAceptar, 0, Qt::AlignRight);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmbAceptar, &QPushButton::clicked, this, [this] { cmbAceptar_Click(); });
    Form_Load();
}

void frmEntreFechas::Parametros(const QString& strTitulo, const QString& strMensaje) {
    // Only the blank check uses the trimmed text; the caption keeps any surrounding spaces.
    if (!strTitulo.trimmed().isEmpty()) setWindowTitle(strTitulo);
    if (!strMensaje.trimmed().isEmpty()) fraVigencia->setTitle(strMensaje);
}

void frmEntreFechas::Form_Load() {
    const QDate hoy = sesion().datFechaActual;
    dtpFechaIni->setDate(hoy);
    dtpFechaFin->setDate(hoy.addDays(kDiasVigencia));
}

bool frmEntreFechas::ValidarFechas() {
    // The comparison is strict: equal dates are refused.
    if (dtpFechaFin->date() > dtpFechaIni->date()) return true;
    ui::MsgBox(QStringLiteral("La fecha final debe ser mayor a la fecha inicial..."), ui::Buttons::Ok,
               ui::Icon::Information, QStringLiteral("Fechas Incorrectas..."));
    // The proposal counts from the current start date, not from the working date.
    dtpFechaFin->setDate(dtpFechaIni->date().addDays(kDiasVigencia));
    dtpFechaFin->setFocus();
    return false;
}

void frmEntreFechas::cmbAceptar_Click() {
    // close() runs closeEvent, which validates again; that second check passes because nothing
    // changed in between.
    if (ValidarFechas()) close();
}

void frmEntreFechas::closeEvent(QCloseEvent* e) {
    if (!ValidarFechas()) {
        e->ignore();
        return;
    }
    sesion().datFechaIni = dtpFechaIni->date();
    sesion().datFechaFin = dtpFechaFin->date();
    // Lets a caller that ran the dialog with exec() see it as accepted even though it was closed
    // rather than accepted.
    setResult(QDialog::Accepted);
    e->accept();
}

// Esc closes like the close box: only with a valid range.
void frmEntreFechas::reject() { close(); }

}  // namespace kelba::widgets
