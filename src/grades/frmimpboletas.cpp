/*
 * Runs the window that prints the report cards of a whole computing group. The constructor lays
 * out the three group lists, the start-date picker, the grid, the footer and the signature block,
 * then calls Form_Load, which fills the lists and reads the director once. Buscar reads the
 * group's grades for the chosen keys and date into filas_, fills the grid and is the only step
 * that enables printing. Imprimir works from filas_, tituloProfesor_, modulo_ and director_ as
 * Buscar left them. Printing is disabled again whenever a list gains focus or changes, so a
 * changed choice needs a new search before it prints.
 */
#include "grades/frmimpboletas.h"

#include "grades/boleta.h"
#include "grades/ventana_listas_grupo.h"
#include "platform/print/print.h"
#include "platform/ui/ui.h"
#include "session/sesion.h"
#include "widgets/foco.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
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

// The grid's columns: heading and width.
struct ColumnaBoletas {
    const char* titulo;
    int ancho;
};
// Buscar lays the grid out in this order, one column per entry; the widths add up to
// 80+250+90+90+90+120 = 720 pixels.
const ColumnaBoletas kColumnasBoletas[] = {{"     Cred.", 80},   {"                       Alumno(a)", 250},
                             {" Calificación", 90}, {" Fec. Inicio", 90},
                             {" Fec. Final", 90},   {"          Clase", 120}};

// The day the picker shows when the window opens.
const QDate kInicioModulo(2004, 9, 27);

}  // namespace

// fila counts from 1, because Imprimir passes its row index plus one; total is the number of rows
// listed, including those with no grade.
QString PreguntaImprimir(int fila, int total) {
    return QStringLiteral("¿ Imprimir %1 de %2 ?").arg(fila).arg(total);
}

frmimpboletas::frmimpboletas(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Impresión por Grupos"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QFont negrita = font();
    negrita.setBold(true);
    // Labels are bold by default; the ones that start empty and are filled later (the count and
    // the signature names) pass false and stay regular.
    const auto etiqueta = [&](const char* nombre, const QString& texto, bool bold = true) {
        auto* l = control<QLabel>(this, nombre, texto);
        if (bold) l->setFont(negrita);
        return l;
    };
    Label1 = etiqueta("Label1", QStringLiteral("Profesor"));
    profesores = control<QComboBox>(this, "profesores");
    profesores->setMinimumWidth(190);
    Label2 = etiqueta("Label2", QStringLiteral("Horario"));
    horarios = control<QComboBox>(this, "horarios");
    horarios->setMinimumWidth(150);
    Label3 = etiqueta("Label3", QStringLiteral("Módulo"));
    modulos = control<QComboBox>(this, "modulos");
    modulos->setMinimumWidth(190);
    Label9 = etiqueta("Label9", QStringLiteral("Inicio Módulo:"));
    DTPicker1 = control<QDateEdit>(this, "DTPicker1");
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPicker1->setDate(kInicioModulo);
    // Widens the picker beyond its size hint by the width of two digits.
    DTPicker1->setMinimumWidth(DTPicker1->sizeHint().width() + DTPicker1->fontMetrics().horizontalAdvance(QStringLiteral("00")));

    MSFlexGrid1 = control<QTableWidget>(this, "MSFlexGrid1");
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->verticalHeader()->setVisible(false);
    int anchoRejilla = 0;
    for (const ColumnaBoletas& c : kColumnasBoletas) anchoRejilla += c.ancho;
    // The grid's minimum width is the columns' 720 pixels plus 24, for example 744.
    MSFlexGrid1->setMinimumSize(anchoRejilla + 24, 260);

    Label4 = etiqueta("Label4", QStringLiteral("Total de Registros :"));
    lbltotreg = etiqueta("lbltotreg", QString(), false);
    btnbuscar = control<QPushButton>(this, "btnbuscar", QStringLiteral("&Buscar"));
    btnimprime = control<QPushButton>(this, "btnimprime", QStringLiteral("&Imprimir"));
    btnimprime->setFont(negrita);
    btnbuscar->setFont(negrita);

    Label10 = etiqueta("Label10", QString(), false);
    Label5 = etiqueta("Label5", QString(), false);
    Label7 = etiqueta("Label7", QStringLiteral("Profesor"));
    Label11 = etiqueta("Label11", QString(), false);
    Label6 = etiqueta("Label6", QString(), false);
    Label8 = etiqueta("Label8", QStringLiteral("Director"));
    const auto raya = [this] {
        auto* f = new QFrame(this);
        f->setFrameShape(QFrame::HLine);
        return f;
    };

    auto* g = new QGridLayout;
    g->addWidget(Label1, 0, 0);
    g->addWidget(Label2, 0, 1);
    g->addWidget(Label3, 0, 2);
    g->addWidget(Label9, 0, 3);
    g->addWidget(profesores, 1, 0);
    g->addWidget(horarios, 1, 1);
    g->addWidget(modulos, 1, 2);
    g->addWidget(DTPicker1, 1, 3);
    auto* pie = new QHBoxLayout;
    pie->addWidget(Label4);
    pie->addWidget(lbltotreg);
    pie->addStretch();
    pie->addWidget(btnbuscar);
    pie->addWidget(btnimprime);
    auto* firmas = new QGridLayout;
    auto* tituloNombreP = new QHBoxLayout;
    tituloNombreP->setSpacing(8);
    tituloNombreP->addWidget(Label10);
    tituloNombreP->addWidget(Label5, 1);
    auto* tituloNombreD = new QHBoxLayout;
    tituloNombreD->setSpacing(8);
    tituloNombreD->addWidget(Label11);
    tituloNombreD->addWidget(Label6, 1);
    firmas->addLayout(tituloNombreP, 0, 0);
    firmas->addWidget(raya(), 1, 0);
    firmas->addWidget(Label7, 2, 0, Qt::AlignHCenter);
    firmas->addLayout(tituloNombreD, 0, 1);
    firmas->addWidget(raya(), 1, 1);
    firmas->addWidget(Label8, 2, 1, Qt::AlignHCenter);
    firmas->setHorizontalSpacing(40);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(MSFlexGrid1, 1);
    v->addLayout(pie);
    v->addLayout(firmas);
    // The window is fixed at its layout's size hint, grown to at least 670 by 419 pixels when the
    // hint is smaller.
    setFixedSize(sizeHint().expandedTo(QSize(670, 419)));

    // Tab order: the three lists, Search, the grid, Print, and the date picker last.
    setTabOrder(profesores, horarios);
    setTabOrder(horarios, modulos);
    setTabOrder(modulos, btnbuscar);
    setTabOrder(btnbuscar, MSFlexGrid1);
    setTabOrder(MSFlexGrid1, btnimprime);
    setTabOrder(btnimprime, DTPicker1);

    // A search listed one group: another choice must be searched again
    // before its cards can print.
    for (QComboBox* c : {profesores, horarios, modulos}) {
        AlRecibirFoco(c, [this] { btnimprime->setEnabled(false); });
        connect(c, &QComboBox::currentIndexChanged, this, [this] { btnimprime->setEnabled(false); });
    }
    connect(btnbuscar, &QPushButton::clicked, this, [this] { btnbuscar_Click(); });
    connect(btnimprime, &QPushButton::clicked, this, [this] { btnimprime_Click(); });

    // Runs last, because Form_Load fills lists and disables a button that must already exist.
    Form_Load();
}

