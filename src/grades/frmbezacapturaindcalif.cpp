/*
 * Captures one beauty grade for one student, stores it and can print his grade card. Enter on the
 * credential looks the student up through PedirAlumnoBelleza, keeps his credential in
 * `credencial_`, enables the grade frame and locks the lookup. Enter then walks through module,
 * grade, exam class, schedule, teacher and start date. Guardar and Guardar e Imprimir both
 * validate the frame and store through GuardarCalificacion. On any outcome except failure,
 * Desactivar resets the form for the next student. Printing uses the director and teacher title
 * that the save returned.
 */
#include "grades/frmbezacapturaindcalif.h"

#include "grades/alumnos_belleza.h"
#include "grades/boleta_belleza.h"
#include "grades/captura.h"
#include "grades/frmcapturacalindiv.h"
#include "grades/ventana_belleza.h"
#include "grades/ventana_listas_grupo.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "widgets/credencial.h"
#include "widgets/foco.h"

#include <QComboBox>
#include <QDateEdit>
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
const QString kAtencionBelleza = QStringLiteral("Atención");
const QString kFaltanDatosCaptura = QStringLiteral("Faltan Datos...");

// A text of spaces only counts as blank.
bool enBlanco(const QString& t) { return t.trimmed().isEmpty(); }
}  // namespace

// The message quotes the text exactly as it was typed.
QString CalificacionNoNumerica(const QString& texto) {
    return QStringLiteral("La calificación \"%1\" no es un número; escríbela otra vez.").arg(texto);
}

