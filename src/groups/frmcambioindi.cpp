/*
 * Builds the individual group-change window for computing. Three lists pick the new teacher,
 * module and schedule, and a two-column grid takes one credential per row with the student's name
 * beside it. Form_Load fills the lists for the campus and leaves only the heading row. Leaving the
 * schedule list with all three picks chosen opens the single entry row. Grid keys reach the
 * handlers through eventFilter: characters and Enter go to MSFlexGrid1_KeyPress, and F10, Supr and
 * Backspace go to MSFlexGrid1_KeyUp. F10 leads to GrabarCambios, which checks, asks, writes
 * through GrabarAsignacion and then offers another capture.
 */
#include "groups/frmcambioindi.h"

#include "groups/ventana_comun.h"
#include "session/sesion.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::groups {

namespace {

// Title of the window's notices.
const QString kAtencion = QStringLiteral("Atención");

// Twips to pixels at the workstation's usual 15 twips a pixel.
int px(int twips) { return twips / 15; }

}  // namespace

frmcambioindi::frmcambioindi(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cambio individual de grupo"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    profesores = CajaIds(this, "profesores");
    modulos = CajaIds(this, "modulos");
    horarios = CajaIds(this, "horarios");
    auto* arriba = new QGridLayout;
    const char* etiquetas[] = {"Profesor Nuevo", "Módulo Nuevo", "Horario nuevo"};
    QComboBox* cajas[] = {profesores, modulos, horarios};
    // Labels go on grid row 0 and their lists on row 1, in teacher, module, schedule order.
    for (int i = 0; i < 3; ++i) {
        arriba->addWidget(new QLabel(QString::fromUtf8(etiquetas[i]), this), 0, i);
        cajas[i]->setMinimumWidth(200);
        arriba->addWidget(cajas[i], 1, i);
    }
    MSFlexGrid1 = control<QTableWidget>(this, "MSFlexGrid1", 1, 2);
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    // Cells never open an editor, so the key handlers below build all cell text and their rules
    // decide what can be typed.
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setToolTip(QStringLiteral("Estando en la Tabla presiona F10 para grabar"));
    StatusBar1 = control<QLabel>(this, "StatusBar1", QStringLiteral("Presiona la tecla F10 para grabar."));
    StatusBar1->setFrameShape(QFrame::StyledPanel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(arriba);
    lay->addWidget(MSFlexGrid1, 1);
    lay->addWidget(StatusBar1);
    resize(660, 420);
    // These filters route the grid's keys and the schedule list's focus-out through eventFilter.
    MSFlexGrid1->installEventFilter(this);
    horarios->installEventFilter(this);
    Intentar([this] { Form_Load(); });
}

void frmcambioindi::Form_Load() {
    {
        ConexionDeTrabajo conexion;
        // Computing lists need no carreraVar, so an empty one is passed. The block ends the
        // ConexionDeTrabajo's lifetime before the grid is cleared.
        const ListasGrupo l = LeerListasGrupo(cnConexion, ProgramaGrupo::Computacion, sesion().intPlantel, {});
        LlenarCajaIds(profesores, l.profesores);
        LlenarCajaIds(modulos, l.modulos);
        LlenarCajaIds(horarios, l.horarios);
    }
    // Only the heading row is left, so nothing can be typed until the schedule list is left with a
    // full group.
    LimpiarGrid();
}

bool frmcambioindi::eventFilter(QObject* o, QEvent* e) {
    if (o == horarios && e->type() == QEvent::FocusOut) {
        // Leaving the window or opening the list is not leaving the box.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
            Intentar([this] { horarios_LostFocus(); });
        // Returning false lets the focus change complete normally.
        return false;
    }
    if (o == MSFlexGrid1 && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // These three keys map to codes for MSFlexGrid1_KeyUp and are consumed, so the grid does
        // not act on them too.
        int codigo = 0;
        switch (k->key()) {
        case Qt::Key_F10: codigo = kTeclaF10; break;
        case Qt::Key_Delete: codigo = kTeclaSupr; break;
        case Qt::Key_Backspace: codigo = kTeclaRetroceso; break;
        default: break;
        }
        if (codigo) {
            Intentar([&] { MSFlexGrid1_KeyUp(codigo); });
            return true;
        }
        int ascii = 0;
        // Enter becomes 13; any printable character becomes its code point, so typing 7 gives 55.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) ascii = 13;
        else if (!k->text().isEmpty() && k->text().at(0).unicode() >= 32) ascii = k->text().at(0).unicode();
        if (!ascii) return false;  // arrows and the rest move through the grid
        Intentar([&] { MSFlexGrid1_KeyPress(ascii); });
        // Consumed, so the grid does not also treat the character as its own keyboard search.
        return true;
    }
    return VentanaConexion::eventFilter(o, e);
}

QString frmcambioindi::celda(int fila, int columna) const {
    const QTableWidgetItem* i = MSFlexGrid1->item(fila, columna);
    return i ? i->text() : QString();
}

// Rows added by setRowCount have no items, so a missing item is created rather than set.
void frmcambioindi::poner(int fila, int columna, const QString& texto) {
    if (QTableWidgetItem* i = MSFlexGrid1->item(fila, columna)) i->setText(texto);
    else MSFlexGrid1->setItem(fila, columna, new QTableWidgetItem(texto));
}

void frmcambioindi::LimpiarGrid() {
    MSFlexGrid1->clearContents();
    MSFlexGrid1->setRowCount(1);
    MSFlexGrid1->setColumnCount(2);
    // 1500 twips gives 100 px for the credential column and 4050 twips gives 270 px for the name
    // column.
    MSFlexGrid1->setColumnWidth(0, px(1500));
    MSFlexGrid1->setColumnWidth(1, px(4050));
    FilaTitulo(MSFlexGrid1);
}

void frmcambioindi::horarios_LostFocus() {
    if (GrupoElegido(profesores, modulos, horarios).completo()) {
        // Heading plus one entry row.
        MSFlexGrid1->setRowCount(2);
        return;
    }
    // With an incomplete group the grid keeps only its heading row, so MSFlexGrid1_KeyPress
    // ignores typing.
    ui::MsgBox(QStringLiteral("Es necesario ingresar Profesor, Módulo y Horario"), ui::Buttons::Ok, ui::Icon::Information,
               kAtencion);
    profesores->setFocus();
}

void frmcambioindi::MSFlexGrid1_KeyPress(int& KeyAscii) {
    // With the heading row alone there is no entry row to type into.
    const int fila = MSFlexGrid1->currentRow();
    // Typing goes only into the credential column of an entry row.
    if (MSFlexGrid1->rowCount() < 2 || fila < 1 || MSFlexGrid1->currentColumn() != 0) return;
    const QString texto = celda(fila, 0).trimmed();
    if (KeyAscii == 13) {
        if (texto.isEmpty()) return;
        QString nombre;
        {
            ConexionDeTrabajo conexion;
            // An empty name (no `alumnos` row) is written into the name cell as blank and the
            // cursor stays on the credential.
            nombre = NombreDeCredencial(cnConexion, texto);
        }
        poner(fila, 1, nombre);
        if (!nombre.isEmpty()) MSFlexGrid1->setCurrentCell(fila, 1);
        // Enter on the last row adds a fresh entry row and moves to it, so the last row is always
        // the open one.
        if (fila == MSFlexGrid1->rowCount() - 1) {
            MSFlexGrid1->setRowCount(fila + 2);
            MSFlexGrid1->setCurrentCell(fila + 1, 0);
        }
        return;
    }
    // At kLargoCredencial characters, further keys are dropped.
    if (texto.size() >= kLargoCredencial) return;
    const QChar ch(KeyAscii);
    // After six characters only a letter is taken, upper-cased; at any other length only a digit
    // is taken. For example, 123456 followed by b becomes 123456B.
    if (texto.size() == 6) {
        if ((ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) || (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')))
            poner(fila, 0, texto + ch.toUpper());
    } else if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
        poner(fila, 0, texto + ch);
    }
}

void frmcambioindi::MSFlexGrid1_KeyUp(int KeyCode) {
    if (MSFlexGrid1->rowCount() < 2) return;
    const int fila = MSFlexGrid1->currentRow();
    const int columna = std::max(0, MSFlexGrid1->currentColumn());
    switch (KeyCode) {
    case kTeclaSupr:
        if (fila >= 1) poner(fila, columna, {});
        return;
    case kTeclaRetroceso:
        // chopped(n) needs n no larger than the length, so an empty cell is chopped by 0.
        if (fila >= 1) poner(fila, columna, celda(fila, columna).chopped(celda(fila, columna).isEmpty() ? 0 : 1));
        return;
    case kTeclaF10:
        // F10 checks row 1 in the current column, so from the name column an empty name cell also
        // counts as nothing to save.
        MSFlexGrid1->setCurrentCell(1, columna);
        if (celda(1, columna).isEmpty()) {
            ui::MsgBox(QStringLiteral("No hay que guardar"), ui::Buttons::Ok, ui::Icon::Information, kAtencion);
            profesores->setFocus();
            return;
        }
        GrabarCambios();
        return;
    default:
        return;
    }
}

void frmcambioindi::GrabarCambios() {
    AsignacionGrupo a;
    a.estacion = estacionActual();
    a.programa = ProgramaGrupo::Computacion;
    a.grupo = GrupoElegido(profesores, modulos, horarios);
    // The last row is the open entry row.
    for (int f = 1; f < MSFlexGrid1->rowCount() - 1; ++f) {
        // CredencialGrupo normalises the typed text, and empty results are skipped.
        const QString cred = CredencialGrupo(celda(f, 0));
        if (!cred.isEmpty()) a.credenciales << cred;
    }
    // One ConexionDeTrabajo spans the revision, the question and the write.
    ConexionDeTrabajo conexion;
    const RevisionAsignacion r = RevisarAsignacion(cnConexion, a);
    if (r.faltanDatos) {
        ui::MsgBox(kFaltanDatos, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
        profesores->setFocus();
        return;
    }
    // A single credential with no `academia` row refuses the whole list; nothing is written.
    if (!r.sinAlumno.isEmpty()) {
        ui::MsgBox(CredencialesSinAlumno(r.sinAlumno), ui::Buttons::Ok, ui::Icon::Exclamation, kAtencion);
        return;
    }
    // Answering No skips the write but still offers another capture.
    if (ui::MsgBox(kSeguroCambios, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Grabar")) == ui::Answer::Yes) {
        // The entries are checked again inside the write. If one vanished meanwhile, nothing is
        // written and no new capture is offered.
        if (GrabarAsignacion(cnConexion, a).faltanDatos) {
            ui::MsgBox(kFaltanDatos, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
            profesores->setFocus();
            return;
        }
    }
    PreguntarOtraCaptura();
}

void frmcambioindi::PreguntarOtraCaptura() {
    if (ui::MsgBox(QStringLiteral("¿Capturar mas calificaciones?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("¡Buen día!")) == ui::Answer::Yes) {
        // Only the grid is cleared; the chosen teacher, module and schedule stay.
        LimpiarGrid();
        profesores->setFocus();
        return;
    }
    // No closes the window.
    reject();
}

}  // namespace kelba::groups
