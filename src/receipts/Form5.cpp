/*
 * A dialog that takes a student's credential and opens that student's payment card in the report
 * viewer. Enter in the box, the "Ver Reporte" button and outside callers all go through buscar,
 * which puts the credential in the box and calls Lanzar with its trimmed text. Lanzar opens the
 * connection, then runs either the blank card or the student check followed by the computing or
 * beauty launcher. After that it releases the query and closes the connection. The student check
 * and every launcher read the session's user and campus, and they fill the viewer's parameters by
 * name.
 */
#include "receipts/Form5.h"

#include "platform/ui/control.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "receipts/cardex_pago.h"
#include "receipts/ventana_comun.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "students/frmbuskeda.h"
#include "widgets/lanzador.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelba::receipts {

namespace {
// Report file for the blank card; both full cards, computing and beauty, use the second file.
const QString kCardexVacio = QStringLiteral("cardexdepagovacio.rpt");
const QString kCardex = QStringLiteral("cardexdepago_QTA.rpt");

// A text inside a quoted literal of a selection formula.
QString literalFormula(const QString& texto) {
    // Copied because QString::replace changes the string in place; each quote is doubled, then the
    // whole is wrapped, so O'Neil becomes 'O''Neil'.
    QString t = texto;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}
}  // namespace

Form5::Form5(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cardex de Pagos"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* raiz = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("Credencial :"));
    txtcred = control<QLineEdit>(this, "txtcred");
    MascaraCredencial(txtcred);
    cmdBuscarAlum = control<QPushButton>(this, "cmdBuscarAlum", QStringLiteral("&?"));
    cmdBuscarAlum->setToolTip(QStringLiteral("Buscar Alumno..."));
    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("Ver Reporte"));
    fila->addWidget(Label1);
    fila->addWidget(txtcred);
    fila->addWidget(cmdBuscarAlum);
    fila->addWidget(Command1);
    raiz->addLayout(fila);

    // The frame's options follow the credential box in the tab order.
    Frame1 = control<QGroupBox>(this, "Frame1", QStringLiteral("Tipo de Cardex"));
    auto* marco = new QVBoxLayout(Frame1);
    Option1 = control<QRadioButton>(Frame1, "Option1", QStringLiteral("Impresion Cardex en Blanco"));
    Option3 = control<QRadioButton>(Frame1, "Option3", QStringLiteral("Solo Consulta (No Imprime y No Exporta)"));
    Option2 = control<QRadioButton>(Frame1, "Option2", QStringLiteral("Cardex Completo (Registro de Acceso)"));
    marco->addWidget(Option1);
    marco->addWidget(Option3);
    marco->addWidget(Option2);
    // The full card is the option chosen when the window opens.
    Option2->setChecked(true);

    auto* carreras = new QWidget(this);
    auto* c = new QHBoxLayout(carreras);
    c->setContentsMargins(0, 0, 0, 0);
    optComputacion = control<QRadioButton>(carreras, "optComputacion", QStringLiteral("Computación"));
    optBelleza = control<QRadioButton>(carreras, "optBelleza", QStringLiteral("Belleza"));
    c->addWidget(optComputacion);
    c->addWidget(optBelleza);
    // Beauty is chosen at open; for a student whose programme is unknown, this choice decides
    // which full card is launched.
    optBelleza->setChecked(true);
    raiz->addWidget(carreras);
    raiz->addWidget(Frame1);

    setTabOrder(txtcred, Option1);
    setTabOrder(Option1, Option3);
    setTabOrder(Option3, Option2);

    EnrutarTeclas(txtcred, [this](int& k) { txtcred_KeyPress(k); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdBuscarAlum, &QPushButton::clicked, this, [this] { cmdBuscarAlum_Click(); });
}

void Form5::txtcred_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) buscar(txtcred->text());
}

void Form5::buscar(const QString& credencial) {
    // What the box shows is what is looked up.
    if (txtcred->text() != credencial) txtcred->setText(credencial);
    // The box keeps what was typed, but the lookup uses it trimmed, so a credential of only spaces
    // becomes empty and is treated as unknown.
    Lanzar(txtcred->text().trimmed());
}

