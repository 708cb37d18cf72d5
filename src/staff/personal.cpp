/*
 * Implements the staff data functions as SQL over a db::Connection. They read campus staff lists,
 * single employees and catalogues, update an employee under a guard, read and write short numbers,
 * transfer an employee and switch the operator's own campus. Two writes, ActualizarEmpleado and
 * GrabarNumeroCorto, put the values that were read into their WHERE clause and treat zero affected
 * rows as "changed meanwhile". numeroGuardado reads stored numbers into optionals, and
 * valorNumero/valorTexto bind nullopt as an untyped null QVariant. Writes of several statements
 * run in a db::Transaction that is committed explicitly as the last step.
 */
#include "staff/personal.h"

#include "core/limites.h"

#include "platform/db/lock_wait.h"

namespace kelba::staff {

// ---------------------------------------------------------------- staff records

db::Recordset ListaPersonal(db::Connection& c, qint32 plantel) {
    // Keeps only numbers above 1 except 800, so 0, 1, 800 and any negative number never appear in
    // the list.
    return c.query(QStringLiteral("SELECT * FROM personal WHERE bdplan = ? AND bdno > 1 AND bdno <> 800 ORDER BY bdno"),
                   {plantel});
}

// NULL and a blank or whitespace-only text both give nullopt, so neither is read as the number 0.
static std::optional<qint64> numeroGuardado(const db::Recordset& r, const QString& columna) {
    const QVariant v = r.field(columna);
    if (v.isNull() || v.toString().trimmed().isEmpty()) return std::nullopt;
    return v.toLongLong();
}

// nullopt becomes a QVariant with no value, which the statement binds as NULL; a role goes through
// rol::ValorColumna so it is stored in its column's form.
static QVariant valorNumero(const std::optional<qint64>& n) { return n ? QVariant(*n) : QVariant(); }
static QVariant valorNumero(const std::optional<Rol>& n) { return n ? rol::ValorColumna(*n) : QVariant(); }
static QVariant valorTexto(const std::optional<QString>& t) { return t ? QVariant(*t) : QVariant(); }

// The LEFT JOINs keep the employee when its state, city or role is missing from its catalogue; the
// name column is then left empty.
std::optional<Empleado> LeerEmpleado(db::Connection& c, qint32 bdno) {
    const db::Recordset r = c.query(
        QStringLiteral("SELECT p.bdno, p.bdnomb, p.bddomi, p.bdtele, p.bdtelc, p.bdtitu, p.bdmail, p.bdhttp, p.bdfalt, "
                       "p.bdfnac, p.bdstat, p.bdesta, p.bdciud, p.bdpues, e.bdesta AS nombreEstado, "
                       "ci.bdciud AS nombreCiudad, u.bdpues AS nombrePuesto "
                       "FROM personal p LEFT JOIN estados e ON e.bdno = p.bdesta "
                       "LEFT JOIN ciudades ci ON ci.bdno = p.bdciud LEFT JOIN puestos u ON u.bdno = p.bdpues "
                       "WHERE p.bdno = ?"),
        {bdno});
    // An unknown number gives nullopt instead of an empty Empleado.
    if (r.empty()) return std::nullopt;
    Empleado e;
    e.bdno = static_cast<qint32>(r.toInt(QStringLiteral("bdno")));
    e.bdnomb = r.text(QStringLiteral("bdnomb"));
    e.bddomi = r.text(QStringLiteral("bddomi"));
    e.bdtele = r.text(QStringLiteral("bdtele"));
    e.bdtelc = r.text(QStringLiteral("bdtelc"));
    e.bdtitu = r.text(QStringLiteral("bdtitu"));
    e.bdmail = r.text(QStringLiteral("bdmail"));
    e.bdhttp = r.text(QStringLiteral("bdhttp"));
    e.bdfalt = r.date(QStringLiteral("bdfalt"));
    e.bdfnac = r.date(QStringLiteral("bdfnac"));
    e.bdstat = static_cast<qint32>(r.toInt(QStringLiteral("bdstat")));
    e.bdesta = numeroGuardado(r, QStringLiteral("bdesta"));
    e.bdciud = numeroGuardado(r, QStringLiteral("bdciud"));
    // The role is read through rol::DeColumna, not numeroGuardado, because its column has its own
    // stored form.
    e.bdpues = rol::DeColumna(r.field(QStringLiteral("bdpues")));
    e.estado = r.text(QStringLiteral("nombreEstado"));
    e.ciudad = r.text(QStringLiteral("nombreCiudad"));
    e.puesto = r.text(QStringLiteral("nombrePuesto"));
    return e;
}

static QList<Catalogo> catalogo(const db::Recordset& r) {
    QList<Catalogo> out;
    // Column 0 of each row is taken as the number and column 1 as the name, so callers must select
    // them in that order.
    for (int i = 0; i < r.recordCount(); ++i) out << Catalogo{r.value(i, 0).toLongLong(), r.value(i, 1).toString()};
    return out;
}

QList<Catalogo> Estados(db::Connection& c) {
    return catalogo(c.query(QStringLiteral("SELECT bdno, bdesta FROM estados ORDER BY bdno")));
}

QList<Catalogo> CiudadesDelEstado(db::Connection& c, const QString& estado) {
    // The state typed with or without its accents (db::pickedByName).
    return catalogo(c.query(QStringLiteral("SELECT ci.bdno, ci.bdciud FROM ciudades ci WHERE ci.bdedo = "
                                           "(SELECT bdno FROM estados WHERE ") +
                                db::pickedByName(QStringLiteral("bdesta")) +
                                QStringLiteral(") ORDER BY ci.bdciud, ci.bdno"),
                            db::typedName(estado)));
}

CambioEmpleado NumerosDeNombres(db::Connection& c, const Empleado& mostrado, const QString& estado,
                                const QString& ciudad, const QString& puesto) {
    // valor throws std::invalid_argument with a Spanish message when the lookup finds no row (null
    // or invalid scalar), naming what was sought.
    auto valor = [&](const QString& sql, const QVariantList& valores, const QString& que, const QString& nombre) {
        const QVariant v = c.scalar(sql, valores);
        if (v.isNull() || !v.isValid())
            throw std::invalid_argument(QStringLiteral("No existe %1 \"%2\".").arg(que, nombre).toStdString());
        return v;
    };
    auto numero = [&](const QString& sql, const QVariantList& valores, const QString& que, const QString& nombre) {
        return std::optional<qint64>(valor(sql, valores, que, nombre).toLongLong());
    };
    // Each name typed with or without its accents (db::pickedByName).
    CambioEmpleado n;
    // A changed state also forces a city lookup, even when the city name is unchanged, because the
    // same name can be another row under the new state.
    const bool mismoEstado = estado == mostrado.estado;
    n.bdesta = mismoEstado ? mostrado.bdesta
                           : numero(QStringLiteral("SELECT bdno FROM estados WHERE ") +
                                        db::pickedByName(QStringLiteral("bdesta")),
                                    db::typedName(estado), QStringLiteral("el estado"), estado);
    // The city of the chosen state: two states may have cities of one name.
    n.bdciud = mismoEstado && ciudad == mostrado.ciudad
                   ? mostrado.bdciud
                   : numero(QStringLiteral("SELECT bdno FROM ciudades WHERE bdedo = ? AND ") +
                                db::pickedByName(QStringLiteral("bdciud")),
                            QVariantList{valorNumero(n.bdesta)} + db::typedName(ciudad), QStringLiteral("la ciudad"),
                            ciudad + QStringLiteral("\" en \"") + estado);
    // The role lookup keeps the raw column value and converts it with rol::DeColumna, as
    // LeerEmpleado does.
    n.bdpues = puesto == mostrado.puesto ? mostrado.bdpues
                                         : rol::DeColumna(valor(QStringLiteral("SELECT bdno FROM puestos WHERE ") +
                                                                    db::pickedByName(QStringLiteral("bdpues")),
                                                                db::typedName(puesto), QStringLiteral("el puesto"), puesto));
    return n;
}

bool ActualizarEmpleado(db::Connection& c, const Empleado& mostrado, const CambioEmpleado& cambio,
                        const std::function<bool()>& confirmar, int esperaMs) {
    // Only fields the operator changed (non-nullopt) are checked, against limits of 20, 60, 30, 30
    // and 60 characters. The first defect throws before the database is touched.
    for (const auto& [campo, texto, largo] :
         {std::tuple{QStringLiteral("Título"), cambio.bdtitu, 20}, std::tuple{QStringLiteral("Domicilio"), cambio.bddomi, 60},
          std::tuple{QStringLiteral("Teléfono"), cambio.bdtele, 30}, std::tuple{QStringLiteral("Celular"), cambio.bdtelc, 30},
          std::tuple{QStringLiteral("Correo electrónico"), cambio.bdmail, 60}})
        if (texto)
            if (const auto defecto = DefectoTexto(campo, *texto, largo)) throw ActualizacionRechazada(*defecto);
    // The lock wait is set before the transaction opens, so the UPDATE below waits at most
    // esperaMs for a row another workstation holds.
    db::LockWaitScope espera(c, esperaMs);
    try {
        db::Transaction tx(c);
        // Written over the row only while it holds what the user saw (an
        // empty text shown matches a row that holds NULL or '', a number
        // shown as none one that holds no number).
        const int n = c.exec(
            QStringLiteral("UPDATE personal SET bdtitu = COALESCE(?, bdtitu), bddomi = COALESCE(?, bddomi), "
                           "bdtele = COALESCE(?, bdtele), bdtelc = COALESCE(?, bdtelc), bdmail = COALESCE(?, bdmail), "
                           "bdesta = COALESCE(?, bdesta), bdciud = COALESCE(?, bdciud), bdpues = COALESCE(?, bdpues) "
                           "WHERE bdno = ? AND ") +
                QStringList{db::sameText(QStringLiteral("bdtitu")), db::sameText(QStringLiteral("bddomi")),
                            db::sameText(QStringLiteral("bdtele")), db::sameText(QStringLiteral("bdtelc")),
                            db::sameText(QStringLiteral("bdmail"))}
                    .join(QStringLiteral(" AND ")) +
                QStringLiteral(" AND ") +
                QStringList{c.sameNumber(QStringLiteral("bdesta")), c.sameNumber(QStringLiteral("bdciud")),
                            c.sameNumber(QStringLiteral("bdpues"))}
                    .join(QStringLiteral(" AND ")),
            {valorTexto(cambio.bdtitu), valorTexto(cambio.bddomi), valorTexto(cambio.bdtele), valorTexto(cambio.bdtelc),
             valorTexto(cambio.bdmail), valorNumero(cambio.bdesta),
             valorNumero(cambio.bdciud), valorNumero(cambio.bdpues), mostrado.bdno, mostrado.bdtitu, mostrado.bddomi,
             mostrado.bdtele, mostrado.bdtelc, mostrado.bdmail, valorNumero(mostrado.bdesta),
             valorNumero(mostrado.bdciud), valorNumero(mostrado.bdpues)});
        // Zero rows means the row no longer matches what was shown or is gone. The function throws
        // before confirmar is asked, and the transaction is never committed.
        if (n == 0)
            throw ActualizacionRechazada(QStringLiteral(
                "Otro usuario cambió los datos de este empleado desde que se mostraron. No se actualizó nada; "
                "se muestran los datos guardados."));
        // confirmar runs while the updated row is still held by this open transaction, so other
        // workstations updating it wait in the meantime.
        if (!confirmar()) {
            tx.rollback();
            return false;
        }
        tx.commit();
        return true;
    } catch (const db::DbError& e) {
        // Only a lock-wait error is turned into ActualizacionRechazada; any other database error
        // leaves unchanged.
        if (!e.lockWait()) throw;
        throw ActualizacionRechazada(QStringLiteral(
            "Otro usuario está actualizando los datos de este empleado. No se actualizó nada; intenta de nuevo en un "
            "momento."));
    }
}

// ---------------------------------------------------------------- short numbers

db::Recordset ConsultaPersonal(db::Connection& c, qint32 plantel) {
    // The inner join on razon drops staff whose campus has no razon row. LetraID is upper-cased in
    // SQL so callers get capitals whatever is stored.
    return c.query(
        QStringLiteral("SELECT personal.bdno AS Numero, personal.bdnomb AS Nombre, UPPER(razon.LetraID) AS Letra, "
                       "personal.ConsecutivoID AS NumeroCorto "
                       "FROM personal INNER JOIN razon ON personal.bdplan = razon.bdplan "
                       "WHERE personal.bdplan = ? AND personal.bdstat = 1 AND razon.bdActivo = 1 "
                       "AND personal.bdno >= 400 AND personal.bdno <> 8244 ORDER BY personal.bdno"),
        {plantel});
}

bool GrabarNumeroCorto(db::Connection& c, qint64 bdno, const QVariant& leido, const QVariant& nuevo) {
    // Optimistic: the row must still hold the value that was read.
    QString sql = QStringLiteral("UPDATE personal SET ConsecutivoID = ? WHERE bdno = ? AND ");
    QVariantList params{nuevo, bdno};
    // SQL's "= NULL" never matches, so a value read as null is checked with IS NULL. For example,
    // leido null and nuevo 12 give "… AND ConsecutivoID IS NULL" with values {12, bdno}.
    if (leido.isNull()) {
        sql += QStringLiteral("ConsecutivoID IS NULL");
    } else {
        sql += QStringLiteral("ConsecutivoID = ?");
        params << leido;
    }
    // Any affected row counts as written; zero means the value changed or the row is gone.
    return c.exec(sql, params) > 0;
}

QVariant NumeroCorto(db::Connection& c, qint64 bdno) {
    return c.scalar(QStringLiteral("SELECT ConsecutivoID FROM personal WHERE bdno = ?"), {bdno});
}

// ---------------------------------------------------------------- staff transfer

std::optional<EmpleadoTransferible> BuscarEmpleadoTransferible(db::Connection& c, qint64 bdno) {
    // The view v_personal supplies the name and the current campus's name and number with the
    // employee.
    const db::Recordset r = c.query(QStringLiteral("SELECT * FROM v_personal WHERE bdno = ?"), {bdno});
    if (r.empty()) return std::nullopt;
    EmpleadoTransferible e;
    e.bdno = r.toInt(QStringLiteral("bdno"));
    e.nombre = r.text(QStringLiteral("nombre"));
    e.plantelActual = r.text(QStringLiteral("plantelactual"));
    e.plantelActualNum = r.toInt(QStringLiteral("plantelactualnum"));
    return e;
}

std::optional<qint64> TransferirEmpleado(db::Connection& c, qint64 bdno, qint32 destino, const Estacion& estacion) {
    db::Transaction tx(c);
    // The origin is the campus the employee belongs to at the moment of the move.
    const db::Recordset actual =
        c.query(QStringLiteral("SELECT bdplan FROM personal WHERE bdno = ?") + c.forUpdate(), {bdno});
    // Nothing has been written yet, so leaving without commit stores nothing.
    if (actual.empty()) return std::nullopt;
    const qint64 origen = actual.toInt(QStringLiteral("bdplan"));
    c.exec(QStringLiteral("UPDATE personal SET bdplan = ? WHERE bdno = ?"), {destino, bdno});
    // bdClvPer records the operator of the station that made the move.
    c.exec(QStringLiteral("INSERT INTO Mov_TransferXPersonal (bdno, bdplanorigen, bdClvPer, bdplandestino) "
                          "VALUES (?, ?, ?, ?)"),
           {bdno, origen, estacion.usuario, destino});
    tx.commit();
    return origen;
}

// ---------------------------------------------------------------- campus switch

db::Recordset PlantelesVigentes(db::Connection& c) {
    return c.query(QStringLiteral("SELECT PLANTEL, NUMERO, MINIMOINS FROM v_PlantelesVigentes"));
}

std::optional<PlantelDestino> LeerPlantelDestino(db::Connection& c, qint32 plantel) {
    // "bdplan > 0" makes campus 0 give nullopt even if razon holds a row for it.
    const db::Recordset r =
        c.query(QStringLiteral("SELECT ln01, ln02, bdciud, CarreraVar FROM razon WHERE bdplan > 0 AND bdplan = ?"), {plantel});
    if (r.empty()) return std::nullopt;
    PlantelDestino p;
    // nombre joins ln01 and ln02 with one blank, while caja is ln02 alone.
    p.nombre = r.text(QStringLiteral("ln01")) + QStringLiteral(" ") + r.text(QStringLiteral("ln02"));
    p.caja = r.text(QStringLiteral("ln02"));
    p.ciudad = r.text(QStringLiteral("bdciud"));
    p.carreraVar = r.text(QStringLiteral("CarreraVar")).trimmed();
    return p;
}

void CambiarPlantelOperador(db::Connection& c, const Estacion& estacion, qint32 destino,
                            const std::function<void()>& dentro) {
    // The operator's own row is moved and dentro runs before the single commit. If dentro throws,
    // the commit is skipped, and a null dentro is skipped.
    db::Transaction tx(c);
    c.exec(QStringLiteral("UPDATE personal SET bdplan = ? WHERE bdno = ?"), {destino, estacion.usuario});
    if (dentro) dentro();
    tx.commit();
}

}  // namespace kelba::staff
