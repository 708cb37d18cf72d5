/*
 * Builds a SEP group for one area. Choosing an area loads the campus's payers into the tree and
 * its existing groups into the combo, or else shows manual entry of a first control number and
 * group. Rows the operator picks are kept in orden_ in the order they were picked, and
 * SeleccionPermitidaSEP checks each new pick while bolRevisarSeleccion is set. Choosing an
 * existing group fills in its dates and schedule and selects its rows without that check. Generar
 * Reporte sends the credentials in that order, with the dates and schedule, to GrabarGrupoSEP;
 * once the group is recorded, it opens the group's documents and closes the dialog.
 */
#include "sep/frmrptcreasep.h"

#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "sep/documentos_sep.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "widgets/ventana.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelba::sep {

namespace {

// Title of the messages this dialog raises.
const QString kAvisoGrupos = QStringLiteral("AVISO");

// Columns of a payer row, in the order of the header labels; cGrupo and cCredencial are read back
// from selected rows.
enum Columna { cFolio, cCredencial, cFechaPag, cGrupo, cEstatus, cNombre, cPaterno, cMaterno, cPagos, cJust, cSemanas };

// An invalid or null date shows as an empty cell.
QString fecha(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// A child set under a payer row: its caption with the count, its rows below.
void conjunto(QTreeWidgetItem* padre, const QString& titulo, const QList<QStringList>& filas) {
    // The caption carries the count; for example, two justifications give "Justificaciones (2)".
    auto* c = new QTreeWidgetItem(padre, {titulo + QStringLiteral(" (%1)").arg(filas.size())});
    // These rows are enabled but not selectable, so child rows never join the selection and every
    // selected item is a payer row.
    c->setFlags(Qt::ItemIsEnabled);
    c->setFirstColumnSpanned(true);
    for (const QStringList& f : filas) {
        auto* h = new QTreeWidgetItem(c, f);
        h->setFlags(Qt::ItemIsEnabled);
    }
}

}  // namespace

frmrptcreasep::frmrptcreasep(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Generación de Reportes para la SEP"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(203, 216, 220));
    setPalette(pal);

    QFont negrita(QStringLiteral("MS Sans Serif"), 10);
    negrita.setBold(true);
    auto* raiz = new QVBoxLayout(this);

    auto* opciones = new QGroupBox(this);
    auto* ho = new QHBoxLayout(opciones);
    // One exclusive group holds the three areas.
    auto* botones = new QButtonGroup(opciones);
    Option1 = control<QRadioButton>(opciones, "Option1", QStringLiteral("Computación"));
    Option2 = control<QRadioButton>(opciones, "Option2", QStringLiteral("Inglés"));
    Option3 = control<QRadioButton>(opciones, "Option3", QStringLiteral("Belleza"));
    for (QRadioButton* r : {Option1, Option2, Option3}) {
        r->setFont(negrita);
        botones->addButton(r);
        ho->addWidget(r);
    }
    ho->addStretch(1);
    raiz->addWidget(opciones);

    auto* titulo = control<QLabel>(this, "lblTituloGrid");
    titulo->setFont(negrita);
    titulo->setAlignment(Qt::AlignCenter);
    raiz->addWidget(titulo);
    UGrid = control<QTreeWidget>(this, "UGrid");
    // Eleven columns, one for each Columna value.
    UGrid->setColumnCount(11);
    UGrid->setHeaderLabels({QStringLiteral("FOLIO"), QStringLiteral("CREDENCIAL"), QStringLiteral("FECHA_PAG"),
                            QStringLiteral("GRUPO"), QStringLiteral("ESTATUS"), QStringLiteral("NOMBRE(S)"),
                            QStringLiteral("A_PATERNO"), QStringLiteral("A_MATERNO"), QStringLiteral("PAGOSSEP"),
                            QStringLiteral("JUSTSEP"), QStringLiteral("SEMSPAGADAS")});
    // MultiSelection lets each click add or remove a row without holding a key.
    UGrid->setSelectionMode(QAbstractItemView::MultiSelection);
    UGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    UGrid->setAllColumnsShowFocus(true);
    UGrid->setAlternatingRowColors(true);
    UGrid->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    raiz->addWidget(UGrid, 1);

    auto* abajo = new QGridLayout;
    Label1 = control<QLabel>(this, "Label1", QStringLiteral("Elementos Seleccionados:"));
    lblsel = control<QLabel>(this, "lblsel", QStringLiteral("0"));
    Label2 = control<QLabel>(this, "Label2", QStringLiteral("Solo se Permite un Máximo de 25"));
    for (QLabel* l : {Label1, lblsel, Label2}) l->setFont(negrita);
    Label2->setStyleSheet(QStringLiteral("color: #c00000"));
    Label9 = control<QLabel>(this, "Label9", QStringLiteral("Grupos Generados:"));
    cbgrupo = control<QComboBox>(this, "cbgrupo");
    cbgrupo->setMinimumContentsLength(12);
    Label4 = control<QLabel>(this, "Label4", QStringLiteral("Numero Inicial de Control:"));
    txtcontrol = control<QLineEdit>(this, "txtcontrol");
    txtcontrol->setMaxLength(13);
    txtcontrol->setPlaceholderText(QStringLiteral("12345678A0001"));
    // Eight digits, one letter and four digits make the 13 characters that SSCommand3_Click
    // requires. The validator lets shorter, unfinished text stay in the box, which is why that
    // length check exists.
    txtcontrol->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{8}[A-Za-z][0-9]{4}")), txtcontrol));
    Label6 = control<QLabel>(this, "Label6", QStringLiteral("Grupo:"));
    txtgrupo = control<QLineEdit>(this, "txtgrupo");
    txtgrupo->setMaxLength(3);
    // Accepts one to three digits.
    txtgrupo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,3}")), txtgrupo));
    Label3 = control<QLabel>(this, "Label3", QStringLiteral("FECHA DE INICIO:"));
    Label5 = control<QLabel>(this, "Label5", QStringLiteral("FECHA DE TERMINO:"));
    Label7 = control<QLabel>(this, "Label7", QStringLiteral("FECHA DE ELABORACION:"));
    Label8 = control<QLabel>(this, "Label8", QStringLiteral("HORARIO PARA EL GRUPO:"));
    fechaini = control<QDateEdit>(this, "fechaini");
    fechater = control<QDateEdit>(this, "fechater");
    fechaela = control<QDateEdit>(this, "fechaela");
    for (QDateEdit* d : {fechaini, fechater, fechaela}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    }
    cbhorarios = control<QComboBox>(this, "cbhorarios");
    SSCommand3 = control<QPushButton>(this, "SSCommand3", QStringLiteral("Generar Reporte"));
    SSCommand3->setFont(negrita);
    SSCommand3->setMinimumHeight(40);

