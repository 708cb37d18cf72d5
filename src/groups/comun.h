#pragma once
// What the course-start windows share: a handler's work run so that a
// refusal of the rules shows its message (OK only, the program's title) and
// any other failure its error, never ending the program.
#include "groups/inicios.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"

namespace kelba::groups {

template <typename F>
bool Intentar(F&& f) {
    try {
        f();
        return true;
    } catch (const Rechazo& r) {
        ui::MsgBox(r.mensaje());
        return false;
    } catch (const std::exception& e) {
        MostrarError(e);
        return false;
    }
}

}  // namespace kelba::groups
