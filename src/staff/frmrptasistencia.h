#pragma once
// "Reporte de Asistencias": the staff punches of the session's campus for the
// working date or a range of days, in the attendance report of the operator's role.
#include "session/estacion.h"

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kelba::staff {

class frmrptasistencia : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptasistencia");
    explicit frmrptasistencia(QWidget* parent = nullptr);

    QGroupBox* Frame1;  // "Selección de Fechas"
    QRadioButton* Option1;  // "Día de Hoy"
    QRadioButton* Option2;  // "Por Fechas"
    QDateEdit* DTPicker1;   // "Del Día:"
    QDateEdit* DTPicker2;   // "Al Día:"
    QPushButton* Command1;  // "Ver Asistencias"

    // Role 8 has a report file of its own (VeAsistenciaRP).
    static QString ArchivoReporte(const Estacion& e);

    void Form_Load();
    void Command1_Click();
};

}  // namespace kelba::staff
