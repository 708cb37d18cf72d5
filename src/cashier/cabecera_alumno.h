#pragma once
// The student header of a cashier window: the credential box (with the "?"
// of the student search), the student's name, schedule and status, his
// weekly tuition, the last week registered with its date, the payments made
// and the weeks owed or in advance. The tuition cashier (`Form1`) and the
// justification window (`Form9`) show it; a new cashier places it where its
// "Datos" frame goes and fills the labels from its lookup.
//
// Every control keeps the name the windows give it (`txtcred`, `Label23`
// ...), so a window's members point at these and tests find them by name.
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::cashier {

struct OpcionesCabecera {
    bool busqueda = true;               // the "?" button (Command1) beside the credential
    bool estatus = true;                // "Estatus:" (Label40)
    bool horario = true;                // "Horario:" (Label27, kept hidden without it)
    bool colegiaturaVacaciones = true;  // "Colegiatura Vac:" (Label26b)
    bool situacion = true;              // the payments made and the weeks owed or in advance
    QString ultima = QStringLiteral("Última Colegiatura Registrada:");
    QString pagos = QStringLiteral("Número de Pagos Hechos:");
    QString adeudo = QStringLiteral("Colegiaturas de Adeudo:");
    QString adelanto = QStringLiteral("Colegiaturas de Adelanto:");

    // The captions of the justification window.
    static OpcionesCabecera justificacion();
};

class CabeceraAlumno : public QWidget {
    Q_OBJECT
public:
    explicit CabeceraAlumno(QWidget* padre, const OpcionesCabecera& opciones = {});

    QLineEdit* txtcred;
    QPushButton* Command1 = nullptr;  // "?"; null without the search
    QLabel* Label23;                  // the student's name (bold)
    QLabel* Label27;                  // schedule
    QLabel* Label40 = nullptr;        // status
    QLabel* Label26;                  // weekly tuition
    QLabel* Label26b = nullptr;       // vacation-week tuition
    QLabel* Label24;                  // last week registered
    QLabel* Label28;                  // its date
    QLabel* Label29 = nullptr;        // payments made
    QLabel* Label10 = nullptr;        // the "owed" caption
    QLabel* Label41 = nullptr;        // the "in advance" caption, over it
    QLabel* Label25 = nullptr;        // weeks owed or in advance (bold)

    // Which caption stands before the weeks: "in advance" or "owed".
    void mostrarAdelanto(bool adelanto);
    // Empties every label of the student (the tuition ones read "0.00").
    void limpiar();

    // The "Datos" frame of a cashier window (`Frame1`) with a header inside;
    // `cabecera` receives the header.
    static QGroupBox* enMarco(QWidget* ventana, CabeceraAlumno*& cabecera, const OpcionesCabecera& opciones = {});
};

}  // namespace kelba::cashier
