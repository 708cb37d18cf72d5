#pragma once
// The three registration windows of presentados, alike but for their
// programme: "Control de Presentados" (computing and English),
// "Control de Presentados de Belleza" and the fourth programme's. Each opens
// on the start in force at the operator's campus on the working date and
// registers students by credential into its programme's register.
#include "groups/presentados.h"
#include "widgets/controles.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kelba::groups {

class VentanaPresentados : public VentanaConexion {
    Q_OBJECT
public:
    QGroupBox* marcoGrid;  // its title is the grid's caption
    QTableWidget* UGrid;
    QLabel* Label1;
    QLineEdit* txtcred;
    QPushButton* SSCommand1;

    Programa programa() const { return programa_; }
    // The start in force at load (empty: registration is closed).
    const QString& strInicio() const { return strInicio_; }

    void Form_Load();
    void txtcred_KeyPress(int& KeyAscii);
    void SSCommand1_Click();
    void grabarpresentado();
    void llenargrid();

protected:
    VentanaPresentados(Programa p, const QString& nombre, const QString& titulo, const QString& tituloGrid, QWidget* parent);

private:
    void limpiarCaja();
    void mantenerCaja();

    Programa programa_;
    QString strInicio_;
};

class frmpresen : public VentanaPresentados {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmpresen");
    explicit frmpresen(QWidget* parent = nullptr);
};

class frmBezaPresent : public VentanaPresentados {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmBezaPresent");
    explicit frmBezaPresent(QWidget* parent = nullptr);
};

class frmChefPresent : public VentanaPresentados {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmChefPresent");
    explicit frmChefPresent(QWidget* parent = nullptr);
};

}  // namespace kelba::groups
