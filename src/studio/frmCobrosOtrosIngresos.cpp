/*
 * A modal dialog that charges a free concept either to a student looked up by credential on the
 * first tab, or to a named person on the second tab, who is recorded under credential "0". It
 * records the charge through cashier::GrabarObra, prints its receipt and clears the capture. The
 * charge path runs from Enter in txtcred (buscar, Buscar, MostrarAlumno) through Enter on a
 * nonzero txtAbono and a finishing key in txtefec, then ValidarEfectivo, GrabarMovimiento,
 * terminarCobro and ImprimirRecibo. The folio path runs from Enter in txtFolio to LlenarDatos,
 * which sets bolRecargado_ and lngFolio_; Command2_Click needs both before it reprints from the
 * books. cobro_ holds the student on screen, and captura_ holds the identity of the charge being
 * typed, renewed by LimpiarCaptura.
 */
#include "studio/frmCobrosOtrosIngresos.h"

#include "cashier/caja_efectivo.h"
#include "cashier/efectivo.h"
#include "cashier/envio.h"
#include "cashier/plantel_alumno.h"
#include "core/limites.h"
#include "core/teclas.h"
#include "platform/ui/control.h"
#include "platform/print/print.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "core/formato.h"
#include "session/estacion.h"
#include "session/general.h"
#include "session/reloj.h"
#include "core/numeros.h"
#include "session/sesion.h"
#include "session/roles.h"
#include "platform/ui/enrutar.h"
#include "widgets/cabecera.h"
#include "studio/cobro_otros_ingresos.h"
#include "studio/otros_ingresos.h"
#include "studio/recibo_otros_ingresos.h"
#include "students/frmbuskeda.h"
#include "widgets/rejilla.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelba::studio {

namespace {
// Upper bound on the characters of the concept box, applied by LimitarTexto at the end of
// ConstruirVentana.
constexpr int kMaxConcepto = 252;
const QString kAviso = QStringLiteral("Aviso");

// Runs `f` when the widget loses the focus to another control of its window.
class AlPerderFoco : public QObject {
public:
    // The watched widget is the filter's parent, so the filter goes away with it, and it installs
    // itself, so a bare `new` is all a caller writes.
    AlPerderFoco(QWidget* w, std::function<void()> f) : QObject(w), f_(std::move(f)) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() == QEvent::FocusOut) {
            // Focus lost because the window was deactivated or a popup opened is ignored, so
            // switching applications or showing a menu does not fire f_; only a move inside the
            // window does.
            const auto motivo = static_cast<QFocusEvent*>(ev)->reason();
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) f_();
        }
        // Returning false lets the widget still handle its own focus-out.
        return false;
    }

private:
    std::function<void()> f_;
};

// A `largo` of 0 leaves the maximum length untouched, as for the cash box, which has no cap.
QLineEdit* caja(QWidget* padre, const char* nombre, int largo) {
    auto* e = control<QLineEdit>(padre, nombre);
    if (largo > 0) e->setMaxLength(largo);
    return e;
}

QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto = {}) {
    auto* l = new QLabel(texto, padre);
    // With a null name the label keeps no object name.
    if (nombre) l->setObjectName(QString::fromLatin1(nombre));
    return l;
}

// The whole pesos typed in a box; 0 when it holds none.
Money pesosDe(const QLineEdit* caja) { return cashier::ImporteTecleado(caja->text()).value_or(Money()); }
}  // namespace

// The widgets must exist before Form_Load, because it clears them and fills the header.
frmCobrosOtrosIngresos::frmCobrosOtrosIngresos(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cobro de Otros Ingresos"));
    setModal(true);
    ConstruirVentana();
    Form_Load();
}

