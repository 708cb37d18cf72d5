#pragma once
// "Cobros de la S.E.P.": the earlier SEP cashier, an area's fee in two
// halves. The operator types a credential and presses Enter; each area's tab
// shows what was paid or justified in its two slots; the ticked halves of one
// tab are charged by its "Imprimir Recibo" button after the question, one
// receipt per half, and the window closes after every click; a charge whose
// answer was lost and could not be looked for is kept on the station and
// looked for before its next save writes anything (cashier::GrabarObra):
// another charge of the student found recorded then leaves the window open,
// the student read again, nothing charged.
// frmpagosep2 is the same window under a second name; frmpagosep adds the
// fee-mode marks, reads the payments from `vPagosSep` and charges computing
// by the fee threshold.
#include "core/money.h"
#include "sep_earlier/mitades_sep.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace kelba::sep_earlier {

class frmpagosep1 : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmpagosep1");
    explicit frmpagosep1(QWidget* parent = nullptr) : frmpagosep1(kNombreVentana, Variante::Mitades, parent) {}

    QLineEdit* txtcredencial;
    QLabel* lblimporte;
    QLabel* lblnombre;
    QTabWidget* sstab;
    std::array<QCheckBox*, 8> chk{};
    std::array<QLabel*, 8> lblimp{};
    std::array<QLabel*, 8> lblfecha{};
    std::array<QLabel*, 8> lblcome{};
    std::array<QLabel*, kAreas> lbltotal{};   // lbltotalcom, lbltotaling, lblTotalEstilista, lblTotalChef
    std::array<QPushButton*, kAreas> Command{};  // Command1 .. Command4
    // The variant's controls (null in frmpagosep1 and frmpagosep2).
    std::array<QRadioButton*, 8> Modo{};
    QLineEdit* txtAbono = nullptr;
    QTableWidget* grdHistoricoPagos = nullptr;

    void Form_Load();
    void txtcredencial_KeyPress(int& KeyAscii);
    void chk_Click(int index);
    void LimpiarPagos();
    void Command1_Click() { Cobrar(0); }
    void Command2_Click() { Cobrar(1); }
    void Command3_Click() { Cobrar(2); }
    void Command4_Click() { Cobrar(3); }

    Money cuota() const { return cuota_; }
    const std::optional<AlumnoMitades>& alumno() const { return alumno_; }
    // What the last click recorded (nothing when it recorded nothing).
    const std::optional<ResultadoMitades>& cobrado() const { return cobrado_; }

protected:
    frmpagosep1(const QString& nombre, Variante variante, QWidget* parent);

private:
    void ConstruirVentana();
    QWidget* ConstruirPestana(int area);
    void Consultar();
    void MostrarArea(int area, const AreaMitades& a);
    void Cobrar(int area);
    // False: a charge of the student was found recorded meanwhile and he is
    // shown again; the window stays open.
    bool Grabar(int area, const QList<MitadACobrar>& mitades, Money total);

    Variante variante_;
    Money cuota_;
    std::optional<AlumnoMitades> alumno_;
    std::array<AreaMitades, kAreas> areas_{};
    std::optional<ResultadoMitades> cobrado_;
    cashier::IdentidadVentana identidad_;
};

// The same window under its second name.
class frmpagosep2 : public frmpagosep1 {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmpagosep2");
    explicit frmpagosep2(QWidget* parent = nullptr) : frmpagosep1(kNombreVentana, Variante::Mitades, parent) {}
};

// The fee-mode variant.
class frmpagosep : public frmpagosep1 {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmpagosep");
    explicit frmpagosep(QWidget* parent = nullptr) : frmpagosep1(kNombreVentana, Variante::Modo, parent) {}
};

}  // namespace kelba::sep_earlier
