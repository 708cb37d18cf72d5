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
    RegistrarVentanaModal<groups::frmpresen>(QStringLiteral("frmpresen"));
    RegistrarVentanaModal<groups::frmBezaPresent>(QStringLiteral("frmBezaPresent"));
    RegistrarVentanaModal<groups::frmChefPresent>(QStringLiteral("frmChefPresent"));
    RegistrarVentanaModal<groups::frmrptpresen>(QStringLiteral("frmrptpresen"));
    // Prepared with (programme code, title), as the console's items give them.
    RegistrarVentana(QStringLiteral("frmRptBezaPresen"), [](QWidget* propietario, const QVariantList& argumentos) {
        groups::frmRptBezaPresen w(propietario);
        w.Parametros(argumentos.value(0).toString(), argumentos.value(1).toString());
        ui::ShowModal(&w);
    });
    RegistrarVentanaModal<groups::frmrptpresenAsesores>(groups::frmrptpresenAsesores::kNombreVentana);
    RegistrarVentanaModal<groups::frmrptgpoinicios>(groups::frmrptgpoinicios::kNombreVentana);
    RegistrarVentanaModal<groups::frmcambios>(QStringLiteral("frmcambios"));
    RegistrarVentanaModal<groups::frmcambiosc>(QStringLiteral("frmcambiosc"));
    RegistrarVentanaModal<groups::frmBezaCambioGrup>(QStringLiteral("frmBezaCambioGrup"));
    RegistrarVentanaModal<groups::frmChefCambioGrup>(QStringLiteral("frmChefCambioGrup"));
    RegistrarVentanaModal<groups::frmcambioindi>(groups::frmcambioindi::kNombreVentana);
    RegistrarVentanaModal<groups::frmingvarios>(groups::frmingvarios::kNombreVentana);
    RegistrarVentanaModal<groups::frmaltaing>(groups::frmaltaing::kNombreVentana);
}

}  // namespace kelba
