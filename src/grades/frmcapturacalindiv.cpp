/*
 * Records one grade of one student and prints the report card, in one window shared by computing
 * and English, which differ only in title, frame and the program given to every query. Entering a
 * credential and pressing Enter loads the student, fills the three group lists, preselects the
 * student's own group, locks the credential box and enables the capture controls. The grade box
 * filters keys, warns while typing and is rewritten on leaving it. Saving checks permission, grade
 * and choices, writes the record, then prints the card; only a printed card returns the window to
 * credential entry. `credencial_` is non-empty exactly while a student is accepted.
 */
#include "grades/frmcapturacalindiv.h"

#include "cashier/envio.h"
#include "core/teclas.h"
#include "grades/boleta.h"
#include "grades/captura.h"
#include "grades/ventana_listas_grupo.h"
#include "platform/print/print.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "students/ficha_alumno.h"
#include "widgets/credencial.h"
#include "widgets/foco.h"
#include "widgets/ventana.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelba::grades {

namespace {
// Title of every warning box in this window.
const QString kAtencion = QStringLiteral("Atención");
}  // namespace

// Builds the controls and layouts, wires the events, and runs Form_Load last, so the window opens
// with only the credential box usable.
CapturaIndividual::CapturaIndividual(Programa programa, const QString& nombre, QWidget* parent)
    : VentanaConexion(parent), programa_(programa) {
    const bool ingles = programa == Programa::Ingles;
    setObjectName(nombre);
    setWindowTitle(ingles ? QStringLiteral("CAPTURA INDIVIDUAL E IMPRESION DE BOLETA DE INGLES")
                          : QStringLiteral("Captura Individual de Calificaciones"));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: rgb(203, 216, 220); }"));

    QFont negrita = font();
    negrita.setBold(true);
    // Bold caption; the parent is given so the captions inside Shape1 belong to that frame and its
    // grid.
    const auto etiqueta = [&](QWidget* padre, const char* nombre, const QString& texto, bool centrada = false) {
        auto* l = control<QLabel>(padre, nombre, texto);
        l->setFont(negrita);
        if (centrada) l->setAlignment(Qt::AlignCenter);
        return l;
    };
    // Read-only student data, always a child of the window, blue and at least 420 pixels wide so
    // long names fit.
    const auto dato = [&](const char* nombre) {
        auto* l = control<QLabel>(this, nombre);
        l->setFont(negrita);
        l->setStyleSheet(QStringLiteral("color: blue;"));
        l->setMinimumWidth(420);
        return l;
    };
    const auto raya = [](QWidget* padre) {
        auto* f = new QFrame(padre);
        f->setFrameShape(QFrame::HLine);
        return f;
    };

    Label1 = etiqueta(this, "Label1", QStringLiteral("Núm. de credencial :"));
    Text1 = control<QLineEdit>(this, "Text1");
    MascaraCredencial(Text1);
    Label2 = etiqueta(this, "Label2", QStringLiteral("Nombre del alumno :"));
    lblnomb = dato("lblnomb");
    Label6 = etiqueta(this, "Label6", QStringLiteral("Carrera :"));
    lblcarr = dato("lblcarr");

    Shape1 = control<QFrame>(this, "Shape1");
    Shape1->setFrameShape(QFrame::StyledPanel);
    Label7 = etiqueta(Shape1, "Label7", QStringLiteral("NOMBRE DE LA MATERIA"), true);
    Label8 = etiqueta(Shape1, "Label8", QStringLiteral("CALIFICACIÓN"), true);
    Label9 = etiqueta(Shape1, "Label9", QStringLiteral("CLASE DE EXAMEN"), true);
    Label4 = etiqueta(Shape1, "Label4", QStringLiteral("HORARIO"), true);
    modulos = control<QComboBox>(Shape1, "modulos");
    modulos->setMinimumWidth(220);
    Text3 = control<QLineEdit>(Shape1, "Text3");
    Text3->setMaxLength(kLargoCalificacion);
    Text3->setAlignment(Qt::AlignCenter);
    Text3->setMaximumWidth(70);
    claseexamen = control<QComboBox>(Shape1, "claseexamen");
    claseexamen->setPlaceholderText(QStringLiteral("Clase de Examen"));
    horarios = control<QComboBox>(Shape1, "horarios");
    horarios->setMinimumWidth(160);
    Label14 = etiqueta(Shape1, "Label14", QStringLiteral("PROFESOR"), true);
    Label16 = etiqueta(Shape1, "Label16", QStringLiteral("FECHA DE INICIO"), true);
    Label17 = etiqueta(Shape1, "Label17", QStringLiteral("FECHA DE TERMINO"), true);
    profesores = control<QComboBox>(Shape1, "profesores");
    profesores->setMinimumWidth(220);
    label12 = control<QDateEdit>(Shape1, "label12");
    label13 = control<QDateEdit>(Shape1, "label13");
    for (QDateEdit* d : {label12, label13}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    // Row 0 holds the headings, row 1 a rule, row 2 module, grade, exam class and schedule, row 3
    // the second headings, row 4 a rule, and row 5 teacher and dates. The start heading and picker
    // span columns 1 and 2, so they sit under grade and exam class together.
    auto* g = new QGridLayout(Shape1);
    g->addWidget(Label7, 0, 0);
    g->addWidget(Label8, 0, 1);
    g->addWidget(Label9, 0, 2);
    g->addWidget(Label4, 0, 3);
    g->addWidget(raya(Shape1), 1, 0, 1, 4);
    g->addWidget(modulos, 2, 0);
    g->addWidget(Text3, 2, 1, Qt::AlignHCenter);
    g->addWidget(claseexamen, 2, 2);
    g->addWidget(horarios, 2, 3);
    g->addWidget(Label14, 3, 0);
    g->addWidget(Label16, 3, 1, 1, 2);
    g->addWidget(Label17, 3, 3);
    g->addWidget(raya(Shape1), 4, 0, 1, 4);
    g->addWidget(profesores, 5, 0);
    g->addWidget(label12, 5, 1, 1, 2, Qt::AlignHCenter);
    g->addWidget(label13, 5, 3);

    Command2 = control<QPushButton>(this, "Command2");
    Command2->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Command2->setIconSize(QSize(32, 32));
    Command2->setMinimumSize(142, 34);
    Command2->setToolTip(QStringLiteral("Imprimir"));
    Label3 = etiqueta(this, "Label3", QStringLiteral("GUARDAR E IMPRIMIR"), true);

    auto* arriba = new QGridLayout;
    arriba->addWidget(Label1, 0, 0);
    arriba->addWidget(Text1, 0, 1, Qt::AlignLeft);
    arriba->addWidget(Label2, 1, 0);
    arriba->addWidget(lblnomb, 1, 1);
    arriba->addWidget(Label6, 2, 0);
    arriba->addWidget(lblcarr, 2, 1);
    arriba->setColumnStretch(1, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(arriba);
    v->addWidget(Shape1);
    // The caption stands right under its button, as on the design.
    auto* boton = new QVBoxLayout;
    boton->setSpacing(2);
    boton->addWidget(Command2, 0, Qt::AlignHCenter);
    boton->addWidget(Label3, 0, Qt::AlignHCenter);
    v->addLayout(boton);
    v->addStretch();
    // The computing window has a sizable border and is listed in the taskbar;
    // the English one is a fixed dialog.
    AplicarMarco(this, ingles ? Marco::Fijo : Marco::Redimensionable, sizeHint().expandedTo(QSize(665, 344)));

    // The handlers get the key code by reference and may change or cancel it before the box sees
    // it.
    EnrutarTeclas(Text1, [this](int& k) { Text1_KeyPress(k); });
    EnrutarTeclas(Text3, [this](int& k) { Text3_KeyPress(k); });
    // Fires on every edit, including the rewrite in Text3_LostFocus, so a reformatted value is
    // checked again.
    connect(Text3, &QLineEdit::textChanged, this, [this] { Text3_Change(); });
    AlPerderFoco(Text3, [this] { Text3_LostFocus(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // Runs only after every pointer is set, because it uses both date pickers and activar.
    Form_Load();
}

// Both windows differ from each other only in the program and the name they hand the base.
frmcapturacalindiv::frmcapturacalindiv(QWidget* parent) : CapturaIndividual(Programa::Computacion, kNombreVentana, parent) {}
frmcapturaindiving::frmcapturaindiving(QWidget* parent) : CapturaIndividual(Programa::Ingles, kNombreVentana, parent) {}

void CapturaIndividual::Form_Load() {
    // The course that a grade closes usually ended lately: the pickers
    // propose the last thirty days up to the working date.
    const QDate hoy = sesion().datFechaActual;
    label12->setDate(hoy.addDays(-kDiasAtrasInicio));
    label13->setDate(hoy);
    // Until a student is accepted, only the credential box takes input.
    activar(false);
}

// Switches every capture control and the save button together; the credential box is not among
// them and is always set the opposite way, in BuscarAlumno and LimpiarCaptura.
void CapturaIndividual::activar(bool si) {
    for (QWidget* w : std::initializer_list<QWidget*>{modulos, Text3, claseexamen, horarios, profesores, label12,
                                                      label13, Command2})
        w->setEnabled(si);
}

// ---------------------------------------------------------------- the student

void CapturaIndividual::Text1_KeyPress(int& KeyAscii) {
    if (TeclaFueraDePagina(KeyAscii)) return;
    // Only Enter starts the search; any other key stays in the box.
    if (KeyAscii != 13) return;
    Proteger([this] { BuscarAlumno(); });
}

void CapturaIndividual::BuscarAlumno() {
    // Lives to the end of the method, so the lookup and rellenar both run on cnConexion.
    ConexionDeTrabajo conexion;
    const std::optional<students::FichaAlumno> f = students::CargarAlumnoPorCredencial(cnConexion, Text1->text());
    // For an unknown credential, the previous name and career are cleared so no stale student
    // shows, and the focus returns for another try.
    if (!f) {
        lblnomb->clear();
        lblcarr->clear();
        ui::MsgBox(kCredencialIncorrecta);
        Text1->setFocus();
        return;
    }
    lblnomb->setText(NombreGrado(f->bdapat, f->bdamat, f->bdnomb));
    lblcarr->setText(f->carrera.trimmed());
    // Must come before ElegirClave, which can only pick among the items loaded here.
    rellenar();
    // The lists start on the student's own group: a grade closes the course
    // he is in, and an entry the lists lack leaves the first one.
    const students::GrupoPrograma& suyo = programa_ == Programa::Ingles ? f->ingles : f->computacion;
    ElegirClave(horarios, suyo.horario);
    ElegirClave(modulos, suyo.modulo);
    ElegirClave(profesores, suyo.profesor);
    // The only place that sets the credential; Guardar does nothing while it is empty.
    credencial_ = f->bdcred;
    // Locked so the student cannot change under a capture; LimpiarCaptura unlocks it.
    Text1->setEnabled(false);
    activar(true);
    modulos->setFocus();
}

// Reloads the three lists for the session's campus, listing only active teachers. The exam class
// is reset to the first entry, ordinary. Runs for each accepted student and again after
// CatalogoCambiado.
void CapturaIndividual::rellenar() {
    const ListasGrupo l =
        LeerListasGrupo(cnConexion, programa_, sesion().intPlantel, ProfesoresListados::Activos);
    LlenarListaGrupo(horarios, l.horarios);
    LlenarListaGrupo(modulos, l.modulos);
    LlenarListaGrupo(profesores, l.profesores);
    // Cleared first, so repeated calls do not stack duplicate entries.
    claseexamen->clear();
    claseexamen->addItems({kOrdinario, kExtraordinario});
    claseexamen->setCurrentIndex(0);
}

// ---------------------------------------------------------------- the grade

void CapturaIndividual::Text3_KeyPress(int& KeyAscii) {
    // Tab moves on to the next control; it is no key of the grade.
    if (KeyAscii == 9) return;
    // Whatever TeclaCalificacion returns is the key the box receives.
    KeyAscii = TeclaCalificacion(KeyAscii);
}

void CapturaIndividual::Text3_Change() {
    // Only warns; the text stays as typed, and Guardar repeats the check before writing.
    if (FueraDeEscala(Text3->text()))
        ui::MsgBox(kRangoCalificacion, ui::Buttons::Ok, ui::Icon::Exclamation, kAtencion);
}

void CapturaIndividual::Text3_LostFocus() {
    const QString t = TextoAlSalir(Text3->text());
    // The comparison avoids a setText that would fire textChanged and repeat the scale check for
    // nothing.
    if (t != Text3->text()) Text3->setText(t);
}

// ---------------------------------------------------------------- save and print

void CapturaIndividual::Command2_Click() { Proteger([this] { Guardar(); }); }

void CapturaIndividual::Guardar() {
    const Sesion& s = sesion();
    // Permission is checked first, so an operator without rights is asked nothing else.
    if (!PuedeCapturarCalificaciones(estacionActual())) {
        ui::MsgBox(kSinPermisoCaptura, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Permiso denegado"));
        return;
    }
    // The button is enabled only once a student is accepted, so this normally never returns.
    if (credencial_.isEmpty()) return;
    if (Text3->text().trimmed().isEmpty()) {
        ui::MsgBox(kFaltaCalificacion, ui::Buttons::Ok, ui::Icon::Exclamation, kAtencion);
        Text3->setFocus();
        return;
    }
    // The box was written with one decimal when the focus left it; the card
    // prints the grade in that form whatever the box holds.
    const std::optional<Calificacion> calificacion = CalificacionDeTexto(Text3->text());
    // A text that does not parse and a value off the scale stop the save alike.
    if (!calificacion || !calificacion->enEscala()) {
        ui::MsgBox(kRangoCalificacion, ui::Buttons::Ok, ui::Icon::Exclamation, kAtencion);
        Text3->setFocus();
        return;
    }
    // ClaveElegida gives nothing while a list has no chosen item, so all three must be chosen.
    const std::optional<qint32> modulo = ClaveElegida(modulos);
    const std::optional<qint32> horario = ClaveElegida(horarios);
    const std::optional<qint32> profesor = ClaveElegida(profesores);
    if (!modulo || !horario || !profesor) {
        ui::MsgBox(kFaltaGrupoCaptura, ui::Buttons::Ok, ui::Icon::Exclamation, kAtencion);
        return;
    }
    // The dates come straight from the pickers, the exam class as its shown text, and the station
    // from estacionActual.
    RegistroCalificacion r;
    r.credencial = credencial_;
    r.horario = *horario;
    r.profesor = *profesor;
    r.inicio = label12->date();
    r.fin = label13->date();
    r.calificacion = *calificacion;
    r.clase = claseexamen->currentText();
    r.modulo = *modulo;
    r.estacion = estacionActual();

    // Filled only on success. Both caught exceptions return before it is read, and any other
    // exception leaves the method without it.
    ResultadoCaptura hecho;
    try {
        ConexionDeTrabajo conexion;
        hecho = GuardarCalificacionIndividual(cnConexion, programa_, r);
    } catch (const CatalogoCambiado& e) {
        ui::MsgBox(e.texto(), ui::Buttons::Ok, ui::Icon::Exclamation, kAtencion);
        // The lists offer again only what the catalogues hold now.
        ConexionDeTrabajo conexion;
        rellenar();
        return;
    } catch (const CalificacionRechazada& e) {
        ui::MsgBox(e.texto(), ui::Buttons::Ok, ui::Icon::Exclamation, kAtencion);
        return;
    }

    // The grade is committed: the card goes now, and a card that does not
    // go leaves the window as it is, to print it again.
    BoletaImpresa b;
    // The card uses the working date, not the course dates, plus the texts the lists show.
    b.variante = VarianteBoleta::Captura;
    b.ingles = programa_ == Programa::Ingles;
    b.plantel = s.strNombrePlantel;
    b.credencial = credencial_;
    b.alumno = lblnomb->text();
    b.carrera = lblcarr->text();
    b.horario = horarios->currentText();
    b.fecha = s.datFechaActual;
    b.modulo = *modulo;
    b.nombreModulo = modulos->currentText();
    b.calificacion = *calificacion;
    b.clase = claseexamen->currentText();
    // The teacher's title comes from the save result and the name from the list; the director's
    // title and name come from the save result.
    b.firmaProfesor = Firma(hecho.tituloProfesor.trimmed(), profesores->currentText());
    b.firmaDirector = Firma(hecho.director.titulo, hecho.director.nombre);
    // Given up, the window stays as it is: the same button prints the card
    // again, and the grade is not recorded twice.
    if (!cashier::EnviarTrasGrabar(kCalificacionRegistrada, QStringLiteral("la boleta"),
                                   [&b] { ImprimirBoleta(b); }))
        return;
    // Reached only once the card went out: confirm, then wait for the next credential.
    ui::MsgBox(kSeRegistroCalificacion);
    LimpiarCaptura();
}

// Goes back to credential entry. The grade, the credential and the student data are cleared. The
// lists and dates keep their contents until the next student's rellenar.
void CapturaIndividual::LimpiarCaptura() {
    activar(false);
    credencial_.clear();
    lblnomb->clear();
    lblcarr->clear();
    Text3->clear();
    Text1->clear();
    Text1->setEnabled(true);
    Text1->setFocus();
}

}  // namespace kelba::grades
