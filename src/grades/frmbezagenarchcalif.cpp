/*
 * A dialog where the user picks a module, a schedule and a teacher from lists filled when it is
 * built, then writes and opens a grade workbook for that group. Enter moves focus along the lists
 * to the generate button, but only once the current list has a selection. Generation reads the
 * group for the session's campus, stops with a notice when the group has no students, saves the
 * workbook with the session date and hour, and then tries to open it. `archivo_` records the path
 * written, and any `std::exception` raised along the way becomes a message box.
 */
#include "grades/frmbezagenarchcalif.h"

#include "grades/alumnos_belleza.h"
#include "grades/frmgencalif.h"
#include "grades/generar_libro.h"
#include "grades/ventana_belleza.h"
#include "grades/ventana_listas_grupo.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/reloj.h"
#include "session/sesion.h"
#include "widgets/excel.h"
#include "widgets/ventana.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::grades {

// Form_Load is called last so that the three combo boxes exist and are laid out before
// `LlenarListasBelleza` fills them.
frmBezaGenArchCalif::frmBezaGenArchCalif(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Generar Archivo de Calificaciones de Belleza."));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    cbbModulo = control<QComboBox>(this, "cbbModulo");
    cbbHorario = control<QComboBox>(this, "cbbHorario");
    cbbProfesor = control<QComboBox>(this, "cbbProfesor");
    for (QComboBox* c : {cbbModulo, cbbHorario, cbbProfesor}) c->setMinimumWidth(300);
    cmbGenerarArch = control<QPushButton>(this, "cmbGenerarArch", QStringLiteral("&Generar Archivo"));
    cmbSalir = control<QPushButton>(this, "cmbSalir", QStringLiteral("&Salir..."));

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Módulo:"), this), 0, 0);
    g->addWidget(cbbModulo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Horario:"), this), 1, 0);
    g->addWidget(cbbHorario, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Profesor:"), this), 2, 0);
    g->addWidget(cbbProfesor, 2, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmbGenerarArch);
    botones->addWidget(cmbSalir);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botones);
    // Wide enough for its whole caption in the title bar.
    setFixedSize(AnchoConTitulo(this, sizeHint().width()), sizeHint().height());

    // Each handler gets the key code by reference, and 13 is Enter (carriage return).
    EnrutarTeclas(cbbModulo, [this](int& k) { cbbModulo_KeyPress(k); });
    EnrutarTeclas(cbbHorario, [this](int& k) { cbbHorario_KeyPress(k); });
    EnrutarTeclas(cbbProfesor, [this](int& k) { cbbProfesor_KeyPress(k); });
    connect(cmbGenerarArch, &QPushButton::clicked, this, [this] { cmbGenerarArch_Click(); });
    connect(cmbSalir, &QPushButton::clicked, this, [this] { close(); });

    Form_Load();
}

// Focus is set each time the window is shown, after the base class has handled the event, so the
// module list is the first control to take keys.
void frmBezaGenArchCalif::showEvent(QShowEvent* e) {
    VentanaConexion::showEvent(e);
    cbbModulo->setFocus();
}

void frmBezaGenArchCalif::Form_Load() {
    LlenarListasBelleza(cbbModulo, cbbHorario, cbbProfesor);
}

// An index of -1 means nothing is chosen, so Enter on an empty list keeps focus there. The chain
// runs from module to schedule, then to teacher, then to the generate button.
void frmBezaGenArchCalif::cbbModulo_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && cbbModulo->currentIndex() >= 0) cbbHorario->setFocus();
}

void frmBezaGenArchCalif::cbbHorario_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && cbbHorario->currentIndex() >= 0) cbbProfesor->setFocus();
}

void frmBezaGenArchCalif::cbbProfesor_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && cbbProfesor->currentIndex() >= 0) cmbGenerarArch->setFocus();
}

// All three lists must yield a key through `ClaveElegida`. Any `std::exception` from reading,
// writing or opening is turned into a message by `MensajeErrorExcel`, tagged with the window's
// object name, so the dialog stays open.
void frmBezaGenArchCalif::cmbGenerarArch_Click() {
    if (!ClaveElegida(cbbModulo) || !ClaveElegida(cbbHorario) || !ClaveElegida(cbbProfesor)) {
        ui::MsgBox(kFaltanDatosArchivo, ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Complete la seleccion de datos"));
        return;
    }
    try {
        GenerarLibroCalificacionesBelleza();
    } catch (const std::exception& e) {
        ui::MsgBox(MensajeErrorExcel(e, objectName()));
    }
}

void frmBezaGenArchCalif::GenerarLibroCalificacionesBelleza() {
    // Cleared first, so `archivoGenerado()` reports nothing when this run stops early, either on
    // an empty group or on an exception.
    archivo_.clear();
    const Sesion& s = sesion();
    DatosLibroBelleza d;
    // The keys are dereferenced without a check, relying on `cmbGenerarArch_Click` having already
    // confirmed that all three exist.
    d.modulo = *ClaveElegida(cbbModulo);
    d.horario = *ClaveElegida(cbbHorario);
    d.profesor = *ClaveElegida(cbbProfesor);
    d.nombreModulo = cbbModulo->currentText();
    d.nombreHorario = cbbHorario->currentText();
    d.nombreProfesor = cbbProfesor->currentText();
    GrupoLibro g;
    {
        // The busy pointer and the working connection last only for the read. The block closes
        // before any message box, so the normal cursor is back by then.
        ui::BusyPointer espera;
        ConexionDeTrabajo conexion;
        g = LeerGrupoLibroBelleza(cnConexion, s.intPlantel, d.profesor, d.horario, d.modulo);
    }
    // A group without students gets no workbook: there would be nothing to fill in.
    if (g.alumnos.isEmpty()) {
        ui::MsgBox(kSinAlumnosLibro, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Revise la información..."));
        return;
    }
    d.linea1 = g.linea1;
    d.linea2 = g.linea2;
    d.linea3 = g.linea3;
    d.alumnos = g.alumnos;
    {
        ui::BusyPointer espera;
        // `archivo_` keeps the path even when opening fails afterwards, because the file has
        // already been written.
        archivo_ = GuardarLibroCalificacionesBelleza(d, CarpetaDocumentos(), s.datFechaActual, HoraSesion());
    }
    // The success notice appears only when the workbook could be opened. Otherwise the user is
    // told where the file is through `AvisoLibroSinAbrir`.
    if (!MostrarLibro(archivo_)) {
        ui::MsgBox(AvisoLibroSinAbrir(archivo_), ui::Buttons::Ok, ui::Icon::Information);
        return;
    }
    ui::MsgBox(kArchivoGenerado, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Archivo Generado"));
}

}  // namespace kelba::grades
