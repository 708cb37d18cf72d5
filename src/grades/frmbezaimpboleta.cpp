/*
 * A dialog that finds a beauty student by credential, lists that student's recorded grades, copies
 * the chosen row into labels and prints a report card from those labels. The director is read once
 * when the window loads. The window moves between two states. `Desactivar` waits for a credential:
 * the box is enabled, and the list, the labels and `credencial_` are empty. `activar` follows a
 * successful lookup: the box is locked and the subject frame is enabled. Printing uses only what
 * the labels and `credencial_` hold, with no further database read.
 */
#include "grades/frmbezaimpboleta.h"

#include "grades/alumnos_belleza.h"
#include "grades/boleta_belleza.h"
#include "grades/ventana_belleza.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/sesion.h"
#include "widgets/credencial.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelba::grades {

namespace {
// Day/month/year format for the start and end date columns.
const QString kFecha = QStringLiteral("dd/MM/yyyy");
}

// The student rows come from `CrearFilasAlumnoBelleza`, so the credential box, the search button
// and the name and career labels are built in one shared place. Form_Load runs last, once every
// label exists.
frmBezaImpBoleta::frmBezaImpBoleta(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Impresión de Boleta de Alumnos de Belleza"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QFont negrita = font();
    negrita.setBold(true);
    // Captures `negrita` by reference, which is only valid while the constructor runs; it is used
    // only here.
    const auto dato = [&](QWidget* padre, const char* nombre) {
        auto* l = control<QLabel>(padre, nombre);
        l->setFont(negrita);
        l->setStyleSheet(QStringLiteral("color: blue;"));
        return l;
    };

    const FilasAlumnoBelleza alumno = CrearFilasAlumnoBelleza(this);
    txtNumCred = alumno.txtNumCred;
    cmdBuscar = alumno.cmdBuscar;
    lblnomb = alumno.lblnomb;
    lblcarr = alumno.lblcarr;

    fraMaterias = control<QGroupBox>(this, "fraMaterias", QStringLiteral("Seleccione Materia a Imprimir"));
    lsvMaterias = control<QTreeWidget>(fraMaterias, "lsvMaterias");
    lsvMaterias->setRootIsDecorated(false);
    lsvMaterias->setHeaderLabels({QStringLiteral("Clv. Mat"), QStringLiteral("Materia"), QStringLiteral("Calificación"),
                                  QStringLiteral("Horario"), QStringLiteral("Profesor"), QStringLiteral("F. de Inicio"),
                                  QStringLiteral("F. Final"), QStringLiteral("Tipo Examen")});
    lsvMaterias->setMinimumSize(760, 160);
    // Key and grade columns are 70 pixels wide, subject and teacher columns are 170, and the rest
    // keep the default width.
    for (int c : {0, 2}) lsvMaterias->setColumnWidth(c, 70);
    lsvMaterias->setColumnWidth(1, 170);
    lsvMaterias->setColumnWidth(4, 170);

    auto* datos = new QGroupBox(QStringLiteral("DATOS A IMPRIMIR:"), fraMaterias);
    lblMateria = dato(datos, "lblMateria");
    lblCalificacion = dato(datos, "lblCalificacion");
    lblHorario = dato(datos, "lblHorario");
    lblProfesor = dato(datos, "lblProfesor");
    lblFechaIni = dato(datos, "lblFechaIni");
    lblFechaFin = dato(datos, "lblFechaFin");
    lblTipoExa = dato(datos, "lblTipoExa");
    auto* gd = new QGridLayout(datos);
    const auto fila = [&](int r, int c, const QString& titulo, QLabel* l) {
        gd->addWidget(new QLabel(titulo, datos), r, c);
        gd->addWidget(l, r, c + 1);
    };
    fila(0, 0, QStringLiteral("Materia:"), lblMateria);
    fila(0, 2, QStringLiteral("Calificación:"), lblCalificacion);
    fila(1, 0, QStringLiteral("Horario:"), lblHorario);
    fila(1, 2, QStringLiteral("Profesor:"), lblProfesor);
    fila(2, 0, QStringLiteral("Fecha de Inicio:"), lblFechaIni);
    fila(2, 2, QStringLiteral("Fecha de Final:"), lblFechaFin);
    fila(3, 0, QStringLiteral("Tipo de Examen:"), lblTipoExa);
    gd->setColumnStretch(1, 1);
    gd->setColumnStretch(3, 1);

    cmbImprimir = control<QPushButton>(fraMaterias, "cmbImprimir", QStringLiteral("&Imprimir"));
    cmbCancelar = control<QPushButton>(fraMaterias, "cmbCancelar", QStringLiteral("&Cancelar"));
    cmbSalir = control<QPushButton>(this, "cmbSalir", QStringLiteral("&Salir..."));
    auto* vm = new QVBoxLayout(fraMaterias);
    vm->addWidget(lsvMaterias, 1);
    vm->addWidget(datos);
    auto* bm = new QHBoxLayout;
    bm->addStretch();
    bm->addWidget(cmbImprimir);
    bm->addWidget(cmbCancelar);
    vm->addLayout(bm);

    auto* v = new QVBoxLayout(this);
    v->addLayout(alumno.rejilla);
    v->addWidget(fraMaterias, 1);
    v->addWidget(cmbSalir, 0, Qt::AlignRight);
    setFixedSize(sizeHint().expandedTo(QSize(800, 480)));

    EnrutarTeclas(txtNumCred, [this](int& k) { txtNumCred_KeyPress(k); });
    // `currentItemChanged` is used instead of a click signal, so the labels also follow rows
    // chosen with the arrow keys. Only the new current item is passed on.
    connect(lsvMaterias, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { lsvMaterias_ItemClick(item); });
    connect(cmdBuscar, &QPushButton::clicked, this, [this] { cmdBuscar_Click(); });
    connect(cmbImprimir, &QPushButton::clicked, this, [this] { cmbImprimir_Click(); });
    connect(cmbCancelar, &QPushButton::clicked, this, [this] { cmbCancelar_Click(); });
    connect(cmbSalir, &QPushButton::clicked, this, [this] { close(); });

    Form_Load();
}