    abajo->addWidget(Label1, 0, 0);
    abajo->addWidget(lblsel, 0, 1);
    abajo->addWidget(Label2, 1, 0, 1, 2);
    abajo->addWidget(Label9, 2, 0);
    abajo->addWidget(cbgrupo, 2, 1);
    abajo->addWidget(Label4, 3, 0);
    abajo->addWidget(txtcontrol, 3, 1);
    abajo->addWidget(Label6, 4, 0);
    abajo->addWidget(txtgrupo, 4, 1);
    abajo->addWidget(Label3, 0, 2);
    abajo->addWidget(fechaini, 0, 3);
    abajo->addWidget(Label5, 1, 2);
    abajo->addWidget(fechater, 1, 3);
    abajo->addWidget(Label7, 2, 2);
    abajo->addWidget(fechaela, 2, 3);
    abajo->addWidget(Label8, 3, 2);
    abajo->addWidget(cbhorarios, 3, 3);
    // The button spans the first four rows of the fifth column.
    abajo->addWidget(SSCommand3, 0, 4, 4, 1);
    abajo->setColumnStretch(1, 1);
    abajo->setColumnStretch(3, 1);
    raiz->addLayout(abajo);
    // Within a 1024 x 768 screen.
    AbrirCentrada(this, QSize(1000, 640));

