#pragma once
// "Reporte Por Día": a report of one day (enrolments and first payments from
// the menu), prepared by its caller with the report file and the title.
#include <QDialog>

class QDateEdit;
class QPushButton;
class QTabWidget;

namespace kelba::cuts {

class frmRptXDia : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmRptXDia");
    explicit frmRptXDia(QWidget* parent = nullptr);

    QTabWidget* SSTab1;      // "Fecha"
    QDateEdit* DTPicker1;
    QPushButton* Command1;   // "Ver Reporte"

    // The report file of the reportes folder and the title (the caption of
    // the window and of the viewer).
    void Parametros(const QString& strNombRpt, const QString& strTitRpt);
    void Form_Load();
    void Command1_Click();

private:
    QString strNombRpt_;
    QString strTitRpt_;
};

}  // namespace kelba::cuts
