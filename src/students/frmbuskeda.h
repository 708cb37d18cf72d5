#pragma once
// "Busqueda de Alumnos": finds students by parts of their names and hands the
// chosen credential back to the window that opened it. Every window that
// needs a student by name opens it modally.
#include "platform/db/db.h"
#include "widgets/controles.h"

#include <optional>

class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace kelba::students {

class frmbuskeda : public VentanaConexion {
    Q_OBJECT
public:
    // Spelt here only: its object name, and the name it is opened and titled by.
    static inline const QString kNombreVentana = QStringLiteral("frmbuskeda");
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

    // The credential chosen with Enter on a row; none until one is.
    const std::optional<QString>& elegida() const { return elegida_; }

private:
    void teclaNombre(int& KeyAscii);
    db::Recordset rsAlumnos_;
    std::optional<QString> elegida_;
};

// The dialog shown modally; answers the credential chosen, or nothing when
// it closed without a choice. The dialog closes the shared connection when
// it goes.
[[nodiscard]] std::optional<QString> MostrarBusquedaAlumnos(QWidget* parent = nullptr);

}  // namespace kelba::students
