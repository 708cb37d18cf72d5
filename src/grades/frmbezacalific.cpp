/*
 * Reads a beauty grade workbook into the window and passes it to the shared save step. Importar
 * clears the previous sheet and reads the chosen file into `hoja_`. It shows the header's names,
 * with their numbers in the tooltips, and one grid row per student. Grabar checks permission, then
 * hands `hoja_` to GrabarLibroImportado, which builds the import through
 * PrepararImportacionBelleza. The grid cannot be edited, and what is saved is `hoja_`, not the
 * grid's cells.
 */
#include "grades/frmbezacalific.h"

#include "grades/frmcalifica.h"
#include "grades/importar_libro.h"
#include "platform/ui/ui.h"
#include "platform/workbook/workbook.h"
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

namespace kelba::grades {

namespace {

// The grid's headings, A to S of the workbook, and their widths (pixels).
QStringList titulosRejilla() {
    // There are 3 fixed headings, 14 class headings (C.1 to C.14) and 2 final ones, 19 in all,
    // matching columns A to S. The leading spaces pad the heading text.
    QStringList t{QStringLiteral("NUM."), QStringLiteral("   CRED."), QStringLiteral("                    ALUMNO(S)")};
    for (int i = 1; i <= 14; ++i) t << QStringLiteral(" C.%1").arg(i);
    t << QStringLiteral("  PROM") << QStringLiteral("        EXAMEN");
    return t;
}
// The grade and class columns are found through the workbook constants minus one, because grid
// columns count from zero. Every column not named here is 38 pixels wide.
int anchoColumna(int c) {
    if (c == 0) return 40;
    if (c == 1) return 80;
    if (c == 2) return 220;
    if (c == libro::belleza::kColumnaCalificacion - 1) return 56;
    if (c == libro::belleza::kColumnaClase - 1) return 130;
    return 38;
}

}  // namespace

frmBezacalific::frmBezacalific(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Calificaciones de Belleza"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog { background: rgb(203, 216, 220); }"));

    QFont negrita = font();
    negrita.setBold(true);
    const auto etiqueta = [&](const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setFont(negrita);
        return l;
    };
    const auto valor = [&](const char* nombre) { return ValorCabeceraLibro(this, nombre); };

    PVMarquee1 = control<Marquesina>(this, "PVMarquee1");
    PVMarquee1->setTexto(QStringLiteral("IMPORTAR CALIFICACIONES DE BELLEZA..."));
    lblprofesor = valor("lblprofesor");
    lblprofesor->setMinimumWidth(220);
    lblfecentrega = valor("lblfecentrega");
    lblmodulo = valor("lblmodulo");
    lblmodulo->setMinimumWidth(280);
    lblhorario = valor("lblhorario");
    lblduracion = valor("lblduracion");
    lblduracion->setMinimumWidth(30);
    lblduracion->setAlignment(Qt::AlignCenter);
    lblfecini = valor("lblfecini");
    lblfecfin = valor("lblfecfin");

    mfgCalificaciones = control<QTableWidget>(this, "mfgCalificaciones");
    mfgCalificaciones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mfgCalificaciones->verticalHeader()->setVisible(false);
    int ancho = 0;
    // The grid asks for the sum of all column widths plus 24, capped at 980 so it fits the
    // dialog's 1000-pixel width; wider sheets scroll.
    for (int c = 0; c < libro::belleza::kColumnas; ++c) ancho += anchoColumna(c);
    mfgCalificaciones->setMinimumSize(qMin(ancho + 24, 980), 260);

    cmbImportar = control<QPushButton>(this, "cmbImportar", QStringLiteral("&IMPORTAR"));
    cmbGuardar = control<QPushButton>(this, "cmbGuardar", QStringLiteral("&Grabar"));
    cmbSalir = control<QPushButton>(this, "cmbSalir", QStringLiteral("&Salir..."));
    for (QPushButton* b : {cmbImportar, cmbGuardar, cmbSalir}) {
        b->setFont(negrita);
        b->setMinimumWidth(81);
    }

    QGridLayout* cabecera = DisponerCabeceraLibro(
        {etiqueta(QStringLiteral("Profesor:")), lblprofesor, etiqueta(QStringLiteral("Módulo  :")), lblmodulo,
         etiqueta(QStringLiteral("Fecha de Entrega:")), lblfecentrega, etiqueta(QStringLiteral("Horario  :")), lblhorario,
         etiqueta(QStringLiteral("Fecha de Inicio:")), lblfecini, etiqueta(QStringLiteral("Duración:")), lblduracion,
         new QLabel(QStringLiteral("Semana(s)"), this), etiqueta(QStringLiteral("Fecha Termino :")), lblfecfin});
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmbImportar);
    botones->addWidget(cmbGuardar);
    botones->addStretch();
    botones->addWidget(cmbSalir);
    auto* v = new QVBoxLayout(this);
    v->addWidget(PVMarquee1);
    v->addLayout(cabecera);
    v->addWidget(mfgCalificaciones, 1);
    v->addLayout(botones);
    setFixedSize(sizeHint().expandedTo(QSize(1000, 460)));

    connect(cmbImportar, &QPushButton::clicked, this, [this] { cmbImportar_Click(); });
    connect(cmbGuardar, &QPushButton::clicked, this, [this] { cmbGuardar_Click(); });
    connect(cmbSalir, &QPushButton::clicked, this, [this] { close(); });

    // This runs last so the grid already exists when its headers are written.
    Form_Load();
}

