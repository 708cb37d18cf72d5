#pragma once
// The group cashier console of the beauty school: a group's active students
// with the state of their tuition, and one click that opens a cashier window
// which has already looked the selected student up (and, for the tuition
// cashier, may have started the charge).
#include "consoles/consola_grupos.h"
#include "session/retener_conexion.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace kelba::consolas {

class frmprincipalQTA : public QMainWindow {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmprincipalQTA");
    explicit frmprincipalQTA(QWidget* parent = nullptr);
    ~frmprincipalQTA() override;

    QLabel* Panel1;
    QLabel* Panel2;
    QLabel* Panel3;
    QPushButton* SSCommand9;   // Cardex de Calificaciones
    QPushButton* SSCommand1;   // Cobros de Colegiaturas
    QPushButton* SSCommand2;   // Cobros SEP
    QPushButton* SSCommand5;   // Cobros Otros Ingresos
    QPushButton* SSCommand4;   // Cardex de Pagos
    QPushButton* SSCommand3;   // Terminar Sesión (Salir)
    QPushButton* cbo1C;
    QPushButton* cbo2c;
    QPushButton* cbo1cAbo;
    QPushButton* cbo1AVac;
    QLabel* Label1;
    QLineEdit* txtplantel;
    QComboBox* cboGrupo;
    QComboBox* cboGrupo2;      // hidden: the keys, paired by position
    QTableWidget* gridalumno;
    QPushButton* SSCommand6;   // Corte del Día
    QPushButton* SSCommand7;   // Corte Semanal
    QPushButton* SSCommand10;  // Corte Otro Dia
    QPushButton* SSCommand8;   // Deudores
    QTimer* Timer1;

    // Session context, status bar and group lists; false when the session
    // could not be completed (the reason has been shown).
    bool Form_Load();
    static frmprincipalQTA* Abrir();

    void LlenarGrupos();
    void cboGrupo_Click();
    // Reads the chosen group's students again; `credencial` is selected again
    // when it is still listed (else the first row).
    void buskar(const QString& credencial = {});

    void cbo1C_Click();
    void cbo2c_Click();
    void cbo1cAbo_Click();
    void cbo1AVac_Click();
    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand4_Click();
    void SSCommand5_Click();
    void SSCommand9_Click();
    void SSCommand6_Click();
    void SSCommand7_Click();
    void SSCommand10_Click();
    void SSCommand8_Click();
    void SSCommand3_Click();
    void Timer1_Timer();

    // The selected row's cells (the first selected row), or nullopt.
    std::optional<consolas::FilaCobro> filaSeleccionada() const;
    // The students shown, as read at the last fill.
    const QList<tuition::ResumenAlumno>& alumnos() const { return alumnos_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void AjustarColumnas();
    void mostrarAlumnos(const QString& credencial);
    // The students a read found, with "No se localizó" for a group without any.
    void mostrarGrupo(const consolas::AlumnosGrupo& leidos, const QString& credencial);
    void cobrar(consolas::BotonCobro boton);
    // Drives a window with a request (widgets/conduccion.h), then reads the
    // group again once it closed.
    template <class Peticion>
    void conducir(const QString& ventana, const Peticion& peticion);
    void releer(const QString& credencial);
    // The chosen group's students read again, on a connection `abrir` opens.
    void leerGrupo(const QString& credencial, void (*abrir)());
    // Drives a window on the selected student alone.
    void conducirSobreAlumno(const QString& ventana);
    void abrirVentana(const QString& ventana);
    void descargar();

    QList<tuition::ResumenAlumno> alumnos_;
    std::unique_ptr<RetenerConexion> retencion_;
    bool descargada_ = false;
};

}  // namespace kelba::consolas
