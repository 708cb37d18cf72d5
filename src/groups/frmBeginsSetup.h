#pragma once
// "Begins Setup (Configuracion de Inicios)": the starts of the operator's
// campus, the rows of the selected start for every campus, a new start for
// every active campus, new dates for a start or for one campus's row, and the
// deletion of a start no presentado uses. Every write is the administrator's.
#include "groups/inicios.h"
#include "widgets/controles.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kelba::groups {

class frmBeginsSetup : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmBeginsSetup");
    explicit frmBeginsSetup(QWidget* parent = nullptr);

    QComboBox* cboinicio;
    QCheckBox* chkNewBegin;
    QGroupBox* Frame1;
    QLineEdit* txtnini;
    QDateEdit* dtIni;
    QDateEdit* dtFin;
    QCheckBox* Check1;
    QPushButton* Command3;
    QTableWidget* grdBeginsDetails;
    QPushButton* cmdDelete;
    QLabel* Label5;

    void Form_Load();
    void cboinicio_Click();
    void chkNewBegin_Click();
    void Command3_Click();
    void cmdDelete_Click();
    void LlenarInicios();
    void LlenarDetalle();
    void MostrarInicio();
    void PrepararNuevoInicio();

    // The detail rows as the grid shows them (the selected start's, read at its selection).
    const QList<Inicio>& filas() const { return rsInicios; }
    // A date picker showing no date (a campus without starts).
    static bool SinFecha(const QDateEdit* d);

private:
    void FormatearGrid();
    void fechaEditada(int fila, int columna);
    void ponerFecha(QDateEdit* d, const QDate& fecha);

    QList<Inicio> rsInicios;
    bool llenando_ = false;
};

}  // namespace kelba::groups
