/*
 * Reads and writes starts, which are stored one row per campus in inicios, all rows of one start
 * sharing its name. Saving a start, changing one row's dates and deleting a start all check that
 * the operator is an administrator. Each then opens a transaction, runs the lock statements and
 * its checks in one batch, and commits its single write only when every check passes. The date
 * checks test each end date against other starts' rows on every campus. SentenciasInicios returns
 * the SQL texts built here, filled with empty values.
 */
#include "groups/inicios.h"

#include "core/limites.h"
#include "session/roles.h"

namespace kelba::groups {

namespace {

// Start names compare without regard to case, as the school's server did:
// "Inicio Ene" and "INICIO ENE" are one start.
const QString kMismoNombre = QStringLiteral("UPPER(bdnini) = UPPER(?)");
// This is the complement of kMismoNombre and is used to leave a start's own rows out of the
// overlap tests.
const QString kOtroNombre = QStringLiteral("UPPER(bdnini) <> UPPER(?)");
// Four placeholders per campus row, matching the four values insercionInicio adds for each campus.
const QString kFilaInicio = QStringLiteral("(?, ?, ?, ?)");

Inicio leerInicio(const db::Recordset& r) {
    Inicio i;
    i.idno = r.toInt(QStringLiteral("idno"));
    i.bdnini = r.text(QStringLiteral("bdnini")).trimmed();
    i.bdfeci = r.date(QStringLiteral("bdfeci"));
    i.bdfecf = r.date(QStringLiteral("bdfecf"));
    i.bdplan = int(r.toInt(QStringLiteral("bdplan")));
    // ln02 exists only in queries that select it, such as the razon join in FilasDelInicio.
    if (r.hasField(QStringLiteral("ln02"))) i.ln02 = r.text(QStringLiteral("ln02")).trimmed();
    return i;
}

QList<Inicio> leerInicios(db::Recordset r) {
    QList<Inicio> out;
    for (r.moveFirst(); !r.eof(); r.moveNext()) out << leerInicio(r);
    return out;
}

// Gives the COUNT(*) returned by one statement of a batch.
int cuenta(const db::StatementResult& r) { return r.rows.value(0, 0).toInt(); }

// The statements of the overlap tests: each end date alone against the rows
// of every campus's other starts (the start's own rows do not count: those
// of `nombre`, or of the start the row `idno` belongs to).
QList<db::Statement> pruebasFechas(const QString& nombre, const QDate& inicial, const QDate& final) {
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM inicios WHERE bdfeci <= ? AND bdfecf >= ? AND ") + kOtroNombre;
    // The date is bound twice because a row covers it when bdfeci <= date <= bdfecf; a row
    // covering days 2 to 10 counts for day 5 but not for day 11.
    return {{sql, {inicial, inicial, nombre}}, {sql, {final, final, nombre}}};
}
QList<db::Statement> pruebasFechasFila(qint64 idno, const QDate& inicial, const QDate& final) {
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM inicios WHERE bdfeci <= ? AND bdfecf >= ? AND UPPER(bdnini) <> "
                                       "(SELECT UPPER(f.bdnini) FROM inicios f WHERE f.idno = ?)");
    return {{sql, {inicial, inicial, idno}}, {sql, {final, final, idno}}};
}

// The day order, then the two overlap results from `k` on, in the window's order.
void revisarPruebas(const QList<db::StatementResult>& r, int k, const QDate& inicial, const QDate& final) {
    // Reversed dates are reported before any overlap, which is why this test runs first.
    if (inicial > final) throw Rechazo(kOrdenFechas);
    if (cuenta(r.value(k)) > 0) throw Rechazo(kInicialCoincide);
    if (cuenta(r.value(k + 1)) > 0) throw Rechazo(kFinalCoincide);
}

void revisarFechas(const QDate& inicial, const QDate& final) {
    // Both dates must be valid before anything is locked or read.
    if (!inicial.isValid() || !final.isValid()) throw Rechazo(QStringLiteral("Indica la fecha inicial y la final; no se grabó nada."));
}

// One row per campus, all in one statement.
db::Statement insercionInicio(const QString& nombre, const QDate& inicial, const QDate& final, const db::Recordset& planteles) {
    QStringList filas;
    QVariantList valores;
    // One row is added for each active campus; with two campuses the text ends "(?, ?, ?, ?), (?,
    // ?, ?, ?)" with eight values.
    for (const auto& p : planteles.rows()) {
        filas << kFilaInicio;
        valores << nombre << inicial << final << p.value(0);
    }
    return {QStringLiteral("INSERT INTO inicios (bdnini, bdfeci, bdfecf, bdplan) VALUES ") + filas.join(QStringLiteral(", ")),
            valores};
}

}  // namespace

