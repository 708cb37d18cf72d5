#pragma once
// What a window tells the operator after its save failed, and what it keeps
// of a save whose answer was lost and could not be looked for, so that the
// same work is never written twice.
//
// A save whose commit's answer is lost is looked for at once (the db layer's
// trace); when the server is out of reach nobody knows whether it was
// recorded, and the failure carries the doubt (db::DbError::doubt). The
// window keeps it here, and before its next save looks again: recorded, the
// window goes on as after that save and writes nothing; not recorded, it
// saves; still out of reach, it refuses, saying so. The program keeps the
// doubt under the name of the work, not in the window's instance: a window
// closed and opened again (a console opens a cashier for every click) finds
// the doubt its earlier instance left.
#include "platform/db/db.h"
#include "platform/ui/ui.h"

#include <any>
#include <exception>
#include <memory>

namespace kelba {

class GrabacionEnDuda {
public:
    // `obra` names the work the window saves ("cobro de colegiatura"): every
    // instance of that name shares its doubt, for the program's life.
    explicit GrabacionEnDuda(QString obra) : obra_(std::move(obra)) {}

    // The words a window shows after its save failed with `e`, from
    // TextoFallaGrabacion (session/dataaccess.h): its own `noSeGrabo` only
    // where nothing was recorded. A doubt the failure carries is kept.
    QString falla(const std::exception& e, const QString& noSeGrabo = QStringLiteral("%1"));
    // The same words shown: as MostrarError does, or in a box of the window's
    // icon and title; nothing where the failure was said already (YaAvisada).
    void mostrarFalla(const std::exception& e, const QString& noSeGrabo = QStringLiteral("%1"));
    void mostrarFalla(const std::exception& e, const QString& noSeGrabo, ui::Icon icono,
                      const QString& titulo = ui::kProgramTitle);

    bool pendiente() const;
    // What the save in doubt wrote, as the operator reads it; empty without one.
    QString que() const;

    enum class Antes {
        Grabar,      // no doubt kept: save
        NoEstaba,    // the earlier work is not recorded (nor can it be now): save
        YaGrabada,   // the earlier work is recorded: go on as after it, save nothing
    };
    // Before the window's next save. YaGrabada tells the operator so (one
    // message) and puts in `resultado` what that save returns once recorded
    // (empty for a save that returns nothing). A server still out of reach
    // throws db::DbError (commitInDoubt, the same doubt): the window shows
    // it through falla() and saves nothing.
    Antes antesDeGrabar(std::any* resultado = nullptr);

    // For tests, which each open a database of their own: every kept doubt forgotten.
    static void olvidarTodas();

private:
    QString obra_;
};

}  // namespace kelba
