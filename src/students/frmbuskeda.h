#pragma once
// "Busqueda de Alumnos": finds students by parts of their names and hands the
// chosen credential back through strCredencialBuscada. Every window that
// needs a student by name opens it modally.
#include "platform/db/db.h"
#include "widgets/controles.h"

class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace kelba::students {

class frmbuskeda : public VentanaConexion {
    Q_OBJECT
public:
    explicit frmbuskeda(QWidget* parent = nullptr);

    QLabel* Label2;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* txtinombre;
    QLineEdit* txtipaterno;
    QLineEdit* txtimaterno;
    QTableWidget* gridalumno;

    // The key filter of the three name boxes; Enter searches.
    void txtinombre_KeyPress(int& KeyAscii);
    void txtipaterno_KeyPress(int& KeyAscii);
    void txtimaterno_KeyPress(int& KeyAscii);
    void gridalumno_KeyPress(int& KeyAscii);
    void buskar();

private:
    void teclaNombre(int& KeyAscii);
    db::Recordset rsAlumnos_;
};

// The calling pattern: strCredencialBuscada emptied, the dialog shown
// modally; afterwards it holds the chosen credential or is still empty. The
// dialog closes the shared connection when it goes.
void MostrarBusquedaAlumnos(QWidget* parent = nullptr);

}  // namespace kelba::students
