#pragma once
// The individual grade capture: one grade of one student recorded, and his
// report card printed at once. `frmcapturacalindiv` ("Captura Individual de
// Calificaciones") records computing grades in `califica`,
// `frmcapturaindiving` ("CAPTURA INDIVIDUAL E IMPRESION DE BOLETA DE INGLES")
// English ones in `calificaing`; the list named `modulos` then holds levels.
#include "grades/calificaciones.h"
#include "widgets/controles.h"

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::grades {

class CapturaIndividual : public VentanaConexion {
    Q_OBJECT
public:
    QLabel* Label1;
    QLineEdit* Text1;       // the credential
    QLabel* Label2;
    QLabel* lblnomb;
    QLabel* Label6;
    QLabel* lblcarr;
    QFrame* Shape1;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label4;
    QComboBox* modulos;     // modules (English: levels)
    QLineEdit* Text3;       // the grade
    QComboBox* claseexamen;
    QComboBox* horarios;
    QLabel* Label14;
    QLabel* Label16;
    QLabel* Label17;
    QComboBox* profesores;
    QDateEdit* label12;     // first day of the course
    QDateEdit* label13;     // its last day
    QPushButton* Command2;  // save and print
    QLabel* Label3;

    void Form_Load();
    void Text1_KeyPress(int& KeyAscii);
    void Text3_KeyPress(int& KeyAscii);
    void Text3_Change();
    void Text3_LostFocus();
    void Command2_Click();

    // The student the last accepted credential named (empty in credential entry).
    QString credencialAceptada() const { return credencial_; }

protected:
    CapturaIndividual(Programa programa, const QString& nombre, QWidget* parent);

private:
    void BuscarAlumno();
    void rellenar();
    void activar(bool si);
    void Guardar();
    void LimpiarCaptura();

    Programa programa_;
    QString credencial_;
};

class frmcapturacalindiv : public CapturaIndividual {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmcapturacalindiv");
    explicit frmcapturacalindiv(QWidget* parent = nullptr);
};

class frmcapturaindiving : public CapturaIndividual {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmcapturaindiving");
    explicit frmcapturaindiving(QWidget* parent = nullptr);
};

inline const QString kCredencialIncorrecta = QStringLiteral("CREDENCIAL INCORRECTA, FAVOR DE VERIFICARLA");
inline const QString kFaltaCalificacion = QStringLiteral("Falta Calificacion por Ingresar.");
inline const QString kSeRegistroCalificacion = QStringLiteral("SE REGISTRO EN FORMA CORRECTA LA CALIFICACION");
inline const QString kFaltaGrupoCaptura =
    QStringLiteral("Elige el módulo, el horario y el profesor de la calificación; no se grabó nada.");
// What a card that did not print says was recorded before it.
inline const QString kCalificacionRegistrada = QStringLiteral("La calificación quedó registrada");

}  // namespace kelba::grades