void frmBezacalific::Form_Load() {
    inicia();
    const QStringList titulos = titulosRejilla();
    for (int c = 0; c < libro::belleza::kColumnas; ++c) {
        mfgCalificaciones->setHorizontalHeaderItem(c, new QTableWidgetItem(titulos[c]));
        mfgCalificaciones->setColumnWidth(c, anchoColumna(c));
    }
}

void frmBezacalific::inicia() {
    // The column count is set first, and Form_Load's header loop then writes into these columns.
    mfgCalificaciones->setColumnCount(libro::belleza::kColumnas);
    mfgCalificaciones->setRowCount(0);
}

void frmBezacalific::cmbImportar_Click() {
    // A cancelled file dialog returns an empty name, which leaves the previous sheet and grid as
    // they were.
    const QString archivo = ui::service().openFileName(windowTitle(), CarpetaDocumentos(), kFiltroLibros);
    if (archivo.isEmpty()) return;
    // Nothing of an earlier workbook stays to be saved with this one's header.
    Limpiar();
    // Grabar is locked during the read and unlocked afterwards whether or not the read worked.
    // After a failed read `hoja_` stays empty, because Limpiar has just reset it.
    cmbGuardar->setEnabled(false);
    try {
        ui::BusyPointer espera;
        hoja_ = LeerLibroCalificacionesBelleza(archivo);
    } catch (const workbook::Error& e) {
        ui::MsgBox(e.text(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
    }
    cmbGuardar->setEnabled(true);
    // The sheet is shown only when the read produced one.
    if (hoja_) Mostrar(*hoja_);
}

void frmBezacalific::Limpiar() {
    hoja_.reset();
    for (QLabel* l : {lblprofesor, lblfecentrega, lblmodulo, lblhorario, lblduracion, lblfecini, lblfecfin}) {
        l->clear();
        l->setToolTip(QString());
    }
    mfgCalificaciones->clearContents();
    mfgCalificaciones->setRowCount(0);
}

void frmBezacalific::Mostrar(const HojaCalificacionesBelleza& h) {
    lblprofesor->setText(h.nombreProfesor);
    lblprofesor->setToolTip(h.profesor);
    lblmodulo->setText(h.nombreModulo);
    lblmodulo->setToolTip(h.modulo);
    lblhorario->setText(h.nombreHorario);
    lblhorario->setToolTip(h.horario);
    lblfecentrega->setText(h.fechaEntrega);
    lblduracion->setText(h.duracion);
    lblfecini->setText(h.fechaInicio);
    lblfecfin->setText(h.fechaFin);
    mfgCalificaciones->setRowCount(h.filas.size());
    for (int r = 0; r < h.filas.size(); ++r) {
        const QStringList& celdas = h.filas[r].celdas;
        // Cells beyond the grid's column count are dropped, and a row with fewer cells leaves the
        // rest of its columns empty.
        for (int c = 0; c < celdas.size() && c < libro::belleza::kColumnas; ++c)
            mfgCalificaciones->setItem(r, c, new QTableWidgetItem(celdas[c]));
    }
}

void frmBezacalific::cmbGuardar_Click() {
    // Permission is checked before the sheet is looked at.
    if (!PuedeImportarCalificacionesBelleza(estacionActual())) {
        ui::MsgBox(kSinPermisoImportar, ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Permiso denegado"));
        return;
    }
    // Before any import the header is empty: its missing numbers refuse it.
    const HojaCalificacionesBelleza hoja = hoja_.value_or(HojaCalificacionesBelleza{});
    // The lambda gets the operator's station from GrabarLibroImportado. It builds the import from
    // the local copy, which stays alive for the length of the call.
    GrabarLibroImportado(
        [&hoja](const Estacion& op) { return PrepararImportacionBelleza(cnConexion, hoja, op); });
}

}  // namespace kelba::grades
