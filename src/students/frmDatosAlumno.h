#pragma once
// "Datos del Alumno": prints the ID card of a credential typed in or found
// through the student search. The administrative console opens it from
// "Credenciales de Computación" (Parametros(false): credencial.rpt) and
// "Credenciales de Belleza" (Parametros(true): rptBezaCreden.rpt).
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelba::students {

class frmDatosAlumno : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmDatosAlumno");
    explicit frmDatosAlumno(QWidget* parent = nullptr);

    QLabel* Label4;
    QLineEdit* txtcred;
    QToolButton* cmdBuscar;
    QLabel* Label2;
    QLabel* lblNombreAlum;
    QPushButton* cmdCreden;
    QPushButton* cmdSalir;

    // true: the beauty card; false: the regular card.
    void Parametros(bool bolCredBeza);

    void txtcred_KeyPress(int& KeyAscii);
    void cmdBuscar_Click();
    void cmdCreden_Click();
    void cmdSalir_Click();
    void MostrarNombreAlumno();
    void LimpiarDatos();
    bool ValidarCredencial();
    void ImprimirCredencial();

private:
    bool bolCredBeza_ = false;
    QString registrada_;  // the stored credential that ValidarCredencial found
};

// The console's two menu items: the window with its flag, shown modally.
void AbrirCredencialesAlumnos(QWidget* parent, bool belleza);

}  // namespace kelba::students