    connect(Option1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
    connect(cbgrupo, &QComboBox::activated, this, [this] { cbgrupo_Click(); });
    // Every start date change recomputes the end date; the dialog blocks this signal wherever it
    // sets both dates itself.
    connect(fechaini, &QDateEdit::dateChanged, this, [this] { fechaini_Change(); });
    connect(UGrid, &QTreeWidget::itemSelectionChanged, this, [this] { UGrid_SelChange(); });
    connect(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3_Click(); });
    // Runs after the connections; it selects the first area by calling elegir directly rather than
    // through a click.
    Form_Load();
}

void frmrptcreasep::Form_Load() {
    // Schedules are loaded first, since selregistros looks up a group's schedule among them.
    llenarddehorarios();
    Option1->setChecked(true);
    Option1_Click();
}

void frmrptcreasep::Option1_Click() { elegir(1); }
void frmrptcreasep::Option2_Click() { elegir(2); }
void frmrptcreasep::Option3_Click() { elegir(3); }

// An especialidad that EspecialidadSEPDe does not know changes nothing. Values 1, 2 and 3 map in
// order to the three buttons and titles; for example, 2 checks Option2 and takes the English
// title.
void frmrptcreasep::elegir(int especialidad) {
    static const QString titulos[] = {QStringLiteral("Pagos de la SEP Especialidad ** COMPUTACIÓN **"),
                                      QStringLiteral("Pagos de la SEP Especialidad ** INGLES **"),
                                      QStringLiteral("Pagos de la SEP Especialidad ** SERVICIOS DE BELLEZA **")};
    const auto e = EspecialidadSEPDe(especialidad);
    if (!e) return;
    (especialidad == 1 ? Option1 : especialidad == 2 ? Option2 : Option3)->setChecked(true);
    intEspecialidad = especialidad;
    strArea = e->area;
    // The title label is found by the object name the constructor gave it.
    findChild<QLabel*>(QStringLiteral("lblTituloGrid"))->setText(titulos[especialidad - 1]);
    inicio();
}

// Manual entry is on exactly while the control number box is not hidden; inicio hides it and
// registrarinicio shows it.
bool frmrptcreasep::modoManual() const { return !txtcontrol->isHidden(); }

// Returns to combo mode with empty manual fields, then reloads payers and groups; llenarcbgrupo
// may switch straight back to manual entry.
void frmrptcreasep::inicio() {
    for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label6), static_cast<QWidget*>(txtcontrol),
                       static_cast<QWidget*>(txtgrupo)}) {
        w->setEnabled(false);
        w->setVisible(false);
    }
    txtcontrol->clear();
    txtgrupo->clear();
    for (QWidget* w : {static_cast<QWidget*>(Label9), static_cast<QWidget*>(cbgrupo)}) {
        w->setEnabled(true);
        w->setVisible(true);
    }
    const QDate hoy = sesion().datFechaActual;
    {
        // Blocked so that fechaini_Change does not run; the next line sets the end date from the
        // same day.
        QSignalBlocker b(fechaini);
        fechaini->setDate(hoy);
    }
    fechater->setDate(TerminoGrupoSEP(hoy));
    fechaela->setDate(hoy);
    llenargrid();
    llenarcbgrupo();
    // Set last so that the reload's own selection changes are not checked.
    bolRevisarSeleccion = true;
}

