#pragma once
// "Pago de Inscripción y Primer Colegiatura Y Abonos de Coleg": the cash
// dialog of a first payment (mode 0) and of a tuition or vacation-week
// instalment (modes 1 and 2). In mode 0 it records the payment with its
// receipts; in modes 1 and 2 it writes nothing and hands the amounts back to
// the tuition cashier (devolucion()).
#include "tuition/primer_pago.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::tuition {

// What an accepted instalment hands back to the tuition cashier, in the
// order the cashier takes it.
struct DevolucionAbono {
    QString mABonos;         // covered amount, trimmed
    QString mAdeudoAnterior; // debt before this instalment
    QString Label32;         // subtotal: amount + ".00"
    QString Label34;         // total: amount
    QString Label42;         // cash + ".00"
    QString Label35;         // change + ".00"
    qint64 mAdeudoDespues = 0;
    // The same amounts as whole pesos, for the cashier's record.
    qint64 cubierto = 0, adeudoAnterior = 0, importe = 0, efectivo = 0;
    std::optional<QString> mCome;  // set only when the amount differs from the debt
    QString txtsema = QStringLiteral("1");
    int mAbonoColeg = 1;
    int AbonoColeg = 1;            // 0 after a vacation instalment
    bool bolPreguntarVac = true;   // false after a vacation instalment
};

// A first payment the operator accepted, as the dialog hands it to whoever
// records it.
struct PagoAceptado {
    qint64 abono = 0;      // txtAbono
    qint64 efectivo = 0;   // txtefec
    qint64 minimo = 0;     // the registration amount
    qint64 cubierto = 0;
    qint64 adeudo = 0;     // before this payment
    FilasPrimerPago filas;
    // What the receipts show.
    QString credencial, alumno, cambio, adeudoXCubrir, registroMostrado;
    int tipoFolio = 0;
    int turno = 0;
};

// The receipts of an accepted payment under the folios it took: A for the
// payment (empty folio without a main row), then B for the "Reporte" row.
QList<ReciboPrimerPago> RecibosDePago(const PagoAceptado& p, const FoliosPrimerPago& f);
// After the commit: says that the movement was recorded and sends the drawn
// receipts; a printer failure says the receipt was not printed.
void EnviarRecibos(std::vector<std::unique_ptr<print::Printer>>& impresoras);
inline const QString kErrorAlGrabarPago = QStringLiteral(
    "Se produjo un error, no se grabo ningun registro, intente nuevamente, si el error persiste reportelo...");

// Hands the tuition cashier's first payments and instalments to this dialog
// (program start).
void RegistrarDialogosEfectivo();

class frmEfectivoInscrip : public QDialog {
    Q_OBJECT
public:
    explicit frmEfectivoInscrip(QWidget* parent = nullptr);

    QLabel* lblAlumno;
    QLabel* lblCredencial;
    QLabel* lblRegistro;
    QLabel* lblIncrip;
    QLabel* lblColeg;
    QLabel* lblCubierto;
    QLabel* lblAdeudo;
    QLineEdit* txtAbono;
    QLineEdit* txtefec;
    QLabel* lblCambio;
    QLabel* lblAdeudoXCubrir;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

    void ParametrosPrimerPago(const QString& strPriPagID, const QString& strAnioVig, const QString& strSemanaCob,
                              bool bolComit, bool bolTiRP, qint16 AbonoColeg);
    void ParametrosAbonoColeg(qint16 AbonoColeg);

    // The new-student save records the payment itself (the student and the
    // payment in one transaction): it answers whether anything was recorded.
    // Without it, mode 0 records the payment of an enrolled student
    // (GrabarPrimerPago) in a transaction of its own.
    using Grabador = std::function<bool(const PagoAceptado&)>;
    void setGrabador(Grabador g) { grabador_ = std::move(g); }

    // Handlers and procedures.
    void Form_Activate();
    void txtAbono_KeyPress(int& KeyAscii);
    void txtAbono_LostFocus();
    void txtefec_KeyPress(int& KeyAscii);
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void AceptarPago();
    void CalcularAdeudoPrimerPago();
    void CalcularAdeudoAbono();
    void CalcularCambio();
    void GrabarPrimerPago();

    // After the dialog closed.
    const std::optional<DevolucionAbono>& devolucion() const { return devolucion_; }
    bool cancelado() const { return CancelAbono_ == 1; }  // Form1.CancelAbono
    // Mode 0: whether a payment was recorded.
    bool grabado() const { return grabado_; }
    // Closes at once when nothing is owed (set by Form_Activate).
    bool cerradoSinAdeudo() const { return sinAdeudo_; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;  // Escape: the dialog is left only through its buttons

private:
    // The covered amount, the debt, the amount to pay (the debt) and an empty cash box.
    void MostrarSaldo(qint64 cubierto);
    qint64 abono() const;
    qint64 adeudo() const;

    QString strPriPagID_, strAnioVig_, strSemanaCob_;
    bool bolComit_ = true;
    bool bolTiRP_ = true;
    qint16 AbonoColeg_ = 0;
    int bytTipoFolio_ = 0;
    int bytTurno_ = 0;
    QString strComeAbono_;
    bool activado_ = false;
    bool grabado_ = false;
    bool sinAdeudo_ = false;
    int CancelAbono_ = 0;
    Grabador grabador_;
    std::optional<DevolucionAbono> devolucion_;
};

}  // namespace kelba::tuition
