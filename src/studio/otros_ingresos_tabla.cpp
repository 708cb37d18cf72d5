/*
 * Builds every statement that writes the OtrosIngresos table, the reads that turn its rows into
 * FilaOtroIngreso and CargoOtroIngreso, and the look-ups that tell from a save's JSON data whether
 * its rows still stand in the books. Each insert goes through valoresDe and insercion, so every
 * writer names the same columns in the same order and binds each one, except the folio when a
 * counter column is given and any column the source SELECT supplies. Each Datos* function turns a
 * save into plain JSON, and its Vigente* partner reads that JSON back into a statement, giving
 * nullopt when a field is missing or mistyped. SentenciasOtrosIngresosTabla builds one sample of
 * each composed statement so its SQL text can be checked.
 */
#include "studio/otros_ingresos_tabla.h"

#include "cashier/datos_obra.h"
#include "platform/db/save.h"
#include "server/folios.h"

#include <algorithm>

namespace kelba::studio {

namespace {

// One insert column: its name, the SQL type its placeholder is made for, and the value bound to
// that placeholder.
struct ValorOtroIngreso {
    QString columna;
    db::SqlType tipo;
    QVariant valor;
};

// An empty optional binds as a null QVariant, so the column is written NULL, not as an empty
// string or 0.
QVariant nuloSiFalta(const std::optional<QString>& t) { return t ? QVariant(*t) : QVariant(); }
QVariant nuloSiFalta(const std::optional<int>& n) { return n ? QVariant(*n) : QVariant(); }

// Every column a writer gives, in the table's order: one column list for
// every writer, so no writer leaves out a column another one sets.
QList<ValorOtroIngreso> valoresDe(const FilaOtroIngreso& f) {
    using db::SqlType;
    // HoraCobro is bound as "HH:mm:ss" text rather than a QTime, and Importe as the Money's
    // decimal; only the optional columns go through nuloSiFalta.
    return {{QStringLiteral("Folio"), SqlType::Integer, f.folio},
            {QStringLiteral("FechaCobro"), SqlType::Date, f.fecha},
            {QStringLiteral("HoraCobro"), SqlType::Time, f.hora.toString(QStringLiteral("HH:mm:ss"))},
            {QStringLiteral("SemanaCobro"), SqlType::Integer, f.semana},
            {QStringLiteral("Credencial"), SqlType::Text, f.credencial},
            {QStringLiteral("Importe"), SqlType::Numeric, f.importe.decimal()},
            {QStringLiteral("UsuarioCobro"), SqlType::Integer, f.usuario},
            {QStringLiteral("PCCobro"), SqlType::Text, f.pc},
            {QStringLiteral("DescripcionTexto"), SqlType::Text, f.descripcionTexto},
            {QStringLiteral("TurnoCobro"), SqlType::Integer, f.turno},
            {QStringLiteral("PlantelId"), SqlType::Integer, f.plantel},
            {QStringLiteral("NombreLibre"), SqlType::Text, f.nombre},
            {QStringLiteral("DireccionLibre"), SqlType::Text, nuloSiFalta(f.direccion)},
            {QStringLiteral("TelefonoLibre"), SqlType::Text, f.telefono},
            {QStringLiteral("RFCLibre"), SqlType::Text, f.rfc},
            {QStringLiteral("CiudadyEstadoLibre"), SqlType::Text, f.ciudad},
            {QStringLiteral("TipoMovimiento"), SqlType::Integer, nuloSiFalta(f.tipoMovimiento)},
            {QStringLiteral("Estatus"), SqlType::Text, f.estatus},
            {QStringLiteral("pagocubierto"), SqlType::Integer, nuloSiFalta(f.pagoCubierto)},
            {QStringLiteral("Descripcion"), SqlType::Text, nuloSiFalta(f.descripcion)},
            {QStringLiteral("Tipo"), SqlType::Integer, nuloSiFalta(f.tipo)}};
}

// INSERT ... SELECT of the row: each column bound, unless `expresiones`
// gives it an expression of the source (`desde`: FROM and WHERE, with its
// values); the folio, from the counter the transaction advanced.
db::Statement insercion(const db::Connection& c, const FilaOtroIngreso& f, const QString& columnaFolio,
                        const QList<std::pair<QString, QString>>& expresiones, const db::Statement& desde) {
    // Placeholders are positional, so params gets one entry per "?" in the order the SELECT list
    // emits them, and desde's values come after all of them.
    QStringList columnas, valores;
    QVariantList params;
    for (const ValorOtroIngreso& v : valoresDe(f)) {
        columnas << v.columna;
        // With a counter column, Folio is the folioEnTransaccion expression and binds f.plantel as
        // its one value, so f.folio is ignored; without one, f.folio is bound like any other
        // column.
        if (v.columna == QLatin1String("Folio") && !columnaFolio.isEmpty()) {
            valores << server::folioEnTransaccion(columnaFolio);
            params << f.plantel;
            continue;
        }
        // A caller's expression replaces the placeholder and binds nothing; for example, the cart
        // insert maps Importe to IMPORTE, so f.importe is never sent.
        const auto propia = std::find_if(expresiones.begin(), expresiones.end(),
                                         [&](const auto& e) { return e.first == v.columna; });
        if (propia != expresiones.end()) {
            valores << propia->second;
            continue;
        }
        valores << c.param(v.tipo);
        params << v.valor;
    }
    // desde's SQL follows the SELECT list, so its values must be bound last.
    params << desde.params;
    // With an empty desde this is "INSERT INTO OtrosIngresos (Folio, ...) SELECT ?, ..." with no
    // FROM; with " WHERE cond" the row is written only when cond holds.
    return {QStringLiteral("INSERT INTO OtrosIngresos (%1) SELECT %2%3")
                .arg(columnas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")), desde.sql),
            params};
}

db::Statement sentenciaPorFolio(qint32 plantel, qint64 folio, bool todos) {
    return {QStringLiteral("SELECT Folio, Credencial, Importe, DescripcionTexto, Estatus, NombreLibre, DireccionLibre, "
                           "TelefonoLibre, RFCLibre, CiudadyEstadoLibre, FechaCobro FROM v_OtrosIngresosLoadFolio "
                           "WHERE (? = 1 OR COALESCE(TipoMovimiento,0) = 0) AND PlantelId = ? AND Folio = ? "
                           "ORDER BY FechaCobro"),
            {todos ? 1 : 0, plantel, folio}};
}

// Only the first row by FechaCobro becomes the result, so a folio held by several rows gives the
// earliest; no match gives nullopt, and a NULL DireccionLibre becomes an empty string.
std::optional<CargoOtroIngreso> cargoPorFolio(db::Connection& c, qint32 plantel, qint64 folio, bool todos) {
    const db::Statement s = sentenciaPorFolio(plantel, folio, todos);
    const QList<FilaOtroIngreso> filas = FilasOtrosIngresosDe(c.query(s.sql, s.params));
    if (filas.isEmpty()) return std::nullopt;
    const FilaOtroIngreso& f = filas.first();
    CargoOtroIngreso g;
    g.folio = f.folio;
    g.credencial = f.credencial;
    g.importe = f.importe;
    g.descripcion = f.descripcionTexto;
    g.estatus = f.estatus;
    g.nombre = f.nombre;
    g.direccion = f.direccion.value_or(QString());
    g.telefono = f.telefono;
    g.rfc = f.rfc;
    g.ciudad = f.ciudad;
    g.fecha = f.fecha;
    return g;
}

// The rows' ids bound one by one after `params`: the list of their marks.
QString marcasDeIds(const QList<qint64>& ids, QVariantList& params) {
    // Each id gets its own "?" and is appended to params, so the marks line up with values already
    // bound ahead of them (plantel and folio).
    QStringList marcas;
    for (const qint64 id : ids) {
        marcas << QStringLiteral("?");
        params << id;
    }
    return marcas.join(QLatin1Char(','));
}

}  // namespace

// The const recordset is copied so the cursor can be moved. Each column is read only when the
// recordset has it, so a read that selects fewer columns leaves the rest at FilaOtroIngreso's
// defaults, such as estatus "C".
QList<FilaOtroIngreso> FilasOtrosIngresosDe(const db::Recordset& rows) {
    db::Recordset r = rows;
    QList<FilaOtroIngreso> out;
    const auto texto = [&r](const char* columna, QString& destino) {
        if (r.hasField(QLatin1String(columna))) destino = r.text(QLatin1String(columna));
    };
    const auto textoNulo = [&r](const char* columna, std::optional<QString>& destino) {
        if (r.hasField(QLatin1String(columna)) && !r.isNull(QLatin1String(columna)))
            destino = r.text(QLatin1String(columna));
    };
    const auto numeroNulo = [&r](const char* columna, std::optional<int>& destino) {
        if (r.hasField(QLatin1String(columna)) && !r.isNull(QLatin1String(columna)))
            destino = int(r.toInt(QLatin1String(columna)));
    };
    const auto tiene = [&r](const char* columna) { return r.hasField(QLatin1String(columna)); };
    // The loop starts from the first row and appends one FilaOtroIngreso per row, in the
    // recordset's order.
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        FilaOtroIngreso f;
        if (tiene("id")) f.id = r.toInt(QStringLiteral("id"));
        if (tiene("Folio")) f.folio = r.toInt(QStringLiteral("Folio"));
        if (tiene("FechaCobro")) f.fecha = r.date(QStringLiteral("FechaCobro"));
        if (tiene("HoraCobro")) f.hora = r.time(QStringLiteral("HoraCobro"));
        if (tiene("SemanaCobro")) f.semana = qint32(r.toInt(QStringLiteral("SemanaCobro")));
        texto("Credencial", f.credencial);
        if (tiene("Importe")) f.importe = r.money(QStringLiteral("Importe"));
        if (tiene("UsuarioCobro")) f.usuario = qint32(r.toInt(QStringLiteral("UsuarioCobro")));
        texto("PCCobro", f.pc);
        texto("DescripcionTexto", f.descripcionTexto);
        if (tiene("TurnoCobro")) f.turno = int(r.toInt(QStringLiteral("TurnoCobro")));
        if (tiene("PlantelId")) f.plantel = qint32(r.toInt(QStringLiteral("PlantelId")));
        texto("NombreLibre", f.nombre);
        textoNulo("DireccionLibre", f.direccion);
        texto("TelefonoLibre", f.telefono);
        texto("RFCLibre", f.rfc);
        texto("CiudadyEstadoLibre", f.ciudad);
        numeroNulo("TipoMovimiento", f.tipoMovimiento);
        texto("Estatus", f.estatus);
        numeroNulo("pagocubierto", f.pagoCubierto);
        textoNulo("Descripcion", f.descripcion);
        numeroNulo("Tipo", f.tipo);
        out.push_back(f);
    }
    return out;
}

db::Statement SentenciaInsertarOtroIngreso(const db::Connection& c, const FilaOtroIngreso& f,
                                           const QString& columnaFolio, const db::Statement& condicion) {
    // A non-empty condition gets " WHERE " in front of it; an empty one leaves desde empty, so the
    // row is inserted unconditionally.
    const db::Statement donde =
        condicion.sql.isEmpty() ? db::Statement{} : db::Statement{QStringLiteral(" WHERE ") + condicion.sql, condicion.params};
    return insercion(c, f, columnaFolio, {}, donde);
}

QJsonObject DatosJustificacionOtroIngreso(qint32 plantel, const QString& credencial) {
    return {{QStringLiteral("plantel"), plantel}, {QStringLiteral("credencial"), credencial}};
}

// The row is looked up by the mark's value expression, with marca as its value, and must still
// have the campus, the credential and 'JUSTI'; data without a numeric plantel or a text credencial
// give nullopt.
std::optional<db::Statement> VigenteJustificacionOtroIngreso(const db::Connection&, const QJsonObject& d,
                                                             const QString& marca) {
    const std::optional<int> plantel = cashier::datos::numero(d, QStringLiteral("plantel"));
    const std::optional<QString> credencial = cashier::datos::texto(d, QStringLiteral("credencial"));
    if (!plantel || !credencial) return std::nullopt;
    return db::Statement{QStringLiteral("SELECT 1 FROM OtrosIngresos WHERE id = %1 AND PlantelId = ? AND Credencial = ? "
                                        "AND Estatus = 'JUSTI'")
                             .arg(db::markValueSql()),
                         {marca, *plantel, *credencial}};
}

namespace {
// A receipt's or deposit's rows in the books, in one row: how many (charged
// or cancelled: none, gone), those not cancelled, and what these amount to.
const QString kReciboEnLosLibros = QStringLiteral(
    "SELECT COUNT(*) AS filas, SUM(CASE WHEN Estatus = 'C' THEN 1 ELSE 0 END) AS vivas, "
    "SUM(CASE WHEN Estatus = 'C' THEN Importe ELSE 0 END) AS importe FROM OtrosIngresos "
    "WHERE PlantelId = ? AND Folio = %1 AND Estatus IN ('C', 'CANCEL') AND %2");
}  // namespace

// Values follow placeholder order: plantel, then the folio's values inside %1, then tipo only when
// given, to match "Tipo = ?". Without tipo, "Tipo IS NULL" selects charges. Example: plantel 3,
// folio {"?", {120}}, tipo 1 give [3, 120, 1].
db::Statement SentenciaReciboOtroIngresoVigente(qint32 plantel, const db::Statement& folio, std::optional<int> tipo) {
    QVariantList v = QVariantList{plantel} + folio.params;
    if (tipo) v << *tipo;
    return {kReciboEnLosLibros.arg(folio.sql, tipo ? QStringLiteral("Tipo = ?") : QStringLiteral("Tipo IS NULL")), v};
}

db::Statement SentenciaInsertarLineasCarrito(const db::Connection& c, const FilaOtroIngreso& f,
                                             const QString& columnaFolio, const db::Statement& lineas) {
    // Importe, DescripcionTexto and PlantelId come from each selected cart line, and every other
    // column repeats f's value on each line; ORDER BY ID keeps the cart's order.
    return insercion(c, f, columnaFolio,
                     {{QStringLiteral("Importe"), QStringLiteral("IMPORTE")},
                      {QStringLiteral("DescripcionTexto"), QStringLiteral("CONCEPTO")},
                      {QStringLiteral("PlantelId"), QStringLiteral("PLANTELID")}},
                     {QStringLiteral(" FROM OtrosIngresosSalon WHERE %1 ORDER BY ID").arg(lineas.sql), lineas.params});
}

// Estatus = 'C' leaves untouched any row already cancelled or belonging to another folio or
// campus, so the affected count is how many of ids this call cancelled.
db::Statement SentenciaCancelarOtrosIngresos(qint32 plantel, qint64 folio, const QList<qint64>& ids) {
    QVariantList params{plantel, folio};
    return {QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE PlantelId = ? AND Folio = ? AND "
                           "Estatus = 'C' AND id IN (%1)")
                .arg(marcasDeIds(ids, params)),
            params};
}

