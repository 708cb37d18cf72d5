/*
 * A dialog that imports a computing or English grade workbook, shows its header and rows in a
 * read-only grid, and records it on Grabar. Import clears the screen and any earlier sheet, reads
 * the file into `hoja_` and displays it. Saving checks the station's import permission, then hands
 * a preparer to `GrabarLibroImportado`. That function asks for a yes/no confirmation and reports
 * the outcome. The header-label helper, the header layout and that save routine are also defined
 * here as free functions.
 */
#include "grades/frmcalifica.h"

#include "grades/importar_libro.h"
#include "platform/ui/ui.h"
#include "platform/workbook/workbook.h"
#include "session/estacion.h"
#include "session/sesion.h"
#include "widgets/excel.h"
#include "widgets/marquesina.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <iterator>

namespace kelba::grades {

namespace {

// The grid's columns: heading and width (pixels).
struct ColumnaLibro {
    // The UTF-8 heading text, converted with `fromUtf8` in Form_Load. Leading spaces shift the
    // text within its column.
    const char* titulo;
    int ancho;
};
// Entries follow the grid's column order, which is also the order of the cells placed by
// `Mostrar`: number, credential, student, nine grades, average and exam.
const ColumnaLibro kColumnasLibro[libro::kColumnas] = {
    {"NUM.", 40},  {"   CRED.", 80}, {"                    ALUMNO(S)", 220},
    {" C.1", 38},  {" C.2", 38},     {" C.3", 38},
    {" C.4", 38},  {" C.5", 38},     {" C.6", 38},
    {" C.7", 38},  {" C.8", 38},     {" C.9", 38},
    {"  PROM", 56}, {"        EXAMEN", 130}};

// The type selector colours only the dialog itself, not its labels, buttons or grid.
const QString kFondo = QStringLiteral("QDialog { background: rgb(203, 216, 220); }");

}  // namespace

frmcalifica::frmcalifica(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Calificaciones Computación o Ingles"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(kFondo);

    QFont negrita = font();
    negrita.setBold(true);
    const auto etiqueta = [&](const char* nombre, const QString& texto) {
        auto* l = control<QLabel>(this, nombre, texto);
        l->setFont(negrita);
        return l;
    };
    // Every header value goes through `ValorCabeceraLibro`. The professor and module values then
    // get wider minimums than its 90 pixels.
    const auto valor = [&](const char* nombre) { return ValorCabeceraLibro(this, nombre); };

    PVMarquee1 = control<Marquesina>(this, "PVMarquee1");
    PVMarquee1->setTexto(QStringLiteral("IMPORTAR CALIFICACIONES COMPUTACION O INGLES"));
    Label1 = etiqueta("Label1", QStringLiteral("Profesor:"));
    lblProfesor = valor("lblProfesor");
    lblProfesor->setMinimumWidth(190);
    Label3 = etiqueta("Label3", QStringLiteral("Módulo  :"));
    lblmodulo = valor("lblmodulo");
    lblmodulo->setMinimumWidth(280);
    Label2 = etiqueta("Label2", QStringLiteral("Fecha de Entrega:"));
    lblfecentrega = valor("lblfecentrega");
    Label4 = etiqueta("Label4", QStringLiteral("Horario  :"));
    lblHorario = valor("lblHorario");
    Label6 = etiqueta("Label6", QStringLiteral("Fecha de Inicio:"));
    lblfecini = valor("lblfecini");
    Label5 = etiqueta("Label5", QStringLiteral("Duración:"));
    lblduracion = valor("lblduracion");
    lblduracion->setAlignment(Qt::AlignCenter);
    lblduracion->setMinimumWidth(30);
    Label8 = control<QLabel>(this, "Label8", QStringLiteral("Semana(s)"));
    Label7 = etiqueta("Label7", QStringLiteral("Fecha Termino :"));
    lblfecfin = valor("lblfecfin");

    MSFlexGrid1 = control<QTableWidget>(this, "MSFlexGrid1");
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->verticalHeader()->setVisible(false);
    // Sum of the column widths: 40 + 80 + 220 + 9×38 + 56 + 130 = 868. The extra 24 pixels give a
    // minimum grid width of 892.
    int anchoRejilla = 0;
    for (const ColumnaLibro& c : kColumnasLibro) anchoRejilla += c.ancho;
    MSFlexGrid1->setMinimumSize(anchoRejilla + 24, 230);

    Command1 = control<QPushButton>(this, "Command1", QStringLiteral("&IMPORTAR"));
    Command3 = control<QPushButton>(this, "Command3", QStringLiteral("&Grabar"));
    for (QPushButton* b : {Command1, Command3}) {
        b->setFont(negrita);
        b->setMinimumWidth(81);
    }

    // Aggregate initialisation, so this list must follow `CabeceraLibro`'s field order. Each title
    // precedes its value, and `Label8` sits in the weeks slot.
    QGridLayout* cabecera = DisponerCabeceraLibro({Label1, lblProfesor, Label3, lblmodulo, Label2, lblfecentrega, Label4,
                                                   lblHorario, Label6, lblfecini, Label5, lblduracion, Label8, Label7,
                                                   lblfecfin});
    auto* botones = new QHBoxLayout;
    botones->addWidget(Command1);
    botones->addWidget(Command3);
    botones->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addWidget(PVMarquee1);
    v->addLayout(cabecera);
    v->addWidget(MSFlexGrid1, 1);
    v->addLayout(botones);
    setFixedSize(sizeHint().expandedTo(QSize(770, 425)));

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    Form_Load();
}

// `inicia` must run first: header items and widths are set per column and need the 14 columns to
// exist.
void frmcalifica::Form_Load() {
    inicia();
    for (int c = 0; c < libro::kColumnas; ++c) {
        MSFlexGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kColumnasLibro[c].titulo)));
        MSFlexGrid1->setColumnWidth(c, kColumnasLibro[c].ancho);
    }
}

