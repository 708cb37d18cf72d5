#pragma once
// "Reingresos": brings back a student who stopped paying tuition. The
// operator looks the student up by credential, chooses the week, the type of
// re-enrolment and the kind of charge, and records it with its receipt.
#include "lifecycle/reingreso.h"
#include "widgets/controles.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelba {
class Marquesina;
}

namespace kelba::lifecycle {

class frmreingreso : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmreingreso");
    explicit frmreingreso(QWidget* parent = nullptr);

    QLabel* lblnombre;
    QLabel* Label1;
    QLineEdit* cred;
    QLabel* Label14;
    QLabel* Label5;      // last paid week "2012-45"
    QLabel* Label30;
    QLineEdit* txticoleg;  // weekly tuition, whole pesos
    QLabel* Label2;
    QComboBox* cbianyo;
    QLabel* Label3;
    QLineEdit* txtisemana;
    QLabel* Label4;
    QGroupBox* Frame1;
    QRadioButton* Option1;  // ESCUELA
    QRadioButton* Option2;  // ASESOR
    QRadioButton* Option3;  // MARKETING
    QLineEdit* Text1;       // adviser field
    QGroupBox* Frame2;
    QRadioButton* OptCob;
    QRadioButton* OptJus;
    QRadioButton* optAbono;
    QLineEdit* txtiAbono;   // partial amount, whole pesos
    QLabel* Label6;
    QLineEdit* Text2;       // description
    Marquesina* maraviso;
    QPushButton* btnreingreso;

    void cred_KeyPress(int& KeyAscii);
    // False when the student has no counted week (he cannot be re-enrolled).
    bool llenar();
    void limpiar();
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void OptCob_Click();
    void OptJus_Click();
    void optAbono_Click();
    void btnreingreso_Click();

    // What the look-up kept for the recording.
    SemanaAnio ultimaPagada() const { return ultima_; }
    QString aviso() const { return aviso_; }

private:
    void Buscar();
    void Grabar();
    // What the window does after a re-enrolment's call or the settling
    // before its rule: true where it ended there (found recorded, read
    // again, not recorded: said); false for one recorded now.
    bool TrasGrabar(const cashier::Desenlace<qint64>& d);
    // Forgets the student shown: no later action can act on him.
    void OlvidarAlumno();

    QString credencial_;  // the student looked up, as found
    std::optional<AlumnoReingreso> alumno_;
    SemanaAnio ultima_;
    QString aviso_;
    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::lifecycle
