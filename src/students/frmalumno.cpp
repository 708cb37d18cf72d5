#include "students/frmalumno.h"

#include "cashier/plantel_alumno.h"
#include "core/teclas.h"
#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/roles.h"
#include "session/sesion.h"
#include "students/alumno.h"
#include "students/clave.h"
#include "students/constancia.h"
#include "students/curp.h"
#include "students/frmbuskeda.h"
#include "students/listas_alumno.h"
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
const QString kNuevo = QStringLiteral("ID_btnnuevo");
const QString kGuardar = QStringLiteral("ID_btnguardar");
const QString kModificar = QStringLiteral("ID_btnmodificar");
const QString kActualizar = QStringLiteral("ID_btnactualizar");
const QString kConstancia = QStringLiteral("Id_btnconstancia");
const QString kImprimir = QStringLiteral("ID_btnimprimir");
const QString kRestablecer = QStringLiteral("ID_btnrestablecer");
const QString kBuscar = QStringLiteral("ID_btnbuscar");

const QString kNoAsignado = QStringLiteral("NO ASIGNADO");
const QString kPresionaEnter = QStringLiteral("Presiona ENTER");
const QString kPresionaTab = QStringLiteral("Presiona TAB");
const QString kDaClick = QStringLiteral("Da Click Primario");

const QColor kBlanco(255, 255, 255);
const QColor kMarcador(230, 236, 238);

// Money boxes: "$ ####.00", whole pesos in four digit places.
const QString kMascaraImporte = QStringLiteral("$ 0000.\\0\\0");

// ---- geometry: twips of the workstation at 96 dots per inch -----------------
int pxAlumno(int twips) { return (twips + 7) / 15; }
constexpr int kAlto = 21;
void lugarAlumno(QWidget* w, int x, int y, int ancho, int alto = -1) {
    w->setGeometry(pxAlumno(x), pxAlumno(y), pxAlumno(ancho), alto < 0 ? kAlto : pxAlumno(alto));
}
// A caption to the left of its field (ending 4 px before it) or above it.
QLabel* etiquetaIzquierda(QWidget* padre, const QString& texto, QWidget* campo) {
    auto* l = new QLabel(texto, padre);
    l->adjustSize();
    l->move(campo->x() - l->width() - 4, campo->y() + (campo->height() - l->height()) / 2);
    return l;
}
QLabel* etiquetaArriba(QWidget* padre, const QString& texto, QWidget* campo) {
    auto* l = new QLabel(texto, padre);
    l->adjustSize();
    l->move(campo->x(), campo->y() - l->height() - 1);
    return l;
}

void colorear(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

QLineEdit* caja(QWidget* padre, const char* nombre, int largo, const QString& ayuda = kPresionaEnter) {
    auto* e = control<QLineEdit>(padre, nombre);
    if (largo > 0) e->setMaxLength(largo);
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

QComboBox* marcador(QWidget* padre, const char* nombre) {
    auto* c = control<QComboBox>(padre, nombre);
    c->setEnabled(false);
    c->hide();
    return c;
}

QDateEdit* fecha(QWidget* padre, const char* nombre) {
    auto* d = control<QDateEdit>(padre, nombre);
    d->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setToolTip(kPresionaTab);
    return d;
}

void textoLista(QComboBox* c, const QString& texto) {
    const int i = c->findText(texto, Qt::MatchExactly);
    c->setCurrentIndex(i);
    if (c->isEditable()) c->setEditText(texto);
}

void vaciarLista(QComboBox* c) {
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(QString());
}

// What a masked box holds once its fixed characters are left out: empty when
// nothing was typed, else the box's text with its fixed characters.
QString capturado(const QLineEdit* e) {
    const QString t = e->text();
    for (const QChar ch : t)
        if (ch.isLetterOrNumber()) return t;
    return QString();
}

// The digits of a money box ("$ 275.00" gives "275"); empty when none were typed.
QString pesos(const QLineEdit* e) {
    const QString t = e->text();
    const int punto = t.indexOf(QLatin1Char('.'));
    QString d;
    for (const QChar ch : punto < 0 ? t : t.left(punto))
        if (ch.isDigit()) d += ch;
    return d;
}

void ponerPesos(QLineEdit* e, const Money& m) {
    e->clear();
    e->setText(QString::number(m.pesosRedondeados()));
}

// Focus changes that the window's own handlers answer to: not a window losing
// or regaining activation (a message box), nor a popup list opening.
bool cuentaComoCambio(Qt::FocusReason r) {
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason;
}

class Foco : public QObject {
public:
    Foco(QObject* padre, std::function<void()> alSalir, std::function<void()> alEntrar)
        : QObject(padre), salir_(std::move(alSalir)), entrar_(std::move(alEntrar)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusOut && salir_ && cuentaComoCambio(static_cast<QFocusEvent*>(e)->reason()))
            Proteger(salir_);
        if (e->type() == QEvent::FocusIn && entrar_ && cuentaComoCambio(static_cast<QFocusEvent*>(e)->reason()))
            Proteger(entrar_);
        return false;
    }

private:
    std::function<void()> salir_, entrar_;
};

void alSalir(QWidget* w, std::function<void()> f) { w->installEventFilter(new Foco(w, std::move(f), {})); }
void alEntrar(QWidget* w, std::function<void()> f) { w->installEventFilter(new Foco(w, {}, std::move(f))); }

// The tab controls holding `w` show the page it lies on.
void mostrarPestanas(QWidget* w) {
    for (QWidget* hijo = w; hijo && hijo->parentWidget(); hijo = hijo->parentWidget()) {
        auto* pestanas = qobject_cast<QTabWidget*>(hijo->parentWidget() ? hijo->parentWidget()->parentWidget() : nullptr);
        if (!pestanas) continue;
        const int i = pestanas->indexOf(hijo);
        if (i >= 0 && pestanas->currentIndex() != i) {
            const QSignalBlocker b(pestanas);
            pestanas->setCurrentIndex(i);
        }
    }
}

bool puedeTomarFoco(QWidget* w) { return w && w->isEnabled() && w->isVisibleTo(w->window()); }

}  // namespace

