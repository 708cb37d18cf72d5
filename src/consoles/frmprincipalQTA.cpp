/*
 * The beauty school's group cashier console: pick a group, see its active students and their
 * tuition state, then open a cashier, cardex, cut or report window for the selected student. The
 * constructor builds the status bar, buttons, group combos and grid and starts the clock.
 * Form_Load opens the shared connection and holds it through RetenerConexion until descargar
 * releases it. A group read fills alumnos_, mostrarAlumnos turns it into grid rows and reselects a
 * credential, and Timer1_Timer mirrors the selected row into Panel3. Every cashier or cardex
 * window goes through conducir, which reads the group again afterwards on the same student.
 */
#include "consoles/frmprincipalQTA.h"

#include "core/formato.h"
#include "cuts/cortes.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "server/estatus_alumno.h"
#include "session/carga_consola.h"
#include "session/dataaccess.h"
#include "session/frmkey.h"
#include "session/general.h"
#include "session/reloj.h"
#include "session/sesion.h"
#include "tuition/ventanas_colegiatura.h"
#include "widgets/conduccion.h"
#include "widgets/lanzador.h"
#include "widgets/ventanas.h"
#include "widgets/ventana.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <iterator>

namespace kelba::consolas {

namespace {

// Caption of the window, set once in the constructor.
const QString kTitulo = QStringLiteral("KELBA QTA");
// Layout sizes are written in twips and divided by this to get pixels: 2175 twips gives 145 px.
constexpr int kTwipsPorPixel = 15;

// The grid's columns: header and width in twips (0: the grid's default).
struct ColumnaGrid {
    // Header text, converted from UTF-8 when the grid is built.
    const char* encabezado;
    // Width in twips; 0 keeps the header's default section size.
    int ancho;
};
// Ten columns, in the same order as the celda calls in mostrarAlumnos; the Celda indices below
// depend on this order.
constexpr ColumnaGrid kColumnas[] = {
    {"Credencial", 1400}, {"Nombre", 2800}, {"Cole", 700},  {"Uspag", 900}, {"Ufcob", 0},
    {"Ucome", 900},       {"Total", 800},   {"ColeV", 900}, {"Vac1", 900},  {"Vac2", 900},
};
// Columns read back from the grid by filaSeleccionada and Timer1_Timer: kVac1 = 8 is "Vac1" and
// kVac2 = 9 is "Vac2".
enum Celda { kCredencial = 0, kNombre = 1, kUcome = 5, kVac1 = 8, kVac2 = 9 };

}  // namespace

frmprincipalQTA::frmprincipalQTA(QWidget* parent) : QMainWindow(parent) {
    setObjectName(kNombreVentana);
    // The widget is deleted after it closes; closeEvent runs descargar before that happens.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitulo);
    // Each panel gets stretch 1, so the three labels share the status bar equally.
    auto panel = [this](const char* nombre) {
        auto* l = control<QLabel>(this, nombre);
        statusBar()->addWidget(l, 1);
        return l;
    };
    Panel1 = panel("Panel1");
    Panel2 = panel("Panel2");
    Panel3 = panel("Panel3");

    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Every button gets a minimum size of 145 by 73 px (2175/15 and 1095/15) and calls its handler
    // on click.
    auto boton = [this, central](const char* nombre, const QString& texto, auto manejador) {
        auto* b = control<QPushButton>(central, nombre, texto);
        b->setMinimumSize(2175 / kTwipsPorPixel, 1095 / kTwipsPorPixel);
        connect(b, &QPushButton::clicked, this, manejador);
        return b;
    };
    SSCommand9 = boton("SSCommand9", QStringLiteral("Cardex de Calificaciones"), [this] { SSCommand9_Click(); });
    SSCommand1 = boton("SSCommand1", QStringLiteral("Cobros de Colegiaturas"), [this] { SSCommand1_Click(); });
    SSCommand2 = boton("SSCommand2", QStringLiteral("Cobros SEP"), [this] { SSCommand2_Click(); });
    SSCommand5 = boton("SSCommand5", QStringLiteral("Cobros Otros Ingresos"), [this] { SSCommand5_Click(); });
    SSCommand4 = boton("SSCommand4", QStringLiteral("Cardex de Pagos"), [this] { SSCommand4_Click(); });
    SSCommand3 = boton("SSCommand3", QStringLiteral("Terminar Sesión (Salir)"), [this] { SSCommand3_Click(); });
    // The logout button spans both button columns, so it is resized to 297 by 49 px.
    SSCommand3->setMinimumSize(4455 / kTwipsPorPixel, 735 / kTwipsPorPixel);
    cbo1C = boton("cbo1C", QStringLiteral("Cobra 1 Colegiatura"), [this] { cbo1C_Click(); });
    cbo2c = boton("cbo2c", QStringLiteral("Cobra 2 colegiaturas"), [this] { cbo2c_Click(); });
    cbo1cAbo = boton("cbo1cAbo", QStringLiteral("Cobra 1Abono Colegiatura"), [this] { cbo1cAbo_Click(); });
    cbo1AVac = boton("cbo1AVac", QStringLiteral("Cobra 1Abono Vacaciones"), [this] { cbo1AVac_Click(); });

    Label1 = control<QLabel>(central, "Label1", QStringLiteral("SELECCIONA EL GRUPO DESEADO"));
    txtplantel = control<QLineEdit>(central, "txtplantel");
    txtplantel->setReadOnly(true);
    // Integer division: 3975/15 = 265, halved to 132 px.
    txtplantel->setMinimumWidth(3975 / kTwipsPorPixel / 2);
    cboGrupo = control<QComboBox>(central, "cboGrupo");
    cboGrupo->setEditable(false);
    cboGrupo->setMinimumWidth(8055 / kTwipsPorPixel);
    cboGrupo2 = control<QComboBox>(central, "cboGrupo2");
    // Hidden, but it holds each group's key at the same index as its text in cboGrupo; leerGrupo
    // reads the key from here.
    cboGrupo2->setVisible(false);
    // activated fires only on a user's choice, not on the setCurrentIndex calls in LlenarGrupos,
    // so filling the lists starts no read.
    connect(cboGrupo, &QComboBox::activated, this, [this] { cboGrupo_Click(); });

    auto* marco = new QLabel(QStringLiteral("Alumnos del Grupo Seleccionado"), central);
    // Rows start at 0; the column count comes from kColumnas, which is 10.
    gridalumno = control<QTableWidget>(central, "gridalumno", 0, int(std::size(kColumnas)));
    gridalumno->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridalumno->setSelectionMode(QAbstractItemView::SingleSelection);
    gridalumno->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridalumno->setMinimumSize(8295 / kTwipsPorPixel, 4785 / kTwipsPorPixel);
    gridalumno->setStyleSheet(QStringLiteral("QTableWidget { background-color: rgb(230, 236, 238); }"));
    QStringList encabezados;
    for (const ColumnaGrid& c : kColumnas) encabezados << QString::fromUtf8(c.encabezado);
    gridalumno->setHorizontalHeaderLabels(encabezados);
    // Runs before any row exists, so the widths come from the configured sizes and the header
    // texts.
    AjustarColumnas();
    // The status follows the selection at once, not only at the next tick.
    connect(gridalumno, &QTableWidget::itemSelectionChanged, this, [this] { Timer1_Timer(); });

    SSCommand6 = boton("SSCommand6", QStringLiteral("Corte del Día"), [this] { SSCommand6_Click(); });
    SSCommand7 = boton("SSCommand7", QStringLiteral("Corte Semanal"), [this] { SSCommand7_Click(); });
    SSCommand10 = boton("SSCommand10", QStringLiteral("Corte Otro Dia"), [this] { SSCommand10_Click(); });
    SSCommand8 = boton("SSCommand8", QStringLiteral("Deudores"), [this] { SSCommand8_Click(); });
    // The four cut buttons are narrower: 121 by 73 px.
    for (QPushButton* b : {SSCommand6, SSCommand7, SSCommand10, SSCommand8})
        b->setMinimumSize(1815 / kTwipsPorPixel, 1095 / kTwipsPorPixel);

    // The session clock runs while the console is open; each tick also
    // shows the selected student.
    Timer1 = control<QTimer>(this, "Timer1");
    Timer1->setInterval(1000);
    // Each tick advances the session clock first, then refreshes the student shown in Panel3.
    connect(Timer1, &QTimer::timeout, this, [this] {
        AvanzarRelojSesion();
        Timer1_Timer();
    });
    // The clock starts at construction, before Form_Load; only descargar stops it.
    Timer1->start();

    auto* botones = new QGridLayout;
    int fila = 0;
    for (QPushButton* b : {SSCommand9, SSCommand1, SSCommand2, SSCommand5, SSCommand4}) botones->addWidget(b, fila++, 0);
    fila = 0;
    for (QPushButton* b : {cbo1C, cbo2c, cbo1cAbo, cbo1AVac}) botones->addWidget(b, fila++, 1);
    // Row 5 sits below the five left buttons and spans both columns.
    botones->addWidget(SSCommand3, 5, 0, 1, 2);
    auto* izquierda = new QVBoxLayout;
    izquierda->addLayout(botones);
    izquierda->addStretch(1);

    auto* derecha = new QVBoxLayout;
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(Label1, 1);
    arriba->addWidget(txtplantel);
    derecha->addLayout(arriba);
    derecha->addWidget(cboGrupo);
    derecha->addWidget(marco);
    derecha->addWidget(gridalumno, 1);
    auto* cortes = new QHBoxLayout;
    cortes->addStretch(1);
    for (QPushButton* b : {SSCommand6, SSCommand7, SSCommand10, SSCommand8}) cortes->addWidget(b);
    derecha->addLayout(cortes);

    auto* todo = new QHBoxLayout(central);
    todo->addLayout(izquierda);
    todo->addLayout(derecha, 1);
    // Shown until a row is selected.
    Panel3->setText(QStringLiteral("Sin Alumno Seleccionado"));
    AbrirCentrada(this, QSize(1240, 700));
}

// Nothing to release here: the clock and the connection are handled in descargar.
frmprincipalQTA::~frmprincipalQTA() = default;

bool frmprincipalQTA::Form_Load() {
    // The console works on the shared connection for its whole life: the
    // windows it opens do not close it under it.
    AbrirConexion();
    // The hold is taken before the load step; if that step fails, Abrir's descargar releases it
    // again.
    retencion_ = std::make_unique<RetenerConexion>();
    // On failure the panels and the group list stay unfilled and the console is never shown.
    if (!PasoCargaConsola()) return false;
    const Sesion& s = sesion();
    Panel1->setText(TextoHoyConsola());
    Panel2->setText(QStringLiteral("KELBA Integral QTA Ver. ") + s.strVersion);
    Panel3->setText(QStringLiteral("Sesion de: ") + s.strNombreUsuario);
    txtplantel->setText(s.strCiudadPlantel);
    // Filled last, because the reads use the campus, year and week that the load step put in the
    // session.
    LlenarGrupos();
    return true;
}

// On a false load or an exception the console is unloaded and deleted, so the connection is closed
// either way; the exception is rethrown to the caller.
frmprincipalQTA* frmprincipalQTA::Abrir() {
    auto* w = new frmprincipalQTA;
    bool ok = false;
    try {
        ok = w->Form_Load();
    } catch (...) {
        // Deleting directly runs no closeEvent, so descargar has to stop the clock and close the
        // connection first.
        w->descargar();
        delete w;
        throw;
    }
    if (!ok) {
        w->descargar();
        delete w;
        return nullptr;
    }
    w->show();
    return w;
}

void frmprincipalQTA::AjustarColumnas() {
    // The layout's widths, widened where this display's font needs more for
    // what the column holds: a cut amount or credential is no use to a cashier.
    for (int i = 0; i < int(std::size(kColumnas)); ++i) {
        // For example Nombre: 2800/15 = 186 px. Ufcob has 0, so it takes the header's default
        // section size.
        const int ancho = kColumnas[i].ancho > 0 ? kColumnas[i].ancho / kTwipsPorPixel
                                                 : gridalumno->horizontalHeader()->defaultSectionSize();
        gridalumno->resizeColumnToContents(i);
        // The column is widened to fit its contents and never narrowed below the configured width.
        gridalumno->setColumnWidth(i, std::max(ancho, gridalumno->columnWidth(i)));
    }
}

void frmprincipalQTA::LlenarGrupos() {
    // The lists and the first group's students in one round trip.
    consolas::GruposYPrimero leidos;
    const Sesion& s = sesion();
    // Proteger returns false when the lambda failed, and the failure has already been shown.
    const bool ok = Proteger([&] {
        AbrirConexion();
        leidos = consolas::LeerGruposYPrimero(cnConexion, s.intPlantel, s.datFechaActual.year(), s.intSemanaActual);
    });
    if (!ok) {
        // The failure is shown; the lists are offered still when they can be read.
        try {
            // The fallback reads only the lists; if that throws too, the combos end up empty.
            leidos.grupos = consolas::LeerGrupos(cnConexion, s.intPlantel);
        } catch (const std::exception&) {
            leidos.grupos.clear();
        }
    }
    const QList<consolas::GrupoConsola>& grupos = leidos.grupos;
    cboGrupo->clear();
    cboGrupo2->clear();
    for (const auto& g : grupos) {
        cboGrupo->addItem(g.texto);
        // Text and key are added at the same position, which keeps the two combos paired by index.
        cboGrupo2->addItem(g.id);
    }
    if (!grupos.isEmpty()) {
        // The first group is made current in both combos, so a later read uses the first key.
        cboGrupo->setCurrentIndex(0);
        cboGrupo2->setCurrentIndex(0);
    }
    // When only the fallback read succeeded, the groups are listed but the grid stays empty until
    // a group is chosen.
    if (ok && !grupos.isEmpty()) {
        mostrarGrupo(leidos.primero, {});
    } else {
        // A campus without beauty groups: nobody listed, nobody selected.
        alumnos_.clear();
        mostrarAlumnos({});
    }
}

void frmprincipalQTA::cboGrupo_Click() {
    // The hidden key combo is synced first, because leerGrupo takes the group key from it.
    cboGrupo2->setCurrentIndex(cboGrupo->currentIndex());
    buskar();
}

// Opens with AbrirConexion; releer passes a different opener.
void frmprincipalQTA::buskar(const QString& credencial) { leerGrupo(credencial, &AbrirConexion); }

void frmprincipalQTA::leerGrupo(const QString& credencial, void (*abrir)()) {
    const QString clave = cboGrupo2->currentText();
    consolas::AlumnosGrupo leidos;
    const Sesion& s = sesion();
    // abrir runs inside Proteger, so a failure to connect is handled the same way as a failed
    // read.
    const bool ok = Proteger([&] {
        abrir();
        leidos = consolas::LeerAlumnosGrupo(cnConexion, s.intPlantel, clave, s.datFechaActual.year(), s.intSemanaActual);
    });
    // A failed or empty read leaves no earlier group's student to act on.
    if (ok) {
        mostrarGrupo(leidos, credencial);
    } else {
        alumnos_.clear();
        mostrarAlumnos(credencial);
    }
}

void frmprincipalQTA::mostrarGrupo(const consolas::AlumnosGrupo& leidos, const QString& credencial) {
    // The list is replaced whole; the grid shows nothing from an earlier group.
    alumnos_ = leidos.alumnos;
    mostrarAlumnos(credencial);
    // The message comes after the grid has been emptied.
    if (!leidos.hallado)
        ui::MsgBox(QStringLiteral("No se localizó"), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Atención"));
}

void frmprincipalQTA::mostrarAlumnos(const QString& credencial) {
    // Cleared first so that an old selection index does not carry over to the new rows.
    gridalumno->clearSelection();
    gridalumno->setRowCount(int(alumnos_.size()));
    auto celda = [this](int fila, int col, const QString& texto, bool derecha = false) {
        auto* it = new QTableWidgetItem(texto);
        if (derecha) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gridalumno->setItem(fila, col, it);
    };
    // The first row is the default; -1 when the list is empty, so nothing is selected.
    int elegida = alumnos_.isEmpty() ? -1 : 0;
    for (int i = 0; i < alumnos_.size(); ++i) {
        const tuition::ResumenAlumno& a = alumnos_[i];
        // The match ignores case; when several rows match, the last of them is selected.
        if (!credencial.isEmpty() && a.credencial.compare(credencial, Qt::CaseInsensitive) == 0) elegida = i;
        celda(i, 0, a.credencial);
        celda(i, 1, a.nombre);
        celda(i, 2, a.colegiatura.textoImporte(), true);
        // A null value leaves the cell blank instead of showing 0.
        celda(i, 3, a.uspag.isNull() ? QString() : QString::number(a.uspag.toInt()), true);
        celda(i, 4, a.ufcob.isNull() ? QString() : a.ufcob.toDate().toString(QStringLiteral("dd/MM/yyyy")));
        celda(i, 5, a.ucome);
        celda(i, 6, QString::number(a.uspagtotal), true);
        celda(i, 7, a.colegiaturaVacaciones.textoImporte(), true);
        celda(i, 8, a.vac1);
        celda(i, 9, a.vac2);
    }
    // Runs again now that the rows hold contents.
    AjustarColumnas();
    if (elegida >= 0) gridalumno->selectRow(elegida);
    // Called directly so Panel3 is correct even when no selection signal fired, for example for an
    // empty group.
    Timer1_Timer();
}

std::optional<consolas::FilaCobro> frmprincipalQTA::filaSeleccionada() const {
    const QModelIndexList filas = gridalumno->selectionModel()->selectedRows();
    if (filas.isEmpty()) return std::nullopt;
    // The lowest selected row is used; the grid allows single selection.
    int fila = filas.first().row();
    for (const QModelIndex& i : filas) fila = std::min(fila, i.row());
    auto texto = [&](int col) {
        const QTableWidgetItem* it = gridalumno->item(fila, col);
        return it ? it->text() : QString();
    };
    // Missing cells read as empty strings; only the credential is trimmed.
    return consolas::FilaCobro{texto(kCredencial).trimmed(), texto(kUcome), texto(kVac1), texto(kVac2)};
}

void frmprincipalQTA::Timer1_Timer() {
    const QModelIndexList filas = gridalumno->selectionModel()->selectedRows();
    if (filas.isEmpty()) {
        Panel3->setText(QStringLiteral("Sin Alumno Seleccionado"));
        return;
    }
    int fila = filas.first().row();
    // Same row rule as filaSeleccionada. The panel then reads "Alumno: " + credential + "-" +
    // name.
    for (const QModelIndex& i : filas) fila = std::min(fila, i.row());
    const QTableWidgetItem* cred = gridalumno->item(fila, kCredencial);
    const QTableWidgetItem* nombre = gridalumno->item(fila, kNombre);
    Panel3->setText(QStringLiteral("Alumno: ") + (cred ? cred->text() : QString()) + QStringLiteral("-") +
                    (nombre ? nombre->text() : QString()));
}

// ---- the charge buttons -----------------------------------------------------

void frmprincipalQTA::cobrar(consolas::BotonCobro boton) {
    const std::optional<consolas::FilaCobro> fila = filaSeleccionada();
    // The decision is taken from the button and the selected row, or from no row at all.
    const consolas::DecisionCobro d = consolas::DecidirCobro(boton, fila);
    // The vacation notice is shown before the cashier window opens.
    if (d.avisoVacaciones)
        ui::MsgBox(consolas::kAvisoSinVacaciones, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("Kelba QTA"));
    tuition::Conduccion c;
    // The cashier gets a student only when the decision is not empty and a row is selected;
    // otherwise it opens with no student.
    if (!d.vacio && fila) c.credencial = fila->credencial;
    c.vacaciones = d.vacaciones;
    c.semanas = d.semanas;
    conducir(QStringLiteral("Form1"), c);
}

// Each charge button only picks its BotonCobro; cobrar does the rest.
void frmprincipalQTA::cbo1C_Click() { cobrar(consolas::BotonCobro::Cobra1); }
void frmprincipalQTA::cbo2c_Click() { cobrar(consolas::BotonCobro::Cobra2); }
void frmprincipalQTA::cbo1cAbo_Click() { cobrar(consolas::BotonCobro::Abono); }
void frmprincipalQTA::cbo1AVac_Click() { cobrar(consolas::BotonCobro::AbonoVacaciones); }

// ---- cashier and cardex buttons --------------------------------------------

template <class Peticion>
void frmprincipalQTA::conducir(const QString& ventana, const Peticion& peticion) {
    // The row is captured before the window runs, so the read afterwards returns to the student
    // the window was driven on.
    const std::optional<consolas::FilaCobro> fila = filaSeleccionada();
    bool abierta = true;
    Proteger([&] {
        // abierta becomes false only when ConducirVentana returns false; if something thrown
        // inside it is caught by Proteger, abierta stays true and the group is still read again.
        if (ConducirVentana<Peticion>(ventana, this, peticion)) return;
        abierta = false;
        AvisarOpcionNoDisponible();
    });
    // Whatever the window ended in, it may have recorded something.
    if (abierta) releer(fila ? fila->credencial : QString());
}

void frmprincipalQTA::releer(const QString& credencial) {
    // What the window it drove recorded shows at once, on the same student,
    // so that the next click decides on his standing as it is now, never on
    // the one before the charge (another path, or the same charge again). A
    // server the window found out of reach was said once, by the window: the
    // read finds it still out without a word, and leaves nobody to act on.
    if (descargada_ || cboGrupo2->count() == 0) return;
    // The connection is opened without repeating the warning that the driven window already
    // showed.
    leerGrupo(credencial, &AbrirConexionSinRepetirAviso);
}

void frmprincipalQTA::conducirSobreAlumno(const QString& ventana) {
    const std::optional<consolas::FilaCobro> fila = filaSeleccionada();
    SobreAlumno s;
    // Without a selected row the window is driven with an empty credential.
    if (fila) s.credencial = fila->credencial;
    conducir(ventana, s);
}

// Opened without a student and without reading the group again afterwards.
void frmprincipalQTA::abrirVentana(const QString& ventana) {
    Proteger([&] {
        if (!AbrirVentana(ventana, this)) AvisarOpcionNoDisponible();
    });
}

void frmprincipalQTA::SSCommand1_Click() {
    // The tuition cashier on the student, nothing ticked, no weeks charged.
    const std::optional<consolas::FilaCobro> fila = filaSeleccionada();
    tuition::Conduccion c;
    if (fila) c.credencial = fila->credencial;
    conducir(QStringLiteral("Form1"), c);
}
// These four buttons drive their window on the selected student; the names are the windows'
// registered names.
void frmprincipalQTA::SSCommand2_Click() { conducirSobreAlumno(QStringLiteral("frmCobrosSEP")); }
void frmprincipalQTA::SSCommand5_Click() { conducirSobreAlumno(QStringLiteral("frmCobrosOtrosIngresos")); }
void frmprincipalQTA::SSCommand4_Click() { conducirSobreAlumno(QStringLiteral("Form5")); }
void frmprincipalQTA::SSCommand9_Click() { conducirSobreAlumno(QStringLiteral("frmrptcardexcalifica")); }

// ---- cuts and reports ---------------------------------------------------------

void frmprincipalQTA::SSCommand6_Click() {
    Proteger([&] {
        AbrirConexion();
        // Uses the connection opened just before and the session's current date.
        cuts::CorteDiarioEstandar(this, sesion().datFechaActual);
    });
}

// Both cut windows open plainly, with no student.
void frmprincipalQTA::SSCommand7_Click() { abrirVentana(QStringLiteral("frmrptsem")); }
void frmprincipalQTA::SSCommand10_Click() { abrirVentana(QStringLiteral("Form4")); }

void frmprincipalQTA::SSCommand8_Click() {
    Proteger([&] {
        const Sesion& s = sesion();
        LanzadorReporte l(this);
        l.AbrirReporte(QStringLiteral("rptBezaDeudGen_QTA.rpt"));
        l.ConectarReporte();
        // Parameters: week, a 0 for RptSinAlum, calendar year, the user as responsible person, and
        // the campus.
        l.AsignarParametro(QStringLiteral("sem"), double(s.intSemanaActual));
        l.AsignarParametro(QStringLiteral("RptSinAlum"), double(0));
        l.AsignarParametro(QStringLiteral("avig"), int(s.intAnioCalendario));
        l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
        l.AsignarParametro(QStringLiteral("plan"), int(s.intPlantel));
        // For campus 3 the formula starts "{academia.bdplan}=3 and", followed by the status
        // formula for the beauty programme's active students.
        strSQL = QStringLiteral("{academia.bdplan}=%1 and %2")
                     .arg(QString::number(s.intPlantel),
                          server::formulaEstatusEn(server::Programa::Belleza, server::estatus::kActivos));
        l.AsignarSeleccion(strSQL);
        l.MostrarReporte(QStringLiteral("Reporte Deudores Belleza"), false, true);
    });
}

// ---- log-out and unload ---------------------------------------------------------

void frmprincipalQTA::SSCommand3_Click() {
    // The clock stops and the connection closes while the session still holds its values.
    descargar();
    // Nothing of this session reaches the next login.
    sesion() = Sesion{};
    // The login window first, so that the console is never the last window.
    session::MostrarAcceso();
    // close runs closeEvent, where the second descargar finds the flag set and does nothing.
    close();
}

void frmprincipalQTA::descargar() {
    // Form_Unload: the clock stops and the connection the console held closes.
    if (descargada_) return;
    descargada_ = true;
    // Stopped so that no tick reaches Panel3 or the session clock after unload.
    Timer1->stop();
    // The hold on the connection is released before the connection itself is closed.
    retencion_.reset();
    CerrarConexion();
}

void frmprincipalQTA::closeEvent(QCloseEvent* e) {
    // Unloads, then accepts the close; WA_DeleteOnClose then deletes the window.
    descargar();
    e->accept();
}

}  // namespace kelba::consolas
