/*
 * Registers each groups and course-start window under its kNombreVentana so that the
 * administrative menu can open it by name. Most windows go through RegistrarVentanaModal with the
 * window type alone. The presentados report of a programme gets its own callback because it must
 * be given its arguments before it is shown.
 */
#include "groups/ventanas_grupos.h"

#include "groups/frmBeginsSetup.h"
#include "groups/frmcambioindi.h"
#include "groups/frmcambios.h"
#include "groups/frmingvarios.h"
#include "groups/frmpresen.h"
#include "groups/frmrptgpoinicios.h"
#include "groups/frmrptpresen.h"
#include "groups/frmrptpresenAsesores.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasGrupos() {
    RegistrarVentanaModal<groups::frmBeginsSetup>(groups::frmBeginsSetup::kNombreVentana);
    RegistrarVentanaModal<groups::frmpresen>(groups::frmpresen::kNombreVentana);
    RegistrarVentanaModal<groups::frmBezaPresent>(groups::frmBezaPresent::kNombreVentana);
    RegistrarVentanaModal<groups::frmChefPresent>(groups::frmChefPresent::kNombreVentana);
    RegistrarVentanaModal<groups::frmrptpresen>(groups::frmrptpresen::kNombreVentana);
    // Prepared with (programme code, title), as the console's items give them.
    RegistrarVentana(groups::frmRptBezaPresen::kNombreVentana, [](QWidget* propietario, const QVariantList& argumentos) {
        groups::frmRptBezaPresen w(propietario);
        // QVariantList::value yields an invalid QVariant past the end, so a call with fewer than
        // two arguments passes empty strings instead of failing.
        w.Parametros(argumentos.value(0).toString(), argumentos.value(1).toString());
        // The window is a local of the callback: it is built, set up and shown within one call.
        ui::ShowModal(&w);
    });
    RegistrarVentanaModal<groups::frmrptpresenAsesores>(groups::frmrptpresenAsesores::kNombreVentana);
    RegistrarVentanaModal<groups::frmrptgpoinicios>(groups::frmrptgpoinicios::kNombreVentana);
    RegistrarVentanaModal<groups::frmcambios>(groups::frmcambios::kNombreVentana);
    RegistrarVentanaModal<groups::frmcambiosc>(groups::frmcambiosc::kNombreVentana);
    RegistrarVentanaModal<groups::frmBezaCambioGrup>(groups::frmBezaCambioGrup::kNombreVentana);
    RegistrarVentanaModal<groups::frmChefCambioGrup>(groups::frmChefCambioGrup::kNombreVentana);
    RegistrarVentanaModal<groups::frmcambioindi>(groups::frmcambioindi::kNombreVentana);
    RegistrarVentanaModal<groups::frmingvarios>(groups::frmingvarios::kNombreVentana);
    RegistrarVentanaModal<groups::frmaltaing>(groups::frmaltaing::kNombreVentana);
}

}  // namespace kelba