// ---------------------------------------------------------------- construction

frmalumno::frmalumno(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Alumnos"));
    crearHerramientas();
    crearControles();
    enrutar();
    Proteger([this] { Form_Load(); });
}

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
        const QString clave = h.clave;
        connect(a, &QAction::triggered, this, [this, clave] { herratas_ButtonClick(clave); });
        m->addAction(a);
        herratas->addAction(a);
    };
    for (int i = 0; i < 6; ++i) {
        if (i == 2 || i == 4) {
            mArchivo->addSeparator();
            herratas->addSeparator();
        }
        agregar(mArchivo, archivo[i]);
    }
    herratas->addSeparator();
    for (const Herramienta& h : edicion) agregar(mEdicion, h);
}

void frmalumno::crearControles() {
    auto* cuerpo = new QWidget(this);
    cuerpo->setObjectName(QStringLiteral("cuerpo"));
    cuerpo->setFixedSize(pxAlumno(9975), pxAlumno(6600));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->setMenuBar(menu);
    lay->addWidget(herratas);
    lay->addWidget(cuerpo);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    Label1 = control<QLabel>(cuerpo, "Label1", QStringLiteral("Clave"));
    lugarAlumno(Label1, 195, 90, 600);
    txticlave = control<QLineEdit>(cuerpo, "txticlave");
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
    txtinombre = caja(fraNombres, "txtinombre", 20, QString());
    lugarAlumno(txtinombre, 120, 600, 2415);
    txtipaterno = caja(fraNombres, "txtipaterno", 60, QString());
    lugarAlumno(txtipaterno, 2565, 600, 2250);
    txtimaterno = caja(fraNombres, "txtimaterno", 60, QString());
    lugarAlumno(txtimaterno, 4845, 600, 2220);
    txticurp = caja(fraNombres, "txticurp", 18);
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
    for (int k = 1; k < orden.size(); ++k) setTabOrder(orden[k - 1], orden[k]);
}

void frmalumno::enrutar() {
    const auto ruta = [this](QWidget* w, void (frmalumno::*h)(int&)) {
        EnrutarTeclas(w, [this, h](int& k) { Proteger([&] { (this->*h)(k); }); });
    };
    ruta(txticlave, &frmalumno::txticlave_KeyPress);
    ruta(txtinombre, &frmalumno::txtinombre_KeyPress);
    ruta(txtipaterno, &frmalumno::txtipaterno_KeyPress);
    ruta(txtimaterno, &frmalumno::txtimaterno_KeyPress);
    ruta(optisexm, &frmalumno::optisexm_KeyPress);
    ruta(optisexh, &frmalumno::optisexh_KeyPress);
    ruta(cbiestado, &frmalumno::cbiestado_KeyPress);
    ruta(txtidomicilio, &frmalumno::txtidomicilio_KeyPress);
    ruta(txticp, &frmalumno::txticp_KeyPress);
    ruta(cbiedo, &frmalumno::cbiedo_KeyPress);
    ruta(txtciud, &frmalumno::txtciud_KeyPress);
    ruta(cbiestudio, &frmalumno::cbiestudio_KeyPress);
    ruta(txtiTelefono, &frmalumno::txtiTelefono_KeyPress);
    ruta(txtitelefonoC, &frmalumno::txtitelefonoC_KeyPress);
    ruta(txtitutor, &frmalumno::txtitutor_KeyPress);
    ruta(cbimodulo, &frmalumno::cbimodulo_KeyPress);
    ruta(cbihorario, &frmalumno::cbihorario_KeyPress);
    ruta(cbicarrera, &frmalumno::cbicarrera_KeyPress);
    ruta(cbiprofesor, &frmalumno::cbiprofesor_KeyPress);
    ruta(cbinivelingles, &frmalumno::cbinivelingles_KeyPress);
    ruta(cbihorarioi, &frmalumno::cbihorarioi_KeyPress);
    ruta(cbiprofesori, &frmalumno::cbiprofesori_KeyPress);
    ruta(chkTipoEsc, &frmalumno::chkTipoEsc_KeyPress);
    ruta(cbirp, &frmalumno::cbirp_KeyPress);
    ruta(cbirp2, &frmalumno::cbirp2_KeyPress);
    ruta(cbirp3, &frmalumno::cbirp3_KeyPress);
    ruta(txticoleg, &frmalumno::txticoleg_KeyPress);
    ruta(txtInscripcion, &frmalumno::txtInscripcion_KeyPress);
    ruta(txtinombrerfc, &frmalumno::txtinombrerfc_KeyPress);
    ruta(txtidomiciliorfc, &frmalumno::txtidomiciliorfc_KeyPress);
    ruta(txticiudadrfc, &frmalumno::txticiudadrfc_KeyPress);
    ruta(txtirfc, &frmalumno::txtirfc_KeyPress);

    alSalir(txtimaterno, [this] { txtimaterno_LostFocus(); });
    alSalir(fechanacimiento, [this] { fechanacimiento_LostFocus(); });
    alSalir(cbiestado, [this] { cbiestado_LostFocus(); });
    alSalir(txtidomicilio, [this] { txtidomicilio_LostFocus(); });
    alSalir(cbiedo, [this] { cbiedo_LostFocus(); });
    alSalir(fechalta, [this] { fechalta_LostFocus(); });
    alSalir(fechinscripcion, [this] { fechinscripcion_LostFocus(); });
    alEntrar(cbirp, [this] { cbirp_GotFocus(); });
    alEntrar(cbirp2, [this] { cbirp2_GotFocus(); });
    alEntrar(cbirp3, [this] { cbirp3_GotFocus(); });
    connect(chkTipoEsc, &QCheckBox::clicked, this, [this] { Proteger([this] { chkTipoEsc_Click(); }); });
    connect(panel, &QTabWidget::currentChanged, this, [this](int i) { panel_Click(i); });
}

