/*
 * Shows the staff of the session's campus one row at a time, finds an employee by number or by
 * name, and corrects the contact fields, state and city of the one shown. The toolbar herratas
 * holds one action per key, the menus reuse those same actions, and herratas_ButtonClick turns a
 * key into a handler, while habilitar, extremo and herraedo switch actions on and off. Every row
 * shown is re-read by llena into mostrado and enCajas. modificar must run before actualizar, which
 * writes only the boxes changed since then. Key presses, focus loss and tool clicks all run inside
 * Proteger.
 */
#include "staff/frmpersonal.h"
#include "core/acentos.h"
#include "core/limites.h"
#include "core/teclas.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "session/settings.h"
#include "platform/ui/enrutar.h"
#include "staff/personal.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace kelba::staff {

namespace {
// Background of every box and combo that Desactivar locks; activar gives the boxes it unlocks the
// window colour instead.
const QColor kColorBloqueado(230, 236, 238);
// Keys and titles pair by index: kClaves[i] names the action titled kTitulos[i], so both lists
// must keep the same length and order.
const QStringList kClaves{QStringLiteral("ID_btnnuevo"),     QStringLiteral("ID_btnguardar"),
                          QStringLiteral("ID_btnimprimir"),  QStringLiteral("ID_btnmodificar"),
                          QStringLiteral("ID_btnactualizar"), QStringLiteral("ID_btnbuscar"),
                          QStringLiteral("ID_btnprimero"),   QStringLiteral("ID_btnatras"),
                          QStringLiteral("ID_btnsiguiente"), QStringLiteral("ID_btnultimo")};
const QStringList kTitulos{QStringLiteral("Nuevo"),     QStringLiteral("Guardar"),    QStringLiteral("Imprimir"),
                           QStringLiteral("Modificar"), QStringLiteral("Actualizar"), QStringLiteral("Buscar"),
                           QStringLiteral("Primero"),   QStringLiteral("Atras"),      QStringLiteral("Siguiente"),
                           QStringLiteral("Ultimo")};

// Paints only the Base role, the colour behind typed text, and leaves the rest of the palette as
// it was.
void colorear(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// A length of zero or less leaves the box's default maximum; the phone boxes and the status box
// are built that way.
QLineEdit* caja(QWidget* padre, const char* nombre, int largo) {
    auto* e = control<QLineEdit>(padre, nombre);
    if (largo > 0) e->setMaxLength(largo);
    return e;
}

// Editable so that a name can be typed, but NoInsert keeps typed text out of the item list, so the
// items are only those added by code.
QComboBox* combo(QWidget* padre, const char* nombre) {
    auto* c = control<QComboBox>(padre, nombre);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// True only for a key whose character is in juego; a zeroed or negative key, or one CaracterTecla
// maps to a null character, never matches.
bool esUnoDe(int k, const QString& juego) {
    const QChar c = CaracterTecla(k);
    return !c.isNull() && k > 0 && juego.contains(c);
}

const QString kAcentos = QStringLiteral("ÁÉÍÓÚÄËÏÖÜ¨´'");
}  // namespace

// The lock wait is read from the workstation settings once, when the window is built.
frmpersonal::frmpersonal(QWidget* parent) : VentanaConexion(parent), esperaBloqueoMs(ajustes().esperaBloqueoMs) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Personal"));

    menu = control<QMenuBar>(this, "menu");
    herratas = control<QToolBar>(this, "herratas");
    // Each action carries its key as its object name, and that key, copied into the lambda, is
    // what herratas_ButtonClick receives.
    for (int i = 0; i < kClaves.size(); ++i) {
        QAction* a = herratas->addAction(kTitulos[i]);
        a->setObjectName(kClaves[i]);
        const QString clave = kClaves[i];
        connect(a, &QAction::triggered, this, [this, clave] { herratas_ButtonClick(clave); });
    }
    // The menu entries are the toolbar's own QAction objects, found by herramienta, so enabling a
    // tool also enables its menu entry; this has to follow the toolbar loop, or herramienta would
    // find nothing.
    QMenu* archivo = menu->addMenu(QStringLiteral("&Archivo"));
    for (const char* k : {"ID_btnmodificar", "ID_btnactualizar", "ID_btnimprimir"})
        archivo->addAction(herramienta(QString::fromLatin1(k)));
    QMenu* edicion = menu->addMenu(QStringLiteral("&Edicion"));
    for (const char* k : {"ID_btnbuscar", "ID_btnprimero", "ID_btnatras", "ID_btnsiguiente", "ID_btnultimo"})
        edicion->addAction(herramienta(QString::fromLatin1(k)));

    txtino = caja(this, "txtino", 5);
    txtinombre = caja(this, "txtinombre", 60);
    txtidomicilio = caja(this, "txtidomicilio", 60);
    txtiTelefono = caja(this, "txtiTelefono", 0);
    txticelular = caja(this, "txticelular", 0);
    // Both phone boxes share one mask, so their text includes its separators even with no digit
    // typed, which is why actualizar tests a phone for digits.
    for (QLineEdit* t : {txtiTelefono, txticelular}) t->setInputMask(QStringLiteral("(###) - ### - ## - ##"));
    txtimail = caja(this, "txtimail", 60);
    txtiweb = caja(this, "txtiweb", 40);
    txtititulo = caja(this, "txtititulo", 20);
    txtistatus = caja(this, "txtistatus", 0);
    fechalta = control<QDateEdit>(this, "fechalta");
    fechanacimiento = control<QDateEdit>(this, "fechanacimiento");
    // The dates only display: they stay disabled, in a Mexican Spanish locale, so the month of
    // dd/MMM/yyyy shows as a Spanish abbreviation.
    for (QDateEdit* d : {fechalta, fechanacimiento}) {
        d->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
        d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
        d->setEnabled(false);
    }
    cbiestado = combo(this, "cbiestado");
    cbiciudad = combo(this, "cbiciudad");
    cbipuesto = combo(this, "cbipuesto");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Numero"), txtino);
    form->addRow(QStringLiteral("Nombre(s)"), txtinombre);
    form->addRow(QStringLiteral("Domicilio"), txtidomicilio);
    form->addRow(QStringLiteral("Teléfono"), txtiTelefono);
    form->addRow(QStringLiteral("Celular"), txticelular);
    form->addRow(QStringLiteral("Correo Electrónico"), txtimail);
    form->addRow(QStringLiteral("Pagina WEB"), txtiweb);
    form->addRow(QStringLiteral("Titulo Profesional"), txtititulo);
    form->addRow(QStringLiteral("Estatus"), txtistatus);
    form->addRow(QStringLiteral("Fecha de alta"), fechalta);
    form->addRow(QStringLiteral("Nacimiento"), fechanacimiento);
    form->addRow(QStringLiteral("Estado"), cbiestado);
    form->addRow(QStringLiteral("Ciudad"), cbiciudad);
    form->addRow(QStringLiteral("Puesto"), cbipuesto);
    auto* lay = new QVBoxLayout(this);
    lay->setMenuBar(menu);
    lay->addWidget(herratas);
    lay->addLayout(form);

    // ruta wires a member key handler through EnrutarTeclas, so a key reaches h as a mutable code
    // inside Proteger and the handler can change or zero it.
    auto ruta = [this](QWidget* w, void (frmpersonal::*h)(int&)) {
        EnrutarTeclas(w, [this, h](int& k) { Proteger([&] { (this->*h)(k); }); });
    };
    ruta(txtino, &frmpersonal::txtino_KeyPress);
    ruta(txtinombre, &frmpersonal::txtinombre_KeyPress);
    ruta(txtidomicilio, &frmpersonal::txtidomicilio_KeyPress);
    ruta(txtimail, &frmpersonal::txtimail_KeyPress);
    ruta(txtiweb, &frmpersonal::txtiweb_KeyPress);
    // The filter returns false, so the combo still gets its focus-out; it only adds the city
    // refresh, and being parented to the window it goes with it.
    class PerdidaFoco : public QObject {
    public:
        PerdidaFoco(frmpersonal* f) : QObject(f), f_(f) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::FocusOut) Proteger([this] { f_->cbiestado_LostFocus(); });
            return false;
        }
        frmpersonal* f_;
    };
    cbiestado->installEventFilter(new PerdidaFoco(this));

    // Runs only after every control and key route exists, since Form_Load fills and locks them.
    Proteger([this] { Form_Load(); });
}

