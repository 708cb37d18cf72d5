#pragma once
// The small window that shows how far the weekly maintenance has gone
// (campus by campus, students done of the total) while it holds the
// interface thread. It repaints itself on each step and processes no other
// event, so nothing else can start meanwhile.
#include "lifecycle/mantenimiento.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace kelba::lifecycle {

class AvanceMantenimiento : public QWidget {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("AvanceMantenimiento");
    explicit AvanceMantenimiento(QWidget* parent = nullptr);

    QLabel* lblPlantel;
    QProgressBar* palumnos;

    void mostrar(const ProgresoMantenimiento& p);
    // The text of a step: "Plantel 3 (2 de 10): 1,234 de 50,000 alumnos", and
    // " (reemplaza el mantenimiento anterior de esta semana)" for a campus
    // that had the week's maintenance already.
    static QString texto(const ProgresoMantenimiento& p);
};

// The entry point of the consoles: opens the shared connection, runs the
// pass for `d` with a progress window, shows its summary per campus, then
// "¡¡¡Mantenimiento realizado correctamente!!!" (or what failed), and closes
// the connection. True when every campus was done.
bool IniciarMantenimiento(const QDate& d);
// Installs IniciarMantenimiento as the consoles' weekly maintenance.
void InstalarMantenimientoSemanal();

}  // namespace kelba::lifecycle
