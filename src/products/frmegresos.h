#pragma once
// "EGRESO INDIVIDUAL": units of one accepted manual handed out to students or
// sold to named buyers, one per credential, each with its delivery slip.
#include "products/manuales.h"

#include <QDialog>

class QLabel;
class QLineEdit;

namespace kelba::products {

class frmegresos : public QDialog {
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmegresos");
    explicit frmegresos(QWidget* parent = nullptr);

    QLineEdit* txtclavman;
    QLineEdit* txtmodulo;
    QLineEdit* txtNumCred;
    QLineEdit* txtnombre;
    QLabel* lblaviso;

    void txtclavman_KeyPress(int& KeyAscii);
    void txtNumCred_KeyPress(int& KeyAscii);
    qint64 intExistencia() const { return existencia_; }

private:
    void RegistrarUnidad();
    void LimpiarCredencial();
    // After a unit recorded: the stock it left, the notice of whom it went
    // to, the credential box ready for the next one.
    void trasEntrega(qint64 queda, const QString& aviso);

    std::optional<Manual> manual_;
    qint64 existencia_ = 0;
    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::products
