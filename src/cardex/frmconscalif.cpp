/*
 * A dialog that shows one computing student's cardex, lets the operator compose the printed cardex
 * and lets a supervisor correct one grade. Every change to the credential box clears everything
 * shown and rebuilds both grids. Enter runs Buscar, which reads all data through LeerCardex and
 * fills the labels and the module grid; grid row i always shows alumno_->calificaciones[i]. The
 * print grid has twenty rows, each starting with a catalogue name. Clicking a print row copies the
 * current module row into it, and double-clicking clears it. A double click on a grade cell
 * corrects that grade after a password and an input. When the correction is recorded, the
 * report-card panel can open and prints the row kept in corregida_.
 */
#include "cardex/frmconscalif.h"

#include "cardex/cardex_impreso.h"
#include "grades/boleta.h"
#include "grades/frmimpcali.h"
#include "platform/print/print.h"
#include "platform/ui/enrutar.h"
#include "platform/ui/ui.h"
#include "session/roles.h"
#include "session/sesion.h"
#include "widgets/credencial.h"
#include "widgets/foco.h"
#include "widgets/frmpassword.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace kelba::cardex {

namespace {

// The designed widths are in twips, and dividing by 15 gives pixels: a 3000-twip column becomes
// 200 pixels.
constexpr int kTwipsPorPixel = 15;
// The CALIF. column of the module grid, the only cell whose double click starts a correction.
constexpr int kColumnaCalificacion = 2;
// The key codes the title pickers answer.
constexpr int kFlechaArriba = 38;
// AlSoltarTecla translates Qt's arrow-key releases into these two values, and Titulo answers only
// to them.
constexpr int kFlechaAbajo = 40;

// A column caption, spaces included, with its designed width in twips.
struct Encabezado {
    QString titulo;
    int twips;
};
// The module grid: the headers as the window always showed them, and widths.
const Encabezado kModulos[] = {
    {QStringLiteral("    CLAVE"), 1000},
    {QStringLiteral("                          MODULO"), 3000},
    {QStringLiteral(" CALIF."), 700},
    {QStringLiteral("    FECHA INICIO"), 1500},
    {QStringLiteral(" FECHA TERMINO"), 1500},
    {QStringLiteral("                           PROFESOR"), 3500},
    {QStringLiteral("                CLASE"), 2000},
    {QStringLiteral("  IMPRESO"), 1000},
    {QStringLiteral("  HORARIO"), 1000},
    {QStringLiteral("                 CARRERA"), 2500},
};
// The print grid's eight columns, in the same order as the eight cells of each CardexImpreso row.
const Encabezado kImpresion[] = {
    {QStringLiteral("                        MODULO"), 3000},
    {QStringLiteral("                            PROFESOR"), 3500},
    {QStringLiteral("    FECHA INICIO"), 1500},
    {QStringLiteral(" FECHA FINALIZO"), 1500},
    {QStringLiteral(" SEMANAS"), 1000},
    {QStringLiteral(" HORARIO"), 1000},
    {QStringLiteral("    CAL."), 700},
    {QStringLiteral("      OBSERVACIONES"), 2000},
};
// Which module-grid column each print-grid column takes (-1: none).
constexpr int kCopiaDe[kColumnasCardex] = {1, 5, 3, 4, -1, 8, 2, -1};

// An invalid date shows as an empty cell rather than as text.
QString fecha(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
// A missing week shows as empty text.
QString semana(const std::optional<int>& s) { return s ? QString::number(*s) : QString(); }

// Clears all items and captions and then sizes the grid; the module grid gets 0 rows here, and
// MostrarAlumno later sets its row count.
void preparar(QTableWidget* g, const Encabezado* columnas, int n, int filas) {
    g->clear();
    g->setColumnCount(n);
    g->setRowCount(filas);
    QStringList titulos;
    for (int i = 0; i < n; ++i) titulos << columnas[i].titulo;
    g->setHorizontalHeaderLabels(titulos);
    // The designed width, never narrower than the header's own caption.
    const QFontMetrics fm(g->horizontalHeader()->font());
    // Each column takes the larger of its designed width and its trimmed caption plus two average
    // characters. For example, a 3000-twip MODULO column stays at 200 pixels unless its caption
    // needs more.
    for (int i = 0; i < n; ++i)
        g->setColumnWidth(i, std::max(columnas[i].twips / kTwipsPorPixel,
                                      fm.horizontalAdvance(columnas[i].titulo.trimmed()) + 2 * fm.averageCharWidth()));
}

QString celda(const QTableWidget* g, int fila, int columna) {
    const QTableWidgetItem* i = g->item(fila, columna);
    // A cell that never received an item reads as empty, so callers need no null test.
    return i ? i->text() : QString();
}
void escribir(QTableWidget* g, int fila, int columna, const QString& texto) {
    // Reuses an existing item; otherwise it creates one that the table owns, so any cell within
    // the grid's size can be written.
    if (QTableWidgetItem* i = g->item(fila, columna)) {
        i->setText(texto);
        return;
    }
    g->setItem(fila, columna, new QTableWidgetItem(texto));
}

// A read-only grid with single selection, no row numbers and rows six pixels taller than the font.
QTableWidget* rejilla(QWidget* padre, const char* nombre) {
    auto* g = control<QTableWidget>(padre, nombre);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->setWordWrap(false);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return g;
}

// Runs a handler when a key is released in a box (its KeyUp event).
class AlSoltarTecla : public QObject {
public:
    // The box is the filter's parent, so the filter is destroyed together with the box.
    AlSoltarTecla(QWidget* caja, std::function<void(int)> f) : QObject(caja), f_(std::move(f)) {
        caja->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyRelease) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Down) f_(kFlechaAbajo);
            else if (k == Qt::Key_Up) f_(kFlechaArriba);
        }
        // Always returns false, so the box still receives and handles every key itself.
        return false;
    }