QString OcupadoCarreraVar(const QString& carreraVar) {
    return QStringLiteral("Inicio ocupado por presentados de ") + carreraVar;
}

// Only the administrator role may create, redate or delete starts.
bool PuedeConfigurarInicios(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }

QList<Inicio> IniciosDelPlantel(db::Connection& c, int plantel) {
    // The newest rows come first, by idno.
    return leerInicios(c.query(QStringLiteral("SELECT idno, bdnini, bdfeci, bdfecf, bdplan FROM inicios WHERE bdplan = ? "
                                              "ORDER BY idno DESC"),
                               {plantel}));
}

QList<Inicio> FilasDelInicio(db::Connection& c, const QString& nombre) {
    // Here the name is matched exactly after trimming, not without regard to case, and the rows
    // come ordered by campus.
    return leerInicios(c.query(QStringLiteral("SELECT i.idno, i.bdnini, i.bdfeci, i.bdfecf, i.bdplan, r.ln02 FROM inicios i "
                                              "INNER JOIN razon r ON r.bdplan = i.bdplan WHERE i.bdnini = ? "
                                              "ORDER BY i.bdplan, i.idno"),
                               {nombre.trimmed()}));
}

std::optional<Inicio> InicioVigente(db::Connection& c, int plantel, const QDate& dia) {
    const QList<Inicio> r = leerInicios(c.query(QStringLiteral("SELECT idno, bdnini, bdfeci, bdfecf, bdplan FROM inicios "
                                                               "WHERE bdfeci <= ? AND bdfecf >= ? AND bdplan = ? ORDER BY idno"),
                                                {dia, dia, plantel}));
    // When several rows cover the day, the one with the lowest idno is taken.
    if (r.isEmpty()) return std::nullopt;
    return r.first();
}

int GuardarInicio(db::Connection& c, const DatosInicio& d) {
    if (!PuedeConfigurarInicios(d.estacion)) throw Rechazo(kSinPermisoInicios);
    const QString nombre = d.nombre.trimmed();
    // An empty name returns 0 without writing and before the dates are checked.
    if (nombre.isEmpty()) return 0;
    if (const auto defecto = DefectoTexto(QStringLiteral("Nombre del inicio"), nombre, kLargoNombreInicio))
        throw Rechazo(*defecto);
    revisarFechas(d.inicial, d.final);

    db::Transaction t(c);
    QList<db::Statement> s = c.writeLockStatements({QStringLiteral("inicios")});
    // The lock statements come first in the batch, so the check results start at index k: the name
    // count at k, the campuses at k + 1 and the two overlap counts at k + 2 and k + 3.
    const int k = int(s.size());
    s << db::Statement{QStringLiteral("SELECT COUNT(*) FROM inicios WHERE ") + kMismoNombre, {nombre}};
    s << db::Statement{QStringLiteral("SELECT bdplan FROM razon WHERE bdActivo = 1 AND bdplan > 0 ORDER BY bdplan"), {}};
    s << pruebasFechas(nombre, d.inicial, d.final);
    const QList<db::StatementResult> r = c.batch(s);
    const bool existe = cuenta(r.value(k)) > 0;
    // A new start must not already exist, and an edited one must still exist.
    if (d.nuevo && existe) throw Rechazo(kInicioExistente);
    if (!d.nuevo && !existe) throw Rechazo(QStringLiteral("El inicio %1 ya no existe; no se grabó nada.").arg(nombre));
    revisarPruebas(r, k + 2, d.inicial, d.final);
    const db::Recordset& planteles = r.value(k + 1).rows;
    // The campus list matters only when inserting; an update changes whatever rows the name
    // already has.
    if (d.nuevo && planteles.empty())
        throw Rechazo(QStringLiteral("No hay planteles activos para crear el inicio; no se grabó nada."));

    const db::Statement escribir =
        d.nuevo ? insercionInicio(nombre, d.inicial, d.final, planteles)
                : db::Statement{QStringLiteral("UPDATE inicios SET bdfeci = ?, bdfecf = ? WHERE ") + kMismoNombre,
                                {d.inicial, d.final, nombre}};
    // Returns the number of rows written: one per campus for a new start.
    return t.commitWith({escribir}).value(0).affected;
}

