#pragma once
// The summary the weekly maintenance ends with: per campus, the students
// evaluated, the drops for debt and for no payment and the students in the
// teacher-reset band, and whether the run replaced the week's earlier one.
#include "lifecycle/mantenimiento.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kelba::lifecycle {

class VentanaResumenMantenimiento : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("VentanaResumenMantenimiento");
    explicit VentanaResumenMantenimiento(const ResumenMantenimiento& r, QWidget* parent = nullptr);

    QLabel* lblSemana;
    QTreeWidget* lsvPlanteles;  // Plantel, Alumnos evaluados, Bajas por adeudo, Bajas sin pagos, Banda de reinicio, Nota
    QPushButton* cmdAceptar;
};

}  // namespace kelba::lifecycle
