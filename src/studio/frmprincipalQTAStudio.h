#pragma once
// The studio counter console that the login opens.
#include <QMainWindow>

class QAction;
class QLabel;

namespace kelba {

class frmprincipalQTAStudio : public QMainWindow {
    Q_OBJECT
public:
    explicit frmprincipalQTAStudio(QWidget* parent = nullptr);

    // Status bar panels 1 to 3.
    QLabel* Panel1;
    QLabel* Panel2;
    QLabel* Panel3;
    QAction* opcCerrarSesion;

    // The console load step and the status bar; false when the session could
    // not be completed (the reason has been shown).
    bool Form_Load();
    // Log-out: the console goes and the login window shows again.
    void opcCerrarSesion_Click();

    // Creates the console and runs its load step: shown when it succeeds,
    // nullptr (nothing shown) when it fails.
    static frmprincipalQTAStudio* Abrir();
};

}  // namespace kelba