void CambiarFechasFila(db::Connection& c, qint64 idno, const QDate& inicial, const QDate& final,
                       const Estacion& estacion) {
    if (!PuedeConfigurarInicios(estacion)) throw Rechazo(kSinPermisoInicios);
    revisarFechas(inicial, final);
    db::Transaction t(c);
    QList<db::Statement> s = c.writeLockStatements({QStringLiteral("inicios")});
    const int k = int(s.size());
    s << db::Statement{QStringLiteral("SELECT COUNT(*) FROM inicios WHERE idno = ?"), {idno}};
    s << pruebasFechasFila(idno, inicial, final);
    const QList<db::StatementResult> r = c.batch(s);
    // The row may have been deleted since it was shown.
    if (cuenta(r.value(k)) == 0) throw Rechazo(QStringLiteral("El inicio ya no existe; no se grabó nada."));
    revisarPruebas(r, k + 1, inicial, final);
    // Only this row changes; the start's rows on other campuses keep their dates.
    t.commitWith({{QStringLiteral("UPDATE inicios SET bdfeci = ?, bdfecf = ? WHERE idno = ?"), {inicial, final, idno}}});
}

int BorrarInicio(db::Connection& c, const QString& nombreEscrito, const QString& carreraVar, const Estacion& estacion) {
    if (!PuedeConfigurarInicios(estacion)) throw Rechazo(kSinPermisoInicios);
    const QString nombre = nombreEscrito.trimmed();
    db::Transaction t(c);
    // The three presentados registers are locked with inicios so that their counts stay true until
    // the delete commits.
    QList<db::Statement> s = c.writeLockStatements(
        {QStringLiteral("inicios"), QStringLiteral("presentados"), QStringLiteral("presentadosBeza"), QStringLiteral("presentadosChef")});
    const int k = int(s.size());
    s << db::Statement{QStringLiteral("SELECT COUNT(*) FROM presentados WHERE ") + kMismoNombre, {nombre}};
    s << db::Statement{QStringLiteral("SELECT COUNT(*) FROM presentadosBeza WHERE ") + kMismoNombre, {nombre}};
    s << db::Statement{QStringLiteral("SELECT COUNT(*) FROM presentadosChef WHERE ") + kMismoNombre, {nombre}};
    const QList<db::StatementResult> r = c.batch(s);
    // The registers are checked in a fixed order, computing first, and the first one in use
    // decides the message.
    if (cuenta(r.value(k)) > 0) throw Rechazo(kOcupadoComputacion);
    if (cuenta(r.value(k + 1)) > 0) throw Rechazo(kOcupadoBelleza);
    if (cuenta(r.value(k + 2)) > 0) throw Rechazo(OcupadoCarreraVar(carreraVar));
    // Returns the number of rows deleted, which is 0 when no start has that name.
    return t.commitWith({{QStringLiteral("DELETE FROM inicios WHERE ") + kMismoNombre, {nombre}}}).value(0).affected;
}

QStringList SentenciasInicios() {
    // The statements are built with empty values only to obtain their SQL text.
    const QList<db::Statement> pruebas = pruebasFechas({}, {}, {});
    return {QStringLiteral("SELECT COUNT(*) FROM inicios WHERE ") + kMismoNombre,
            pruebas.first().sql,
            pruebasFechasFila(0, {}, {}).first().sql,
            insercionInicio({}, {}, {}, db::Recordset({QStringLiteral("bdplan")}, {{1}, {2}})).sql,
            QStringLiteral("UPDATE inicios SET bdfeci = ?, bdfecf = ? WHERE ") + kMismoNombre,
            QStringLiteral("SELECT COUNT(*) FROM presentados WHERE ") + kMismoNombre,
            QStringLiteral("SELECT COUNT(*) FROM presentadosBeza WHERE ") + kMismoNombre,
            QStringLiteral("SELECT COUNT(*) FROM presentadosChef WHERE ") + kMismoNombre,
            QStringLiteral("DELETE FROM inicios WHERE ") + kMismoNombre};
}

}  // namespace kelba::groups