private:
    std::function<void(int)> f_;
};

}  // namespace

// Titulo walks this list by a one-based position. The combos are filled from grades::TitulosFirma
// instead, so a title missing from a combo leaves it with no selection.
QStringList frmconscalif::TitulosPicker() {
    return {QStringLiteral("L.I."),   QStringLiteral("I.S.C."),  QStringLiteral("Ing."),    QStringLiteral("Prof."),
            QStringLiteral("Lic."),   QStringLiteral("P.A."),    QStringLiteral("T.A.A."),  QStringLiteral("Teacher"),
            QStringLiteral("L.L.E."), QStringLiteral("Maestro(a)")};
}

// Used only when a print row is cleared; the first names of the print rows come from the catalogue
// in modulosImpresion_.
QStringList frmconscalif::NombresFijosImpresion() {
    return {QStringLiteral("INTERNET BASICO"),   QStringLiteral("WINDOWS XP"),       QStringLiteral("WORD XP"),
            QStringLiteral("EXCEL XP"),          QStringLiteral("POWER POINT XP"),   QStringLiteral("COREL DRAW 10"),
            QStringLiteral("ACCESS XP"),         QStringLiteral("REDES WINDOWS"),    QStringLiteral("COI"),
            QStringLiteral("NOI"),               QStringLiteral("SAE"),              QStringLiteral("INTERNET AVANZADO"),
            QStringLiteral("BANCOS"),            QStringLiteral("AUTOCAD 2000"),     QStringLiteral("MACROMEDIA FLASH"),
            QStringLiteral("MANTO. Y ENSAMBLE"), QStringLiteral("ALGORITMOS COMP."), QStringLiteral("VISUAL FOXPRO 6.0"),
            QStringLiteral("VISUAL BASIC 6.0"),  QStringLiteral("JAVA")};
}

