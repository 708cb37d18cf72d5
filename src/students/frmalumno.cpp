/*
 * Builds the "Alumnos" dialog: a menu and a toolbar of tools, the credential box, and three tabs
 * of personal, academic and tax fields. Every control is bound to the FichaControlador ficha_,
 * which holds the screen state (ficha_.p) and the logic. Each handler runs through ejecutar: leer
 * copies the controls into ficha_.p, the controller's handler of the same name works on that
 * state, and mostrar writes the state back to texts, lists, dates, covers, enabled states, tabs
 * and tools. mostrando_ keeps leer from running during mostrar, and otraVez_ makes mostrar repeat
 * when a focus event caused by its own changes has changed the state. The controller reaches back
 * into the window through the callbacks set in the constructor.
 */
#include "students/frmalumno.h"

#include "core/teclas.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "students/frmbuskeda.h"
#include "students/ventana_credencial.h"
#include "students/ventana_listas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

namespace kelba::students {

namespace {

// ---- keys of the tools -------------------------------------------------------
const QString kNuevo = ClaveHerramienta(Herramienta::Nuevo);
// Each key is the object name of that tool's action. herramienta finds actions by it, and mostrar
// turns it back into a Herramienta with HerramientaDeClave.
const QString kGuardar = ClaveHerramienta(Herramienta::Guardar);
const QString kModificar = ClaveHerramienta(Herramienta::Modificar);
const QString kActualizar = ClaveHerramienta(Herramienta::Actualizar);
const QString kConstancia = ClaveHerramienta(Herramienta::Constancia);
const QString kImprimir = ClaveHerramienta(Herramienta::Imprimir);
const QString kRestablecer = ClaveHerramienta(Herramienta::Restablecer);
const QString kBuscar = ClaveHerramienta(Herramienta::Buscar);

const QString kPresionaEnter = QStringLiteral("Presiona ENTER");
const QString kPresionaTab = QStringLiteral("Presiona TAB");
const QString kDaClick = QStringLiteral("Da Click Primario");

const QColor kBlanco(255, 255, 255);
// Colour of the covers laid over the date pickers; kBlanco is painted on controls listed in
// p.blancos.
const QColor kMarcador(230, 236, 238);

// Money boxes: "$ ####.00", whole pesos in four digit places.
const QString kMascaraImporte = QStringLiteral("$ 0000.\\0\\0");

// ---- geometry: twips of the workstation at 96 dots per inch -----------------
int pxAlumno(int twips) { return (twips + 7) / 15; }
// Height in pixels used when lugarAlumno gets no height.
constexpr int kAlto = 21;
void lugarAlumno(QWidget* w, int x, int y, int ancho, int alto = -1) {
    // Example: lugarAlumno(txticlave, 795, 60, 1275) gives x = 802 / 15 = 53, y = 67 / 15 = 4,
    // width = 1282 / 15 = 85, and the default height of 21.
    w->setGeometry(pxAlumno(x), pxAlumno(y), pxAlumno(ancho), alto < 0 ? kAlto : pxAlumno(alto));
}
// A caption to the left of its field (ending 4 px before it) or above it.
QLabel* etiquetaIzquierda(QWidget* padre, const QString& texto, QWidget* campo) {
    auto* l = new QLabel(texto, padre);
    l->adjustSize();
    // The label's right edge ends 4 px left of the field, centred on its height: a 15 px label
    // beside a 21 px field at y 40 lands at y 43.
    l->move(campo->x() - l->width() - 4, campo->y() + (campo->height() - l->height()) / 2);
    return l;
}
QLabel* etiquetaArriba(QWidget* padre, const QString& texto, QWidget* campo) {
    auto* l = new QLabel(texto, padre);
    l->adjustSize();
    // The label's bottom sits 1 px above the field's top.
    l->move(campo->x(), campo->y() - l->height() - 1);
    return l;
}

// Both roles are set, so a line edit (Base) and a list or button (Button) take the colour alike.
void colorear(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

QLineEdit* caja(QWidget* padre, const char* nombre, int largo, const QString& ayuda = kPresionaEnter) {
    auto* e = control<QLineEdit>(padre, nombre);
    // A length of 0 sets no maximum.
    if (largo > 0) e->setMaxLength(largo);
    // An empty help text leaves the control without a tooltip.
    if (!ayuda.isEmpty()) e->setToolTip(ayuda);
    return e;
}

QComboBox* lista(QWidget* padre, const char* nombre) {
    auto* c = control<QComboBox>(padre, nombre);
    // The loaded student's value stays shown although the list no longer
    // offers it (an inactive teacher); nothing typed is added to the list.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setToolTip(kDaClick);
    return c;
}

// A disabled, hidden list used as a cover over a date picker. mostrar shows it while the matching
// cbifecha flag of the state is true.
QComboBox* marcador(QWidget* padre, const char* nombre) {
    auto* c = control<QComboBox>(padre, nombre);
    c->setEnabled(false);
    c->hide();
    return c;
}

QDateEdit* fecha(QWidget* padre, const char* nombre) {
    auto* d = control<QDateEdit>(padre, nombre);
    // Spanish (Mexico) month names and day/month/year order.
    d->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setToolTip(kPresionaTab);
    return d;
}

void textoLista(QComboBox* c, const QString& texto) {
    // findText gives -1 for a text the list lacks, so no entry is selected. The editable list
    // still shows the text itself.
    const int i = c->findText(texto, Qt::MatchExactly);
    c->setCurrentIndex(i);
    if (c->isEditable()) c->setEditText(texto);
}

void vaciarLista(QComboBox* c) {
    // Clears both the selection and the typed text.
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(QString());
}

// Focus changes that the window's own handlers answer to: not a window losing
// or regaining activation (a message box), nor a popup list opening.
bool cuentaComoCambio(Qt::FocusReason r) {
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason;
}

// Event filter that runs the given leave or enter callback under Proteger for focus changes
// cuentaComoCambio accepts.
class Foco : public QObject {
public:
    Foco(QObject* padre, std::function<void()> alSalir, std::function<void()> alEntrar)
        : QObject(padre), salir_(std::move(alSalir)), entrar_(std::move(alEntrar)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut && salir_ && cuentaComoCambio(static_cast<QFocusEvent*>(e)->reason()))
            Proteger(salir_);
        if (e->type() == QEvent::FocusIn && entrar_ && cuentaComoCambio(static_cast<QFocusEvent*>(e)->reason()))
            Proteger(entrar_);
        // The event is never consumed, so the widget still handles its own focus change.
        return false;
    }

private:
    std::function<void()> salir_, entrar_;
};

// Each call installs its own filter. The filter is a child of the widget and goes with it.
void alSalir(QWidget* w, std::function<void()> f) { w->installEventFilter(new Foco(w, std::move(f), {})); }
void alEntrar(QWidget* w, std::function<void()> f) { w->installEventFilter(new Foco(w, {}, std::move(f))); }

// The tab controls holding `w` show the page it lies on.
void mostrarPestanas(QWidget* w) {
    // Walks up from the widget. A tab page sits inside the tab widget's internal page stack, so
    // the ancestor two levels up is the QTabWidget. Example: cbimoduloB's page selects index 2 of
    // SSActiveTabs1, then t2 selects index 1 of panel.
    for (QWidget* hijo = w; hijo && hijo->parentWidget(); hijo = hijo->parentWidget()) {
        auto* pestanas = qobject_cast<QTabWidget*>(hijo->parentWidget() ? hijo->parentWidget()->parentWidget() : nullptr);
        if (!pestanas) continue;
        const int i = pestanas->indexOf(hijo);
        if (i >= 0 && pestanas->currentIndex() != i) {
            // Signals are blocked so a tab chosen for focus never reaches panel_Click.
            const QSignalBlocker b(pestanas);
            pestanas->setCurrentIndex(i);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- construction

frmalumno::frmalumno(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Alumnos"));
    // Tools come before the controls, because crearControles puts the menu and toolbar in the
    // layout. Routing comes after, because it looks the controls up.
    crearHerramientas();
    crearControles();
    enrutar();
    // The callbacks are set before Form_Load, since the controller may use them while loading.
    ficha_.ventana = this;
    ficha_.refrescar = [this] { mostrar(); };
    ficha_.enfocar = [this](const QString& control, Enfoque como) { enfocar(control, como); };
    ficha_.buscarAlumno = [this] { return MostrarBusquedaAlumnos(this); };
    ficha_.pedirVigencia = [this] { return PedirVigenciaCredencial(this); };
    Proteger([this] { Form_Load(); });
}

// Form_Unload runs on destruction as well as from done.
frmalumno::~frmalumno() { Form_Unload(); }

void frmalumno::crearHerramientas() {
    menu = control<QMenuBar>(this, "menu");
    herratas = control<QToolBar>(this, "herratas");
    herratas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    struct Herramienta {
        const QString& clave;
        const char* titulo;
        const char* ayuda;
    };
    // Six File tools and two Edit tools, each becoming one action shared by the menu and the
    // toolbar.
    const Herramienta archivo[] = {{kNuevo, "Nuevo", "Nuevo Alumno"},
                                   {kGuardar, "Guardar", "Gurda Datos del Alumno"},
                                   {kModificar, "Modificar", "Modifica Datos del Alumno"},
                                   {kActualizar, "Actualizar", "Actualizar Registro de Alumnos"},
                                   {kConstancia, "Constancia", "Constancia de Estudios"},
                                   {kImprimir, "Imprimir", "Imprime Credencial del Alumno"}};
    const Herramienta edicion[] = {{kRestablecer, "Restablecer", nullptr}, {kBuscar, "Buscar", "Buscar Alumno"}};
    QMenu* mArchivo = menu->addMenu(QStringLiteral("&Archivo"));
    mArchivo->setObjectName(QStringLiteral("ID_archivo"));
    QMenu* mEdicion = menu->addMenu(QStringLiteral("&Edicion"));
    mEdicion->setObjectName(QStringLiteral("ID_edicion"));
    QMenu* mAyuda = menu->addMenu(QStringLiteral("&?"));
    mAyuda->setObjectName(QStringLiteral("ID_ayuda"));
    const auto agregar = [this](QMenu* m, const Herramienta& h) {
        auto* a = new QAction(QString::fromUtf8(h.titulo), this);
        a->setObjectName(h.clave);
        if (h.ayuda) a->setToolTip(QString::fromUtf8(h.ayuda));
        // The key is copied into the lambda instead of capturing the reference h.
        const QString clave = h.clave;
        connect(a, &QAction::triggered, this, [this, clave] { herratas_ButtonClick(clave); });
        m->addAction(a);
        herratas->addAction(a);
    };
    // Separators before entries 2 and 4 group the File tools in pairs: Nuevo, Guardar | Modificar,
    // Actualizar | Constancia, Imprimir.
    for (int i = 0; i < 6; ++i) {
        if (i == 2 || i == 4) {
            mArchivo->addSeparator();
            herratas->addSeparator();
        }
        agregar(mArchivo, archivo[i]);
    }
    // The Edit tools follow on the toolbar after one more separator. The "?" menu gets no action.
    herratas->addSeparator();
    for (const Herramienta& h : edicion) agregar(mEdicion, h);
}

void frmalumno::crearControles() {
    auto* cuerpo = new QWidget(this);
    cuerpo->setObjectName(QStringLiteral("cuerpo"));
    // 9975 x 6600 twips give a body of 665 x 440 px.
    cuerpo->setFixedSize(pxAlumno(9975), pxAlumno(6600));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->setMenuBar(menu);
    lay->addWidget(herratas);
    lay->addWidget(cuerpo);
    // The dialog takes the layout's size and cannot be resized.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    Label1 = control<QLabel>(cuerpo, "Label1", QStringLiteral("Clave"));
    lugarAlumno(Label1, 195, 90, 600);
    txticlave = control<QLineEdit>(cuerpo, "txticlave");
    // The same credential mask as the card window's box.
    txticlave->setInputMask(QStringLiteral("000000>x00"));
    lugarAlumno(txticlave, 795, 60, 1275);
    lblAlumno = control<QLabel>(cuerpo, "lblAlumno");
    QFont negrita = lblAlumno->font();
    negrita.setBold(true);
    lblAlumno->setFont(negrita);
    lugarAlumno(lblAlumno, 2190, 90, 5340);

    panel = control<QTabWidget>(cuerpo, "panel");
    lugarAlumno(panel, 240, 480, 9495, 5685);
    auto* t1 = new QWidget;
    auto* t2 = new QWidget;
    auto* t3 = new QWidget;
    panel->addTab(t1, QStringLiteral("Datos Personales"));
    panel->addTab(t2, QStringLiteral("Datos Académicos"));
    panel->addTab(t3, QStringLiteral("R. F. C."));
    panel->setTabToolTip(0, QStringLiteral("Datos Personales del Alumno"));
    panel->setTabToolTip(1, QStringLiteral("Datos Académicos"));

    PVMarquee1 = control<QLabel>(cuerpo, "PVMarquee1",
                                 QStringLiteral("Captura los datos con la tecla ENTER; las fechas se dejan con TAB."));
    PVMarquee1->setAlignment(Qt::AlignCenter);
    PVMarquee1->setFrameShape(QFrame::StyledPanel);
    lugarAlumno(PVMarquee1, 210, 6180, 9465, 300);

    // ---- tab 1 ----------------------------------------------------------------
    auto* fraNombres = new QGroupBox(t1);
    lugarAlumno(fraNombres, 60, 75, 9300, 1875);
    // Name boxes allow 20, 60 and 60 characters and carry no tooltip.
    txtinombre = caja(fraNombres, "txtinombre", 20, QString());
    lugarAlumno(txtinombre, 120, 600, 2415);
    txtipaterno = caja(fraNombres, "txtipaterno", 60, QString());
    lugarAlumno(txtipaterno, 2565, 600, 2250);
    txtimaterno = caja(fraNombres, "txtimaterno", 60, QString());
    lugarAlumno(txtimaterno, 4845, 600, 2220);
    // The column's length, not the CURP's 18: a CURP another tool stored after
    // a blank shows whole and is saved whole.
    txticurp = caja(fraNombres, "txticurp", 20);
    // Read-only; cbiestado_LostFocus fills it.
    txticurp->setReadOnly(true);
    lugarAlumno(txticurp, 7080, 600, 2145);
    etiquetaArriba(fraNombres, QStringLiteral("Nombre(s)"), txtinombre);
    etiquetaArriba(fraNombres, QStringLiteral("Paterno"), txtipaterno);
    etiquetaArriba(fraNombres, QStringLiteral("Materno"), txtimaterno);
    etiquetaArriba(fraNombres, QStringLiteral("CURP"), txticurp);
    fraSexo = control<QGroupBox>(fraNombres, "fraSexo", QStringLiteral("Sexo"));
    lugarAlumno(fraSexo, 90, 1065, 2400, 690);
    optisexm = control<QRadioButton>(fraSexo, "optisexm", QStringLiteral("Mujer"));
    lugarAlumno(optisexm, 105, 300, 1000);
    optisexh = control<QRadioButton>(fraSexo, "optisexh", QStringLiteral("Hombre"));
    lugarAlumno(optisexh, 1125, 300, 1200);
    for (QRadioButton* o : {optisexm, optisexh}) o->setToolTip(kPresionaEnter);
    fechanacimiento = fecha(fraNombres, "fechanacimiento");
    lugarAlumno(fechanacimiento, 2655, 1305, 1500);
    // Each cover is created right after its picker. Form_Load gives it the picker's geometry.
    cbifechanacimiento = marcador(fraNombres, "cbifechanacimiento");
    etiquetaArriba(fraNombres, QStringLiteral("Fech. Nacimiento"), fechanacimiento);
    cbiestado = lista(fraNombres, "cbiestado");
    lugarAlumno(cbiestado, 4860, 1320, 2850);
    etiquetaArriba(fraNombres, QStringLiteral("Estado de Nacimiento"), cbiestado);

    auto* fraDomicilio = new QGroupBox(t1);
    lugarAlumno(fraDomicilio, 60, 2025, 9270, 3090);
    txtidomicilio = caja(fraDomicilio, "txtidomicilio", 40);
    lugarAlumno(txtidomicilio, 1005, 525, 5895);
    txticp = caja(fraDomicilio, "txticp", 0);
    txticp->setInputMask(QStringLiteral("00000"));
    lugarAlumno(txticp, 8025, 525, 700);
    cbiedo = lista(fraDomicilio, "cbiedo");
    lugarAlumno(cbiedo, 1005, 960, 2850);
    txtciud = caja(fraDomicilio, "txtciud", 40);
    lugarAlumno(txtciud, 6720, 960, 2415);
    cbiestudio = lista(fraDomicilio, "cbiestudio");
    lugarAlumno(cbiestudio, 1020, 1560, 2850);
    txtiTelefono = caja(fraDomicilio, "txtiTelefono", 0);
    txtiTelefono->setInputMask(QStringLiteral("(000) - 000 - 00 - 00"));
    lugarAlumno(txtiTelefono, 4320, 1560, 2300);
    txtitelefonoC = caja(fraDomicilio, "txtitelefonoC", 24);
    txtitelefonoC->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-ZÑ 0-9]{0,24}")), txtitelefonoC));
    lugarAlumno(txtitelefonoC, 6840, 1560, 2205);
    Email = caja(fraDomicilio, "Email", 50);
    lugarAlumno(Email, 120, 2280, 3735);
    Redsocial = caja(fraDomicilio, "Redsocial", 150, QString());
    lugarAlumno(Redsocial, 4200, 2280, 4935);
    txtitutor = caja(fraDomicilio, "txtitutor", 50);
    // Letters and blanks, accented capitals included, as every name box keeps them.
    txtitutor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[%1 ]{0,50}").arg(kLetrasNombre)), txtitutor));
    lugarAlumno(txtitutor, 1365, 2640, 7725);
    etiquetaIzquierda(fraDomicilio, QStringLiteral("Domicilio"), txtidomicilio);
    etiquetaIzquierda(fraDomicilio, QStringLiteral("C.P."), txticp);
    etiquetaIzquierda(fraDomicilio, QStringLiteral("Estado"), cbiedo);
    etiquetaIzquierda(fraDomicilio, QStringLiteral("Ciudad"), txtciud);
    etiquetaIzquierda(fraDomicilio, QStringLiteral("Estudios"), cbiestudio);
    etiquetaArriba(fraDomicilio, QStringLiteral("Teléfono"), txtiTelefono);
    etiquetaArriba(fraDomicilio, QStringLiteral("Teléfono Celular"), txtitelefonoC);
    etiquetaArriba(fraDomicilio, QStringLiteral("Email"), Email);
    etiquetaArriba(fraDomicilio, QStringLiteral("RedSocial"), Redsocial);
    etiquetaIzquierda(fraDomicilio, QStringLiteral("Padre o Tutor"), txtitutor);

    // ---- tab 2 ----------------------------------------------------------------
    SSActiveTabs1 = control<QTabWidget>(t2, "SSActiveTabs1");
    lugarAlumno(SSActiveTabs1, 0, 60, 9420, 2700);
    // One row per program page: where to store each created list or box, its object name, and its
    // caption.
    struct Programa {
        const char* titulo;
        QComboBox** modulo;
        const char* nModulo;
        const char* tModulo;
        QComboBox** horario;
        const char* nHorario;
        QComboBox** profesor;
        const char* nProfesor;
        const char* tProfesor;
        QLineEdit** estatus;
        const char* nEstatus;
    };
    const Programa programas[] = {
        {"Computación", &cbimodulo, "cbimodulo", "Modulo", &cbihorario, "cbihorario", &cbiprofesor, "cbiprofesor",
         "Profesor", &txtistatus, "txtistatus"},
        {"Inglés", &cbinivelingles, "cbinivelingles", "Nivel", &cbihorarioi, "cbihorarioi", &cbiprofesori,
         "cbiprofesori", "Teacher", &txtistatusi, "txtistatusi"},
        {"Belleza", &cbimoduloB, "cbimoduloB", "Modulo", &cbihorarioB, "cbihorarioB", &cbiprofesorB, "cbiprofesorB",
         "Instructor", &txtistatusB, "txtistatusB"},
        {"Chef", &cbimoduloChef, "cbimoduloChef", "Modulo", &cbihorarioChef, "cbihorarioChef", &cbiprofesorChef,
         "cbiprofesorChef", "Profesor", &txtistatusChef, "txtistatusChef"},
    };
    // Each program gets a page with a frame holding module, schedule, read-only status and
    // teacher, in the same places on every page.
    for (const Programa& p : programas) {
        auto* pagina = new QWidget;
        SSActiveTabs1->addTab(pagina, QString::fromUtf8(p.titulo));
        auto* marco = new QGroupBox(pagina);
        lugarAlumno(marco, 60, 45, 9200, 2160);
        *p.modulo = lista(marco, p.nModulo);
        lugarAlumno(*p.modulo, 150, 600, 3300);
        *p.horario = lista(marco, p.nHorario);
        lugarAlumno(*p.horario, 3600, 600, 3000);
        *p.estatus = caja(marco, p.nEstatus, 20, QString());
        (*p.estatus)->setReadOnly(true);
        lugarAlumno(*p.estatus, 6750, 600, 2250);
        *p.profesor = lista(marco, p.nProfesor);
        lugarAlumno(*p.profesor, 150, 1620, 4500);
        etiquetaArriba(marco, QString::fromUtf8(p.tModulo), *p.modulo);
        etiquetaArriba(marco, QStringLiteral("Horario"), *p.horario);
        etiquetaArriba(marco, QStringLiteral("Status"), *p.estatus);
        etiquetaArriba(marco, QString::fromUtf8(p.tProfesor), *p.profesor);
    }
    cbicarrera = lista(t2, "cbicarrera");
    lugarAlumno(cbicarrera, 1200, 2880, 3375);
    cbirp = caja(t2, "cbirp", 59);
    lugarAlumno(cbirp, 1200, 3240, 3405);
    cbirp2 = caja(t2, "cbirp2", 59);
    lugarAlumno(cbirp2, 1200, 3600, 3405);
    cbirp3 = caja(t2, "cbirp3", 59);
    lugarAlumno(cbirp3, 1200, 3960, 3405);
    etiquetaIzquierda(t2, QStringLiteral("Carrera"), cbicarrera);
    etiquetaIzquierda(t2, QStringLiteral("Asesor"), cbirp);
    etiquetaIzquierda(t2, QStringLiteral("Gerente"), cbirp2);
    etiquetaIzquierda(t2, QStringLiteral("Coordinador"), cbirp3);
    chkTipoEsc = control<QCheckBox>(t2, "chkTipoEsc", QStringLiteral("Alta Tipo Escuela"));
    lugarAlumno(chkTipoEsc, 4800, 3240, 2055);
    fechalta = fecha(t2, "fechalta");
    lugarAlumno(fechalta, 1200, 4620, 1500);
    cbifechalta = marcador(t2, "cbifechalta");
    fechinscripcion = fecha(t2, "fechinscripcion");
    lugarAlumno(fechinscripcion, 3000, 4620, 1500);
    cbifechinscripcion = marcador(t2, "cbifechinscripcion");
    etiquetaArriba(t2, QStringLiteral("Inicio de Clases"), fechalta);
    etiquetaArriba(t2, QStringLiteral("Incripción"), fechinscripcion);
    txtRegistro = caja(t2, "txtRegistro", 0, QString());
    txtRegistro->setReadOnly(true);
    txticoleg = caja(t2, "txticoleg", 0, QString());
    txtInscripcion = caja(t2, "txtInscripcion", 0, QString());
    // The three fee boxes line up at x 540 px and y 216, 240 and 264 px.
    const int yImporte[] = {3240, 3600, 3960};
    int i = 0;
    for (QLineEdit* e : {txtRegistro, txticoleg, txtInscripcion}) {
        e->setInputMask(kMascaraImporte);
        lugarAlumno(e, 8100, yImporte[i++], 1125);
    }
    etiquetaIzquierda(t2, QStringLiteral("Reporte:"), txtRegistro);
    etiquetaIzquierda(t2, QStringLiteral("Colegiatura"), txticoleg);
    etiquetaIzquierda(t2, QStringLiteral(" Inscripcion:"), txtInscripcion);

    // ---- tab 3 ----------------------------------------------------------------
    txtinombrerfc = caja(t3, "txtinombrerfc", 50);
    lugarAlumno(txtinombrerfc, 1620, 435, 7575);
    txtidomiciliorfc = caja(t3, "txtidomiciliorfc", 60);
    lugarAlumno(txtidomiciliorfc, 1620, 1140, 7605);
    txticiudadrfc = caja(t3, "txticiudadrfc", 40);
    lugarAlumno(txticiudadrfc, 1620, 1935, 7620);
    txtirfc = caja(t3, "txtirfc", 0);
    txtirfc->setInputMask(QStringLiteral(">xxxx - 000000 - xxx"));
    lugarAlumno(txtirfc, 1605, 2745, 2400);
    etiquetaIzquierda(t3, QStringLiteral("Nombre"), txtinombrerfc);
    etiquetaIzquierda(t3, QStringLiteral("Domicilio"), txtidomiciliorfc);
    etiquetaIzquierda(t3, QStringLiteral("Ciudad y Estado"), txticiudadrfc);
    etiquetaIzquierda(t3, QStringLiteral("R. F. C."), txtirfc);

    // The order of the Enter chain is also the order of the Tab key.
    const QList<QWidget*> orden{txticlave,     txtinombre,     txtipaterno,     txtimaterno,     optisexm,
                                optisexh,      fechanacimiento, cbiestado,      txtidomicilio,   txticp,
                                cbiedo,        txtciud,        cbiestudio,      txtiTelefono,    txtitelefonoC,
                                Email,         Redsocial,      txtitutor,       cbimodulo,       cbihorario,
                                cbiprofesor,   cbinivelingles, cbihorarioi,     cbiprofesori,    cbimoduloB,
                                cbihorarioB,   cbiprofesorB,   cbimoduloChef,   cbihorarioChef,  cbiprofesorChef,
                                cbicarrera,    chkTipoEsc,     cbirp,           cbirp2,          cbirp3,
                                fechalta,      fechinscripcion, txticoleg,      txtInscripcion,  txtRegistro,
                                txtinombrerfc, txtidomiciliorfc, txticiudadrfc, txtirfc};
    // Each control is chained to the next, so the Tab key walks the list.
    for (int k = 1; k < orden.size(); ++k) setTabOrder(orden[k - 1], orden[k]);
}
void frmalumno::enrutar() {
    // Binds a key handler of this class to a control, run under Proteger.
    const auto ruta = [this](QWidget* w, void (frmalumno::*h)(int&)) {
        EnrutarTeclas(w, [this, h](int& k) { Proteger([&] { (this->*h)(k); }); });
    };
    // Each control to its handlers, as manejadores_ficha.h lists them.
#define KELBA_FICHA_RUTA_TECLA(manejador, caja, ...) ruta(caja, &frmalumno::manejador);
#define KELBA_FICHA_AL_SALIR_DE(manejador, caja) alSalir(caja, [this] { manejador(); });
#define KELBA_FICHA_AL_ENTRAR_EN(manejador, caja) alEntrar(caja, [this] { manejador(); });
#define KELBA_FICHA_AL_PULSAR_EN(manejador, caja) \
    connect(caja, &QAbstractButton::clicked, this, [this] { Proteger([this] { manejador(); }); });
    KELBA_FICHA_TECLAS_PROPIAS(KELBA_FICHA_RUTA_TECLA)
    KELBA_FICHA_TECLAS_DE_CADENA(KELBA_FICHA_RUTA_TECLA)
    KELBA_FICHA_AL_SALIR(KELBA_FICHA_AL_SALIR_DE)
    KELBA_FICHA_AL_ENTRAR(KELBA_FICHA_AL_ENTRAR_EN)
    KELBA_FICHA_AL_PULSAR(KELBA_FICHA_AL_PULSAR_EN)
#undef KELBA_FICHA_RUTA_TECLA
#undef KELBA_FICHA_AL_SALIR_DE
#undef KELBA_FICHA_AL_ENTRAR_EN
#undef KELBA_FICHA_AL_PULSAR_EN
    connect(panel, &QTabWidget::currentChanged, this, [this](int i) { Proteger([this, i] { panel_Click(i); }); });

    // The controls the record keeps a value or an enabled state of.
    for (const QString& n : PantallaFicha::controlesDeTexto()) campos_ << findChild<QWidget*>(n);
    campos_ << optisexm << optisexh << fechanacimiento << chkTipoEsc << fechalta << fechinscripcion;
}

// ---------------------------------------------------------------- the face

QAction* frmalumno::herramienta(const QString& clave) const {
    // Linear search of the toolbar's actions by object name. Returns nullptr for an unknown key.
    for (QAction* a : herratas->actions())
        if (a->objectName() == clave) return a;
    return nullptr;
}

template <typename F>
void frmalumno::ejecutar(F&& f) {
    // Reading first lets the controller see what was typed. Showing afterwards puts its changes on
    // screen.
    leer();
    f();
    mostrar();
}

void frmalumno::leer() {
    // While the record is being shown, what the controls hold is on its way
    // from the record: nothing is read back.
    if (mostrando_) return;
    PantallaFicha& p = ficha_.p;
    for (QWidget* w : campos_) {
        // p.texto gives the state's string for a control's name, or null for controls without
        // text; those are read individually below.
        if (QString* t = p.texto(w->objectName())) {
            if (auto* e = qobject_cast<QLineEdit*>(w)) *t = e->text();
            else if (auto* c = qobject_cast<QComboBox*>(w)) *t = c->currentText();
        }
        // WA_ForceDisabled marks a control disabled on its own account, not through a disabled
        // tab, so only the record's own choice is stored in p.apagados.
        if (w->testAttribute(Qt::WA_ForceDisabled)) p.apagados.insert(w->objectName());
        else p.apagados.remove(w->objectName());
    }
    p.optisexm = optisexm->isChecked();
    p.optisexh = optisexh->isChecked();
    p.fechanacimiento = fechanacimiento->date();
    p.fechalta = fechalta->date();
    p.fechinscripcion = fechinscripcion->date();
    p.chkTipoEsc = chkTipoEsc->isChecked();
    // The chosen main tab and program page are read back too.
    p.pestana = panel->currentIndex();
    p.programa = SSActiveTabs1->currentIndex();
}

void frmalumno::mostrar() {
    // A focus event that a change below causes runs its handler on the record
    // itself; the record is shown once more afterwards.
    if (mostrando_) {
        // A nested call only asks for one more pass of the running loop.
        otraVez_ = true;
        return;
    }
    mostrando_ = true;
    do {
        otraVez_ = false;
        const PantallaFicha& p = ficha_.p;
        // The lists first: a fill keeps what the list shows, or shows its entry.
        if (p.lecturasListas != listasMostradas_) {
            listasMostradas_ = p.lecturasListas;
            for (const ListaAlumno& una : p.listas)
                if (auto* c = findChild<QComboBox*>(una.control)) LlenarLista(c, una);
        }
        for (QWidget* w : campos_) {
            const QString* t = p.texto(w->objectName());
            if (!t) continue;
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                // Unchanged controls are not touched, so no cursor moves and no change signal
                // fires.
                if (e->text() == *t) continue;
                e->clear();
                e->setText(*t);
            } else if (auto* c = qobject_cast<QComboBox*>(w)) {
                if (c->currentText() == *t) continue;
                if (t->isEmpty()) vaciarLista(c);
                else textoLista(c, *t);
            }
        }
        if (optisexm->isChecked() != p.optisexm || optisexh->isChecked() != p.optisexh) {
            // Auto-exclusive radio buttons cannot be unchecked by code, so it is switched off
            // while both are set. This allows neither sex to be chosen.
            for (QRadioButton* o : {optisexm, optisexh}) o->setAutoExclusive(false);
            optisexm->setChecked(p.optisexm);
            optisexh->setChecked(p.optisexh);
            for (QRadioButton* o : {optisexm, optisexh}) o->setAutoExclusive(true);
        }
        for (auto [d, v] : {std::pair{fechanacimiento, p.fechanacimiento}, std::pair{fechalta, p.fechalta},
                            std::pair{fechinscripcion, p.fechinscripcion}})
            if (v.isValid() && d->date() != v) d->setDate(v);
        if (chkTipoEsc->isChecked() != p.chkTipoEsc) chkTipoEsc->setChecked(p.chkTipoEsc);
        lblAlumno->setText(p.lblAlumno);
        lblAlumno->setVisible(p.lblAlumnoVisible);
        for (auto [marca, visible] : {std::pair{cbifechanacimiento, p.cbifechanacimiento},
                                      std::pair{cbifechalta, p.cbifechalta},
                                      std::pair{cbifechinscripcion, p.cbifechinscripcion}}) {
            // A cover is shown in its colour and raised above its picker. It is hidden again when
            // its flag goes false.
            if (visible && marca->isHidden()) {
                colorear(marca, kMarcador);
                marca->show();
                marca->raise();
            } else if (!visible && !marca->isHidden()) {
                marca->hide();
            }
        }
        // The fourth program's tab title changes only when the state gives one.
        if (!p.tituloCuarto.isEmpty()) SSActiveTabs1->setTabText(3, p.tituloCuarto);
        {
            // The record answers its own choice of tab; only a click is a click.
            const QSignalBlocker b(panel);
            panel->setTabText(0, p.tituloPersonal);
            // Each of the three tabs follows p.pestanaHabilitada, and the whole panel follows
            // p.panelHabilitado.
            for (int i = 0; i < 3; ++i) panel->setTabEnabled(i, p.pestanaHabilitada[i]);
            panel->setEnabled(p.panelHabilitado);
            if (panel->currentIndex() != p.pestana) panel->setCurrentIndex(p.pestana);
        }
        if (SSActiveTabs1->currentIndex() != p.programa) SSActiveTabs1->setCurrentIndex(p.programa);
        for (QWidget* w : campos_) {
            const bool encendido = !p.apagados.contains(w->objectName());
            // setEnabled is called only when the control's own state differs from the record's.
            if (w->testAttribute(Qt::WA_ForceDisabled) == encendido) w->setEnabled(encendido);
            // Controls listed in p.blancos are painted white. Nothing here turns them back.
            if (p.blancos.contains(w->objectName()) && w->palette().color(QPalette::Base) != kBlanco)
                colorear(w, kBlanco);
        }
        for (const QString& clave : {kNuevo, kGuardar, kModificar, kActualizar, kConstancia, kImprimir, kRestablecer, kBuscar})
            if (QAction* a = herramienta(clave)) a->setEnabled(p.herramientas.habilitada(*HerramientaDeClave(clave)));
    } while (otraVez_);
    mostrando_ = false;
}

void frmalumno::enfocar(const QString& control, Enfoque como) {
    // The state is shown first, so the target control is already enabled and on its tab.
    mostrar();
    auto* w = findChild<QWidget*>(control);
    if (!w) return;
    // Enfoque::Solo moves the focus without switching tabs.
    if (como != Enfoque::Solo) mostrarPestanas(w);
    // OtherFocusReason passes cuentaComoCambio, so the leave and enter handlers of the controls
    // involved run.
    w->setFocus(Qt::OtherFocusReason);
    // A masked box is typed from its first position, over what it shows.
    if (auto* e = qobject_cast<QLineEdit*>(w); como == Enfoque::IrA && e && !e->inputMask().isEmpty())
        e->setCursorPosition(0);
    // Reads back what those focus handlers left on the controls.
    leer();
}

// ---------------------------------------------------------------- the window

void frmalumno::Form_Load() {
    // The covers lie exactly over their pickers.
    for (auto [marca, picker] : {std::pair{cbifechanacimiento, fechanacimiento}, std::pair{cbifechalta, fechalta},
                                 std::pair{cbifechinscripcion, fechinscripcion}})
        marca->setGeometry(picker->geometry());
    // The covers are placed first, so the load can show them over their pickers.
    ejecutar([this] { ficha_.Form_Load(); });
}

void frmalumno::done(int r) {
    // The controller unloads before the dialog closes.
    Form_Unload();
    QDialog::done(r);
}

void frmalumno::Form_Unload() { ficha_.Form_Unload(); }

void frmalumno::herratas_ButtonClick(const QString& clave) {
    ejecutar([&] { ficha_.herratas_ButtonClick(clave); });
}

// ---------------------------------------------------------------- the handlers

#define KELBA_FICHA_TECLA(manejador, ...) \
    void frmalumno::manejador(int& KeyAscii) { ejecutar([&] { ficha_.manejador(KeyAscii); }); }
// Each generated handler runs the controller's handler of the same name through ejecutar.
#define KELBA_FICHA_EVENTO(manejador, ...) \
    void frmalumno::manejador() { ejecutar([this] { ficha_.manejador(); }); }
// Expands one forwarding handler per entry of each list, the same lists enrutar binds.
KELBA_FICHA_TECLAS_PROPIAS(KELBA_FICHA_TECLA)
KELBA_FICHA_TECLAS_DE_CADENA(KELBA_FICHA_TECLA)
KELBA_FICHA_AL_SALIR(KELBA_FICHA_EVENTO)
KELBA_FICHA_AL_ENTRAR(KELBA_FICHA_EVENTO)
KELBA_FICHA_AL_PULSAR(KELBA_FICHA_EVENTO)
#undef KELBA_FICHA_TECLA
#undef KELBA_FICHA_EVENTO

void frmalumno::panel_Click(int indice) {
    // The new tab's index reaches the controller after the screen is read.
    ejecutar([&] { ficha_.panel_Click(indice); });
}

void AbrirFichaAlumno(QWidget* parent) {
    // The window lives on the stack; leaving the modal loop destroys it, and its destructor runs
    // Form_Unload.
    frmalumno w(parent);
    ui::ShowModal(&w);
}

}  // namespace kelba::students
