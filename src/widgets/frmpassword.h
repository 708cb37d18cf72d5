#pragma once
// Supervisor password dialog "Sistema de Seguridad": guards an operation of
// another window behind one of the three supervisor passwords of `parametros`.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::widgets {

class frmpassword : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmpassword");
    explicit frmpassword(QWidget* parent = nullptr);

    // The request served: the grade correction of the cardex window.
    static constexpr int kCodigoCorreccionCalificaciones = 12;

    QLabel* lblpassword;
    QLineEdit* txtpassword;
    QLineEdit* Text1;  // hidden: the request code written by the caller
    QPushButton* btnaceptar;
    QPushButton* btncancelar;

    // Where the answer of request 12 goes (the caller's `resp`).
    std::function<void(bool)> resp;

    void txtpassword_KeyPress(int& KeyAscii);
    void btnaceptar_Click();
    void btncancelar_Click();

    // Wrong passwords since the dialog was loaded.
    int fallos() const { return intFallos; }

private:
    void aceptar();
    bool codigoAtendido() const;
    qint16 intFallos = 0;
};

// The calling protocol of the grade correction: the answer starts false, the
// dialog is shown modally with request 12, and the answer is what it left.
bool PedirPasswordSupervisor(QWidget* parent = nullptr);

}  // namespace kelba::widgets
