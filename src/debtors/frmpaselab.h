#pragma once
// "Pase Para Laboratorio": Enter in the credential box prints the pass of a
// student whose current week is paid.
#include <QDialog>

class QLabel;
class QLineEdit;

namespace kelba::debtors {

class frmpaselab : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmpaselab");
    explicit frmpaselab(QWidget* parent = nullptr);

    QLineEdit* cred;
    QLabel* lblnombre;

    void cred_KeyPress(int& KeyAscii);

private:
    void rechazar(const QString& mensaje);
};

}  // namespace kelba::debtors
