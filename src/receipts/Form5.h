#pragma once
// "Cardex de Pagos": the payment history card of a student in the report
// viewer: blank, full computing or full beauty, the full ones also for
// consultation only (no print, no export). The group cashier console hands
// it a credential through buscar(credencial).
#include "receipts/cardex_pago.h"

#include <QDialog>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelba::receipts {

class Form5 : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("Form5");
    explicit Form5(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* txtcred;
    QPushButton* cmdBuscarAlum;
    QPushButton* Command1;
    QRadioButton* optComputacion;
    QRadioButton* optBelleza;
    QGroupBox* Frame1;       // "Tipo de Cardex"
    QRadioButton* Option1;   // blank card
    QRadioButton* Option3;   // consultation only
    QRadioButton* Option2;   // full card

    // Public: Enter (13) launches the chosen card through buscar.
    void txtcred_KeyPress(int& KeyAscii);
    // The entry point (Enter, "Ver", the group cashier console): the
    // credential shown in the box and the chosen card launched for it.
    void buscar(const QString& credencial);
    void Command1_Click();
    void cmdBuscarAlum_Click();

private:
    void Lanzar(const QString& credencial);
    std::optional<DatosCardex> alumnoDelCardex(const QString& credencial, QLineEdit* txtcred);
    void ejecutarVacio(const QString& credencial);
    void ejecutar(const QString& credencial, const DatosCardex& d);
    void ejecutarBelleza(const QString& credencial, const DatosCardex& d);
};

}  // namespace kelba::receipts
