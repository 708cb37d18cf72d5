#pragma once
// "Corrección de Horario de Vacaciones": the vacation-schedule code of a
// student of the operator's campus, and the move of a payment booked on the
// wrong week to the right week and year.
#include "cashier/grabar_obra.h"
#include "widgets/controles.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelba::lifecycle {

class frmCorrecHorarioVac : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmCorrecHorarioVac");
    explicit frmCorrecHorarioVac(QWidget* parent = nullptr);

    QLineEdit* txtcred;
    QPushButton* cmdBuscar;
    QLabel* lblNombreAlum;
    QLabel* lblSem01Vac;
    QLabel* lblSem02Vac;
    QLabel* Label10;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QPushButton* Command1;
    QTreeWidget* lsvPagos;
    QLabel* lblSem;
    QLabel* lblAnioCorres;
    QLineEdit* txtSemCorrec;
    QLineEdit* txtAnioCorrect;

    void Form_Load();
    void txtcred_KeyPress(int& KeyAscii);
    void cmdBuscar_Click();
    void lsvPagos_ItemClick(QTreeWidgetItem* item);
    void Command1_Click();
    void txtSemCorrec_KeyPress(int& KeyAscii);
    void txtSemCorrec_LostFocus();
    void txtAnioCorrect_KeyPress(int& KeyAscii);
    void CargarAlumno(const QString& credencial);
    void CambiarSemanaPagada();
    void LimpiarVentana();

    // The student on show (the name's tool tip) and the folio of the
    // payment row chosen to move.
    QString alumnoMostrado() const;
    QString folioElegido;

private:
    // After a move recorded: the student on show read again, the week chosen cleared.
    void TrasCambiarSemana(const QString& cred);

    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::lifecycle