// Fixes the column count and starts the grid with no rows.
void frmcalifica::inicia() {
    MSFlexGrid1->setColumnCount(libro::kColumnas);
    MSFlexGrid1->setRowCount(0);
}

// ---------------------------------------------------------------- import

void frmcalifica::Command1_Click() {
    // The file dialog opens in the documents folder. Cancelling returns an empty name, and the
    // import already shown is kept.
    const QString archivo = ui::service().openFileName(windowTitle(), CarpetaDocumentos(), kFiltroLibros);
    if (archivo.isEmpty()) return;
    // Nothing of an earlier workbook stays to be saved with this one's header.
    Limpiar();
    // The busy pointer lives inside the try block, so it is gone before either error box appears.
    // `workbook::Error` is caught first so its own text is shown. After a failure `hoja_` stays
    // empty, as `Limpiar` left it.
    try {
        ui::BusyPointer espera;
        hoja_ = LeerLibroCalificaciones(archivo);
    } catch (const workbook::Error& e) {
        ui::MsgBox(e.text(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
        return;
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
        return;
    }
    // Reached only when the read returned, so `hoja_` holds a value.
    Mostrar(*hoja_);
}

// Resets the sheet, the header labels and every grid row.
void frmcalifica::Limpiar() {
    hoja_.reset();
    for (QLabel* l : {lblProfesor, lblmodulo, lblfecentrega, lblHorario, lblduracion, lblfecini, lblfecfin}) l->clear();
    MSFlexGrid1->clearContents();
    MSFlexGrid1->setRowCount(0);
}

void frmcalifica::Mostrar(const HojaCalificaciones& h) {
    lblProfesor->setText(h.profesor);
    lblmodulo->setText(h.modulo);
    lblfecentrega->setText(h.fechaEntrega);
    lblHorario->setText(h.horario);
    lblduracion->setText(h.duracion);
    lblfecini->setText(h.fechaInicio);
    lblfecfin->setText(h.fechaFin);
    // The grid gets one row per sheet row. Cells past `libro::kColumnas` are dropped, and short
    // rows leave their trailing cells without items.
    MSFlexGrid1->setRowCount(h.filas.size());
    for (int r = 0; r < h.filas.size(); ++r) {
        const QStringList& celdas = h.filas[r].celdas;
        for (int c = 0; c < celdas.size() && c < libro::kColumnas; ++c)
            MSFlexGrid1->setItem(r, c, new QTableWidgetItem(celdas[c]));
    }
}

// ---------------------------------------------------------------- save

void frmcalifica::Command3_Click() { Grabar(); }

// The permission is checked for the current station before anything is read or written.
void frmcalifica::Grabar() {
    if (!PuedeImportarCalificaciones(estacionActual())) {
        ui::MsgBox(kSinPermisoImportar, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Permiso denegado"));
        return;
    }
    // Before any import the header is empty: the lookups refuse it.
    const HojaCalificaciones hoja = hoja_.value_or(HojaCalificaciones{});
    // The lambda captures `hoja` by reference. That works because `GrabarLibroImportado` calls the
    // preparer before it returns.
    GrabarLibroImportado([&hoja](const Estacion& op) { return PrepararImportacion(cnConexion, hoja, op); });
}

// A blue value label with a 90-pixel minimum width, created with the given object name.
QLabel* ValorCabeceraLibro(QWidget* ventana, const char* nombre) {
    auto* l = control<QLabel>(ventana, nombre);
    l->setStyleSheet(QStringLiteral("color: blue;"));
    l->setMinimumWidth(90);
    return l;
}

// Row 0 holds the professor, then the module spanning columns 3–6. Row 1 holds the delivery date,
// the schedule across columns 3–4, and the start date. Row 2 holds the duration with "weeks" in a
// nested row, and the end date. Column 6 takes all extra width.
QGridLayout* DisponerCabeceraLibro(const CabeceraLibro& c) {
    auto* cabecera = new QGridLayout;
    cabecera->addWidget(c.tituloProfesor, 0, 0);
    cabecera->addWidget(c.profesor, 0, 1);
    cabecera->addWidget(c.tituloModulo, 0, 2);
    cabecera->addWidget(c.modulo, 0, 3, 1, 4);
    cabecera->addWidget(c.tituloEntrega, 1, 0);
    cabecera->addWidget(c.fecentrega, 1, 1);
    cabecera->addWidget(c.tituloHorario, 1, 2);
    cabecera->addWidget(c.horario, 1, 3, 1, 2);
    cabecera->addWidget(c.tituloInicio, 1, 5);
    cabecera->addWidget(c.fecini, 1, 6);
    auto* duracion = new QHBoxLayout;
    duracion->addWidget(c.duracion);
    duracion->addWidget(c.semanas);
    duracion->addStretch();
    cabecera->addWidget(c.tituloDuracion, 2, 2);
    cabecera->addLayout(duracion, 2, 3, 1, 2);
    cabecera->addWidget(c.tituloTermino, 2, 5);
    cabecera->addWidget(c.fecfin, 2, 6);
    cabecera->setColumnStretch(6, 1);
    return cabecera;
}

// The station is read once, outside the try block. Inside it, the connection stays open across
// both preparation and saving. The confirmation runs as a callback from `GrabarImportacion`. A
// declined save (`NoConfirmadas`) shows nothing. `ImportacionRechazada` is caught first so that
// its own text and title are shown instead of the generic save error.
void GrabarLibroImportado(const std::function<ImportacionPreparada(const Estacion&)>& preparar) {
    // Who records the rows; a teacher's name several staff share is the station's campus's first.
    const Estacion op = estacionActual();
    try {
        ConexionDeTrabajo conexion;
        const ImportacionPreparada p = preparar(op);
        const Grabado g = GrabarImportacion(cnConexion, p, [] {
            return ui::MsgBox(kDeseaGuardar, ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("Grabar")) ==
                   ui::Answer::Yes;
        });
        switch (g) {
        case Grabado::Grabadas:
            ui::MsgBox(kSeGrabaron, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("KELBA INTEGRAL"));
            break;
        case Grabado::NoConfirmadas: break;
        case Grabado::YaRegistradas:
            ui::MsgBox(kYaRegistradas, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Verificar"));
            break;
        }
    } catch (const ImportacionRechazada& e) {
        ui::MsgBox(e.texto(), ui::Buttons::Ok, ui::Icon::Critical, e.titulo());
    } catch (const std::exception& e) {
        ui::MsgBox(MensajeNoSeGrabaron(QString::fromUtf8(e.what())), ui::Buttons::Ok, ui::Icon::Critical,
                   kTituloErrorGuardar);
    }
}

}  // namespace kelba::grades
