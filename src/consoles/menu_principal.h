#pragma once
// The administrative console's menu as data: one row per entry, in menu
// order, with its caption, shortcut key, what it does and the window it
// opens with the arguments that prepare it. The console builds its menu bar
// from this table; the role filter works on it without a window.
//
// A window built later joins the menu by registering its opener under the
// name its rows carry (widgets/ventanas.h); the table already names it.
#include "session/roles.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

namespace kelba::consolas {

enum class Accion {
    Submenu,           // only opens its submenu
    Ventana,           // opens `destino` modally, prepared with `argumentos` when it has any
    CambioPlantel,     // the campus switch, then the notices marquee
    Reporte,           // runs the report file `destino` straight into the viewer
    PaginaAsistencia,  // the attendance web page of the database host
    CerrarSesion,      // ends the session: the login window shows again
    Salir,             // closes the console
    Listas,            // the notice of the deprecated lists
    Ninguna,           // no action
};

struct ItemMenu {
    QString menu;     // control name of the entry it hangs from; empty: the menu bar
    QString control;  // the entry's control name (objectName of its action)
    QString caption;  // design caption; "&" marks the access key
    QString atajo;    // shortcut key as QKeySequence's portable text ("Ctrl+A", "F7"); empty: none
    Accion accion = Accion::Ninguna;
    QString destino;  // the window's name, or the report file
    // A prepared window: the arguments of its public procedure, in order; a
    // text may hold kCarreraVar or be kArchivoDeudoresCarreraVar (resolved
    // from the session by ArgumentosPreparados). A report: the viewer's
    // caption, whether every table and subreport is logged on, then the names
    // of its parameters (fecha, sem, responsable, plan), valued from the session.
    QVariantList argumentos;
    bool deshabilitaConsola = false;  // the console is disabled while the window is open
    bool conConexion = false;         // the window works on the connection as it finds it: opened for it
    bool oculto = false;              // hidden and disabled by design, whatever the role
    // The caption names the fourth programme: the caption shown is this prefix
    // followed by the campus's programme name.
    QString prefijoCarreraVar;
};

// The session's fourth-programme name inside a text argument.
inline const QString kCarreraVar = QStringLiteral("{strCarreraVar}");
// The debtors report file of the fourth programme.
inline const QString kArchivoDeudoresCarreraVar = QStringLiteral("{rptDeudGenCarreraVar}");

// The whole menu, top menus first in menu-bar order, each followed by its entries.
const QList<ItemMenu>& MenuPrincipal();
// The row of a control; nullptr when the menu has none.
const ItemMenu* BuscarItem(const QString& control);

// The caption the loaded console shows for an entry.
QString CaptionMostrado(const ItemMenu& item, const QString& carreraVar);
// The arguments a prepared window receives for the session's programme name:
// the debtors file of the fourth programme is "rptChefDeudGen.rpt" only for
// "Chef" written exactly so, "rptDiseDeudGen.rpt" for any other text.
QVariantList ArgumentosPreparados(const ItemMenu& item, const QString& carreraVar);
QString ArchivoDeudoresCarreraVar(const QString& carreraVar);

// ---- role filter -----------------------------------------------------------

struct EstadoEntrada {
    bool visible = true;
    bool habilitada = true;
    bool operator==(const EstadoEntrada&) const = default;
};
using EstadoMenu = QHash<QString, EstadoEntrada>;

// Every entry of the menu in its design state.
EstadoMenu EstadoDiseno();
// The menu an employee sees: the design state with the console's role filter
// applied for the employee number and role. The filter's first rule, which
// always hid "Alumnos de Belleza", is left out: it made the beauty students'
// academic record unreachable. Each window still checks its own roles.
EstadoMenu PermisosMenu(const Operador& o);
// Whether an entry works in `estado`: it and every menu above it are shown
// and enabled. An action's own role rule gives exactly the employees for
// whom its entries work.
bool EntradaAlcanzable(const EstadoMenu& estado, const QString& control);

}  // namespace kelba::consolas
