#pragma once
// What the course-start windows share: their editable list boxes, and a
// handler's work run so that a refusal of the rules shows its message (OK
// only, the program's title) and any other failure its error, never ending
// the program.
#include "groups/cambios_grupo.h"
#include "groups/inicios.h"
#include "platform/ui/ui.h"
#include "session/dataaccess.h"

#include <QStringList>

class QComboBox;
class QTableWidget;
class QWidget;

namespace kelba::groups {

// An editable list box: the operator picks an entry or types any text.
QComboBox* CajaEditable(QWidget* padre, const char* nombre);
// Fills the box with `textos`; its text is the first (empty without any).
void LlenarCaja(QComboBox* caja, const QStringList& textos);

// A pick-only list box whose entries carry their catalogue ids.
QComboBox* CajaIds(QWidget* padre, const char* nombre);
// Fills the box with `lista` (each entry's id as its item data), none chosen.
void LlenarCajaIds(QComboBox* caja, const ListaIds& lista);
// The id of the chosen entry; nothing while none is chosen.
std::optional<qint32> IdElegido(const QComboBox* caja);
// Chooses the entry of `id`; none when the list has no such entry.
void ElegirId(QComboBox* caja, const std::optional<qint32>& id);
// The group the three boxes show.
Grupo GrupoElegido(const QComboBox* profesor, const QComboBox* modulo, const QComboBox* horario);

// Gives a grid's row 0 the look of a heading row (its texts as they are):
// a grid whose first row stands for its headings, as the fixed row of the
// workstation's grids did.
void FilaTitulo(QTableWidget* rejilla);

template <typename F>
bool Intentar(F&& f) {
    try {
        f();
        return true;
    } catch (const Rechazo& r) {
        ui::MsgBox(r.texto());
        return false;
    } catch (const std::exception& e) {
        MostrarError(e);
        return false;
    }
}

}  // namespace kelba::groups
