#pragma once
// "Reporte semanal Fiscal": the weekly fiscal cut of the session campus. A
// week is loaded (its day rows created when missing and every day's fiscal
// income recomputed), the days that carry an amount are listed with their
// invoice ("Factura", the only editable column, written as soon as the edit is
// committed), and the report shows the week.
#include <QDate>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kelba::cuts {

class frmCorteSemFiscales : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmCorteSemFiscales");
    explicit frmCorteSemFiscales(QWidget* parent = nullptr);

    QLineEdit* Text2;        // year
    QLineEdit* Text1;        // week
    QLabel* Label4;          // first day of the loaded week
    QLabel* Label5;          // last day
    QPushButton* Command2;   // "Cargar Datos"
    QPushButton* Command1;   // "Ver Reporte"
    QTableWidget* grdDetails;  // FechaSemId (hidden), Fecha, ImporteDia, Factura

    void Form_Load();
    void Command2_Click();
    void Command1_Click();
    // Loads the typed week; false when refused (nothing written). The
    // invoices the load had to empty are said by Command2_Click.
    bool CargarSemana();
    // The days of the last loaded week that carry an amount.
    void LlenarRejilla();

private:
    void facturaEditada(int fila, int columna);
    QDate inicio_;
    QDate fin_;
    bool llenando_ = false;
    QString aviso_;  // the invoices the last load emptied, said once the grid is filled
};

}  // namespace kelba::cuts