// Builds the fixed-size modal dialog, routes each key of the Enter chain and the grade box to its
// handler, and fills the lists through Form_Load.
frmBezaCapturaIndCalif::frmBezaCapturaIndCalif(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Captura Individual de Calificaciones Alumnos de Belleza"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QFont negrita = font();
    negrita.setBold(true);
    const auto etiqueta = [&](QWidget* padre, const QString& texto) {
        auto* l = new QLabel(texto, padre);
        l->setFont(negrita);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    // The student rows come from the shared helper; this dialog keeps its controls and places its
    // layout at the top.
    const FilasAlumnoBelleza alumno = CrearFilasAlumnoBelleza(this);
    txtNumCred = alumno.txtNumCred;
    cmdBuscar = alumno.cmdBuscar;
    lblnomb = alumno.lblnomb;
    lblcarr = alumno.lblcarr;
    lblcarr->setMinimumWidth(420);

    fraCalif = control<QGroupBox>(this, "fraCalif", QStringLiteral(" Datos de Calificación: "));
    cbbModulo = control<QComboBox>(fraCalif, "cbbModulo");
    cbbModulo->setMinimumWidth(220);
    txtCalificacion = control<QLineEdit>(fraCalif, "txtCalificacion");
    // The grade box accepts at most kLargoCalificacion characters.
    txtCalificacion->setMaxLength(kLargoCalificacion);
    txtCalificacion->setAlignment(Qt::AlignCenter);
    txtCalificacion->setMaximumWidth(70);
    claseexamen = control<QComboBox>(fraCalif, "claseexamen");
    // The exam class can be typed as well as picked from the list. ValidarCaptura only requires it
    // to be non-blank.
    claseexamen->setEditable(true);
    cbbHorario = control<QComboBox>(fraCalif, "cbbHorario");
    cbbHorario->setMinimumWidth(180);
    cbbProfesor = control<QComboBox>(fraCalif, "cbbProfesor");
    cbbProfesor->setMinimumWidth(220);
    dtpFechaIni = control<QDateEdit>(fraCalif, "dtpFechaIni");
    dtpFechaFin = control<QDateEdit>(fraCalif, "dtpFechaFin");
    for (QDateEdit* d : {dtpFechaIni, dtpFechaFin}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    auto* g = new QGridLayout(fraCalif);
    g->addWidget(etiqueta(fraCalif, QStringLiteral("NOMBRE DE LA MATERIA")), 0, 0);
    g->addWidget(etiqueta(fraCalif, QStringLiteral("CALIFICACIÓN")), 0, 1);
    g->addWidget(etiqueta(fraCalif, QStringLiteral("CLASE DE EXAMEN")), 0, 2);
    g->addWidget(cbbModulo, 1, 0);
    g->addWidget(txtCalificacion, 1, 1, Qt::AlignHCenter);
    g->addWidget(claseexamen, 1, 2);
    g->addWidget(etiqueta(fraCalif, QStringLiteral("HORARIO")), 2, 0);
    g->addWidget(etiqueta(fraCalif, QStringLiteral("PROFESOR")), 2, 1, 1, 2);
    g->addWidget(cbbHorario, 3, 0);
    g->addWidget(cbbProfesor, 3, 1, 1, 2);
    g->addWidget(etiqueta(fraCalif, QStringLiteral("FECHA DE INICIO")), 4, 0);
    g->addWidget(etiqueta(fraCalif, QStringLiteral("FECHA DE TERMINO")), 4, 1, 1, 2);
    g->addWidget(dtpFechaIni, 5, 0, Qt::AlignHCenter);
    g->addWidget(dtpFechaFin, 5, 1, 1, 2, Qt::AlignHCenter);

    cmdGuardar = control<QPushButton>(this, "cmdGuardar", QStringLiteral("&Guardar"));
    cmdImprimir = control<QPushButton>(this, "cmdImprimir", QStringLiteral("Guardar e &Imprimir"));
    cmdCancelar = control<QPushButton>(this, "cmdCancelar", QStringLiteral("&Cancelar"));

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdGuardar);
    botones->addWidget(cmdImprimir);
    botones->addWidget(cmdCancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(alumno.rejilla);
    v->addWidget(fraCalif);
    v->addLayout(botones);
    setFixedSize(sizeHint().expandedTo(QSize(640, 360)));

    EnrutarTeclas(txtNumCred, [this](int& k) { txtNumCred_KeyPress(k); });
    EnrutarTeclas(cbbModulo, [this](int& k) { cbbModulo_KeyPress(k); });
    EnrutarTeclas(txtCalificacion, [this](int& k) { txtCalificacion_KeyPress(k); });
    EnrutarTeclas(claseexamen, [this](int& k) { claseexamen_KeyPress(k); });
    EnrutarTeclas(cbbHorario, [this](int& k) { cbbHorario_KeyPress(k); });
    EnrutarTeclas(cbbProfesor, [this](int& k) { cbbProfesor_KeyPress(k); });
    // The scale is checked on every change, so an out-of-scale entry shows its message at each
    // keystroke that leaves it out of scale.
    connect(txtCalificacion, &QLineEdit::textChanged, this, [this] { txtCalificacion_Change(); });
    // The text is normalised only when the focus leaves the box.
    AlPerderFoco(txtCalificacion, [this] { txtCalificacion_LostFocus(); });
    connect(cmdBuscar, &QPushButton::clicked, this, [this] { cmdBuscar_Click(); });
    connect(cmdGuardar, &QPushButton::clicked, this, [this] { cmdGuardar_Click(); });
    connect(cmdImprimir, &QPushButton::clicked, this, [this] { cmdImprimir_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });

    Form_Load();
}

void frmBezaCapturaIndCalif::Form_Load() {
    rellenar();
    Desactivar();
}

void frmBezaCapturaIndCalif::rellenar() {
    // No career list is filled here, since the career is shown from the student lookup.
    LlenarListasBelleza(cbbModulo, cbbHorario, cbbProfesor);
    claseexamen->clear();
    claseexamen->addItems({kOrdinario, kExtraordinario});
    claseexamen->setCurrentIndex(0);
    const QDate hoy = sesion().datFechaActual;
    // The start date defaults to kDiasAtrasInicio days before the session date, and the end date
    // to the session date. ValidarCaptura refuses equal dates.
    dtpFechaIni->setDate(hoy.addDays(-kDiasAtrasInicio));
    dtpFechaFin->setDate(hoy);
}

void frmBezaCapturaIndCalif::activar() {
    fraCalif->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdGuardar, cmdImprimir}) w->setEnabled(true);
    // The lookup stays locked while a student is loaded; Desactivar unlocks it.
    cmdBuscar->setEnabled(false);
    txtNumCred->setEnabled(false);
}

void frmBezaCapturaIndCalif::Desactivar() {
    fraCalif->setEnabled(false);
    // Nothing can be saved for nobody.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdGuardar, cmdImprimir}) w->setEnabled(false);
    // Signals are blocked so clearing the lists and the grade does not run txtCalificacion_Change.
    for (QComboBox* c : {cbbHorario, cbbModulo, cbbProfesor}) {
        const QSignalBlocker sinAvisos(c);
        c->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker sinAvisos(txtCalificacion);
        txtCalificacion->clear();
    }
    // An empty credential makes GuardarCalificacion refuse to save.
    credencial_.clear();
    cmdBuscar->setEnabled(true);
    txtNumCred->setEnabled(true);
    lblnomb->clear();
    lblcarr->clear();
    txtNumCred->setFocus();
}

