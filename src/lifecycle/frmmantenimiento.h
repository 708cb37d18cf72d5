#pragma once
// "Mantenimiento de Alumnos": the older maintenance for the working date.
// Loading it runs the whole pass (the progress bar follows it student by
// student) and the pass closes it, before the window is ever shown.
#include "lifecycle/mantenimiento_anterior.h"
#include "widgets/controles.h"

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kelba::lifecycle {

class frmmantenimiento : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmmantenimiento");
    explicit frmmantenimiento(QWidget* parent = nullptr);

    QLabel* Label4;
    QProgressBar* palumnos;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command1;

    EstadoAnterior estado;
    ResultadoAnterior resultado;

    void Form_Load();
    void Command2_Click();
    void Command3_Click();
    void Command1_Click();
};

// Opens the window the way the about box loads it: the pass runs before the
// window is shown, and closes it.
void AbrirMantenimientoAnterior(QWidget* parent = nullptr);

// The computing debtors window that "Consultar Deudores" opens; registered
// by the debtors subsystem (nothing opens while it is not).
void setAbrirDeudoresComputacion(std::function<void(QWidget* parent)> abrir);

}  // namespace kelba::lifecycle
