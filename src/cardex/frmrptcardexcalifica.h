#pragma once
// "Cardex de Calificaciones": the beauty grade cardex of one student in the
// report viewer. The group cashier console drives it before it is shown,
// through buscar(credencial).
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::cardex {

class frmrptcardexcalifica : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptcardexcalifica");
    explicit frmrptcardexcalifica(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* txtcred;
    QPushButton* cmdBuscarAlum;
    QPushButton* Command1;

    // Public: Enter (13) shows the report through buscar; other keys go to the box.
    void txtcred_KeyPress(int& KeyAscii);
    // The entry point (Enter, "Ver Reporte", the group cashier console): the
    // credential shown in the box and its report shown.
    void buscar(const QString& credencial);
    void Command1_Click();
    void cmdBuscarAlum_Click();

private:
    void MostrarCardex(const QString& credencial);
};

}  // namespace kelba::cardex
