#pragma once
// "Calificaciones Computación o Ingles": reads back a grade workbook that a
// group's teacher filled in, shows its header and student rows, and records
// one grade per student in `califica` or `calificaing` (the catalogue in
// which the module text is found decides) after the operator confirms.
#include "grades/libro_calificaciones.h"
#include "session/estacion.h"
#include "widgets/controles.h"

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kelba {
class Marquesina;
}

namespace kelba::grades {

class frmcalifica : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmcalifica");
    explicit frmcalifica(QWidget* parent = nullptr);

    Marquesina* PVMarquee1;
    QLabel* Label1;
    QLabel* lblProfesor;
    QLabel* Label3;
    QLabel* lblmodulo;
    QLabel* Label2;
    QLabel* lblfecentrega;
    QLabel* Label4;
    QLabel* lblHorario;
    QLabel* Label6;
    QLabel* lblfecini;
    QLabel* Label5;
    QLabel* lblduracion;
    QLabel* Label8;
    QLabel* Label7;
    QLabel* lblfecfin;
    QTableWidget* MSFlexGrid1;
    QPushButton* Command1;  // import
    QPushButton* Command3;  // save

    void Form_Load();
    void inicia();
    void Command1_Click();
    void Command3_Click();

    // What the last import read (nothing before the first, or after one that failed).
    const std::optional<HojaCalificaciones>& hoja() const { return hoja_; }

private:
    void Limpiar();
    void Mostrar(const HojaCalificaciones& h);
    void Grabar();

    std::optional<HojaCalificaciones> hoja_;
};

struct ImportacionPreparada;
// The save of an import window, once its role was checked: prepares the rows
// on the shared connection (`preparar` refuses with ImportacionRechazada),
// writes them after the question and says how it went.
void GrabarLibroImportado(const std::function<ImportacionPreparada(const Estacion&)>& preparar);

// The workbook header of an import window, each value after its heading, in
// three rows: teacher and module; delivery, schedule and start; duration (in
// weeks) and end. The labels are the window's own.
struct CabeceraLibro {
    QLabel* tituloProfesor;
    QLabel* profesor;
    QLabel* tituloModulo;
    QLabel* modulo;
    QLabel* tituloEntrega;
    QLabel* fecentrega;
    QLabel* tituloHorario;
    QLabel* horario;
    QLabel* tituloInicio;
    QLabel* fecini;
    QLabel* tituloDuracion;
    QLabel* duracion;
    QLabel* semanas;  // "Semana(s)" after the duration
    QLabel* tituloTermino;
    QLabel* fecfin;
};
QGridLayout* DisponerCabeceraLibro(const CabeceraLibro& c);
// A value of that header: blue, at least 90 pixels wide.
QLabel* ValorCabeceraLibro(QWidget* ventana, const char* nombre);

inline const QString kFiltroLibros = QStringLiteral("Excel 2007 (*.xlsx);;Archivos de Excel (*.xls)");

}  // namespace kelba::grades