// ---------------------------------------------------------------- helpers

QAction* frmalumno::herramienta(const QString& clave) const {
    for (QAction* a : herratas->actions())
        if (a->objectName() == clave) return a;
    return nullptr;
}

void frmalumno::habilitar(const QString& clave, bool si) {
    if (QAction* a = herramienta(clave)) a->setEnabled(si);
}

bool frmalumno::habilitada(const QString& clave) const {
    const QAction* a = herramienta(clave);
    return a && a->isEnabled();
}

void frmalumno::irA(QWidget* w) {
    w->setEnabled(true);
    colorear(w, kBlanco);
    mostrarPestanas(w);
    w->setFocus(Qt::OtherFocusReason);
    // A masked box is typed from its first position, over what it shows.
    if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->inputMask().isEmpty()) e->setCursorPosition(0);
}

void frmalumno::mostrarAlumno() {
    lblAlumno->setText(students::NombreCompleto(txtipaterno->text(), txtimaterno->text(), txtinombre->text(),
                                                students::OrdenNombre::NombreApellidos));
    lblAlumno->show();
}

// ---------------------------------------------------------------- the window

void frmalumno::Form_Load() {
    herraedo(false);
    habilitar(kNuevo, true);
    habilitar(kBuscar, true);
    limpiar();
    desactivapersonales();
    desactivacademico();
    desactivarfc();
    // The placeholders lie exactly over their pickers.
    for (auto [marca, picker] : {std::pair{cbifechanacimiento, fechanacimiento}, std::pair{cbifechalta, fechalta},
                                 std::pair{cbifechinscripcion, fechinscripcion}})
        marca->setGeometry(picker->geometry());
    const QDate hoy = sesion().datFechaActual;
    for (QDateEdit* d : {fechanacimiento, fechalta, fechinscripcion}) d->setDate(hoy);
    SSActiveTabs1->setTabText(3, sesion().strCarreraVar);
    desactivapanel();
    intModo = 0;
}

void frmalumno::done(int r) {
    Form_Unload();
    QDialog::done(r);
}

void frmalumno::Form_Unload() {
    if (descargada_) return;
    descargada_ = true;
    // The save frees the campus lock it takes; a lock that it could not free
    // is freed again here, and so is this workstation's hold that no
    // operation keeps any more (a program that ended while it held it),
    // never another operation's.
    try {
        if (candadoPendiente_) {
            LiberarCandado();
            candadoPendiente_ = false;
        } else {
            LiberarCandadoSobrante();
        }
    } catch (const std::exception&) {
        // A campus without a lock table has nothing to free.
    }
}

void frmalumno::herraedo(bool habilitado) {
    for (QAction* a : herratas->actions())
        if (!a->isSeparator()) a->setEnabled(habilitado);
}

void frmalumno::activapanel() { panel->setEnabled(true); }
void frmalumno::desactivapanel() { panel->setEnabled(false); }
void frmalumno::desactivarfc() {}
void frmalumno::desactivapersonales() {}
void frmalumno::desactivacademico() {}

void frmalumno::limpiar() { limpiarFicha(true); }

void frmalumno::limpiarFicha(bool conNombres) {
    lblAlumno->clear();
    if (conNombres)
        for (QLineEdit* e : {txtinombre, txtipaterno, txtimaterno}) e->clear();
    for (QRadioButton* o : {optisexm, optisexh}) o->setAutoExclusive(false);
    optisexm->setChecked(false);
    optisexh->setChecked(false);
    for (QRadioButton* o : {optisexm, optisexh}) o->setAutoExclusive(true);
    for (QLineEdit* e : {txticoleg, txtInscripcion, txtidomicilio, Email, Redsocial, txticp, txtiTelefono,
                         txtitelefonoC, txtciud, txticurp, txtitutor, txtistatus, txtistatusi, txtistatusB,
                         txtistatusChef, cbirp, cbirp2, cbirp3, txtinombrerfc, txtidomiciliorfc, txticiudadrfc, txtirfc})
        e->clear();
    chkTipoEsc->setChecked(false);
    for (QComboBox* c : {cbiestado, cbiestudio, cbiedo, cbimodulo, cbihorario, cbiprofesor, cbinivelingles, cbihorarioi,
                         cbiprofesori, cbimoduloB, cbihorarioB, cbiprofesorB, cbimoduloChef, cbihorarioChef,
                         cbiprofesorChef, cbicarrera})
        vaciarLista(c);
    for (QComboBox* m : {cbifechanacimiento, cbifechalta, cbifechinscripcion}) {
        colorear(m, kMarcador);
        m->show();
        m->raise();
    }
}

