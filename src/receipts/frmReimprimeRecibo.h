#pragma once
// "Reimpresión de Recibos...": finds a tuition receipt of the campus by
// folio, credential and date of payment, shows it, and prints it again.
#include "core/money.h"
#include "receipts/reimpresion.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::receipts {

class frmReimprimeRecibo : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmReimprimeRecibo");
    explicit frmReimprimeRecibo(QWidget* parent = nullptr);

    QLineEdit* txtfoli;
    QLineEdit* txtcred;
    QPushButton* cmdBuscar;
    QDateEdit* dtpFechaCobro;
    QPushButton* cmdRecuperar;
    QLabel* lblCredencial;
    QLabel* lblFechaCobro;
    QLabel* lblAlumno;
    QLabel* lblTotal;
    QLabel* lblSemanas;
    QPushButton* cmdImprimir;

    void Form_Load();
    void txtfoli_KeyPress(int& KeyAscii);
    void txtfoli_Change();
    void txtcred_KeyPress(int& KeyAscii);
    void cmdBuscar_Click();
    void cmdRecuperar_Click();
    void cmdImprimir_Click();

    // True when the folio and the credential are both typed; otherwise the
    // message for the operator is left in `mensaje`.
    bool VerificaDatos(QString& mensaje);
    void RecuperarRecibo();
    void LimpiarDatos();
    // Prints the receipt the last lookup found (the folio as typed); false
    // when it did not reach the printer (the operator was told why and
    // offered to send it again).
    bool ImprimirRecibo();

    // What the last lookup left for the printout.
    int intTipoFolioRecibo = 0;
    QString strConcepto;
    int intSemanas = 0;

private:
    QDate fechaRecibo_;
    Money total_;  // of the receipt found: printed from here, never read back from its label
    OrigenRecibo origen_ = OrigenRecibo::Colegiatura;
    TasaIva tasaIva_;
};

}  // namespace kelba::receipts