std::optional<CargoOtroIngreso> CargarFolioOtroIngreso(db::Connection& c, qint32 plantel, qint64 folio) {
    return cargoPorFolio(c, plantel, folio, false);
}

std::optional<CargoOtroIngreso> CargarFolioCualquierMovimiento(db::Connection& c, qint32 plantel, qint64 folio) {
    return cargoPorFolio(c, plantel, folio, true);
}

// plantel 1 and the sample values exist only so the builders have something to bind; only the SQL
// text of each statement is returned.
QStringList SentenciasOtrosIngresosTabla(const db::Connection& c) {
    FilaOtroIngreso f;
    f.plantel = 1;
    return {SentenciaInsertarOtroIngreso(c, f).sql,
            SentenciaInsertarOtroIngreso(c, f, QStringLiteral("FolioOtrosIngresos"),
                                         {QStringLiteral("NOT EXISTS (SELECT 1 FROM academia WHERE bdcred = ?)"), {QString()}})
                .sql,
            SentenciaInsertarLineasCarrito(c, f, server::columnaFolioTipo(1),
                                           {QStringLiteral("GRABADO = 0 AND PLANTELID = ?"), {1}})
                .sql,
            SentenciaCancelarOtrosIngresos(1, 1, {1, 2, 3}).sql,
            SentenciaReciboOtroIngresoVigente(1, {db::markValueSql(), {QString()}}).sql,
            SentenciaReciboOtroIngresoVigente(1, {QStringLiteral("?"), {1}}, 1).sql};
}