void frmalumno::restablecer() {
    panel->setTabEnabled(0, true);
    panel->setTabText(0, QStringLiteral("Datos Personales"));
    limpiar();
    panel->setTabEnabled(1, false);
    panel->setTabEnabled(2, false);
    txticlave->clear();
    lblAlumno->hide();
    desactivapersonales();
    desactivacademico();
    for (QLineEdit* e : {txtinombre, txtipaterno, txtimaterno}) e->show();
    herraedo(false);
    habilitar(kRestablecer, false);
    habilitar(kNuevo, true);
    habilitar(kBuscar, true);
    if (panel->currentIndex() != 0) panel->setCurrentIndex(0);
}

void frmalumno::modificar() {
    activapanel();
    txticlave->setEnabled(false);
    intModo = 2;
    llena();
    herraedo(false);
    panel->setTabText(0, QStringLiteral("Modificación Personal"));
    habilitar(kImprimir, true);
    habilitar(kConstancia, true);
    habilitar(kActualizar, true);
    habilitar(kRestablecer, true);
    if (panel->currentIndex() != 0) panel->setCurrentIndex(0);
    if (rol::EsPuesto({rol::kAdministrador, rol::kSupervisor})) {
        irA(txtinombre);
    } else {
        optisexm->setEnabled(true);
        optisexh->setEnabled(true);
        mostrarPestanas(optisexm);
        optisexm->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------- lists

namespace {
void llenarListas(QWidget* ventana, ModoListas modo) {
    const Sesion& s = sesion();
    const ConexionDeTrabajo conexion;
    const ListasAlumno l = LeerListasAlumno(cnConexion, modo, s.intPlantel, s.strCarreraVar);
    for (const ListaAlumno& una : l.listas)
        if (auto* c = ventana->findChild<QComboBox*>(una.control)) LlenarLista(c, una);
}
}  // namespace

void frmalumno::llenar() {
    llenarListas(this, ModoListas::Nuevo);
    const Sesion& s = sesion();
    const ConexionDeTrabajo conexion;
    const ValoresNuevoAlumno v = LeerValoresNuevoAlumno(cnConexion, s.intPlantel, s.datFechaActual);
    ponerPesos(txticoleg, v.colegiatura);
    ponerPesos(txtInscripcion, v.inscripcion);
    ponerPesos(txtRegistro, v.minimoPrimerPago);
    fechinscripcion->setDate(v.fechaInscripcion);
    fechalta->setDate(v.fechaAlta);
}

void frmalumno::llena() { llenarListas(this, ModoListas::Modificar); }

// ---------------------------------------------------------------- lookups

void frmalumno::mostrarFicha(const FichaAlumno& f) {
    txticlave->setText(f.bdcred);
    txtinombre->setText(f.bdnomb);
    txtipaterno->setText(f.bdapat);
    txtimaterno->setText(f.bdamat);
    for (QRadioButton* o : {optisexm, optisexh}) o->setAutoExclusive(false);
    optisexm->setChecked(f.bdsexo == QLatin1String("M"));
    optisexh->setChecked(f.bdsexo == QLatin1String("H"));
    for (QRadioButton* o : {optisexm, optisexh}) o->setAutoExclusive(true);
    if (f.bdfnac.isValid()) fechanacimiento->setDate(f.bdfnac);
    textoLista(cbiestado, f.estadoNacimiento);
    txticurp->setText(f.bdcurp);
    txtidomicilio->setText(f.bddomi);
    txticp->setText(f.bdcpos);
    textoLista(cbiedo, f.estadoDomicilio);
    txtciud->setText(f.bdciudtxt);
    textoLista(cbiestudio, f.estudios);
    txtiTelefono->setText(f.bdtele);
    txtitelefonoC->setText(f.bdtelC);
    Email->setText(f.email);
    Redsocial->setText(f.redsocial);
    txtitutor->setText(f.bdtuto);

    textoLista(cbicarrera, f.carrera);
    const struct {
        const GrupoPrograma& g;
        QComboBox *modulo, *horario, *profesor;
        QLineEdit* estatus;
    } grupos[] = {{f.computacion, cbimodulo, cbihorario, cbiprofesor, txtistatus},
                  {f.ingles, cbinivelingles, cbihorarioi, cbiprofesori, txtistatusi},
                  {f.belleza, cbimoduloB, cbihorarioB, cbiprofesorB, txtistatusB},
                  {f.cuarto, cbimoduloChef, cbihorarioChef, cbiprofesorChef, txtistatusChef}};
    for (const auto& g : grupos) {
        textoLista(g.modulo, g.g.textoModulo);
        textoLista(g.horario, g.g.textoHorario);
        textoLista(g.profesor, g.g.textoProfesor);
        g.estatus->setText(g.g.textoEstatus);
    }
    cbirp->setText(f.bdases);
    cbirp2->setText(f.bdgere);
    cbirp3->setText(f.coordinador);
    if (f.bdfalt.isValid()) fechalta->setDate(f.bdfalt);
    if (f.bdfins.isValid()) fechinscripcion->setDate(f.bdfins);
    if (f.tieneAcademia) ponerPesos(txticoleg, f.bdcole);
    if (f.bdInscrip) ponerPesos(txtInscripcion, *f.bdInscrip);
    if (f.bdRegistro) ponerPesos(txtRegistro, *f.bdRegistro);
    // The dates on file are shown: the placeholders step aside.
    for (QComboBox* m : {cbifechanacimiento, cbifechalta, cbifechinscripcion}) m->hide();

    const DatosFiscales rfc = f.rfc.value_or(DatosFiscales{});
    txtinombrerfc->setText(rfc.bdnomb);
    txtidomiciliorfc->setText(rfc.bddomi);
    txticiudadrfc->setText(rfc.bdciud);
    txtirfc->setText(rfc.bdrfc);
}

void frmalumno::buskarclave() {
    std::optional<FichaAlumno> f;
    {
        const ConexionDeTrabajo conexion;
        f = CargarAlumnoPorCredencial(cnConexion, txticlave->text());
    }
    if (!f) {
        ui::MsgBox(kNoExisteClave, ui::Buttons::Ok, ui::Icon::Information, kTituloBusquedaClave);
        habilitar(kImprimir, false);
        habilitar(kBuscar, false);
        limpiar();
        txticlave->setEnabled(true);
        colorear(txticlave, kBlanco);
        txticlave->setFocus();
        return;
    }
    habilitar(kImprimir, true);
    habilitar(kConstancia, true);
    habilitar(kModificar, true);
    panel->setTabEnabled(1, true);
    panel->setTabEnabled(2, true);
    mostrarFicha(*f);
}

void frmalumno::buskarnombre() {
    std::optional<FichaAlumno> f;
    {
        const ConexionDeTrabajo conexion;
        f = CargarAlumnoPorNombre(cnConexion, txtinombre->text(), txtipaterno->text(), txtimaterno->text());
    }
    if (!f) {
        // Nothing of a student shown before may stay for a later tool to act on.
        limpiarFicha(false);
        txticlave->clear();
        for (const QString& k : {kConstancia, kImprimir, kModificar}) habilitar(k, false);
        ui::MsgBox(kNoExisteNombre, ui::Buttons::Ok, ui::Icon::Information, kTituloBusquedaNombre);
        irA(txtinombre);
        return;
    }
    habilitar(kConstancia, true);
    habilitar(kImprimir, true);
    habilitar(kModificar, true);
    panel->setTabEnabled(1, true);
    panel->setTabEnabled(2, true);
    for (QLineEdit* e : {txtinombre, txtipaterno, txtimaterno}) e->show();
    mostrarFicha(*f);
}

void frmalumno::nombre() {
    db::Recordset r;
    {
        AbrirConexion();
        const ConsultaSql q = ConsultaNombreDuplicado(txtinombre->text(), txtipaterno->text(), txtimaterno->text());
        r = cnConexion.query(q.sql, q.valores);
    }
    desactivapersonales();
    if (r.empty()) {
        optisexm->setEnabled(true);
        optisexh->setEnabled(true);
        return;
    }
    desactivacademico();
    ui::MsgBox(QStringLiteral("Ya existe este alumno"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Verificación de Alumnos"));
    irA(txtinombre);
}

void frmalumno::nombre1() {
    AbrirConexion();
    const ConsultaSql q = ConsultaNombreDuplicado(txtinombre->text(), txtipaterno->text(), txtimaterno->text());
    cnConexion.query(q.sql, q.valores);
    desactivapersonales();
    optisexm->setEnabled(true);
    optisexh->setEnabled(true);
}

// ---------------------------------------------------------------- toolbar

void frmalumno::herratas_ButtonClick(const QString& clave) {
    Proteger([&] {
        if (clave == kNuevo) {
            intModo = 1;
            activapanel();
            txticlave->clear();
            txticlave->setEnabled(false);
            ui::MsgBox(QStringLiteral("Obligatorio Capturar nombre de ASESOR,GERENTE Y COORDINADOR en datos academicos"),
                       ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Aviso"));
            panel->setTabText(0, QStringLiteral("Datos Personales"));
            limpiar();
            desactivapersonales();
            desactivacademico();
            desactivarfc();
            herraedo(false);
            habilitar(kRestablecer, true);
            // A failure while the record is prepared ends the command where it is.
            try {
                llenar();
            } catch (const ErrorListas& e) {
                ui::MsgBox(e.texto(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Atención"));
                return;
            }
            irA(txtinombre);
            for (QLineEdit* e : {txtistatus, txtistatusi, txtistatusB, txtistatusChef}) e->setText(QStringLiteral("ALTA"));
        } else if (clave == kGuardar) {
            if (cbirp->text().trimmed().isEmpty() || cbirp2->text().trimmed().isEmpty() ||
                cbirp3->text().trimmed().isEmpty()) {
                ui::MsgBox(QStringLiteral("Imposible guardar si falta algun dato de ASESOR,GERENTE O COORDINADOR"),
                           ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Aviso"));
                return;
            }
            desactivarfc();
            // Nothing recorded: the record stays as it is, for the operator to try again.
            if (!guardar()) return;
            habilitar(kGuardar, false);
            habilitar(kRestablecer, true);
            desactivapanel();
            txticlave->setEnabled(true);
        } else if (clave == kModificar) {
            modificar();
        } else if (clave == kActualizar) {
            intModo = 0;
            desactivapersonales();
            desactivacademico();
            desactivarfc();
            habilitar(kNuevo, true);
            habilitar(kBuscar, true);
            habilitar(kImprimir, true);
            habilitar(kRestablecer, true);
            habilitar(kActualizar, false);
            if (panel->currentIndex() != 0) panel->setCurrentIndex(0);
            actualizar();
            activapanel();
            txticlave->setEnabled(false);
        } else if (clave == kImprimir) {
            credencial2();
            herraedo(false);
            habilitar(kRestablecer, true);
            habilitar(kImprimir, true);
        } else if (clave == kBuscar) {
            intModo = 3;
            if (const std::optional<QString> cred = MostrarBusquedaAlumnos(this)) txticlave->setText(*cred);
        } else if (clave == kRestablecer) {
            intModo = 4;
            restablecer();
            desactivapanel();
            txticlave->setEnabled(true);
            txticlave->setFocus();
        } else if (clave == kConstancia) {
            constancia();
        }
    });
}

bool frmalumno::fechaNacimientoValida() { return fechanacimiento->date() < sesion().datFechaActual; }

CambiosAlumno frmalumno::leerCambios() const {
    CambiosAlumno d;
    d.credencial = txticlave->text();
    d.nombre = txtinombre->text();
    d.paterno = txtipaterno->text();
    d.materno = txtimaterno->text();
    d.mujer = optisexm->isChecked();
    d.hombre = optisexh->isChecked();
    d.fechaNacimiento = fechanacimiento->date();
    d.estadoNacimiento = cbiestado->currentText();
    d.estadoDomicilio = cbiedo->currentText();
    d.estudios = cbiestudio->currentText();
    d.domicilio = txtidomicilio->text();
    d.tutor = txtitutor->text();
    d.telefono = capturado(txtiTelefono);
    d.celular = txtitelefonoC->text();
    d.email = Email->text();
    d.redsocial = Redsocial->text();
    d.ciudad = txtciud->text();
    d.curp = txticurp->text();
    d.codigoPostal = capturado(txticp);
    d.carrera = cbicarrera->currentText();
    d.moduloComputacion = cbimodulo->currentText();
    d.horarioComputacion = cbihorario->currentText();
    d.profesorComputacion = cbiprofesor->currentText();
    d.nivelIngles = cbinivelingles->currentText();
    d.horarioIngles = cbihorarioi->currentText();
    d.profesorIngles = cbiprofesori->currentText();
    d.moduloBelleza = cbimoduloB->currentText();
    d.horarioBelleza = cbihorarioB->currentText();
    d.profesorBelleza = cbiprofesorB->currentText();
    d.moduloCuarto = cbimoduloChef->currentText();
    d.horarioCuarto = cbihorarioChef->currentText();
    d.profesorCuarto = cbiprofesorChef->currentText();
    d.colegiatura = pesos(txticoleg);
    d.inscripcion = pesos(txtInscripcion);
    d.asesor = cbirp->text();
    d.gerente = cbirp2->text();
    d.coordinador = cbirp3->text();
    d.rfc = DatosFiscales{txtinombrerfc->text(), txtidomiciliorfc->text(), txticiudadrfc->text(), capturado(txtirfc)};
    return d;
}

DatosAlumnoNuevo frmalumno::leerAlumnoNuevo() const {
    DatosAlumnoNuevo d;
    static_cast<CambiosAlumno&>(d) = leerCambios();
    d.credencial.clear();
    d.rfc = {};
    d.fechaAlta = fechalta->date();
    d.fechaInscripcion = fechinscripcion->date();
    d.registro = pesos(txtRegistro);
    d.altaEscuela = chkTipoEsc->isChecked();
    return d;
}

bool frmalumno::guardar() {
    const GuardarAlumnoNuevo& f = guardarAlumnoNuevo();
    if (!f) {
        ui::MsgBox(kAltaNoDisponible, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
        return false;
    }
    if (!fechaNacimientoValida()) {
        ui::MsgBox(QStringLiteral("Cambia la fecha"));
        return false;
    }
    const ResultadoAlta r = f(this, leerAlumnoNuevo());
    candadoPendiente_ = candadoPendiente_ || r.candadoSinLiberar;
    if (!r.credencial) return false;
    txticlave->setText(*r.credencial);
    return true;
}

void frmalumno::actualizar() {
    if (!fechaNacimientoValida()) {
        ui::MsgBox(QStringLiteral("Cambia la fecha"));
        return;
    }
    const Sesion& s = sesion();
    try {
        const ConexionDeTrabajo conexion;
        ActualizarAlumno(cnConexion, leerCambios(), s.intPuesto, s.intPlantel);
    } catch (const ErrorActualizacion& e) {
        ui::MsgBox(e.mensaje());
        return;
    }
    ui::MsgBox(kDatosActualizados, ui::Buttons::Ok, ui::Icon::Information, kTituloActualizado);
}

void frmalumno::credencial2() {
    // The card is printed only for a student on file and a career the
    // catalogue knows; the box alone proves neither.
    std::optional<QString> cred;
    std::optional<int> tipo;
    {
        const ConexionDeTrabajo conexion;
        cred = CredencialRegistrada(cnConexion, txticlave->text());
        const db::Recordset r = cnConexion.query(
            QStringLiteral("SELECT bdtipo FROM carreras WHERE bdcarr = ? ORDER BY bdno LIMIT 1"), {cbicarrera->currentText()});
        if (!r.empty()) tipo = static_cast<int>(r.toInt(QStringLiteral("bdtipo")));
    }
    if (!cred) {
        ui::MsgBox(kNoExisteClave, ui::Buttons::Ok, ui::Icon::Information, kTituloBusquedaClave);
        return;
    }
    if (!tipo) {
        ui::MsgBox(QStringLiteral("La carrera \"%1\" no está en el catálogo de carreras; no se puede elegir la credencial.")
                       .arg(cbicarrera->currentText()),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
        return;
    }
    const VigenciaCredencial vigencia = PedirVigenciaCredencial(this);
    LanzarCredencial(this, ArchivoCredencial(*tipo), *cred, vigencia, kTituloCredencialFicha);
}

void frmalumno::constancia() {
    const Sesion& s = sesion();
    LanzarConstancia(this, ParametrosDeConstancia(txticlave->text(), s.datFechaActual, s.intPlantel));
}

// ---------------------------------------------------------------- the chain

void frmalumno::txticlave_KeyPress(int& KeyAscii) {
    if (KeyAscii == 9 && txticlave->text().isEmpty()) {
        limpiar();
        txtinombre->clear();
        // The first-name box is usable only on an enabled panel.
        activapanel();
        irA(txtinombre);
        habilitar(kImprimir, false);
        habilitar(kBuscar, false);
        habilitar(kModificar, false);
        KeyAscii = 0;
        return;
    }
    if (KeyAscii != 13) return;
    if (txticlave->text().isEmpty()) return;
    // The student shown before goes first: no tool may print or change him
    // under a credential the rule refused.
    const auto olvidar = [this] {
        limpiar();
        txticlave->clear();
        for (const QString& k : {kConstancia, kImprimir, kModificar, kActualizar}) habilitar(k, false);
    };
    if (!ValidarPlantelAlumno(txticlave->text().trimmed(), sesion().intPlantel, olvidar)) {
        txticlave->setEnabled(true);
        txticlave->setFocus();
        return;
    }
    buskarclave();
    mostrarAlumno();
    modificar();
}

void frmalumno::txtinombre_KeyPress(int& KeyAscii) {
    FiltroNombre(KeyAscii);
    if (KeyAscii != 13) return;
    txtinombre->setText(txtinombre->text().trimmed());
    if (!txtinombre->text().isEmpty()) irA(txtipaterno);
}

void frmalumno::txtipaterno_KeyPress(int& KeyAscii) {
    FiltroNombre(KeyAscii);
    if (KeyAscii != 13) return;
    txtipaterno->setText(txtipaterno->text().trimmed());
    if (!txtipaterno->text().isEmpty()) irA(txtimaterno);
}

void frmalumno::txtimaterno_KeyPress(int& KeyAscii) {
    FiltroNombre(KeyAscii);
    if (KeyAscii != 13) return;
    txtimaterno->setText(txtimaterno->text().trimmed());
    optisexm->setEnabled(true);
    optisexh->setEnabled(true);
    irA(optisexm);
}

void frmalumno::optisexm_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    optisexm->setEnabled(true);
    cbifechanacimiento->hide();
    irA(fechanacimiento);
}

void frmalumno::optisexh_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    optisexh->setEnabled(true);
    cbifechanacimiento->hide();
    irA(fechanacimiento);
}

void frmalumno::cbiestado_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && !cbiestado->currentText().isEmpty()) irA(txtidomicilio);
}

void frmalumno::txtidomicilio_KeyPress(int& KeyAscii) {
    // Capitals, accented letters included, as in the name boxes.
    ConvertirMayusculas(KeyAscii);
    if (KeyAscii == 13) irA(txticp);
}

void frmalumno::txticp_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && !capturado(txticp).isEmpty()) irA(cbiedo);
}

void frmalumno::cbiedo_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || cbiedo->currentText().isEmpty()) return;
    txtciud->clear();
    irA(txtciud);
}

void frmalumno::txtciud_KeyPress(int& KeyAscii) {
    ConvertirMayusculas(KeyAscii);
    if (KeyAscii == 13) irA(cbiestudio);
}

void frmalumno::cbiestudio_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && !cbiestudio->currentText().isEmpty()) irA(txtiTelefono);
}

