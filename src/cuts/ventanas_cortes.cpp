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
    RegistrarVentanaModal<frmrptsem>(frmrptsem::kNombreVentana);
    RegistrarVentanaModal<frmrptmes>(frmrptmes::kNombreVentana);
    RegistrarVentanaModal<frmrptCorteDiarioOtrosIng>(frmrptCorteDiarioOtrosIng::kNombreVentana);
    RegistrarVentanaModal<frmrptCorteSemOtrosIng>(frmrptCorteSemOtrosIng::kNombreVentana);
    RegistrarVentanaModal<frmrptMensualXCarrera>(frmrptMensualXCarrera::kNombreVentana);
    RegistrarVentanaModal<frmrptIngresosComp>(frmrptIngresosComp::kNombreVentana);
    RegistrarVentanaModal<frmCorteSemFiscales>(frmCorteSemFiscales::kNombreVentana);
    RegistrarVentanaModal<frmCapturaPresupuestos>(frmCapturaPresupuestos::kNombreVentana);
    RegistrarVentanaModal<frmrptBalanceGeneralPresupuesto>(frmrptBalanceGeneralPresupuesto::kNombreVentana);
    RegistrarVentana(frmRptXDia::kNombreVentana, [](QWidget* propietario, const QVariantList& a) {
        frmRptXDia w(propietario);
        w.Parametros(a.value(0).toString(), a.value(1).toString());
        ui::ShowModal(&w);
    });
}

}  // namespace kelba
