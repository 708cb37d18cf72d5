#pragma once
// "Cobro de Otros Ingresos": charges a free concept to a student of the
// campus or to a named person, records it under the campus's other-income
// folio, prints its receipt, and reloads a recorded charge by folio for a
// reprint.
#include "cashier/captura_venta.h"
#include "cashier/grabar_obra.h"
#include "cashier/recibo35.h"
#include "studio/cobro_otros_ingresos.h"
#include "studio/otros_ingresos.h"
#include "studio/recibo_otros_ingresos.h"
#include "platform/db/db.h"

#include <QDate>
#include "core/money.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kelba::cashier {
class CajaEfectivo;
}

namespace kelba::studio {

struct AlumnoOtrosIngresos;

class frmCobrosOtrosIngresos : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmCobrosOtrosIngresos");
    explicit frmCobrosOtrosIngresos(QWidget* parent = nullptr);

    // Header
    QLabel* lblUsuario;
    QLabel* lblFecha;
    QLabel* lblSemana;
    // Tab 1 "Por Alumno" and tab 2 "Libre"
    QTabWidget* TabData;
    QLineEdit* txtcred;
    QPushButton* Command1;
    QLabel* Label23;   // student's name
    QLabel* Label40;   // status
    QLabel* Label26;   // weekly tuition
    QLabel* Label24;   // last week paid
    QLabel* Label28;   // date of that payment
    QLineEdit* txtinombre;
    QLineEdit* txtidomicilio;
    QLineEdit* txticiudad;
    QLineEdit* txtiTelefono;
    QLineEdit* txtirfc;
    // The charge
    QPlainTextEdit* txtdesc;
    QLineEdit* txtAbono;
    QLabel* Label31;   // amount in words
    QLineEdit* txtefec;
    QLabel* lblCambio;
    QLineEdit* txtFolio;
    QPushButton* Command2;  // "Reimprimir"
    QTableWidget* grdHistoricoPagos;

    // Enter looks up the box's credential through buscar; Backspace clears the capture.
    void txtcred_KeyPress(int& KeyAscii);
    // The look-up (Enter in the box, and the group cashier console's entry):
    // the credential shown in the box, the controller asked, its answer shown.
    void buscar(const QString& credencial);

    void Form_Load();
    void Command1_Click();
    void txtdesc_KeyPress(int& KeyAscii);
    void txtAbono_Change();
    void txtAbono_KeyPress(int& KeyAscii);
    void txtAbono_LostFocus();
    void txtefec_KeyPress(int& KeyAscii);
    void txtefec_Change();
    void txtFolio_KeyPress(int& KeyAscii);
    void Command2_Click();

    void LimpiarCaptura();
    // The history read again, or the rows a lookup read with the student.
    void MostrarHistorial(std::optional<db::Recordset> leido = std::nullopt);
    void CalcularCambio();
    void ValidarEfectivo();
    void GrabarMovimiento();
    void LlenarDatos();
    // Draws and sends one receipt; false when it was not printed (the operator
    // was told, and offered to send it again). `grabado` says what was
    // recorded; empty for a reprint.
    bool ImprimirRecibo(const ReciboOtrosIngresos& r, const QString& grabado);

    qint64 folio() const { return lngFolio_; }
    bool recargado() const { return bolRecargado_; }

private:
    void Buscar(const QString& credencial);
    // Fills the student labels and the history; the reload shows the date of
    // the last payment as the server gives it, the lookup as dd/mm/yyyy.
    void MostrarAlumno(const AlumnoOtrosIngresos& a, bool fechaFormateada,
                       std::optional<db::Recordset> historial = std::nullopt);
    void LimpiarAlumno();
    // The receipt of a charge recorded, from what it recorded (the student's
    // name as the look-up showed it; a person's as recorded).
    ReciboOtrosIngresos reciboDe(const OtroIngresoGrabado& g, const QString& nombre) const;
    // After a charge recorded: its receipt printed (`avisar`: and said
    // recorded, unless a look already said so) and the capture cleared.
    void terminarCobro(const std::optional<ReciboOtrosIngresos>& r, bool avisar);
    bool TabAlumno() const;
    void ConstruirVentana();

    // The student the labels show, as the lookup found him, the shift and
    // the receipt lines the charge rests on.
    CobroOtrosIngresos cobro_;
    qint64 lngFolio_ = 0;
    // The charge being rung: the same work until anything is typed in it or
    // its verdict is said, so that a retry after a lost answer is that charge
    // and the next customer's, typed over it, is hers.
    cashier::CapturaDeVenta* captura_;
    cashier::IdentidadVentana identidad_;
    cashier::CajaEfectivo* caja_;  // the kit's cash box on txtefec
    bool bolRecargado_ = false;
};

}  // namespace kelba::studio