// The director is read before `Desactivar`, which leaves the window empty with focus in the
// credential box.
void frmBezaImpBoleta::Form_Load() {
    LeerDirector();
    Desactivar();
}

void frmBezaImpBoleta::LeerDirector() {
    // `director_` is assigned only if `DirectorBelleza` returns. If it throws, the field keeps its
    // earlier value, which is empty at start.
    Proteger([this] {
        ConexionDeTrabajo conexion;
        director_ = DirectorBelleza(cnConexion, sesion().intPlantel);
    });
}

void frmBezaImpBoleta::txtNumCred_KeyPress(int& KeyAscii) {
    // Acts only on Enter with non-blank text while the box is enabled. The box is disabled once a
    // student is shown, which blocks a second lookup until Cancel.
    if (KeyAscii != 13 || txtNumCred->text().trimmed().isEmpty() || !txtNumCred->isEnabled()) return;
    const std::optional<AlumnoBelleza> a = PedirAlumnoBelleza(txtNumCred->text());
    // When no student is found, nothing on screen is cleared and focus goes back to the box so the
    // user can type again.
    if (!a) {
        txtNumCred->setFocus();
        return;
    }
    lblnomb->setText(a->nombre);
    lblcarr->setText(a->carrera);
    // The credential must be stored before `LlenarMaterias`, which reads `credencial_`.
    txtNumCred->setEnabled(false);
    credencial_ = a->credencial;
    LlenarMaterias();
}

