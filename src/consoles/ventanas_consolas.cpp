/*
 * Opens the console named by the workstation's Consola setting, which is compared after trimming
 * and lowercasing. Also registers the about box as a modal window under its own name.
 */
#include "consoles/ventanas_consolas.h"

#include "consoles/frmacerca.h"
#include "consoles/frmprincipal.h"
#include "consoles/frmprincipalQTA.h"
#include "platform/ui/ui.h"
#include "session/settings.h"
#include "studio/frmprincipalQTAStudio.h"
#include "widgets/ventanas.h"

namespace kelba {

QWidget* AbrirConsolaConfigurada() {
    const QString consola = ajustes().consola.trimmed().toLower();
    if (consola.isEmpty() || consola == QLatin1String("estudio")) return studio::frmprincipalQTAStudio::Abrir();
    if (consola == QLatin1String("administrativa")) return consolas::frmprincipal::Abrir();
    const QString titulo = QStringLiteral("Consola");
    if (consola == QLatin1String("grupos")) return consolas::frmprincipalQTA::Abrir();
    // Any other value is shown as it was typed, untrimmed. Nothing opens and nullptr is returned.
    ui::MsgBox(QStringLiteral("El ajuste Consola de esta estación (\"%1\") no es válido: "
                              "usa \"estudio\", \"administrativa\" o \"grupos\".")
                   .arg(ajustes().consola),
               ui::Buttons::Ok, ui::Icon::Exclamation, titulo);
    return nullptr;
}

void RegistrarVentanasConsolas() { RegistrarVentanaModal<consolas::frmacerca>(consolas::frmacerca::kNombreVentana); }

}  // namespace kelba
