#pragma once
// The individual report-card windows: the card of one recorded grade printed
// again, for one student at a time. `frmimpcali` ("Emisión Individual de
// Boletas de Computación") reads computing grades, `frmimpinding` ("Emisión
// Individual de Boletas de Ingles") English ones; they differ only in their
// lists, their table and the card's English titles.
#include "grades/calificaciones.h"
#include "widgets/controles.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelba::grades {

class BoletaIndividual : public VentanaConexion {
    Q_OBJECT
public:
    QComboBox* profesores;  // "profesoresi" in the English window
    QComboBox* horarios;    // "horariosi"
    QComboBox* modulos;     // "modulosi": the English levels
    QLineEdit* txtalumno;
    QLabel* lblalumno;
    QLabel* lblcali;
    QLabel* lblexamen;
    QComboBox* Combo1;      // the teacher's title
    QLabel* lblprofesor;
    QComboBox* Combo2;      // the director's title
    QLabel* lbldirector;
    QLabel* lblcalif;       // hidden: the words of the card last printed
    QPushButton* btnimprimir;

    void Form_Load();
    void txtalumno_GotFocus();
    void txtalumno_KeyPress(int& KeyAscii);
    void txtalumno_LostFocus();
    void btnimprimir_Click();

    // The career of the grade last looked up (printed by the card).
    QString strCarrera() const { return carrera_; }
    qint32 intModulo() const { return modulo_; }

protected:
    BoletaIndividual(Programa programa, const QString& nombre, QWidget* parent);

private:
    void Buscar();
    void LimpiarBusqueda();

    Programa programa_;
    // What the last lookup found, and the card prints.
    QString credencial_;
    QString carrera_;
    qint32 modulo_ = 0;
    Calificacion calificacion_;
};

class frmimpcali : public BoletaIndividual {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmimpcali");
    explicit frmimpcali(QWidget* parent = nullptr);
};

class frmimpinding : public BoletaIndividual {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmimpinding");
    explicit frmimpinding(QWidget* parent = nullptr);
};

// The titles the signature lists offer.
QStringList TitulosFirma();

// What a report-card window says when a card did not print: the printer's
// "La impresora no esta lista" titled "Atención", any other failure in words
// of its own; never that the card was sent.
void AvisarBoletaNoImpresa(const std::exception& e);

inline const QString kSinCalificacion = QStringLiteral("No se localizó calificacion alguna de este alumno");
inline const QString kFaltanDatosImpresion = QStringLiteral("Faltan datos para la impresión.");

}  // namespace kelba::grades