// The folio is stored as a decimal string, which folioDeDatos reads back with toLongLong; with no
// folio, the look-up falls back to the mark's value.
QJsonObject DatosReciboOtroIngreso(qint32 plantel, std::optional<qint64> folio, std::optional<int> tipo) {
    QJsonObject o{{QStringLiteral("plantel"), plantel}};
    if (folio) o.insert(QStringLiteral("folio"), QString::number(*folio));
    if (tipo) o.insert(QStringLiteral("tipo"), *tipo);
    return o;
}

namespace {
// The folio the data keep, or the one the save's mark carries (it came with
// the commit): an SQL expression and its value; nullopt for a folio that is
// no number.
std::optional<db::Statement> folioDeDatos(const QJsonObject& d, const QString& marca) {
    // A folio key that is not a decimal string gives nullopt. Example: "120" gives {"?", {120}},
    // but a JSON number 120 gives nullopt because toString yields an empty string for it.
    if (!d.contains(QStringLiteral("folio"))) return db::Statement{db::markValueSql(), {marca}};
    bool ok = false;
    const qint64 f = d.value(QStringLiteral("folio")).toString().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return db::Statement{QStringLiteral("?"), {f}};
}
}  // namespace

std::optional<db::Statement> VigenteReciboOtroIngreso(const db::Connection&, const QJsonObject& d, const QString& marca) {
    // plantel must be a JSON number. A tipo key that is present but not a number gives nullopt
    // rather than being treated as absent.
    if (!d.value(QStringLiteral("plantel")).isDouble()) return std::nullopt;
    std::optional<int> tipo;
    if (d.contains(QStringLiteral("tipo"))) {
        if (!d.value(QStringLiteral("tipo")).isDouble()) return std::nullopt;
        tipo = d.value(QStringLiteral("tipo")).toInt();
    }
    const std::optional<db::Statement> folio = folioDeDatos(d, marca);
    if (!folio) return std::nullopt;
    return SentenciaReciboOtroIngresoVigente(d.value(QStringLiteral("plantel")).toInt(), *folio, tipo);
}