// Builds the named controls and the layouts and wires the events; Form_Load runs last because it
// fills controls that must already exist.
frmconscalif::frmconscalif(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Cardex y consulta de calificaciones"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QFont negrita = font();
    negrita.setBold(true);
    // A bold caption, named through control when a name is given, and unnamed for the captions of
    // the data block.
    const auto titulo = [&](const char* nombre, const QString& texto) {
        QLabel* l = nombre ? control<QLabel>(this, nombre, texto) : new QLabel(texto, this);
        l->setFont(negrita);
        return l;
    };
    // A sunken panel that holds a value, at least 140 pixels wide.
    const auto dato = [&](const char* nombre) {
        auto* l = control<QLabel>(this, nombre);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(140);
        return l;
    };

    Label1 = titulo("Label1", QStringLiteral("Credencial :"));
    Text1 = control<QLineEdit>(this, "Text1");
    MascaraCredencial(Text1);
    Text1->setFixedWidth(110);
    Label26 = titulo("Label26", QStringLiteral("Nombre   :"));
    Label2 = dato("Label2");
    Label2->setMinimumWidth(360);

    lblstatus = dato("lblstatus");
    lbldomicilio = dato("lbldomicilio");
    lbltelefono = dato("lbltelefono");
    lbltutor = dato("lbltutor");
    lblciudad = dato("lblciudad");
    lblcarrera = dato("lblcarrera");
    lblasesor = dato("lblasesor");
    lblprofesor = dato("lblprofesor");
    lblhorario = dato("lblhorario");
    lblfecini = dato("lblfecini");
    lblcoleg = dato("lblcoleg");
    lblsemini = dato("lblsemini");
    lblultsempag = dato("lblultsempag");
    lblsempag = dato("lblsempag");
    lblsemjus = dato("lblsemjus");
    lbldomicilio->setMinimumWidth(260);

    auto* cabeza = new QHBoxLayout;
    cabeza->addWidget(Label1);
    cabeza->addWidget(Text1);
    cabeza->addSpacing(16);
    cabeza->addWidget(Label26);
    cabeza->addWidget(Label2, 1);

    // Five rows of three captioned data labels.
    auto* datos = new QGridLayout;
    const struct {
        const char* caption;
        QLabel* label;
    } campos[] = {
        {"Status :", lblstatus},         {"Domicilio :", lbldomicilio},     {"Teléfono :", lbltelefono},
        {"Tutor      :", lbltutor},      {"Ciudad :", lblciudad},           {"Carrera :", lblcarrera},
        {"Asesor :", lblasesor},         {"Profesor  :", lblprofesor},      {"Horario :", lblhorario},
        {"Fecha Inicio :", lblfecini},   {"Colegiatura :", lblcoleg},       {"Sem. de Inicio :", lblsemini},
        {"Ult. Sem. Pagada :", lblultsempag}, {"Sem. Pagadas :", lblsempag}, {"Sem. Justificadas :", lblsemjus},
    };
    // Row i/3, caption at column (i%3)*2 and value beside it: i = 4 (Ciudad) goes to row 1, with
    // its caption in column 2 and its value in column 3.
    for (int i = 0; i < 15; ++i) {
        datos->addWidget(titulo(nullptr, QString::fromUtf8(campos[i].caption)), i / 3, (i % 3) * 2);
        datos->addWidget(campos[i].label, i / 3, (i % 3) * 2 + 1);
    }
    // Only the value columns stretch; the caption columns keep their natural width.
    for (int c : {1, 3, 5}) datos->setColumnStretch(c, 1);

    Label3 = titulo("Label3", QStringLiteral("Módulos:"));
    Label4 = control<QLabel>(this, "Label4", QStringLiteral("0"));
    Label5 = control<QLabel>(this, "Label5", QStringLiteral("0"));
    Label9 = titulo("Label9", QStringLiteral("Vista Previa de Módulos Cursados."));
    MSFlexGrid1 = rejilla(this, "MSFlexGrid1");
    MSFlexGrid1->setMinimumHeight(170);
    Label10 = titulo("Label10", QStringLiteral("Vista Para Impresión Hecha Por El Usuario."));
    MSFlexGrid2 = rejilla(this, "MSFlexGrid2");
    MSFlexGrid2->setMinimumHeight(200);
    Command5 = control<QPushButton>(this, "Command5", QStringLiteral("Imprimir Cardex"));

    auto* modulos = new QHBoxLayout;
    modulos->addWidget(Label9);
    modulos->addStretch();
    modulos->addWidget(Label3);
    modulos->addWidget(Label4);
    modulos->addSpacing(12);
    modulos->addWidget(Label5);
    auto* impresion = new QHBoxLayout;
    impresion->addWidget(Label10);
    impresion->addStretch();
    impresion->addWidget(Command5);

    // The report-card panel.
    panelBoleta = control<QWidget>(this, "panelBoleta");
    Label7 = control<QLabel>(panelBoleta, "Label7", QStringLiteral("Profesor"));
    Text5 = control<QComboBox>(panelBoleta, "Text5");
    label6 = control<QComboBox>(panelBoleta, "label6");
    label6->setEditable(true);
    label6->setMinimumWidth(240);
    Label8 = control<QLabel>(panelBoleta, "Label8", QStringLiteral("Director"));
    Text7 = control<QComboBox>(panelBoleta, "Text7");
    lbldirector = control<QLabel>(panelBoleta, "lbldirector");
    lbldirector->setMinimumWidth(240);
    Label11 = control<QLabel>(panelBoleta, "Label11");
    Label11->setMinimumWidth(200);
    Command4 = control<QPushButton>(panelBoleta, "Command4", QStringLiteral("Imprimir Boleta"));
    // Both title pickers hold the signature titles and start with no selection.
    for (QComboBox* c : {Text5, Text7}) {
        c->addItems(grades::TitulosFirma());
        c->setCurrentIndex(-1);
    }
    auto* panel = new QGridLayout(panelBoleta);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(Label7, 0, 0);
    panel->addWidget(Text5, 0, 1);
    panel->addWidget(label6, 0, 2);
    panel->addWidget(Label8, 1, 0);
    panel->addWidget(Text7, 1, 1);
    panel->addWidget(lbldirector, 1, 2);
    panel->addWidget(Label11, 0, 3);
    panel->addWidget(Command4, 1, 3);
    panel->setColumnStretch(2, 1);

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(cabeza);
    raiz->addLayout(datos);
    raiz->addLayout(modulos);
    raiz->addWidget(MSFlexGrid1, 1);
    raiz->addLayout(impresion);
    raiz->addWidget(MSFlexGrid2, 1);
    raiz->addWidget(panelBoleta);
    resize(1000, 660);

    EnrutarTeclas(Text1, [this](int& k) { Text1_KeyPress(k); });
    // A paste or a deletion changes the credential as a keystroke does.
    connect(Text1, &QLineEdit::textEdited, this, [this] {
        // Code 0 never equals 13, so a paste or deletion clears the window without running a
        // search.
        int k = 0;
        Text1_KeyPress(k);
    });
    AlRecibirFoco(Text1, [this] { Text1_GotFocus(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this] { MSFlexGrid1_DblClick(); });
    connect(MSFlexGrid2, &QTableWidget::cellClicked, this, [this] { MSFlexGrid2_Click(); });
    connect(MSFlexGrid2, &QTableWidget::cellDoubleClicked, this, [this] { MSFlexGrid2_DblClick(); });
    // Each filter is owned by its combo, so it needs no delete.
    new AlSoltarTecla(Text5, [this](int k) { Text5_KeyUp(k); });
    new AlSoltarTecla(Text7, [this](int k) { Text7_KeyUp(k); });

    Form_Load();
}

void frmconscalif::Form_Load() {
    // One batch returns three results: the director, the names of the campus staff in the
    // English-teacher post ordered by bdno, and the print-module names.
    Proteger([this] {
        ConexionDeTrabajo conexion;
        const qint32 plantel = sesion().intPlantel;
        const QList<db::StatementResult> r = cnConexion.batch({
            grades::SentenciaDirector(plantel),
            {QStringLiteral("SELECT bdnomb FROM personal WHERE bdplan = ? AND bdpues = ? ORDER BY bdno"),
             {plantel, rol::ValorColumna(rol::kMaestroIngles)}},
            SentenciaModulosImpresion(),
        });
        lbldirector->setText(grades::DirectorDe(r[0].rows).nombre);
        label6->clear();
        for (int i = 0; i < r[1].rows.recordCount(); ++i) label6->addItem(r[1].rows.value(i, 0).toString());
        // Clears the edit text so that no teacher is chosen until a student is shown.
        label6->setEditText(QString());
        // Must be set before PrepararRejillas below, which writes these names into column 0 of the
        // print grid.
        modulosImpresion_ = ModulosImpresionDe(r[2].rows);
    });
    // Starts with the report-card panel hidden and no corrected row.
    CerrarPanel();
    PrepararRejillas();
}

void frmconscalif::PrepararRejillas() {
    preparar(MSFlexGrid1, kModulos, std::size(kModulos), 0);
    // Every print row starts blank but for its catalogue name: nothing of the
    // student composed before stays to print.
    preparar(MSFlexGrid2, kImpresion, kColumnasCardex, kFilasImpresion);
    // value() returns an empty name past the list's end: with 12 catalogue names, rows 0..11 get
    // names and rows 12..19 start blank.
    for (int fila = 0; fila < kFilasImpresion; ++fila)
        for (int col = 0; col < kColumnasCardex; ++col)
            escribir(MSFlexGrid2, fila, col, col == 0 ? modulosImpresion_.value(fila) : QString());
}

void frmconscalif::LimpiarDatos() {
    // Dropping alumno_ makes the correction and the report card do nothing until another student
    // is shown.
    alumno_.reset();
    for (QLabel* l : {Label2, lblstatus, lbldomicilio, lbltelefono, lbltutor, lblciudad, lblcarrera, lblasesor,
                      lblprofesor, lblhorario, lblfecini, lblcoleg, lblsemini, lblultsempag, lblsempag, lblsemjus, Label11})
        l->clear();
    Label4->setText(QStringLiteral("0"));
}

void frmconscalif::CerrarPanel() {
    // With no corrected row, nombre, imprimir and Command4_Click all return at once.
    corregida_.reset();
    panelBoleta->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(Text5), static_cast<QWidget*>(Text7), static_cast<QWidget*>(Command4)})
        w->setEnabled(false);
}

