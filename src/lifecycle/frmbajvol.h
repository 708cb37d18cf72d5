#pragma once
// "Baja Voluntaria": records that a student leaves the school of his own
// will, and prints the withdrawal slip when asked. One student per opening:
// every attempt past the description check closes the window.
#include "lifecycle/baja_voluntaria.h"
#include "widgets/controles.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelba::lifecycle {

class frmbajvol : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmbajvol");
    explicit frmbajvol(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* txticlave;
    QCheckBox* optBajaProm;
    QLabel* Label2;
    QLabel* lblnombre;
    QLabel* Label14;
    QPlainTextEdit* txtdesc;
    QCheckBox* Check1;
    QPushButton* btnbajavoluntaria;

    void txticlave_KeyPress(int& KeyAscii);
    void btnbajavoluntaria_Click();

private:
    void Buscar();
    void Baja();
    void Cerrar();
    void OlvidarAlumno();
    // Draws and sends the withdrawal slip; false when it did not print (the
    // operator was told).
    bool imprimir(const FormatoBaja& f);

    std::optional<AlumnoBaja> alumno_;
};

}  // namespace kelba::lifecycle