// A deposit's data carry no tipo, so data with one are refused; TipoMovimiento = 1 takes the place
// of the Tipo condition, and the values are plantel followed by the folio's.
std::optional<db::Statement> VigenteDepositoOtroIngreso(const db::Connection&, const QJsonObject& d, const QString& marca) {
    const std::optional<int> plantel = cashier::datos::numero(d, QStringLiteral("plantel"));
    const std::optional<db::Statement> folio = folioDeDatos(d, marca);
    if (!plantel || !folio || d.contains(QStringLiteral("tipo"))) return std::nullopt;
    return db::Statement{kReciboEnLosLibros.arg(folio->sql, QStringLiteral("TipoMovimiento = 1")),
                         QVariantList{*plantel} + folio->params};
}

// The folio and the ids go through cashier::datos::entero and enteros, the helpers
// VigenteCancelacionOtroIngreso uses to read them back.
QJsonObject DatosCancelacionOtroIngreso(qint32 plantel, qint64 folio, const QList<qint64>& ids) {
    return {{QStringLiteral("plantel"), plantel},
            {QStringLiteral("folio"), cashier::datos::entero(folio)},
            {QStringLiteral("filas"), cashier::datos::enteros(ids)}};
}

// A row comes back only when the count of listed ids still 'CANCEL' equals the list's size.
// Example: ids {4,5} both cancelled give n=2, so it stands; if 5 is back at 'C', n=1 and it does
// not. Duplicated ids {4,4} count once, so n=1 never matches 2.
std::optional<db::Statement> VigenteCancelacionOtroIngreso(const db::Connection&, const QJsonObject& d, const QString&) {
    const std::optional<int> plantel = cashier::datos::numero(d, QStringLiteral("plantel"));
    const std::optional<qint64> folio = cashier::datos::entero(d, QStringLiteral("folio"));
    const std::optional<QList<qint64>> ids = cashier::datos::enteros(d, QStringLiteral("filas"));
    if (!plantel || !folio || !ids) return std::nullopt;
    QVariantList params{*plantel, *folio};
    const QString marcas = marcasDeIds(*ids, params);
    // The list size is bound last, to match "t.n = ?", which follows the IN list's marks.
    params << qint64(ids->size());
    return db::Statement{QStringLiteral("SELECT 1 FROM (SELECT COUNT(*) AS n FROM OtrosIngresos WHERE PlantelId = ? "
                                        "AND Folio = ? AND Estatus = 'CANCEL' AND id IN (%1)) t WHERE t.n = ?")
                             .arg(marcas),
                         params};
}

}  // namespace kelba::studio