// Returns nullptr for an unknown key, and habilitar then does nothing.
QAction* frmpersonal::herramienta(const QString& clave) const {
    for (QAction* a : herratas->actions())
        if (a->objectName().compare(clave, Qt::CaseInsensitive) == 0) return a;
    return nullptr;
}

void frmpersonal::habilitar(const QString& clave, bool habilitado) {
    if (QAction* a = herramienta(clave)) a->setEnabled(habilitado);
}

void frmpersonal::extremo(bool primero) {
    habilitar(QStringLiteral("ID_btnprimero"), !primero);
    habilitar(QStringLiteral("ID_btnatras"), !primero);
    habilitar(QStringLiteral("ID_btnultimo"), primero);
    habilitar(QStringLiteral("ID_btnsiguiente"), primero);
}

void frmpersonal::herraedo(bool habilitado) {
    for (QAction* a : herratas->actions()) a->setEnabled(habilitado);
}

// Starts with every tool off and turns back on only Ultimo, Siguiente, Modificar and Buscar; the
// list read here is the one every later move and search walks.
void frmpersonal::Form_Load() {
    herraedo(false);
    AbrirConexion();
    lista = staff::ListaPersonal(cnConexion, sesion().intPlantel);
    lista.moveFirst();
    extremo(true);
    habilitar(QStringLiteral("ID_btnmodificar"), true);
    habilitar(QStringLiteral("ID_btnbuscar"), true);
    llena();
    Desactivar();
}

