/*
 * Builds the grouped grade capture dialog and runs it. Enter on the closing year and week (Text2,
 * Text1) calls grades::ConsultarSemanaCierre, which fills both pairs of date labels and the group
 * list. Enter on the starting year and week (Text4, Text3) calls grades::ConsultarSemanaInicio,
 * which overwrites only the starting labels and redraws the shown group. The grid lists the chosen
 * group's students with one editable grade column, and each committed edit is recorded at once
 * through GrabarCalificacionGrupal. Every server call passes strIdx_, set in Form_Load from the
 * user and workstation, and the llenando_ flag mutes the grid's change signal while the code
 * writes cells itself.
 */
#include "grades/frmrptReporteAgrupadoCalificaciones.h"

#include "core/formato.h"
#include "grades/boletas_grupales.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::grades {

namespace {

// Grid headings in display order. kColCalificacion must stay the index of "Calificacion" (4),
// because editability, the stored prior value and the change handler all depend on that column.
const char* const kColumnasAgrupado[] = {"Credencial", "Alumno", "Colegiatura", "FechaAlta", "Calificacion"};
constexpr int kColCalificacion = 4;

// Plain OK box without icon, used for the dialog's warnings.
void aviso(const QString& texto) { ui::MsgBox(texto, ui::Buttons::Ok, ui::Icon::None); }

// Digits, Enter and Backspace; any other key rings the bell.
bool filtrar(int& k) {
    // 13 is Enter and 8 is Backspace; returning true lets the caller act on them. Any other code
    // is overwritten with 7 through the reference, so the routed key handler sees the replaced
    // code, and false tells the caller to stop.
    if (k == 13 || k == 8 || (k >= '0' && k <= '9')) return true;
    k = 7;
    return false;
}

}  // namespace

// Day and year are two digits each and both names are lower-cased, so day 5 of a year ending in 24
// gives "05" and "24" around the month name.
QString FechaSemanaGrupal(const QDate& d) {
    return QStringLiteral("%1, %2/%3/%4")
        .arg(nombreDia(d).toLower(), d.toString(QStringLiteral("dd")), nombreMes(d.month()).toLower(),
             d.toString(QStringLiteral("yy")));
}

