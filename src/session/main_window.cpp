#include "session/main_window.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace kelba {

void Main() {
    auto* w = new QMainWindow;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(QStringLiteral("KELBA"));
    w->setCentralWidget(new QLabel(QStringLiteral("KELBA"), w));
    w->statusBar()->showMessage(QStringLiteral("Listo"));
    w->resize(640, 480);
    w->show();
}

}  // namespace kelba
