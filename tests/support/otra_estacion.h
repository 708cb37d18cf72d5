#pragma once
// Another station of the school, in this test's program, while one lives:
// the journal of its saves is a folder of its own, and its program knows
// nothing of this station's (nothing of a save this station left in doubt),
// so that its windows charge on the same database as another station's do.
// Once it goes, this station's journal is the one settled again, by a
// program started again (it remembers nothing of the other's saves).
#include "session/dudas_propias.h"
#include "session/settings.h"

#include <QString>

namespace kelba::test {

class OtraEstacion {
public:
    // `carpeta`: a folder of the test's own for its journal and file of doubts.
    explicit OtraEstacion(const QString& carpeta)
        : diario_(ajustes().diarioGrabaciones), dudas_(ajustes().archivoDudas) {
        dudas::OlvidarProcesoParaPruebas();
        ajustes().diarioGrabaciones = carpeta + QStringLiteral("/diario_grabaciones");
        ajustes().archivoDudas = carpeta + QStringLiteral("/grabaciones_en_duda.json");
    }
    ~OtraEstacion() {
        ajustes().diarioGrabaciones = diario_;
        ajustes().archivoDudas = dudas_;
        dudas::OlvidarProcesoParaPruebas();
    }
    OtraEstacion(const OtraEstacion&) = delete;
    OtraEstacion& operator=(const OtraEstacion&) = delete;

private:
    QString diario_, dudas_;
};

}  // namespace kelba::test
