/*
 * Implements both individual report-card windows on one base, which the programme tells apart by
 * window title, list object names and grade table. The constructor builds the group lists, the
 * credential box with its result labels, the signature titles and the print button, then Form_Load
 * fills the lists with every teacher and reads the director's name. Pressing Enter in the
 * credential box or leaving it runs Buscar, which clears the last result and, for a grade found,
 * stores the credential, career, module and grade and enables printing. Any list change or
 * credential edit disables printing again, and btnimprimir_Click builds the card from the stored
 * lookup.
 */
#include "grades/frmimpcali.h"

#include "grades/boleta.h"
#include "grades/ventana_listas_grupo.h"
#include "platform/print/print.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/sesion.h"
#include "widgets/credencial.h"
#include "widgets/foco.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelba::grades {

// Eleven titles, offered in this order by both signature lists.
QStringList TitulosFirma() {
    return {QStringLiteral("L.I."),  QStringLiteral("Ing."),   QStringLiteral("P.A."),    QStringLiteral("L.L.E."),
            QStringLiteral("L.A.E."), QStringLiteral("Prof."), QStringLiteral("I.S.C."),  QStringLiteral("Lic."),
            QStringLiteral("T.A.A."), QStringLiteral("Teacher"), QStringLiteral("Maestro(a)")};
}

