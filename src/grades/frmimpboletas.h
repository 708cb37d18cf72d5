#pragma once
// "Impresión por Grupos": the computing report cards of a whole group, three
// to a page, asking before each card. The operator chooses the teacher, the
// schedule, the module and, unless the picker shows 31 December, the day the
// module started; the search lists the group's grades by credential.
#include "grades/calificaciones.h"
#include "widgets/controles.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kelba::grades {

class frmimpboletas : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmimpboletas");
    explicit frmimpboletas(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* profesores;
    QLabel* Label2;
    QComboBox* horarios;
    QLabel* Label3;
    QComboBox* modulos;
    QLabel* Label9;
    QDateEdit* DTPicker1;
    QTableWidget* MSFlexGrid1;
    QLabel* Label4;
    QLabel* lbltotreg;
    QPushButton* btnbuscar;
    QPushButton* btnimprime;
    QLabel* Label10;  // the teacher's title
    QLabel* Label5;   // his name
    QLabel* Label7;
    QLabel* Label11;  // the director's title
    QLabel* Label6;   // his name
    QLabel* Label8;

    void Form_Load();
    void btnbuscar_Click();
    void btnimprime_Click();
    void LimpiarRejilla();

private:
    void Buscar();
    void Imprimir();

    Firmante director_;
    // What the last search listed and the cards print.
    QList<FilaGrupo> filas_;
    QString tituloProfesor_;
    qint32 modulo_ = 0;
};

inline const QString kSinAlumnosGrupo = QStringLiteral("No se localizaron alumnos con los datos sugeridos");
inline const QString kFaltanDatosGrupo = QStringLiteral("Aún faltan datos por indicar");
// "¿ Imprimir 2 de 5 ?"
QString PreguntaImprimir(int fila, int total);

}  // namespace kelba::grades