void frmalumno::txtiTelefono_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) irA(txtitutor);
}

void frmalumno::txtitelefonoC_KeyPress(int& KeyAscii) {
    ConvertirMayusculas(KeyAscii);
    if (KeyAscii == 13) irA(txtitutor);
}

void frmalumno::txtitutor_KeyPress(int& KeyAscii) {
    ConvertirMayusculas(KeyAscii);
    if (KeyAscii != 13) return;
    cbimodulo->setEnabled(true);
    colorear(cbimodulo, kBlanco);
    panel->setTabEnabled(1, true);
    panel->setCurrentIndex(1);
}

void frmalumno::cbimodulo_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || cbimodulo->currentText().isEmpty()) return;
    if (cbimodulo->currentText() == kNoAsignado) {
        textoLista(cbihorario, kNoAsignado);
        textoLista(cbiprofesor, kNoAsignado);
        irA(cbicarrera);
        cbimodulo->setEnabled(false);
        return;
    }
    irA(cbihorario);
    cbimodulo->setEnabled(false);
}

void frmalumno::cbihorario_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && !cbihorario->currentText().isEmpty()) irA(cbicarrera);
}

void frmalumno::cbicarrera_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || cbicarrera->currentText().isEmpty()) return;
    irA(cbimodulo->currentText() == kNoAsignado ? static_cast<QWidget*>(cbinivelingles) : cbiprofesor);
}