void frmconscalif::AbrirPanel() {
    panelBoleta->setVisible(true);
    // Cardex printing stays off while the panel is open; Command4_Click and focus on the
    // credential box turn it back on.
    Command5->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(Text5), static_cast<QWidget*>(Text7), static_cast<QWidget*>(Command4)})
        w->setEnabled(true);
    Text5->setFocus();
}

void frmconscalif::Text1_KeyPress(int& KeyAscii) {
    // Whatever the key, the student shown goes: nothing of his stays to print
    // or correct under another credential.
    label6->setEditText(QString());
    CerrarPanel();
    Label5->setText(QStringLiteral("0"));
    LimpiarDatos();
    PrepararRejillas();
    // The search runs only on Enter, after the window has already been cleared.
    if (KeyAscii == 13) Proteger([this] { Buscar(); });
}

// Undoes the disabling done by AbrirPanel.
void frmconscalif::Text1_GotFocus() { Command5->setEnabled(true); }

void frmconscalif::Buscar() {
    ConsultaCardex q;
    {
        ConexionDeTrabajo conexion;
        q = LeerCardex(cnConexion, Text1->text());
    }
    // The catalogue names from this read replace those of Form_Load before the grids are rebuilt,
    // whether or not the credential is found.
    modulosImpresion_ = q.modulosImpresion;
    PrepararRejillas();
    if (!q.alumno) {
        ui::MsgBox(kSinCredencial, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Atención."));
        Text1->setFocus();
        return;
    }
    MostrarAlumno(*q.alumno);
    // A student without grades is still shown; the message is only a warning.
    if (q.alumno->calificaciones.isEmpty())
        ui::MsgBox(kSinCalificaciones, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Atención."));
}

void frmconscalif::MostrarAlumno(const AlumnoCardex& a) {
    alumno_ = a;
    Label2->setText(a.nombre);
    // The status label always reads ALTA, whatever the student's data.
    lblstatus->setText(QStringLiteral("ALTA"));
    lbldomicilio->setText(a.domicilio);
    lbltelefono->setText(a.telefono);
    lbltutor->setText(a.tutor);
    lblciudad->setText(a.ciudad);
    lblcarrera->setText(a.carrera);
    lblasesor->setText(a.asesor);
    lblprofesor->setText(a.profesor);
    // The computing teacher's name becomes the default text of the teacher signature.
    label6->setEditText(a.profesor);
    lblhorario->setText(a.horario);
    lblfecini->setText(fecha(a.fechaAlta));
    // The tuition is shown with a dollar sign and the "0,0.00" format, and stays empty when there
    // is none.
    lblcoleg->setText(a.colegiatura ? QStringLiteral("$") + formatoImporte(*a.colegiatura, QStringLiteral("0,0.00"))
                                    : QString());
    lblsemini->setText(semana(a.pagos.primeraSemana));
    lblultsempag->setText(semana(a.pagos.ultimaSemana));
    lblsempag->setText(QString::number(a.pagos.pagadas));
    lblsemjus->setText(QString::number(a.pagos.justificadas));

    // Row order must match calificaciones, because a correction uses the grid row as the index
    // into alumno_->calificaciones.
    MSFlexGrid1->setRowCount(a.calificaciones.size());
    for (int i = 0; i < a.calificaciones.size(); ++i) {
        const FilaCardex& f = a.calificaciones[i];
        // The ten texts follow the ten kModulos columns in order; IMPRESO is always ORIGINAL, and
        // CARRERA repeats the student's career.
        const QString textos[] = {QString::number(f.modulo),
                                  f.nombreModulo,
                                  f.calificacion ? f.calificacion->texto() : QString(),
                                  fecha(f.inicio),
                                  fecha(f.fin),
                                  f.nombreProfesor,
                                  f.clase,
                                  QStringLiteral("ORIGINAL"),
                                  f.nombreHorario,
                                  a.carrera};
        for (int c = 0; c < int(std::size(textos)); ++c) escribir(MSFlexGrid1, i, c, textos[c]);
    }
    Label4->setText(QString::number(a.calificaciones.size()));
    // The print grid copies the last row filled until the operator picks another.
    if (!a.calificaciones.isEmpty()) MSFlexGrid1->setCurrentCell(a.calificaciones.size() - 1, 0);
}

// ---- composing the print grid ---------------------------------------------------

void frmconscalif::MSFlexGrid2_Click() {
    // The destination is the clicked print row and the source is the module grid's current row;
    // with an empty module grid the source is -1 and nothing is copied.
    const int destino = MSFlexGrid2->currentRow();
    const int origen = MSFlexGrid1->currentRow();
    if (destino < 0 || origen < 0 || origen >= MSFlexGrid1->rowCount()) return;
    // Per kCopiaDe, print column 1 (teacher) takes module column 5; weeks and remarks are never
    // copied.
    for (int col = 0; col < kColumnasCardex; ++col)
        if (kCopiaDe[col] >= 0) escribir(MSFlexGrid2, destino, col, celda(MSFlexGrid1, origen, kCopiaDe[col]));
}

void frmconscalif::MSFlexGrid2_DblClick() {
    const int fila = MSFlexGrid2->currentRow();
    if (fila < 0 || fila >= kFilasImpresion) return;
    // The clicked row loses all eight cells, its name included.
    for (int col = 0; col < kColumnasCardex; ++col) escribir(MSFlexGrid2, fila, col, QString());
    // Every row takes its fixed name back, but a row the operator composed
    // keeps the name of the module whose grade it shows.
    const QStringList fijos = NombresFijosImpresion();
    for (int f = 0; f < kFilasImpresion; ++f) {
        bool compuesta = false;
        // A row counts as composed when any cell from column 1 on holds text. A row with a copied
        // teacher keeps its copied module name, while the cleared row gets fijos[f].
        for (int col = 1; col < kColumnasCardex && !compuesta; ++col) compuesta = !celda(MSFlexGrid2, f, col).isEmpty();
        if (!compuesta) escribir(MSFlexGrid2, f, 0, fijos.value(f));
    }
}

// ---- the correction ---------------------------------------------------------------

void frmconscalif::MSFlexGrid1_DblClick() {
    const int fila = MSFlexGrid1->currentRow();
    // Acts only on the grade column, only while a student is shown, and only for a row that exists
    // in calificaciones.
    if (MSFlexGrid1->currentColumn() != kColumnaCalificacion || !alumno_ || fila < 0 ||
        fila >= alumno_->calificaciones.size())
        return;
    // The row as it was shown: the update writes over exactly it.
    const FilaCardex mostrada = alumno_->calificaciones[fila];
    // Without the supervisor password nothing is asked or written.
    if (!widgets::PedirPasswordSupervisor(this)) return;
    // The prompt offers 0, which means nothing to do, so accepting the default changes nothing.
    const NuevaCalificacion n = LeerNuevaCalificacion(
        ui::InputBox(QStringLiteral("Inserta la nueva calificación."), QStringLiteral("Nueva calificación."),
                     QStringLiteral("0")));
    if (n.tipo == NuevaCalificacion::Termina) return;
    if (n.tipo == NuevaCalificacion::FueraDeRango) {
        ui::MsgBox(grades::kRangoCalificacion, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Atención"));
        return;
    }
    // r is set only when CorregirCalificacion returns; otherwise the window stays as it was.
    std::optional<ResultadoCorreccion> r;
    Proteger([&] {
        ConexionDeTrabajo conexion;
        r = CorregirCalificacion(cnConexion, alumno_->credencial, mostrada, n.calificacion);
    });
    if (!r) return;
    // For Duplicada or Cambiada nothing was written, and the shown row keeps its old grade.
    if (*r != ResultadoCorreccion::Grabada) {
        ui::MsgBox(*r == ResultadoCorreccion::Duplicada ? kCorreccionDuplicada : kCorreccionCambiada, ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("Atención"));
        return;
    }
    // The local copy takes the new grade, so a second correction of the same row compares against
    // the new value.
    alumno_->calificaciones[fila].calificacion = n.calificacion;
    escribir(MSFlexGrid1, fila, kColumnaCalificacion, n.calificacion.texto());
    MSFlexGrid1->setCurrentCell(fila, kColumnaCalificacion);
    // Remembers which row the report card must print.
    corregida_ = fila;
    if (ui::MsgBox(kImprimirBoletaCambio, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Imprimir")) ==
        ui::Answer::Yes)
        AbrirPanel();
}

// ---- the report card of the correction ------------------------------------------

void frmconscalif::Titulo(QComboBox* caja, int KeyCode) {
    // intTitulo is a one-based position shared by both pickers. Stepping down past the last title
    // wraps to 1 without selecting anything. With ten titles, 10 plus one Down gives 1 and leaves
    // the box unchanged, and the next Down selects I.S.C.
    const QStringList t = TitulosPicker();
    if (KeyCode == kFlechaAbajo) {
        ++intTitulo;
        if (intTitulo > int(t.size())) {
            intTitulo = 1;
            return;
        }
    } else if (KeyCode == kFlechaArriba) {
        --intTitulo;
        if (intTitulo < 1) {
            intTitulo = int(t.size());
            return;
        }
    } else {
        return;
    }
    // When the title is not among the combo's items, findText gives -1 and the selection clears.
    caja->setCurrentIndex(caja->findText(t.value(intTitulo - 1)));
}

void frmconscalif::Text5_KeyUp(int KeyCode) { Titulo(Text5, KeyCode); }
void frmconscalif::Text7_KeyUp(int KeyCode) { Titulo(Text7, KeyCode); }

void frmconscalif::nombre() {
    if (!alumno_ || !corregida_) return;
    const std::optional<Calificacion>& c = alumno_->calificaciones[*corregida_].calificacion;
    // The corrected grade in words; empty when the row has no grade.
    Label11->setText(c ? grades::gradeInWords(*c) : QString());
}

void frmconscalif::imprimir() {
    if (!alumno_ || !corregida_) return;
    // Credential, name and career come from the window's texts; schedule, module, grade and class
    // come from the corrected row.
    const FilaCardex& f = alumno_->calificaciones[*corregida_];
    grades::BoletaImpresa b;
    b.variante = grades::VarianteBoleta::Cardex;
    b.credencial = Text1->text();
    b.alumno = Label2->text();
    b.carrera = lblcarrera->text();
    b.horario = f.nombreHorario;
    b.fecha = sesion().datFechaActual;
    // The corrected row's own module, never one found again by its name.
    b.modulo = f.modulo;
    b.nombreModulo = f.nombreModulo;
    b.calificacion = f.calificacion.value_or(Calificacion());
    b.clase = f.clase;
    // Each signature is the chosen title plus a name: the teacher from the editable combo, the
    // director from the label.
    b.firmaProfesor = grades::Firma(Text5->currentText(), label6->currentText());
    b.firmaDirector = grades::Firma(Text7->currentText(), lbldirector->text());
    // A print failure is reported here and not rethrown, so Command4_Click still closes the panel.
    try {
        grades::ImprimirBoleta(b);
    } catch (const std::exception& e) {
        grades::AvisarBoletaNoImpresa(e);
    }
}

void frmconscalif::Command4_Click() {
    if (!alumno_ || !corregida_) return;
    nombre();
    imprimir();
    // The panel closes whether or not the card printed; the grade is recorded.
    Text1->setFocus();
    CerrarPanel();
    Command5->setEnabled(true);
    Label5->setText(QStringLiteral("0"));
}

// ---- the printed cardex -----------------------------------------------------------

void frmconscalif::Command5_Click() {
    // Only an empty credential box is refused; with an unknown credential the cleared labels and
    // the print grid still print.
    if (Text1->text().isEmpty()) {
        ui::MsgBox(kIngreseCredencial, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Atención"));
        Text1->setFocus();
        return;
    }
    impcardex();
}

void frmconscalif::impcardex() {
    // Built from the window's texts, not from alumno_, so the page shows exactly what is on
    // screen, the operator's composed rows included.
    CardexImpreso c;
    c.credencial = Text1->text();
    c.alumno = Label2->text();
    c.status = lblstatus->text();
    c.domicilio = lbldomicilio->text();
    c.ciudad = lblciudad->text();
    c.telefono = lbltelefono->text();
    c.tutor = lbltutor->text();
    c.asesor = lblasesor->text();
    c.carrera = lblcarrera->text();
    c.profesor = lblprofesor->text();
    c.horario = lblhorario->text();
    c.fechaInicio = lblfecini->text();
    c.semanaInicio = lblsemini->text();
    c.colegiatura = lblcoleg->text();
    c.ultimaSemanaPagada = lblultsempag->text();
    c.semanasPagadas = lblsempag->text();
    c.semanasJustificadas = lblsemjus->text();
    // All twenty rows with eight cells each, empty cells included.
    for (int fila = 0; fila < kFilasImpresion; ++fila) {
        QStringList celdas;
        for (int col = 0; col < kColumnasCardex; ++col) celdas << celda(MSFlexGrid2, fila, col);
        c.filas << celdas;
    }
    // PrinterNotReady is caught before std::exception, so only it gets the printer-not-ready
    // message; any other exception shows its own text.
    try {
        ConexionDeTrabajo conexion;
        ImprimirCardex(cnConexion, sesion().intPlantel, c);
        // The printout walks the print grid cell by cell and leaves it on the last one.
        MSFlexGrid2->setCurrentCell(kFilasImpresion - 1, kColumnasCardex - 1);
    } catch (const print::PrinterNotReady&) {
        ui::MsgBox(kImpresoraNoListaCardex, ui::Buttons::Ok);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("No se pudo imprimir el cardex: %1").arg(QString::fromUtf8(e.what())),
                   ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Atención"));
    }
}

}  // namespace kelba::cardex
