#pragma once
// The English group intake: "Alta en grupo de Inglés" (`frmingvarios`) lists
// the current students of a computing group and puts those marked "SI" into
// one English group; "Alta de Alumnos en Grupo de Inglés" (`frmaltaing`) puts
// one student, by credential, into an English group with his English status.
#include "groups/cambios_grupo.h"
#include "widgets/controles.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kelba::groups {

class frmingvarios : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmingvarios");
    explicit frmingvarios(QWidget* parent = nullptr);

    QGroupBox* marcoComputacion;  // "Grupo de Computación"
    QComboBox* profesores;
    QComboBox* modulos;
    QComboBox* horarios;
    QPushButton* btnmostrar;
    QTableWidget* MSFlexGrid1;  // row 0: the headings
    QGroupBox* marcoIngles;     // "Grupo de Inglés": shown only over a listing that found students
    QComboBox* profesoresi;
    QComboBox* modulosi;
    QComboBox* horariosi;
    QPushButton* btnaceptar;

    void Form_Load();
    void btnmostrar_Click();
    void MSFlexGrid1_DblClick();
    void btnaceptar_Click();

private:
    void inicia();
    void cerrar();
};

class frmaltaing : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmaltaing");
    explicit frmaltaing(QWidget* parent = nullptr);

    QLineEdit* txtcred;
    QComboBox* status;
    QLabel* lblAlumno;
    QComboBox* profesoresi;
    QComboBox* modulosi;
    QComboBox* horariosi;
    QPushButton* btnaceptar;

    void Form_Load();
    void txtcred_KeyPress(int& KeyAscii);
    void txtcred_Validate();
    void btnaceptar_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void limpiarAlumno();
    QString validada_;  // the credential text the last look-up ran on
};

}  // namespace kelba::groups