// ---------------------------------------------------------------- the student

void frmBezaCapturaIndCalif::txtNumCred_KeyPress(int& KeyAscii) {
    // Nothing happens for a key other than Enter, a blank box or a locked box.
    if (KeyAscii != 13 || enBlanco(txtNumCred->text()) || !txtNumCred->isEnabled()) return;
    const std::optional<AlumnoBelleza> a = PedirAlumnoBelleza(txtNumCred->text());
    // When no student is found, nothing is enabled and the focus stays on the credential box.
    if (!a) {
        txtNumCred->setFocus();
        return;
    }
    // The grade is stored under the credential the lookup returned.
    credencial_ = a->credencial;
    lblnomb->setText(a->nombre);
    lblcarr->setText(a->carrera);
    activar();
    cbbModulo->setFocus();
}

void frmBezaCapturaIndCalif::cmdBuscar_Click() { BuscarCredencial(this, txtNumCred); }

// ---------------------------------------------------------------- the Enter chain

void frmBezaCapturaIndCalif::cbbModulo_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && cbbModulo->currentIndex() >= 0) txtCalificacion->setFocus();
}

void frmBezaCapturaIndCalif::txtCalificacion_KeyPress(int& KeyAscii) {
    // Tab moves on to the next control; it is no key of the grade.
    if (KeyAscii == 9) return;
    // TeclaCalificacion decides what the key becomes, and its result replaces the key.
    KeyAscii = TeclaCalificacion(KeyAscii);
    // Enter moves on only once something has been written.
    if (KeyAscii == 13 && !enBlanco(txtCalificacion->text())) claseexamen->setFocus();
}

void frmBezaCapturaIndCalif::claseexamen_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && !enBlanco(claseexamen->currentText())) cbbHorario->setFocus();
}

void frmBezaCapturaIndCalif::cbbHorario_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && cbbHorario->currentIndex() >= 0) cbbProfesor->setFocus();
}

void frmBezaCapturaIndCalif::cbbProfesor_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && cbbProfesor->currentIndex() >= 0) dtpFechaIni->setFocus();
}

// ---------------------------------------------------------------- the grade box

void frmBezaCapturaIndCalif::txtCalificacion_Change() {
    if (FueraDeEscala(txtCalificacion->text()))
        ui::MsgBox(kRangoCalificacion, ui::Buttons::Ok, ui::Icon::Exclamation, kAtencionBelleza);
}

void frmBezaCapturaIndCalif::txtCalificacion_LostFocus() {
    // Leaving a disabled box, as happens when Desactivar runs, does nothing.
    if (!txtCalificacion->isEnabled() || !fraCalif->isEnabled()) return;
    const QString t = TextoAlSalir(txtCalificacion->text());
    if (!CalificacionDeTexto(t)) {
        // A lone point or two points is no grade: the box is emptied for
        // the operator to write it again.
        const QString escrita = txtCalificacion->text();
        {
            const QSignalBlocker sinAvisos(txtCalificacion);
            txtCalificacion->clear();
        }
        ui::MsgBox(CalificacionNoNumerica(escrita), ui::Buttons::Ok, ui::Icon::Exclamation, kAtencionBelleza);
        return;
    }
    // The box is rewritten only when normalising changed the text, which avoids a needless
    // textChanged and its scale check.
    if (t != txtCalificacion->text()) txtCalificacion->setText(t);
}

// ---------------------------------------------------------------- check and save

bool frmBezaCapturaIndCalif::ValidarCaptura() {
    const auto falla = [](const QString& texto, const QString& titulo, QWidget* foco) {
        ui::MsgBox(texto, ui::Buttons::Ok, ui::Icon::Exclamation, titulo);
        foco->setFocus();
        return false;
    };
    if (cbbModulo->currentIndex() < 0) return falla(kSeleccioneMateria, kFaltanDatosCaptura, cbbModulo);
    if (enBlanco(txtCalificacion->text())) return falla(kEscribaCalificacion, kFaltanDatosCaptura, txtCalificacion);
    if (enBlanco(claseexamen->currentText())) return falla(kSeleccioneClase, kFaltanDatosCaptura, claseexamen);
    if (cbbHorario->currentIndex() < 0) return falla(kSeleccioneHorario, kFaltanDatosCaptura, cbbHorario);
    if (cbbProfesor->currentIndex() < 0) return falla(kSeleccioneCatedratico, kFaltanDatosCaptura, cbbProfesor);
    // Equal dates are refused as well, so the start must be strictly before the end.
    if (dtpFechaIni->date() >= dtpFechaFin->date())
        return falla(kFechasIncorrectas, QStringLiteral("Fechas incorrectas"), dtpFechaIni);
    return true;
}

