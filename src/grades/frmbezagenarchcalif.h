#pragma once
// `frmBezaGenArchCalif` ("Generar Archivo de Calificaciones de Belleza."):
// the grade workbook of one beauty group (module, schedule, teacher) for its
// teacher, written under a new name in the documents folder and opened with
// the desktop's spreadsheet program; the window writes nothing to the
// database.
#include "widgets/controles.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kelba::grades {

class frmBezaGenArchCalif : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmBezaGenArchCalif");
    explicit frmBezaGenArchCalif(QWidget* parent = nullptr);

    QComboBox* cbbModulo;
    QComboBox* cbbHorario;
    QComboBox* cbbProfesor;
    QPushButton* cmbGenerarArch;
    QPushButton* cmbSalir;

    void Form_Load();
    void cbbModulo_KeyPress(int& KeyAscii);
    void cbbHorario_KeyPress(int& KeyAscii);
    void cbbProfesor_KeyPress(int& KeyAscii);
    void cmbGenerarArch_Click();
    void GenerarLibroCalificacionesBelleza();

    // The workbook the last generation wrote (empty when none).
    QString archivoGenerado() const { return archivo_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString archivo_;
};

inline const QString kFaltanDatosArchivo = QStringLiteral("Faltan especificar datos para generar el archivo...");
inline const QString kArchivoGenerado = QStringLiteral("Archivo generado correctamente");

}  // namespace kelba::grades
