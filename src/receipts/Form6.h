#pragma once
// "Impresion de Factura del Día" (invoice of the day): one invoice to the
// general public for the day's tuition receipts of the campus, less those
// invoiced on their own. It changes no stored row.
#include "core/iva.h"
#include "core/money.h"
#include "receipts/facturacion.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kelba::receipts {

class Form6 : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("Form6");
    explicit Form6(QWidget* parent = nullptr);

    QDateEdit* DTPicker1;
    QLabel* txtdesc;
    QLabel* Label8;
    QLabel* txtimp;
    QTableWidget* Grid2;
    QCheckBox* fto2;
    QPushButton* Command1;

    void Form_Load();
    void DTPicker1_Change();
    void CargarRecibosDia();
    void Command1_Click();

    std::optional<TasaIva> tasaIva;
    // What the last load found (empty when the day had no receipts).
    RecibosDelDia dia;
    QString encabezado;
};

}  // namespace kelba::receipts
