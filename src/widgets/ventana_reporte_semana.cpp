/*
 * Builds a week-report dialog from a DescriptorReporteSemana: the week picker on top, then
 * whichever check box, option groups, note and export button the descriptor asks for, then the
 * frame. The picker's semanaConsultada runs the optional read after the lookup and, in
 * launch-on-lookup windows, the launch. Its verReporte runs VerReporte, which captures the window
 * in a SemanaElegida and passes it through the descriptor's lanzamiento function to Lanzar.
 * RegistrarVentanaReporteSemana makes the window openable by name, as a modal dialog built afresh
 * on each opening.
 */
#include "widgets/ventana_reporte_semana.h"

#include "platform/ui/control.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"
#include "session/estacion.h"
#include "session/roles.h"
#include "widgets/cajas_periodo.h"
#include "widgets/ventanas.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelba {

namespace {

// A 22-by-17 arrow button; the constructor stacks an up and a down one 17 pixels apart beside a
// box.
QToolButton* flecha(QWidget* padre, const char* nombre, Qt::ArrowType sentido, int x, int y) {
    auto* b = control<QToolButton>(padre, nombre);
    b->setArrowType(sentido);
    b->setGeometry(x, y, 22, 17);
    return b;
}

QList<QRadioButton*> grupoOpciones(QWidget* padre, const OpcionesSemana& d, QVBoxLayout* extras) {
    QList<QRadioButton*> botones;
    auto* marco = control<QGroupBox>(padre, d.nombre, d.marco);
    // A group without a caption is a plain row of options, not a frame.
    if (d.marco.isEmpty()) marco->setFlat(true);
    auto* lm = new QVBoxLayout(marco);
    // Where the descriptor asks for it and PuedeElegirTipoReingreso refuses the station, every
    // option but the last is disabled; with three titles, options 1 and 2 are disabled and only
    // option 3 stays usable.
    const bool soloUltima = d.soloUltimaPuesto700 && !PuedeElegirTipoReingreso(estacionActual());
    for (int i = 0; i < d.titulos.size(); ++i) {
        auto* o = new QRadioButton(d.titulos.at(i), marco);
        // Names come from `nombres` while it lasts and then fall back to Option1, Option2 ... by
        // position, so with one name the third option is Option3.
        o->setObjectName(i < d.nombres.size() ? QString::fromLatin1(d.nombres.at(i)) : QStringLiteral("Option%1").arg(i + 1));
        o->setChecked(i == d.elegida);
        if (soloUltima && i + 1 < d.titulos.size()) o->setEnabled(false);
        lm->addWidget(o);
        botones << o;
    }
    extras->addWidget(marco);
    return botones;
}

// When no option is checked, the first one, 0, is reported.
int elegida(const QList<QRadioButton*>& botones) {
    for (int i = 0; i < botones.size(); ++i)
        if (botones.at(i)->isChecked()) return i;
    return 0;
}

}  // namespace

DescriptorReporteSemana DescriptorSemanal(const QString& ventana, const QString& titulo, const QString& archivo,
                                          const QString& visor, const QString& inicio, const QString& fin) {
    DescriptorReporteSemana d;
    d.ventana = ventana;
    d.titulo = titulo;
    // The lambda captures the file, caption and parameter names by value, so the descriptor does
    // not depend on the caller's strings.
    d.lanzamiento = [=](const SemanaElegida& e) {
        return LanzamientoSemana{archivo, visor, ParametrosSemana(e.inicio, e.fin, e.sem, inicio, fin), {}, false};
    };
    return d;
}

widgets::VentanaReporteSemana::VentanaReporteSemana(DescriptorReporteSemana d, QWidget* parent)
    : QDialog(parent), d_(std::move(d)), titulo_(d_.titulo) {
    setObjectName(d_.ventana);
    setWindowTitle(d_.titulo);
    selector = new SelectorSemana(this);
    if (d_.guardiaPuesto700) selector->activarGuardiaPuesto700();
    // Disponer must run before the fixed size below is taken, since it resizes the picker.
    if (d_.disposicion) selector->Disponer(*d_.disposicion);
    // The picker places its controls itself: the layout keeps its whole size.
    selector->setFixedSize(selector->size());
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(selector);
    auto* extras = new QVBoxLayout;
    extras->setContentsMargins(12, 0, 12, 8);
    if (d_.casilla) {
        casilla = control<QCheckBox>(this, d_.casilla->nombre, d_.casilla->titulo);
        casilla->setChecked(d_.casilla->marcada);
        extras->addWidget(casilla);
    }
    if (d_.opciones) opciones = grupoOpciones(this, *d_.opciones, extras);
    for (const OpcionesSemana& o : d_.masOpciones) masOpciones << grupoOpciones(this, o, extras);
    if (!d_.nota.isEmpty()) {
        auto* nota = control<QLabel>(this, "Label7", d_.nota);
        nota->setWordWrap(true);
        extras->addWidget(nota);
    }
    if (d_.exportacion) {
        exportar = control<QPushButton>(this, d_.exportacion->nombre, d_.exportacion->titulo);
        exportar->setEnabled(d_.exportacion->puede(estacionActual()));
        extras->addWidget(exportar);
        connect(exportar, &QPushButton::clicked, this, [this] { Exportar(); });
    }
    // extras has no parent until it is added, so it is deleted when nothing went into it.
    if (extras->count() > 0) l->addLayout(extras);
    else delete extras;
    // The check box may not exist, hence the null test. Ver Reporte is then stretched across under
    // the week box, and the picker shrinks to end 10 pixels below it.
    if (d_.soloCajas) {
        for (QWidget* w : std::initializer_list<QWidget*>{selector->Label2, selector->Label3, selector->Label4,
                                                          selector->Label5, selector->Command2, casilla})
            if (w) w->hide();
        const int y = selector->Text1->geometry().bottom() + 12;
        selector->Command1->setGeometry(8, y, selector->width() - 16, selector->Command1->height());
        selector->setFixedSize(selector->width(), selector->Command1->geometry().bottom() + 10);
    }
    if (d_.lanzarAlConsultar) {
        selector->setConsultaAlVer(true);
        // Each pair of arrows sits 4 pixels right of its box, the up arrow level with the box's
        // top and the down arrow 17 pixels lower.
        const int x = selector->Text2->geometry().right() + 4;
        Command5 = flecha(selector, "Command5", Qt::UpArrow, x, selector->Text2->y());
        Command6 = flecha(selector, "Command6", Qt::DownArrow, x, selector->Text2->y() + 17);
        const int x1 = selector->Text1->geometry().right() + 4;
        Command3 = flecha(selector, "Command3", Qt::UpArrow, x1, selector->Text1->y());
        Command4 = flecha(selector, "Command4", Qt::DownArrow, x1, selector->Text1->y() + 17);
        connect(Command3, &QToolButton::clicked, this, [this] { paso(selector->Text1, 1); });
        connect(Command4, &QToolButton::clicked, this, [this] { paso(selector->Text1, -1); });
        connect(Command5, &QToolButton::clicked, this, [this] { paso(selector->Text2, 1); });
        connect(Command6, &QToolButton::clicked, this, [this] { paso(selector->Text2, -1); });
    }
    // The frame takes the layout's preferred size, but never smaller than the picker.
    AplicarMarco(this, d_.marco, sizeHint().expandedTo(selector->size()));
    connect(selector, &SelectorSemana::semanaConsultada, this, [this] { semanaEncontrada(); });
    connect(selector, &SelectorSemana::verReporte, this, [this] { VerReporte(); });
}

