#include "session/grabacion_en_duda.h"

#include "platform/db/messages.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"

namespace kelba {

QString GrabacionEnDuda::falla(const std::exception& e, const QString& noSeGrabo) {
    if (const auto* d = dynamic_cast<const db::DbError*>(&e); d && d->commitInDoubt() && d->doubt) duda_ = d->doubt;
    return TextoFallaGrabacion(noSeGrabo, e);
}

QString GrabacionEnDuda::que() const { return duda_ ? duda_->what : QString(); }

GrabacionEnDuda::Antes GrabacionEnDuda::antesDeGrabar(std::any* resultado) {
    if (!duda_) return Antes::Grabar;
    const std::optional<QList<db::StatementResult>> hallado = db::settleDoubt(*duda_);
    const std::shared_ptr<const db::Doubt> duda = std::exchange(duda_, nullptr);
    if (!hallado) return Antes::NoEstaba;
    if (resultado) *resultado = duda->result ? duda->result(*hallado) : std::any();
    ui::MsgBox(db::recordedOnSecondLook(duda->what), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
    return Antes::YaGrabada;
}

}  // namespace kelba