void Form5::Command1_Click() { buscar(txtcred->text()); }

void Form5::cmdBuscarAlum_Click() {
    // A cancelled search leaves the box as it was; the focus returns to it either way, so Enter
    // can launch at once.
    if (const std::optional<QString> elegida = students::MostrarBusquedaAlumnos(this)) txtcred->setText(*elegida);
    txtcred->setFocus();
}

void Form5::Lanzar(const QString& credencial) {
    // The work runs inside Proteger; LiberarConsulta and CerrarConexion sit outside it, so they
    // run after an early return, a completed launch or a failure alike.
    Proteger([&] {
        AbrirConexion();
        // The blank card does its own student check and needs no programme, so it skips the switch
        // below.
        if (Option1->isChecked()) {
            ejecutarVacio(credencial);
            return;
        }
        const std::optional<DatosCardex> d = alumnoDelCardex(credencial, txtcred);
        // alumnoDelCardex has already shown the message and emptied the box.
        if (!d) return;
        // A student's full card is his own programme's, whatever option was
        // left chosen; the options show which one it is, and neither for a
        // fourth-programme student, whose card is the full card of his own.
        switch (d->programa) {
        case ProgramaCardex::Belleza: optBelleza->setChecked(true); break;
        case ProgramaCardex::Computacion:
        case ProgramaCardex::Ingles: optComputacion->setChecked(true); break;
        case ProgramaCardex::Cuarto:
            // A checked auto-exclusive radio button cannot be unchecked by setChecked(false) in
            // Qt, so exclusivity is dropped for the uncheck and then restored.
            for (QRadioButton* o : {optComputacion, optBelleza}) {
                o->setAutoExclusive(false);
                o->setChecked(false);
                o->setAutoExclusive(true);
            }
            break;
        // An unknown programme leaves the options as the operator set them, and the choice below
        // reads optBelleza.
        case ProgramaCardex::Desconocido: break;
        }
        // Belleza goes to the beauty card, and so does Desconocido when beauty is checked;
        // Computacion, Ingles, Cuarto and Desconocido with computing checked go to ejecutar.
        if (d->programa == ProgramaCardex::Belleza || (d->programa == ProgramaCardex::Desconocido && optBelleza->isChecked()))
            ejecutarBelleza(credencial, *d);
        else
            ejecutar(credencial, *d);
    });
    LiberarConsulta();
    CerrarConexion();
}

// The student check every card starts with: an unknown credential, or a
// student without his enrolment row, is said, and the box emptied for
// another one.
std::optional<DatosCardex> Form5::alumnoDelCardex(const QString& credencial, QLineEdit* txtcred) {
    // An empty credential skips the read and counts as an unknown one.
    std::optional<DatosCardex> d = credencial.isEmpty() ? std::nullopt : LeerDatosCardex(cnConexion, credencial);
    if (!d || !d->conAcademia) {
        // A student found without his enrolment row gets the message naming his credential; a
        // credential not found at all gets the generic one.
        ui::MsgBox(d ? kSinRegistroAcademico.arg(credencial) : QStringLiteral("no existe clave en la bd, verifícalo"),
                   ui::Buttons::Ok, ui::Icon::None, QStringLiteral("aviso"));
        txtcred->clear();
        txtcred->setFocus();
        return std::nullopt;
    }
    return d;
}

