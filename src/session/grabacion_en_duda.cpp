#include "session/grabacion_en_duda.h"

#include "platform/db/messages.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"

#include <QHash>

namespace kelba {

namespace {
// The doubts the windows keep, by the name of their work. Windows live on the
// interface's thread; a test's second workstation keeps none.
QHash<QString, std::shared_ptr<const db::Doubt>>& dudas() {
    static QHash<QString, std::shared_ptr<const db::Doubt>> d;
    return d;
}
}  // namespace

QString GrabacionEnDuda::falla(const std::exception& e, const QString& noSeGrabo) {
    if (const auto* d = dynamic_cast<const db::DbError*>(&e); d && d->commitInDoubt() && d->doubt)
        dudas().insert(obra_, d->doubt);
    return TextoFallaGrabacion(noSeGrabo, e);
}

void GrabacionEnDuda::mostrarFalla(const std::exception& e, const QString& noSeGrabo) {
    if (!YaAvisada(e)) MostrarError(falla(e, noSeGrabo));
}

void GrabacionEnDuda::mostrarFalla(const std::exception& e, const QString& noSeGrabo, ui::Icon icono,
                                   const QString& titulo) {
    if (!YaAvisada(e)) ui::MsgBox(falla(e, noSeGrabo), ui::Buttons::Ok, icono, titulo);
}

bool GrabacionEnDuda::pendiente() const { return dudas().contains(obra_); }

QString GrabacionEnDuda::que() const {
    const auto d = dudas().value(obra_);
    return d ? d->what : QString();
}

void GrabacionEnDuda::olvidarTodas() { dudas().clear(); }

GrabacionEnDuda::Antes GrabacionEnDuda::antesDeGrabar(std::any* resultado) {
    const std::shared_ptr<const db::Doubt> duda = dudas().value(obra_);
    if (!duda) return Antes::Grabar;
    // Through the link the workstation uses now, when it is open: the one the
    // save used may be the link that went down.
    const std::optional<QList<db::StatementResult>> hallado =
        db::settleDoubt(*duda, cnConexion.isOpen() ? &cnConexion.settings() : nullptr);
    dudas().remove(obra_);
    if (!hallado) return Antes::NoEstaba;
    if (resultado) *resultado = duda->result ? duda->result(*hallado) : std::any();
    ui::MsgBox(db::recordedOnSecondLook(duda->what), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Aviso"));
    return Antes::YaGrabada;
}

}  // namespace kelba
