#pragma once
// "Efectivo Recibido": the cash dialog of a charge. It shows the total,
// takes the cash in the shared cash box (digits, at most six places, a
// longer amount refused with a message), refuses less than the total, and
// answers with the cash (resp "aceptar") or the cancellation (resp
// "cancel"). The tuition cashier shows it for every charge of weeks; a new
// cashier asks for cash with PedirEfectivo.
#include "cashier/efectivo.h"
#include "core/money.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::cashier {

class CajaEfectivo;

class Form3 : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("Form3");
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
    Money cambio() const;

protected:
    void reject() override;  // Esc, or the window closed: a cancellation

private:
    Money total_;
    Money efectivo_;
    bool aceptado_ = false;
    CajaEfectivo* caja_;
};

// What the cash dialog answers.
// Shows Form3 modally over `padre` for `total` and answers with the cash
// accepted (never below the total) or the cancellation.
RespuestaEfectivo PedirEfectivo(QWidget* padre, Money total);

}  // namespace kelba::cashier