void AvisarBoletaNoImpresa(const std::exception& e) {
    // Tells a printer that is not ready apart from other failures by the exception's runtime type.
    if (dynamic_cast<const print::PrinterNotReady*>(&e)) {
        ui::MsgBox(print::kImpresoraNoLista, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Atención"));
        return;
    }
    ui::MsgBox(QStringLiteral("No se pudo imprimir la boleta: %1").arg(QString::fromUtf8(e.what())), ui::Buttons::Ok,
               ui::Icon::Critical, QStringLiteral("Atención"));
}

BoletaIndividual::BoletaIndividual(Programa programa, const QString& nombre, QWidget* parent)
    : VentanaConexion(parent), programa_(programa) {
    // The programme picks the title and the list object names; the English lists take the same
    // names with a trailing "i".
    const bool ingles = programa == Programa::Ingles;
    setObjectName(nombre);
    setWindowTitle(ingles ? QStringLiteral("Emisión Individual de Boletas de Ingles")
                          : QStringLiteral("Emisión Individual de Boletas de Computación"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QFont negrita = font();
    negrita.setBold(true);
    const auto etiqueta = [&](QWidget* padre, const QString& texto) {
        auto* l = new QLabel(texto, padre);
        l->setFont(negrita);
        return l;
    };

    auto* grupo = new QGroupBox(QStringLiteral("Grupo"), this);
    profesores = control<QComboBox>(grupo, ingles ? "profesoresi" : "profesores");
    horarios = control<QComboBox>(grupo, ingles ? "horariosi" : "horarios");
    modulos = control<QComboBox>(grupo, ingles ? "modulosi" : "modulos");
    auto* vg = new QVBoxLayout(grupo);
    vg->addWidget(etiqueta(grupo, QStringLiteral("Profesor")));
    vg->addWidget(profesores);
    vg->addWidget(etiqueta(grupo, QStringLiteral("Horario")));
    vg->addWidget(horarios);
    vg->addWidget(etiqueta(grupo, QStringLiteral("Módulo")));
    vg->addWidget(modulos);
    vg->addStretch();

    auto* alumno = new QGroupBox(QStringLiteral("Alumno"), this);
    txtalumno = control<QLineEdit>(alumno, "txtalumno");
    MascaraCredencial(txtalumno);
    lblalumno = control<QLabel>(alumno, "lblalumno");
    lblalumno->setMinimumWidth(260);
    lblcali = control<QLabel>(alumno, "lblcali");
    lblcali->setAlignment(Qt::AlignCenter);
    lblexamen = control<QLabel>(alumno, "lblexamen");
    // The three result labels are sunken panels, so they show as boxes even while empty.
    for (QLabel* l : {lblalumno, lblcali, lblexamen}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    lblcalif = control<QLabel>(alumno, "lblcalif");
    // Hidden; it receives the grade in words only when a card is printed.
    lblcalif->setVisible(false);
    auto* ga = new QGridLayout(alumno);
    ga->addWidget(etiqueta(alumno, QStringLiteral("Credencial")), 0, 0, 1, 2);
    ga->addWidget(txtalumno, 1, 0, 1, 2);
    ga->addWidget(etiqueta(alumno, QStringLiteral("Alumno")), 2, 0, 1, 2);
    ga->addWidget(lblalumno, 3, 0, 1, 2);
    ga->addWidget(etiqueta(alumno, QStringLiteral("Calificación")), 4, 0);
    ga->addWidget(etiqueta(alumno, QStringLiteral("Examen")), 4, 1);
    ga->addWidget(lblcali, 5, 0);
    ga->addWidget(lblexamen, 5, 1);

    auto* firmas = new QGroupBox(QStringLiteral("Firmas"), this);
    Combo1 = control<QComboBox>(firmas, "Combo1");
    Combo2 = control<QComboBox>(firmas, "Combo2");
    for (QComboBox* c : {Combo1, Combo2}) {
        c->addItems(TitulosFirma());
        // Both title lists start with no entry chosen, so a card signed without choosing one gets
        // an empty title.
        c->setCurrentIndex(-1);
    }
    lblprofesor = control<QLabel>(firmas, "lblprofesor");
    lbldirector = control<QLabel>(firmas, "lbldirector");
    auto* gf = new QGridLayout(firmas);
    gf->addWidget(etiqueta(firmas, QStringLiteral("Profesor")), 0, 0, 1, 2);
    gf->addWidget(Combo1, 1, 0);
    gf->addWidget(lblprofesor, 1, 1);
    gf->addWidget(etiqueta(firmas, QStringLiteral("Director")), 0, 2, 1, 2);
    gf->addWidget(Combo2, 1, 2);
    gf->addWidget(lbldirector, 1, 3);
    gf->setColumnStretch(1, 1);
    gf->setColumnStretch(3, 1);

    btnimprimir = control<QPushButton>(this, "btnimprimir", QStringLiteral("&Imprimir"));
    // Stays disabled until a lookup finds a grade.
    btnimprimir->setEnabled(false);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(grupo, 1);
    arriba->addWidget(alumno, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(arriba);
    v->addWidget(firmas);
    v->addWidget(btnimprimir, 0, Qt::AlignRight);
    // The window is fixed at its layout's size hint, grown to at least 580 by 304 pixels when the
    // hint is smaller.
    setFixedSize(sizeHint().expandedTo(QSize(580, 304)));

    // The key code goes to txtalumno_KeyPress by reference.
    EnrutarTeclas(txtalumno, [this](int& k) { txtalumno_KeyPress(k); });
    AlRecibirFoco(txtalumno, [this] { txtalumno_GotFocus(); });
    AlPerderFoco(txtalumno, [this] { txtalumno_LostFocus(); });
    // A grade looked up for one group is not the grade of another: a changed
    // choice asks for a new lookup before the card can print.
    for (QComboBox* c : {profesores, horarios, modulos})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { btnimprimir->setEnabled(false); });
    // textEdited fires only on typing, not when the code sets the text, so a lookup never disables
    // its own result.
    connect(txtalumno, &QLineEdit::textEdited, this, [this] { btnimprimir->setEnabled(false); });
    connect(btnimprimir, &QPushButton::clicked, this, [this] { btnimprimir_Click(); });

    // Runs last, since it fills lists and labels that must already exist.
    Form_Load();
}

// Each window only passes its programme and its name to the base.
frmimpcali::frmimpcali(QWidget* parent) : BoletaIndividual(Programa::Computacion, kNombreVentana, parent) {}
frmimpinding::frmimpinding(QWidget* parent) : BoletaIndividual(Programa::Ingles, kNombreVentana, parent) {}

void BoletaIndividual::Form_Load() {
    Proteger([this] {
        ConexionDeTrabajo conexion;
        const qint32 plantel = sesion().intPlantel;
        // Every teacher of the campus, also those who left: their grades can
        // still be printed.
        Firmante director;
        // Lists every teacher, including those no longer active; of the director only the name is
        // shown, and his title is chosen in Combo2.
        const ListasGrupo l = LeerListasGrupo(cnConexion, programa_, plantel, ProfesoresListados::Todos, &director);
        LlenarListaGrupo(profesores, l.profesores);
        LlenarListaGrupo(horarios, l.horarios);
        LlenarListaGrupo(modulos, l.modulos);
        lbldirector->setText(director.nombre);
    });
}

// Returning to the credential box disables Print until the next lookup.
void BoletaIndividual::txtalumno_GotFocus() { btnimprimir->setEnabled(false); }

// Only 13, the Enter key, acts: it runs the lookup at once, and leaving the box afterwards runs it
// again.
void BoletaIndividual::txtalumno_KeyPress(int& KeyAscii) {
    if (KeyAscii == 13) txtalumno_LostFocus();
}

void BoletaIndividual::txtalumno_LostFocus() {
    // A blank or all-space credential looks nothing up and shows no message.
    if (txtalumno->text().trimmed().isEmpty()) return;
    Proteger([this] { Buscar(); });
}

// Clears what a card would print, including the hidden words, and disables Print.
void BoletaIndividual::LimpiarBusqueda() {
    btnimprimir->setEnabled(false);
    credencial_.clear();
    carrera_.clear();
    calificacion_ = {};
    for (QLabel* l : {lblalumno, lblcali, lblexamen, lblcalif}) l->clear();
}

void BoletaIndividual::Buscar() {
    // Whatever this lookup finds, nothing of the previous one stays to print.
    LimpiarBusqueda();
    const std::optional<qint32> profesor = ClaveElegida(profesores);
    const std::optional<qint32> horario = ClaveElegida(horarios);
    const std::optional<qint32> modulo = ClaveElegida(modulos);
    std::optional<CalificacionAlumno> a;
    // When a list has no chosen key no query runs, and the user sees the same message as for a
    // missing grade.
    if (profesor && horario && modulo) {
        ConexionDeTrabajo conexion;
        a = BuscarCalificacionAlumno(cnConexion, TablaDe(programa_), txtalumno->text(), *profesor, *horario, *modulo);
    }
    // A student who is found but has no grade gets the same message.
    if (!a || !a->calificacion) {
        ui::MsgBox(kSinCalificacion, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Atención"));
        txtalumno->setFocus();
        return;
    }
    // The credential is stored trimmed and upper-cased, while the lookup received the text as
    // typed.
    credencial_ = txtalumno->text().trimmed().toUpper();
    carrera_ = a->carrera;
    modulo_ = *modulo;
    calificacion_ = *a->calificacion;
    lblalumno->setText(a->alumno);
    lblcali->setText(calificacion_.texto());
    lblexamen->setText(a->clase);
    // The teacher's name is frozen here; the card prints this label, not the list's text at click
    // time.
    lblprofesor->setText(profesores->currentText());
    btnimprimir->setEnabled(true);
}

void BoletaIndividual::btnimprimir_Click() {
    // credential_ is set only by a lookup that found a grade, so this also blocks printing before
    // any successful lookup.
    if (profesores->currentText().isEmpty() || horarios->currentText().isEmpty() ||
        modulos->currentText().isEmpty() || txtalumno->text().trimmed().isEmpty() || credencial_.isEmpty()) {
        ui::MsgBox(kFaltanDatosImpresion, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    BoletaImpresa b;
    b.variante = VarianteBoleta::Individual;
    b.ingles = programa_ == Programa::Ingles;
    b.credencial = credencial_;
    b.alumno = lblalumno->text();
    b.carrera = carrera_;
    b.horario = horarios->currentText();
    b.fecha = sesion().datFechaActual;
    b.modulo = modulo_;
    b.nombreModulo = modulos->currentText();
    b.calificacion = calificacion_;
    b.clase = lblexamen->text();
    // Titles come from the lists as chosen at click time, names from the labels the lookup and
    // Form_Load filled.
    b.firmaProfesor = Firma(Combo1->currentText(), lblprofesor->text());
    b.firmaDirector = Firma(Combo2->currentText(), lbldirector->text());
    // Set before printing, so it holds the words even when printing fails.
    lblcalif->setText(gradeInWords(calificacion_));
    try {
        ImprimirBoleta(b);
    } catch (const std::exception& e) {
        AvisarBoletaNoImpresa(e);
        return;
    }
    ui::MsgBox(kSeMandoImpresion, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("AVISO"));
}

}  // namespace kelba::grades
