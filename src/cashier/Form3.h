#pragma once
// "Efectivo Recibido": the cash the tuition cashier takes for a charge of
// weeks. It shows the total, refuses less than it, and answers with the cash
// (resp "aceptar") or the cancellation (resp "cancel").
#include "core/money.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::tuition {

class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(Money total, QWidget* parent = nullptr);

    QLabel* Label2;
    QLabel* Label3;  // the total
    QLabel* Label1;
    QLineEdit* txtefec;
    QPushButton* Command1;  // "&Aceptar"
    QPushButton* Command2;  // "Cambiar &Semanas a Cobrar" (never enabled)
    QPushButton* Command3;  // "&Cancelar"

    void txtefec_KeyPress(int& KeyAscii);
    void Command1_Click();
    void Command3_Click();
    void AceptarEfectivo();

    // "aceptar" or "cancel".
    QString resp = QStringLiteral("aceptar");
    bool aceptado() const { return aceptado_; }
    Money efectivo() const { return efectivo_; }
    Money cambio() const { return efectivo_ - total_; }

protected:
    void reject() override;  // Esc, or the window closed: a cancellation

private:
    Money total_;
    Money efectivo_;
    bool aceptado_ = false;
};

}  // namespace kelba::tuition
