#pragma once
// "Calificaciones Grupales General": the report cards of a whole group of any
// programme. On the programme's tab the operator picks the teacher, schedule
// and module (level), optionally one module start date, and searches; the
// group's grades become the selection of this employee at this workstation,
// listed with a tick each; a cleared tick is stored at once, and the tab's
// print button shows the programme's cards of the ticked rows.
#include "grades/boletas_grupales.h"
#include "widgets/controles.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kelba::grades {

class frmCalificacionesGrupalGral : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmCalificacionesGrupalGral");
    explicit frmCalificacionesGrupalGral(QWidget* parent = nullptr);

    QCheckBox* optFiltrar;
    QDateEdit* cboFechaInicio;
    QTabWidget* SSActiveTabs1;
    QComboBox* profesores;
    QComboBox* horarios;
    QComboBox* modulos;
    QPushButton* cmdFindC;
    QPushButton* cmdPrintC;
    QComboBox* profesoresi;
    QComboBox* horariosi;
    QComboBox* modulosi;
    QPushButton* cmdFindI;
    QPushButton* cmdPrintI;
    QComboBox* ProfesoresB;
    QComboBox* HorariosB;
    QComboBox* ModulosB;
    QPushButton* cmdFindB;
    QPushButton* cmdPrintB;
    QTableWidget* grdDetails;

    void Form_Load();
    void cmdFindC_Click() { Buscar(ProgramaBoletas::Computacion); }
    void cmdFindI_Click() { Buscar(ProgramaBoletas::Ingles); }
    void cmdFindB_Click() { Buscar(ProgramaBoletas::Belleza); }
    void cmdPrintC_Click() { Imprimir(ProgramaBoletas::Computacion); }
    void cmdPrintI_Click() { Imprimir(ProgramaBoletas::Ingles); }
    void cmdPrintB_Click() { Imprimir(ProgramaBoletas::Belleza); }

    const QString& strIdx() const { return strIdx_; }

private:
    struct Pestana {
        QComboBox* profesores;
        QComboBox* horarios;
        QComboBox* modulos;
    };
    Pestana pestana(ProgramaBoletas p) const;
    void Buscar(ProgramaBoletas p);
    void Imprimir(ProgramaBoletas p);
    void Mostrar(const QList<FilaSeleccionCalif>& filas);
    void VaciarRejilla();
    void CambioMarca(int fila, int columna);

    QString strIdx_;
    bool llenando_ = false;
};

inline const QString kSinCalificacionesGrupo = QStringLiteral("No se localizó calificacion alguna de este alumno");

}  // namespace kelba::grades
