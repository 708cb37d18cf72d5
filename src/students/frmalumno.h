#pragma once
// "Alumnos": the student record window. A toolbar of eight tools and a
// credential box drive it; the data fields lie on three tabs and are entered
// through a chain of Enter keys, each field checking itself and handing the
// focus to the next. A thin face over FichaControlador (ficha_controlador.h),
// which keeps what it shows and its mode (intModo: 0 idle, 1 new student,
// 2 modify, 3 search by names, 4 reset) and runs its handlers.
#include "students/ficha_controlador.h"
#include "students/manejadores_ficha.h"

#include <QDialog>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QRadioButton;
class QTabWidget;
class QToolBar;

namespace kelba::students {

class frmalumno : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmalumno");
    explicit frmalumno(QWidget* parent = nullptr);
    ~frmalumno() override;

    // ---- controls ------------------------------------------------------------
    QMenuBar* menu;
    QToolBar* herratas;
    QLabel* Label1;
    QLineEdit* txticlave;
    QLabel* lblAlumno;
    QTabWidget* panel;
    QLabel* PVMarquee1;
    // tab 1, "Datos Personales"
    QLineEdit* txtinombre;
    QLineEdit* txtipaterno;
    QLineEdit* txtimaterno;
    QLineEdit* txticurp;
    QGroupBox* fraSexo;
    QRadioButton* optisexm;
    QRadioButton* optisexh;
    QDateEdit* fechanacimiento;
    QComboBox* cbifechanacimiento;
    QComboBox* cbiestado;
    QLineEdit* txtidomicilio;
    QLineEdit* txticp;
    QComboBox* cbiedo;
    QLineEdit* txtciud;
    QComboBox* cbiestudio;
    QLineEdit* txtiTelefono;
    QLineEdit* txtitelefonoC;
    QLineEdit* Email;
    QLineEdit* Redsocial;
    QLineEdit* txtitutor;
    // tab 2, "Datos Académicos"
    QTabWidget* SSActiveTabs1;
    QComboBox* cbimodulo;
    QComboBox* cbihorario;
    QComboBox* cbiprofesor;
    QLineEdit* txtistatus;
    QComboBox* cbinivelingles;
    QComboBox* cbihorarioi;
    QComboBox* cbiprofesori;
    QLineEdit* txtistatusi;
    QComboBox* cbimoduloB;
    QComboBox* cbihorarioB;
    QComboBox* cbiprofesorB;
    QLineEdit* txtistatusB;
    QComboBox* cbimoduloChef;
    QComboBox* cbihorarioChef;
    QComboBox* cbiprofesorChef;
    QLineEdit* txtistatusChef;
    QComboBox* cbicarrera;
    QLineEdit* cbirp;
    QLineEdit* cbirp2;
    QLineEdit* cbirp3;
    QCheckBox* chkTipoEsc;
    QDateEdit* fechalta;
    QComboBox* cbifechalta;
    QDateEdit* fechinscripcion;
    QComboBox* cbifechinscripcion;
    QLineEdit* txtRegistro;
    QLineEdit* txticoleg;
    QLineEdit* txtInscripcion;
    // tab 3, "R. F. C."
    QLineEdit* txtinombrerfc;
    QLineEdit* txtidomiciliorfc;
    QLineEdit* txticiudadrfc;
    QLineEdit* txtirfc;

    // ---- the window ------------------------------------------------------------
    // What the window shows and its handlers, without the window.
    FichaControlador& ficha() { return ficha_; }
    const FichaControlador& ficha() const { return ficha_; }
    // The tool of that key ("ID_btnnuevo" ...), compared exactly.
    QAction* herramienta(const QString& clave) const;

    // ---- the handlers, from their list (manejadores_ficha.h): each copies
    // the controls into the record, runs the record's handler of the same
    // name and shows what it left (the unloading only runs the record's) -----
    KELBA_FICHA_MANEJADORES

protected:
    void done(int r) override;

private:
    void crearControles();
    void crearHerramientas();
    void enrutar();
    // The controls into the record, the record onto the controls.
    void leer();
    void mostrar();
    // Runs one of the record's handlers between the two copies.
    template <typename F>
    void ejecutar(F&& f);
    // The record sends the focus to a control: shown first, then read back
    // (the tabs that show it, what its neighbours' focus handlers changed).
    void enfocar(const QString& control, Enfoque como);

    FichaControlador ficha_;
    QList<QWidget*> campos_;        // every control whose value or enabled state the record keeps
    int listasMostradas_ = 0;       // the record's list reads already filled in
    bool mostrando_ = false;        // the record is being shown: focus events it causes read nothing back
    bool otraVez_ = false;          // a handler ran meanwhile: show the record again
};

// The administrative console's entry: the window shown modally.
void AbrirFichaAlumno(QWidget* parent);

}  // namespace kelba::students