void frmpersonal::herratas_ButtonClick(const QString& clave) {
    // Lowercasing the key and comparing with lowercase literals makes the dispatch blind to the
    // key's case.
    const QString k = clave.toLower();
    Proteger([&] {
        if (k == QLatin1String("id_btnmodificar")) modificar();
        else if (k == QLatin1String("id_btnactualizar")) actualizar();
        else if (k == QLatin1String("id_btnbuscar")) buscar();
        else if (k == QLatin1String("id_btnprimero")) primero();
        else if (k == QLatin1String("id_btnatras")) atras();
        else if (k == QLatin1String("id_btnsiguiente")) siguiente();
        else if (k == QLatin1String("id_btnultimo")) ultimo();
    });
}

// ------------------------------------------------------------ showing a row

static void unicoElemento(QComboBox* c, const QString& texto) {
    // The combo holds the employee's one name as its only item, so currentText is that name until
    // llenar or llenarciud refill it.
    c->clear();
    c->addItem(texto);
    c->setCurrentIndex(0);
}

void frmpersonal::llena() {
    // A campus without staff has no row to show.
    if (lista.eof() || lista.bof()) return;
    // What is stored now: an update made here or at another workstation since
    // the list was read shows, and a later update starts from it.
    const std::optional<staff::Empleado> e = staff::LeerEmpleado(cnConexion, qint32(lista.toInt(QStringLiteral("bdno"))));
    // No stored row for that number: the boxes clear and mostrado is reset, so an update cannot
    // start from the previous employee.
    if (!e) {
        limpiar();
        mostrado = {};
        return;
    }
    mostrado = *e;
    txtinombre->setText(e->bdnomb);
    txtidomicilio->setText(e->bddomi);
    txtiTelefono->setText(e->bdtele);
    txticelular->setText(e->bdtelc);
    txtititulo->setText(e->bdtitu);
    fechalta->setDate(e->bdfalt);
    fechanacimiento->setDate(e->bdfnac);
    txtimail->setText(e->bdmail);
    txtiweb->setText(e->bdhttp);
    txtino->setText(QString::number(e->bdno));
    ciudad = e->bdciud;
    estado = e->bdesta;
    puesto = e->bdpues;
    // A status of 1 shows ALTA; any other value shows BAJA.
    txtistatus->setText(e->bdstat == 1 ? QStringLiteral("ALTA") : QStringLiteral("BAJA"));
    unicoElemento(cbiciudad, e->ciudad);
    unicoElemento(cbiestado, e->estado);
    unicoElemento(cbipuesto, e->puesto);
    // Taken after the boxes are written, so each entry is the text as the box shows it, a phone
    // with its mask; the order follows enCajas: titulo, domicilio, telefono, celular, correo.
    enCajas = {txtititulo->text(), txtidomicilio->text(), txtiTelefono->text(), txticelular->text(), txtimail->text()};
}

