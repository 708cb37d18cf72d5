/*
 * A dialog that selects and prints grouped report cards across three program tabs. The constructor
 * builds one tab per program with teacher, schedule and module lists and search and print buttons,
 * then calls Form_Load, which derives the key `strIdx_` and fills the lists. Buscar has
 * BuscarBoletasGrupo store the group's rows under the key, and Mostrar shows them. A user tick in
 * the selection column is stored at once through MarcarBoleta, and Imprimir passes the same key to
 * the report as "Idx". `llenando_` keeps the dialog's own grid changes from being read as ticks.
 */
#include "grades/frmCalificacionesGrupalGral.h"

#include "grades/ventana_listas_grupo.h"
#include "platform/ui/ui.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::grades {

namespace {

// The header texts. The seventh is the tick column, and kColSeleccion must stay its index because
// Mostrar and CambioMarca both use it.
const char* const kColumnasGrupal[] = {"Credencial", "NombreAlumno", "FechaInicio", "FechaFinal",
                                 "Calificacion", "Tipo", "Selected"};
constexpr int kColSeleccion = 6;

}  // namespace

frmCalificacionesGrupalGral::frmCalificacionesGrupalGral(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Calificaciones Grupales General"));
    setModal(true);

    optFiltrar = control<QCheckBox>(this, "optFiltrar", QStringLiteral("Filtrar con Inicio Módulo"));
    cboFechaInicio = control<QDateEdit>(this, "cboFechaInicio");
    cboFechaInicio->setCalendarPopup(true);
    cboFechaInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    SSActiveTabs1 = control<QTabWidget>(this, "SSActiveTabs1");

    // Builds one tab page and hands the created controls back to the members through the reference
    // parameters. pestana maps by program, not by tab position.
    const auto pagina = [this](const QString& titulo, const char* prof, const char* hora, const char* modu,
                               const char* buscar, const char* imprimir, QComboBox*& p, QComboBox*& h, QComboBox*& m,
                               QPushButton*& b, QPushButton*& i) {
        auto* w = new QWidget(SSActiveTabs1);
        auto* g = new QGridLayout(w);
        g->addWidget(new QLabel(QStringLiteral("Profesor"), w), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Horario"), w), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Módulo"), w), 0, 2);
        p = control<QComboBox>(w, prof);
        h = control<QComboBox>(w, hora);
        m = control<QComboBox>(w, modu);
        p->setMinimumWidth(220);
        h->setMinimumWidth(170);
        m->setMinimumWidth(200);
        g->addWidget(p, 1, 0);
        g->addWidget(h, 1, 1);
        g->addWidget(m, 1, 2);
        b = control<QPushButton>(w, buscar, QStringLiteral("&Buscar"));
        i = control<QPushButton>(w, imprimir, QStringLiteral("&Imprimir"));
        g->addWidget(b, 1, 3);
        g->addWidget(i, 1, 4);
        SSActiveTabs1->addTab(w, titulo);
    };
    // These calls set the tab order: Computación, Inglés, Belleza.
    pagina(QStringLiteral("Computación"), "profesores", "horarios", "modulos", "cmdFindC", "cmdPrintC", profesores,
           horarios, modulos, cmdFindC, cmdPrintC);
    pagina(QStringLiteral("Inglés"), "profesoresi", "horariosi", "modulosi", "cmdFindI", "cmdPrintI", profesoresi,
           horariosi, modulosi, cmdFindI, cmdPrintI);
    pagina(QStringLiteral("Belleza"), "ProfesoresB", "HorariosB", "ModulosB", "cmdFindB", "cmdPrintB", ProfesoresB,
           HorariosB, ModulosB, cmdFindB, cmdPrintB);

    grdDetails = control<QTableWidget>(this, "grdDetails");
    grdDetails->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDetails->verticalHeader()->setVisible(false);
    grdDetails->setMinimumSize(820, 300);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(optFiltrar);
    filtro->addWidget(cboFechaInicio);
    filtro->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(filtro);
    v->addWidget(SSActiveTabs1);
    v->addWidget(grdDetails, 1);

    connect(cmdFindC, &QPushButton::clicked, this, [this] { cmdFindC_Click(); });
    connect(cmdFindI, &QPushButton::clicked, this, [this] { cmdFindI_Click(); });
    connect(cmdFindB, &QPushButton::clicked, this, [this] { cmdFindB_Click(); });
    connect(cmdPrintC, &QPushButton::clicked, this, [this] { cmdPrintC_Click(); });
    connect(cmdPrintI, &QPushButton::clicked, this, [this] { cmdPrintI_Click(); });
    connect(cmdPrintB, &QPushButton::clicked, this, [this] { cmdPrintB_Click(); });
    // Another tab shows no grid until its own search; the rows stay stored.
    connect(SSActiveTabs1, &QTabWidget::currentChanged, this, [this] { VaciarRejilla(); });
    // cellChanged also fires for Mostrar's own setItem calls; CambioMarca ignores those through
    // `llenando_`.
    connect(grdDetails, &QTableWidget::cellChanged, this, [this](int r, int c) { CambioMarca(r, c); });

    // Runs last, once every control it fills exists.
    Form_Load();
}

