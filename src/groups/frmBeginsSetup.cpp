/*
 * Builds the start-setup window: a list of the operator's campus starts, a frame with the shown
 * start's name and dates plus Save, a grid with the selected start's rows, and Delete. The
 * constructor lays out the controls and wires the handlers, then Form_Load opens the connection
 * and LlenarInicios fills the list. Choosing a start reads its rows into rsInicios. That one list
 * feeds both the grid and the name and date fields, which show its first row. Save goes through
 * GuardarInicio, Delete through BorrarInicio, and in-grid date edits through CambiarFechasFila.
 * llenando_ keeps the window's own cell writes from being taken as edits.
 */
#include "groups/frmBeginsSetup.h"

#include "groups/ventana_comun.h"
#include "session/sesion.h"
#include "widgets/ventana.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::groups {

namespace {

// The order here is the order of the valores array in LlenarDetalle and of the header labels in
// FormatearGrid. kColumnas is both the grid's column count and that array's size, so a new column
// needs all three places changed.
enum Columna { kIdno = 0, kNombre, kInicial, kFinal, kPlantel, kPlantelNombre, kColumnas };

// The "no date" of a picker: its minimum, shown blank.
const QDate kSinFecha(1900, 1, 1);

// Twips to pixels at 15 per pixel, truncated: 1280 twips gives 85 px and 3500 gives 233 px.
int twips(int t) { return t / 15; }

// Dates in the grid read dd/mm/yyyy and are edited with a date box.
class DelegadoFecha : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only QDate values get the dd/MM/yyyy text; any other value keeps the default text.
    QString displayText(const QVariant& v, const QLocale& l) const override {
        if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        return QStyledItemDelegate::displayText(v, l);
    }
    // Every editable cell is a date cell (only Inicial and Final are left editable), so every
    // editor is a calendar date box.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* e = new QDateEdit(padre);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
        return e;
    }
};

