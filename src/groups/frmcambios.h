#pragma once
// The four whole-group change windows, one per programme and alike but for
// their lists and messages: "Cambios de Grupo de Ingles" (`frmcambios`),
// "Cambios de Grupo" (computing, `frmcambiosc`), "Cambios de Grupo de
// Alumnos de Belleza" and the fourth programme's. Each moves the operator's
// campus's students of the current group into the new one.
#include "groups/cambios_grupo.h"
#include "widgets/controles.h"

class QComboBox;
class QProgressBar;
class QPushButton;

namespace kelba::groups {

class VentanaCambioGrupo : public VentanaConexion {
    Q_OBJECT
public:
    // Current and new teacher, module (level) and schedule, under the
    // programme's control names.
    QComboBox* profesorActual;
    QComboBox* moduloActual;
    QComboBox* horarioActual;
    QComboBox* profesorNuevo;
    QComboBox* moduloNuevo;
    QComboBox* horarioNuevo;
    QPushButton* boton;  // "&Iniciar Cambio"
    QProgressBar* progreso;

    ProgramaGrupo programa() const { return programa_; }
    void Form_Load();
    // The start button.
    void IniciarCambio();

protected:
    struct Nombres {
        QString ventana;
        const char* controles[6];
        const char* boton;
    };
    VentanaCambioGrupo(ProgramaGrupo p, const Nombres& n, const QString& titulo, QWidget* parent);

private:
    void faltanDatos();
    // The beauty and fourth-programme windows ask before they show the bar,
    // and clear the choices when the operator says No.
    bool comoBelleza() const { return programa_ == ProgramaGrupo::Belleza || programa_ == ProgramaGrupo::CarreraVar; }

    ProgramaGrupo programa_;
};

class frmcambios : public VentanaCambioGrupo {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmcambios");
    explicit frmcambios(QWidget* parent = nullptr);
    void Command1_Click() { IniciarCambio(); }
};

class frmcambiosc : public VentanaCambioGrupo {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmcambiosc");
    explicit frmcambiosc(QWidget* parent = nullptr);
    void Command1_Click() { IniciarCambio(); }
};

class frmBezaCambioGrup : public VentanaCambioGrupo {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmBezaCambioGrup");
    explicit frmBezaCambioGrup(QWidget* parent = nullptr);
    void cmbCambiarGrupo_Click() { IniciarCambio(); }
};

class frmChefCambioGrup : public VentanaCambioGrupo {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmChefCambioGrup");
    explicit frmChefCambioGrup(QWidget* parent = nullptr);
    void cmbCambiarGrupo_Click() { IniciarCambio(); }
};

}  // namespace kelba::groups