void frmCobrosOtrosIngresos::ConstruirVentana() {
    auto* raiz = new QVBoxLayout(this);

    lblUsuario = etiqueta(this, "lblUsuario");
    lblFecha = etiqueta(this, "lblFecha");
    lblSemana = etiqueta(this, "lblSemana");
    raiz->addLayout(CabeceraSesion(this, lblUsuario, lblFecha, lblSemana));

    TabData = control<QTabWidget>(this, "TabData");
    auto* tab1 = new QWidget(TabData);
    auto* g1 = new QGridLayout(tab1);
    // Nine is the longest text the pattern below allows: 6 digits, 1 free character and 2 digits.
    txtcred = caja(tab1, "txtcred", 9);
    // Six digits, one free character, two digits.
    txtcred->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,6}|\\d{6}\\S\\d{0,2}")), txtcred));
    Command1 = control<QPushButton>(tab1, "Command1", QStringLiteral("?"));
    Label23 = etiqueta(tab1, "Label23");
    Label40 = etiqueta(tab1, "Label40");
    Label26 = etiqueta(tab1, "Label26");
    Label24 = etiqueta(tab1, "Label24");
    Label28 = etiqueta(tab1, "Label28");
    g1->addWidget(new QLabel(QStringLiteral("Credencial:"), tab1), 0, 0);
    g1->addWidget(txtcred, 0, 1);
    g1->addWidget(Command1, 0, 2);
    g1->addWidget(new QLabel(QStringLiteral("Alumno:"), tab1), 1, 0);
    g1->addWidget(Label23, 1, 1, 1, 3);
    g1->addWidget(new QLabel(QStringLiteral("Estatus:"), tab1), 2, 0);
    g1->addWidget(Label40, 2, 1);
    g1->addWidget(new QLabel(QStringLiteral("Colegiatura:    $"), tab1), 2, 2);
    g1->addWidget(Label26, 2, 3);
    g1->addWidget(new QLabel(QStringLiteral("Última Semana Registrada:"), tab1), 3, 0);
    g1->addWidget(Label24, 3, 1);
    g1->addWidget(new QLabel(QStringLiteral("Fecha de Registro:"), tab1), 3, 2);
    g1->addWidget(Label28, 3, 3);
    TabData->addTab(tab1, QStringLiteral("Por Alumno"));

    auto* tab2 = new QWidget(TabData);
    auto* g2 = new QGridLayout(tab2);
    txtinombre = caja(tab2, "txtinombre", 50);
    txtidomicilio = caja(tab2, "txtidomicilio", 60);
    txticiudad = caja(tab2, "txticiudad", 40);
    txtiTelefono = caja(tab2, "txtiTelefono", 33);
    txtirfc = caja(tab2, "txtirfc", 24);
    // Each pair gives a row's caption and its box; the loop lays pair i on grid row i.
    const QList<QPair<QString, QLineEdit*>> libres{{QStringLiteral("Nombre:"), txtinombre},
                                                   {QStringLiteral("Dirección:"), txtidomicilio},
                                                   {QStringLiteral("Ciudad y Edo:"), txticiudad},
                                                   {QStringLiteral("Teléfono:"), txtiTelefono},
                                                   {QStringLiteral("R.F.C.:"), txtirfc}};
    for (int i = 0; i < libres.size(); ++i) {
        libres[i].second->setToolTip(QStringLiteral("Presiona ENTER"));
        g2->addWidget(new QLabel(libres[i].first, tab2), i, 0);
        g2->addWidget(libres[i].second, i, 1);
    }
    TabData->addTab(tab2, QStringLiteral("Libre"));
    raiz->addWidget(TabData);

    txtdesc = control<QPlainTextEdit>(this, "txtdesc");
    txtdesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtdesc->setFixedHeight(70);
    raiz->addWidget(txtdesc);

    auto* g3 = new QGridLayout;
    // Five digits and a digit-only validator keep the amount to whole pesos up to 99999; the ".00"
    // label beside it shows that cents are never typed.
    txtAbono = caja(this, "txtAbono", 5);
    txtAbono->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), txtAbono));
    Label31 = etiqueta(this, "Label31");
    txtefec = caja(this, "txtefec", 0);
    lblCambio = etiqueta(this, "lblCambio", QStringLiteral("0"));
    // The cash box gets txtefec and lblCambio; txtefec_KeyPress asks it whether a key ends the
    // cash entry, and ValidarEfectivo asks it to accept the amount.
    caja_ = new cashier::CajaEfectivo(txtefec, lblCambio);
    captura_ = new cashier::CapturaDeVenta(this);
    // Every box that makes up the charge is watched; txtFolio is left out, since reloading a folio
    // is not capturing a charge.
    captura_->vigilar({txtcred, txtinombre, txtidomicilio, txticiudad, txtiTelefono, txtirfc, txtdesc, txtAbono, txtefec});
    txtFolio = caja(this, "txtFolio", 8);
    txtFolio->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), txtFolio));
    Command2 = control<QPushButton>(this, "Command2", QStringLiteral("Reimprimir"));
    auto* importe = new QHBoxLayout;
    importe->addWidget(new QLabel(QStringLiteral("Importe: $.................."), this));
    importe->addWidget(txtAbono);
    importe->addWidget(new QLabel(QStringLiteral(".00"), this));
    g3->addLayout(importe, 0, 0);
    g3->addWidget(Label31, 1, 0, 1, 3);
    g3->addWidget(new QLabel(QStringLiteral("EFECTIVO RECIBIDO:"), this), 2, 0);
    g3->addWidget(txtefec, 2, 1);
    g3->addWidget(new QLabel(QStringLiteral("Cambio: $......................."), this), 3, 0);
    g3->addWidget(lblCambio, 3, 1);
    g3->addWidget(new QLabel(QStringLiteral("Folio:"), this), 0, 1);
    g3->addWidget(txtFolio, 0, 2);
    g3->addWidget(Command2, 0, 3);
    raiz->addLayout(g3);

    grdHistoricoPagos = control<QTableWidget>(this, "grdHistoricoPagos");
    grdHistoricoPagos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Stretch 1 gives the history grid whatever height is left.
    raiz->addWidget(grdHistoricoPagos, 1);
    resize(720, 620);

    // Keys reach the handlers by reference, so a handler sees the code as an int (8 Backspace, 13
    // Enter).
    EnrutarTeclas(txtcred, [this](int& k) { txtcred_KeyPress(k); });
    EnrutarTeclas(txtdesc, [this](int& k) { txtdesc_KeyPress(k); });
    EnrutarTeclas(txtAbono, [this](int& k) { txtAbono_KeyPress(k); });
    EnrutarTeclas(txtefec, [this](int& k) { txtefec_KeyPress(k); });
    EnrutarTeclas(txtFolio, [this](int& k) { txtFolio_KeyPress(k); });
    // The filter keeps the amount box from being left empty; see txtAbono_LostFocus.
    new AlPerderFoco(txtAbono, [this] { txtAbono_LostFocus(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(txtAbono, &QLineEdit::textChanged, this, [this] { txtAbono_Change(); });
    connect(txtefec, &QLineEdit::textChanged, this, [this] { txtefec_Change(); });
    LimitarTexto(txtdesc, kMaxConcepto);
}

// ---------------------------------------------------------------- events

void frmCobrosOtrosIngresos::Form_Load() {
    // Clearing first leaves no student, an empty amount and Reimprimir disabled before the header
    // and the connection are set up.
    LimpiarCaptura();
    LlenarCabeceraSesion(lblUsuario, lblFecha, lblSemana);
    AbrirConexion();
}

void frmCobrosOtrosIngresos::buscar(const QString& credencial) {
    // What the box shows is what is looked up.
    if (txtcred->text() != credencial) txtcred->setText(credencial);
    // A lookup that fails on the way leaves no earlier student either.
    if (!Proteger([this] { Buscar(txtcred->text()); })) LimpiarAlumno();
}

void frmCobrosOtrosIngresos::txtcred_KeyPress(int& KeyAscii) {
    // Keys that TeclaFueraDePagina claims go no further in this handler.
    if (TeclaFueraDePagina(KeyAscii)) return;
    // Backspace clears the whole capture, student labels included, so an edited credential never
    // goes on showing the previous student.
    if (KeyAscii == 8) LimpiarCaptura();
    if (KeyAscii == 13) buscar(txtcred->text());
}

void frmCobrosOtrosIngresos::Buscar(const QString& credencial) {
    const Sesion& s = sesion();
    AbrirConexion();
    // The campus, the free-campus flag and the session hour go with the credential; the answer
    // picks one of the three cases below.
    switch (cobro_.consultar(cnConexion, credencial, s.intPlantel, s.intPlantelLibre != 0, HoraSesion())) {
        case CobroOtrosIngresos::Consulta::Encontrado:
            // The rows read by the lookup are handed on, so MostrarHistorial does not query again.
            MostrarAlumno(*cobro_.alumno(), true, cobro_.historial());
            break;
        case CobroOtrosIngresos::Consulta::NoExiste:
            // A failed lookup leaves no earlier student on the screen.
            LimpiarAlumno();
            ui::MsgBox(QStringLiteral("No existe la credencial o no es Válida, verifícalo"), ui::Buttons::Ok,
                       ui::Icon::None, kAviso);
            txtcred->clear();
            txtcred->setFocus();
            LiberarConsulta();
            break;
        case CobroOtrosIngresos::Consulta::PlantelAjeno:
            // Says why, and clears the student shown before, so that nothing
            // can be charged to him by mistake.
            cashier::AvisarPlantelAjeno(s.intPlantel, cobro_.plantelRechazado());
            LimpiarAlumno();
            break;
    }
}

void frmCobrosOtrosIngresos::MostrarAlumno(const AlumnoOtrosIngresos& a, bool fechaFormateada,
                                           std::optional<db::Recordset> historial) {
    Label23->setText(a.nombreAlumno);
    Label40->setText(a.bdstat);
    // The tuition is shown with two decimals, as "0.00" is shown when no student is on screen.
    Label26->setText(formatoImporte(a.bdcole, QStringLiteral("0.00")));
    Label24->setText(QString::number(a.spag));
    if (fechaFormateada)
        Label28->setText(a.fechaCobro.isValid() ? a.fechaCobro.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    else
        Label28->setText(a.bdfcob.isNull() ? QString() : a.bdfcob.toString());
    MostrarHistorial(std::move(historial));
}

void frmCobrosOtrosIngresos::Command1_Click() {
    // When the search is cancelled the box keeps its text; in both cases no lookup runs until the
    // operator presses Enter.
    if (const std::optional<QString> elegida = students::MostrarBusquedaAlumnos(this)) txtcred->setText(*elegida);
    txtcred->setFocus();
    AbrirConexion();
}

void frmCobrosOtrosIngresos::txtdesc_KeyPress(int& KeyAscii) {
    if (TeclaFueraDePagina(KeyAscii)) return;
    if (KeyAscii == 13) txtAbono->setFocus();
}

void frmCobrosOtrosIngresos::txtAbono_Change() {
    try {
        // Text that ImporteConLetra cannot turn into words only blanks the label; the exception
        // goes no further.
        Label31->setText(ImporteConLetra(txtAbono->text()));
    } catch (const std::exception&) {
        Label31->clear();
    }
    // The change follows the amount too, so that the receipt never shows a
    // change worked out on an earlier amount.
    if (!txtefec->text().isEmpty()) CalcularCambio();
}

void frmCobrosOtrosIngresos::txtAbono_KeyPress(int& KeyAscii) {
    if (KeyAscii != 13) return;
    // Enter on an empty box writes "0", so a second Enter reaches the zero message; for example,
    // "" then Enter gives "0", Enter again gives the message, and "150" then Enter moves to the
    // cash box.
    if (txtAbono->text().trimmed().isEmpty()) {
        txtAbono->setText(QStringLiteral("0"));
    } else if (pesosDe(txtAbono).esCero()) {
        ui::MsgBox(QStringLiteral("Escribe una cantidad mayor a cero..."), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Cantidad a Pagar no Válida..."));
    } else {
        txtefec->setFocus();
    }
}

void frmCobrosOtrosIngresos::txtAbono_LostFocus() {
    // A disabled box, as after a folio reload, is never forced. The refocus is queued so that it
    // runs after Qt finishes the focus move in progress, which would otherwise override it.
    if (txtAbono->isEnabled() && txtAbono->text().trimmed().isEmpty())
        QTimer::singleShot(0, txtAbono, [w = txtAbono] { w->setFocus(); });
}

void frmCobrosOtrosIngresos::txtefec_KeyPress(int& KeyAscii) {
    // Only a key that the cash box says ends the entry leads to validation and recording.
    if (caja_->tecla(KeyAscii)) ValidarEfectivo();
}

// Each edit of the cash recomputes the change shown.
void frmCobrosOtrosIngresos::txtefec_Change() { CalcularCambio(); }

// ---------------------------------------------------------------- procedures

void frmCobrosOtrosIngresos::LimpiarAlumno() {
    // Forgetting the student empties cobro_.credencial(), which GrabarMovimiento's same-student
    // check then refuses.
    cobro_.olvidarAlumno();
    Label23->clear();
    Label24->clear();
    Label28->clear();
    Label40->clear();
    Label26->setText(QStringLiteral("0.00"));
    VaciarRejilla(grdHistoricoPagos);
}

void frmCobrosOtrosIngresos::LimpiarCaptura() {
    // A capture cleared is another charge, whatever is typed into it next.
    captura_->renovar();
    for (QLineEdit* e : {txtinombre, txtidomicilio, txticiudad, txtiTelefono, txtirfc}) e->clear();
    LimpiarAlumno();
    txtdesc->clear();
    txtAbono->clear();
    txtefec->clear();
    lblCambio->setText(QStringLiteral("0"));
    // Reprint is possible again only after another folio reload.
    Command2->setEnabled(false);
    // Re-enables what LlenarDatos disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{TabData, txtdesc, txtAbono, txtefec}) w->setEnabled(true);
    // Command2_Click refuses a reprint while this is false.
    bolRecargado_ = false;
}

void frmCobrosOtrosIngresos::MostrarHistorial(std::optional<db::Recordset> leido) {
    // Every row of the credential, whatever its campus or status.
    const db::Recordset historial =
        leido ? std::move(*leido) : HistorialOtrosIngresos(cnConexion, txtcred->text().trimmed());
    MostrarEnRejilla(grdHistoricoPagos, historial, {QStringLiteral("Importe")});
}

void frmCobrosOtrosIngresos::CalcularCambio() {
    // The argument order is cash, then amount; for example, 200 received on 150 gives "50.00".
    lblCambio->setText(cashier::Cambio(pesosDe(txtefec), pesosDe(txtAbono)).formato(QStringLiteral("0.00")));
}

void frmCobrosOtrosIngresos::ValidarEfectivo() {
    // A refusal from the cash box stops here, and nothing is recorded.
    if (!caja_->aceptar(pesosDe(txtAbono), QStringLiteral("Escribe una Cantidad"))) return;
    GrabarMovimiento();
}

// Index 0 is the "Por Alumno" tab.
bool frmCobrosOtrosIngresos::TabAlumno() const { return TabData->currentIndex() == 0; }

void frmCobrosOtrosIngresos::GrabarMovimiento() {
    MovimientoOtroIngreso m;
    QString nombreRecibo;
    // A third decimal or a figure beyond the column is said as such, never rounded or cut.
    if (const auto d = DefectoImporteTecleado(QStringLiteral("Importe"), txtAbono->text())) {
        ui::MsgBox(*d, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Cantidad a Pagar no Válida..."));
        txtAbono->setFocus();
        return;
    }
    if (TabAlumno()) {
        // The charge goes to the student the lookup showed, and only while the
        // credential box still names him.
        const QString credencialAlumno = cobro_.credencial();
        // For example, after a lookup of "123456" the box is edited to "123457" without Enter: the
        // credentials differ, so the charge is refused. The case-insensitive compare only ignores
        // the case of the free seventh character.
        const bool mismoAlumno = !credencialAlumno.isEmpty() &&
                                 txtcred->text().trimmed().compare(credencialAlumno, Qt::CaseInsensitive) == 0;
        if (Label23->text().trimmed().isEmpty() || !mismoAlumno || txtdesc->toPlainText().trimmed().isEmpty() ||
            pesosDe(txtAbono) <= Money() || pesosDe(txtefec) <= Money()) {
            ui::MsgBox(QStringLiteral("Captura todos los datos correspondientes"), ui::Buttons::Ok, ui::Icon::None, kAviso);
            return;
        }
        m.credencial = credencialAlumno;
        nombreRecibo = Label23->text().trimmed();
    } else {
        // "0" marks a person's charge; reciboDe tests the same value to pick the recorded name.
        m.credencial = QStringLiteral("0");
        m.nombre = txtinombre->text().trimmed();
        m.direccion = txtidomicilio->text().trimmed();
        m.ciudad = txticiudad->text().trimmed();
        m.rfc = txtirfc->text().trimmed();
        m.telefono = txtiTelefono->text().trimmed();
        // With no lookup on this tab, the shift is chosen here from the session hour; `antes`
        // later reads it back through cobro_.turno().
        cobro_.elegirTurno(HoraSesion());
        if (m.nombre.isEmpty()) {
            ui::MsgBox(QStringLiteral("Captura el Nombre de la persona"), ui::Buttons::Ok, ui::Icon::None, kAviso);
            return;
        }
        if (pesosDe(txtAbono) <= Money()) {
            ui::MsgBox(QStringLiteral("Escribe una cantidad mayor a cero..."), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("Cantidad a Pagar no Válida..."));
            txtAbono->setFocus();
            return;
        }
        nombreRecibo = m.nombre;
    }
    // Amount, concept and cash are read only after the checks above passed.
    m.importe = pesosDe(txtAbono);
    m.descripcion = txtdesc->toPlainText();
    m.efectivo = pesosDe(txtefec);
    AbrirConexion();
    // No server (its opening said so once): nothing is asked of a charge that
    // cannot be recorded, and the capture stays.
    if (!cnConexion.isOpen()) return;
    // One call settles what a lost answer left on this station first, before
    // the question: this same charge of this student (or person) found
    // recorded goes on as after it, another's verdict is said before this
    // one is recorded. The receipt is drawn after the commit, from the folio
    // that came with it.
    const cashier::Desenlace<OtroIngresoGrabado> d = cashier::GrabarObra(
        cnConexion, estacionActual(),
        {.tipo = kObraCobroOtrosIngresos,
         .sujeto = SujetoOtroIngreso(m),
         .trabajo = TrabajoOtroIngreso(m, captura_->clave()),
         .trabajoTexto = TrabajoTextoOtroIngreso(m),
         .contenido = ContenidoDeMostrador(m),
         .resumen = cashier::ResumenVenta{m.importe, m.efectivo, sesion().strNombreUsuario},
         .leeAlSujeto = false,
         .ventana = identidad_.numero(),
         // What was typed is refused before the question, as the save refuses it.
         .revisar = [&] { RevisarCapturaOtroIngreso(m); },
         // Where the operator just said to charge this one besides a charge
         // of the student said recorded, that question was this one.
         .confirmar =
             [&] {
                 // Ok lets the record go on; any other answer says nothing will be recorded and
                 // returns false.
                 if (ui::MsgBox(QStringLiteral("¿Deseas grabar el movimiento e Imprimir el recibo?"),
                                ui::Buttons::OkCancel, ui::Icon::None, QStringLiteral("aviso")) == ui::Answer::Ok)
                     return true;
                 ui::MsgBox(QStringLiteral("Operacion cancelada, no se grabará ningún registro"), ui::Buttons::Ok,
                            ui::Icon::None, QStringLiteral("aviso"));
                 // Clearing renews captura_, so what is typed next is another charge.
                 LimpiarCaptura();
                 txtcred->clear();
                 txtcred->setFocus();
                 return false;
             },
         .antes =
             [&] {
                 // The row's time and shift are those of this moment.
                 m.estacion = estacionActual();
                 // Date and campus come from the same station snapshot, so they always agree.
                 m.fecha = m.estacion.fecha;
                 // The shift is the one the lookup or elegirTurno left in cobro_.
                 m.turno = cobro_.turno();
                 m.plantel = m.estacion.plantel;
                 return true;
             },
         .papelesDespues = {QStringLiteral("el recibo")},
         .sinPapel = kSinPapelOtroIngreso},
        [&](db::SaveTx& t) { return GrabarOtroIngreso(t, m); });
    // captura_ learns every outcome, recorded or not, before any branch below.
    captura_->trasGrabar(d.fin);
    if (d.yaGrabada()) {
        // Said already (with its folio), and its receipt printed by the
        // verdict, drawn from the books as wherever else it is told (one
        // paper for one work: a correction by hand shows there alike); the
        // window draws it only where the verdict left it to the window.
        if (d.valor) lngFolio_ = d.valor->folio;  // the charge this window made, whoever printed it
        // The window draws the receipt only when the verdict carries the charge and did not print
        // its papers itself.
        terminarCobro(d.valor && !d.papelesFuera ? std::optional<ReciboOtrosIngresos>(reciboDe(*d.valor, nombreRecibo))
                                                 : std::nullopt,
                      false);
        return;
    }
    if (!d.grabada()) {
        // The capture stays for another try.
        cashier::MostrarDesenlace(d);
        return;
    }
    // A fresh record: its receipt is printed and, once printed, the record is confirmed to the
    // operator.
    terminarCobro(reciboDe(*d.valor, nombreRecibo), true);
}

ReciboOtrosIngresos frmCobrosOtrosIngresos::reciboDe(const OtroIngresoGrabado& g, const QString& nombre) const {
    // The receipt tells what was recorded: the credential and name of the charge.
    const MovimientoOtroIngreso& m = g.movimiento;
    ReciboOtrosIngresos r;
    r.folio = g.folio;
    r.fecha = m.fecha;
    r.credencial = m.credencial;
    // A person's charge shows the recorded name; a student's shows the name the lookup displayed.
    r.nombre = m.credencial == QLatin1String("0") ? m.nombre : nombre;
    r.concepto = m.descripcion;
    r.importe = m.importe;  // what was recorded, its words included, not a label's text
    r.efectivo = m.efectivo;
    // The change is worked again from the recorded figures, not read from lblCambio.
    r.cambio = cashier::Cambio(r.efectivo, r.importe);
    r.operador = sesion().strNombreUsuario;
    return r;
}

void frmCobrosOtrosIngresos::terminarCobro(const std::optional<ReciboOtrosIngresos>& r, bool avisar) {
    if (r) {
        lngFolio_ = r->folio;
        // The "recorded" message appears only when the receipt actually printed and the caller
        // asked for it.
        if (ImprimirRecibo(*r, QStringLiteral("Se grabó el movimiento con el folio %1").arg(r->folio)) && avisar)
            ui::MsgBox(QStringLiteral("Se grabo el movimiento"), ui::Buttons::Ok, ui::Icon::None,
                       QStringLiteral("Grabado"));
    }
    // The capture is cleared also when the receipt failed: the charge is
    // recorded, and another Enter must not charge it twice.
    LimpiarCaptura();
    // LimpiarCaptura leaves txtcred untouched, so it is emptied here.
    txtcred->clear();
}

bool frmCobrosOtrosIngresos::ImprimirRecibo(const ReciboOtrosIngresos& r, const QString& grabado) {
    print::Printer p;
    QString motivo;
    try {
        const int plantel = sesion().intPlantel;
        // The receipt header is the session campus's data; when there is none, the reason is kept
        // and nothing is drawn.
        const auto razon = cobro_.razon(cnConexion, plantel);
        if (razon)
            dibujarReciboOtrosIngresos(p, *razon, r);
        else
            motivo = QStringLiteral("no están los datos del plantel %1 para el encabezado.").arg(sesion().intPlantel);
    } catch (const db::DbError& e) {
        motivo = e.text();
    } catch (const std::exception& e) {
        motivo = QString::fromUtf8(e.what());
    }
    // Any reason means nothing was sent: the operator is told and false is returned.
    if (!motivo.isEmpty()) {
        cashier::AvisarNoSeImprimio(grabado, QStringLiteral("el recibo"), motivo);
        return false;
    }
    // Sending can still fail; EnviarTrasGrabar reports that through its false result.
    if (!cashier::EnviarTrasGrabar(grabado, QStringLiteral("el recibo"), p)) return false;
    // The query is released only after a printed receipt.
    LiberarConsulta();
    return true;
}

// ---------------------------------------------------------------- reload and reprint

void frmCobrosOtrosIngresos::txtFolio_KeyPress(int& KeyAscii) {
    if (TeclaFueraDePagina(KeyAscii)) return;
    // Backspace drops a reloaded charge too, with its reprint flag.
    if (KeyAscii == 8) LimpiarCaptura();
    // Enter on an empty folio does nothing; otherwise Proteger catches failures of the reload.
    if (KeyAscii == 13 && !txtFolio->text().trimmed().isEmpty()) Proteger([this] { LlenarDatos(); });
}

void frmCobrosOtrosIngresos::LlenarDatos() {
    const Sesion& s = sesion();
    bool ok = false;
    // Text that does not parse makes ok false, and that is treated as a missing folio without any
    // query.
    const qint64 folio = txtFolio->text().trimmed().toLongLong(&ok);
    AbrirConexion();
    const auto g = ok ? CargarFolioOtroIngreso(cnConexion, s.intPlantel, folio) : std::nullopt;
    if (!g) {
        // Nothing of an earlier reload stays on the screen to be reprinted.
        if (bolRecargado_) LimpiarCaptura();
        ui::MsgBox(QStringLiteral("No existe el folio para este plantel, verifícalo"), ui::Buttons::Ok, ui::Icon::None,
                   kAviso);
        txtcred->clear();
        txtcred->setFocus();
        LiberarConsulta();
        return;
    }
    // The button follows the station's right to reprint; Command2_Click checks that right again.
    Command2->setEnabled(PuedeReimprimirOtrosIngresos(estacionActual()));
    // With the cash box disabled no key reaches ValidarEfectivo, so the reloaded charge cannot be
    // recorded again.
    for (QWidget* w : std::initializer_list<QWidget*>{TabData, txtdesc, txtAbono, txtefec}) w->setEnabled(false);
    txtinombre->setText(g->nombre);
    txtidomicilio->setText(g->direccion);
    txticiudad->setText(g->ciudad);
    txtirfc->setText(g->rfc);
    txtiTelefono->setText(g->telefono);
    txtdesc->setPlainText(g->descripcion);
    // Cash is shown equal to the amount, so the change these edits recompute is 0.00.
    txtAbono->setText(g->importe.textoPesos());
    txtefec->setText(g->importe.textoPesos());
    lngFolio_ = g->folio;
    // Together with lngFolio_, this is what Command2_Click needs to reprint.
    bolRecargado_ = true;
    if (g->cancelado())
        ui::MsgBox(QStringLiteral("El folio %1 está CANCELADO.").arg(g->folio), ui::Buttons::Ok, ui::Icon::Exclamation,
                   kAviso);

    // The student is looked up by the credential the charge was recorded with.
    const auto a = BuscarAlumnoOtrosIngresos(cnConexion, g->credencial.trimmed());
    // With no student, the box shows "0" and the labels and cobro_ are cleared, so no earlier
    // student stays behind.
    if (!a) {
        txtcred->clear();
        LiberarConsulta();
        txtcred->setText(QStringLiteral("0"));
        cobro_.olvidarAlumno();
        for (QLabel* l : {Label23, Label40, Label26, Label24, Label28}) l->clear();
        return;
    }
    txtcred->setText(a->bdcred);
    // cobro_ is made to match the labels, as a lookup would leave it.
    cobro_.tomarAlumno(*a);
    // false: the date is shown as the server gives it. With no rows passed, MostrarHistorial reads
    // the history for the credential just placed in the box.
    MostrarAlumno(*a, false);
}

void frmCobrosOtrosIngresos::Command2_Click() {
    // Reprinting is for the administrator, whatever enabled the button.
    if (!PuedeReimprimirOtrosIngresos(estacionActual())) {
        ui::MsgBox(QStringLiteral("Solo el administrador puede reimprimir recibos."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, kAviso);
        return;
    }
    // Only a folio reloaded in this window can be reprinted.
    if (!bolRecargado_ || lngFolio_ <= 0) {
        ui::MsgBox(QStringLiteral("Escribe el folio a reimprimir y presiona ENTER."), ui::Buttons::Ok,
                   ui::Icon::Information, kAviso);
        return;
    }
    // The charge as the books hold it, drawn as a charge found recorded after
    // a restart is drawn at its verdict.
    std::optional<ReciboOtrosIngresos> r;
    // When the read fails, Proteger has already dealt with it, and nothing is printed.
    if (!Proteger([&] {
            AbrirConexion();
            // The receipt is built from the books, not from what the screen shows.
            r = ReciboOtroIngresoDeLibros(cnConexion, sesion().intPlantel, lngFolio_, sesion().strNombreUsuario);
        }))
        return;
    if (!r) {
        ui::MsgBox(QStringLiteral("No existe el folio para este plantel, verifícalo"), ui::Buttons::Ok, ui::Icon::None,
                   kAviso);
        return;
    }
    // An empty `grabado` marks the print as a reprint.
    ImprimirRecibo(*r, QString());
}

}  // namespace kelba::studio
