#pragma once
// "INGRESO DE MANUALES": one quantity of one catalogue manual received into
// the operator's campus; the window closes once it is recorded.
#include "products/manuales.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kelba::products {

class frmingresos : public QDialog {
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmingresos");
    explicit frmingresos(QWidget* parent = nullptr);

    QLineEdit* txtclavman;
    QLineEdit* txtmodulo;
    QLineEdit* txtPrecio;
    QLineEdit* txtCantidad;
    QPushButton* ingreso;

    void txtclavman_KeyPress(int& KeyAscii);
    void ingreso_Click();

private:
    std::optional<Manual> manual_;
    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::products
