#pragma once
// "Reporte Mensual de Ingresos de Colegiaturas y SEP": the monthly cut of the
// session campus for a calendar month, fiscal income or other income.
#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelba::cuts {

class frmrptmes : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptmes");
    explicit frmrptmes(QWidget* parent = nullptr);

    QLineEdit* Text2;        // year
    QLineEdit* Text1;        // month
    QRadioButton* Option1;   // "Ingresos Fiscales"
    QRadioButton* Option2;   // "Otros Ingresos"
    QLabel* Label4;          // "Fecha de Inicio:"
    QLabel* Label5;          // "Fecha Final:"
    QPushButton* Command2;   // "Consultar"
    QPushButton* Command1;   // "Ver Reporte"

    void Form_Load();
    void Text2_KeyPress(int& KeyAscii);
    void Text1_KeyPress(int& KeyAscii);
    void Command2_Click();
    void Command1_Click();
    // Checks the boxes and keeps the month's first and last day; false when refused.
    bool ConsultarMes();

    QDate inicioMes() const { return inicio_; }
    QDate finMes() const { return fin_; }

private:
    bool teclaDeCaja(int& KeyAscii);
    void olvidarMes();

    QDate inicio_;
    QDate fin_;
    int mes_ = 0;
};

}  // namespace kelba::cuts