namespace {
// `sta`: the status of the programme whose card it is, shown once.
void datosDelAlumno(LanzadorReporte& l, const DatosCardex& d, const QString& credencial, const QString& sta) {
    // The programme's status comes in as `sta`, so the beauty card can pass staBelleza in place of
    // d.sta.
    l.AsignarParametro(QStringLiteral("nombre"), d.nombre);
    l.AsignarParametro(QStringLiteral("dom"), d.dom);
    l.AsignarParametro(QStringLiteral("tut"), d.tut);
    l.AsignarParametro(QStringLiteral("tel"), d.tel);
    l.AsignarParametro(QStringLiteral("sta"), sta);
    l.AsignarParametro(QStringLiteral("credencial"), credencial);
    l.AsignarParametro(QStringLiteral("ciu"), d.ciu);
    l.AsignarParametro(QStringLiteral("si"), d.si);
}

// The header's figures of a full card.
void pagosDelAlumno(LanzadorReporte& l, const QString& credencial) {
    // One read gives all three payment figures of the header.
    const PagosCardex p = LeerPagosCardex(cnConexion, credencial);
    l.AsignarParametro(QStringLiteral("usr"), p.usr);
    l.AsignarParametro(QStringLiteral("sp"), p.sp);
    l.AsignarParametro(QStringLiteral("sj"), p.sj);
    // The logged-in user's name and campus, from the session.
    l.AsignarParametro(QStringLiteral("responsable"), sesion().strNombreUsuario);
    l.AsignarParametro(QStringLiteral("plan"), sesion().intPlantel);
}
}  // namespace

// Lanzar calls this without any student check, so the check runs here; no payments are read, so
// the responsible user and campus are set here directly rather than through pagosDelAlumno.
void Form5::ejecutarVacio(const QString& credencial) {
    const std::optional<DatosCardex> d = alumnoDelCardex(credencial, txtcred);
    if (!d) return;
    LanzadorReporte l(this);
    l.AbrirReporte(kCardexVacio);
    l.ConectarReporte();
    datosDelAlumno(l, *d, credencial, d->sta);
    l.AsignarParametro(QStringLiteral("responsable"), sesion().strNombreUsuario);
    l.AsignarParametro(QStringLiteral("plan"), sesion().intPlantel);
    // Shown with its title only; the consultation option is not passed to the blank card.
    l.MostrarReporte(QStringLiteral("CARDEX DE PAGO VACIO INDIVIDUAL"));
}

void Form5::ejecutar(const QString& credencial, const DatosCardex& d) {
    LanzadorReporte l(this);
    l.AbrirReporte(kCardex);
    l.ConectarReporte();
    datosDelAlumno(l, d, credencial, d.sta);
    pagosDelAlumno(l, credencial);
    // Inglés gets its own title, and a fourth-programme student gets the programme's name
    // appended; Computacion and Desconocido get the plain title.
    const QString titulo = d.programa == ProgramaCardex::Ingles  ? QStringLiteral("CARDEX DE PAGO INDIVIDUAL DE INGLÉS")
                           : d.programa == ProgramaCardex::Cuarto ? QStringLiteral("CARDEX DE PAGO INDIVIDUAL DE ") + d.nombrePrograma
                                                                  : QStringLiteral("CARDEX DE PAGO INDIVIDUAL");
    // Option3's state goes as the second argument, which the consultation-only option relies on.
    l.MostrarReporte(titulo, Option3->isChecked(), true);
}

// Same report file as ejecutar, narrowed to this student by a selection formula.
void Form5::ejecutarBelleza(const QString& credencial, const DatosCardex& d) {
    LanzadorReporte l(this);
    l.AbrirReporte(kCardex);
    l.ConectarReporte();
    // The same header as the computing card's, so that none of its fields
    // stays empty, with the beauty status.
    datosDelAlumno(l, d, credencial, d.staBelleza);
    pagosDelAlumno(l, credencial);
    // Quoted once through literalFormula, so a quote inside the credential cannot end the literal;
    // %1 fills both places.
    const QString lit = literalFormula(credencial);
    // Both views of the report are filtered on the same credential.
    l.AsignarSeleccion(QStringLiteral("{v_rptCardexPago.bdcred} = %1 and {v_Pagosreales.bdcred} = %1").arg(lit));
    l.MostrarReporte(QStringLiteral("CARDEX DE PAGO INDIVIDUAL DE BELLEZA"), Option3->isChecked(), true);
}

}  // namespace kelba::receipts