// Form_Load disables Print and empties the grid before loading, so the window opens with nothing
// to print.
void frmimpboletas::Form_Load() {
    btnimprime->setEnabled(false);
    LimpiarRejilla();
    Proteger([this] {
        ConexionDeTrabajo conexion;
        const qint32 plantel = sesion().intPlantel;
        // Lists active teachers only and stores the campus director in director_, which every
        // later search and card reuses without reading it again.
        const ListasGrupo l =
            LeerListasGrupo(cnConexion, Programa::Computacion, plantel, ProfesoresListados::Activos, &director_);
        LlenarListaGrupo(profesores, l.profesores);
        LlenarListaGrupo(horarios, l.horarios);
        LlenarListaGrupo(modulos, l.modulos);
    });
    profesores->setFocus();
}

// clear() drops items and headers; zero rows and columns leave an empty grid, and Buscar sets the
// columns again.
void frmimpboletas::LimpiarRejilla() {
    MSFlexGrid1->clear();
    MSFlexGrid1->setRowCount(0);
    MSFlexGrid1->setColumnCount(0);
}

// ---------------------------------------------------------------- search

void frmimpboletas::btnbuscar_Click() { Proteger([this] { Buscar(); }); }

// Buscar clears the grid, filas_ and Print first, so a search that fails, finds nothing or throws
// leaves nothing to print.
void frmimpboletas::Buscar() {
    LimpiarRejilla();
    filas_.clear();
    btnimprime->setEnabled(false);
    const std::optional<qint32> profesor = ClaveElegida(profesores);
    const std::optional<qint32> horario = ClaveElegida(horarios);
    const std::optional<qint32> modulo = ClaveElegida(modulos);
    // A list with no chosen key fails the search before any query; the count shows 0.
    if (!profesor || !horario || !modulo) {
        lbltotreg->setText(QStringLiteral("0"));
        ui::MsgBox(kFaltanDatosGrupo, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
        profesores->setFocus();
        return;
    }
    GrupoCalificaciones g;
    {
        ConexionDeTrabajo conexion;
        g = ListarGrupo(cnConexion, TablaCalificaciones::computacion(), *profesor, *horario, *modulo,
                        FiltroInicio(DTPicker1->date()));
    }
    // The teacher's title, the module and both signatures are set before the empty check, so they
    // show even when no student is found.
    tituloProfesor_ = g.tituloProfesor;
    modulo_ = *modulo;
    Label10->setText(tituloProfesor_);
    Label5->setText(profesores->currentText());
    Label11->setText(director_.titulo);
    Label6->setText(director_.nombre);
    if (g.filas.isEmpty()) {
        lbltotreg->setText(QStringLiteral("0"));
        ui::MsgBox(kSinAlumnosGrupo, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Atención"));
        profesores->setFocus();
        return;
    }
    // filas_ keeps the rows for Imprimir; the grid only displays them.
    filas_ = g.filas;
    lbltotreg->setText(QString::number(filas_.size()));
    MSFlexGrid1->setColumnCount(std::size(kColumnasBoletas));
    for (int c = 0; c < int(std::size(kColumnasBoletas)); ++c) {
        MSFlexGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kColumnasBoletas[c].titulo)));
        MSFlexGrid1->setColumnWidth(c, kColumnasBoletas[c].ancho);
    }
    MSFlexGrid1->setRowCount(filas_.size());
    for (int r = 0; r < filas_.size(); ++r) {
        const FilaGrupo& f = filas_[r];
        // A row without a grade gets an empty grade cell; both dates print as dd/MM/yyyy.
        const QStringList celdas{f.credencial,
                                 f.alumno,
                                 f.calificacion ? f.calificacion->texto() : QString(),
                                 f.inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                 f.fin.toString(QStringLiteral("dd/MM/yyyy")),
                                 f.clase};
        for (int c = 0; c < celdas.size(); ++c) MSFlexGrid1->setItem(r, c, new QTableWidgetItem(celdas[c]));
    }
    // Print is enabled only on this path, after a search that listed at least one row.
    btnimprime->setEnabled(true);
}

