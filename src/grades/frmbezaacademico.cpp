/*
 * Edits the beauty academic record of one student of the session's campus and issues his beauty ID
 * card. Enter in the credential box checks the campus and calls BuscarAlumno. BuscarAlumno first
 * unloads whatever was shown, then reads the record, sets the four lists from it and keeps the
 * record as read in `leido_`. The name label's tooltip holds the credential loaded, and both save
 * and card act on that credential. Descargar clears `leido_`, the tooltip, any teacher entry added
 * for the student and the list choices, and disables the frame. So an edited credential or a
 * changed record needs a new lookup before Guardar or Credencial can act again.
 */
#include "grades/frmbezaacademico.h"

#include "cashier/plantel_alumno.h"
#include "grades/alumnos_belleza.h"
#include "grades/ventana_belleza.h"
#include "grades/ventana_listas_grupo.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/sesion.h"
#include "students/credencial_alumno.h"
#include "students/ventana_credencial.h"
#include "widgets/credencial.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kelba::grades {

namespace {

const QString kFaltanDatos = QStringLiteral("Faltan datos");

// Selects the first entry whose number is `clave`; a number no entry
// carries leaves the list where it is.
void elegirClave(QComboBox* c, const std::optional<qint32>& clave) {
    // A student whose record has no number here keeps the list's default, which Descargar has just
    // restored through ListasPorDefecto.
    if (!clave) return;
    const int i = c->findData(*clave);
    if (i >= 0) c->setCurrentIndex(i);
}

}  // namespace

