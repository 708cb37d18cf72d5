#pragma once
// The book-sale deposits: "Depósitos Realizados" records one deposit of the
// campus; "Reporte de Depósitos de Libros en Venta" lists them between two
// dates beside the books delivered, deposited and still to clarify.
#include "products/manuales.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kelba::products {

class frmdep : public QDialog {
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmdep");
    explicit frmdep(QWidget* parent = nullptr);

    QDateEdit* fecha;
    QLineEdit* txtlib;
    QLineEdit* txtcosto;
    QLineEdit* txttotal;
    QPushButton* Command1;

    void Command1_Click();

private:
    cashier::IdentidadVentana identidad_;
};

class frmrptdepositos : public QDialog {
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptdepositos");
    explicit frmrptdepositos(QWidget* parent = nullptr);

    QDateEdit* DTPicker1;
    QDateEdit* DTPicker2;
    QTreeWidget* ListView1;
    QLabel* lblentregados;
    QLabel* lbldepositados;
    QLabel* lblaclarar;

    void busca();

private:
    void Form_Load();
};

}  // namespace kelba::products
