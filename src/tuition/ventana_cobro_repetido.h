#pragma once
// "Cobro Misma Ultima Colegiatura Semanal": charges a student once more for
// the last week his rows show as paid, under the campus lock, with the
// student's weekly tuition updated, the earlier rows of the week marked as
// duplicated, and the receipt sent after the commit.
#include "tuition/cobro_repetido.h"

#include <QDialog>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kelba::tuition {

class frmcobespecial : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmcobespecial");
    explicit frmcobespecial(QWidget* parent = nullptr);

    QLabel* lblnombre;
    QLabel* Label1;
    QLineEdit* cred;
    QLabel* Label14;
    QLabel* Label5;       // year and week charged again
    QLabel* Label30;
    QLineEdit* txticoleg; // weekly tuition
    QGroupBox* Frame2;
    QRadioButton* OptCob;
    QRadioButton* optAbono;
    QLineEdit* txtiAbono;
    QLabel* Label6;
    QLineEdit* Text2;     // description
    QPushButton* btnreingreso;

    void cred_KeyPress(int& KeyAscii);
    void llenar(const AlumnoCobroRepetido& a);
    void btnreingreso_Click();
    void OptCob_Click();
    void optAbono_Click();
    void limpiar();

    int intSemanaRepetida = 0;
    int intAnioRepetido = 0;
    qint64 lngFolio = 0;

private:
    void Buscar();
    void Cobrar();
    void olvidar();  // no student loaded

    std::optional<AlumnoCobroRepetido> alumno_;
    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::tuition
