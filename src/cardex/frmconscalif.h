#pragma once
// "Cardex y consulta de calificaciones": the grade history of one computing
// student with his enrolment and payment summary. A supervisor may correct
// one grade (frmpassword, request 12) and print its report card at once;
// the operator composes up to twenty rows and prints the cardex page.
#include "cardex/cardex.h"
#include "widgets/controles.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

namespace kelba::cardex {

class frmconscalif : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmconscalif");
    explicit frmconscalif(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label26;
    QLabel* Label2;
    // The data labels.
    QLabel* lblstatus;
    QLabel* lbldomicilio;
    QLabel* lbltelefono;
    QLabel* lbltutor;
    QLabel* lblciudad;
    QLabel* lblcarrera;
    QLabel* lblasesor;
    QLabel* lblprofesor;
    QLabel* lblhorario;
    QLabel* lblfecini;
    QLabel* lblcoleg;
    QLabel* lblsemini;
    QLabel* lblultsempag;
    QLabel* lblsempag;
    QLabel* lblsemjus;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label9;
    QTableWidget* MSFlexGrid1;  // the module grid: one row per grade
    QLabel* Label10;
    QTableWidget* MSFlexGrid2;  // the print grid: the cardex's twenty rows
    QPushButton* Command5;
    // The report-card panel, shown after a correction answered Yes.
    QWidget* panelBoleta;
    QLabel* Label7;
    QComboBox* Text5;   // the teacher's title
    QComboBox* label6;  // the teacher's name
    QLabel* Label8;
    QComboBox* Text7;   // the director's title
    QLabel* lbldirector;
    QLabel* Label11;    // the corrected grade in words
    QPushButton* Command4;

    void Form_Load();
    void Text1_KeyPress(int& KeyAscii);
    void Text1_GotFocus();
    void Command5_Click();
    // A double click that leaves the module grid's current cell in the grade
    // column corrects that row's grade.
    void MSFlexGrid1_DblClick();
    // The print grid's current row takes (or, on a double click, gives back)
    // the module grid's current row.
    void MSFlexGrid2_Click();
    void MSFlexGrid2_DblClick();
    void Text5_KeyUp(int KeyCode);
    void Text7_KeyUp(int KeyCode);
    void Command4_Click();
    void PrepararRejillas();
    void nombre();
    void imprimir();
    void impcardex();

    // The position of the title pickers, one for both boxes and for every
    // opening of the window in a run of the program.
    static inline int intTitulo = 0;
    // The titles the pickers step through, in their order.
    static QStringList TitulosPicker();
    // The print rows' fixed default names, given back by a double click.
    static QStringList NombresFijosImpresion();

    // The student shown (nullopt before a lookup or after a failed one).
    const std::optional<AlumnoCardex>& alumno() const { return alumno_; }

private:
    void Buscar();
    void LimpiarDatos();
    void MostrarAlumno(const AlumnoCardex& a);
    void CerrarPanel();
    void AbrirPanel();
    void Titulo(QComboBox* caja, int KeyCode);

    QStringList modulosImpresion_;
    std::optional<AlumnoCardex> alumno_;
    std::optional<int> corregida_;  // index into alumno_->calificaciones
};

inline const QString kSinCredencial = QStringLiteral("No existe la credencial.");
inline const QString kSinCalificaciones = QStringLiteral("No hay calificaciones.");
inline const QString kIngreseCredencial = QStringLiteral("Ingrese un número de credencial");
inline const QString kImprimirBoletaCambio = QStringLiteral("¿Desea imprimir la Boleta del Cambio?");

}  // namespace kelba::cardex
