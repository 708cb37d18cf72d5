#pragma once
// "Reporte ListaNegra de Grupos sin Calificaciones": the groups of every
// campus whose last week ended without a grade (v_listanegracalificaciones),
// exported whole to a workbook.
#include "widgets/controles.h"

class QLabel;
class QPushButton;

namespace kelba::grades {

class frmrptxlslistanegra : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptxlslistanegra");
    explicit frmrptxlslistanegra(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* Command2;

    void Command2_Click();
};

inline const QString kSinDatosListaNegra = QStringLiteral("No hay datos que exportar.");

}  // namespace kelba::grades
