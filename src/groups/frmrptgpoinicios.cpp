/*
 * Drives a window that works through four levels in turn: the campus's start weeks, the groups of
 * the chosen week, and the chosen group's candidate modules and students. Each fill step replaces
 * its box, selects the first entry or none, and then calls the next step itself, so reloading the
 * weeks refreshes everything below them. The week list is kept in semanas_ in the same order as
 * its box, and the group and module boxes carry their ids as item data. Every button and box
 * handler, and the first load, runs through Intentar. Saving the next module needs a group and a
 * module chosen from their lists, while the final report takes the week box's text as it stands.
 */
#include "groups/frmrptgpoinicios.h"

#include "groups/ventana_comun.h"
#include "session/sesion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace kelba::groups {

namespace {

// The entry chosen in a box: one selected whose text the operator left as it is.
int elegido(const QComboBox* b) {
    // An entry counts only if the text shown still equals that entry's text, so text edited after
    // picking an entry chooses nothing. An empty box (index -1) also gives -1.
    const int i = b->currentIndex();
    return i >= 0 && b->itemText(i) == b->currentText() ? i : -1;
}

// The notices the two export buttons give in place of exporting when their box has nothing chosen.
const QString kSinSemana = QStringLiteral("Elige de la lista una semana de inicio.");
const QString kSinGrupo = QStringLiteral("Elige de la lista un grupo de inicio.");

}  // namespace

frmrptgpoinicios::frmrptgpoinicios(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Control Integral de Inicios del Plantel"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("1. SELECCIONA SEMANA DE INICIO QUE DESEAS CONSULTAR"));
    cboinicio = CajaEditable(this, "cboinicio");
    Command2 = control<QPushButton>(this, "Command2", QStringLiteral("Exportar a Excel Datos"));
    Command2->setToolTip(QStringLiteral("Ver de cada Grupo los Modulos Cursados"));
    Label2 = control<QLabel>(this, "Label2", QStringLiteral("2. SELECCIONA EL GRUPO DE INICIO"));
    cbogpoini = CajaEditable(this, "cbogpoini");
    Command4 = control<QPushButton>(this, "Command4", QStringLiteral("Exportar a Excel Datos"));
    Command4->setToolTip(QStringLiteral("Ver del Grupo Seleccionado Los modulos cursados de cada Alumno"));
    // The grid starts with no rows and two columns, the credential and the "Sel" flag, and cannot
    // be edited in place.
    grdDetails = control<QTableWidget>(this, "grdDetails", 0, 2);
    grdDetails->setHorizontalHeaderLabels({QStringLiteral("bdcred"), QStringLiteral("Sel")});
    grdDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDetails->verticalHeader()->hide();
    grdDetails->setColumnWidth(0, 140);
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Refrescar Filtro Siguiente"));
    Label3 = control<QLabel>(this, "Label3", QStringLiteral("3. SELECCIONA EL MODULO QUE SIGUE"));
    cbogpoini_newmod = CajaEditable(this, "cbogpoini_newmod");
    Command3 = control<QPushButton>(this, "Command3", QStringLiteral("Guardar Modulo Filtrado"));
    cmdfinal2 = control<QPushButton>(this, "cmdfinal2", QStringLiteral("Ver Reporte Final"));
    cmdfinal2->setToolTip(QStringLiteral("Todos los Grupos de inicio con su Asignacion"));

    auto* g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0);
    g->addWidget(cboinicio, 1, 0);
    g->addWidget(Command2, 1, 1);
    g->addWidget(Label2, 2, 0);
    g->addWidget(cbogpoini, 3, 0);
    g->addWidget(Command4, 3, 1);
    g->addWidget(grdDetails, 4, 0);
    g->addWidget(Command1, 4, 1, Qt::AlignTop);
    g->addWidget(Label3, 5, 0);
    g->addWidget(cbogpoini_newmod, 6, 0);
    g->addWidget(Command3, 6, 1);
    g->addWidget(cmdfinal2, 7, 0, 1, 2);
    // Row 4 holds the grid, so it takes the extra height and column 0 takes the extra width.
    g->setRowStretch(4, 1);
    g->setColumnStretch(0, 1);
    resize(640, 520);

    // The five buttons are wired the same way: the member function pointer is captured so that
    // each click runs its handler inside Intentar.
    const auto boton = [this](QPushButton* b, void (frmrptgpoinicios::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { Intentar([this, f] { (this->*f)(); }); });
    };
    boton(Command1, &frmrptgpoinicios::Command1_Click);
    boton(Command2, &frmrptgpoinicios::Command2_Click);
    boton(Command3, &frmrptgpoinicios::Command3_Click);
    boton(Command4, &frmrptgpoinicios::Command4_Click);
    boton(cmdfinal2, &frmrptgpoinicios::cmdfinal2_Click);
    // activated is emitted only when the operator picks an entry, not on setCurrentIndex, which is
    // why the fill functions call the next step explicitly.
    connect(cboinicio, &QComboBox::activated, this, [this] { Intentar([this] { cboinicio_Click(); }); });
    connect(cbogpoini, &QComboBox::activated, this, [this] { Intentar([this] { cbogpoini_Click(); }); });
    Intentar([this] { Form_Load(); });
}

