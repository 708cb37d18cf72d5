#pragma once
// "Cambio de Plantel": moves the logged-in operator to another campus without
// a new login: the session's campus and its fourth programme, the operator's
// own staff row, the logo the reports show, and today's folio types of the
// new campus. The switch is
// all or nothing: any failure leaves the session, the row and the logo as
// they were.
#include "widgets/controles.h"

#include <functional>

class QDir;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kelba::staff {

// The administrative console registers here how the campus box `txtplantel`
// of its window is written while it is loaded (empty function: no console);
// it is called once the session holds the new campus, so the console may
// show what else follows the campus (its fourth programme's menu entries).
void setCajaPlantelConsola(std::function<void(const QString&)> escribir);

class frmcambioplan : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmcambioplan");
    explicit frmcambioplan(QWidget* parent = nullptr);

    QLabel* Label4;  // Usuario
    QLabel* Label6;  // Nombre
    QLabel* Label7;  // Plantel Actual
    QLineEdit* Text1;  // Plantel Destino
    QPushButton* Command1;
    QTableWidget* Grid1;  // the campuses in force

    static bool FileExists(const QString& FileNa);
    // "logo" + the first four characters of the campus name, trimmed, + ".bmp".
    static QString ArchivoLogo(const QString& nombrePlantel);
    // The path of the file of that name in the folder, its name compared
    // without regard to case; empty when there is none.
    static QString BuscarEnCarpeta(const QDir& carpeta, const QString& nombre);

    void Form_Load();
    void Text1_KeyPress(int& KeyAscii);
    void Command1_Click();
};

}  // namespace kelba::staff
