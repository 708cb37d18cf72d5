#pragma once
// "Reporte de Ingresos Computacion": the computing collections of the session
// campus between two dates, copied under this employee's and workstation's
// key and reported from the copy.
#include "cuts/ventana_rango_fechas.h"
#include "platform/db/db.h"

namespace kelba::cuts {

class frmrptIngresosComp : public cuts::VentanaRangoFechas {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptIngresosComp");
    explicit frmrptIngresosComp(QWidget* parent = nullptr);

    // Replaces the key's copy with the collections of the campus between the
    // two dates, both included; returns the number of rows copied.
    static int CopiarIngresosComputacion(db::Connection& c, const QString& clave, int plantel, const QDate& inicio,
                                         const QDate& fin);

protected:
    void Reporte(const QDate& inicio, const QDate& fin) override;
};

}  // namespace kelba::cuts