std::optional<SemanaInicio> frmrptgpoinicios::semanaElegida() const {
    const int i = elegido(cboinicio);
    // The index is valid for semanas_ only because the box is filled from that list in the same
    // order; the bound check covers a box and list that differ in size.
    if (i < 0 || i >= semanas_.size()) return std::nullopt;
    return semanas_[i];
}

std::optional<GrupoInicio> frmrptgpoinicios::grupoElegido() const {
    const int i = elegido(cbogpoini);
    if (i < 0) return std::nullopt;
    // The group is rebuilt from the id stored as the entry's item data.
    return GrupoInicio::DeId(cbogpoini->itemData(i).toLongLong());
}

std::optional<int> frmrptgpoinicios::moduloElegido() const {
    const int i = elegido(cbogpoini_newmod);
    if (i < 0) return std::nullopt;
    // The module number is the bdno stored as the entry's item data.
    return cbogpoini_newmod->itemData(i).toInt();
}

void frmrptgpoinicios::Form_Load() {
    AbrirConexion();
    LlenarSemanasInicio();
}

void frmrptgpoinicios::LlenarSemanasInicio() {
    // The list of weeks is replaced before the box is refilled, which keeps the box's indexes and
    // semanas_ in step.
    semanas_ = SemanasInicio(cnConexion, sesion().intPlantel);
    cboinicio->clear();
    for (const SemanaInicio& s : semanas_) cboinicio->addItem(s.texto, s.semana);
    cboinicio->setCurrentIndex(semanas_.isEmpty() ? -1 : 0);
    // Called directly because selecting index 0 in code does not emit activated; with no weeks,
    // this empties the groups and details too.
    cboinicio_Click();
}

void frmrptgpoinicios::cboinicio_Click() { LlenarGruposInicio(); }

void frmrptgpoinicios::LlenarGruposInicio() {
    cbogpoini->clear();
    if (const std::optional<SemanaInicio> s = semanaElegida()) {
        for (const GrupoListado& g : GruposInicio(cnConexion, sesion().intPlantel, s->semana, s->anio))
            cbogpoini->addItem(g.texto, g.id);
    }
    // With no week chosen the box stays empty and gets index -1, and the cascade below it then
    // clears the details.
    cbogpoini->setCurrentIndex(cbogpoini->count() > 0 ? 0 : -1);
    cbogpoini_Click();
}

void frmrptgpoinicios::cbogpoini_Click() { LlenarDetalleGrupo(); }

void frmrptgpoinicios::LlenarDetalleGrupo() {
    // Nothing of the group before stays, whatever the read answers.
    cbogpoini_newmod->clear();
    grdDetails->setRowCount(0);
    // A default DetalleGrupoInicio is used when no group is chosen, so the module box and the grid
    // both end up empty.
    DetalleGrupoInicio d;
    if (const std::optional<GrupoInicio> g = grupoElegido()) d = LeerDetalleGrupo(cnConexion, *g);
    for (const ModuloCandidato& m : d.modulos) cbogpoini_newmod->addItem(m.nombre, m.bdno);
    cbogpoini_newmod->setCurrentIndex(cbogpoini_newmod->count() > 0 ? 0 : -1);
    const QStringList& alumnos = d.alumnos;
    grdDetails->setRowCount(int(alumnos.size()));
    for (int f = 0; f < alumnos.size(); ++f) {
        grdDetails->setItem(f, 0, new QTableWidgetItem(alumnos[f]));
        // Every student starts with "0" in the Sel column.
        grdDetails->setItem(f, 1, new QTableWidgetItem(QStringLiteral("0")));
    }
}

void frmrptgpoinicios::Command1_Click() {
    // The candidates and the students of the group chosen, read again.
    LlenarDetalleGrupo();
}

void frmrptgpoinicios::Command3_Click() {
    const std::optional<GrupoInicio> g = grupoElegido();
    const std::optional<int> m = moduloElegido();
    // The check comes before the connection is opened and before any write, so a missing choice
    // leaves the data untouched.
    if (!g || !m) throw Rechazo(QStringLiteral("Selecciona el grupo de inicio y el módulo que sigue; no se grabó nada."));
    AbrirConexion();
    // The group's id, the module's bdno and the current workstation are passed to the save.
    GuardarSiguienteModulo(cnConexion, g->id(), *m, estacionActual());
    ui::MsgBox(QStringLiteral("Registro Grabado."), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Registro Satisfactorio"));
}

void frmrptgpoinicios::Command2_Click() {
    const std::optional<SemanaInicio> s = semanaElegida();
    // AvisoExportXL returns void, so this line shows the notice and leaves the handler without
    // exporting.
    if (!s) return AvisoExportXL(kSinSemana);
    ExportXL(PasoExportarGruposSemana(sesion().intPlantel, s->semana, s->anio));
}

void frmrptgpoinicios::Command4_Click() {
    const std::optional<GrupoInicio> g = grupoElegido();
    if (!g) return AvisoExportXL(kSinGrupo);
    ExportXL(PasoExportarAlumnosGrupo(*g));
}

void frmrptgpoinicios::cmdfinal2_Click() {
    // The week as the box shows it, chosen or typed.
    ExportXL(PasoReporteFinal(sesion().intPlantel, cboinicio->currentText().trimmed()));
}

}  // namespace kelba::groups
