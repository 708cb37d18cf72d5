#pragma once
// "Justificaciones de Arancel de la S.E.P.": excuses one SEP instalment of a
// student. The window reads its controls and shows what the rules
// (justificacion_sep.h) answer: the look-up locks the options the student's
// live rows leave closed, the save settles what a lost answer left on the
// station, asks, and then records the row and prints its receipt.
#include "core/money.h"
#include "sep/justificacion_sep.h"

#include <QDialog>
#include <optional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kelba::sep {

class frmjustisep : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmjustisep");
    explicit frmjustisep(QWidget* parent = nullptr);

    QLineEdit* txtcred;
    QDateEdit* DTPicker1;
    QLabel* lblalumno;
    QRadioButton* opccomputacion;
    QRadioButton* opcingles;
    QRadioButton* opcEst;
    QRadioButton* opccosto1;
    QRadioButton* opccosto2;
    QRadioButton* opc1;
    QRadioButton* opc2;
    QPlainTextEdit* txtconcep;
    QPushButton* btnaceptar;
    QLabel* Label4;  // hidden: the amount in words

    void Form_Load();
    void txtcred_GotFocus();
    void txtcred_KeyPress(int& KeyAscii);
    void txtcred_Validate();
    void opccomputacion_Click();
    void opcingles_Click();
    void opcEst_Click();
    void opccosto1_Click();
    void opc2_Click();
    void txtconcep_KeyPress(int& KeyAscii);
    void btnaceptar_Click();

    Money cuota() const { return cuota_; }
    const std::optional<AlumnoJustificacion>& alumno() const { return alumno_; }
    // The last justification recorded in this window.
    const std::optional<ResultadoJustificacion>& ultima() const { return ultima_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ConstruirVentana();
    QString AreaConsulta() const;
    QString AreaGrabada() const;
    OpcionesJustificacion Opciones() const;
    void MostrarOpciones(const OpcionesJustificacion& o);
    void OlvidarAlumno();
    void Vaciar();
    // False: nothing recorded and the window kept for another try (or, a work
    // of the student found recorded meanwhile, showing him again); true: the
    // window is emptied (recorded, found recorded, or answered no).
    bool Grabar();
    // The justification the window asks for, as its controls stand.
    NuevaJustificacion Pedida() const;
    // What the window does after a justification's call or the settling
    // before its rule: as Grabar answers, nullopt for one recorded now.
    std::optional<bool> TrasJustificar(const cashier::Desenlace<ResultadoJustificacion>& d);

    Money cuota_;
    std::optional<AlumnoJustificacion> alumno_;
    std::optional<ResultadoJustificacion> ultima_;
    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::sep
