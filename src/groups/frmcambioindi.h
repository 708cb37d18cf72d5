#pragma once
// "Cambio individual de grupo": the operator picks a computing group, types
// the credentials of the students who move into it, one per grid row, and
// writes them with F10.
#include "groups/cambios_grupo.h"
#include "widgets/controles.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace kelba::groups {

class frmcambioindi : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmcambioindi");
    explicit frmcambioindi(QWidget* parent = nullptr);

    QComboBox* profesores;
    QComboBox* modulos;
    QComboBox* horarios;
    // Row 0 is the heading row; the last row is the open entry row, never written.
    QTableWidget* MSFlexGrid1;
    QLabel* StatusBar1;

    void Form_Load();
    void horarios_LostFocus();
    void MSFlexGrid1_KeyPress(int& KeyAscii);
    void MSFlexGrid1_KeyUp(int KeyCode);

    // Virtual key codes of the grid's key release.
    static constexpr int kTeclaSupr = 46;
    static constexpr int kTeclaRetroceso = 8;
    static constexpr int kTeclaF10 = 121;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void LimpiarGrid();
    void GrabarCambios();
    void PreguntarOtraCaptura();
    QString celda(int fila, int columna) const;
    void poner(int fila, int columna, const QString& texto);
};

}  // namespace kelba::groups