// Selects the state whose number is the employee's; with no number, or one missing from the
// catalogue, findData gives -1 and nothing is selected.
void frmpersonal::llenar() {
    cbiestado->clear();
    for (const staff::Catalogo& k : staff::Estados(cnConexion)) cbiestado->addItem(k.nombre, k.bdno);
    cbiestado->setCurrentIndex(estado ? cbiestado->findData(*estado) : -1);
}

// Cities are looked up by the state's shown name, not its number, and the first one, if any,
// replaces the employee's city as the selection.
void frmpersonal::llenarciud() {
    cbiciudad->clear();
    for (const staff::Catalogo& k : staff::CiudadesDelEstado(cnConexion, cbiestado->currentText()))
        cbiciudad->addItem(k.nombre, k.bdno);
    if (cbiciudad->count() > 0) cbiciudad->setCurrentIndex(0);
}

void frmpersonal::cbiestado_LostFocus() {
    // An empty state box leaves the city list as it is.
    if (cbiestado->currentText().isEmpty()) return;
    llenarciud();
}

// The puesto combo and both dates keep what they show; only the nine boxes and the state and city
// combos are emptied.
void frmpersonal::limpiar() {
    for (QLineEdit* t : {txtino, txtinombre, txtidomicilio, txtiTelefono, txticelular, txtimail, txtiweb, txtititulo,
                         txtistatus})
        t->clear();
    cbiestado->clear();
    cbiciudad->clear();
    fechalta->setEnabled(false);
    fechanacimiento->setEnabled(false);
}

// Locks every box and combo; activar reopens only some of them.
void frmpersonal::Desactivar() {
    for (QLineEdit* t : {txtino, txtinombre, txtidomicilio, txtiTelefono, txticelular, txtimail, txtiweb, txtititulo,
                         txtistatus}) {
        t->setReadOnly(true);
        colorear(t, kColorBloqueado);
    }
    for (QComboBox* c : {cbiestado, cbiciudad, cbipuesto}) {
        c->setEnabled(false);
        colorear(c, kColorBloqueado);
    }
}

// Number, name, status and the puesto combo stay locked, so an update takes new values only for
// title, address, phones, mail, state and city.
void frmpersonal::activar() {
    const QColor ventana = palette().color(QPalette::Window);
    // The web page is shown but never written by the update: it stays locked.
    for (QLineEdit* t : {txtidomicilio, txtiTelefono, txticelular, txtimail, txtititulo}) {
        t->setReadOnly(false);
        colorear(t, ventana);
    }
    for (QComboBox* c : {cbiestado, cbiciudad}) {
        c->setEnabled(true);
        colorear(c, ventana);
    }
}

// ------------------------------------------------------------------ moving

void frmpersonal::primero() {
    lista.moveFirst();
    extremo(true);
    llena();
}

void frmpersonal::ultimo() {
    lista.moveLast();
    extremo(false);
    llena();
}

// Past the last row llena is not called: the last employee stays on screen and only Primero and
// Atras are left on.
void frmpersonal::siguiente() {
    lista.moveNext();
    if (lista.eof()) {
        extremo(false);
        return;
    }
    habilitar(QStringLiteral("ID_btnatras"), true);
    llena();
}

// Before the first row the first employee stays on screen and only Ultimo and Siguiente are left
// on.
void frmpersonal::atras() {
    lista.movePrevious();
    if (lista.bof()) {
        extremo(true);
        return;
    }
    habilitar(QStringLiteral("ID_btnsiguiente"), true);
    llena();
}

// --------------------------------------------------------------- searching

void frmpersonal::abrirBusqueda(QLineEdit* caja) {
    // Opens a single box for typing a search key; every other box stays as Desactivar or limpiar
    // left it.
    caja->setReadOnly(false);
    colorear(caja, Qt::white);
    caja->setFocus();
}

