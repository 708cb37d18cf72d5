#include "receipts/cancelacion.h"

#include "cashier/codigos.h"
#include "cashier/recibo_cobros.h"
#include "core/limites.h"
#include "session/roles.h"
#include "students/alumno.h"
#include "studio/otros_ingresos_tabla.h"
#include "tuition/cobros_tabla.h"

namespace kelba::receipts {

namespace {

namespace codigo = cashier::codigo;

cashier::ReciboCobros reciboCobros(const ReciboACancelar& r) {
    return {r.plantel, r.folio, r.tipoFolio, cashier::ClaseRecibo::Colegiatura};
}

// The rows of the tuition receipt a lookup by folio considers (the latest
// first), with the name of the student; a first payment that shares its
// number and type is another receipt.
db::Statement filasCobro(const ReciboACancelar& r) {
    const db::Statement recibo = cashier::CondicionRecibo(reciboCobros(r), QStringLiteral("c"));
    return {QStringLiteral("SELECT c.id, c.bdcred, c.bdcome, c.bddesc, c.bdfcob, a.bdapat, a.bdamat, a.bdnomb "
                           "FROM cobros c LEFT JOIN alumnos a ON a.bdcred = c.bdcred WHERE ") +
                recibo.sql + QStringLiteral(" ORDER BY c.bdfcob DESC, c.bdhcob DESC, c.id DESC"),
            recibo.params};
}
// The same, locking the receipt's rows.
db::Statement filasCobroBloqueo(db::Connection& c, const ReciboACancelar& r) {
    const db::Statement recibo = cashier::CondicionRecibo(reciboCobros(r));
    return {QStringLiteral("SELECT id, bdcred, bdcome, bddesc FROM cobros WHERE ") + recibo.sql +
                QStringLiteral(" ORDER BY bdfcob DESC, bdhcob DESC, id DESC") + c.forUpdate(),
            recibo.params};
}
// The student's income rows ("C", "CRA", "CPCI") at every campus, up to three.
const QString kIngresos = QStringLiteral(
    "SELECT COUNT(*) AS ingresos FROM (SELECT bdcome FROM cobros WHERE bdcred = ? "
    "AND bdcome IN ('C', 'CRA', 'CPCI') LIMIT 3) t");
// The receipt's rows of its student and their total: what the window shows
// and what the cancellation marks.
db::Statement sumaRecibo(const ReciboACancelar& r) {
    const db::Statement recibo = cashier::CondicionRecibo(reciboCobros(r));
    return {QStringLiteral("SELECT COUNT(bdimpc) AS bdreg, SUM(bdimpc) AS bdtotal, COUNT(*) AS filas FROM cobros WHERE ") + recibo.sql +
                QStringLiteral(" AND bdcred = ?"),
            recibo.params + QVariantList{r.credencial}};
}
const QString kPrimerPagoDelAlumno =
    QStringLiteral("SELECT IdPrimerPago FROM PrimerPago WHERE ClvPlan = ? AND CredAlum = ? ORDER BY IdPrimerPago DESC");

// Whether the latest row of a tuition receipt lets it be cancelled.
bool cancelable(const db::Recordset& filas) {
    const QString come = filas.text(QStringLiteral("bdcome")).trimmed().toUpper();
    if (come == codigo::CANCEL || come == codigo::JUSTIF) return false;
    if ((come == codigo::ABOC || come == codigo::AVAC) && !filas.isNull(QStringLiteral("bddesc"))) return false;
    return true;
}

// The receipt being the student's only income: exactly one income row.
bool unicoIngreso(const db::Recordset& ingresos) { return ingresos.toInt(QStringLiteral("ingresos")) == 1; }

// The group of an other-income row: the columns its receipt is summed by.
QStringList claveGrupo(const db::Recordset& r, int fila) {
    QStringList k;
    for (int col = 1; col <= 7; ++col) {
        const QVariant v = r.value(fila, col);
        k << (v.isNull() ? QStringLiteral("\x01") : v.toString().trimmed());
    }
    return k;
}

// One flight on PostgreSQL: the locked re-read with the income count, then
// the three writes; the commit follows once the re-read holds. The writes go
// before the re-read is judged: a refusal rolls them back with it.
void cancelarCobro(db::Connection& c, const ReciboACancelar& r, const DatosCancelacion& d) {
    // The instalments this receipt completed open again.
    const QList<db::StatementResult> hecho = c.batch({
        filasCobroBloqueo(c, r),
        {kIngresos, {r.credencial}},
        tuition::SentenciaCancelarRecibo(r.plantel, r.folio, r.tipoFolio, r.credencial),
        tuition::SentenciaReabrirAbonos(r.plantel, r.folio, r.tipoFolio, r.credencial),
        {QStringLiteral("INSERT INTO cancelaciones (bdfoli, bdusua, bdfcan, bdhcan, bdcomen, bdtipo, bdplan) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {r.folio, d.estacion.usuario, d.estacion.fecha, d.estacion.hora.toString(QStringLiteral("HH:mm")),
          d.comentario, r.tipoFolio, r.plantel}},
    });
    const db::Recordset& filas = hecho[0].rows;
    if (filas.empty()) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    if (filas.text(QStringLiteral("bdcred")).trimmed().compare(r.credencial, Qt::CaseInsensitive) != 0 ||
        !cancelable(filas))
        throw CancelacionRechazada(mensaje::kYaCancelado);
    if (unicoIngreso(hecho[1].rows)) throw CancelacionRechazada(mensaje::kUnicoIngreso);
    // Exactly the rows the lookup counted (and their total), or the receipt
    // is no longer the one shown.
    if (hecho[2].affected != r.filasCobro || hecho[4].affected != 1) throw CancelacionRechazada(mensaje::kYaCancelado);
}

// Round trips on PostgreSQL: the mark with the obligation's locked read, the
// log row with the reset, the commit.
void cancelarPrimerPago(db::Connection& c, const ReciboACancelar& r, const DatosCancelacion& d) {
    // The receipt's own rows, of its own folio type.
    const QList<db::StatementResult> marcado = c.batch({
        tuition::SentenciaCancelarPrimerPago(r.plantel, r.folio, r.tipoFolio, r.credencial),
        {kPrimerPagoDelAlumno + c.forUpdate(), {r.plantel, r.credencial}},
    });
    if (marcado[0].affected < 1) throw CancelacionRechazada(mensaje::kPrimerPagoNoExiste);
    if (marcado[1].rows.empty()) throw CancelacionRechazada(mensaje::kSinPrimerPago);
    const qint64 id = marcado[1].rows.toInt(QStringLiteral("IdPrimerPago"));

    const QList<db::StatementResult> escrito = c.batch({
        {QStringLiteral("INSERT INTO cancelaAbono (NoFolio, TipoFolio, TipoCanc, usuario, comenta, plantel, "
                        "IdPrimerPag) VALUES (?, ?, 'CANCCPCI', ?, ?, ?, ?)"),
         {r.folio, r.tipoFolioSesion, d.estacion.usuario, d.comentario.trimmed(), r.plantel, id}},
        {QStringLiteral("UPDATE PrimerPago SET bolPagado = 0 WHERE IdPrimerPago = ? AND ClvPlan = ? AND CredAlum = ?"),
         {id, r.plantel, r.credencial}},
    });
    if (escrito[1].affected != 1) throw CancelacionRechazada(mensaje::kSinPrimerPago);
}

void cancelarOtroIngreso(db::Connection& c, const ReciboACancelar& r) {
    if (r.filas.isEmpty()) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    // Exactly the rows shown, while they are all still valid.
    const db::Statement s = studio::SentenciaCancelarOtrosIngresos(r.plantel, r.folio, r.filas);
    const int marcadas = c.exec(s);
    if (marcadas != r.filas.size()) throw CancelacionRechazada(mensaje::kFolioNoExiste);
}

}  // namespace

// ---- lookups -----------------------------------------------------------------

ReciboACancelar BuscarCobro(db::Connection& c, int plantel, qint64 folio, int tipoFolio) {
    if (!CabeEnEntero(folio)) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    ReciboACancelar r;
    r.clase = ClaseRecibo::Colegiatura;
    r.plantel = plantel;
    r.folio = folio;
    r.tipoFolio = tipoFolio;
    r.tipoFolioSesion = tipoFolio;
    const db::Statement leer = filasCobro(r);
    const db::Recordset filas = c.query(leer.sql, leer.params);
    if (filas.empty()) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    if (!cancelable(filas)) throw CancelacionRechazada(mensaje::kYaCancelado);

    r.credencial = filas.text(QStringLiteral("bdcred")).trimmed();
    r.fechaCobro = filas.date(QStringLiteral("bdfcob"));
    const std::optional<students::Alumno> alumno = students::AlumnoUnido(filas);
    r.alumno = alumno ? students::NombreCompleto(*alumno) : QString();
    const QList<db::StatementResult> mas =
        c.batch({sumaRecibo(r), {kIngresos, {r.credencial}}});
    r.semanas = int(mas[0].rows.toInt(QStringLiteral("bdreg")));
    r.total = mas[0].rows.money(QStringLiteral("bdtotal"));
    r.filasCobro = int(mas[0].rows.toInt(QStringLiteral("filas")));
    if (unicoIngreso(mas[1].rows)) throw CancelacionRechazada(mensaje::kUnicoIngreso);
    return r;
}

ReciboACancelar BuscarPrimerPago(db::Connection& c, int plantel, qint64 folio, int tipoFolioSesion) {
    if (!CabeEnEntero(folio)) throw CancelacionRechazada(mensaje::kPrimerPagoNoExiste);
    const db::Recordset filas = c.query(
        QStringLiteral("SELECT c.bdcred, c.bdtipo, c.bdfcob, c.bdimpc, a.bdapat, a.bdamat, a.bdnomb FROM cobros c "
                       "LEFT JOIN alumnos a ON a.bdcred = c.bdcred WHERE c.bdplan = ? AND c.bdfoli = ? AND "
                       "c.bdcome = 'CPCI' ORDER BY c.bdfcob DESC, c.bdhcob DESC, c.id DESC"),
        {plantel, folio});
    if (filas.empty()) throw CancelacionRechazada(mensaje::kPrimerPagoNoExiste);
    ReciboACancelar r;
    r.clase = ClaseRecibo::PrimerPago;
    r.plantel = plantel;
    r.folio = folio;
    r.tipoFolio = int(filas.toInt(QStringLiteral("bdtipo")));
    r.tipoFolioSesion = tipoFolioSesion;
    r.credencial = filas.text(QStringLiteral("bdcred")).trimmed();
    r.fechaCobro = filas.date(QStringLiteral("bdfcob"));
    r.total = filas.money(QStringLiteral("bdimpc"));
    const std::optional<students::Alumno> alumno = students::AlumnoUnido(filas);
    r.alumno = alumno ? students::NombreCompleto(*alumno) : QString();
    return r;
}

ReciboACancelar BuscarOtroIngreso(db::Connection& c, int plantel, qint64 folio) {
    if (!CabeEnEntero(folio)) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    const db::Recordset filas = c.query(
        QStringLiteral("SELECT o.id, o.FechaCobro, o.HoraCobro, o.SemanaCobro, o.Credencial, o.UsuarioCobro, o.PCCobro, "
                       "o.TurnoCobro, o.Importe, a.bdapat, a.bdamat, a.bdnomb FROM OtrosIngresos o "
                       "LEFT JOIN alumnos a ON a.bdcred = o.Credencial "
                       "WHERE o.PlantelId = ? AND o.Estatus IN ('C') AND o.Folio = ? "
                       "ORDER BY o.FechaCobro DESC, o.HoraCobro DESC, o.id DESC"),
        {plantel, folio});
    if (filas.empty()) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    ReciboACancelar r;
    r.clase = ClaseRecibo::OtroIngreso;
    r.plantel = plantel;
    r.folio = folio;
    r.fechaCobro = filas.date(QStringLiteral("FechaCobro"));
    r.credencial = filas.text(QStringLiteral("Credencial")).trimmed();
    const std::optional<students::Alumno> alumno = students::AlumnoUnido(filas);
    r.alumno = alumno ? students::NombreCompleto(*alumno) : QString();
    const QStringList grupo = claveGrupo(filas, 0);
    for (int i = 0; i < filas.recordCount(); ++i) {
        if (claveGrupo(filas, i) != grupo) continue;
        r.filas << filas.value(i, 0).toLongLong();
        r.total += db::moneyFromVariant(filas.value(i, 8));
    }
    return r;
}

// ---- the cancellation --------------------------------------------------------

void Cancelar(db::Connection& c, const ReciboACancelar& r, const DatosCancelacion& d) {
    // Both logs keep 250 characters: a longer description is refused whole, never cut.
    if (const auto defecto = DefectoTexto(QStringLiteral("Descripción de la cancelación"), d.comentario, 250))
        throw CancelacionRechazada(*defecto);
    db::Transaction tx(c);
    switch (r.clase) {
    case ClaseRecibo::Colegiatura:
        cancelarCobro(c, r, d);
        break;
    case ClaseRecibo::PrimerPago:
        cancelarPrimerPago(c, r, d);
        break;
    case ClaseRecibo::OtroIngreso:
        cancelarOtroIngreso(c, r);
        break;
    }
    tx.commit();
}

QStringList SentenciasCancelacion() {
    ReciboACancelar r;
    r.plantel = r.folio = 1;
    return {studio::SentenciaCancelarOtrosIngresos(1, 1, {1, 2, 3}).sql, filasCobro(r).sql, sumaRecibo(r).sql};
}

bool PuedeCancelarRecibos(const Estacion& e) {
    if (e.puesto == rol::kAdministrador || e.puesto == rol::kReportesProcesos) return true;
    // From this employee number up, role 800 keeps the items of "Procesos".
    return e.puesto == rol::kSupervisor && e.usuario >= rol::kPrimerUsuarioConMovimientos;
}

}  // namespace kelba::receipts
