#include "tuition/ventanas_colegiatura.h"

#include "tuition/Form1.h"
#include "tuition/Form9.h"
#include "tuition/ventana_cobro_repetido.h"
#include "widgets/ventanas.h"

namespace kelba {

void RegistrarVentanasColegiatura() {
    RegistrarVentanaModal<tuition::Form1>(tuition::Form1::kNombreVentana);
    RegistrarVentanaModal<tuition::frmcobespecial>(tuition::frmcobespecial::kNombreVentana);
    RegistrarVentanaModal<tuition::Form9>(tuition::Form9::kNombreVentana);
    // The group cashier console's charges: the box ticked before the look-up,
    // the weeks typed after it. The cashier is on the screen first, so that
    // the cash received and the change stand behind "¿Imprimir recibo?" and
    // the messages that follow, as when it is opened by hand.
    RegistrarVentanaConducida<tuition::Conduccion>(
        tuition::Form1::kNombreVentana, [](QWidget* propietario, const tuition::Conduccion& c) {
            tuition::Form1 w(propietario);
            w.show();
            if (!c.credencial.isEmpty()) {
                if (c.vacaciones) w.marcarVacaciones(true);
                w.buscar(c.credencial);
                // What the look-up said of a save left in doubt (or the look-up
                // it stopped) is the operator's to read before anything is charged.
                if (c.semanas && !w.dudasAlBuscar()) w.cobrarSemanas(*c.semanas);
            }
            ui::ShowModal(&w);
        });
}

}  // namespace kelba
