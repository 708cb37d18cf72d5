/*
 * Registers the cut and income report windows under their kNombreVentana names, so the consoles
 * can open them by name. Nine windows go through RegistrarVentanaModal with only their type.
 * frmRptXDia needs two text arguments, so it gets its own factory. That factory builds the window
 * under the owner, passes the first two caller arguments to Parametros and shows it modally.
 */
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
    // Each registration uses the class's own kNombreVentana constant, so the name and the type
    // cannot drift apart here.
    RegistrarVentanaModal<cuts::frmrptsem>(cuts::frmrptsem::kNombreVentana);
    RegistrarVentanaModal<cuts::frmrptmes>(cuts::frmrptmes::kNombreVentana);
    RegistrarVentanaModal<cuts::frmrptCorteDiarioOtrosIng>(cuts::frmrptCorteDiarioOtrosIng::kNombreVentana);
    RegistrarVentanaModal<cuts::frmrptCorteSemOtrosIng>(cuts::frmrptCorteSemOtrosIng::kNombreVentana);
    RegistrarVentanaModal<cuts::frmrptMensualXCarrera>(cuts::frmrptMensualXCarrera::kNombreVentana);
    RegistrarVentanaModal<cuts::frmrptIngresosComp>(cuts::frmrptIngresosComp::kNombreVentana);
    RegistrarVentanaModal<cuts::frmCorteSemFiscales>(cuts::frmCorteSemFiscales::kNombreVentana);
    RegistrarVentanaModal<cuts::frmCapturaPresupuestos>(cuts::frmCapturaPresupuestos::kNombreVentana);
    RegistrarVentanaModal<cuts::frmrptBalanceGeneralPresupuesto>(cuts::frmrptBalanceGeneralPresupuesto::kNombreVentana);
    // QVariantList::value returns an empty QVariant past the end of the list, so a call with fewer
    // than two arguments passes empty strings instead of failing.
    RegistrarVentana(cuts::frmRptXDia::kNombreVentana, [](QWidget* propietario, const QVariantList& a) {
        cuts::frmRptXDia w(propietario);
        w.Parametros(a.value(0).toString(), a.value(1).toString());
        // The window is a local object, so it must stay shown modally until ShowModal returns,
        // before the lambda's end destroys it.
        ui::ShowModal(&w);
    });
}

}  // namespace kelba