void frmpersonal::buscar() {
    // Modificar and Buscar stay off until terminarBusqueda, so no edit can start from the emptied
    // form.
    habilitar(QStringLiteral("ID_btnbuscar"), false);
    habilitar(QStringLiteral("ID_btnmodificar"), false);
    limpiar();
    abrirBusqueda(txtino);
}

void frmpersonal::txtino_KeyPress(int& KeyAscii) {
    // Enter (13) with a number searches; Tab (9) on an empty box switches to the name search and
    // zeroes the key.
    if (KeyAscii == 13 && !txtino->text().trimmed().isEmpty()) {
        buskarno();
    } else if (KeyAscii == 9 && txtino->text().isEmpty()) {
        Desactivar();
        txtinombre->clear();
        abrirBusqueda(txtinombre);
        KeyAscii = 0;
    }
}

void frmpersonal::txtinombre_KeyPress(int& KeyAscii) {
    // Enter trims the name in place first, so an all-blank name is left empty and nothing is
    // searched.
    if (KeyAscii == 13) {
        txtinombre->setText(txtinombre->text().trimmed());
        if (!txtinombre->text().isEmpty()) buskarnombre();
        return;
    }
    // A name keeps its accents, as the students' names do.
    FiltroNombre(KeyAscii);
}

void frmpersonal::filtrarDireccion(int& KeyAscii) {
    // The accent test sees the key after ConvertirMayusculas, and kAcentos lists capitals and
    // marks only; a matching key is zeroed.
    ConvertirMayusculas(KeyAscii);
    if (esUnoDe(KeyAscii, kAcentos)) KeyAscii = 0;
}
void frmpersonal::txtidomicilio_KeyPress(int& KeyAscii) { filtrarDireccion(KeyAscii); }
void frmpersonal::txtimail_KeyPress(int& KeyAscii) { filtrarDireccion(KeyAscii); }
void frmpersonal::txtiweb_KeyPress(int& KeyAscii) { filtrarDireccion(KeyAscii); }

// On a hit the list stays on the found row and the moving tools keep their state; on a miss the
// message shows and the window returns to the first row as after Form_Load.
void frmpersonal::terminarBusqueda(bool hallado, const QString& mensaje) {
    encontrado = hallado;
    if (hallado) {
        Desactivar();
        llena();
        habilitar(QStringLiteral("ID_btnbuscar"), true);
        habilitar(QStringLiteral("ID_btnmodificar"), true);
        return;
    }
    ui::MsgBox(mensaje);
    lista.moveFirst();
    llena();
    Desactivar();
    extremo(true);
    habilitar(QStringLiteral("ID_btnmodificar"), true);
    habilitar(QStringLiteral("ID_btnbuscar"), true);
}

void frmpersonal::buskarno() {
    bool ok = false;
    // Text that is not a number leaves ok false, so the loop never runs and the search misses; "
    // 17 " trims to 17 and stops the list on the row whose bdno is 17.
    const qint64 numero = txtino->text().trimmed().toLongLong(&ok);
    bool hallado = false;
    for (lista.moveFirst(); ok && !lista.eof(); lista.moveNext()) {
        if (lista.toInt(QStringLiteral("bdno")) == numero) {
            hallado = true;
            break;
        }
    }
    terminarBusqueda(hallado, QStringLiteral("El Número No Existe"));
}

void frmpersonal::buskarnombre() {
    // What a save would refuse is no name to find, as in every look-up.
    if (const auto defecto = DefectoBusqueda(QStringLiteral("Nombre"), txtinombre->text())) {
        // The defect text becomes the miss message, with the same return to the first row.
        terminarBusqueda(false, *defecto);
        return;
    }
    // The name typed with or without its accents; the first spelt as typed
    // comes before the first alike but for them.
    QStringList nombres;
    // Names are gathered from the first row to the last, so the index PosicionDeNombre returns is
    // that row's place in the list.
    for (lista.moveFirst(); !lista.eof(); lista.moveNext()) nombres << lista.text(QStringLiteral("bdnomb")).trimmed();
    const std::optional<qsizetype> i = PosicionDeNombre(nombres, txtinombre->text().trimmed());
    if (i) lista.move(int(*i));
    terminarBusqueda(i.has_value(), QStringLiteral("El Nombre No Existe"));
}

