#pragma once
// The grade workbook of one group for its teacher: `frmgencalif` ("Generar
// Archivo de Calificaciones") for a computing group, `opcgeneraaing`
// ("Generar Archivo de Calificaciones de Ingles") for an English one; the
// lists named `profesoresi`, `horariosi` and `modulosi` then hold English
// teachers, schedules and levels. The workbook is written under a new name in
// the documents folder and opened with the desktop's spreadsheet program; the
// windows write nothing to the database.
#include "grades/calificaciones.h"
#include "widgets/controles.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace kelba::grades {

class GeneraLibro : public VentanaConexion {
    Q_OBJECT
public:
    QTabWidget* SSActiveTabs1;
    QWidget* SSActiveTabPanel1;
    QLabel* Label1;
    QComboBox* profesores;  // English: profesoresi
    QLabel* Label2;
    QComboBox* horarios;    // English: horariosi
    QLabel* Label3;
    QComboBox* modulos;     // English: modulosi (levels)
    QPushButton* Command2;

    void Form_Load();
    // The rule of the lists' selection notifications: the button is enabled
    // while all three show an entry.
    void HabilitarGenerar();
    void Command2_Click();

    // The workbook the last generation wrote (empty when none).
    QString archivoGenerado() const { return archivo_; }

protected:
    GeneraLibro(Programa programa, const QString& nombre, QWidget* parent);

private:
    void Generar();

    Programa programa_;
    QString archivo_;
};

class frmgencalif : public GeneraLibro {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("frmgencalif");
    explicit frmgencalif(QWidget* parent = nullptr);
};

class opcgeneraaing : public GeneraLibro {
    Q_OBJECT
public:
    // Spelt here only: the object name it hands its base, and the name it is opened by.
    static inline const QString kNombreVentana = QStringLiteral("opcgeneraaing");
    explicit opcgeneraaing(QWidget* parent = nullptr);
};

inline const QString kVerifiqueDatos = QStringLiteral("Verifique que selecciono correctamente los datos");
// A workbook written that the desktop could not open.
QString AvisoLibroSinAbrir(const QString& archivo);

}  // namespace kelba::grades