// Builds a modal dialog of fixed size and loads the lists. Enter is wired to pass focus from
// career to module, then schedule, teacher and Guardar. The frame starts disabled because no
// student is loaded yet.
frmBezaAcademico::frmBezaAcademico(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Datos Académicos de Alumnos de Belleza."));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    txtcred = control<QLineEdit>(this, "txtcred");
    MascaraCredencial(txtcred);
    cmdBuscar = control<QPushButton>(this, "cmdBuscar", QStringLiteral("?"));
    lblNombreAlum = control<QLabel>(this, "lblNombreAlum", QStringLiteral("Nombre del Alumno"));
    lblNombreAlum->setMinimumWidth(380);
    QFont negrita = lblNombreAlum->font();
    negrita.setBold(true);
    lblNombreAlum->setFont(negrita);
    cmdSalir = control<QPushButton>(this, "cmdSalir", QStringLiteral("&Salir..."));

    fraAcademia = control<QGroupBox>(this, "fraAcademia", QStringLiteral("Datos Académicos:"));
    cbbCarrera = control<QComboBox>(fraAcademia, "cbbCarrera");
    cbbModulo = control<QComboBox>(fraAcademia, "cbbModulo");
    cbbHorario = control<QComboBox>(fraAcademia, "cbbHorario");
    cbbProfesor = control<QComboBox>(fraAcademia, "cbbProfesor");
    for (QComboBox* c : {cbbCarrera, cbbModulo, cbbHorario, cbbProfesor}) c->setMinimumWidth(300);
    txtStatus = control<QLineEdit>(fraAcademia, "txtStatus", QStringLiteral("Alta"));
    txtStatus->setEnabled(false);
    cmdGuardar = control<QPushButton>(fraAcademia, "cmdGuardar", QStringLiteral("&Guardar"));
    cmdCreden = control<QPushButton>(fraAcademia, "cmdCreden", QStringLiteral("Cre&dencial"));
    cmdCancelar = control<QPushButton>(fraAcademia, "cmdCancelar", QStringLiteral("&Cancelar"));
    auto* g = new QGridLayout(fraAcademia);
    const QList<std::pair<QString, QWidget*>> filas{{QStringLiteral("Carrera:"), cbbCarrera},
                                                    {QStringLiteral("Módulo:"), cbbModulo},
                                                    {QStringLiteral("Horario:"), cbbHorario},
                                                    {QStringLiteral("Profesor:"), cbbProfesor},
                                                    {QStringLiteral("Status:"), txtStatus}};
    for (int i = 0; i < filas.size(); ++i) {
        g->addWidget(new QLabel(filas[i].first, fraAcademia), i, 0);
        g->addWidget(filas[i].second, i, 1);
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (QPushButton* b : {cmdGuardar, cmdCreden, cmdCancelar}) botones->addWidget(b);
    // The button row goes under the last field row and spans both columns; with five field rows it
    // lands in row 5.
    g->addLayout(botones, int(filas.size()), 0, 1, 2);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Credencial:"), this));
    arriba->addWidget(txtcred);
    arriba->addWidget(cmdBuscar);
    arriba->addWidget(lblNombreAlum, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(arriba);
    v->addWidget(fraAcademia);
    v->addWidget(cmdSalir, 0, Qt::AlignRight);
    // The size is fixed at the layout's natural size, but never smaller than 560 by 300.
    setFixedSize(sizeHint().expandedTo(QSize(560, 300)));

    EnrutarTeclas(txtcred, [this](int& k) { txtcred_KeyPress(k); });
    const QList<std::pair<QComboBox*, QWidget*>> cadena{
        {cbbCarrera, cbbModulo}, {cbbModulo, cbbHorario}, {cbbHorario, cbbProfesor}, {cbbProfesor, cmdGuardar}};
    for (const auto& [de, a] : cadena)
        EnrutarTeclas(de, [de = de, a = a](int& k) {
            // Enter moves on only while the list has a selection, so an empty choice keeps the
            // focus where it is.
            if (k == 13 && de->currentIndex() >= 0) a->setFocus();
        });
    // A credential typed over the loaded one names another student: the
    // loaded one goes, so that neither the save nor the card reach him.
    connect(txtcred, &QLineEdit::textEdited, this, [this] {
        if (!credencialCargada().isEmpty()) Descargar();
    });
    connect(cmdBuscar, &QPushButton::clicked, this, [this] { cmdBuscar_Click(); });
    connect(cmdGuardar, &QPushButton::clicked, this, [this] { cmdGuardar_Click(); });
    connect(cmdCreden, &QPushButton::clicked, this, [this] { ImprimirCredencial(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { LimpiarPantalla(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { close(); });

    // The lists and their defaults are ready before any student is looked up.
    CargarDatos();
    fraAcademia->setEnabled(false);
}

// The tooltip is set only by BuscarAlumno and cleared only by Descargar, so it is empty exactly
// while no student is loaded.
QString frmBezaAcademico::credencialCargada() const { return lblNombreAlum->toolTip(); }

void frmBezaAcademico::CargarDatos() {
    // `porDefecto_` records the index each list returns to. Careers go back to no selection (-1);
    // the other three go back to the position PosicionNoAsignado finds in their data.
    const ListasBelleza l = LlenarListasBelleza(cbbModulo, cbbHorario, cbbProfesor, cbbCarrera);
    porDefecto_[0] = -1;
    porDefecto_[1] = PosicionNoAsignado(l.modulos);
    porDefecto_[2] = PosicionNoAsignado(l.horarios);
    porDefecto_[3] = PosicionNoAsignado(l.profesores);
    ListasPorDefecto();
}

void frmBezaAcademico::ListasPorDefecto() {
    QComboBox* const listas[] = {cbbCarrera, cbbModulo, cbbHorario, cbbProfesor};
    for (int i = 0; i < 4; ++i) {
        // The change signal is blocked while each list is reset.
        const QSignalBlocker sinAvisos(listas[i]);
        listas[i]->setCurrentIndex(porDefecto_[i]);
    }
}

void frmBezaAcademico::Descargar() {
    leido_.reset();
    // The teacher entry added by BuscarAlumno belongs only to the student who was loaded. It is
    // removed here so the next student never sees it.
    if (profesorGuardado_ >= 0) {
        const QSignalBlocker sinAvisos(cbbProfesor);
        cbbProfesor->removeItem(profesorGuardado_);
        profesorGuardado_ = -1;
    }
    lblNombreAlum->clear();
    lblNombreAlum->setToolTip(QString());
    ListasPorDefecto();
    txtStatus->clear();
    // The save and card buttons sit inside the frame, so disabling it also locks them.
    fraAcademia->setEnabled(false);
}

void frmBezaAcademico::txtcred_KeyPress(int& KeyAscii) {
    // Only Enter (13) acts here; any other key passes through unchanged.
    if (KeyAscii != 13) return;
    // A blank box shows a message and leaves any loaded student as he was.
    if (txtcred->text().trimmed().isEmpty()) {
        ui::MsgBox(kEscribaCredencial, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Falta Credencial..."));
        return;
    }
    // A refused credential takes the student shown before with it.
    if (!ValidarPlantelAlumno(txtcred->text().trimmed(), sesion().intPlantel, [this] { Descargar(); })) return;
    BuscarAlumno();
}

void frmBezaAcademico::cmdBuscar_Click() {
    const QString antes = txtcred->text();
    // BuscarCredencial may write a different credential into the box, so the text before the call
    // is kept to compare against.
    BuscarCredencial(this, txtcred);
    // Another credential in the box is another student: the loaded one goes.
    if (txtcred->text() != antes && !credencialCargada().isEmpty()) Descargar();
}

void frmBezaAcademico::BuscarAlumno() {
    // Unloading first means a failed read, or an unknown credential, leaves nobody loaded.
    Descargar();
    const QString cred = txtcred->text().trimmed();
    std::optional<AcademicoBelleza> a;
    // If Proteger reports failure, the method returns with the screen already unloaded.
    if (!Proteger([&] {
            ConexionDeTrabajo conexion;
            a = LeerAcademicoBelleza(cnConexion, cred, sesion().intPlantel);
        }))
        return;
    if (!a) {
        ui::MsgBox(kAlumnoNoEncontrado, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Dato no encontrado"));
        // LimpiarPantalla also empties the credential box and puts the focus back on it.
        LimpiarPantalla();
        return;
    }
    lblNombreAlum->setText(a->nombre);
    // The tooltip keeps the trimmed credential in upper case; for example "ab12 " is stored as
    // "AB12".
    lblNombreAlum->setToolTip(cred.toUpper());
    elegirClave(cbbCarrera, a->carrera);
    elegirClave(cbbHorario, a->horario);
    // A teacher no longer listed (he left, or moved campus) is still this
    // student's: he is shown and kept unless the operator picks another.
    if (a->profesor && cbbProfesor->findData(*a->profesor) < 0) {
        const QSignalBlocker sinAvisos(cbbProfesor);
        cbbProfesor->addItem(a->nombreProfesor.isEmpty() ? QString::number(*a->profesor) : a->nombreProfesor,
                             *a->profesor);
        // The new entry is the last one. With 12 teachers listed it sits at index 12, and
        // Descargar removes exactly that index.
        profesorGuardado_ = cbbProfesor->count() - 1;
    }
    elegirClave(cbbProfesor, a->profesor);
    elegirClave(cbbModulo, a->modulo);
    txtStatus->setText(a->estatus);
    // The record is kept only after every list has been set, and the save is compared against it.
    leido_ = a;
    fraAcademia->setEnabled(true);
    cbbCarrera->setFocus();
}

// The checks run in this order: credential, career, schedule, module, teacher. The first one that
// fails shows its message, moves the focus to that control and returns false.
bool frmBezaAcademico::ValidarCaptura() {
    const auto falla = [](const QString& texto, const QString& titulo, QWidget* foco) {
        ui::MsgBox(texto, ui::Buttons::Ok, ui::Icon::Information, titulo);
        foco->setFocus();
        return false;
    };
    if (credencialCargada().isEmpty())
        return falla(QStringLiteral("Escriba el número de credencial..."), QStringLiteral("Falta número de credencial"),
                     txtcred);
    if (cbbCarrera->currentIndex() < 0) return falla(QStringLiteral("Seleccione carrera..."), kFaltanDatos, cbbCarrera);
    if (cbbHorario->currentIndex() < 0) return falla(QStringLiteral("Seleccione Horario..."), kFaltanDatos, cbbHorario);
    if (cbbModulo->currentIndex() < 0) return falla(QStringLiteral("Seleccione Modulo..."), kFaltanDatos, cbbModulo);
    if (cbbProfesor->currentIndex() < 0)
        return falla(QStringLiteral("Seleccione Profesor..."), kFaltanDatos, cbbProfesor);
    return true;
}

void frmBezaAcademico::cmdGuardar_Click() {
    // Permission is checked before anything else, so an operator without it sees none of the
    // prompts about fields.
    if (!PuedeEditarAcademicoBelleza(estacionActual())) {
        ui::MsgBox(kSinPermisoAcademico, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Permiso denegado"));
        return;
    }
    // ValidarCaptura accepts the form as soon as the tooltip is set. This line also requires a
    // record as read, because the save is made over it.
    if (!ValidarCaptura() || !leido_) return;
    CambioAcademico d;
    // Each dereference relies on its list having a selection, which ValidarCaptura has just
    // checked.
    d.carrera = *ClaveElegida(cbbCarrera);
    d.modulo = *ClaveElegida(cbbModulo);
    d.horario = *ClaveElegida(cbbHorario);
    d.profesor = *ClaveElegida(cbbProfesor);
    d.nombreHorario = cbbHorario->currentText();
    // A blank status in the record as read asks the save to make the student active.
    d.darAlta = leido_->estatus.trimmed().isEmpty();
    d.estacion = estacionActual();
    GuardadoAcademico g = GuardadoAcademico::SinFicha;
    if (!Proteger([&] {
            ConexionDeTrabajo conexion;
            g = GuardarAcademicoBelleza(cnConexion, credencialCargada(), *leido_, d);
        }))
        return;
    // Cambiado is the outcome where the loaded data is no longer taken as current.
    if (g == GuardadoAcademico::Cambiado) {
        // What the screen shows is no longer his: it goes, the credential stays for Enter.
        Descargar();
        ui::MsgBox(kAcademicoCambiado, ui::Buttons::Ok, ui::Icon::Exclamation,
                   QStringLiteral("Información no actualizada"));
        return;
    }
    // Nothing was updated, but the student stays loaded so the operator can try again.
    if (g == GuardadoAcademico::SinFicha) {
        ui::MsgBox(kNoSeActualizo, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Información no actualizada"));
        return;
    }
    ui::MsgBox(kInformacionActualizada, ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Información Actualizada"));
}

void frmBezaAcademico::ImprimirCredencial() {
    const QString cred = credencialCargada();
    // With no student loaded, the card button does nothing.
    if (cred.isEmpty()) return;
    // The validity period is asked for before the report is launched, and outside Proteger.
    const students::VigenciaCredencial vigencia = students::PedirVigenciaCredencial(this);
    Proteger([&] {
        students::LanzarCredencial(this, students::kReporteCredencialBelleza, cred, vigencia,
                                   QStringLiteral("EMISION DE CREDENCIAL DE ALUMNOS DE BELLEZA"));
    });
}

void frmBezaAcademico::LimpiarPantalla() {
    // Unlike Descargar, this also empties the credential box, ready for a new one.
    txtcred->clear();
    Descargar();
    txtcred->setFocus();
}

}  // namespace kelba::grades
