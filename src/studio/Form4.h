#pragma once
// "Cortes": the daily cut of a day the operator picks (studio edition).
#include <QDialog>

class QDateEdit;
class QPushButton;

namespace kelba::studio {

class Form4 : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("Form4");
    explicit Form4(QWidget* parent = nullptr);

    QDateEdit* DTPicker1;   // the day of the cut; opens on the working date
    QPushButton* Command1;  // "Ver Reporte"

    void Form_Load();
    // The cut of the picked day; the window stays open for another day.
    void Command1_Click();
};

}  // namespace kelba::studio
