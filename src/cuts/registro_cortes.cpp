/*
 * Gives the studio console a way to open the weekly cut: a modal frmrptsem owned by the window it
 * passes in.
 */
#include "cuts/registro_cortes.h"

#include "cuts/frmrptsem.h"
#include "platform/ui/ui.h"
#include "studio/corte_diario.h"

namespace kelba::cuts {

void registrarCortes() {
    studio::setAbrirCorteSemanal([](QWidget* propietario) {
        frmrptsem f(propietario);
        ui::ShowModal(&f);
    });
}

}  // namespace kelba::cuts
