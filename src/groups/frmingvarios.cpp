/*
 * Implements two English intake windows. In frmingvarios the operator picks a computing group;
 * btnmostrar_Click lists its students in MSFlexGrid1, each marked SI, a double click toggles a row
 * between SI and NO, and only then does the English group frame appear, whose Aceptar gathers the
 * SI credentials into one AsignacionGrupo. In frmaltaing the operator types a credential; Enter or
 * leaving the box looks the student up and preselects his group and status, and Aceptar assigns
 * that one credential with its status. Both windows run RevisarAsignacion and stop on its findings
 * before asking Yes/No and calling GrabarAsignacion.
 */
#include "groups/frmingvarios.h"

#include "groups/ventana_comun.h"
#include "platform/ui/enrutar.h"
#include "session/sesion.h"
#include "widgets/credencial.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::groups {

namespace {

const QString kAtencionIngreso = QStringLiteral("Atención");
const QString kSi = QStringLiteral("SI");
const QString kNo = QStringLiteral("NO");
// Used by frmaltaing's own checks, in place of the shared kFaltanDatos.
const QString kFaltanDatosAlta = QStringLiteral("No se puede grabar la información ya que faltan datos.");

// A frame with the three labelled boxes of a group and its button.
QGroupBox* marcoGrupo(QWidget* padre, const char* nombre, const QString& titulo, QComboBox* cajas[3], const char* nombres[3],
                      QPushButton* boton) {
    // The three boxes it creates are written back through cajas in the order of nombres; the
    // caller reads them out after the call.
    auto* marco = control<QGroupBox>(padre, nombre, titulo);
    auto* lay = new QGridLayout(marco);
    const char* etiquetas[] = {"Profesor", "Módulo", "Horario"};
    for (int i = 0; i < 3; ++i) {
        cajas[i] = CajaIds(marco, nombres[i]);
        cajas[i]->setMinimumWidth(190);
        lay->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), marco), 0, i);
        lay->addWidget(cajas[i], 1, i);
    }
    // The caller builds the button and keeps its pointer; reparented into the frame, it is hidden
    // and shown with it.
    boton->setParent(marco);
    lay->addWidget(boton, 1, 3);
    return marco;
}

// Converts twips at 15 per pixel, integer division: 9800 gives 653 and 6930 gives 462.
int pxIngreso(int twips) { return twips / 15; }

}  // namespace

// ---------------------------------------------------------------- frmingvarios

frmingvarios::frmingvarios(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Alta en grupo de Inglés"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    btnmostrar = control<QPushButton>(this, "btnmostrar", QStringLiteral("&Mostrar"));
    QComboBox* computo[3];
    const char* nombresComputo[] = {"profesores", "modulos", "horarios"};
    marcoComputacion = marcoGrupo(this, "marcoComputacion", QStringLiteral("Grupo de Computación"), computo, nombresComputo,
                                  btnmostrar);
    profesores = computo[0];
    modulos = computo[1];
    horarios = computo[2];
    // One row and three columns; inicia writes the headings into row 0.
    MSFlexGrid1 = control<QTableWidget>(this, "MSFlexGrid1", 1, 3);
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    // Not editable: the only change the operator makes is the SI/NO toggle by double click.
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->setToolTip(QStringLiteral("Presiona Doble Click sobre el alumno que entrará a Inglés"));
    btnaceptar = control<QPushButton>(this, "btnaceptar", QStringLiteral("&Aceptar"));
    QComboBox* ingles[3];
    const char* nombresIngles[] = {"profesoresi", "modulosi", "horariosi"};
    marcoIngles = marcoGrupo(this, "marcoIngles", QStringLiteral("Grupo de Inglés"), ingles, nombresIngles, btnaceptar);
    profesoresi = ingles[0];
    modulosi = ingles[1];
    horariosi = ingles[2];
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(marcoComputacion);
    lay->addWidget(MSFlexGrid1, 1);
    lay->addWidget(marcoIngles);
    resize(pxIngreso(9800), pxIngreso(6930));
    connect(btnmostrar, &QPushButton::clicked, this, [this] { Intentar([this] { btnmostrar_Click(); }); });
    connect(btnaceptar, &QPushButton::clicked, this, [this] { Intentar([this] { btnaceptar_Click(); }); });
    // The clicked cell is made current first, because MSFlexGrid1_DblClick reads currentRow.
    connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this](int f, int c) {
        MSFlexGrid1->setCurrentCell(f, c);
        MSFlexGrid1_DblClick();
    });
    Intentar([this] { Form_Load(); });
}

