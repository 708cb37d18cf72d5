#pragma once
// "Listas de Alumnos de Computación e Inglés": the attendance list of one
// computing or English group, for the current school week, in the viewer.
#include "widgets/controles.h"

class QComboBox;
class QPushButton;
class QTabWidget;

namespace kelba::grades {

class frmlistas : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmlistas");
    explicit frmlistas(QWidget* parent = nullptr);

    QTabWidget* SSActiveTabs1;
    QComboBox* profesores;
    QComboBox* horarios;
    QComboBox* modulos;
    QPushButton* Command1;
    QComboBox* profesoresi;
    QComboBox* horariosi;
    QComboBox* modulosi;
    QPushButton* Command2;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

private:
    void VistaPrevia(const QString& reporte, const QComboBox* prof, const QComboBox* hora, const QComboBox* modu);
};

// The formula text of the report's week heading: a quote, the week with a
// blank for its sign, a quote (" 15" between quotes for week 15).
QString FormulaSemanaLista(int semana);

}  // namespace kelba::grades
