#pragma once
// `frmBezaAcademico` ("Datos Académicos de Alumnos de Belleza."): the beauty
// track of one student of the campus in `academia` (career, module, schedule
// and teacher, with the vacation code the schedule gives, and the active
// status when he shows none), and his beauty ID card in the report viewer.
// Save and card act on the student loaded; editing the credential unloads
// him.
#include "grades/alumnos_belleza.h"
#include "widgets/controles.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::grades {

class frmBezaAcademico : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmBezaAcademico");
    explicit frmBezaAcademico(QWidget* parent = nullptr);

    QLineEdit* txtcred;
    QPushButton* cmdBuscar;
    QLabel* lblNombreAlum;  // the tooltip holds the credential of the student loaded
    QPushButton* cmdSalir;
    QGroupBox* fraAcademia;
    QComboBox* cbbCarrera;
    QComboBox* cbbModulo;
    QComboBox* cbbHorario;
    QComboBox* cbbProfesor;
    QLineEdit* txtStatus;
    QPushButton* cmdGuardar;
    QPushButton* cmdCreden;
    QPushButton* cmdCancelar;

    void CargarDatos();
    void txtcred_KeyPress(int& KeyAscii);
    void cmdBuscar_Click();
    void BuscarAlumno();
    bool ValidarCaptura();
    void cmdGuardar_Click();
    void ImprimirCredencial();
    void LimpiarPantalla();

    // The credential of the student loaded (empty when none).
    QString credencialCargada() const;

private:
    void ListasPorDefecto();
    // Nothing of the student loaded stays: the save and the card need a lookup again.
    void Descargar();

    int porDefecto_[4] = {-1, -1, -1, -1};  // careers, modules, schedules, teachers
    // The student's teacher when the list does not have him: his entry, added
    // for the student loaded (-1: none).
    int profesorGuardado_ = -1;
    // The record as loaded: the save writes only over it.
    std::optional<AcademicoBelleza> leido_;
};

inline const QString kEscribaCredencial = QStringLiteral("Escriba Número de credencial...");
inline const QString kAlumnoNoEncontrado = QStringLiteral("Alumno no encontrado...");
inline const QString kInformacionActualizada = QStringLiteral("Informacion actualizada correctamente...");

}  // namespace kelba::grades
