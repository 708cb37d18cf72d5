#pragma once
// "Consulta de Personal": the active staff of the session's campus with their
// short keys (campus letter and short number). Only role 900 edits the short
// numbers, which are written back as soon as the cell is left.
#include "widgets/controles.h"

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace kelba::staff {

class frmConsultaPersonal : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmConsultaPersonal");
    explicit frmConsultaPersonal(QWidget* parent = nullptr);

    QTableWidget* grdDetails;  // Numero, Nombre, Letra, NumeroCorto
    QPushButton* cmdGrabar;    // "Grabar": only takes the focus from the grid

    void Form_Load();
    void CargarGrid();
    void FormatoGrid();
    void grdDetails_LostFocus();
    // Writes the short number of the cell's row (role 900 only).
    void GrabarNumeroCorto(QTableWidgetItem* celda);

private:
    void mostrarNumeroCorto(QTableWidgetItem* celda, const QVariant& valor);
    bool cargando_ = false;
};

}  // namespace kelba::staff
