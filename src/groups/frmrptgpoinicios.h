#pragma once
// "Control Integral de Inicios del Plantel": the start weeks of the campus,
// the groups that began a module in the chosen week, the chosen group's
// students and the modules it may take next, the next module saved for the
// group, and three workbook exports. The window holds the connection while
// it is open.
#include "groups/seguimiento_inicios.h"
#include "widgets/controles.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kelba::groups {

class frmrptgpoinicios : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmrptgpoinicios");
    explicit frmrptgpoinicios(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* cboinicio;
    QPushButton* Command2;
    QLabel* Label2;
    QComboBox* cbogpoini;
    QPushButton* Command4;
    QTableWidget* grdDetails;
    QPushButton* Command1;
    QLabel* Label3;
    QComboBox* cbogpoini_newmod;
    QPushButton* Command3;
    QPushButton* cmdfinal2;

    void Form_Load();
    void cboinicio_Click();
    void cbogpoini_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void cmdfinal2_Click();
    void LlenarSemanasInicio();
    void LlenarGruposInicio();
    // The group's candidate modules and its students, read together.
    void LlenarDetalleGrupo();

    // What the boxes hold chosen: an entry picked, its text unchanged (a
    // typed text chooses nothing).
    std::optional<SemanaInicio> semanaElegida() const;
    std::optional<GrupoInicio> grupoElegido() const;
    std::optional<int> moduloElegido() const;

private:
    QList<SemanaInicio> semanas_;
};

}  // namespace kelba::groups