// --------------------------------------------------------------- modifying

void frmpersonal::modificar() {
    // The user edits what is stored now.
    llena();
    activar();
    // Every tool but Actualizar goes off, so the user cannot move to another row with this one
    // half edited.
    herraedo(false);
    habilitar(QStringLiteral("ID_btnactualizar"), true);
    txtidomicilio->setFocus();
    // Only now does the state combo get the whole catalogue, with the employee's state selected;
    // the city combo keeps his one city until the state box loses focus.
    llenar();
}

void frmpersonal::actualizar() {
    // When actualizar follows modificar, Actualizar, Primero and Ultimo end up off and Atras,
    // Siguiente, Modificar and Buscar on, and the form is locked before anything is written.
    habilitar(QStringLiteral("ID_btnprimero"), false);
    habilitar(QStringLiteral("ID_btnatras"), false);
    habilitar(QStringLiteral("ID_btnactualizar"), false);
    habilitar(QStringLiteral("ID_btnatras"), true);
    habilitar(QStringLiteral("ID_btnsiguiente"), true);
    habilitar(QStringLiteral("ID_btnmodificar"), true);
    habilitar(QStringLiteral("ID_btnbuscar"), true);
    Desactivar();

    // The state, city and puesto names shown become numbers, starting from the row as read; the
    // puesto combo still holds only the employee's own puesto.
    staff::CambioEmpleado cambio =
        staff::NumerosDeNombres(cnConexion, mostrado, cbiestado->currentText(), cbiciudad->currentText(),
                                cbipuesto->currentText());
    // A box the operator left as it showed the row writes nothing: its column
    // keeps what it holds (NULL, a phone kept without the mask, end blanks).
    const auto cambiado = [](const QLineEdit* caja, const QString& mostrada,
                             const QString& escrito) -> std::optional<QString> {
        // Compares the untrimmed text with what llena showed: a phone box still showing "(555) -
        // 123 - 45 - 67" as read gives nullopt and its column is not written.
        if (caja->text() == mostrada) return std::nullopt;
        return escrito;
    };
    // A phone box with no digit typed holds the mask's own characters alone:
    // no phone, the empty text.
    const auto telefono = [](const QLineEdit* caja) {
        const QString t = caja->text().trimmed();
        return std::any_of(t.cbegin(), t.cend(), [](QChar ch) { return ch.isDigit(); }) ? t : QString();
    };
    cambio.bdtitu = cambiado(txtititulo, enCajas.titulo, txtititulo->text().trimmed());
    cambio.bddomi = cambiado(txtidomicilio, enCajas.domicilio, txtidomicilio->text().trimmed());
    cambio.bdtele = cambiado(txtiTelefono, enCajas.telefono, telefono(txtiTelefono));
    cambio.bdtelc = cambiado(txticelular, enCajas.celular, telefono(txticelular));
    cambio.bdmail = cambiado(txtimail, enCajas.correo, txtimail->text().trimmed());
    try {
        // The question is asked with the row already updated and the transaction open.
        const bool grabado = staff::ActualizarEmpleado(cnConexion, mostrado, cambio, [this] {
            if (ui::MsgBox(QStringLiteral("¿Desea Actualizar los Datos del Personal?"), ui::Buttons::YesNo,
                           ui::Icon::Question, QStringLiteral("Reingresar")) != ui::Answer::Yes)
                return false;
            Desactivar();
            return true;
        }, esperaBloqueoMs);
        if (grabado) {
            // Re-reading the row makes the screen and enCajas show what was stored.
            llena();
            ui::MsgBox(QStringLiteral("Se Actualizo Corectamente"));
        }
    } catch (const staff::ActualizacionRechazada& e) {
        // A refused update shows its own text and re-reads the row, dropping the edits; any other
        // exception passes on to the Proteger around the dispatch.
        ui::MsgBox(e.texto(), ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Aviso"));
        llena();
    }
}

}  // namespace kelba::staff
