// The debtors windows and every week report open at a size where each caption shows whole.
#include "debtors/frmdeudaind.h"
#include "debtors/frmdeudores.h"
#include "debtors/frmpaselab.h"
#include "debtors/ventanas_deudores.h"
#include "deudores_fixture.h"
#include "support/disposicion.h"

#include <functional>

namespace kelba::test {
namespace {

class DisposicionDeudores : public DeudoresBase {};
KELBA_DB_TEST_SUITE(DisposicionDeudores);

TEST_P(DisposicionDeudores, EveryWindowShowsItsCaptionsWhole) {
    // Each entry pairs the name printed on a failure with a factory, so every window is built only
    // when its turn comes and is destroyed before the next one opens.
    QList<std::pair<QString, std::function<std::unique_ptr<QWidget>()>>> ventanas{
        {debtors::frmdeudorescomp::kNombreVentana, [] { return std::make_unique<debtors::frmdeudorescomp>(); }},
        {debtors::frmdeudoresing::kNombreVentana, [] { return std::make_unique<debtors::frmdeudoresing>(); }},
        {debtors::frmdeudaind::kNombreVentana, [] { return std::make_unique<debtors::frmdeudaind>(); }},
        {debtors::frmpaselab::kNombreVentana, [] { return std::make_unique<debtors::frmpaselab>(); }},
    };
    // One more entry per week report; the lambda copies the descriptor, because the loop's
    // reference is gone by the time the factory runs.
    for (const DescriptorReporteSemana& d : debtors::DescriptoresSemana())
        ventanas.append({d.ventana, [d] { return std::make_unique<widgets::VentanaReporteSemana>(d); }});
    for (const auto& [nombre, abrir] : ventanas) {
        const std::unique_ptr<QWidget> w = abrir();
        ComprobarTextosCompletos(w.get(), nombre);
        // Besides whole captions, each window must fit a 1024 by 768 screen; the streamed name
        // tells which one did not.
        EXPECT_LE(w->width(), 1024) << nombre.toStdString();
        EXPECT_LE(w->height(), 768) << nombre.toStdString();
    }
}

}  // namespace
}  // namespace kelba::test
