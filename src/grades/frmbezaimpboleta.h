#pragma once
// `frmBezaImpBoleta` ("Impresión de Boleta de Alumnos de Belleza"): every
// recorded beauty grade of one student of the campus listed, the latest
// module first, and the beauty report card of the one chosen printed again.
// The window writes nothing to the database.
#include "widgets/controles.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelba::grades {

class frmBezaImpBoleta : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmBezaImpBoleta");
    explicit frmBezaImpBoleta(QWidget* parent = nullptr);

    QLineEdit* txtNumCred;
    QPushButton* cmdBuscar;
    QLabel* lblnomb;
    QLabel* lblcarr;
    QGroupBox* fraMaterias;
    QTreeWidget* lsvMaterias;
    QLabel* lblMateria;  // the tooltip holds the chosen subject's key
    QLabel* lblCalificacion;
    QLabel* lblHorario;
    QLabel* lblProfesor;
    QLabel* lblFechaIni;
    QLabel* lblFechaFin;
    QLabel* lblTipoExa;
    QPushButton* cmbImprimir;
    QPushButton* cmbCancelar;
    QPushButton* cmbSalir;

    void Form_Load();
    void LeerDirector();
    void txtNumCred_KeyPress(int& KeyAscii);
    void LlenarMaterias();
    void lsvMaterias_ItemClick(QTreeWidgetItem* item);
    void cmbImprimir_Click();
    void cmdBuscar_Click();
    void cmbCancelar_Click();
    void activar();
    void Desactivar();

    QString strDirector() const { return director_; }

private:
    QString director_;
    QString credencial_;  // the student listed
};

inline const QString kSinCalificacionesBelleza =
    QStringLiteral("El alumno no cuenta con calificaciones registradas...");
inline const QString kSeleccioneMateriaImprimir =
    QStringLiteral("Seleccione una materia antes de mandar a imprimir...");

}  // namespace kelba::grades
