/*
 * Holds the data rules for manuals at a campus: catalogue lookup, stock counted as receipts minus
 * units handed out, the repeat rule for students, and the recorded works for hand-outs, receipts
 * and book-sale deposits. Each Grabar function runs inside a db::SaveTx, rechecks what the windows
 * checked, inserts its row and returns a db::Commit. That commit's description and data let a lost
 * answer be looked for later, and the matching Vigente function turns the data back into a query
 * for the row. The Listar and Totales functions feed the reports, and EscribirHojaExistencias
 * writes the stock workbook.
 */
#include "products/manuales.h"

#include "cashier/datos_obra.h"
#include "cashier/efectivo.h"
#include "core/acentos.h"
#include "core/formato.h"
#include "core/limites.h"
#include "platform/workbook/workbook.h"
#include "products/productos.h"
#include "students/alumno.h"

#include <QRegularExpression>

namespace kelba::products {

namespace {

// Keys are compared trimmed everywhere in this file, so " AB1 " and "AB1" are the same manual.
QString clave(const QString& escrita) { return escrita.trimmed(); }

// An empty key reads as an unknown manual. Otherwise DefectoTexto checks it against
// kLargoClaveManual.
void exigirClaveManual(const QString& c) {
    if (c.isEmpty()) throw Rechazo(kManualNoExiste);
    if (const auto d = DefectoTexto(QStringLiteral("Clave del manual"), c, kLargoClaveManual)) throw Rechazo(*d);
}

// Receipts and units of a manual at a campus, in one row: `suma` Null when
// it never came in.
db::Statement existencia(const QString& clavman, int plantel) {
    // Each egresos row is one unit. For example, receipts of 10 and 15 with 7 units handed out
    // give a suma of 25 and a stock of 18.
    return {QStringLiteral("SELECT (SELECT SUM(cantidad) FROM ingresos WHERE bdplan = ? AND clavman = ?) AS suma, "
                           "(SELECT COUNT(*) FROM egresos WHERE bdplan = ? AND clavman = ?) AS salidas"),
            {plantel, clavman, plantel, clavman}};
}
std::optional<qint64> existenciaDe(const db::Recordset& r) {
    // No row, or no receipts at all, gives no value, and callers treat that as out of stock. A
    // campus with receipts can still reach zero or below.
    if (r.empty() || r.isNull(QStringLiteral("suma"))) return std::nullopt;
    return r.toInt(QStringLiteral("suma")) - r.toInt(QStringLiteral("salidas"));
}

db::Statement repetido(const QString& clavman, const QString& credencial) {
    return {QStringLiteral("SELECT COUNT(*) AS n FROM egresos WHERE clavman = ? AND bdcred = ?"), {clavman, credencial}};
}
bool cuentaRepetidos(const QString& clavman, const db::Recordset& r) {
    // Keys of more than five characters may go to the same student again.
    return clavman.size() <= 5 && r.toInt(QStringLiteral("n")) > 0;
}

}  // namespace

// A blank or over-long key returns nothing without querying. The venta flag is true only when the
// column holds exactly 1.
std::optional<Manual> BuscarManual(db::Connection& c, const QString& escrita) {
    const QString k = clave(escrita);
    if (k.isEmpty() || k.size() > kLargoClaveManual) return std::nullopt;
    const db::Recordset r =
        c.query(QStringLiteral("SELECT clavman, modulo, precio, venta FROM manuales WHERE clavman = ?"), {k});
    if (r.empty()) return std::nullopt;
    return Manual{r.text(QStringLiteral("clavman")).trimmed(), r.text(QStringLiteral("modulo")),
                  r.money(QStringLiteral("precio")), r.toInt(QStringLiteral("venta")) == 1};
}

std::optional<qint64> ExistenciaManual(db::Connection& c, const QString& clavman, int plantel) {
    const db::Statement s = existencia(clave(clavman), plantel);
    return existenciaDe(c.query(s.sql, s.params));
}

// The refusals come in order: unknown manual, then never received (kExistenciaEnCero), then
// received but at zero or below (kNoSePuedenEgresos). The hand-out window shows only the last one
// as its OK/Cancel notice.
ManualAceptado AceptarManual(db::Connection& c, const QString& escrita, int plantel) {
    const std::optional<Manual> m = BuscarManual(c, escrita);
    if (!m) throw Rechazo(kManualNoExiste);
    const std::optional<qint64> e = ExistenciaManual(c, m->clavman, plantel);
    if (!e) throw Rechazo(kExistenciaEnCero, kTituloAviso);
    // A campus that handed out more than it received has nothing to hand out either.
    if (*e <= 0) throw Rechazo(kNoSePuedenEgresos, kTituloAviso);
    return {*m, *e};
}

// For example, " venta " and "Venta" both mean a sale.
bool EsVenta(const QString& escrito) { return escrito.trimmed().toUpper() == QLatin1String("VENTA"); }

bool NombreCompradorValido(const QString& nombre) {
    const int n = int(nombre.trimmed().size());
    return n >= kMinimoComprador && n <= kMaximoComprador;
}

// A blank or over-long credential returns nothing without querying. The name is built first names
// then surnames, each name trimmed.
std::optional<QString> NombreAlumnoManual(db::Connection& c, const QString& credencial) {
    const QString cred = credencial.trimmed();
    if (cred.isEmpty() || cred.size() > kLargoCredencial) return std::nullopt;
    const db::Statement lectura = students::SentenciaNombreAlumno(cred);
    const db::Recordset r = c.query(lectura.sql, lectura.params);
    if (r.empty()) return std::nullopt;
    return students::NombreCompleto(students::AlumnoDeFila(r), students::OrdenNombre::NombreApellidos,
                                    students::RecorteNombre::CadaNombre);
}

// Keys longer than five characters return false without a query, the same rule cuentaRepetidos
// applies.
bool YaEntregado(db::Connection& c, const QString& clavman, const QString& credencial) {
    const QString k = clave(clavman);
    if (k.size() > 5) return false;
    const db::Statement s = repetido(k, credencial.trimmed());
    return cuentaRepetidos(k, c.query(s.sql, s.params));
}

// The permission, the key and the recipient are checked before any query. The destination stored
// is the trimmed buyer name for a sale, or the trimmed credential for a student.
db::Commit<qint64> GrabarEgresoManual(db::SaveTx& t, const EgresoManual& e, const std::function<void()>& dentro) {
    if (!PuedeEgresarManuales(e.estacion)) throw Rechazo(kSinPermiso);
    const QString k = clave(e.clavman);
    exigirClaveManual(k);
    QString destino;
    if (e.destino.venta) {
        if (!NombreCompradorValido(e.destino.nombre)) throw Rechazo(kPreguntaComprador, QStringLiteral("Notificación"));
        // A NUL would end the name early on one backend and not on the other.
        if (const auto d = DefectoTexto(QStringLiteral("Comprador"), e.destino.nombre.trimmed(), kMaximoComprador))
            throw Rechazo(*d);
        destino = e.destino.nombre.trimmed();
    } else {
        destino = e.destino.credencial.trimmed();
        if (destino.isEmpty() || destino.size() > kLargoCredencial || destino.contains(QChar(0)))
            throw Rechazo(kCredencialNoExiste);
    }
    // The manual's row is held until the commit: two workstations handing
    // out the same manual take turns, each reading the stock the other left.
    QList<db::Statement> s{{QStringLiteral("SELECT clavman FROM manuales WHERE clavman = ?") + t.connection().forUpdate(), {k}},
                           existencia(k, e.estacion.plantel)};
    if (!e.destino.venta) {
        s << repetido(k, destino);
        s << db::Statement{QStringLiteral("SELECT COUNT(*) AS n FROM alumnos WHERE bdcred = ?"), {destino}};
    }
    const QList<db::StatementResult> r = t.batch(s);
    if (r.value(0).rows.empty()) throw Rechazo(kManualNoExiste);
    if (!e.destino.venta && r.value(3).rows.toInt(QStringLiteral("n")) == 0) throw Rechazo(kCredencialNoExiste);
    if (!e.destino.venta && cuentaRepetidos(k, r.value(2).rows)) throw Rechazo(kYaSeLeDio);
    const std::optional<qint64> antes = existenciaDe(r.value(1).rows);
    // For example, with one unit left and two stations handing it out, the station that gets the
    // lock second reads zero and is refused.
    if (!antes || *antes <= 0) throw Rechazo(kExistenciaEnCero, kTituloAviso);
    const db::Recordset escrita = t.query(
        QStringLiteral("INSERT INTO egresos (clavman, fecha, bdcred, bdusua, bdplan) VALUES (?, ?, ?, ?, ?) RETURNING id"),
        {k, e.estacion.fecha, destino, e.estacion.usuario, e.estacion.plantel});
    // The slip is drawn only after the row is inserted, inside the same transaction.
    if (dentro) dentro();
    // Should the answer to the commit be lost, its mark is looked for; found,
    // the unit stands while its row is there.
    db::Commit<qint64> hecho =
        db::Commit<qint64>::known(QStringLiteral("la entrega del manual %1 a %2").arg(k, destino), *antes - 1);
    // Carries the campus, the new row's id, the key and the destination, all of which
    // VigenteEgresoManual needs to find that exact row again.
    hecho.data = DatosEgresoManual(e.estacion.plantel, escrita.value(0, 0).toLongLong(), k, destino);
    return hecho;
}

QJsonObject DatosEgresoManual(int plantel, qint64 id, const QString& clavman, const QString& destino) {
    return {{QStringLiteral("plantel"), plantel},
            {QStringLiteral("id"), cashier::datos::entero(id)},
            {QStringLiteral("clavman"), clavman},
            {QStringLiteral("destino"), destino}};
}

// If any of the four fields is missing, there is no query. Otherwise the query matches only the
// row with that id and the same campus, key and destination.
std::optional<db::Statement> VigenteEgresoManual(const db::Connection&, const QJsonObject& d, const QString&) {
    namespace datos = cashier::datos;
    const std::optional<int> plantel = datos::numero(d, QStringLiteral("plantel"));
    const std::optional<qint64> id = datos::entero(d, QStringLiteral("id"));
    const std::optional<QString> clavman = datos::texto(d, QStringLiteral("clavman"));
    const std::optional<QString> destino = datos::texto(d, QStringLiteral("destino"));
    if (!plantel || !id || !clavman || !destino) return std::nullopt;
    return db::Statement{QStringLiteral("SELECT 1 FROM egresos WHERE id = ? AND bdplan = ? AND clavman = ? AND bdcred = ?"),
                         {*id, *plantel, *clavman, *destino}};
}

// The first string names the key, whether the recipient is a buyer or a student, and the
// destination passed through PlegarNombre. The second string is the readable phrase.
cashier::Sujeto SujetoEntregaManual(const EgresoManual& e) {
    const QString k = clave(e.clavman);
    const QString destino = e.destino.venta ? e.destino.nombre.trimmed() : e.destino.credencial.trimmed();
    return {QStringLiteral("manual %1 %2 %3")
                .arg(k, e.destino.venta ? QStringLiteral("comprador") : QStringLiteral("alumno"), PlegarNombre(destino)),
            QStringLiteral("del manual %1 a %2").arg(k, destino)};
}

// The lines are printed 0.7 apart in character scale under a rule 28 wide. With eight lines, the
// last sits at 5.6.
void DibujarValeManual(print::Printer& p, const ValeManual& v) {
    p.setDocumentName(QStringLiteral("vale manual ") + v.clavman.trimmed() + QLatin1Char(' ') + v.credencial.trimmed());
    p.setFontName(QStringLiteral("Courier10 BT Bold"));
    p.setFontSize(8);
    p.setPrintQuality(print::kQualityHigh);
    p.setScaleMode(print::ScaleMode::Characters);
    p.line(0, 0, 28, 0);
    const QStringList lineas{
        QStringLiteral("LLENAR CON NOMBRE Y FIRMA EL ALUMNO"),
        QStringLiteral("ZORV COMPUTACIÓN E INGLES"),
        QStringLiteral("CRED: ") + v.credencial.trimmed(),
        QStringLiteral("NOMB: ") + v.nombre,
        QStringLiteral("FECHA: ") + v.fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  SEM:") +
            QString::number(v.semana),
        QStringLiteral("CLAVE DEL MANUAL ENTREGADO: ") + v.clavman,
        QStringLiteral("MODULO: ") + v.modulo,
        QStringLiteral("AUT: ") + v.operador,
    };
    for (int n = 1; n <= lineas.size(); ++n) p.printAt(0, 0.7 * n, lineas.at(n - 1));
}

// The quantity must be from 1 to 32767, and the manual must still be in the catalogue when the
// transaction reads it.
db::Commit<std::monostate> GrabarIngresoManual(db::SaveTx& t, const IngresoManual& i) {
    if (!PuedeIngresarManuales(i.estacion)) throw Rechazo(kSinPermiso);
    const QString k = clave(i.clavman);
    exigirClaveManual(k);
    if (i.cantidad <= 0 || i.cantidad > 32767) throw Rechazo(kCantidadMayorACero);
    // Written only while the manual is in the catalogue.
    if (t.query(QStringLiteral("SELECT clavman FROM manuales WHERE clavman = ?"), {k}).empty()) throw Rechazo(kManualNoExiste);
    const db::Recordset escrita = t.query(
        QStringLiteral("INSERT INTO ingresos (clavman, fecha, cantidad, bdusua, bdplan) VALUES (?, ?, ?, ?, ?) RETURNING id"),
        {k, i.estacion.fecha, i.cantidad, i.estacion.usuario, i.estacion.plantel});
    // Should the answer to the commit be lost, its mark is looked for; found,
    // the receipt stands while its row is there.
    db::Commit<std::monostate> hecho =
        db::Commit<std::monostate>::known(QStringLiteral("la entrada ") + SujetoEntradaManual(i).texto, {});
    hecho.data = DatosIngresoManual(i.estacion.plantel, escrita.value(0, 0).toLongLong(), k, i.cantidad);
    return hecho;
}

QJsonObject DatosIngresoManual(int plantel, qint64 id, const QString& clavman, qint32 cantidad) {
    return {{QStringLiteral("plantel"), plantel},
            {QStringLiteral("id"), cashier::datos::entero(id)},
            {QStringLiteral("clavman"), clavman},
            {QStringLiteral("cantidad"), cantidad}};
}

// The quantity is matched too, so the query finds only the row written with that exact amount.
std::optional<db::Statement> VigenteIngresoManual(const db::Connection&, const QJsonObject& d, const QString&) {
    namespace datos = cashier::datos;
    const std::optional<int> plantel = datos::numero(d, QStringLiteral("plantel"));
    const std::optional<qint64> id = datos::entero(d, QStringLiteral("id"));
    const std::optional<QString> clavman = datos::texto(d, QStringLiteral("clavman"));
    const std::optional<int> cantidad = datos::numero(d, QStringLiteral("cantidad"));
    if (!plantel || !id || !clavman || !cantidad) return std::nullopt;
    return db::Statement{
        QStringLiteral("SELECT 1 FROM ingresos WHERE id = ? AND bdplan = ? AND clavman = ? AND cantidad = ?"),
        {*id, *plantel, *clavman, *cantidad}};
}

// The subject includes campus and quantity, so two receipts of the same manual differ whenever
// their quantities differ.
cashier::Sujeto SujetoEntradaManual(const IngresoManual& i) {
    const QString k = clave(i.clavman);
    return {QStringLiteral("manual %1 plantel %2 cantidad %3").arg(k).arg(i.estacion.plantel).arg(i.cantidad),
            QStringLiteral("de %1 manuales %2").arg(i.cantidad).arg(k)};
}

// Only manuals with receipts at the campus are listed, and missing hand-outs count as 0. Stock of
// zero is left out, but negative stock is kept. For example, 10 received and 10 handed out drops
// the row; 10 received and 12 handed out lists -2.
QList<FilaExistencia> ExistenciasManuales(db::Connection& c, int plantel) {
    db::Recordset r = c.query(
        QStringLiteral("SELECT m.clavman, m.modulo, i.suma - COALESCE(e.n, 0) AS existencia FROM manuales m "
                       "INNER JOIN (SELECT clavman, SUM(cantidad) AS suma FROM ingresos WHERE bdplan = ? "
                       "GROUP BY clavman) i ON i.clavman = m.clavman "
                       "LEFT JOIN (SELECT clavman, COUNT(*) AS n FROM egresos WHERE bdplan = ? "
                       "GROUP BY clavman) e ON e.clavman = m.clavman "
                       "WHERE i.suma - COALESCE(e.n, 0) <> 0 ORDER BY m.clavman"),
        {plantel, plantel});
    QList<FilaExistencia> out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out << FilaExistencia{r.text(QStringLiteral("clavman")), r.text(QStringLiteral("modulo")),
                              r.toInt(QStringLiteral("existencia"))};
    return out;
}

// Returns an empty string on success, or the exception's text otherwise. Rows 1 to 3 hold the
// heading lines, row 4 the title, row 6 the column names, and the data starts at row 7.
QString EscribirHojaExistencias(const QString& archivo, const QStringList& encabezado,
                                const QList<FilaExistencia>& filas) {
    try {
        workbook::Writer w;
        workbook::Sheet& h = w.addSheet();
        for (int i = 0; i < 3; ++i) h.setValue(i + 1, 1, encabezado.value(i));
        h.setValue(4, 1, QStringLiteral("REPORTE DE EXISTENCIAS DE MANUALES"));
        h.format(QStringLiteral("A1:C1"), [](workbook::Style& s) {
            s.size = 14;
            s.bold = true;
        });
        h.format(QStringLiteral("A2:C4"), [](workbook::Style& s) {
            s.size = 12;
            s.bold = true;
        });
        // Rows 1 to 4 are centred across columns A to C rather than merged.
        h.format(QStringLiteral("A1:C4"), [](workbook::Style& s) { s.align = workbook::HAlign::CenterAcross; });
        h.setValue(6, 1, QStringLiteral("CLAVE"));
        h.setValue(6, 2, QStringLiteral("MODULO"));
        h.setValue(6, 3, QStringLiteral("EXISTENCIA"));
        h.format(QStringLiteral("A6:C6"), [](workbook::Style& s) {
            s.bold = true;
            s.align = workbook::HAlign::Center;
        });
        h.setColumnWidth(1, 20);
        h.setColumnWidth(2, 45);
        h.setColumnWidth(3, 15);
        int fila = 7;
        for (const FilaExistencia& f : filas) {
            // The key stays text, leading zeros included.
            h.setValue(fila, 1, f.clavman);
            h.setValue(fila, 2, f.modulo);
            h.setValue(fila, 3, f.existencia);
            ++fila;
        }
        w.save(archivo);
        return {};
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

QString FechaListado(const QDate& d) { return formatoFecha(d, QStringLiteral("dd/mmmm/yyyy")); }

// The date range includes both ends. The LEFT JOIN keeps receipts of keys no longer in the
// catalogue, with an empty module. Rows are ordered by date, then by id.
QList<FilaIngreso> ListarIngresos(db::Connection& c, int plantel, const QDate& desde, const QDate& hasta) {
    db::Recordset r = c.query(QStringLiteral("SELECT i.fecha, i.clavman, m.modulo, i.cantidad FROM ingresos i "
                                             "LEFT JOIN manuales m ON m.clavman = i.clavman "
                                             "WHERE i.bdplan = ? AND i.fecha >= ? AND i.fecha <= ? ORDER BY i.fecha, i.id"),
                              {plantel, desde, hasta});
    QList<FilaIngreso> out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out << FilaIngreso{r.date(QStringLiteral("fecha")), r.text(QStringLiteral("clavman")),
                           r.text(QStringLiteral("modulo")), r.field(QStringLiteral("cantidad"))};
    return out;
}

// Students are joined only for destinations shorter than ten characters. A stored destination of
// ten or more is shown as "Venta", with the stored text as the name.
QList<FilaEgreso> ListarEgresos(db::Connection& c, int plantel, const QDate& desde, const QDate& hasta) {
    db::Recordset r = c.query(
        QStringLiteral("SELECT e.fecha, e.clavman, m.modulo, e.bdcred, e.bdusua, a.bdapat, a.bdamat, a.bdnomb, "
                       "CASE WHEN a.bdcred IS NULL THEN 0 ELSE 1 END AS conalumno FROM egresos e "
                       "LEFT JOIN manuales m ON m.clavman = e.clavman "
                       "LEFT JOIN alumnos a ON a.bdcred = e.bdcred AND LENGTH(e.bdcred) < 10 "
                       "WHERE e.bdplan = ? AND e.fecha >= ? AND e.fecha <= ? ORDER BY e.fecha, e.id"),
        {plantel, desde, hasta});
    QList<FilaEgreso> out;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        FilaEgreso f{r.date(QStringLiteral("fecha")), r.text(QStringLiteral("clavman")), r.text(QStringLiteral("modulo")),
                     {}, {}, r.field(QStringLiteral("bdusua"))};
        const QString cred = r.text(QStringLiteral("bdcred"));
        if (cred.size() >= 10) {
            f.credencial = QStringLiteral("Venta");
            f.nombre = cred;
        } else {
            f.credencial = cred;
            // A credential with no matching student keeps an empty name.
            if (r.toInt(QStringLiteral("conalumno")) == 1)
                f.nombre = students::NombreCompleto(students::AlumnoDeFila(r));
        }
        out << f;
    }
    return out;
}

namespace {
// What a deposit's columns hold, checked before anything is sent: the same
// refusals whether it was typed or handed over.
void revisarDeposito(const Deposito& d) {
    // A negative book count or an invalid date is refused, and both amounts must pass
    // DefectoImporte.
    if (!d.fecha.isValid() || d.libros < 0) throw Rechazo(kLlenaDatos);
    for (const auto& [importe, campo] : {std::pair{d.costo, QStringLiteral("El costo unitario")},
                                         std::pair{d.importe, QStringLiteral("El importe total")}})
        if (const auto defecto = DefectoImporte(campo, importe)) throw Rechazo(*defecto);
}
}  // namespace

// The book count must be 1 to 9 digits, so toInt always fits; the largest value is 999999999. Zero
// books passes. Any amount that ImporteTecleado cannot read refuses the whole deposit.
Deposito LeerDeposito(const QDate& fecha, const QString& libros, const QString& costo, const QString& total) {
    static const QRegularExpression entero(QStringLiteral("^[0-9]{1,9}$"));
    if (!fecha.isValid() || !entero.match(libros.trimmed()).hasMatch()) throw Rechazo(kLlenaDatos);
    Deposito d;
    d.fecha = fecha;
    d.libros = libros.trimmed().toInt();
    for (const auto& [texto, destino] : {std::pair{costo, &d.costo}, std::pair{total, &d.importe}}) {
        const std::optional<Money> m = cashier::ImporteTecleado(texto, cashier::Captura::Importe);
        if (!m) throw Rechazo(kLlenaDatos);
        *destino = *m;
    }
    revisarDeposito(d);
    return d;
}

// No query runs here. The insert is handed to the commit to run together with its mark.
db::Commit<std::monostate> GrabarDeposito(db::SaveTx& t, const DepositoLibros& d) {
    if (!PuedeRegistrarDepositos(d.estacion)) throw Rechazo(kSinPermiso);
    revisarDeposito(d.deposito);
    const Deposito& x = d.deposito;
    // Nothing to read first: the row goes with the commit and its mark, which
    // keeps the row's key as the call returns it (the row is there exactly
    // when the mark is).
    const db::Statement fila{QStringLiteral("INSERT INTO depositoslib (fecha, nolib, imp, costo, bdusua, bdplan) "
                                            "VALUES (?, ?, ?, ?, ?, ?)"),
                             {x.fecha, x.libros, x.importe.decimal(), x.costo.decimal(), d.estacion.usuario,
                              d.estacion.plantel}};
    db::Commit<std::monostate> k = db::Commit<std::monostate>::known(
        QStringLiteral("el depósito de libros de %1 %2").arg(x.importe.textoMoneda(), SujetoDepositoLibros(d).texto), {},
        {fila});
    // The row's key goes into the mark through the column named by kObraDepositoLibros.
    // VigenteDeposito compares against it through markValueSql.
    k.markValue = db::MarkValue{0, kObraDepositoLibros.valorDeMarca.value().column};
    k.data = DatosDeposito(d.estacion.plantel);
    return k;
}

// Only the campus is stored, because the row itself is found through the mark.
QJsonObject DatosDeposito(int plantel) { return {{QStringLiteral("plantel"), plantel}}; }

std::optional<db::Statement> VigenteDeposito(const db::Connection&, const QJsonObject& d, const QString& marca) {
    const std::optional<int> plantel = cashier::datos::numero(d, QStringLiteral("plantel"));
    if (!plantel) return std::nullopt;
    return db::Statement{QStringLiteral("SELECT 1 FROM depositoslib WHERE id = %1 AND bdplan = ?").arg(db::markValueSql()),
                         {marca, *plantel}};
}

// Built from the campus alone, so every deposit of one campus names the same subject.
cashier::Sujeto SujetoDepositoLibros(const DepositoLibros& d) {
    return {QStringLiteral("depósito de libros del plantel %1").arg(d.estacion.plantel),
            QStringLiteral("del plantel %1").arg(d.estacion.plantel)};
}

// Uses an ISO date and plain decimals, while the text form below uses a dd/MM/yyyy date and
// currency text.
QString TrabajoDepositoLibros(const DepositoLibros& d) {
    const Deposito& x = d.deposito;
    return QStringLiteral("%1: %2 libros a %3 por %4")
        .arg(x.fecha.toString(Qt::ISODate))
        .arg(x.libros)
        .arg(x.costo.decimal(), x.importe.decimal());
}

QString TrabajoTextoDepositoLibros(const DepositoLibros& d) {
    const Deposito& x = d.deposito;
    return QStringLiteral("el depósito del %1 de %2 libros a %3 por %4")
        .arg(x.fecha.toString(QStringLiteral("dd/MM/yyyy")))
        .arg(x.libros)
        .arg(x.costo.textoMoneda(), x.importe.textoMoneda());
}

// Newest first, and by id within a day. Both end dates are included.
QList<Deposito> ListarDepositos(db::Connection& c, int plantel, const QDate& desde, const QDate& hasta) {
    db::Recordset r = c.query(QStringLiteral("SELECT fecha, nolib, costo, imp FROM depositoslib "
                                             "WHERE bdplan = ? AND fecha >= ? AND fecha <= ? ORDER BY fecha DESC, id DESC"),
                              {plantel, desde, hasta});
    QList<Deposito> out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out << Deposito{r.date(QStringLiteral("fecha")), qint32(r.toInt(QStringLiteral("nolib"))),
                        r.money(QStringLiteral("costo")), r.money(QStringLiteral("imp"))};
    return out;
}

// Counts all time, not a date range. entregados sums receipts only of manuals flagged for sale,
// and depositados sums the books of every deposit. Either is 0 when there are no rows.
TotalesDepositos LeerTotalesDepositos(db::Connection& c, int plantel) {
    const db::Recordset r = c.query(
        QStringLiteral("SELECT (SELECT COALESCE(SUM(i.cantidad), 0) FROM ingresos i "
                       "INNER JOIN manuales m ON m.clavman = i.clavman WHERE m.venta = 1 AND i.bdplan = ?) AS entregados, "
                       "(SELECT COALESCE(SUM(nolib), 0) FROM depositoslib WHERE bdplan = ?) AS depositados"),
        {plantel, plantel});
    return {r.toInt(QStringLiteral("entregados")), r.toInt(QStringLiteral("depositados"))};
}

}  // namespace kelba::products