void frmrptcreasep::llenargrid() {
    // The selection and orden_ are emptied before the items they point to are deleted.
    limpiarSeleccion();
    {
        QSignalBlocker b(UGrid);
        UGrid->clear();
    }
    pagadores_.clear();
    if (!Proteger([&] {
            AbrirConexion();
            pagadores_ = PagadoresGrupoSEP(cnConexion, sesion().intPlantel, intEspecialidad);
        }))
        pagadores_.clear();
    QSignalBlocker b(UGrid);
    // Top-level rows are added in pagadores_ order, so row i shows pagadores_[i]; that lets the
    // indexes FilasDelGrupoSEP computes from pagadores_ serve as row numbers.
    for (const PagadorGrupoSEP& p : pagadores_) {
        auto* it = new QTreeWidgetItem(UGrid, {QString::number(p.folio), p.credencial, fecha(p.fechaPago), p.grupo,
                                               p.estatus, p.nombres, p.apellidoPaterno, p.apellidoMaterno,
                                               QString::number(p.pagos.size()), QString::number(p.justificaciones.size()),
                                               QString::number(p.cobros.size())});
        QList<QStringList> pagos, justs, cobros;
        for (const auto& x : p.pagos)
            pagos << QStringList{QStringLiteral("Folio %1").arg(x.folio), fecha(x.fecha), QStringLiteral("Pago %1").arg(x.numCobro)};
        for (const auto& x : p.justificaciones)
            justs << QStringList{QStringLiteral("Folio %1").arg(x.folio), fecha(x.fechaJustificacion),
                                 QStringLiteral("Pago %1 %2").arg(x.numCobro).arg(x.area), x.importe.formato(QStringLiteral("$#,##0.00"))};
        for (const auto& x : p.cobros)
            cobros << QStringList{QStringLiteral("Folio %1").arg(x.folio), fecha(x.fecha),
                                  QStringLiteral("Semana %1 de %2").arg(x.semana).arg(x.anio)};
        conjunto(it, QStringLiteral("Pagos de la SEP"), pagos);
        conjunto(it, QStringLiteral("Justificaciones"), justs);
        conjunto(it, QStringLiteral("Semanas pagadas"), cobros);
    }
}

void frmrptcreasep::llenarcbgrupo() {
    cbgrupo->clear();
    QStringList grupos;
    // Starts true so that an area with groups never asks; HayControlesSEP is read only when the
    // area has no groups.
    bool hayControles = true;
    Proteger([&] {
        AbrirConexion();
        grupos = GruposSEP(cnConexion, sesion().intPlantel, intEspecialidad);
        if (grupos.isEmpty()) hayControles = HayControlesSEP(cnConexion, sesion().intPlantel);
    });
    // English has no manual entry of its own: its first group continues after
    // the campus's highest control number ("NUEVO GRUPO" alone), unless the
    // campus has none at all, when the first number must be typed.
    if (grupos.isEmpty() && (intEspecialidad != 2 || !hayControles)) {
        registrarinicio();
        return;
    }
    // Index 0 is always the new-group entry. An English campus with controls but no groups shows
    // that entry alone.
    cbgrupo->addItem(kNuevoGrupoSEP);
    cbgrupo->addItems(grupos);
    cbgrupo->setCurrentIndex(0);
}

void frmrptcreasep::registrarinicio() {
    // Manual entry is the computing and beauty way; English comes here only
    // when its campus has no control number to continue from.
    const bool campusSinControl = cbgrupo->count() == 0;
    // Callers clear the combo before coming here for a campus without controls, so an empty combo
    // marks that case; English with groups listed stays in combo mode.
    if (intEspecialidad == 2 && !campusSinControl) return;
    for (QWidget* w : {static_cast<QWidget*>(Label9), static_cast<QWidget*>(cbgrupo)}) {
        w->setEnabled(false);
        w->setVisible(false);
    }
    for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label6), static_cast<QWidget*>(txtcontrol),
                       static_cast<QWidget*>(txtgrupo)}) {
        w->setEnabled(true);
        w->setVisible(true);
    }
}

void frmrptcreasep::llenarddehorarios() {
    cbhorarios->clear();
    Proteger([&] {
        AbrirConexion();
        // Rows with bdno of 1 or less are left out, and the rest are listed by bdno.
        auto r = cnConexion.query(QStringLiteral("SELECT bdhora FROM horarios WHERE bdno > 1 ORDER BY bdno"));
        for (r.moveFirst(); !r.eof(); r.moveNext()) cbhorarios->addItem(r.text(QStringLiteral("bdhora")).trimmed());
    });
    if (cbhorarios->count() > 0) cbhorarios->setCurrentIndex(0);
}