// There are three outcomes. Fallo covers no permission, no student, a grade that is not a number,
// a rejected grade or an error. YaExistia means a grade was already stored. Grabada means the
// grade was written.
frmBezaCapturaIndCalif::Guardado frmBezaCapturaIndCalif::GuardarCalificacion() {
    if (!PuedeCapturarCalificaciones(estacionActual())) {
        ui::MsgBox(kSinPermisoCaptura, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Permiso denegado"));
        return Guardado::Fallo;
    }
    // No message is shown, because the save buttons are disabled while no student is loaded.
    if (credencial_.isEmpty()) return Guardado::Fallo;
    // The grade is parsed here too, the same way as when the box loses focus, and it is this value
    // that gets stored.
    const std::optional<Calificacion> calificacion = CalificacionDeTexto(TextoAlSalir(txtCalificacion->text()));
    if (!calificacion) {
        ui::MsgBox(CalificacionNoNumerica(txtCalificacion->text()), ui::Buttons::Ok, ui::Icon::Exclamation, kAtencionBelleza);
        txtCalificacion->setFocus();
        return Guardado::Fallo;
    }
    RegistroCalificacion r;
    r.credencial = credencial_;
    r.horario = *ClaveElegida(cbbHorario);
    r.profesor = *ClaveElegida(cbbProfesor);
    r.inicio = dtpFechaIni->date();
    r.fin = dtpFechaFin->date();
    r.calificacion = *calificacion;
    r.clase = claseexamen->currentText();
    r.modulo = *ClaveElegida(cbbModulo);
    r.estacion = estacionActual();

    ResultadoCaptura hecho;
    try {
        // The work connection lasts only for the store call.
        ConexionDeTrabajo conexion;
        hecho = GuardarCalificacionBelleza(cnConexion, r);
    } catch (const CalificacionRechazada& e) {
        ui::MsgBox(e.texto(), ui::Buttons::Ok, ui::Icon::Exclamation, kAtencionBelleza);
        txtCalificacion->setFocus();
        return Guardado::Fallo;
    } catch (const std::exception& e) {
        MostrarError(e);
        return Guardado::Fallo;
    }
    // The card signs with this save's director, also when the campus has none now.
    director_ = hecho.director;
    tituloProfesor_ = hecho.tituloProfesor;
    // YaExistia still keeps the director and teacher title, so the card can be printed for the
    // grade already on record.
    if (!hecho.grabada) {
        ui::MsgBox(kCalificacionYaExiste, ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("No se registro la calificación"));
        return Guardado::YaExistia;
    }
    ui::MsgBox(kSeRegistroCalificacion, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("KELBA"));
    return Guardado::Grabada;
}

void frmBezaCapturaIndCalif::ImprimirBoletaCalificacion() {
    BoletaBelleza b;
    b.credencial = txtNumCred->text();
    b.alumno = lblnomb->text();
    b.carrera = lblcarr->text();
    b.horario = cbbHorario->currentText();
    // The card's key is the module's number preceded by one space.
    b.clave = QStringLiteral(" %1").arg(*ClaveElegida(cbbModulo));
    b.materia = cbbModulo->currentText();
    b.calificacion = txtCalificacion->text();
    b.clase = claseexamen->currentText();
    b.profesor = Firma(tituloProfesor_.trimmed(), cbbProfesor->currentText());
    b.director = Firma(director_.titulo, director_.nombre);
    // The card carries the session date.
    ImprimirBoletaBelleza(b, VarianteBoleta::BellezaCaptura, sesion().datFechaActual);
}

void frmBezaCapturaIndCalif::cmdGuardar_Click() {
    if (!ValidarCaptura()) return;
    // Desactivar also runs when the grade already existed, not only when it was written.
    if (GuardarCalificacion() != Guardado::Fallo) Desactivar();
}

void frmBezaCapturaIndCalif::cmdImprimir_Click() {
    if (!ValidarCaptura()) return;
    // The card goes only for a grade on record: stored now or before.
    if (GuardarCalificacion() == Guardado::Fallo) return;
    // The card reads the controls, so it must be printed before Desactivar clears them.
    ImprimirBoletaCalificacion();
    Desactivar();
}

// Cancel discards the student and anything typed, and nothing is saved.
void frmBezaCapturaIndCalif::cmdCancelar_Click() { Desactivar(); }

}  // namespace kelba::grades
