/*
 * Registers students as presented for the start period in force, in one window per programme.
 * Form_Load finds the start valid for the campus and the session date; without one the grid, box
 * and button are disabled and nothing can be recorded. Otherwise the grid lists the credentials
 * already registered with their dates, and Enter or Agregar runs grabarpresentado. That method
 * checks the station's permission, looks up the credential, refuses students EgresadoOBaja flags,
 * offers to delete an existing registration to stations allowed to, or else confirms and records,
 * and then refreshes the grid. The three subclasses pass only the programme, object name and
 * titles.
 */
#include "groups/frmpresen.h"

#include "core/teclas.h"
#include "groups/ventana_comun.h"
#include "platform/ui/enrutar.h"
#include "session/estacion.h"
#include "session/sesion.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::groups {

namespace {

const QString kAviso = QStringLiteral("AVISO");

// Read from the session on each call, so it follows the session's current strCarreraVar.
QString tituloCarreraVar() { return QStringLiteral("Control de Presentados de ") + sesion().strCarreraVar; }

}  // namespace

VentanaPresentados::VentanaPresentados(Programa p, const QString& nombre, const QString& titulo, const QString& tituloGrid,
                                       QWidget* parent)
    : VentanaConexion(parent), programa_(p) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    marcoGrid = control<QGroupBox>(this, "marcoGrid", tituloGrid);
    // Starts with no rows and two columns; llenargrid sets the row count.
    UGrid = control<QTableWidget>(marcoGrid, "UGrid", 0, 2);
    UGrid->setHorizontalHeaderLabels({QStringLiteral("CREDENCIAL"), QStringLiteral("PRESENTADO")});
    UGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UGrid->verticalHeader()->hide();
    UGrid->horizontalHeader()->setStretchLastSection(true);
    UGrid->setColumnWidth(0, 160);
    auto* marco = new QVBoxLayout(marcoGrid);
    marco->addWidget(UGrid);
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("Credencial:"));
    txtcred = control<QLineEdit>(this, "txtcred");
    SSCommand1 = control<QPushButton>(this, "SSCommand1", QStringLiteral("Agregar"));
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(Label1);
    abajo->addWidget(txtcred, 1);
    abajo->addWidget(SSCommand1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(marcoGrid, 1);
    lay->addLayout(abajo);
    resize(520, 460);

    // Key presses reach txtcred_KeyPress, where Enter registers and Backspace clears.
    EnrutarTeclas(txtcred, [this](int& k) { Intentar([&] { txtcred_KeyPress(k); }); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { Intentar([this] { SSCommand1_Click(); }); });
    Intentar([this] { Form_Load(); });
}

void VentanaPresentados::Form_Load() {
    const Sesion& s = sesion();
    // The fixed window title frmChefPresent passes is replaced here by the session-based one.
    if (programa_ == Programa::CarreraVar) {
        setWindowTitle(tituloCarreraVar());
        marcoGrid->setTitle(tituloCarreraVar());
    }
    AbrirConexion();
    const std::optional<Inicio> inicio = InicioVigente(cnConexion, s.intPlantel, s.datFechaActual);
    // Without a start in force strInicio_ stays empty, which also makes grabarpresentado return at
    // once.
    if (!inicio) {
        ui::MsgBox(kFechaNoAutorizada, ui::Buttons::Ok, ui::Icon::None, kAviso);
        UGrid->setEnabled(false);
        SSCommand1->setEnabled(false);
        txtcred->setEnabled(false);
        return;
    }
    marcoGrid->setTitle(QStringLiteral("ALUMNOS PRESENTADOS DEL ") + inicio->bdfeci.toString(QStringLiteral("dd/MM/yyyy")) +
                        QStringLiteral(" al ") + inicio->bdfecf.toString(QStringLiteral("dd/MM/yyyy")));
    // strInicio_ keys the listing, the look-up and every registration or deletion.
    strInicio_ = inicio->bdnini;
    llenargrid();
    txtcred->setFocus();
}

void VentanaPresentados::llenargrid() {
    const QList<Presentado> filas = LeerPresentados(cnConexion, programa_, strInicio_, sesion().intPlantel);
    // The row count comes from the result, so a refill drops rows of an earlier listing.
    UGrid->setRowCount(int(filas.size()));
    for (int f = 0; f < filas.size(); ++f) {
        UGrid->setItem(f, 0, new QTableWidgetItem(filas[f].credencial));
        UGrid->setItem(f, 1, new QTableWidgetItem(filas[f].fecha.toString(QStringLiteral("dd/MM/yyyy"))));
    }
}

void VentanaPresentados::txtcred_KeyPress(int& KeyAscii) {
    // 13 is Enter, which registers the typed credential; zeroing it keeps the key from the box.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        grabarpresentado();
        return;
    }
    if (KeyAscii == 8) {
        // Backspace empties the whole box.
        KeyAscii = 0;
        txtcred->clear();
        return;
    }
    TeclaFueraDePagina(KeyAscii);
}

