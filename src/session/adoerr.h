#pragma once
// The connection error list window ("SQLOLEDB Error Log").
#include <QDialog>

class QListWidget;
class QPushButton;

namespace kelba::session {

class adoerr : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("adoerr");
    explicit adoerr(QWidget* parent = nullptr);
    QListWidget* lstErrors;
    QPushButton* cmdError;
    QPushButton* cmdClearErrLog;

    void cmdError_Click();
    void cmdClearErrLog_Click();
};

// The loaded window, loading it when needed (hidden).
adoerr& adoerrVentana();
bool adoerrCargada();
void adoerrDescargar();

}  // namespace kelba::session