// The end date always follows TerminoGrupoSEP from the start date.
void frmrptcreasep::fechaini_Change() { fechater->setDate(TerminoGrupoSEP(fechaini->date())); }

// Clears with signals blocked so UGrid_SelChange does not run; orden_ and the counter are
// therefore reset by hand.
void frmrptcreasep::limpiarSeleccion() {
    {
        QSignalBlocker b(UGrid);
        UGrid->clearSelection();
    }
    orden_.clear();
    lblsel->setText(QStringLiteral("0"));
}

// Index 0, the new-group entry, only clears the selection. The last group also opens manual entry,
// except for English, while the combo keeps that group chosen for SSCommand3_Click. For example,
// with four items, index 3 opens manual entry and selects that group's rows, while index 1 or 2
// only selects rows.
void frmrptcreasep::cbgrupo_Click() {
    bolRevisarSeleccion = true;
    limpiarSeleccion();
    const int i = cbgrupo->currentIndex();
    if (i > 0 && i == cbgrupo->count() - 1) registrarinicio();
    if (i > 0) selregistros();
}

void frmrptcreasep::selregistros() {
    // Cleared so that the group's own rows are selected without the SeleccionPermitidaSEP check.
    bolRevisarSeleccion = false;
    QList<LineaGrupoSEP> lineas;
    Proteger([&] {
        AbrirConexion();
        lineas = LineasGrupoSEP(cnConexion, sesion().intPlantel, intEspecialidad, cbgrupo->currentText());
    });
    if (!lineas.isEmpty()) {
        // Only the first line's dates and schedule are used.
        const LineaGrupoSEP& l = lineas.front();
        {
            // Blocked so that a stored end date is not replaced by one computed from the start
            // date.
            QSignalBlocker b(fechaini);
            if (l.inicio.isValid()) fechaini->setDate(l.inicio);
        }
        if (l.termino.isValid()) fechater->setDate(l.termino);
        if (l.elaboracion.isValid()) fechaela->setDate(l.elaboracion);
        const int h = cbhorarios->findText(l.horario.trimmed());
        if (h >= 0) cbhorarios->setCurrentIndex(h);
        else if (!l.horario.trimmed().isEmpty()) {
            cbhorarios->addItem(l.horario.trimmed());
            cbhorarios->setCurrentIndex(cbhorarios->count() - 1);
        }
    }
    seleccionarFilas(FilasDelGrupoSEP(pagadores_, lineas));
    bolRevisarSeleccion = true;
}

void frmrptcreasep::seleccionarFilas(const QList<int>& filas) {
    // Indexes outside the grid are skipped.
    for (int i : filas)
        if (i >= 0 && i < UGrid->topLevelItemCount()) UGrid->topLevelItem(i)->setSelected(true);
}

QList<int> frmrptcreasep::filasSeleccionadas() const {
    QList<int> out;
    // Rows are returned in the order they were chosen.
    for (QTreeWidgetItem* it : orden_) out << UGrid->indexOfTopLevelItem(it);
    return out;
}

