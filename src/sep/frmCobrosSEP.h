#pragma once
// "Cobros SEP": the SEP fee cashier. The window reads its controls and shows
// what the controller (cobro_sep.h) answers: the look-up, the spread of the
// amount, the payment and its receipt, the reprint of past payments, the
// justification of open instalments (role 900) and the folio loader.
#include "cashier/repeticion.h"
#include "sep/cobro_sep.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace kelba::cashier {
class CabeceraAlumno;
class CajaEfectivo;
}  // namespace kelba::cashier

namespace kelba::sep {

class frmCobrosSEP : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmCobrosSEP");
    explicit frmCobrosSEP(QWidget* parent = nullptr);

    QLabel* Label1;  // user
    QLabel* Label2;  // date
    QLabel* Label3;  // week
    QTabWidget* TabData;
    cashier::CabeceraAlumno* cabecera;
    QLineEdit* txtcred;
    QPushButton* Command1;
    QLabel* Label23;
    QLabel* Label40;
    QLabel* Label26;
    QLabel* Label24;
    QLabel* Label28;
    QRadioButton* Option1;  // com
    QRadioButton* Option2;  // ing
    QRadioButton* Option3;  // est
    QRadioButton* Option4;  // che
    QRadioButton* Modo1;    // mode 0
    QRadioButton* Modo2;    // mode 1
    QLineEdit* txtinombre;
    QLineEdit* txtidomicilio;
    QLineEdit* txticiudad;
    QLineEdit* txtirfc;
    QLineEdit* txtiTelefono;
    QRadioButton* Option10;  // com
    QRadioButton* Option9;   // ing
    QRadioButton* Option8;   // est
    QRadioButton* Option7;   // che
    QLineEdit* txtFolio;     // hidden
    QLabel* Label16;         // its caption, hidden
    QPushButton* Command3;   // justification
    QPushButton* Command2;   // reprint
    QTableWidget* grdHistoricoPagos;
    QTableWidget* grdVacacionesvsPagos;
    QPlainTextEdit* txtdesc;
    QLineEdit* txtAbono;
    QLabel* Label31;
    QLineEdit* txtefec;
    QLabel* lblCambio;

    // Enter looks up the box's credential through buscar; Backspace clears the window.
    void txtcred_KeyPress(int& KeyAscii);
    // The look-up (Enter in the box, the group cashier console's entry, a
    // student read again): the credential shown in the box, the controller
    // asked, its answer shown, on the area of the student's own programme.
    void buscar(const QString& credencial);
    void Form_Load();
    void LimpiarDatos();
    void LlenarHistorico();
    void LlenarAdeudos();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void txtdesc_KeyPress(int& KeyAscii);
    void txtAbono_Change();
    void txtAbono_KeyPress(int& KeyAscii);
    void txtefec_KeyPress(int& KeyAscii);
    void CalcularCambio();
    void ValidarEfectivo();
    // What a lost answer left on this station, settled before the cash is
    // typed, then the spread of the amount, then a payment of the student
    // said recorded asked about; false: the window stopped (said) or shows
    // the student again.
    bool DudasSaldadas();
    void GrabarMovimiento();
    void txtFolio_KeyPress(int& KeyAscii);
    void LlenarDatos();

    const CobroSEP& cobro() const { return cobro_; }
    // The last payment recorded in this window.
    const std::optional<ResultadoPagoSEP>& ultimoPago() const { return ultimo_; }

private:
    void ConstruirVentana();
    // Empties the payer, the student's labels, both grids and the capture,
    // and opens the capture again; the area and mode stay.
    void LimpiarCaptura();
    // The student shown again once a verdict said that another work of his
    // stands: the capture emptied, his own area, the mode kept.
    void Releer(const QString& credencial);
    void Buscar(const QString& credencial, CobroSEP::Area area);
    // The box's credential looked up again on the area and mode in force
    // (the operator chose one of them).
    void Reconsultar();
    // What a lost answer left, settled as the payment of the amount typed
    // would settle it; false: the window stopped (said), went on as after
    // that payment, or shows the student again.
    bool PagoSaldado();
    // The spread of the amount refused: said (nothing written), true.
    bool RepartoRechazado(const AsignacionSEP& a);
    // What the window does after a payment's call or its settling: true
    // where it ended there (found recorded, read again, not recorded: said);
    // false for a payment recorded now, whose receipt is sent next.
    bool TrasElPago(const cashier::Desenlace<ResultadoPagoSEP>& d, const QString& credencial);
    // The cash received and its change off the screen: a verdict of an
    // earlier charge was said at this window (cashier::DudasAlSaldar), and
    // the cash typed then is not the next charge's.
    void QuitarEfectivo();
    // The box edited after a look-up: the student goes unless it still names him.
    void CredencialCambiada();
    // The payer a receipt names: the student looked up, else the name typed.
    QString NombrePagador() const;
    void MostrarAlumno();
    void ElegirArea(int indice, bool consultar);
    void MarcarArea();
    void ElegirModo(int modo);
    Money Importe() const;

    CobroSEP cobro_;
    cashier::CajaEfectivo* caja_ = nullptr;
    QButtonGroup* areasAlumno_ = nullptr;
    QButtonGroup* areasInterno_ = nullptr;
    QButtonGroup* modos_ = nullptr;
    std::optional<ResultadoPagoSEP> ultimo_;
    // The credential whose look-up the settling stopped (said why: nobody can
    // tell yet): a valid student not shown yet, never asked for again.
    QString detenida_;
    // The charge of the amount typed, from its question at the amount to its
    // save (the cash typed between): a yes to a repeat's question lasts as long.
    std::optional<cashier::PulsacionDeCobro> cobroEnCurso_;
};

}  // namespace kelba::sep
