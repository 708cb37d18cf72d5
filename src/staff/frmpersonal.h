#pragma once
// "Personal": pages through the staff of the session's campus, finds an
// employee by number or exact name, and corrects the contact data, state and
// city of the employee shown.
#include "platform/db/db.h"
#include "staff/personal.h"

#include "widgets/controles.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenuBar;
class QToolBar;

namespace kelba::staff {

class frmpersonal : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmpersonal");
    explicit frmpersonal(QWidget* parent = nullptr);

    QLineEdit* txtino;
    QLineEdit* txtinombre;
    QLineEdit* txtidomicilio;
    QLineEdit* txtiTelefono;
    QLineEdit* txticelular;
    QLineEdit* txtimail;
    QLineEdit* txtiweb;
    QLineEdit* txtititulo;
    QLineEdit* txtistatus;
    QDateEdit* fechalta;
    QDateEdit* fechanacimiento;
    QComboBox* cbiestado;
    QComboBox* cbiciudad;
    QComboBox* cbipuesto;
    QToolBar* herratas;
    QMenuBar* menu;

    // The staff list read when the window opened, with its current position.
    db::Recordset lista;
    // The employee shown, as it was read (an update starts from it).
    staff::Empleado mostrado;
    // What the boxes the update writes showed of him (a phone as its mask
    // shows it): a box still showing it leaves its column as read.
    struct {
        QString titulo, domicilio, telefono, celular, correo;
    } enCajas;
    // How long Actualizar waits for a row another workstation holds: the
    // workstation's EsperaBloqueo setting, as every other lock wait.
    int esperaBloqueoMs;
    // Numbers of the employee shown.
    std::optional<qint64> estado;
    std::optional<qint64> ciudad;
    std::optional<Rol> puesto;
    bool encontrado = false;

    // A tool of herratas by its key, found without regard to case.
    QAction* herramienta(const QString& clave) const;

    void Form_Load();
    void herratas_ButtonClick(const QString& clave);
    void cbiestado_LostFocus();
    void txtino_KeyPress(int& KeyAscii);
    void txtinombre_KeyPress(int& KeyAscii);
    void txtidomicilio_KeyPress(int& KeyAscii);
    void txtimail_KeyPress(int& KeyAscii);
    void txtiweb_KeyPress(int& KeyAscii);

    void llena();
    void llenar();
    void llenarciud();
    void limpiar();
    void Desactivar();
    void activar();
    void herraedo(bool habilitado);
    void buskarno();
    void buskarnombre();
    void primero();
    void ultimo();
    void siguiente();
    void atras();

private:
    void habilitar(const QString& clave, bool habilitado);
    // At the first row: Primero and Atras off, Ultimo and Siguiente on; at the last, the other way round.
    void extremo(bool primero);
    void modificar();
    void actualizar();
    void buscar();
    void abrirBusqueda(QLineEdit* caja);
    void terminarBusqueda(bool hallado, const QString& mensaje);
    void filtrarDireccion(int& KeyAscii);
};

}  // namespace kelba::staff
