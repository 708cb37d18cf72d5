/*
 * Keeps one clearing callback per request type's registry, so OlvidarVentanasConducidas empties
 * all of them in one pass.
 */
#include "widgets/conduccion.h"

#include <QList>

namespace kelba {

namespace {
QList<std::function<void()>>& olvidosConducidas() {
    static QList<std::function<void()>> r;
    return r;
}
}  // namespace

void conduccion_interno::AlOlvidar(std::function<void()> olvidar) { olvidosConducidas() << std::move(olvidar); }

void OlvidarVentanasConducidas() {
    for (const auto& olvidar : olvidosConducidas()) olvidar();
}

}  // namespace kelba