// The picker's minimum is kSinFecha, and specialValueText shows that minimum as a single space.
// That is how ponerFecha shows "no date" and how SinFecha detects it. The Spanish (Mexico) locale
// gives the full month names of the dd/MMMM/yyyy format.
QDateEdit* selectorFecha(QWidget* padre, const char* nombre) {
    auto* d = control<QDateEdit>(padre, nombre);
    d->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    d->setDisplayFormat(QStringLiteral("dd/MMMM/yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumDate(kSinFecha);
    d->setSpecialValueText(QStringLiteral(" "));
    return d;
}

}  // namespace

frmBeginsSetup::frmBeginsSetup(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Begins Setup (Configuracion de Inicios)"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* lblInicio = control<QLabel>(this, "Label1", QStringLiteral("SELECCIONA EL INICIO DESEADO"));
    cboinicio = CajaEditable(this, "cboinicio");
    chkNewBegin = control<QCheckBox>(this, "chkNewBegin", QStringLiteral("Nuevo Inicio"));

    Frame1 = control<QGroupBox>(this, "Frame1");
    txtnini = control<QLineEdit>(Frame1, "txtnini");
    txtnini->setMaxLength(kLargoNombreInicio);
    txtnini->setReadOnly(true);
    dtIni = selectorFecha(Frame1, "dtIni");
    dtFin = selectorFecha(Frame1, "dtFin");
    // Checked and disabled, so the operator sees that a new start covers every campus but cannot
    // change it.
    Check1 = control<QCheckBox>(Frame1, "Check1", QStringLiteral("Aplicar a Todos los planteles"));
    Check1->setChecked(true);
    Check1->setEnabled(false);
    Command3 = control<QPushButton>(Frame1, "Command3", QStringLiteral("Guardar"));
    auto* formulario = new QFormLayout;
    formulario->addRow(control<QLabel>(Frame1, "Label2", QStringLiteral("Inicio:")), txtnini);
    formulario->addRow(control<QLabel>(Frame1, "Label3", QStringLiteral("Fecha Inicial:")), dtIni);
    formulario->addRow(control<QLabel>(Frame1, "Label4", QStringLiteral("Fecha Final:")), dtFin);
    auto* marco = new QVBoxLayout(Frame1);
    marco->addLayout(formulario);
    marco->addWidget(Check1);
    marco->addWidget(Command3);

    grdBeginsDetails = control<QTableWidget>(this, "grdBeginsDetails", 0, int(kColumnas));
    grdBeginsDetails->setItemDelegate(new DelegadoFecha(grdBeginsDetails));
    grdBeginsDetails->verticalHeader()->hide();
    grdBeginsDetails->setSelectionMode(QAbstractItemView::SingleSelection);
    // Run before any rows exist, so the headers and hidden columns are in place for an empty
    // campus.
    FormatearGrid();

    cmdDelete = control<QPushButton>(this, "cmdDelete", QStringLiteral("Eliminar Inicio Seleccionado"));
    Label5 = control<QLabel>(this, "Label5",
                             QStringLiteral("Nota: Para poder Eliminar un registro de inicios no debe existir alguna relacion con "
                                            "un alumno presentado, si existe algun alumno con el Inicio seleccionado NO "
                                            "PERMITIRA LA ELIMINACION."));
    Label5->setWordWrap(true);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(lblInicio);
    izquierda->addWidget(cboinicio);
    izquierda->addWidget(chkNewBegin);
    izquierda->addWidget(Frame1);
    izquierda->addStretch();
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(grdBeginsDetails, 1);
    derecha->addWidget(cmdDelete);
    derecha->addWidget(Label5);
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(izquierda);
    lay->addLayout(derecha, 1);
    setFixedSize(AnchoConTitulo(this, 820), 380);

    // Each button and list handler runs inside Intentar, so a refusal or failure shows a message
    // and the window stays open.
    connect(cboinicio, &QComboBox::activated, this, [this] { Intentar([this] { cboinicio_Click(); }); });
    connect(chkNewBegin, &QCheckBox::clicked, this, [this] { Intentar([this] { chkNewBegin_Click(); }); });
    connect(Command3, &QPushButton::clicked, this, [this] { Intentar([this] { Command3_Click(); }); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Intentar([this] { cmdDelete_Click(); }); });
    // Not wrapped in Intentar here: fechaEditada runs its own Intentar to learn whether the write
    // succeeded and, if not, restore the cells.
    connect(grdBeginsDetails, &QTableWidget::cellChanged, this, [this](int f, int c) { fechaEditada(f, c); });
    Intentar([this] { Form_Load(); });
}

bool frmBeginsSetup::SinFecha(const QDateEdit* d) { return d->date() == kSinFecha; }

void frmBeginsSetup::ponerFecha(QDateEdit* d, const QDate& fecha) { d->setDate(fecha.isValid() ? fecha : kSinFecha); }

void frmBeginsSetup::Form_Load() {
    AbrirConexion();
    LlenarInicios();
}

void frmBeginsSetup::LlenarInicios() {
    cboinicio->clear();
    // Each item's text is the start's name and its data is its idno. The rows are read later by
    // the text.
    for (const Inicio& i : IniciosDelPlantel(cnConexion, sesion().intPlantel)) cboinicio->addItem(i.bdnini, i.idno);
    if (cboinicio->count() > 0) {
        // setCurrentIndex does not emit activated, which Qt raises only on the user's choice, so
        // the first start's rows are loaded by calling cboinicio_Click directly.
        cboinicio->setCurrentIndex(0);
        cboinicio_Click();
        return;
    }
    // A campus without starts: nothing is selected and nothing is shown.
    cboinicio->setCurrentIndex(-1);
    // The list is editable, so its text is cleared too; cmdDelete_Click then finds an empty name
    // and does nothing.
    cboinicio->setEditText(QString());
    LlenarDetalle();
    MostrarInicio();
    chkNewBegin->setChecked(false);
}

void frmBeginsSetup::cboinicio_Click() {
    // LlenarDetalle must run first, because MostrarInicio reads rsInicios.first(). setChecked does
    // not emit clicked, so unchecking here does not call chkNewBegin_Click.
    LlenarDetalle();
    MostrarInicio();
    chkNewBegin->setChecked(false);
}

void frmBeginsSetup::LlenarDetalle() {
    rsInicios.clear();
    // With no entry chosen the rows stay empty, which leaves an empty grid and blank fields.
    if (cboinicio->currentIndex() >= 0) rsInicios = FilasDelInicio(cnConexion, cboinicio->itemText(cboinicio->currentIndex()));
    // Guards fechaEditada against any cellChanged raised while the cells are being filled.
    llenando_ = true;
    grdBeginsDetails->setRowCount(int(rsInicios.size()));
    for (int f = 0; f < rsInicios.size(); ++f) {
        const Inicio& i = rsInicios[f];
        const QVariant valores[kColumnas] = {i.idno, i.bdnini, i.bdfeci, i.bdfecf, i.bdplan, i.ln02};
        for (int c = 0; c < kColumnas; ++c) {
            auto* item = new QTableWidgetItem;
            item->setData(Qt::EditRole, valores[c]);
            // Only the two date columns can be edited; name, campus and ids stay read-only.
            if (c != kInicial && c != kFinal) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grdBeginsDetails->setItem(f, c, item);
        }
    }
    llenando_ = false;
    // Run again after filling, because resizing the name column to its contents needs the rows
    // present.
    FormatearGrid();
}

void frmBeginsSetup::FormatearGrid() {
    grdBeginsDetails->setHorizontalHeaderLabels({QStringLiteral("idno"), QStringLiteral("bdnini"), QStringLiteral("Inicial"),
                                                 QStringLiteral("Final"), QStringLiteral("bdplan"), QStringLiteral("Plantel")});
    grdBeginsDetails->setColumnHidden(kIdno, true);
    grdBeginsDetails->setColumnHidden(kPlantel, true);
    grdBeginsDetails->setColumnWidth(kPlantelNombre, twips(3500));
    grdBeginsDetails->setColumnWidth(kInicial, twips(1280));
    grdBeginsDetails->setColumnWidth(kFinal, twips(1280));
    grdBeginsDetails->setColumnWidth(kNombre, twips(1100));
    // A name of fifteen characters shows on one line.
    grdBeginsDetails->resizeColumnToContents(kNombre);
    // The wider of the fitted width and 1100 twips (73 px), so short or missing names never narrow
    // the column below that.
    grdBeginsDetails->setColumnWidth(kNombre, std::max(grdBeginsDetails->columnWidth(kNombre), twips(1100)));
}

void frmBeginsSetup::MostrarInicio() {
    // A shown start's name cannot be edited; only PrepararNuevoInicio opens the field.
    txtnini->setReadOnly(true);
    if (rsInicios.isEmpty()) {
        txtnini->clear();
        // An empty QDate is invalid, so ponerFecha shows the picker blank.
        ponerFecha(dtIni, {});
        ponerFecha(dtFin, {});
        return;
    }
    txtnini->setText(rsInicios.first().bdnini);
    ponerFecha(dtIni, rsInicios.first().bdfeci);
    ponerFecha(dtFin, rsInicios.first().bdfecf);
}

void frmBeginsSetup::PrepararNuevoInicio() {
    txtnini->setReadOnly(false);
    txtnini->clear();
    const QDate hoy = sesion().datFechaActual;
    ponerFecha(dtIni, hoy);
    // The new start's dates default to the session's current date and thirty days after it.
    ponerFecha(dtFin, hoy.addDays(30));
}

void frmBeginsSetup::chkNewBegin_Click() {
    if (chkNewBegin->isChecked())
        PrepararNuevoInicio();
    else
        MostrarInicio();
}

void frmBeginsSetup::Command3_Click() {
    DatosInicio d;
    d.nuevo = chkNewBegin->isChecked();
    d.nombre = txtnini->text();
    // A blank picker goes out as an invalid QDate, not as the picker's minimum date.
    d.inicial = SinFecha(dtIni) ? QDate() : dtIni->date();
    d.final = SinFecha(dtFin) ? QDate() : dtFin->date();
    d.estacion = estacionActual();
    // With no start shown there is nothing to change.
    if (!d.nuevo && rsInicios.isEmpty()) return;
    AbrirConexion();
    // A zero result ends quietly: no message and no reload.
    if (GuardarInicio(cnConexion, d) == 0) return;
    ui::MsgBox(QStringLiteral("Se ha Guardado Satisfactoriamente"));
    // The reload selects the first start of the list again, which need not be the one just saved.
    LlenarInicios();
}

void frmBeginsSetup::cmdDelete_Click() {
    const Sesion& s = sesion();
    // The permission is checked before the question, so a refused operator is never asked.
    // Intentar shows the Rechazo's message.
    if (!PuedeConfigurarInicios(estacionActual())) throw Rechazo(kSinPermisoInicios);
    // The name in the list's text, chosen or typed.
    const QString nombre = cboinicio->currentText().trimmed();
    if (nombre.isEmpty()) return;
    if (ui::MsgBox(QStringLiteral("Seguro deseas borrar el inicio?"), ui::Buttons::YesNo) != ui::Answer::Yes) return;
    AbrirConexion();
    // The delete is by name and also carries the session's strCarreraVar. A zero count means no
    // start had that name, so the typed or chosen name is reported back.
    if (BorrarInicio(cnConexion, nombre, s.strCarreraVar, estacionActual()) == 0) {
        ui::MsgBox(QStringLiteral("No existe ningún inicio con el nombre %1; no se borró nada.").arg(nombre));
        return;
    }
    ui::MsgBox(QStringLiteral("Inicio Borrado"));
    LlenarInicios();
}

void frmBeginsSetup::fechaEditada(int fila, int columna) {
    // Filling-time changes, other columns and rows outside rsInicios are ignored.
    if (llenando_ || (columna != kInicial && columna != kFinal) || fila < 0 || fila >= rsInicios.size()) return;
    const Inicio& antes = rsInicios[fila];
    const QDate inicial = grdBeginsDetails->item(fila, kInicial)->data(Qt::EditRole).toDate();
    const QDate final = grdBeginsDetails->item(fila, kFinal)->data(Qt::EditRole).toDate();
    // An editor that was opened and closed without a change writes nothing.
    if (inicial == antes.bdfeci && final == antes.bdfecf) return;
    const bool grabado = Intentar([&] {
        AbrirConexion();
        CambiarFechasFila(cnConexion, antes.idno, inicial, final, estacionActual());
    });
    if (grabado) {
        // The cached row is updated so the next edit of this row compares against the stored
        // dates, and MostrarInicio shows them.
        rsInicios[fila].bdfeci = inicial;
        rsInicios[fila].bdfecf = final;
        return;
    }
    // A refused edit shows the row as stored.
    llenando_ = true;
    grdBeginsDetails->item(fila, kInicial)->setData(Qt::EditRole, antes.bdfeci);
    grdBeginsDetails->item(fila, kFinal)->setData(Qt::EditRole, antes.bdfecf);
    llenando_ = false;
}

}  // namespace kelba::groups
