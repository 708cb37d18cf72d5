#pragma once
// `frmBezacalific` ("Calificaciones de Belleza"): a beauty grade workbook
// filled in by the group's teacher read back (its header's numbers and
// names, one grid row per student) and, on "&Grabar", one final grade per
// student stored in `CalifBeza` in one transaction after the operator
// confirms. Every row is checked before anything is written.
#include "grades/libro_calificaciones.h"
#include "widgets/controles.h"

#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kelba {
class Marquesina;
}

namespace kelba::grades {

class frmBezacalific : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmBezacalific");
    explicit frmBezacalific(QWidget* parent = nullptr);

    Marquesina* PVMarquee1;
    QLabel* lblprofesor;    // the tooltip holds the teacher's number
    QLabel* lblfecentrega;
    QLabel* lblmodulo;      // the tooltip holds the module's number
    QLabel* lblhorario;     // the tooltip holds the schedule's number
    QLabel* lblduracion;
    QLabel* lblfecini;
    QLabel* lblfecfin;
    QTableWidget* mfgCalificaciones;
    QPushButton* cmbImportar;
    QPushButton* cmbGuardar;
    QPushButton* cmbSalir;

    void Form_Load();
    void inicia();
    void cmbImportar_Click();
    void cmbGuardar_Click();

    // The workbook last read (nothing before the first import or after a failed one).
    const std::optional<HojaCalificacionesBelleza>& hoja() const { return hoja_; }

private:
    void Limpiar();
    void Mostrar(const HojaCalificacionesBelleza& h);

    std::optional<HojaCalificacionesBelleza> hoja_;
};

}  // namespace kelba::grades