void frmingvarios::Form_Load() {
    {
        // Scoped so the connection object ends before the grid is reset and the frame hidden.
        ConexionDeTrabajo conexion;
        const int plantel = sesion().intPlantel;
        // An empty text is passed where the cambios window passes strCarreraVar.
        const ListasGrupo c = LeerListasGrupo(cnConexion, ProgramaGrupo::Computacion, plantel, {});
        const ListasGrupo i = LeerListasGrupo(cnConexion, ProgramaGrupo::Ingles, plantel, {});
        LlenarCajaIds(profesores, c.profesores);
        LlenarCajaIds(modulos, c.modulos);
        LlenarCajaIds(horarios, c.horarios);
        LlenarCajaIds(profesoresi, i.profesores);
        LlenarCajaIds(modulosi, i.modulos);
        LlenarCajaIds(horariosi, i.horarios);
    }
    // Starts with the headings only and the English frame hidden, so Aceptar cannot act before a
    // listing.
    inicia();
    cerrar();
}

void frmingvarios::inicia() {
    // Clears every cell item and shrinks to the heading row, dropping any earlier listing.
    MSFlexGrid1->clearContents();
    MSFlexGrid1->setColumnCount(3);
    MSFlexGrid1->setRowCount(1);
    const char* titulos[] = {"INGLÉS", "   CREDENCIAL", "                    ALUMNO(S)"};
    // Widths in twips, giving 80, 163 and 399 pixels through pxIngreso.
    const int anchos[] = {1200, 2450, 5995};
    for (int c = 0; c < 3; ++c) {
        MSFlexGrid1->setItem(0, c, new QTableWidgetItem(QString::fromUtf8(titulos[c])));
        MSFlexGrid1->setColumnWidth(c, pxIngreso(anchos[c]));
    }
    FilaTitulo(MSFlexGrid1);
}

// The closed look: the English group and "&Aceptar" out of reach.
void frmingvarios::cerrar() { marcoIngles->hide(); }

