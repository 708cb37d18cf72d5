/*
 * Builds the whole-group change window shared by four programmes, whose subclasses differ only in
 * the programme, control names, button name and title they hand to the VentanaCambioGrupo
 * constructor. The constructor lays out six id boxes, current group on the left and new group on
 * the right, and fills them in Form_Load from the lists of the programme and campus. The start
 * button runs IniciarCambio, which checks both groups are complete, asks RevisarCambioGrupo how
 * many students match, confirms with the operator, then calls GrabarCambioGrupo. FinDeCorrida puts
 * the button and bar back on every exit of a run that got past the first completeness check.
 */
#include "groups/frmcambios.h"

#include "groups/ventana_comun.h"
#include "session/sesion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::groups {

namespace {

const QString kError = QStringLiteral("Error");

// Puts the start button back and hides the bar however a run ends.
class FinDeCorrida {
public:
    // Holds the widgets without owning them; they must outlive the object, which IniciarCambio
    // creates on the stack.
    FinDeCorrida(QPushButton* boton, QProgressBar* barra, QWidget* foco) : boton_(boton), barra_(barra), foco_(foco) {}
    // Runs when the run's scope ends, by any return or by an exception leaving IniciarCambio, so
    // the bar is reset to 0 and hidden, the button shown again and focus sent to the first box.
    ~FinDeCorrida() {
        barra_->setValue(0);
        barra_->hide();
        boton_->show();
        foco_->setFocus();
    }

private:
    QPushButton* boton_;
    QProgressBar* barra_;
    QWidget* foco_;
};

}  // namespace

VentanaCambioGrupo::VentanaCambioGrupo(ProgramaGrupo p, const Nombres& n, const QString& titulo, QWidget* parent)
    : VentanaConexion(parent), programa_(p) {
    setObjectName(n.ventana);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Pointers to the member pointers, so the loop can assign each field; their order must match
    // n.controles and etiquetas.
    QComboBox** cajas[6] = {&profesorActual, &moduloActual, &horarioActual, &profesorNuevo, &moduloNuevo, &horarioNuevo};
    const char* etiquetas[6] = {"Profesor Actual", "Módulo Actual", "Horario Actual",
                                "Profesor Nuevo",  "Módulo Nuevo",  "Horario Nuevo"};
    auto* rejilla = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        *cajas[i] = CajaIds(this, n.controles[i]);
        (*cajas[i])->setMinimumWidth(260);
        // Boxes 0–2 go in column 0 (current) and 3–5 in column 1 (new); i % 3 picks the row pair,
        // e.g. i = 4 (Módulo Nuevo) puts its label on row 2 and its box on row 3 of column 1.
        const int columna = i < 3 ? 0 : 1;
        rejilla->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), this), (i % 3) * 2, columna);
        rejilla->addWidget(*cajas[i], (i % 3) * 2 + 1, columna);
    }
    boton = control<QPushButton>(this, n.boton, QStringLiteral("&Iniciar Cambio"));
    // Hidden until a run starts, when it takes the button's place.
    progreso = control<QProgressBar>(this, "progreso");
    progreso->hide();
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(rejilla);
    lay->addWidget(progreso);
    lay->addWidget(boton, 0, Qt::AlignHCenter);
    connect(boton, &QPushButton::clicked, this, [this] { Intentar([this] { IniciarCambio(); }); });
    // Runs inside the constructor, so the boxes are filled before the window is first shown.
    Intentar([this] { Form_Load(); });
}

void VentanaCambioGrupo::Form_Load() {
    const Sesion& s = sesion();
    // The fourth programme's constructor passes a title ending in "de ", completed here from the
    // session.
    if (programa_ == ProgramaGrupo::CarreraVar) setWindowTitle(QStringLiteral("Cambios de Grupo de Alumnos de ") + s.strCarreraVar);
    ConexionDeTrabajo conexion;
    const ListasGrupo l = LeerListasGrupo(cnConexion, programa_, s.intPlantel, s.strCarreraVar);
    // Current and new boxes of a kind get the same list, so any group of the programme can be
    // moved into any other.
    for (QComboBox* c : {profesorActual, profesorNuevo}) LlenarCajaIds(c, l.profesores);
    for (QComboBox* c : {moduloActual, moduloNuevo}) LlenarCajaIds(c, l.modulos);
    for (QComboBox* c : {horarioActual, horarioNuevo}) LlenarCajaIds(c, l.horarios);
}

void VentanaCambioGrupo::faltanDatos() {
    ui::MsgBox(kFaltanDatos, ui::Buttons::Ok, ui::Icon::Critical, kError);
    profesorActual->setFocus();
}

