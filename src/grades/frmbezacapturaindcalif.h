#pragma once
// `frmBezaCapturaIndCalif` ("Captura Individual de Calificaciones Alumnos de
// Belleza"): one final grade of one beauty student of the campus checked and
// stored in `CalifBeza`, and with "Guardar e &Imprimir" his beauty report
// card printed from what the window shows once the grade is stored (or was
// stored before).
#include "grades/calificaciones.h"
#include "widgets/controles.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::grades {

class frmBezaCapturaIndCalif : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmBezaCapturaIndCalif");
    explicit frmBezaCapturaIndCalif(QWidget* parent = nullptr);

    QLineEdit* txtNumCred;
    QPushButton* cmdBuscar;
    QLabel* lblnomb;
    QLabel* lblcarr;
    QGroupBox* fraCalif;
    QComboBox* cbbModulo;
    QLineEdit* txtCalificacion;
    QComboBox* claseexamen;
    QComboBox* cbbHorario;
    QComboBox* cbbProfesor;
    QDateEdit* dtpFechaIni;
    QDateEdit* dtpFechaFin;
    QPushButton* cmdGuardar;
    QPushButton* cmdImprimir;
    QPushButton* cmdCancelar;

    // What a save did: stored, found already recorded, or refused / failed
    // (nothing written, the capture stays on screen).
    enum class Guardado { Grabada, YaExistia, Fallo };

    void Form_Load();
    void rellenar();
    void txtNumCred_KeyPress(int& KeyAscii);
    void cmdBuscar_Click();
    void cbbModulo_KeyPress(int& KeyAscii);
    void txtCalificacion_KeyPress(int& KeyAscii);
    void claseexamen_KeyPress(int& KeyAscii);
    void cbbHorario_KeyPress(int& KeyAscii);
    void cbbProfesor_KeyPress(int& KeyAscii);
    void txtCalificacion_Change();
    void txtCalificacion_LostFocus();
    bool ValidarCaptura();
    Guardado GuardarCalificacion();
    void ImprimirBoletaCalificacion();
    void cmdGuardar_Click();
    void cmdImprimir_Click();
    void cmdCancelar_Click();
    void activar();
    void Desactivar();

    // The student shown (empty while the window waits for one).
    QString credencialMostrada() const { return credencial_; }

private:
    QString credencial_;
    // From the last save, for the card: the director's title and name, the teacher's title.
    Firmante director_;
    QString tituloProfesor_;
};

inline const QString kEscribaCalificacion = QStringLiteral("¡¡¡Escriba Calificación!!!");
inline const QString kSeleccioneMateria = QStringLiteral("¡¡¡Seleccione Materia!!!");
inline const QString kSeleccioneClase = QStringLiteral("¡¡¡Seleccione Clase de Examen!!!");
inline const QString kSeleccioneHorario = QStringLiteral("¡¡¡Seleccione Horario!!!");
inline const QString kSeleccioneCatedratico = QStringLiteral("¡¡¡Seleccione Catedrático!!!");
inline const QString kFechasIncorrectas = QStringLiteral("La fecha de inicio tiene que ser menor a la final...");
inline const QString kCalificacionYaExiste = QStringLiteral("El registro de esta calificación ya existe...");
// A grade text that is no number (".", "1.2.3"), refused when the box is left.
QString CalificacionNoNumerica(const QString& texto);

}  // namespace kelba::grades