void frmalumno::cbiprofesor_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && !cbiprofesor->currentText().isEmpty()) irA(cbinivelingles);
}

void frmalumno::cbinivelingles_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || cbinivelingles->currentText().isEmpty()) return;
    if (cbinivelingles->currentText() == kNoAsignado) {
        textoLista(cbihorarioi, kNoAsignado);
        textoLista(cbiprofesori, kNoAsignado);
        irA(chkTipoEsc);
        return;
    }
    irA(cbihorarioi);
}

void frmalumno::cbihorarioi_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && !cbihorarioi->currentText().isEmpty()) irA(cbiprofesori);
}

void frmalumno::cbiprofesori_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && !cbiprofesori->currentText().isEmpty()) irA(chkTipoEsc);
}

void frmalumno::chkTipoEsc_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) irA(cbirp);
}

void frmalumno::cbirp_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && !cbirp->text().trimmed().isEmpty() && (intModo == 1 || intModo == 2)) irA(cbirp2);
}

void frmalumno::cbirp2_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13 && !cbirp2->text().trimmed().isEmpty() && (intModo == 1 || intModo == 2)) irA(cbirp3);
}

void frmalumno::cbirp3_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || cbirp3->text().trimmed().isEmpty() || (intModo != 1 && intModo != 2)) return;
    if (intModo == 1) {
        cbifechalta->hide();
        irA(fechalta);
    } else {
        // The dates of a student on file are not entered again.
        cbifechinscripcion->hide();
        irA(txticoleg);
    }
    cbirp->setEnabled(false);
    cbirp2->setEnabled(false);
}

