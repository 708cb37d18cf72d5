#pragma once
// The login window "Acceso KELBA QTA": employee number (optionally
// "@host"), password, and the password change in the lower part.
#include "platform/db/pending.h"
#include "session/acceso.h"

#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QFrame;

namespace kelba::db {
class PendingConnection;
}

namespace kelba::session {

// ---- the window -------------------------------------------------------------

class frmkey : public QWidget {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmkey");
    explicit frmkey(QWidget* parent = nullptr);
    ~frmkey() override;

    // Heights of the window with the password-change part closed and open
    // (2805 and 5175 twips at 15 twips per pixel).
    static constexpr int kAltoCerrado = 187;
    static constexpr int kAltoAbierto = 345;

    QLabel* Label1;
    QLineEdit* txtUserName;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLabel* label2;
    QLineEdit* txtpassword;
    QPushButton* btnaceptar;
    QPushButton* btncambiar;
    QFrame* Line1;
    QLabel* Label4;
    QLineEdit* txtclavenueva;
    QLabel* Label5;
    QLineEdit* txtclaveconfirma;
    QPushButton* btncancelar;
    QPushButton* btngrabar;
    QTimer* Timer1;

    // "Yes" while the accept step must also store the new password.
    QString strCambioClave;

    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void txtUserName_KeyPress(int& KeyAscii);
    void txtpassword_KeyPress(int& KeyAscii);
    void btnaceptar_Click();
    void btncambiar_Click();
    void btncancelar_Click();
    void btngrabar_Click();

    // The connection started when the window loaded, for the accept step to
    // take over (null when none was started).
    db::PendingConnection* conexionAnticipada() const { return anticipada_.get(); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The password-change part: height, its boxes and buttons, and "Aceptar".
    void parteCambio(bool abierta);
    void aceptar();
    void descargar();
    void finPorRechazo(const QString& mensaje);
    void rechazarUsuario(const QString& mensaje);

    std::unique_ptr<db::PendingConnection> anticipada_;
};

// Loads a new login window and shows it modeless (start-up and log-out).
frmkey* MostrarAcceso();

}  // namespace kelba::session
