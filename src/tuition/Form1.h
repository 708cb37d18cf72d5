#pragma once
// "Cobros de Colegiatura y Abonos V.2017": the weekly tuition cashier. A thin
// face over CajeroColegiatura: each handler copies the boxes into the cashier,
// runs it, and shows what it left. The group cashier console drives it through
// buscar, marcarVacaciones and cobrarSemanas, the entry points the keys'
// handlers reach too.
#include "tuition/cajero_colegiatura.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::cashier {
class CabeceraAlumno;
}

namespace kelba::tuition {

class Form1 : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("Form1");
    explicit Form1(QWidget* parent = nullptr);

    // Frame "Datos": the cashier kit's student header; these point at its controls.
    QGroupBox* Frame1;
    cashier::CabeceraAlumno* cabecera;
    QLineEdit* txtcred;
    QPushButton* Command1;  // "?"
    QLabel* Label23;        // student
    QLabel* Label27;        // schedule
    QLabel* Label40;        // status
    QLabel* Label26;        // weekly tuition
    QLabel* Label26b;       // vacation-week tuition
    QLabel* Label24;        // last week paid
    QLabel* Label28;        // its date
    QLabel* Label29;        // payments made
    QLabel* Label10;        // "Colegiaturas de Adeudo:"
    QLabel* Label41;        // "Colegiaturas de Adelanto:"
    QLabel* Label25;        // weeks owed or in advance
    // Frame "Movimiento"
    QGroupBox* Frame2;
    QCheckBox* chkvac;      // "Abono a Vacaciones"
    QCheckBox* Check1;      // "Abono a Colegiatura"
    QLineEdit* txtsema;
    QPushButton* Command3;  // up
    QPushButton* Command4;  // down
    QPushButton* Command2;  // "Cobrar"
    QLabel* Label30;        // detail
    QLabel* Label32;        // subtotal
    QLabel* Label33;        // IVA
    QLabel* Label34;        // total
    QLabel* Label42;        // cash
    QLabel* Label35;        // change
    QLabel* Label31;        // amount in words
    QLabel* maraviso;
    // outside the frames
    QLabel* PVMarquee1;
    QLabel* Label1;         // operator
    QLabel* Label2;         // date
    QLabel* Label3;         // week
    QLabel* Label46;        // month
    QLabel* lbltmp;         // total charged since the window opened

    void txtcred_KeyPress(int& KeyAscii);
    void txtsema_KeyPress(int& KeyAscii);
    // The entry points of the windows that drive this one: what typing the
    // credential and Enter, ticking "Abono a Vacaciones", and typing weeks
    // and Enter do.
    void buscar(const QString& credencial);
    // Whether the look-up said what a lost answer left of this student, or
    // was stopped by it (CajeroColegiatura::dudasAlBuscar).
    bool dudasAlBuscar() const { return cajero_.dudasAlBuscar(); }
    void marcarVacaciones(bool marcada);
    void cobrarSemanas(int semanas);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Check1_Click();
    void Form_Unload();

    CajeroColegiatura& cajero() { return cajero_; }
    // The marquee markup of the notices.
    QString textoAviso() const { return cajero_.p.maraviso; }

    void done(int r) override;

private:
    void ConstruirVentana();
    void leer();     // the boxes into the cashier
    void mostrar();  // what the cashier holds onto the window

    CajeroColegiatura cajero_;
    bool descargada_ = false;
};

// The readable text of a marquee markup ("<H 1>title<H 2> item ...").
QString TextoMarquesina(const QString& marcado);

}  // namespace kelba::tuition