// ---------------------------------------------------------------- print

void frmimpboletas::btnimprime_Click() {
    // Checks the lists' shown texts; an empty one shows the error and disables Print.
    if (profesores->currentText().isEmpty() || horarios->currentText().isEmpty() || modulos->currentText().isEmpty()) {
        ui::MsgBox(kFaltanDatosGrupo, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"));
        btnimprime->setEnabled(false);
        profesores->setFocus();
        return;
    }
    // Print is disabled before printing, so the same group prints again only after another search.
    btnimprime->setEnabled(false);
    try {
        Imprimir();
    } catch (const print::PrinterNotReady&) {
        ui::MsgBox(print::kImpresoraNoLista + QLatin1Char('.'));
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("No se pudieron imprimir las boletas: %1").arg(QString::fromUtf8(e.what())),
                   ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Atención"));
    }
}

// Imprimir skips rows without a grade without asking, and asks before every other row, using the
// row's position among all rows. With five rows where the second has no grade, the questions are
// "1 de 5", "3 de 5", "4 de 5" and "5 de 5". An answer other than Yes skips only that card.
void frmimpboletas::Imprimir() {
    const Sesion& s = sesion();
    const int total = filas_.size();
    HojaBoletas hoja;
    for (int r = 0; r < total; ++r) {
        const FilaGrupo& f = filas_[r];
        if (!f.calificacion) continue;
        if (ui::MsgBox(PreguntaImprimir(r + 1, total), ui::Buttons::YesNo, ui::Icon::Question,
                       QStringLiteral("Boletas.")) != ui::Answer::Yes)
            continue;
        BoletaImpresa b;
        b.variante = VarianteBoleta::Grupo;
        b.credencial = f.credencial;
        b.alumno = f.alumno;
        b.carrera = f.carrera;
        // The schedule, module name and teacher name come from the lists' current text, which
        // matches the search because any change to the lists disables Print.
        b.horario = horarios->currentText();
        b.fecha = s.datFechaActual;
        b.modulo = modulo_;
        b.nombreModulo = modulos->currentText();
        b.calificacion = *f.calificacion;
        b.clase = f.clase;
        b.firmaProfesor = Firma(tituloProfesor_, profesores->currentText());
        b.firmaDirector = Firma(director_.titulo, director_.nombre);
        hoja.agregar(b);
    }
    // Called whether or not any card was added.
    hoja.terminar();
}

}  // namespace kelba::grades