void VentanaCambioGrupo::IniciarCambio() {
    const CambioGrupo k{programa_, GrupoElegido(profesorActual, moduloActual, horarioActual),
                        GrupoElegido(profesorNuevo, moduloNuevo, horarioNuevo), estacionActual(),
                        sesion().strCarreraVar};
    // Checked before the connection and FinDeCorrida exist, so an incomplete choice leaves the
    // button and bar untouched.
    if (!k.actual.completo() || !k.nuevo.completo()) {
        faltanDatos();
        return;
    }
    ConexionDeTrabajo conexion;
    // Declared after the connection so it is destroyed first; from here every return restores the
    // button and hides the bar.
    FinDeCorrida fin(boton, progreso, profesorActual);
    const RevisionCambio r = RevisarCambioGrupo(cnConexion, k);
    if (r.estado == EstadoRevision::FaltanDatos) {
        faltanDatos();
        return;
    }
    if (r.estado == EstadoRevision::SinAlumnos) {
        ui::MsgBox(kSinCoincidencia, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Atención"));
        return;
    }
    // The maximum is the matched student count; the bar is set straight to it once the save
    // succeeds.
    progreso->setMaximum(r.alumnos);
    // Computing and English swap the button for the bar before the question; the comoBelleza
    // programmes wait until Yes.
    if (!comoBelleza()) {
        boton->hide();
        progreso->show();
    }
    if (ui::MsgBox(kSeguroCambios, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Grabar")) != ui::Answer::Yes) {
        if (comoBelleza()) {
            ui::MsgBox(kOperacionCancelada, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Se cancelo la operación"));
            for (QComboBox* c : {profesorActual, moduloActual, horarioActual, profesorNuevo, moduloNuevo, horarioNuevo})
                c->setCurrentIndex(-1);
        }
        return;
    }
    // Repeated for the comoBelleza programmes, which reach this point with the button still shown.
    boton->hide();
    progreso->show();
    ResultadoCambio hecho;
    try {
        hecho = GrabarCambioGrupo(cnConexion, k);
    } catch (const Rechazo&) {
        // Rechazo passes up unchanged to the caller; every other exception is reported as a change
        // error.
        throw;
    } catch (const std::exception& e) {
        // The save's transaction is rolled back whole: nothing of the group moved.
        ui::MsgBox(TextoErrorCambio(TextoError(e)), ui::Buttons::Ok, ui::Icon::Critical, kTituloErrorCambio);
        return;
    }
    // The save can still report missing data after the review passed.
    if (hecho.faltanDatos) {
        faltanDatos();
        return;
    }
    progreso->setValue(r.alumnos);
    // English ends without a completion message.
    if (programa_ != ProgramaGrupo::Ingles)
        ui::MsgBox(kCambioRealizado, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Cambio Completado..."));
}

// Each subclass supplies only the programme, the six box names in the order of the base's cajas,
// the button name and the title.
frmcambios::frmcambios(QWidget* parent)
    : VentanaCambioGrupo(ProgramaGrupo::Ingles,
                         {kNombreVentana,
                          {"profesoresi", "modulosi", "horariosi", "profesoresi2", "modulosi2", "horariosi2"},
                          "Command1"},
                         QStringLiteral("Cambios de Grupo de Ingles"), parent) {}

frmcambiosc::frmcambiosc(QWidget* parent)
    : VentanaCambioGrupo(ProgramaGrupo::Computacion,
                         {kNombreVentana, {"profesores", "modulos", "horarios", "profesores2", "modulos2", "horarios2"}, "Command1"},
                         QStringLiteral("Cambios de Grupo"), parent) {}

frmBezaCambioGrup::frmBezaCambioGrup(QWidget* parent)
    : VentanaCambioGrupo(ProgramaGrupo::Belleza,
                         {kNombreVentana,
                          {"cbbProfesor", "cbbModulo", "cbbHorario", "cbbProfesor2", "cbbModulo2", "cbbHorario2"},
                          "cmbCambiarGrupo"},
                         QStringLiteral("Cambios de Grupo de Alumnos de Belleza"), parent) {}

frmChefCambioGrup::frmChefCambioGrup(QWidget* parent)
    : VentanaCambioGrupo(ProgramaGrupo::CarreraVar,
                         {kNombreVentana,
                          {"cbChefProfesor", "cbChefModulo", "cbChefHorario", "cbChefProfesor2", "cbChefModulo2",
                           "cbChefHorario2"},
                          "cmbCambiarGrupo"},
                         QStringLiteral("Cambios de Grupo de Alumnos de "), parent) {}

}  // namespace kelba::groups