void widgets::VentanaReporteSemana::Parametros(const QString& strNombRpt, const QString& strTitRpt) {
    archivo_ = strNombRpt;
    titulo_ = strTitRpt;
    setWindowTitle(strTitRpt);
}

void widgets::VentanaReporteSemana::paso(QLineEdit* caja, int delta) {
    // No bounds: the lookup says whether the week exists.
    PasoCajaPeriodo(caja, delta);
}

void widgets::VentanaReporteSemana::semanaEncontrada() {
    // Cleared first, so a failed read never leaves a value from an earlier week.
    leido_ = QVariant();
    // The read uses the session connection, opening it only if it was closed and closing only what
    // it opened. leido stays false if AbrirConexion failed or Proteger caught an error.
    if (d_.leerTrasConsulta) {
        const bool yaAbierta = cnConexion.isOpen();
        bool leido = false;
        Proteger([&] {
            if (!yaAbierta) AbrirConexion();
            if (!cnConexion.isOpen()) return;  // AbrirConexion has told the operator
            leido_ = d_.leerTrasConsulta(cnConexion);
            leido = true;
        });
        if (!yaAbierta) CerrarConexion();
        if (!leido) {
            // Without the value the report needs, nothing goes out.
            selector->Command1->setEnabled(selector->consultaAlVer());
            return;
        }
    }
    // In launch-on-lookup windows the report goes out as soon as the week and any read value are
    // in.
    if (d_.lanzarAlConsultar) VerReporte();
}

SemanaElegida widgets::VentanaReporteSemana::eleccion() const {
    SemanaElegida e;
    e.inicio = selector->datInicioSemana();
    e.fin = selector->datFinSemana();
    e.sem = selector->sem();
    // As with sem, text that is not a whole number gives 0.
    e.anio = selector->Text2->text().trimmed().toInt();
    e.casilla = casilla && casilla->isChecked();
    e.opcion = elegida(opciones);
    for (const QList<QRadioButton*>& g : masOpciones) e.masOpciones << elegida(g);
    e.leido = leido_;
    e.archivo = archivo_;
    e.titulo = titulo_;
    return e;
}

void widgets::VentanaReporteSemana::VerReporte() {
    const SemanaElegida e = eleccion();
    // Without an accepted week nothing is launched, whatever the button shows.
    if (!e.inicio.isValid()) return;
    // Launch-on-lookup windows arrive here right after a fresh lookup, so they skip the button
    // check; other windows need the button still enabled.
    if (!d_.lanzarAlConsultar && !selector->Command1->isEnabled()) return;
    // The button is disabled before the launch, so the next report needs a new lookup.
    if (d_.deshabilitarTrasVer) selector->Command1->setEnabled(false);
    Lanzar(d_.lanzamiento(e), this);
}

void widgets::VentanaReporteSemana::Exportar() {
    if (!d_.exportacion) return;
    // The role is the action's own rule, not only the button's state.
    if (!d_.exportacion->puede(estacionActual())) {
        ui::MsgBox(QStringLiteral("No tiene permiso para exportar."), ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    ExportXL(d_.exportacion->paso());
}

void RegistrarVentanaReporteSemana(const DescriptorReporteSemana& d) {
    // The descriptor is copied into the factory, so each opening builds a new window from the same
    // data, and that window lives only for its modal run.
    RegistrarVentana(d.ventana, [d](QWidget* propietario, const QVariantList& argumentos) {
        widgets::VentanaReporteSemana w(d, propietario);
        // The first argument is the file and the second the title; a missing second argument gives
        // an empty title.
        if (!argumentos.isEmpty()) w.Parametros(argumentos.value(0).toString(), argumentos.value(1).toString());
        ui::ShowModal(&w);
    });
}

}  // namespace kelba
