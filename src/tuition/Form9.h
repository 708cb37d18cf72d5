#pragma once
// "Justificaciones": weeks of a student registered without payment. The
// operator looks the student up, describes the justification and types the
// weeks; the window writes one "JUSTIF" row per week (owed vacation weeks
// first when taken), sets the student active again, and prints the movement
// slip after the commit. The save runs through the one call that settles what
// a lost answer left on the station first (cashier::GrabarObra).
#include "tuition/datos_cajero.h"
#include "tuition/justificacion.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QGroupBox;

namespace kelba::cashier {
class CabeceraAlumno;
}

namespace kelba::tuition {

class Form9 : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("Form9");
    explicit Form9(QWidget* parent = nullptr);

    QLabel* Label1;   // operator
    QLabel* Label2;   // date
    QLabel* Label3;   // current week
    QGroupBox* Frame1;
    cashier::CabeceraAlumno* cabecera;  // the kit's student header; these point at its controls
    QLineEdit* txtcred;
    QLabel* Label23;  // name
    QLabel* Label26;  // weekly tuition
    QLabel* Label27;  // schedule
    QLabel* Label24;  // last registered week
    QLabel* Label28;  // its date
    QLabel* Label10;  // "Semanas de Adeudo:"
    QLabel* Label41;  // "Semanas de Adelanto:"
    QLabel* Label25;  // weeks owed or in advance
    QLabel* Label29;  // weeks paid
    QGroupBox* Frame2;
    QPlainTextEdit* txtdesc;
    QLineEdit* txtsema;
    QLabel* maraviso;
    QLabel* Label30;  // detail of the weeks justified

    void Form_Load();
    void limpiar();
    void txtcred_KeyPress(int& KeyAscii);
    void txtdesc_KeyPress(int& KeyAscii);
    void txtdesc_LostFocus();
    void txtsema_KeyPress(int& KeyAscii);

    // The marquee markup of the notice.
    QString textoAviso() const { return aviso_; }

    // What the lookup left for the justification.
    int bytTurno = 0;
    int intUltimaSemana = 0;
    int intAnioVigencia = 0;
    int semvac1 = 0, semvac2 = 0;
    bool vacpag1 = false, vacpag2 = false;
    QString strDetalleVacaciones;

private:
    void Buscar();
    void Justificar(int& KeyAscii);
    void terminar();

    std::optional<AlumnoJustificacion> alumno_;
    int ultimaPagada_ = 0;  // the standing's last registered week
    Calendarios calendarios_;
    QString aviso_;
    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::tuition
