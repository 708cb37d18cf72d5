/*
 * Runs the attendance-list preview window, with one tab for computing and one for English groups.
 * Each tab has teacher, schedule and module lists and its own preview button, built by one lambda
 * that assigns the member pointers. Form_Load fills all six lists through LlenarListas within one
 * working connection. Each button opens its own report file, passes the chosen lists' texts and
 * the session's current week as a quoted formula, and shows the preview.
 */
#include "grades/frmlistas.h"

#include "session/sesion.h"
#include "widgets/lanzador.h"
#include "widgets/llenar_listas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelba::grades {

// Writes a sign character and the absolute value inside quotes: week 5 gives "' 5'", week -3 gives
// "'-3'".
QString FormulaSemanaLista(int semana) {
    return QStringLiteral("'%1%2'").arg(semana < 0 ? QStringLiteral("-") : QStringLiteral(" ")).arg(std::abs(semana));
}

frmlistas::frmlistas(QWidget* parent) : VentanaConexion(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Listas de Alumnos de Computación e Inglés"));
    setModal(true);
    SSActiveTabs1 = control<QTabWidget>(this, "SSActiveTabs1");
    // Builds one tab; the last four arguments are references, so each call assigns the member
    // pointers of its own tab.
    const auto pagina = [this](const QString& titulo, const char* prof, const char* hora, const char* modu,
                               const char* boton, const QString& caption, QComboBox*& p, QComboBox*& h,
                               QComboBox*& m, QPushButton*& b) {
        auto* w = new QWidget(SSActiveTabs1);
        auto* g = new QGridLayout(w);
        g->addWidget(new QLabel(QStringLiteral("Profesor"), w), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Horario"), w), 1, 0);
        g->addWidget(new QLabel(QStringLiteral("Módulo"), w), 2, 0);
        p = control<QComboBox>(w, prof);
        h = control<QComboBox>(w, hora);
        m = control<QComboBox>(w, modu);
        for (QComboBox* c : {p, h, m}) c->setMinimumWidth(260);
        g->addWidget(p, 0, 1);
        g->addWidget(h, 1, 1);
        g->addWidget(m, 2, 1);
        b = control<QPushButton>(w, boton, caption);
        g->addWidget(b, 3, 1);
        SSActiveTabs1->addTab(w, titulo);
    };
    pagina(QStringLiteral("Computación"), "profesores", "horarios", "modulos", "Command1",
           QStringLiteral("&Vista Previa computación"), profesores, horarios, modulos, Command1);
    pagina(QStringLiteral("Ingles"), "profesoresi", "horariosi", "modulosi", "Command2",
           QStringLiteral("&Vista Previa Ingles"), profesoresi, horariosi, modulosi, Command2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(SSActiveTabs1);
    // The window is fixed at the size its two tabs need.
    setFixedSize(sizeHint());
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Form_Load();
}

void frmlistas::Form_Load() {
    Proteger([this] {
        ConexionDeTrabajo conexion;
        // Active teachers only.
        LlenarListas(this, 0);
    });
}

void frmlistas::Command1_Click() { VistaPrevia(QStringLiteral("asist_c.rpt"), profesores, horarios, modulos); }
void frmlistas::Command2_Click() { VistaPrevia(QStringLiteral("asist_i.rpt"), profesoresi, horariosi, modulosi); }

// Opens the report, connects it, sets three parameters and the week formula, then shows it, in
// that order. The parameters are the lists' shown texts, not their keys, so a list with nothing
// chosen sends empty text. Failures go through Proteger.
void frmlistas::VistaPrevia(const QString& reporte, const QComboBox* prof, const QComboBox* hora,
                            const QComboBox* modu) {
    Proteger([&] {
        LanzadorReporte l(this);
        l.AbrirReporte(reporte);
        l.ConectarReporte();
        l.AsignarParametro(QStringLiteral("prof"), prof->currentText());
        l.AsignarParametro(QStringLiteral("hora"), hora->currentText());
        l.AsignarParametro(QStringLiteral("modu"), modu->currentText());
        l.AsignarFormula(QStringLiteral("sema1"), FormulaSemanaLista(sesion().intSemanaActual));
        l.MostrarReporte(QStringLiteral("LISTAS DE ASISTENCIA"));
    });
}

}  // namespace kelba::grades
