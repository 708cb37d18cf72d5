#pragma once
// "Pago de Inscripción y Primer Colegiatura Y Abonos de Coleg": the cash
// dialog of a first payment (mode 0) and of a tuition or vacation-week
// instalment (modes 1 and 2). In mode 0 it records the payment with its
// receipts; in modes 1 and 2 it writes nothing and hands the amounts back to
// the tuition cashier (devolucion()).
#include "cashier/efectivo.h"
#include "tuition/primer_pago.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::cashier {
class CajaEfectivo;
}

namespace kelba::tuition {

// What an accepted instalment hands back to the tuition cashier.
struct DevolucionAbono {
    Money cubierto;        // instalments already paid towards the week
    Money adeudoAnterior;  // debt before this instalment
    Money importe;         // the amount paid now
    Money efectivo;        // cash received
    Money adeudoDespues;   // debt after it
    Money cambio() const { return cashier::Cambio(efectivo, importe); }
    std::optional<QString> mCome;  // set only when the amount differs from the debt
    QString txtsema = QStringLiteral("1");
    int mAbonoColeg = 1;
    int AbonoColeg = 1;            // 0 after a vacation instalment
    bool bolPreguntarVac = true;   // false after a vacation instalment
};

// After the commit: says that the movement was recorded and sends the drawn
// receipts of the student `credencial`, each under its folio (`folios`, in the
// same order); a printer failure says which receipt did not print and offers
// to send it again.
void EnviarRecibos(const QList<print::Printer*>& impresoras, const QStringList& folios, const QString& credencial);

// Hands the tuition cashier's first payments and instalments to this dialog
// (program start).
void RegistrarDialogosEfectivo();

class frmEfectivoInscrip : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmEfectivoInscrip");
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

    // What the dialog charges, shown in its labels: the enrolment fee, the
    // weekly tuition and the registration amount ("Reporte"; without it the
    // label keeps its design caption). The dialog charges whole pesos:
    // centavos are left out. A new student's registration is also the least
    // he pays first, recorded as its own row; an enrolled student's first
    // payment (mode 0 without a grabador) shows the amounts it reads with his
    // balance instead, the registration included when his enrolment had one.
    void MostrarImportes(Money inscripcion, Money colegiatura, std::optional<Money> registro = std::nullopt);
    void ParametrosPrimerPago(qint64 idPrimerPago, int anioVig, int semanaCob, bool bolComit, bool bolTiRP,
                              qint16 AbonoColeg);
    void ParametrosAbonoColeg(qint16 AbonoColeg);

    // The new-student save records the payment itself (the student and the
    // payment in one transaction): it answers whether anything was recorded.
    // Without it, mode 0 records the payment of an enrolled student
    // (GrabarPrimerPago) in a transaction of its own.
    using Grabador = std::function<bool(const PagoAceptado&)>;
    void setGrabador(Grabador g) { grabador_ = std::move(g); }
    // An accepted payment as it is recorded: the session's campus, date, time
    // and user, with the year, week and folio series the dialog was opened with.
    MovimientoPrimerPago Movimiento(const PagoAceptado& p) const;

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
    bool cancelado() const { return CancelAbono_; }  // Form1.CancelAbono
    // Mode 0: whether a payment was recorded.
    bool grabado() const { return grabado_; }
    // Closes at once when nothing is owed (set by Form_Activate).
    bool cerradoSinAdeudo() const { return sinAdeudo_; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;  // Escape: the dialog is left only through its buttons

private:
    // The covered amount, the debt, the amount to pay (the debt) and an empty cash box.
    void MostrarSaldo(Money cubierto);
    Money abono() const;
    Money adeudo() const;
    // The least first payment: a new student's registration amount, else 0.
    Money minimo() const;
    // After a payment recorded: what is owed read again; nothing owed closes the dialog.
    void TrasGrabar();

    Money registro_, inscripcion_, colegiatura_, cubierto_;
    cashier::CajaEfectivo* caja_;
    qint64 idPrimerPago_ = 0;
    int anioVig_ = 0, semanaCob_ = 0;
    bool bolComit_ = true;
    bool bolTiRP_ = true;
    qint16 AbonoColeg_ = 0;
    int bytTipoFolio_ = 0;
    int bytTurno_ = 0;
    QString strComeAbono_;
    bool activado_ = false;
    bool grabado_ = false;
    bool sinAdeudo_ = false;
    bool CancelAbono_ = false;
    Grabador grabador_;
    std::optional<DevolucionAbono> devolucion_;
    // The student's rows as the balance shown was read with (mode 0 of an
    // enrolled student): a payment refuses when they changed meanwhile.
    std::optional<cashier::PagosAlumno> pagosVistos_;
    // This dialog, by an identity of its own: a payment of it left in doubt is told by it.
    cashier::IdentidadVentana identidad_;
};

}  // namespace kelba::tuition
