#pragma once
// "Generación de Reportes para la SEP": the operator picks a specialty, up to
// 25 of the campus's first-instalment payers of its area, a new or stored
// group (or types the first control number and group number), the group's
// dates and schedule; "Generar Reporte" numbers and rewrites the group and
// shows its RIAP and IEAP documents, and the window closes.
#include "sep/grupos_sep.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelba::sep {

class frmrptcreasep : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptcreasep");
    explicit frmrptcreasep(QWidget* parent = nullptr);

    QRadioButton *Option1, *Option2, *Option3;
    QTreeWidget* UGrid;
    QLabel *Label1, *lblsel, *Label2;
    QLabel* Label9;
    QComboBox* cbgrupo;
    QLabel *Label4, *Label6;
    QLineEdit *txtcontrol, *txtgrupo;
    QLabel *Label3, *Label5, *Label7, *Label8;
    QDateEdit *fechaini, *fechater, *fechaela;
    QComboBox* cbhorarios;
    QPushButton* SSCommand3;

    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void cbgrupo_Click();
    void fechaini_Change();
    void UGrid_SelChange();
    void SSCommand3_Click();

    // What the window holds, for its handlers and the tests.
    QString strArea;
    int intEspecialidad = 1;
    bool bolRevisarSeleccion = true;
    bool modoManual() const;
    // The selected payer rows in the order they were chosen.
    QList<int> filasSeleccionadas() const;
    const QList<PagadorGrupoSEP>& pagadores() const { return pagadores_; }
    // Selects the payer rows given (as a click on each would).
    void seleccionarFilas(const QList<int>& filas);

private:
    void elegir(int especialidad);
    void inicio();
    void llenargrid();
    void llenarcbgrupo();
    void registrarinicio();
    void llenarddehorarios();
    void selregistros();
    void limpiarSeleccion();

    QList<PagadorGrupoSEP> pagadores_;
    QList<QTreeWidgetItem*> orden_;  // the selection in the order it was made
};

}  // namespace kelba::sep
