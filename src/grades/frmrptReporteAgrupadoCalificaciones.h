#pragma once
// "Reporte y Captura Agrupada de Calificaciones": the grades of whole groups
// at the close of a module. Step 1 copies the closing week's groups of the
// operator's campus from the budget history; step 2 sets the module's first
// day; each grade typed in a group's grid is recorded when its cell is
// committed (see captura_grupal.h). "Ver Reporte General" shows the key's rows.
#include "grades/captura_grupal.h"
#include "widgets/controles.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kelba::grades {

class frmrptReporteAgrupadoCalificaciones : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptReporteAgrupadoCalificaciones");
    explicit frmrptReporteAgrupadoCalificaciones(QWidget* parent = nullptr);

    QGroupBox* Frame2;
    QLineEdit* Text2;  // closing year
    QLineEdit* Text1;  // closing week
    QLabel* Label4;
    QLabel* Label5;
    QGroupBox* Frame1;
    QLineEdit* Text4;  // starting year
    QLineEdit* Text3;  // starting week
    QLabel* Label12;
    QLabel* Label13;
    QCheckBox* optBeza;
    QCheckBox* optComp;
    QComboBox* cboGrupo;
    QPushButton* Command2;  // "Consultar"
    QPushButton* Command1;  // "Ver Reporte General"
    QTableWidget* grdBeginsDetails;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label17;

    void Form_Load();
    void Text2_KeyPress(int& KeyAscii);
    void Text1_KeyPress(int& KeyAscii);
    void Text4_KeyPress(int& KeyAscii);
    void Text3_KeyPress(int& KeyAscii);
    void Command2_Click();
    void Command1_Click();
    void optBeza_Click();
    void optComp_Click();
    void cboGrupo_Click();

    const QString& strIdx() const { return strIdx_; }

private:
    bool ConsultarSemanaCierre();
    bool ConsultarSemanaInicio();
    void LlenarGrupos(const QStringList& grupos);
    void LlenarGrupos();
    void MostrarGrupo();
    void VaciarRejilla();
    void CalificacionCambiada(int fila, int columna);
    void LimpiarCierre();

    QString strIdx_;
    FiltroCarrera filtro_ = FiltroCarrera::Todas;
    bool llenando_ = false;
};

// "martes, 05/marzo/24": the week labels' dates.
QString FechaSemanaGrupal(const QDate& d);

}  // namespace kelba::grades
