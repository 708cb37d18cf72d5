/*
 * A dialog that issues a student ID card from values typed in, not from stored records. It has six
 * styled text boxes and a validity range that starts on the session's working date and ends on a
 * date derived from it. A button checks the range and launches the card report. The card kind set
 * through TipoCredencial picks the report file, so it must be set before the button is pressed.
 * The campus always comes from the session.
 */
#include "debtors/frmrptcred.h"

#include "debtors/credencial_libre.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/sesion.h"
#include "widgets/credencial.h"
#include "widgets/selector_semana.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::debtors {

namespace {

// Every text box of the card uses this look: 12-point bold blue text at least 420 pixels wide.
// Only the maximum length differs, for example 9 for the credential, 15 for the phone, 30 for the
// city and 70 for name, address and career.
QLineEdit* caja(QWidget* padre, const char* nombre, int largo) {
    auto* c = control<QLineEdit>(padre, nombre);
    c->setMaxLength(largo);
    QFont f = c->font();
    f.setPointSize(12);
    f.setBold(true);
    c->setFont(f);
    QPalette p = c->palette();
    p.setColor(QPalette::Text, Qt::blue);
    c->setPalette(p);
    c->setMinimumWidth(420);
    return c;
}

// Both validity dates use the same display format and a calendar pop-up. They are parented to the
// group box passed in, not to the dialog.
QDateEdit* fecha(QWidget* padre, const char* nombre) {
    auto* d = control<QDateEdit>(padre, nombre);
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setCalendarPopup(true);
    return d;
}

}  // namespace

frmrptcred::frmrptcred(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Emisión de Credenciales"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    txtcred = caja(this, "txtcred", 9);
    MascaraCredencial(txtcred);
    txtnomb = caja(this, "txtnomb", 70);
    txtdirec = caja(this, "txtdirec", 70);
    txttele = caja(this, "txttele", 15);
    txtciud = caja(this, "txtciud", 30);
    txtcarr = caja(this, "txtcarr", 70);
    f->addRow(QStringLiteral("CREDENCIAL:"), txtcred);
    f->addRow(QStringLiteral("NOMBRE:"), txtnomb);
    f->addRow(QStringLiteral("DIRECCION:"), txtdirec);
    f->addRow(QStringLiteral("TELEFONO:"), txttele);
    f->addRow(QStringLiteral("CIUDAD:"), txtciud);
    f->addRow(QStringLiteral("CARRERA:"), txtcarr);
    l->addLayout(f);
    auto* vigencia = control<QGroupBox>(this, "fraVigencia", QStringLiteral("--> VIGENCIA: <--"));
    auto* fv = new QFormLayout(vigencia);
    dtpFechaIni = fecha(vigencia, "dtpFechaIni");
    dtpFechaFin = fecha(vigencia, "dtpFechaFin");
    fv->addRow(QStringLiteral("FECHA INICIAL:"), dtpFechaIni);
    fv->addRow(QStringLiteral("FECHA FINAL:"), dtpFechaFin);
    l->addWidget(vigencia);
    l->addWidget(new QLabel(QStringLiteral("NOTA: CAPTURAR TODOS LOS DATOS EN MAYÚSCULAS"), this));
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Credencial"));
    l->addWidget(Command1, 0, Qt::AlignHCenter);
    // Form_Load: half a year from the working date.
    const QDate hoy = sesion().datFechaActual;
    // The end date is computed once from the working date. Changing the start box later does not
    // move it; only the button's check compares the two.
    dtpFechaIni->setDate(hoy);
    dtpFechaFin->setDate(FinVigenciaPropuesta(hoy));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmrptcred::Command1_Click() {
    // On refusal the dialog stays open with both dates as entered, so they can be corrected and
    // the button pressed again.
    if (!ValidarVigencia(dtpFechaIni->date(), dtpFechaFin->date())) {
        ui::MsgBox(QStringLiteral("La fecha final de vigencia debe ser mayor a la fecha inicial..."), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Fechas Incorrectas..."));
        return;
    }
    // Aggregate initialisation follows the struct's member order, which here is credential, name,
    // career, phone, city, address, dates and campus, not the order on screen. A new field must be
    // placed to match the struct.
    CredencialLibre c{txtcred->text(), txtnomb->text(), txtcarr->text(), txttele->text(), txtciud->text(),
                      txtdirec->text(), dtpFechaIni->date(), dtpFechaFin->date(), sesion().intPlantel};
    // belleza_ picks the report file through ArchivoCredencialLibre. The launch has an empty
    // selection formula and false as its last flag, and this dialog is passed as parent.
    Lanzar(LanzamientoSemana{ArchivoCredencialLibre(belleza_), QStringLiteral("EMISION DE CREDENCIAL"),
                             ParametrosCredencialLibre(c), {}, false},
           this);
}

}  // namespace kelba::debtors