// Builds both week frames from one lambda, lays out the filters, grid and instructions, and wires
// keys and signals. Form_Load runs last so that every control it fills already exists.
frmrptReporteAgrupadoCalificaciones::frmrptReporteAgrupadoCalificaciones(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reporte y Captura Agrupada de Calificaciones"));
    setModal(true);

    // Builds one step frame: year and week boxes on row 0, start and end date labels on rows 1 and
    // 2, each spanning two columns. The boxes and labels come back through the reference
    // parameters, so the call sets the members directly.
    const auto paso = [this](const char* nombre, const QString& titulo, const char* anio, const char* semana,
                             const char* ini, const char* fin, const QString& textoIni, const QString& textoFin,
                             QLineEdit*& a, QLineEdit*& s, QLabel*& li, QLabel*& lf) {
        auto* f = control<QGroupBox>(this, nombre, titulo);
        auto* g = new QGridLayout(f);
        a = control<QLineEdit>(f, anio);
        s = control<QLineEdit>(f, semana);
        a->setMaximumWidth(70);
        s->setMaximumWidth(50);
        li = control<QLabel>(f, ini);
        lf = control<QLabel>(f, fin);
        g->addWidget(new QLabel(QStringLiteral("Año a consultar:"), f), 0, 0);
        g->addWidget(a, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Semana:"), f), 0, 2);
        g->addWidget(s, 0, 3);
        g->addWidget(new QLabel(textoIni, f), 1, 0, 1, 2);
        g->addWidget(li, 1, 2, 1, 2);
        g->addWidget(new QLabel(textoFin, f), 2, 0, 1, 2);
        g->addWidget(lf, 2, 2, 1, 2);
        return f;
    };
    // Step 1 is the closing week (Text2 year, Text1 week, Label4 and Label5 dates); step 2 below
    // is the starting week (Text4, Text3, Label12, Label13).
    Frame2 = paso("Frame2", QStringLiteral("1 Semana Cierre de Modulo"), "Text2", "Text1", "Label4", "Label5",
                  QStringLiteral("Fecha de Inicio Semana:"),
                  QStringLiteral("Fecha Final Semana(Será Fecha Final de Modulos):"), Text2, Text1, Label4, Label5);
    Frame1 = paso("Frame1", QStringLiteral("2 Si Capturas, Define la Semana de Inicio del Modulo(menor al paso 1)"),
                  "Text4", "Text3", "Label12", "Label13",
                  QStringLiteral("Fecha de Inicio Semana(Será Fecha Inicial de Modulos):"),
                  QStringLiteral("Fecha Final Semana:"), Text4, Text3, Label12, Label13);
    optBeza = control<QCheckBox>(this, "optBeza", QStringLiteral("Filtrar Belleza"));
    optComp = control<QCheckBox>(this, "optComp", QStringLiteral("Filtrar Computacion"));
    cboGrupo = control<QComboBox>(this, "cboGrupo");
    cboGrupo->setMinimumWidth(480);
    Command2 = control<QPushButton>(this, "Command2", QStringLiteral("Consultar"));
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte General"));
    grdBeginsDetails = control<QTableWidget>(this, "grdBeginsDetails");
    grdBeginsDetails->verticalHeader()->setVisible(false);
    grdBeginsDetails->setMinimumSize(720, 260);
    Label15 = control<QLabel>(this, "Label15",
                              QStringLiteral("3 Selecciona cada grupo que deseas capturar y digita su calicacion de cada "
                                             "alumno, los datos se graban automaticamente."));
    Label16 = control<QLabel>(
        this, "Label16", QStringLiteral("Las Calificaciones en 0 o Vacias se eliminan como calificacion, solo se graban mayores a 0"));
    Label17 = control<QLabel>(
        this, "Label17", QStringLiteral("Presiona Tab o Shift + Tab para subir y bajar en cada calificacion a capturar."));
    for (QLabel* l : {Label15, Label16, Label17}) l->setWordWrap(true);

    auto* pasos = new QHBoxLayout;
    pasos->addWidget(Frame2);
    pasos->addWidget(Frame1);
    auto* filtros = new QHBoxLayout;
    filtros->addWidget(optBeza);
    filtros->addWidget(optComp);
    filtros->addStretch();
    filtros->addWidget(Command2);
    filtros->addWidget(Command1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(pasos);
    v->addLayout(filtros);
    v->addWidget(Label15);
    v->addWidget(cboGrupo);
    v->addWidget(grdBeginsDetails, 1);
    v->addWidget(Label16);
    v->addWidget(Label17);

    // Each year and week box routes its key codes to its own handler, which may rewrite the code
    // in place: 0 after Enter, 7 for a refused key.
    EnrutarTeclas(Text2, [this](int& k) { Text2_KeyPress(k); });
    EnrutarTeclas(Text1, [this](int& k) { Text1_KeyPress(k); });
    EnrutarTeclas(Text4, [this](int& k) { Text4_KeyPress(k); });
    EnrutarTeclas(Text3, [this](int& k) { Text3_KeyPress(k); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(optBeza, &QCheckBox::clicked, this, [this] { optBeza_Click(); });
    connect(optComp, &QCheckBox::clicked, this, [this] { optComp_Click(); });
    // activated is emitted only for a user's choice, so the programmatic setCurrentIndex in
    // LlenarGrupos does not trigger this; LlenarGrupos calls MostrarGrupo itself.
    connect(cboGrupo, &QComboBox::activated, this, [this] { cboGrupo_Click(); });
    // cellChanged also fires for setItem and setText from code, which is why the fill and rewrite
    // paths raise llenando_ first.
    connect(grdBeginsDetails, &QTableWidget::cellChanged, this, [this](int r, int c) { CalificacionCambiada(r, c); });

    Form_Load();
}

// Both years start at the session's current year and both weeks at its current week, so Enter on a
// week box queries the current week unless the operator types another.
void frmrptReporteAgrupadoCalificaciones::Form_Load() {
    const Sesion& s = sesion();
    const QString anio = QString::number(s.datFechaActual.year());
    Text2->setText(anio);
    Text4->setText(anio);
    Text1->setText(QString::number(s.intSemanaActual));
    Text3->setText(QString::number(s.intSemanaActual));
    // The key of this employee at this workstation from the start, so that
    // the filters and step 2 never work on an empty key.
    strIdx_ = ClaveSeleccionCalif(s.lngUsuario, s.strPCLocal);
    filtro_ = FiltroCarrera::Todas;
    // Until step 1 succeeds the report button and the group list stay disabled and the grid is
    // empty.
    Command1->setEnabled(false);
    cboGrupo->setEnabled(false);
    VaciarRejilla();
    AbrirConexion();
}

// Runs while the closing year or week is being edited: the shown closing dates no longer match the
// boxes, so they are cleared and the report disabled until a new successful query.
void frmrptReporteAgrupadoCalificaciones::LimpiarCierre() {
    Label4->clear();
    Label5->clear();
    Command1->setEnabled(false);
}

// Enter checks the closing year with AnioCapturaValido and moves to the week box; an unaccepted
// year keeps focus here. k becomes 0 after Enter, as in the other handlers.
void frmrptReporteAgrupadoCalificaciones::Text2_KeyPress(int& k) {
    if (!filtrar(k)) return;
    if (k == 8) LimpiarCierre();
    if (k != 13) return;
    k = 0;
    if (AnioCapturaValido(Text2->text())) {
        Text1->setFocus();
    } else {
        aviso(kAnioNoValido);
        Text2->setFocus();
    }
}

// Backspace clears the stale closing dates as in the year box. Enter runs the step-1 query
// directly, without checking the order against the step-2 week.
void frmrptReporteAgrupadoCalificaciones::Text1_KeyPress(int& k) {
    if (!filtrar(k)) return;
    if (k == 8) LimpiarCierre();
    if (k != 13) return;
    k = 0;
    ConsultarSemanaCierre();
}

// Unlike the closing boxes, Backspace here does not clear anything, so editing the starting week
// leaves the closing labels and the report button as they were.
void frmrptReporteAgrupadoCalificaciones::Text4_KeyPress(int& k) {
    if (!filtrar(k) || k != 13) return;
    k = 0;
    if (AnioCapturaValido(Text4->text())) {
        Text3->setFocus();
    } else {
        aviso(kAnioNoValido);
        Text4->setFocus();
    }
}

void frmrptReporteAgrupadoCalificaciones::Text3_KeyPress(int& k) {
    if (!filtrar(k) || k != 13) return;
    k = 0;
    // The starting week is never after the closing one, also from this box.
    const QString orden = RevisarOrdenSemanas(Text2->text(), Text1->text(), Text4->text(), Text3->text());
    if (!orden.isEmpty()) {
        aviso(orden);
        Text4->setFocus();
        return;
    }
    // Reached only when RevisarOrdenSemanas returned an empty text.
    ConsultarSemanaInicio();
}

// Step 1: reads the closing year and week, asks the server for that week's dates and groups under
// strIdx_, the campus and filtro_, and fills the labels and the group list. hecho is set only at
// the end of the lambda, so a CalificacionRechazada or any failure that stops the lambda returns
// false.
bool frmrptReporteAgrupadoCalificaciones::ConsultarSemanaCierre() {
    // An empty optional means the typed year or week could not be read.
    const std::optional<SemanaTecleada> t = LeerSemanaTecleada(Text2->text(), Text1->text());
    if (!t) {
        aviso(kSemanaOAnioNoValidos);
        Text1->setFocus();
        return false;
    }
    bool hecho = false;
    Proteger([&] {
        try {
            const ConsultaCierre r =
                grades::ConsultarSemanaCierre(cnConexion, strIdx_, sesion().intPlantel, t->anio, t->semana, filtro_);
            Label4->setText(FechaSemanaGrupal(r.semana.inicio));
            // Step 2's labels also take the closing week, until ConsultarSemanaInicio writes the
            // starting week over them.
            Label12->setText(FechaSemanaGrupal(r.semana.inicio));
            Label5->setText(FechaSemanaGrupal(r.semana.fin));
            Label13->setText(FechaSemanaGrupal(r.semana.fin));
            // Also selects and shows the first group when there is one.
            LlenarGrupos(r.grupos);
            Command1->setEnabled(true);
            hecho = true;
        } catch (const CalificacionRechazada& e) {
            aviso(e.texto());
            Command1->setEnabled(false);
            Text1->setFocus();
        }
    });
    return hecho;
}

// Step 2: parses the starting year and week the same way, but the server call takes neither campus
// nor filter and only the step-2 labels change. A successful query redraws the current group so
// the grid reflects the new week; with no groups loaded there is nothing to redraw.
bool frmrptReporteAgrupadoCalificaciones::ConsultarSemanaInicio() {
    const std::optional<SemanaTecleada> t = LeerSemanaTecleada(Text4->text(), Text3->text());
    if (!t) {
        aviso(kSemanaOAnioNoValidos);
        Text3->setFocus();
        return false;
    }
    bool hecho = false;
    Proteger([&] {
        try {
            const SemanaEscolar s = grades::ConsultarSemanaInicio(cnConexion, strIdx_, t->anio, t->semana);
            Label12->setText(FechaSemanaGrupal(s.inicio));
            Label13->setText(FechaSemanaGrupal(s.fin));
            hecho = true;
        } catch (const CalificacionRechazada& e) {
            aviso(e.texto());
            Text3->setFocus();
        }
    });
    if (hecho && cboGrupo->count() > 0) MostrarGrupo();
    return hecho;
}

void frmrptReporteAgrupadoCalificaciones::Command2_Click() {
    // The order check comes first, so a bad pair of weeks queries nothing; focus goes to the
    // starting year box.
    const QString orden = RevisarOrdenSemanas(Text2->text(), Text1->text(), Text4->text(), Text3->text());
    if (!orden.isEmpty()) {
        aviso(orden);
        Text4->setFocus();
        return;
    }
    // Each step stops the ones after it when it fails.
    if (!ConsultarSemanaCierre()) return;
    ConsultarSemanaInicio();
}

// The two checkboxes act as one exclusive choice: checking one clears the other, and unchecking
// leaves no filter (Todas). The group list is reloaded with the new filter each time.
void frmrptReporteAgrupadoCalificaciones::optBeza_Click() {
    if (optBeza->isChecked()) optComp->setChecked(false);
    filtro_ = optBeza->isChecked() ? FiltroCarrera::Belleza : FiltroCarrera::Todas;
    LlenarGrupos();
}

// Same as optBeza_Click for the computing filter.
void frmrptReporteAgrupadoCalificaciones::optComp_Click() {
    if (optComp->isChecked()) optBeza->setChecked(false);
    filtro_ = optComp->isChecked() ? FiltroCarrera::Computacion : FiltroCarrera::Todas;
    LlenarGrupos();
}

// Reloads the groups for strIdx_ and filtro_ without a new week query. If GruposSemana fails, the
// overload below is never called and the list and grid stay as they were.
void frmrptReporteAgrupadoCalificaciones::LlenarGrupos() {
    Proteger([&] { LlenarGrupos(GruposSemana(cnConexion, strIdx_, filtro_)); });
}

// Clearing combo and grid first means an empty result leaves no stale group or students, and the
// combo is disabled. Otherwise the first group is selected and shown here, since a programmatic
// index change does not emit activated.
void frmrptReporteAgrupadoCalificaciones::LlenarGrupos(const QStringList& grupos) {
    cboGrupo->clear();
    VaciarRejilla();
    cboGrupo->addItems(grupos);
    cboGrupo->setEnabled(!grupos.isEmpty());
    if (grupos.isEmpty()) return;
    cboGrupo->setCurrentIndex(0);
    MostrarGrupo();
}

void frmrptReporteAgrupadoCalificaciones::cboGrupo_Click() { MostrarGrupo(); }

// llenando_ is raised around the emptying so that any change signal it causes is ignored by
// CalificacionCambiada.
void frmrptReporteAgrupadoCalificaciones::VaciarRejilla() {
    llenando_ = true;
    grdBeginsDetails->clear();
    grdBeginsDetails->setRowCount(0);
    grdBeginsDetails->setColumnCount(0);
    llenando_ = false;
}

// Empties the grid, then reads the selected group's students; if that read fails the grid stays
// empty. The cells are built with llenando_ raised so that setItem does not trigger a save.
void frmrptReporteAgrupadoCalificaciones::MostrarGrupo() {
    VaciarRejilla();
    QList<AlumnoGrupal> alumnos;
    if (!Proteger([&] { alumnos = AlumnosGrupo(cnConexion, strIdx_, cboGrupo->currentText()); })) return;
    llenando_ = true;
    grdBeginsDetails->setColumnCount(int(std::size(kColumnasAgrupado)));
    QStringList titulos;
    for (const char* c : kColumnasAgrupado) titulos << QString::fromLatin1(c);
    grdBeginsDetails->setHorizontalHeaderLabels(titulos);
    grdBeginsDetails->setRowCount(alumnos.size());
    for (int r = 0; r < alumnos.size(); ++r) {
        const AlumnoGrupal& a = alumnos[r];
        // A missing grade shows as an empty cell; the tuition shows its decimal() text and the
        // enrolment date shows as dd/MM/yyyy.
        const QStringList celdas{a.credencial, a.alumno, a.colegiatura.decimal(),
                                 a.alta.toString(QStringLiteral("dd/MM/yyyy")),
                                 a.calificacion ? QString::number(*a.calificacion) : QString()};
        for (int c = 0; c < celdas.size(); ++c) {
            auto* it = new QTableWidgetItem(celdas[c]);
            // Only the grade takes the cursor: Tab goes from grade to grade.
            it->setFlags(c == kColCalificacion ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                               : Qt::ItemIsEnabled);
            // Column 0 keeps the student's primary id for the save. The grade cell keeps its last
            // recorded text, which is put back when a save is refused.
            if (c == 0) it->setData(Qt::UserRole, a.idPrimario);
            if (c == kColCalificacion) it->setData(Qt::UserRole, celdas[c]);
            grdBeginsDetails->setItem(r, c, it);
        }
    }
    // Widens the student name column (index 1).
    grdBeginsDetails->setColumnWidth(1, 270);
    llenando_ = false;
}

// Handles a committed grade edit; ignored while the code fills cells or when another column
// changed. The trimmed text goes through LeerCalificacionGrupal and GrabarCalificacionGrupal with
// the row's id, strIdx_ and the workstation. Example: a cell showing 8 edited to 9.5 and accepted
// keeps 9.5 and stores it as the new prior value; if rejected, the warning shows and the cell goes
// back to 8.
void frmrptReporteAgrupadoCalificaciones::CalificacionCambiada(int fila, int columna) {
    if (llenando_ || columna != kColCalificacion) return;
    QTableWidgetItem* celda = grdBeginsDetails->item(fila, kColCalificacion);
    const QTableWidgetItem* clave = grdBeginsDetails->item(fila, 0);
    // Rows built by MostrarGrupo have both cells; the check guards against a row without them.
    if (!celda || !clave) return;
    const QString anterior = celda->data(Qt::UserRole).toString();
    const QString texto = celda->text().trimmed();
    bool grabada = false;
    Proteger([&] {
        try {
            GrabarCalificacionGrupal(cnConexion, strIdx_, clave->data(Qt::UserRole).toLongLong(),
                                     LeerCalificacionGrupal(texto), estacionActual());
            grabada = true;
        } catch (const CalificacionRechazada& e) {
            aviso(e.texto());
        }
    });
    // The cell shows what is recorded: the new grade, or the one before.
    llenando_ = true;
    const QString mostrado = grabada ? texto : anterior;
    celda->setText(mostrado);
    celda->setData(Qt::UserRole, mostrado);
    llenando_ = false;
}

// Opens the general report for this key with the user's name, the campus and Details fixed at 1.
// The button is enabled only after a successful step 1.
void frmrptReporteAgrupadoCalificaciones::Command1_Click() {
    Proteger([&] {
        const Sesion& s = sesion();
        LanzadorReporte l(this);
        l.AbrirReporte(QStringLiteral("rptAgrupadoCalificaciones.rpt"));
        l.ConectarReporte();
        l.AsignarParametro(QStringLiteral("UserId"), strIdx_);
        l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
        l.AsignarParametro(QStringLiteral("Details"), 1);
        l.AsignarParametro(QStringLiteral("Plantel"), s.intPlantel);
        l.MostrarReporte(QStringLiteral("REPORTE DE CALIFICACIONES"));
    });
}

}  // namespace kelba::grades
