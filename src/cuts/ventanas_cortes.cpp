#include "cuts/ventanas_cortes.h"

#include "cuts/frmCapturaPresupuestos.h"
#include "cuts/frmCorteSemFiscales.h"
#include "cuts/frmRptXDia.h"
#include "cuts/frmrptBalanceGeneralPresupuesto.h"
#include "cuts/frmrptCorteDiarioOtrosIng.h"
#include "cuts/frmrptCorteSemOtrosIng.h"
#include "cuts/frmrptIngresosComp.h"
#include "cuts/frmrptMensualXCarrera.h"
#include "cuts/frmrptmes.h"
#include "cuts/frmrptsem.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasCortes() {
    RegistrarVentanaModal<frmrptsem>(QStringLiteral("frmrptsem"));
    RegistrarVentanaModal<frmrptmes>(QStringLiteral("frmrptmes"));
    RegistrarVentanaModal<frmrptCorteDiarioOtrosIng>(QStringLiteral("frmrptCorteDiarioOtrosIng"));
    RegistrarVentanaModal<frmrptCorteSemOtrosIng>(QStringLiteral("frmrptCorteSemOtrosIng"));
    RegistrarVentanaModal<frmrptMensualXCarrera>(QStringLiteral("frmrptMensualXCarrera"));
    RegistrarVentanaModal<frmrptIngresosComp>(QStringLiteral("frmrptIngresosComp"));
    RegistrarVentanaModal<frmCorteSemFiscales>(QStringLiteral("frmCorteSemFiscales"));
    RegistrarVentanaModal<frmCapturaPresupuestos>(QStringLiteral("frmCapturaPresupuestos"));
    RegistrarVentanaModal<frmrptBalanceGeneralPresupuesto>(QStringLiteral("frmrptBalanceGeneralPresupuesto"));
    RegistrarVentana(QStringLiteral("frmRptXDia"), [](QWidget* propietario, const QVariantList& a) {
        frmRptXDia w(propietario);
        w.Parametros(a.value(0).toString(), a.value(1).toString());
        ui::ShowModal(&w);
    });
}

}  // namespace kelba
