#pragma once
// Date-range dialog "Seleccionar Fechas": leaves the range in the session's
// datFechaIni and datFechaFin. It has no cancel: it closes only with a valid range.
#include <QDialog>

class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kelba::widgets {

class frmEntreFechas : public QDialog {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmEntreFechas");
    explicit frmEntreFechas(QWidget* parent = nullptr);

    QGroupBox* fraVigencia;
    QLabel* Label8;
    QDateEdit* dtpFechaIni;
    QLabel* Label9;
    QDateEdit* dtpFechaFin;
    QPushButton* cmbAceptar;

    // A non-blank title becomes the caption, a non-blank message the frame's caption.
    void Parametros(const QString& strTitulo, const QString& strMensaje);
    void Form_Load();
    // True when the end date is later than the start date; otherwise says so,
    // proposes the start date plus 183 days and gives false.
    bool ValidarFechas();
    void cmbAceptar_Click();

protected:
    // Unload, whatever starts it: stores the range when it is valid, otherwise stays.
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
};

}  // namespace kelba::widgets
