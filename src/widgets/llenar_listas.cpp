/*
 * Fills a window's lookup combos from the database. Each combo is matched by its exact object name
 * to a statement and a column, for teachers, modules or levels, schedules and statuses. The
 * teacher statements bind the session campus and a role, and leave out inactive staff unless the
 * caller asks for them. Each query runs through the shared strSQL/rsConsulta pair and is released
 * before the next combo.
 */
#include "widgets/llenar_listas.h"

#include "session/dataaccess.h"
#include "session/roles.h"
#include "session/sesion.h"

#include <QComboBox>
#include <QWidget>

namespace kelba {

namespace {

// sql is the statement, columna the field whose text becomes each entry.
struct Lista {
    QString sql;
    QString columna;
    std::optional<Rol> puesto = std::nullopt;  // a staff statement: campus and role bound, active-staff clause appended
};

// The statement and column of a combo by its name (case counts); nullopt for
// a combo that is not a lookup list.
std::optional<Lista> listaDe(const QString& nombre, int bolTodos) {
    // With bolTodos 1 the status clause is left out entirely. Any other value, 0 or 2 for example,
    // appends "and bdstat= 1".
    auto personal = [bolTodos](const char* columnas, Rol puesto) {
        return Lista{QStringLiteral("select %1 from vPersonal where bdplan=? and bdpues=? %2")
                         .arg(QLatin1String(columnas), bolTodos == 1 ? QString() : QStringLiteral("and bdstat= 1")),
                     QStringLiteral("bdnomb"), puesto};
    };
    // Exact, case-sensitive match: "Profesores" matches nothing, while "profesores" does.
    auto es = [&nombre](std::initializer_list<const char*> nombres) {
        for (const char* n : nombres)
            if (nombre == QLatin1String(n)) return true;
        return false;
    };
    if (es({"ProfesoresB"})) return personal("bdnomb", rol::kMaestroBelleza);
    if (es({"ModulosB"})) return Lista{QStringLiteral("select * from modulos2 order by bdno"), QStringLiteral("bdModulo")};
    if (es({"HorariosB"})) return Lista{QStringLiteral("select * from vHBeza"), QStringLiteral("bdhora")};
    if (es({"profesoresi", "profesoresi2"})) return personal("bdnomb", rol::kMaestroIngles);
    if (es({"modulosi", "modulosi2"})) return Lista{QStringLiteral("select * from niving"), QStringLiteral("bdnivi")};
    if (es({"horariosi", "horariosi2"})) return Lista{QStringLiteral("select * from vHIng"), QStringLiteral("bdhora")};
    if (es({"modulos", "modulosing", "modulos2"}))
        return Lista{QStringLiteral("select * from vModulosComputacion order by bdno"), QStringLiteral("bdmodu")};
    if (es({"horarios", "horariosing", "horarios2"})) return Lista{QStringLiteral("select * from vHCom"), QStringLiteral("bdhora")};
    // This statement also selects bdpues, but only bdnomb fills the list.
    if (es({"profesores", "profesoresing", "profesores2"})) return personal("bdnomb,bdpues", rol::kMaestroComputacion);
    if (es({"status", "statusing", "status2"}))
        return Lista{QStringLiteral("select * from estatus order by bdno"), QStringLiteral("bdstat")};
    return std::nullopt;
}

}  // namespace

void LlenarListas(QWidget* ventana, int bolTodos) {
    // findChildren searches recursively, so combos inside frames or group boxes are filled too.
    const QList<QComboBox*> combos = ventana->findChildren<QComboBox*>();
    for (QComboBox* combo : combos) {
        const auto lista = listaDe(combo->objectName(), bolTodos);
        if (!lista) continue;
        // Drops any query left open on the shared recordset before reusing it.
        LiberarConsulta();
        strSQL = lista->sql;
        // The two values fill the statement's two "?" in order: the campus for bdplan and the
        // role's column value for bdpues.
        if (lista->puesto) AbrirConsulta({sesion().intPlantel, rol::ValorColumna(*lista->puesto)});
        else AbrirConsulta();
        // Entries are written by position over what the list held; no item data.
        int indice = 0;
        // A combo holding 5 entries and a query of 3 rows ends with entries 0–2 replaced and
        // entries 3–4 unchanged.
        for (; !rsConsulta.eof(); rsConsulta.moveNext(), ++indice) {
            const QString texto = rsConsulta.text(lista->columna);
            if (indice < combo->count()) combo->setItemText(indice, texto);
            else combo->addItem(texto);
        }
        LiberarConsulta();
    }
}

}  // namespace kelba