void frmCalificacionesGrupalGral::Form_Load() {
    const Sesion& s = sesion();
    // The key comes from the user number and the local PC name. Search, tick and print all use
    // this one key.
    strIdx_ = ClaveSeleccionCalif(s.lngUsuario, s.strPCLocal);
    // Falls back to today's date when the session date is invalid.
    cboFechaInicio->setDate(s.datFechaActual.isValid() ? s.datFechaActual : QDate::currentDate());
    VaciarRejilla();
    Proteger([this, &s] {
        ConexionDeTrabajo conexion;
        // The lists of all three programs are read for the session's campus inside one
        // working-connection scope.
        for (ProgramaBoletas p : {ProgramaBoletas::Computacion, ProgramaBoletas::Ingles, ProgramaBoletas::Belleza}) {
            const ListasGrupo l = LeerListasBoletas(cnConexion, p, s.intPlantel);
            const Pestana t = pestana(p);
            LlenarListaGrupo(t.profesores, l.profesores);
            LlenarListaGrupo(t.horarios, l.horarios);
            LlenarListaGrupo(t.modulos, l.modulos);
        }
    });
}

// Computacion, and any value not listed, gets the first tab's lists.
frmCalificacionesGrupalGral::Pestana frmCalificacionesGrupalGral::pestana(ProgramaBoletas p) const {
    switch (p) {
    case ProgramaBoletas::Ingles: return {profesoresi, horariosi, modulosi};
    case ProgramaBoletas::Belleza: return {ProfesoresB, HorariosB, ModulosB};
    case ProgramaBoletas::Computacion: break;
    }
    return {profesores, horarios, modulos};
}

void frmCalificacionesGrupalGral::VaciarRejilla() {
    // Setting `llenando_` keeps the clearing from reaching CambioMarca. clear() also drops the
    // headers, which Mostrar sets again.
    llenando_ = true;
    grdDetails->clear();
    grdDetails->setRowCount(0);
    grdDetails->setColumnCount(0);
    llenando_ = false;
}