void VentanaPresentados::SSCommand1_Click() { grabarpresentado(); }

// Clears and refocuses after a finished or invalid attempt; mantenerCaja keeps the text where the
// operator may retry the same credential.
void VentanaPresentados::limpiarCaja() {
    txtcred->clear();
    txtcred->setFocus();
}

void VentanaPresentados::mantenerCaja() { txtcred->setFocus(); }

void VentanaPresentados::grabarpresentado() {
    const Sesion& s = sesion();
    // Registration is closed without a start in force.
    if (strInicio_.isEmpty()) return;
    // Checked on every attempt; the Rechazo is thrown out to the Intentar wrapping the key or
    // button route.
    if (!PuedeRegistrarPresentados(estacionActual())) throw Rechazo(kSinPermisoPresentados);
    // Passed as typed, with no normalisation here.
    const QString credencial = txtcred->text();
    AbrirConexion();
    const ConsultaPresentado q = ConsultarPresentado(cnConexion, programa_, credencial, strInicio_, s.intPlantel);
    if (!q.alumno) {
        ui::MsgBox(kNoExisteCredencial, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("Aviso"));
        limpiarCaja();
        return;
    }
    if (EgresadoOBaja(*q.alumno)) {
        ui::MsgBox(MensajeEgresadoOBaja(programa_));
        mantenerCaja();
        return;
    }
    // Already registered: deletion is offered only to stations PuedeBorrarPresentados allows, and
    // done only on Yes; either way the box clears and the grid refreshes.
    if (q.registrado) {
        if (PuedeBorrarPresentados(estacionActual())) {
            if (ui::MsgBox(QStringLiteral("deseas borrarlo??"), ui::Buttons::YesNo, ui::Icon::Question, ui::kProgramTitle) ==
                ui::Answer::Yes) {
                BorrarPresentado(cnConexion, programa_, q.alumno->credencial, strInicio_, estacionActual());
                ui::MsgBox(kAlumnoBorrado, ui::Buttons::Ok, ui::Icon::None, kAviso);
            }
        } else {
            ui::MsgBox(kPreviamenteRegistrado, ui::Buttons::Ok, ui::Icon::None, kAviso);
        }
        limpiarCaja();
        llenargrid();
        return;
    }
    // Any answer but Ok writes nothing and keeps the typed credential.
    if (ui::MsgBox(QStringLiteral("¿ DESEAS REGISTRAR COMO PRESENTADO A ") + q.alumno->nombre + QStringLiteral(" ?"),
                   ui::Buttons::OkCancel, ui::Icon::Question, QStringLiteral("¿SEGURO DE REGISTRARLO?")) != ui::Answer::Ok) {
        ui::MsgBox(kNoSeGrabo, ui::Buttons::Ok, ui::Icon::None, kAviso);
        mantenerCaja();
        return;
    }
    Registro r;
    r.programa = programa_;
    r.credencial = q.alumno->credencial;
    r.inicio = strInicio_;
    r.estacion = estacionActual();
    // The registration can still report the student in vista or already registered; the EnVista
    // case returns without refreshing the grid.
    switch (RegistrarPresentado(cnConexion, r)) {
    case ResultadoRegistro::EnVista:
        ui::MsgBox(MensajeYaEnVista(programa_), ui::Buttons::Ok, ui::Icon::None, kAviso);
        limpiarCaja();
        return;
    case ResultadoRegistro::YaRegistrado:
        ui::MsgBox(kPreviamenteRegistrado, ui::Buttons::Ok, ui::Icon::None, kAviso);
        break;
    case ResultadoRegistro::Registrado:
        ui::MsgBox(kRegistradoCorrectamente, ui::Buttons::Ok, ui::Icon::None, kAviso);
        break;
    }
    limpiarCaja();
    llenargrid();
}

// Each subclass passes only its programme, object name, window title and grid frame title.
frmpresen::frmpresen(QWidget* parent)
    : VentanaPresentados(Programa::ComputacionIngles, kNombreVentana, QStringLiteral("Control de Presentados"),
                         QStringLiteral("Presentados Capturados"), parent) {}

frmBezaPresent::frmBezaPresent(QWidget* parent)
    : VentanaPresentados(Programa::Belleza, kNombreVentana, QStringLiteral("Control de Presentados de Belleza"),
                         QStringLiteral("Presentados de Belleza Capturados"), parent) {}

frmChefPresent::frmChefPresent(QWidget* parent)
    : VentanaPresentados(Programa::CarreraVar, kNombreVentana, QStringLiteral("Control de Presentados Chef Profesional"),
                         tituloCarreraVar(), parent) {}

}  // namespace kelba::groups
