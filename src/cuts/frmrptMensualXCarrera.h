#pragma once
// "Reporte Mensual de Ingresos de Belleza": the beauty collections of the
// session campus between two dates.
#include "cuts/ventana_rango_fechas.h"

namespace kelba::cuts {

class frmrptMensualXCarrera : public cuts::VentanaRangoFechas {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptMensualXCarrera");
    explicit frmrptMensualXCarrera(QWidget* parent = nullptr);

protected:
    void Reporte(const QDate& inicio, const QDate& fin) override;
};

}  // namespace kelba::cuts
