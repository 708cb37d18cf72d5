/*
 * Writes a grade workbook for one teacher's group and opens it; computing and English share one
 * window and differ in program, title, size and object names. Form_Load fills the teacher,
 * schedule and module lists and leaves each unchosen, and HabilitarGenerar keeps the button off
 * until all three show text. Command2_Click checks the keys, and Generar reads the group, writes
 * the workbook to the documents folder and tries to open it. `archivo_` holds the path of the last
 * workbook written, and is empty after a run that wrote nothing.
 */
#include "grades/frmgencalif.h"

#include "grades/generar_libro.h"
#include "grades/ventana_listas_grupo.h"
#include "platform/ui/ui.h"
#include "session/reloj.h"
#include "session/sesion.h"
#include "widgets/excel.h"
#include "widgets/ventana.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelba::grades {

// Used when the workbook was saved but could not be opened; the path is shown with the platform's
// separators.
QString AvisoLibroSinAbrir(const QString& archivo) {
    return QStringLiteral("El libro de calificaciones se guardó en %1, pero no se pudo abrir; ábrelo desde esa carpeta.")
        .arg(QDir::toNativeSeparators(archivo));
}

GeneraLibro::GeneraLibro(Programa programa, const QString& nombre, QWidget* parent) : VentanaConexion(parent), programa_(programa) {
    const bool ingles = programa == Programa::Ingles;
    setObjectName(nombre);
    setWindowTitle(ingles ? QStringLiteral("Generar Archivo de Calificaciones de Ingles")
                          : QStringLiteral("Generar Archivo de Calificaciones"));
    setModal(true);
    // Only a title and a close button, with no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The computing window writes in bold throughout; a style sheet keeps a
    // font set on the window from reaching its controls, so it says so itself.
    setStyleSheet(QStringLiteral("QDialog { background: rgb(203, 216, 220); }") +
                  (ingles ? QString() : QStringLiteral(" QLabel, QComboBox, QPushButton { font-weight: bold; }")));

    SSActiveTabs1 = control<QTabWidget>(this, "SSActiveTabs1");
    // One panel: the tab control only frames the lists.
    SSActiveTabs1->tabBar()->hide();
    SSActiveTabPanel1 = control<QWidget>(SSActiveTabs1, "SSActiveTabPanel1");
    SSActiveTabs1->addTab(SSActiveTabPanel1, QString());
    Label1 = control<QLabel>(SSActiveTabPanel1, "Label1", QStringLiteral("Profesor"));
    // The English lists carry an "i" suffix in their object names.
    profesores = control<QComboBox>(SSActiveTabPanel1, ingles ? "profesoresi" : "profesores");
    Label2 = control<QLabel>(SSActiveTabPanel1, "Label2", QStringLiteral("Horario"));
    horarios = control<QComboBox>(SSActiveTabPanel1, ingles ? "horariosi" : "horarios");
    Label3 = control<QLabel>(SSActiveTabPanel1, "Label3", QStringLiteral("Módulo"));
    modulos = control<QComboBox>(SSActiveTabPanel1, ingles ? "modulosi" : "modulos");
    for (QComboBox* c : {profesores, horarios, modulos}) c->setMinimumWidth(217);
    auto* panel = new QVBoxLayout(SSActiveTabPanel1);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, profesores, Label2, horarios, Label3, modulos})
        panel->addWidget(w);
    panel->addStretch();

    Command2 = control<QPushButton>(this, "Command2", QStringLiteral("&Generar Archivo"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSActiveTabs1);
    v->addWidget(Command2);
    // A minimum per program, grown to whatever the layout needs.
    QSize tamano = sizeHint().expandedTo(ingles ? QSize(284, 210) : QSize(258, 221));
    // Wide enough for its whole caption in the title bar.
    tamano.setWidth(AnchoConTitulo(this, tamano.width()));
    setFixedSize(tamano);

    for (QComboBox* c : {profesores, horarios, modulos})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { HabilitarGenerar(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    Form_Load();
}

frmgencalif::frmgencalif(QWidget* parent) : GeneraLibro(Programa::Computacion, kNombreVentana, parent) {}
opcgeneraaing::opcgeneraaing(QWidget* parent) : GeneraLibro(Programa::Ingles, kNombreVentana, parent) {}

void GeneraLibro::Form_Load() {
    Proteger([this] {
        ConexionDeTrabajo conexion;
        const ListasGrupo l =
            LeerListasGrupo(cnConexion, programa_, sesion().intPlantel, ProfesoresListados::Activos);
        LlenarListaGrupo(profesores, l.profesores);
        LlenarListaGrupo(horarios, l.horarios);
        LlenarListaGrupo(modulos, l.modulos);
    });
    // The operator chooses each of the three.
    for (QComboBox* c : {profesores, horarios, modulos}) {
        // Blocked so changing the index does not call HabilitarGenerar three times; it runs once
        // below.
        const QSignalBlocker sinAvisos(c);
        // Index -1 leaves the text empty, so the button stays off until each list is chosen.
        c->setCurrentIndex(-1);
    }
    HabilitarGenerar();
}

void GeneraLibro::HabilitarGenerar() {
    // Judged by shown text, not by key; Command2_Click checks the keys.
    Command2->setEnabled(!profesores->currentText().isEmpty() && !horarios->currentText().isEmpty() &&
                         !modulos->currentText().isEmpty());
}

void GeneraLibro::Command2_Click() {
    // Only teacher and schedule select the group to read; the module adds just its text to the
    // workbook.
    if (!ClaveElegida(profesores) || !ClaveElegida(horarios)) {
        ui::MsgBox(kVerifiqueDatos, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    try {
        // Any std::exception from reading or writing ends in a message naming this window.
        Generar();
    } catch (const std::exception& e) {
        // Nothing was written, or the file was left out.
        ui::MsgBox(MensajeErrorExcel(e, objectName()));
    }
}

void GeneraLibro::Generar() {
    // Cleared first, so a run that stops with no students or an exception leaves it empty.
    archivo_.clear();
    const Sesion& s = sesion();
    GrupoLibro g;
    {
        // Scoped to the read, so the pointer is normal again before any message box.
        ui::BusyPointer espera;
        ConexionDeTrabajo conexion;
        g = LeerGrupoLibro(cnConexion, programa_, s.intPlantel, *ClaveElegida(profesores), *ClaveElegida(horarios));
    }
    // A group with no students writes no file.
    if (g.alumnos.isEmpty()) {
        ui::MsgBox(kSinAlumnosLibro, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Revise la información..."));
        return;
    }
    DatosLibro d;
    d.programa = programa_;
    d.linea1 = g.linea1;
    d.linea2 = g.linea2;
    d.linea3 = g.linea3;
    d.profesor = profesores->currentText();
    d.modulo = modulos->currentText();
    d.horario = horarios->currentText();
    d.alumnos = g.alumnos;
    {
        ui::BusyPointer espera;
        // The working date and the session time are passed along with the documents folder.
        archivo_ = GuardarLibroCalificaciones(d, CarpetaDocumentos(), s.datFechaActual, HoraSesion());
    }
    // A workbook that does not open is not an error: the file stays, and the message gives its
    // path.
    if (!MostrarLibro(archivo_))
        ui::MsgBox(AvisoLibroSinAbrir(archivo_), ui::Buttons::Ok, ui::Icon::Information);
}

}  // namespace kelba::grades
