/*
 * Shows again the RIAP and IEAP documents of a stored SEP group: the operator picks one of three
 * specialties, then one of that specialty's stored groups at the session's campus. The constructor
 * builds the options, the group list and the button, connects their clicks, and only then calls
 * Form_Load, which selects the first specialty. Every specialty choice goes through elegir, which
 * records the area and number and refills the list from the database. The button works only while
 * the list has groups, and a successful showing closes the dialog with accept.
 */
#include "sep/frmrptgrupsep.h"

#include "platform/ui/control.h"
#include "sep/documentos_sep.h"
#include "sep/grupos_sep.h"
#include "session/dataaccess.h"
#include "session/sesion.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace kelba::sep {

frmrptgrupsep::frmrptgrupsep(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reportes de la SEP"));
    setModal(true);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(203, 216, 220));
    setPalette(pal);

    QFont grande(QStringLiteral("MS Sans Serif"), 13);
    grande.setBold(true);
    QFont negrita(QStringLiteral("MS Sans Serif"), 8);
    negrita.setBold(true);
    auto* g = new QGridLayout(this);
    // One exclusive button group keeps at most one of the three specialties checked.
    auto* botones = new QButtonGroup(this);
    Option1 = control<QRadioButton>(this, "Option1", QStringLiteral("Computación"));
    Option2 = control<QRadioButton>(this, "Option2", QStringLiteral("Inglés"));
    Option3 = control<QRadioButton>(this, "Option3", QStringLiteral("Belleza"));
    int col = 0;
    for (QRadioButton* r : {Option1, Option2, Option3}) {
        r->setFont(grande);
        botones->addButton(r);
        g->addWidget(r, 0, col++);
    }
    Label9 = control<QLabel>(this, "Label9", QStringLiteral("Selecciona el Grupo:"));
    Label9->setFont(negrita);
    Label9->setStyleSheet(QStringLiteral("color: blue"));
    cbgrupo = control<QComboBox>(this, "cbgrupo");
    cbgrupo->setMinimumContentsLength(9);
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte"));
    Command1->setFont(negrita);
    g->setRowMinimumHeight(1, 16);
    g->addWidget(Label9, 2, 0);
    g->addWidget(cbgrupo, 2, 1);
    g->addWidget(Command1, 2, 2);

    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // This comes after every control and connection exists, because elegir fills cbgrupo and
    // enables or disables Command1.
    Form_Load();
}

void frmrptgrupsep::Form_Load() {
    Option1->setChecked(true);
    elegir(1);
}

void frmrptgrupsep::Option1_Click() { elegir(1); }
void frmrptgrupsep::Option2_Click() { elegir(2); }
void frmrptgrupsep::Option3_Click() { elegir(3); }

void frmrptgrupsep::elegir(int especialidad) {
    const auto e = EspecialidadSEPDe(especialidad);
    // An unknown number changes nothing: the area, the number and the list keep their previous
    // values.
    if (!e) return;
    (especialidad == 1 ? Option1 : especialidad == 2 ? Option2 : Option3)->setChecked(true);
    strArea = e->area;
    intEspecialidad = especialidad;
    llenarcombo();
}

// The list is cleared first, so a specialty with no stored groups shows an empty list rather than
// the previous specialty's groups.
void frmrptgrupsep::llenarcombo() {
    cbgrupo->clear();
    QStringList grupos;
    Proteger([&] {
        AbrirConexion();
        grupos = GruposSEP(cnConexion, sesion().intPlantel, intEspecialidad);
    });
    cbgrupo->addItems(grupos);
    Command1->setEnabled(!grupos.isEmpty());
    // GruposSEP returns the groups newest first, so the first entry is the newest group.
    if (!grupos.isEmpty()) cbgrupo->setCurrentIndex(0);
}

void frmrptgrupsep::Command1_Click() {
    if (cbgrupo->currentText().isEmpty()) return;
    // The dialog stays open when the documents are not shown, so the operator can pick another
    // group.
    if (MostrarDocumentosSEP(sesion().intPlantel, strArea, cbgrupo->currentText(), this)) accept();
}

}  // namespace kelba::sep