void frmingvarios::btnmostrar_Click() {
    const Grupo g = GrupoElegido(profesores, modulos, horarios);
    // Whatever this listing finds, the list on screen is no longer the older one.
    inicia();
    cerrar();
    // An incomplete group leaves the grid empty and the English frame hidden.
    if (!g.completo()) {
        ui::MsgBox(kFaltanDatos, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
        profesores->setFocus();
        return;
    }
    QList<AlumnoListado> alumnos;
    {
        ConexionDeTrabajo conexion;
        alumnos = LeerGrupoComputacion(cnConexion, g);
    }
    // No students: the grid keeps only its headings and the frame stays hidden, so Aceptar stays
    // out of reach.
    if (alumnos.isEmpty()) {
        ui::MsgBox(QStringLiteral("No se localizó alumno alguno en este grupo"), ui::Buttons::Ok, ui::Icon::Information,
                   kAtencionIngreso);
        return;
    }
    // Student i goes in row i + 1 under the headings: 3 students give 4 rows, filled in rows 1 to
    // 3.
    MSFlexGrid1->setRowCount(int(alumnos.size()) + 1);
    for (int i = 0; i < alumnos.size(); ++i) {
        // Every listed student starts marked SI; the operator double-clicks the ones to leave out.
        MSFlexGrid1->setItem(i + 1, 0, new QTableWidgetItem(kSi));
        MSFlexGrid1->setItem(i + 1, 1, new QTableWidgetItem(alumnos[i].credencial));
        MSFlexGrid1->setItem(i + 1, 2, new QTableWidgetItem(alumnos[i].nombre));
    }
    marcoIngles->show();
    profesoresi->setFocus();
}

void frmingvarios::MSFlexGrid1_DblClick() {
    // On the heading row column 0 reads INGLÉS, which matches neither SI nor NO, so it is left as
    // it is; a row without an item returns null and stops here.
    QTableWidgetItem* marca = MSFlexGrid1->item(MSFlexGrid1->currentRow(), 0);
    if (!marca) return;
    if (marca->text() == kSi) marca->setText(kNo);
    else if (marca->text() == kNo) marca->setText(kSi);
}

void frmingvarios::btnaceptar_Click() {
    // Only over a listing that found students.
    if (marcoIngles->isHidden()) return;
    AsignacionGrupo a;
    a.estacion = estacionActual();
    a.programa = ProgramaGrupo::Ingles;
    a.grupo = GrupoElegido(profesoresi, modulosi, horariosi);
    // Starts at row 1 to skip the headings and takes only SI rows, so a grid marked all NO sends
    // an empty credential list to the review.
    for (int f = 1; f < MSFlexGrid1->rowCount(); ++f)
        if (MSFlexGrid1->item(f, 0) && MSFlexGrid1->item(f, 0)->text() == kSi) a.credenciales << MSFlexGrid1->item(f, 1)->text();
    ConexionDeTrabajo conexion;
    // The review runs before the question, so missing data or credentials without a student stop
    // everything with nothing written.
    const RevisionAsignacion r = RevisarAsignacion(cnConexion, a);
    if (r.faltanDatos) {
        ui::MsgBox(kFaltanDatos, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
        profesoresi->setFocus();
        return;
    }
    if (!r.sinAlumno.isEmpty()) {
        ui::MsgBox(CredencialesSinAlumno(r.sinAlumno), ui::Buttons::Ok, ui::Icon::Exclamation, kAtencionIngreso);
        return;
    }
    // On No nothing is written, yet the frame still closes below as after a save.
    if (ui::MsgBox(QStringLiteral("¿Desea realmente darlos de alta en Inglés?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("Grabar")) == ui::Answer::Yes) {
        if (GrabarAsignacion(cnConexion, a).faltanDatos) {
            ui::MsgBox(kFaltanDatos, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
            profesoresi->setFocus();
            return;
        }
    }
    // After a save or a No the frame hides; the listing stays on screen but Aceptar needs a new
    // Mostrar.
    profesores->setFocus();
    cerrar();
}

// ---------------------------------------------------------------- frmaltaing

frmaltaing::frmaltaing(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Alta de Alumnos en Grupo de Inglés"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    txtcred = control<QLineEdit>(this, "txtcred");
    MascaraCredencial(txtcred);
    // Filled with the status list read by LeerEstatus in Form_Load.
    status = CajaIds(this, "status");
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Credencial"), this));
    arriba->addWidget(txtcred);
    arriba->addWidget(new QLabel(QStringLiteral("Estatus"), this));
    arriba->addWidget(status, 1);
    auto* pestanas = control<QTabWidget>(this, "SSTab1");
    auto* pagina = new QWidget;
    pestanas->addTab(pagina, QStringLiteral("Inglés"));
    lblAlumno = control<QLabel>(pagina, "lblAlumno");
    lblAlumno->setMinimumWidth(360);
    profesoresi = CajaIds(pagina, "profesoresi");
    modulosi = CajaIds(pagina, "modulosi");
    horariosi = CajaIds(pagina, "horariosi");
    auto* rejilla = new QGridLayout(pagina);
    rejilla->addWidget(lblAlumno, 0, 0, 1, 2);
    const char* etiquetas[] = {"Profesor", "Módulos", "Horarios"};
    QComboBox* cajas[] = {profesoresi, modulosi, horariosi};
    for (int i = 0; i < 3; ++i) {
        rejilla->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), pagina), i + 1, 0);
        rejilla->addWidget(cajas[i], i + 1, 1);
    }
    btnaceptar = control<QPushButton>(this, "btnaceptar", QStringLiteral("&Aceptar"));
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(arriba);
    lay->addWidget(pestanas, 1);
    lay->addWidget(btnaceptar, 0, Qt::AlignRight);
    // Key presses reach txtcred_KeyPress, where Enter starts the look-up.
    EnrutarTeclas(txtcred, [this](int& k) { Intentar([&] { txtcred_KeyPress(k); }); });
    // Lets eventFilter see the box losing focus.
    txtcred->installEventFilter(this);
    // A credential being edited is not the one looked up.
    connect(txtcred, &QLineEdit::textEdited, this, [this] { limpiarAlumno(); });
    connect(btnaceptar, &QPushButton::clicked, this, [this] { Intentar([this] { btnaceptar_Click(); }); });
    Intentar([this] { Form_Load(); });
}

void frmaltaing::Form_Load() {
    ConexionDeTrabajo conexion;
    const ListasGrupo l = LeerListasGrupo(cnConexion, ProgramaGrupo::Ingles, sesion().intPlantel, {});
    LlenarCajaIds(profesoresi, l.profesores);
    LlenarCajaIds(modulosi, l.modulos);
    LlenarCajaIds(horariosi, l.horarios);
    LlenarCajaIds(status, LeerEstatus(cnConexion));
}

// Runs the look-up when focus leaves the box, except when it leaves because the window lost
// activation or a popup opened, and only if the normalised credential differs from validada_, so
// leaving after an Enter look-up does not repeat it or its message.
bool frmaltaing::eventFilter(QObject* o, QEvent* e) {
    if (o == txtcred && e->type() == QEvent::FocusOut) {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && CredencialGrupo(txtcred->text()) != validada_)
            Intentar([this] { txtcred_Validate(); });
    }
    // Never consumes the event; the filter only watches.
    return VentanaConexion::eventFilter(o, e);
}

void frmaltaing::txtcred_KeyPress(int& KeyAscii) {
    // 13 is Enter; any other key reaches the box unchanged.
    if (KeyAscii != 13) return;
    // Zeroing the key keeps it from reaching the box.
    KeyAscii = 0;
    txtcred_Validate();
}

void frmaltaing::limpiarAlumno() {
    // Clearing validada_ means the next focus-out looks up again, even for the same text.
    validada_.clear();
    lblAlumno->clear();
    for (QComboBox* c : {profesoresi, modulosi, horariosi, status}) c->setCurrentIndex(-1);
}

void frmaltaing::txtcred_Validate() {
    const QString cred = CredencialGrupo(txtcred->text());
    // Clears first, so an empty credential leaves the form blank.
    limpiarAlumno();
    if (cred.isEmpty()) return;
    // Recorded before the look-up, so a credential that does not exist is not looked up again on
    // the next focus-out while the text is unchanged.
    validada_ = cred;
    AlumnoIngles a;
    {
        ConexionDeTrabajo conexion;
        a = LeerAlumnoIngles(cnConexion, cred);
    }
    // The form stays blank and focus returns to the box for another try.
    if (!a.existe) {
        ui::MsgBox(QStringLiteral("La credencial no existe"), ui::Buttons::Ok, ui::Icon::Information, kAtencionIngreso);
        txtcred->setFocus();
        return;
    }
    lblAlumno->setText(a.nombre);
    ElegirId(profesoresi, a.profesor);
    ElegirId(modulosi, a.nivel);
    ElegirId(horariosi, a.horario);
    ElegirId(status, a.estatus);
    profesoresi->setFocus();
}

// Reads the box text, not validada_, so a credential typed but never looked up is still assigned.
void frmaltaing::btnaceptar_Click() {
    AsignacionGrupo a;
    a.estacion = estacionActual();
    a.programa = ProgramaGrupo::Ingles;
    a.grupo = GrupoElegido(profesoresi, modulosi, horariosi);
    a.estatus = IdElegido(status);
    // Unlike frmingvarios, the chosen status goes into the assignment.
    a.conEstatus = true;
    const QString cred = CredencialGrupo(txtcred->text());
    auto faltan = [] { ui::MsgBox(kFaltanDatosAlta, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error")); };
    // A missing credential, incomplete group or unset status stops here, before any connection is
    // opened.
    if (cred.isEmpty() || !a.grupo.completo() || !a.estatus) {
        faltan();
        return;
    }
    a.credenciales = {cred};
    ConexionDeTrabajo conexion;
    const RevisionAsignacion r = RevisarAsignacion(cnConexion, a);
    if (r.faltanDatos) {
        faltan();
        return;
    }
    // With one credential sent, any entry in sinAlumno is that credential.
    if (!r.sinAlumno.isEmpty()) {
        ui::MsgBox(QStringLiteral("La credencial %1 no tiene registro académico; no se grabó nada.").arg(cred), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kAtencionIngreso);
        txtcred->setFocus();
        return;
    }
    if (ui::MsgBox(QStringLiteral("¿Desea guardar los cambios?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("Grabar")) == ui::Answer::Yes) {
        // On No nothing is written; either way the form keeps its contents and focus returns to
        // the credential box.
        if (GrabarAsignacion(cnConexion, a).faltanDatos) faltan();
    }
    txtcred->setFocus();
}

}  // namespace kelba::groups
