#pragma once
// The income reports between two dates: two date pickers that open on the
// working date and "Ver Reporte", which refuses a start later than the end.
#include <QDate>
#include <QDialog>

class QDateEdit;
class QPushButton;

namespace kelba::cuts {

class VentanaRangoFechas : public QDialog {
    Q_OBJECT
public:
    VentanaRangoFechas(const QString& nombre, const QString& titulo, QWidget* parent);

    QDateEdit* DTPicker1;   // "Fecha de Inicio Consulta:"
    QDateEdit* DTPicker2;   // "Fecha Final Consulta:"
    QPushButton* Command1;  // "Ver Reporte"

    void Form_Load();
    void Command1_Click();

protected:
    // The window's report for a valid range (equal dates included).
    virtual void Reporte(const QDate& inicio, const QDate& fin) = 0;
};

}  // namespace kelba::cuts