void frmCalificacionesGrupalGral::Buscar(ProgramaBoletas p) {
    // Whatever the search finds, the grid no longer shows the previous one.
    VaciarRejilla();
    Proteger([&] {
        const Pestana t = pestana(p);
        GrupoBoletas g;
        g.programa = p;
        // The numbers of the entries chosen; an empty list is a group that
        // has no grades (number 0), and the search still replaces the key's rows.
        g.profesor = ClaveElegida(t.profesores).value_or(0);
        g.horario = ClaveElegida(t.horarios).value_or(0);
        g.modulo = ClaveElegida(t.modulos).value_or(0);
        // The start date filters only while the box is ticked; otherwise `inicio` is left as
        // GrupoBoletas sets it.
        if (optFiltrar->isChecked()) g.inicio = cboFechaInicio->date();
        QList<FilaSeleccionCalif> filas;
        {
            ConexionDeTrabajo conexion;
            filas = BuscarBoletasGrupo(cnConexion, strIdx_, g);
        }
        // With no rows the grid stays empty and a message says so.
        if (filas.isEmpty()) {
            ui::MsgBox(kSinCalificacionesGrupo, ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Atención"));
            return;
        }
        Mostrar(filas);
    });
}

void frmCalificacionesGrupalGral::Mostrar(const QList<FilaSeleccionCalif>& filas) {
    // Guards the whole fill, because every setItem fires cellChanged.
    llenando_ = true;
    grdDetails->setColumnCount(int(std::size(kColumnasGrupal)));
    QStringList titulos;
    for (const char* c : kColumnasGrupal) titulos << QString::fromLatin1(c);
    grdDetails->setHorizontalHeaderLabels(titulos);
    grdDetails->setRowCount(filas.size());
    for (int r = 0; r < filas.size(); ++r) {
        const FilaSeleccionCalif& f = filas[r];
        const QStringList celdas{f.credencial,
                                 f.alumno,
                                 f.inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                 f.fin.toString(QStringLiteral("dd/MM/yyyy")),
                                 f.calificacion ? f.calificacion->texto() : QString(),
                                 f.clase};
        for (int c = 0; c < celdas.size(); ++c) {
            auto* it = new QTableWidgetItem(celdas[c]);
            // Without ItemIsEditable the text cells can't be edited; only the tick changes.
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The row's stored id rides in column 0's UserRole, and CambioMarca reads it back from
            // there.
            if (c == 0) it->setData(Qt::UserRole, f.id);
            grdDetails->setItem(r, c, it);
        }
        auto* marca = new QTableWidgetItem;
        marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        marca->setCheckState(f.seleccionada ? Qt::Checked : Qt::Unchecked);
        grdDetails->setItem(r, kColSeleccion, marca);
    }
    grdDetails->setColumnWidth(0, 90);
    grdDetails->setColumnWidth(1, 260);
    llenando_ = false;
}

void frmCalificacionesGrupalGral::CambioMarca(int fila, int columna) {
    // Reacts only to user changes of the tick column.
    if (llenando_ || columna != kColSeleccion) return;
    const QTableWidgetItem* marca = grdDetails->item(fila, kColSeleccion);
    const QTableWidgetItem* clave = grdDetails->item(fila, 0);
    // Guards against a cell that isn't there.
    if (!marca || !clave) return;
    const bool seleccionada = marca->checkState() == Qt::Checked;
    const qint64 id = clave->data(Qt::UserRole).toLongLong();
    // The tick is stored at once, so a print right after reads it.
    Proteger([&] {
        ConexionDeTrabajo conexion;
        // When MarcarBoleta returns false, the grid is cleared so no ticks are shown that the
        // store did not take.
        if (!MarcarBoleta(cnConexion, strIdx_, id, seleccionada)) {
            VaciarRejilla();
            ui::MsgBox(QStringLiteral("La selección cambió desde la búsqueda; busca el grupo de nuevo."), ui::Buttons::Ok,
                       ui::Icon::Exclamation, QStringLiteral("Atención"));
        }
    });
}

void frmCalificacionesGrupalGral::Imprimir(ProgramaBoletas p) {
    Proteger([&] {
        LanzadorReporte l(this);
        l.AbrirReporte(ReporteBoletas(p));
        l.ConectarReporte();
        // The report reads the rows stored under the key, including the ticks CambioMarca saved.
        l.AsignarParametro(QStringLiteral("Idx"), strIdx_);
        l.MostrarReporte(QStringLiteral("IMPRESION DE BOLETAS"));
    });
}

}  // namespace kelba::grades
