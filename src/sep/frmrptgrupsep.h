#pragma once
// "Reportes de la SEP": the RIAP and IEAP documents of a stored SEP group of
// the campus shown again. It writes nothing.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kelba::sep {

class frmrptgrupsep : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptgrupsep");
    explicit frmrptgrupsep(QWidget* parent = nullptr);

    QRadioButton *Option1, *Option2, *Option3;
    QLabel* Label9;
    QComboBox* cbgrupo;
    QPushButton* Command1;

    QString strArea;
    int intEspecialidad = 1;

    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Command1_Click();

private:
    void elegir(int especialidad);
    void llenarcombo();
};

}  // namespace kelba::sep
