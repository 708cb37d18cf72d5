#pragma once
// The week-report window: the week picker SelectorSemana and one report
// launch, described by data. A report of one school week is a descriptor
// (its window name and caption, the launch as a plain function of what the
// window holds, a guard after the lookup, a value read after the lookup, a
// launch as soon as the week is found, and at most one check box, one frame of
// options and one export button); registering the descriptor makes the window
// openable by name. A new week report adds a descriptor, nothing else.
#include "session/estacion.h"
#include "widgets/exportar_xl.h"
#include "widgets/selector_semana.h"
#include "widgets/ventana.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QRadioButton;
class QToolButton;

namespace kelba {

// What a launch reads of the window at the moment of the click.
struct SemanaElegida {
    QDate inicio;        // datInicioSemana
    QDate fin;           // datFinSemana
    int sem = 0;         // the week box's whole number at the click
    int anio = 0;        // the year box's whole number at the click
    bool casilla = false;  // the check box, where the window has one
    int opcion = 0;        // the option chosen, where the window has options
    QVariant leido;        // what the after-lookup read gave
    QString archivo;       // prepared by Parametros, where the caller prepares the window
    QString titulo;
    QList<int> masOpciones;  // the option chosen in each further group
};

struct CasillaSemana {
    const char* nombre;  // objectName
    QString titulo;
    bool marcada = false;
};

struct OpcionesSemana {
    const char* nombre;         // objectName of the frame
    QString marco;              // its caption
    QStringList titulos;        // Option1, Option2 ...; an option's value is its index
    int elegida = 0;
    // Role 700 has only the last option (the others disabled); the launch holds it too.
    bool soloUltimaPuesto700 = false;
    QList<const char*> nombres;  // the options' objectNames, where they are not Option1 ...
};

struct ExportacionSemana {
    const char* nombre;  // objectName of the button
    QString titulo;
    bool (*puede)(const Estacion&) = nullptr;  // who may export (session/roles.h), checked in the action
    std::function<PasoExportXL()> paso;
};

struct DescriptorReporteSemana {
    QString ventana;  // the name the consoles open it by, and its objectName
    QString titulo;   // window caption (replaced by Parametros where prepared)
    std::function<LanzamientoSemana(const SemanaElegida&)> lanzamiento;
    bool guardiaPuesto700 = false;
    // Read after a week was found and before "Ver Reporte" is offered; a
    // failure takes the launch away.
    std::function<QVariant(db::Connection&)> leerTrasConsulta;
    // Every lookup launches at once ("Ver Reporte", "Consultar", Enter in the
    // week box), and arrow buttons step the two boxes.
    bool lanzarAlConsultar = false;
    std::optional<CasillaSemana> casilla;
    std::optional<OpcionesSemana> opciones;
    std::optional<ExportacionSemana> exportacion;
    // Further groups of options, below the first (their choices in SemanaElegida::masOpciones).
    QList<OpcionesSemana> masOpciones;
    // A fixed note below the options (objectName Label7).
    QString nota;
    // "Ver Reporte" waits for a new lookup after each launch.
    bool deshabilitarTrasVer = false;
    // The window's frame (most are fixed dialogs kept out of the taskbar).
    Marco marco = Marco::Fijo;
    // A window whose design places the year box and the buttons, or sizes its area, its own way.
    std::optional<DisposicionSelector> disposicion;
    // Only the two boxes, their arrows and "Ver Reporte" across the window are
    // in sight: the window leaves the dates, "Consultar" and the check box out.
    bool soloCajas = false;
};

// A week report that sends the five parameters of ParametrosSemana under the
// date names given, with no selection formula.
DescriptorReporteSemana DescriptorSemanal(const QString& ventana, const QString& titulo, const QString& archivo,
                                          const QString& visor, const QString& inicio = QStringLiteral("fecha1"),
                                          const QString& fin = QStringLiteral("fecha2"));

}  // namespace kelba

namespace kelba::widgets {

class VentanaReporteSemana : public QDialog {
    Q_OBJECT
public:
    explicit VentanaReporteSemana(DescriptorReporteSemana d, QWidget* parent = nullptr);

    SelectorSemana* selector;
    QCheckBox* casilla = nullptr;
    QList<QRadioButton*> opciones;       // Option1 ...
    QList<QList<QRadioButton*>> masOpciones;
    QPushButton* exportar = nullptr;
    // Arrow buttons of the windows that launch at once: week up and down, year up and down.
    QToolButton* Command3 = nullptr;
    QToolButton* Command4 = nullptr;
    QToolButton* Command5 = nullptr;
    QToolButton* Command6 = nullptr;

    // The caller's preparation: the report file and the title (window and viewer).
    void Parametros(const QString& strNombRpt, const QString& strTitRpt);
    // What a launch would read now.
    SemanaElegida eleccion() const;
    // The launch of the week found; nothing without one.
    void VerReporte();
    void Exportar();
    const DescriptorReporteSemana& descriptor() const { return d_; }

private:
    void semanaEncontrada();
    void paso(QLineEdit* caja, int delta);

    DescriptorReporteSemana d_;
    QVariant leido_;
    QString archivo_;
    QString titulo_;
};

}  // namespace kelba::widgets

namespace kelba {

// Registers the window by the descriptor's name; a caller's arguments (the
// file and the title) go to Parametros.
void RegistrarVentanaReporteSemana(const DescriptorReporteSemana& d);

}  // namespace kelba