void frmalumno::txticoleg_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13 || pesos(txticoleg).isEmpty()) return;
    txtInscripcion->setEnabled(true);
    txtRegistro->setEnabled(false);
    irA(txtInscripcion);
}

void frmalumno::txtInscripcion_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    panel->setTabEnabled(2, true);
    {
        const QSignalBlocker b(panel);
        panel->setCurrentIndex(2);
    }
    irA(txtinombrerfc);
    herraedo(false);
    habilitar(intModo == 1 ? kGuardar : kActualizar, true);
    habilitar(kRestablecer, true);
}

void frmalumno::txtinombrerfc_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) irA(txtidomiciliorfc);
}

void frmalumno::txtidomiciliorfc_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) irA(txticiudadrfc);
}

void frmalumno::txticiudadrfc_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) irA(txtirfc);
}

void frmalumno::txtirfc_KeyPress(int&) {}

void frmalumno::txtimaterno_LostFocus() {
    if (intModo == 4 || txtimaterno->text().isEmpty()) return;
    const auto sinSexo = [this] { return !optisexm->isChecked() && !optisexh->isChecked(); };
    switch (intModo) {
    case 1:
        nombre();
        txtimaterno->setText(txtimaterno->text().trimmed());
        if (sinSexo()) optisexm->setChecked(true);
        else (optisexm->isChecked() ? optisexm : optisexh)->setFocus(Qt::OtherFocusReason);
        break;
    case 2:
        nombre1();
        txtimaterno->setText(txtimaterno->text().trimmed());
        if (sinSexo()) optisexm->setChecked(true);
        break;
    case 3:
        buskarnombre();
        mostrarAlumno();
        break;
    default:
        break;
    }
}

