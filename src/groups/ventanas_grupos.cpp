#include "groups/ventanas_grupos.h"

#include "groups/frmBeginsSetup.h"
#include "groups/frmpresen.h"
#include "groups/frmrptgpoinicios.h"
#include "groups/frmrptpresen.h"
#include "groups/frmrptpresenAsesores.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasGrupos() {
    RegistrarVentanaModal<groups::frmBeginsSetup>(QStringLiteral("frmBeginsSetup"));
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
    RegistrarVentanaModal<groups::frmrptpresenAsesores>(QStringLiteral("frmrptpresenAsesores"));
    RegistrarVentanaModal<groups::frmrptgpoinicios>(QStringLiteral("frmrptgpoinicios"));
}

}  // namespace kelba