void frmrptcreasep::UGrid_SelChange() {
    // Keep the order in which rows were chosen: the group's lines follow it.
    const QList<QTreeWidgetItem*> ahora = UGrid->selectedItems();
    // Rows no longer selected leave orden_ first, and the rest keep their order.
    orden_.erase(std::remove_if(orden_.begin(), orden_.end(), [&](QTreeWidgetItem* it) { return !ahora.contains(it); }),
                 orden_.end());
    // The selection model is the truth: an item's own flag lags behind while
    // the model's signal is still being delivered.
    for (int i = 0; i < UGrid->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = UGrid->topLevelItem(i);
        // Newly selected rows are appended in grid order, so several rows picked at once follow
        // the grid.
        if (ahora.contains(it) && !orden_.contains(it)) orden_ << it;
    }
    lblsel->setText(QString::number(orden_.size()));
    // Nothing is checked while bolRevisarSeleccion is false, that is, during selregistros and
    // reloads.
    if (orden_.isEmpty() || !bolRevisarSeleccion) return;
    QTreeWidgetItem* r = orden_.last();
    // Only the most recent pick is checked, using the new count, the row's group and the combo's
    // group.
    if (SeleccionPermitidaSEP(int(orden_.size()), r->text(cGrupo), cbgrupo->currentText())) return;
    // The refused row leaves the selection before the message, so the window
    // never shows it chosen.
    {
        QSignalBlocker b(UGrid);
        r->setSelected(false);
    }
    orden_.removeLast();
    lblsel->setText(QString::number(orden_.size()));
    ui::MsgBox(QStringLiteral("NO SELECCIONAR MAS DE 25 REGISTROS O ALUMNOS CON GRUPO ASIGNADO"), ui::Buttons::Ok,
               ui::Icon::None, kAvisoGrupos);
}

void frmrptcreasep::SSCommand3_Click() {
    const Sesion& s = sesion();
    // Permission is checked before the selection.
    if (!PuedeCrearGruposSEP(estacionActual())) {
        ui::MsgBox(kSinPermisoGruposSEP, ui::Buttons::Ok, ui::Icon::Exclamation, kAvisoGrupos);
        return;
    }
    if (orden_.isEmpty()) {
        ui::MsgBox(QStringLiteral("SELECCIONA POR LO MENOS UN ALUMNO PARA CREAR UN GRUPO"), ui::Buttons::Ok, ui::Icon::None,
                   kAvisoGrupos);
        return;
    }
    SolicitudGrupoSEP q;
    q.plantel = s.intPlantel;
    q.especialidad = intEspecialidad;
    q.hoy = s.datFechaActual;
    q.estacion = estacionActual();
    if (!modoManual()) {
        q.elegido = cbgrupo->currentText();
    } else {
        // For example, "12345678A0001" passes, while twelve characters or an empty group stop the
        // save.
        if (txtcontrol->text().trimmed().size() != 13 || txtgrupo->text().trimmed().isEmpty()) {
            ui::MsgBox(QStringLiteral("INTRODUCE CORRECTAMENTE EL NUMERO DE CONTROL Y EL GRUPO"), ui::Buttons::Ok,
                       ui::Icon::None, kAvisoGrupos);
            return;
        }
        q.manual = true;
        // The group the hidden list still shows is the one this entry may rewrite.
        if (cbgrupo->currentIndex() > 0) q.elegido = cbgrupo->currentText();
        q.control = txtcontrol->text();
        q.numeroGrupo = txtgrupo->text();
    }
    // Credentials go in the order the rows were picked.
    for (QTreeWidgetItem* it : orden_) q.credenciales << it->text(cCredencial);
    q.inicio = fechaini->date();
    q.termino = fechater->date();
    q.elaboracion = fechaela->date();
    q.horario = cbhorarios->currentText();

    ResultadoGrupoSEP r;
    if (!Proteger([&] {
            AbrirConexion();
            r = GrabarGrupoSEP(cnConexion, q);
        }))
        return;
    // A refusal shows the rule's error. A failure caught by Proteger returns before this point and
    // leaves the dialog as it is.
    if (!r.grabado) {
        ui::MsgBox(r.error, ui::Buttons::Ok, ui::Icon::Exclamation, kAvisoGrupos);
        // With no control number to continue from, the first one is typed.
        if (r.sinControl && !modoManual()) {
            // Clearing the combo first makes registrarinicio see a campus without controls, so
            // even English switches to manual entry.
            cbgrupo->clear();
            registrarinicio();
        }
        return;
    }
    // The documents open for the group number the save assigned; the dialog then closes with
    // accept.
    MostrarDocumentosSEP(s.intPlantel, strArea, r.numeracion.grupo, this, true);
    accept();
}

}  // namespace kelba::sep