void frmBezaImpBoleta::LlenarMaterias() {
    // The list is emptied first, so a failed read or an empty result cannot leave another
    // student's rows behind.
    lsvMaterias->clear();
    QList<CalificacionBelleza> grados;
    // If `Proteger` reports a failure, the whole window is reset rather than showing a half-filled
    // list.
    if (!Proteger([&] {
            ConexionDeTrabajo conexion;
            grados = CalificacionesBelleza(cnConexion, credencial_);
        })) {
        Desactivar();
        return;
    }
    if (grados.isEmpty()) {
        ui::MsgBox(kSinCalificacionesBelleza, ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Alumno sin Calificaciones"));
        Desactivar();
        return;
    }
    activar();
    // One row per grade, in the order returned, with columns in the header order. Passing the list
    // as parent inserts the item into it, and the list then owns it.
    for (const CalificacionBelleza& g : grados)
        new QTreeWidgetItem(lsvMaterias, {g.clave, g.materia, g.calificacion, g.horario, g.profesor,
                                          g.inicio.toString(kFecha), g.fin.toString(kFecha), g.clase});
    lsvMaterias->setFocus();
}

// A null item arrives when the list is cleared; the labels are then left alone. The subject key is
// trimmed and kept in the tooltip, not in the visible text.
void frmBezaImpBoleta::lsvMaterias_ItemClick(QTreeWidgetItem* item) {
    if (!item) return;
    lblMateria->setText(item->text(1));
    lblMateria->setToolTip(item->text(0).trimmed());
    lblCalificacion->setText(item->text(2));
    lblFechaFin->setText(item->text(6));
    lblFechaIni->setText(item->text(5));
    lblHorario->setText(item->text(3));
    lblProfesor->setText(item->text(4));
    lblTipoExa->setText(item->text(7));
}

// The card is built purely from the labels and `credencial_`, and printed with the beauty variant
// and the session date. It needs both a chosen subject key and a listed student.
void frmBezaImpBoleta::cmbImprimir_Click() {
    // A subject whose catalogue row is gone has no name: the key tells it was chosen.
    if (lblMateria->toolTip().isEmpty() || credencial_.isEmpty()) {
        ui::MsgBox(kSeleccioneMateriaImprimir, ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Seleccione Materia"));
        return;
    }
    BoletaBelleza b;
    b.credencial = credencial_;
    b.alumno = lblnomb->text();
    b.carrera = lblcarr->text();
    b.horario = lblHorario->text();
    b.clave = lblMateria->toolTip();
    b.materia = lblMateria->text();
    b.calificacion = lblCalificacion->text();
    b.clase = lblTipoExa->text();
    b.profesor = lblProfesor->text();
    b.director = director_;
    ImprimirBoletaBelleza(b, VarianteBoleta::Belleza, sesion().datFechaActual);
}

// Delegates the search to `BuscarCredencial`, which is given the credential box.
void frmBezaImpBoleta::cmdBuscar_Click() { BuscarCredencial(this, txtNumCred); }

// Cancel returns the window to waiting for a credential, discarding the student and the selected
// subject.
void frmBezaImpBoleta::cmbCancelar_Click() { Desactivar(); }

// Clears nothing; it only locks the credential entry and opens the subject frame.
void frmBezaImpBoleta::activar() {
    txtNumCred->setEnabled(false);
    cmdBuscar->setEnabled(false);
    fraMaterias->setEnabled(true);
}

// The box is enabled before focus is set, because a disabled widget cannot take focus. The tooltip
// is cleared separately because `clear()` empties only the label text. Without that, Print would
// still accept the old key.
void frmBezaImpBoleta::Desactivar() {
    txtNumCred->setEnabled(true);
    cmdBuscar->setEnabled(true);
    txtNumCred->clear();
    lsvMaterias->clear();
    credencial_.clear();
    for (QLabel* l : {lblnomb, lblcarr, lblMateria, lblCalificacion, lblHorario, lblProfesor, lblFechaIni, lblFechaFin,
                      lblTipoExa})
        l->clear();
    lblMateria->setToolTip(QString());
    fraMaterias->setEnabled(false);
    txtNumCred->setFocus();
}

}  // namespace kelba::grades
