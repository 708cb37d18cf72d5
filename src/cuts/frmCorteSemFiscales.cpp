/*
 * Builds the weekly fiscal cut dialog and runs its three steps in order. Command2_Click reads the
 * year and week, looks the week up, loads it through CargarSemanaFiscal and keeps its first and
 * last day in inicio_ and fin_. LlenarRejilla then lists the days from those kept dates, not from
 * the boxes. facturaEditada writes each committed Factura edit at once, and llenando_ stops the
 * grid filling from writing anything. Command1_Click sends the report for inicio_ and fin_, and
 * only while Command1 is on: a successful load turns it on and any edit of the year or week turns
 * it off.
 */
#include "cuts/frmCorteSemFiscales.h"

#include "core/formato.h"
#include "core/periodo.h"
#include "cuts/corte_fiscal.h"
#include "cuts/cortes.h"
#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/calendario.h"
#include "session/dataaccess.h"
#include "session/sesion.h"
#include "widgets/cajas_periodo.h"
#include "widgets/lanzador.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelba::cuts {

namespace {
// Column order of grdDetails; the hidden kId column holds the day row's id, which facturaEditada
// writes the invoice under.
enum Columna { kId = 0, kFecha = 1, kImporte = 2, kFactura = 3 };
}  // namespace

frmCorteSemFiscales::frmCorteSemFiscales(QWidget* parent) : QDialog(parent) {
    setObjectName(kNombreVentana);
    setWindowTitle(QStringLiteral("Reporte semanal Fiscal"));
    auto* marco = new QGroupBox(QStringLiteral("Semana a Consultar"), this);
    marco->setObjectName(QStringLiteral("Frame1"));
    Text2 = control<QLineEdit>(marco, "Text2");
    CajaDeAnio(Text2);
    Text1 = control<QLineEdit>(marco, "Text1");
    // The week box takes one or two characters.
    Text1->setMaxLength(2);
    Label4 = control<QLabel>(marco, "Label4");
    Label5 = control<QLabel>(marco, "Label5");
    Command2 = control<QPushButton>(marco, "Command2", QStringLiteral("Cargar Datos"));
    Command1 = control<QPushButton>(marco, "Command1", QStringLiteral("Ver Reporte"));
    // Stays off until a week has loaded, so the report never goes out without inicio_ and fin_.
    Command1->setEnabled(false);
    auto* g = new QGridLayout(marco);
    g->addWidget(new QLabel(QStringLiteral("Año a consultar:"), marco), 0, 0);
    g->addWidget(Text2, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Semana:"), marco), 1, 0);
    g->addWidget(Text1, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha de Inicio Semana:"), marco), 2, 0);
    g->addWidget(Label4, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha Final Semana:"), marco), 3, 0);
    g->addWidget(Label5, 3, 1);
    g->addWidget(Command2, 4, 0);
    g->addWidget(Command1, 4, 1);

    grdDetails = control<QTableWidget>(this, "grdDetails");
    grdDetails->setColumnCount(4);
    grdDetails->setHorizontalHeaderLabels(
        {QStringLiteral("FechaSemId"), QStringLiteral("Fecha"), QStringLiteral("ImporteDia"), QStringLiteral("Factura")});
    grdDetails->setColumnHidden(kId, true);
    grdDetails->setColumnWidth(kFactura, 467);  // 7000 twips
    grdDetails->verticalHeader()->hide();

    auto* l = new QVBoxLayout(this);
    l->addWidget(marco);
    l->addWidget(grdDetails);
    resize(720, 480);

    // The report goes out for the week of the last load: an edit of the
    // boxes leaves it off until the week they name is loaded.
    connect(Text2, &QLineEdit::textChanged, this, [this] { Command1->setEnabled(false); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Command1->setEnabled(false); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(grdDetails, &QTableWidget::cellChanged, this, [this](int r, int c) { facturaEditada(r, c); });
    // Runs after the connections, so the setText calls in Form_Load fire textChanged and leave
    // Command1 off.
    Form_Load();
}

void frmCorteSemFiscales::Form_Load() {
    const Sesion& s = sesion();
    // An invalid session date leaves the year box empty instead of showing a year.
    Text2->setText(s.datFechaActual.isValid() ? QString::number(s.datFechaActual.year()) : QString());
    Text1->setText(QString::number(s.intSemanaActual));
}

void frmCorteSemFiscales::Command2_Click() {
    // Cleared first, because a refused entry returns from CargarSemana before aviso_ is set, and
    // an earlier load's notice must not be shown again.
    aviso_.clear();
    CargarSemana();
    // The grid is refilled even when the load is refused, from the last loaded inicio_ and fin_;
    // with no week loaded yet it is only emptied.
    LlenarRejilla();
    // Said over the days as they now stand.
    if (!aviso_.isEmpty()) ui::MsgBox(aviso_, ui::Buttons::Ok, ui::Icon::Exclamation);
}

bool frmCorteSemFiscales::CargarSemana() {
    // Both boxes are parsed before any connection is opened; a zero year from AnioConsulta or a
    // missing week shows kEntradaInvalida and writes nothing.
    const int anio = AnioConsulta(Text2->text());
    const std::optional<int> semana = NumeroConsulta(Text1->text());
    if (!anio || !semana) {
        ui::MsgBox(cuts::kEntradaInvalida);
        Text1->setFocus();
        return false;
    }
    bool cargada = false;
    QList<cuts::FacturaQuitada> quitadas;
    Proteger([&] {
        cuts::ConexionCorte conexion;
        if (!conexion.abierta()) return;
        std::optional<SemanaEscolar> encontrada;
        try {
            // A CalendarioFaltante has its text shown. In that case, and when no week matches,
            // Command1 goes off and inicio_ and fin_ keep the previous load.
            encontrada = BuscarSemana(cnConexion, anio, *semana);
        } catch (const CalendarioFaltante& e) {
            ui::MsgBox(e.texto());
            Command1->setEnabled(false);
            return;
        }
        if (!encontrada) {
            ui::MsgBox(cuts::kSemanaNoExiste);
            Command1->setEnabled(false);
            Text1->setFocus();
            return;
        }
        // The load runs only once the week has been found; its returned list becomes aviso_ after
        // Proteger returns.
        quitadas = cuts::CargarSemanaFiscal(cnConexion, sesion().intPlantel, encontrada->inicio, encontrada->fin);
        // Set only after CargarSemanaFiscal has returned; if it throws, these lines never run and
        // the previous week stays in place.
        inicio_ = encontrada->inicio;
        fin_ = encontrada->fin;
        Label4->setText(formatoFecha(inicio_, QStringLiteral("dddd, dd/mmmm/yy")));
        Label5->setText(formatoFecha(fin_, QStringLiteral("dddd, dd/mmmm/yy")));
        Command1->setEnabled(true);
        cargada = true;
    });
    // Runs after Proteger, so when nothing was loaded quitadas is still empty and aviso_ ends up
    // empty.
    aviso_ = quitadas.isEmpty() ? QString() : cuts::AvisoFacturasQuitadas(quitadas);
    return cargada;
}

void frmCorteSemFiscales::LlenarRejilla() {
    // Stays true while items are created, so any cellChanged raised by setItem returns in
    // facturaEditada without writing.
    llenando_ = true;
    grdDetails->setRowCount(0);
    // Until a week has loaded, inicio_ is invalid and the grid stays empty.
    if (inicio_.isValid()) {
        Proteger([&] {
            cuts::ConexionCorte conexion;
            if (!conexion.abierta()) return;
            const QList<cuts::DiaFiscal> dias = cuts::DiasConImporte(cnConexion, sesion().intPlantel, inicio_, fin_);
            grdDetails->setRowCount(int(dias.size()));
            for (int i = 0; i < dias.size(); ++i) {
                const auto& d = dias[i];
                const QString textos[] = {QString::number(d.id), d.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                                          formatoImporte(d.importe, QStringLiteral("0,0.00")), d.factura};
                for (int c = 0; c < 4; ++c) {
                    auto* item = new QTableWidgetItem(textos[c]);
                    // Every column except Factura loses ItemIsEditable; the column test in
                    // facturaEditada also guards the others.
                    if (c != kFactura) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                    grdDetails->setItem(i, c, item);
                }
            }
        });
    }
    llenando_ = false;
}

void frmCorteSemFiscales::facturaEditada(int fila, int columna) {
    if (llenando_ || columna != kFactura) return;
    // The id comes from the hidden column of the same row. The invoice is trimmed, so "  A12 " is
    // saved as "A12", and an all-blank entry is written as an empty string.
    const qint64 id = grdDetails->item(fila, kId)->text().toLongLong();
    const QString factura = grdDetails->item(fila, kFactura)->text().trimmed();
    Proteger([&] {
        cuts::ConexionCorte conexion;
        if (!conexion.abierta()) return;
        // Written once per committed edit, together with the current workstation; nothing is
        // batched.
        cuts::GuardarFactura(cnConexion, id, factura, estacionActual());
    });
}

void frmCorteSemFiscales::Command1_Click() {
    // Checked again here because Command1_Click is public and can run without the button.
    if (!Command1->isEnabled() || !inicio_.isValid()) return;
    // The week number is read again from the box while the dates come from the last load. Any edit
    // of the box turns Command1 off, so the two match whenever the button was usable.
    const std::optional<int> sem = NumeroConsulta(Text1->text());
    if (!sem) {
        ui::MsgBox(cuts::kEntradaInvalida);
        Text1->setFocus();
        return;
    }
    const QDate inicio = inicio_;
    const QDate fin = fin_;
    Proteger([&] {
        cuts::LanzarCorte(
            this,
            [&](LanzadorReporte& l) {
                const Sesion& s = sesion();
                l.AbrirReporte(QStringLiteral("rptCorteSem_V3.68SemanalFiscal.rpt"));
                l.ConectarReporte(true);
                // Computed inside the launch callback on cnConexion, for the loaded dates, and
                // passed as TotAltEsc.
                const Money total = cuts::TotalAltasEscuela(cnConexion, s.intPlantel, inicio, fin);
                l.AsignarParametro(QStringLiteral("TotAltEsc"), QVariant::fromValue(total));
                l.AsignarParametro(QStringLiteral("fecha"), inicio);
                l.AsignarParametro(QStringLiteral("fecha2"), fin);
                l.AsignarParametro(QStringLiteral("sem"), qint64(*sem));
                l.AsignarParametro(QStringLiteral("responsable"), s.strNombreUsuario);
                // The campus goes to the report as a 16-bit integer.
                l.AsignarParametro(QStringLiteral("plan"), QVariant::fromValue<qint16>(qint16(s.intPlantel)));
            },
            QStringLiteral("REPORTE SEMANAL DE INGRESOS DE COLEGIATURAS Y SEP"));
    });
}

}  // namespace kelba::cuts
