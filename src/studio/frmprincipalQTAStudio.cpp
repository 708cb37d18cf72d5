#include "studio/frmprincipalQTAStudio.h"

#include "session/carga_consola.h"
#include "session/formato.h"
#include "session/frmkey.h"
#include "session/sesion.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

namespace kelba {

frmprincipalQTAStudio::frmprincipalQTAStudio(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmprincipalQTAStudio"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Velmora Studio"));
    auto panel = [this](const char* nombre) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nombre));
        statusBar()->addWidget(l, 1);
        return l;
    };
    Panel1 = panel("Panel1");
    Panel2 = panel("Panel2");
    Panel3 = panel("Panel3");
    opcCerrarSesion = menuBar()->addAction(QStringLiteral("Cerrar sesión"));
    opcCerrarSesion->setObjectName(QStringLiteral("opcCerrarSesion"));
    connect(opcCerrarSesion, &QAction::triggered, this, [this] { opcCerrarSesion_Click(); });
    resize(800, 600);
}

bool frmprincipalQTAStudio::Form_Load() {
    if (!PasoCargaConsola()) return false;
    const Sesion& s = sesion();
    Panel1->setText(QStringLiteral("Hoy es %1  Semana (%2) Mes(%3)")
                        .arg(formatoFecha(s.datFechaActual, QStringLiteral("dddd, dd mmmm yyyy")))
                        .arg(s.intSemanaActual)
                        .arg(s.intMesActual));
    Panel2->setText(QStringLiteral("Velmora Studio QTA Ver. ") + s.strVersion);
    Panel3->setText(QStringLiteral("Sesion de: ") + s.strNombreUsuario);
    return true;
}

void frmprincipalQTAStudio::opcCerrarSesion_Click() {
    // The login window first, so that the console is never the last window.
    MostrarAcceso();
    close();
}

frmprincipalQTAStudio* frmprincipalQTAStudio::Abrir() {
    auto* w = new frmprincipalQTAStudio;
    bool ok = false;
    try {
        ok = w->Form_Load();
    } catch (...) {
        delete w;
        throw;
    }
    if (!ok) {
        delete w;
        return nullptr;
    }
    w->show();
    return w;
}

}  // namespace kelba
