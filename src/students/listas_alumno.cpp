/*
 * Reads the choice lists of the student record window in one query, and the defaults a new student
 * starts with. ramas describes each list as a Rama for the mode, and vistasDe names the two career
 * views. sqlListas joins the lists into one UNION ALL statement in list-number order.
 * LeerListasAlumno binds each list's values in that same order, runs the statement, groups the
 * rows by list number and hands every combo box its entries in the window's filling order.
 * LeerValoresNuevoAlumno reads fees and the campus minimum as one row. SentenciasListasAlumno
 * returns the statement texts without running them.
 */
#include "students/listas_alumno.h"

#include "server/vistas_carrera.h"
#include "session/roles.h"

#include <algorithm>
#include <functional>

namespace kelba::students {

namespace {

// One list's rows: its number, the text shown, and its sort keys (a number,
// then a text for the lists sorted by name).
struct Rama {
    // numero is the lista column of the union; it keys the rows back to this list and fixes the
    // list's place in the statement.
    int numero;
    // Every control named here gets the same entries; for example, estados fills both cbiestado
    // and cbiedo.
    QStringList controles;
    // These are the column expressions for the shown text and the two sort keys; a constant such
    // as '' leaves the sort to the other key.
    QString texto, ordenNum, ordenTxt;
    QString desde;          // "tabla WHERE ..."
    // What its statement binds, in order, for the session's campus.
    std::function<QVariantList(int plantel)> valores;
    // This is handed on to the list only for a new student; other modes pass nothing.
    std::optional<int> mostrarNuevo;
};

Rama profesores(int numero, const QString& control, Rol puesto) {
    // Selects active staff of the given role at the campus plus the no-teacher role at any campus,
    // sorted by number; three values are bound in the order of the placeholders.
    return {numero, {control}, QStringLiteral("bdnomb"), QStringLiteral("bdno"), QStringLiteral("''"),
            QStringLiteral("personal WHERE ((bdplan = ? AND bdpues = ?) OR bdpues = ?) AND bdstat = 1"),
            [puesto](int plantel) {
                return QVariantList{plantel, rol::ValorColumna(puesto), rol::ValorColumna(rol::kSinProfesor)};
            },
            0};
}

Rama modulos(int numero, const QString& control, const QString& vista, bool nuevo) {
    // For a new student the made-up row 'NO ASIGNADO' (id 0) comes first and
    // modules from 1000 up are not offered.
    if (!nuevo) return {numero, {control}, QStringLiteral("bdmodu"), QStringLiteral("bdno"), QStringLiteral("''"), vista, {}, 0};
    // UNION rather than UNION ALL, so a real row identical to the made-up one appears only once.
    return {numero, {control}, QStringLiteral("x.bdmodu"), QStringLiteral("x.bdno"), QStringLiteral("''"),
            QStringLiteral("(SELECT 0 AS bdno, 'NO ASIGNADO' AS bdmodu UNION SELECT bdno, bdmodu FROM %1 "
                           "WHERE bdno < 1000) x")
                .arg(vista),
            {}, 0};
}

// The lists in the window's order of filling for the mode.
QList<Rama> ramas(ModoListas modo, const QString& vistaModulos, const QString& vistaHorarios) {
    const bool nuevo = modo == ModoListas::Nuevo;
    // Time slots start above 0 for a new student and above 1 for a modification, so slot 1 is
    // offered only to a new student.
    const QString desdeHorario = nuevo ? QStringLiteral("0") : QStringLiteral("1");
    const QString sinTexto = QStringLiteral("''");
    // States sort by name: the number key is the constant 0 and the text key is the name itself.
    const Rama estados{1, {QStringLiteral("cbiestado"), QStringLiteral("cbiedo")}, QStringLiteral("bdesta"),
                       QStringLiteral("0"), QStringLiteral("bdesta"), QStringLiteral("estados"), {}, -1};
    const Rama estudios{2, {QStringLiteral("cbiestudio")}, QStringLiteral("bdestu"), QStringLiteral("bdno"), sinTexto,
                        QStringLiteral("estudios"), {}, -1};
    const Rama modCom = modulos(3, QStringLiteral("cbimodulo"), QStringLiteral("vModulosComputacion"), nuevo);
    const Rama modChef = modulos(4, QStringLiteral("cbimoduloChef"), vistaModulos, nuevo);
    const Rama profCom = profesores(5, QStringLiteral("cbiprofesor"), rol::kMaestroComputacion);
    const Rama profChef = profesores(6, QStringLiteral("cbiprofesorChef"), rol::kMaestroCarreraVar);
    const Rama profIng = profesores(7, QStringLiteral("cbiprofesori"), rol::kMaestroIngles);
    const Rama horCom{8, {QStringLiteral("cbihorario"), QStringLiteral("cbihorarioi")}, QStringLiteral("bdhora"),
                      QStringLiteral("bdno"), sinTexto, QStringLiteral("vHCom WHERE bdno > ") + desdeHorario, {}, 0};
    const Rama horChef{9, {QStringLiteral("cbihorarioChef")}, QStringLiteral("bdhora"), QStringLiteral("bdno"), sinTexto,
                       vistaHorarios + QStringLiteral(" WHERE bdno > ") + desdeHorario, {}, 0};
    const Rama niveles{10, {QStringLiteral("cbinivelingles")}, QStringLiteral("bdnivi"), QStringLiteral("bdno"), sinTexto,
                       QStringLiteral("niving"), {}, 0};
    const Rama modBeza{11, {QStringLiteral("cbimoduloB")}, QStringLiteral("bdModulo"), QStringLiteral("bdNo"), sinTexto,
                       QStringLiteral("Modulos2"), {}, 0};
    // Active beauty instructors of the campus, and staff number 1 whatever
    // its role, campus or status; by number for a new student, by name for a
    // modification.
    const Rama profBeza{12, {QStringLiteral("cbiprofesorB")}, QStringLiteral("bdnomb"), QStringLiteral("bdno"),
                        nuevo ? sinTexto : QStringLiteral("bdnomb"),
                        QStringLiteral("personal WHERE (bdstat = 1 AND bdpues = ? AND bdplan = ?) OR bdno = 1"),
                        [](int plantel) { return QVariantList{rol::ValorColumna(rol::kMaestroBelleza), plantel}; }, 0};
    const Rama horBeza{13, {QStringLiteral("cbihorarioB")}, QStringLiteral("bdhora"), QStringLiteral("bdno"), sinTexto,
                       QStringLiteral("horarios WHERE bdno > 0"), {}, 0};
    // A new student shows the second career, as the window always did.
    const Rama carreras{14, {QStringLiteral("cbicarrera")}, QStringLiteral("bdcarr"), QStringLiteral("bdno"), sinTexto,
                        QStringLiteral("carreras"), {}, 1};
    // The two orders differ only in where the beauty lists 11 to 13 fall; the statement and its
    // bound values do not depend on this order, since both are built through porNumero.
    if (nuevo)
        return {estados, estudios, modCom, modChef, profCom, profChef, profIng, horCom, horChef, niveles, modBeza,
                profBeza, horBeza, carreras};
    return {estados, estudios, modCom, modChef, modBeza, profBeza, horBeza, profCom, profChef, profIng, horCom, horChef,
            niveles, carreras};
}

QList<Rama> porNumero(QList<Rama> rs) {
    // Sorts a copy; the statement parts and the bound values must follow the same order because
    // the placeholders are positional.
    std::sort(rs.begin(), rs.end(), [](const Rama& a, const Rama& b) { return a.numero < b.numero; });
    return rs;
}

// Every list in one statement, sorted by list, then by each list's keys.
QString sqlListas(const QList<Rama>& rs) {
    QStringList partes;
    for (const Rama& r : porNumero(rs))
        partes << QStringLiteral("SELECT %1 AS lista, %2 AS texto, %3 AS orden_num, %4 AS orden_txt FROM %5")
                      .arg(r.numero)
                      .arg(r.texto, r.ordenNum, r.ordenTxt, r.desde);
    // ORDER BY covers the whole union: rows group by list, then by the text key, then by the
    // number key. For a list whose text key is '', the number key alone decides.
    return partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY lista, orden_txt, orden_num");
}

struct Vistas {
    QString modulos, horarios;
};

Vistas vistasDe(const QString& carreraVar) {
    // Only an empty module view name is rejected here.
    Vistas v{server::vistaModulosCarrera(carreraVar), server::vistaHorariosCarrera(carreraVar)};
    if (v.modulos.isEmpty())
        throw ErrorListas(QStringLiteral("El nombre del cuarto programa del plantel (\"%1\") no sirve para nombrar sus "
                                         "listas de módulos y horarios; corrígelo en la configuración del plantel.")
                              .arg(carreraVar));
    return v;
}

// Returns one row of five columns; the two counts tell a missing parametros or razon row apart
// from a stored value, and the campus is bound once for each razon subquery.
const QString kSqlValoresNuevo = QStringLiteral(
    "SELECT (SELECT COUNT(*) FROM parametros) AS hayParametros, "
    "(SELECT bdcole FROM parametros ORDER BY id LIMIT 1) AS bdcole, "
    "(SELECT bdInscripcion FROM parametros ORDER BY id LIMIT 1) AS bdInscripcion, "
    "(SELECT COUNT(*) FROM razon WHERE bdplan = ?) AS hayRazon, "
    "(SELECT minimoins FROM razon WHERE bdplan = ?) AS minimoins");

}  // namespace

const ListaAlumno* ListasAlumno::lista(const QString& control) const {
    // Finds the first list whose control matches exactly; the pointer points into listas and is
    // null when no list matches.
    for (const ListaAlumno& l : listas)
        if (l.control == control) return &l;
    return nullptr;
}

QStringList ListasAlumno::entradas(const QString& control) const {
    const ListaAlumno* l = lista(control);
    return l ? l->entradas : QStringList();
}

ListasAlumno LeerListasAlumno(db::Connection& c, ModoListas modo, int plantel, const QString& carreraVar) {
    const Vistas v = vistasDe(carreraVar);
    const QList<Rama> rs = ramas(modo, v.modulos, v.horarios);
    QVariantList valores;
    // Values are gathered in list-number order to match sqlListas. In new mode, lists 5, 6 and 7
    // bind three values each and list 12 binds two, eleven in all.
    for (const Rama& r : porNumero(rs))
        if (r.valores) valores << r.valores(plantel);
    db::Recordset filas;
    try {
        filas = c.query(sqlListas(rs), valores);
    } catch (const db::DbError&) {
        // After a failed query, a missing career view is reported by name; otherwise the original
        // database error is rethrown.
        for (const QString& vista : {v.modulos, v.horarios})
            if (!c.tableExists(vista))
                throw ErrorListas(QStringLiteral("No existe en la base de datos la lista %1 del programa %2.")
                                      .arg(vista, carreraVar.trimmed()));
        throw;
    }
    QHash<int, QStringList> porLista;
    // Rows arrive already sorted, so each list keeps the statement's order; column 0 is lista and
    // column 1 is texto.
    for (int i = 0; i < filas.recordCount(); ++i)
        porLista[filas.value(i, 0).toInt()] << filas.value(i, 1).toString();
    ListasAlumno out;
    // Entries come out in the window's filling order, one per control; a list that returned no
    // rows gets an empty list.
    for (const Rama& r : rs)
        for (const QString& control : r.controles)
            out.listas.push_back({control, porLista.value(r.numero),
                                  modo == ModoListas::Nuevo ? r.mostrarNuevo : std::nullopt});
    return out;
}

ValoresNuevoAlumno LeerValoresNuevoAlumno(db::Connection& c, int plantel, const QDate& fechaActual) {
    const db::Recordset r = c.query(kSqlValoresNuevo, {plantel, plantel});
    // A missing parameter or campus row raises an error instead of giving a zero fee.
    if (r.toInt(QStringLiteral("hayParametros")) == 0)
        throw ErrorListas(QStringLiteral("Falta el renglón de parámetros del sistema (colegiatura e inscripción)."));
    if (r.toInt(QStringLiteral("hayRazon")) == 0)
        throw ErrorListas(QStringLiteral("Falta la configuración (razon) del plantel %1.").arg(plantel));
    ValoresNuevoAlumno v;
    v.colegiatura = r.money(QStringLiteral("bdcole"));
    v.inscripcion = r.money(QStringLiteral("bdInscripcion"));
    v.minimoPrimerPago = r.money(QStringLiteral("minimoins"));
    // Both dates start at the date passed in.
    v.fechaInscripcion = fechaActual;
    v.fechaAlta = fechaActual;
    return v;
}

QStringList SentenciasListasAlumno(const QString& carreraVar) {
    const Vistas v = vistasDe(carreraVar);
    // Returns the texts of the two list statements and of the defaults statement, built but not
    // run.
    return {sqlListas(ramas(ModoListas::Nuevo, v.modulos, v.horarios)),
            sqlListas(ramas(ModoListas::Modificar, v.modulos, v.horarios)), kSqlValoresNuevo};
}

}  // namespace kelba::students