void frmalumno::fechanacimiento_LostFocus() {
    if (!fechaNacimientoValida()) {
        ui::MsgBox(QStringLiteral("Cambia la fecha"));
        fechanacimiento->setEnabled(true);
        fechanacimiento->setFocus(Qt::OtherFocusReason);
    } else {
        cbiestado->setEnabled(true);
    }
    AbrirConexion();
}

void frmalumno::cbiestado_LostFocus() {
    DatosCurp d;
    d.paterno = txtipaterno->text();
    d.materno = txtimaterno->text();
    d.nombre = txtinombre->text();
    d.nacimiento = fechanacimiento->date();
    d.mujer = optisexm->isChecked();
    d.codigoEstado = CodigoEstadoCurp(cbiestado->currentText());
    txticurp->setText(GenerarCurp(d));
}

void frmalumno::txtidomicilio_LostFocus() { txtidomicilio->setText(txtidomicilio->text().trimmed()); }

void frmalumno::cbiedo_LostFocus() { txtciud->clear(); }

void frmalumno::fechalta_LostFocus() {
    cbifechinscripcion->hide();
    irA(fechinscripcion);
}

void frmalumno::fechinscripcion_LostFocus() {
    txticoleg->setEnabled(true);
    colorear(txticoleg, kBlanco);
}

void frmalumno::cbirp_GotFocus() {
    if (!chkTipoEsc->isChecked()) return;
    int k = 13;
    cbirp_KeyPress(k);
}

void frmalumno::cbirp2_GotFocus() {
    if (!chkTipoEsc->isChecked()) return;
    int k = 13;
    cbirp2_KeyPress(k);
}

void frmalumno::cbirp3_GotFocus() {
    if (!chkTipoEsc->isChecked()) return;
    int k = 13;
    cbirp3_KeyPress(k);
}

void frmalumno::chkTipoEsc_Click() {
    if (!chkTipoEsc->isChecked()) return;
    for (QLineEdit* e : {cbirp, cbirp2, cbirp3}) e->setText(QStringLiteral("ESCUELA"));
}

void frmalumno::panel_Click(int indice) {
    QWidget* primero = indice == 0 ? static_cast<QWidget*>(txtinombre)
                       : indice == 1 ? static_cast<QWidget*>(cbimodulo)
                                     : static_cast<QWidget*>(txtinombrerfc);
    // The programme tabs open on Computación, where the chain goes on.
    if (indice == 1) SSActiveTabs1->setCurrentIndex(0);
    if (puedeTomarFoco(primero)) primero->setFocus(Qt::OtherFocusReason);
}

void AbrirFichaAlumno(QWidget* parent) {
    frmalumno w(parent);
    ui::ShowModal(&w);
}

}  // namespace kelba::students
