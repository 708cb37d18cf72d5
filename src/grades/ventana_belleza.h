#pragma once
// What the beauty windows do alike with a credential: the student asked
// for, and the search dialog's answer.
#include "grades/alumnos_belleza.h"
#include "grades/boleta_belleza.h"

#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kelba::grades {

// The beauty student of a credential: the campus rule first (it says its own
// refusal), then the lookup ("CREDENCIAL INCORRECTA O ALUMNO NO ASIGNADO A
// BELLEZA..." titled "KELBA"). nullopt after a refusal or a failure, each
// said.
std::optional<AlumnoBelleza> PedirAlumnoBelleza(const QString& credencial);

// The search dialog shown; the credential chosen goes into the box, and the
// focus to it. The student is looked up on Enter, not here.
void BuscarCredencial(QWidget* ventana, QLineEdit* caja);

// The student rows the beauty windows open with: the credential box (masked)
// and its search button "?", then the name (at least 420 pixels) and the
// career shown in bold blue, each after its heading. The controls are the
// window's, made in that order; the grid is for its layout.
struct FilasAlumnoBelleza {
    QLineEdit* txtNumCred;
    QPushButton* cmdBuscar;
    QLabel* lblnomb;
    QLabel* lblcarr;
    QGridLayout* rejilla;
};
FilasAlumnoBelleza CrearFilasAlumnoBelleza(QWidget* ventana);

// Fills the beauty lists of a window (the career list where it has one) on a
// connection of their own, each entry with its catalogue number; a failure
// is said and leaves them empty. Returns what was read.
ListasBelleza LlenarListasBelleza(QComboBox* modulos, QComboBox* horarios, QComboBox* profesores,
                                  QComboBox* carreras = nullptr);

// Which window prints: the reprint (`Belleza`: "SE HA MANDADO LA IMPRESION
// CORRECTAMENTE") or the capture (`BellezaCaptura`: its own title, "PREPARE
// SU IMPRESORA..." first and "SE IMPRIMIO EN FORMA CORRECTA LA CALIFICACION"
// after). Draws the card dated `fecha` (the working date) as one document and
// says so; a card that did not go is discarded whole and said in Spanish
// ("La impresora no esta lista" for a printer not ready). True when sent.
bool ImprimirBoletaBelleza(const BoletaBelleza& b, VarianteBoleta variante, const QDate& fecha);

inline const QString kPrepareImpresora = QStringLiteral("PREPARE SU IMPRESORA PARA INICIAR IMPRESIÓN...");
inline const QString kSeImprimioCalificacion = QStringLiteral("SE IMPRIMIO EN FORMA CORRECTA LA CALIFICACION");

}  // namespace kelba::grades
