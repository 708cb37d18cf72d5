/*
 * The vacation debtor window shows four frames, one per vacation schedule in kMarcosVacaciones
 * order, each with an Actual/Siguiente choice and two programme combos. Parametros is called
 * before showing it; it stores the student type and fills the combos. "Vista Previa" collects the
 * choices, computes the analysis weeks and runs ProcesarDeudoresVacaciones under the selector key.
 * When any student row was written, it shows the report filtered to the campus and that key.
 */
#include "debtors/frmdeudoresv.h"

#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/selectora.h"
#include "session/sesion.h"
#include "widgets/lanzador.h"
#include "widgets/ventanas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelba::debtors {

frmdeudoresv::frmdeudoresv(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reporte de Deudores de Computación"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* l = new QVBoxLayout(this);
    // Frame i owns the controls at 2*i and 2*i+1. For example, Sabados (i 2) has optSemana_4
    // (Actual) and optSemana_5 (Siguiente), and cboVacaciones_4 and _5 for programmes 1 and 2;
    // elecciones reads them back by the same indices.
    for (int i = 0; i < 4; ++i) {
        auto* marco = new QGroupBox(QString::fromLatin1(kMarcosVacaciones[i]), this);
        marco->setObjectName(QStringLiteral("Frame%1").arg(i + 1));
        auto* fila = new QGridLayout(marco);
        optSemana[2 * i] = new QRadioButton(QStringLiteral("Actual"), marco);
        optSemana[2 * i + 1] = new QRadioButton(QStringLiteral("Siguiente"), marco);
        cboVacaciones[2 * i] = new QComboBox(marco);
        cboVacaciones[2 * i + 1] = new QComboBox(marco);
        for (int k : {2 * i, 2 * i + 1}) {
            optSemana[k]->setObjectName(QStringLiteral("optSemana_%1").arg(k));
            cboVacaciones[k]->setObjectName(QStringLiteral("cboVacaciones_%1").arg(k));
            cboVacaciones[k]->setMinimumWidth(220);
            cboVacaciones[k]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            // "N" is no programme: the report then leaves that vacation out.
            cboVacaciones[k]->setToolTip(QStringLiteral("N: ningún programa de vacaciones"));
        }
        // Actual is the default, so an untouched frame evaluates the grid's third column.
        optSemana[2 * i]->setChecked(true);
        fila->addWidget(optSemana[2 * i], 0, 0);
        fila->addWidget(optSemana[2 * i + 1], 0, 1);
        fila->setColumnMinimumWidth(2, 12);
        // Each drop-down says which of the two vacation programmes it takes.
        for (int n = 0; n < 2; ++n) {
            auto* etiqueta = new QLabel(QStringLiteral("Programa de vacaciones %1:").arg(n + 1), marco);
            etiqueta->setBuddy(cboVacaciones[2 * i + n]);
            fila->addWidget(etiqueta, n, 3);
            fila->addWidget(cboVacaciones[2 * i + n], n, 4);
        }
        l->addWidget(marco);
    }
    cmdPreview = control<QPushButton>(this, "cmdPreview", QStringLiteral("&Vista Previa"));
    l->addWidget(cmdPreview, 0, Qt::AlignHCenter);
    // The dialog's size follows its contents and the operator cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
}

void frmdeudoresv::Parametros(int PTipo, int Treporte) {
    // tipo_ picks the students (0 computing, 1 beauty) for ProcesarDeudoresVacaciones.
    tipo_ = PTipo;
    reporte_ = Treporte;
    setWindowTitle(QStringLiteral("ANALISIS DEUDORES CON VACACIONES  "));
    LlenarVacaciones();
}

void frmdeudoresv::LlenarVacaciones() {
    // Each combo first holds "N" alone, so if the read fails the operator can still run with no
    // programme chosen.
    for (QComboBox* c : cboVacaciones) {
        c->clear();
        c->addItem(kSinPrograma);
    }
    Proteger([&] {
        ConexionDeTrabajo conexion;
        const QStringList programas = ProgramasVacaciones(cnConexion);
        for (QComboBox* c : cboVacaciones) {
            c->clear();
            // The read list starts with "N", so index 0 again means no programme.
            c->addItems(programas);
            c->setCurrentIndex(0);
        }
    });
}

std::array<EleccionHorario, 4> frmdeudoresv::elecciones() const {
    std::array<EleccionHorario, 4> out;
    for (int i = 0; i < 4; ++i)
        out[i] = {optSemana[2 * i + 1]->isChecked(), cboVacaciones[2 * i]->currentText(),
                  cboVacaciones[2 * i + 1]->currentText()};
    return out;
}

void frmdeudoresv::cmdPreview_Click() {
    Proteger([&] {
        const Sesion& s = sesion();
        ConexionDeTrabajo conexion;
        // The key and the weeks are taken at each click and kept for PreView, which has to select
        // exactly this run's rows.
        clave_ = ClaveSelectora();
        semanas_ = CalcularSemanasAnalisis(s.intSemanaActual, s.intAnioCalendario);
        const ResultadoDeudoresVacaciones r =
            ProcesarDeudoresVacaciones(cnConexion, clave_, s.intPlantel, tipo_, semanas_, elecciones());
        // When no student row was written, this notice replaces the report; the run's schedule
        // rows stay committed.
        if (r.filas == 0) {
            ui::MsgBox(QStringLiteral("No se encontraron alumnos ..."), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("No se encuentran alumnos"));
            return;
        }
        PreView();
    });
}

void frmdeudoresv::PreView() {
    const Sesion& s = sesion();
    const QString formula = FormulaDeudoresVacaciones(s.intPlantel, clave_);
    LanzadorReporte l(this);
    l.AbrirReporte(kReporteDeudoresVacaciones);
    l.ConectarReporte(true);
    // The totals subreport gets the same selection as the main report, so both count only this
    // campus and this run.
    l.Subreporte(kSubreporteTotalesVacaciones).setSelection(formula);
    l.AsignarParametro(QStringLiteral("sem"), qint64(semanas_.semana));
    l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
    l.AsignarSeleccion(formula);
    l.MostrarReporte(QStringLiteral("REPORTE DE DEUDORES GENERAL "));
}

void RegistrarVentanaDeudoresVacaciones() {
    RegistrarVentana(frmdeudoresv::kNombreVentana, [](QWidget* propietario, const QVariantList& argumentos) {
        frmdeudoresv w(propietario);
        // Missing arguments give type 0 and report 1. The window is shown modally and destroyed
        // when this call returns.
        w.Parametros(argumentos.value(0).toInt(), argumentos.value(1, 1).toInt());
        ui::ShowModal(&w);
    });
}

}  // namespace kelba::debtors
