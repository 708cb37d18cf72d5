#include "receipts/cancelacion.h"

#include "receipts/comun.h"
#include "session/roles.h"
#include "tuition/cobros.h"

namespace kelba::receipts {

namespace {

namespace codigo = tuition::codigo;

// The role the console's "Otras Opciones" menu gives the cancellation items to.
constexpr int kPuestoOtrasOpciones = 600;
// From this employee number up, role 800 keeps the items of "Procesos".
constexpr qint32 kUsuarioProcesos = 400;

// The tuition rows a lookup by folio considers, the latest first.
const QString kFilasCobro = QStringLiteral(
    "SELECT id, bdcred, bdcome, bddesc, bdfcob FROM cobros "
    "WHERE bdplan = ? AND bdcome IN ('CRA', 'C', 'CANCEL', 'JUSTIF', 'ABOC', 'AVAC') AND bdfoli = ? AND bdtipo = ? "
    "ORDER BY bdfcob DESC, bdhcob DESC, id DESC");

const QString kPrimerPagoDelAlumno =
    QStringLiteral("SELECT IdPrimerPago FROM PrimerPago WHERE ClvPlan = ? AND CredAlum = ? ORDER BY IdPrimerPago DESC");

// Exactly the other-income rows shown, while they are all still valid.
QString sqlCancelarOtroIngreso(qsizetype filas) {
    QStringList marcas;
    for (qsizetype i = 0; i < filas; ++i) marcas << QStringLiteral("?");
    return QStringLiteral("UPDATE OtrosIngresos SET Estatus = 'CANCEL' WHERE PlantelId = ? AND Folio = ? AND "
                          "Estatus = 'C' AND id IN (%1)")
        .arg(marcas.join(QLatin1Char(',')));
}

// Whether the latest row of a tuition receipt lets it be cancelled.
bool cancelable(const db::Recordset& filas) {
    const QString come = filas.text(QStringLiteral("bdcome")).trimmed().toUpper();
    if (come == codigo::CANCEL || come == codigo::JUSTIF) return false;
    if ((come == codigo::ABOC || come == codigo::AVAC) && !filas.isNull(QStringLiteral("bddesc"))) return false;
    return true;
}

// The student's only income: exactly one "C", "CRA" or "CPCI" row, at any campus.
bool unicoIngreso(db::Connection& c, const QString& credencial) {
    const qint64 n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT bdcome FROM cobros WHERE bdcred = ? "
                                             "AND bdcome IN ('C', 'CRA', 'CPCI') LIMIT 3) t"),
                              {credencial})
                         .toLongLong();
    return n == 1;
}

// The group of an other-income row: the columns its receipt is summed by.
QStringList claveGrupo(const db::Recordset& r, int fila) {
    QStringList k;
    for (int col = 1; col <= 7; ++col) {
        const QVariant v = r.value(fila, col);
        k << (v.isNull() ? QStringLiteral("\x01") : v.toString().trimmed());
    }
    return k;
}

void cancelarCobro(db::Connection& c, const ReciboACancelar& r, const DatosCancelacion& d) {
    // The receipt as it stands now, its rows locked.
    const db::Recordset filas = c.query(kFilasCobro + c.forUpdate(), {r.plantel, r.folio, r.tipoFolio});
    if (filas.empty()) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    if (filas.text(QStringLiteral("bdcred")).trimmed().compare(r.credencial, Qt::CaseInsensitive) != 0 ||
        !cancelable(filas))
        throw CancelacionRechazada(mensaje::kYaCancelado);
    if (unicoIngreso(c, r.credencial)) throw CancelacionRechazada(mensaje::kUnicoIngreso);

    const int marcadas = c.exec(QStringLiteral("UPDATE cobros SET bdcome = 'CANCEL' "
                                               "WHERE bdplan = ? AND bdfoli = ? AND bdtipo = ? AND bdcred = ?"),
                                {r.plantel, r.folio, r.tipoFolio, r.credencial});
    if (marcadas < 1) throw CancelacionRechazada(mensaje::kYaCancelado);

    // The instalments this receipt completed open again. The mark names the
    // folio alone: when the student holds another receipt of that number (at
    // another campus or of another folio type), only the marks of this
    // receipt's campus and folio type are its own.
    const QString marca = tuition::textoFolioFinal(r.folio);
    c.exec(QStringLiteral("UPDATE cobros SET bddesc = NULL WHERE bdcred = ? AND bddesc = ? AND ("
                          "(bdplan = ? AND bdtipo = ?) OR NOT EXISTS (SELECT 1 FROM cobros o "
                          "WHERE o.bdcred = ? AND o.bdfoli = ? AND (o.bdplan <> ? OR o.bdtipo <> ?) "
                          "AND (o.bddesc IS NULL OR o.bddesc <> ?)))"),
           {r.credencial, marca, r.plantel, r.tipoFolio, r.credencial, r.folio, r.plantel, r.tipoFolio, marca});

    c.exec(QStringLiteral("INSERT INTO cancelaciones (bdfoli, bdusua, bdfcan, bdhcan, bdcomen, bdtipo, bdplan) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)"),
           {r.folio, d.usuario, d.fecha, d.hora.toString(QStringLiteral("HH:mm")), d.comentario, r.tipoFolio,
            r.plantel});
}

void cancelarPrimerPago(db::Connection& c, const ReciboACancelar& r, const DatosCancelacion& d) {
    // The receipt's own rows, of its own folio type.
    const int marcadas = c.exec(QStringLiteral("UPDATE cobros SET bdcome = 'CANCCPCI' WHERE bdfoli = ? AND bdtipo = ? "
                                               "AND bdcome = 'CPCI' AND bdcred = ? AND bdplan = ?"),
                                {r.folio, r.tipoFolio, r.credencial, r.plantel});
    if (marcadas < 1) throw CancelacionRechazada(mensaje::kPrimerPagoNoExiste);

    const db::Recordset pp = c.query(kPrimerPagoDelAlumno + c.forUpdate(), {r.plantel, r.credencial});
    if (pp.empty()) throw CancelacionRechazada(mensaje::kSinPrimerPago);
    const qint64 id = pp.toInt(QStringLiteral("IdPrimerPago"));

    c.exec(QStringLiteral("INSERT INTO cancelaAbono (NoFolio, TipoFolio, TipoCanc, usuario, comenta, plantel, "
                          "IdPrimerPag) VALUES (?, ?, 'CANCCPCI', ?, ?, ?, ?)"),
           {r.folio, r.tipoFolioSesion, d.usuario, d.comentario.trimmed(), r.plantel, id});
    const int reiniciadas =
        c.exec(QStringLiteral("UPDATE PrimerPago SET bolPagado = 0 WHERE IdPrimerPago = ? AND ClvPlan = ? AND CredAlum = ?"),
               {id, r.plantel, r.credencial});
    if (reiniciadas != 1) throw CancelacionRechazada(mensaje::kSinPrimerPago);
}

void cancelarOtroIngreso(db::Connection& c, const ReciboACancelar& r) {
    if (r.filas.isEmpty()) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    QVariantList v{r.plantel, r.folio};
    for (qint64 id : r.filas) v << id;
    const int marcadas = c.exec(sqlCancelarOtroIngreso(r.filas.size()), v);
    if (marcadas != r.filas.size()) throw CancelacionRechazada(mensaje::kFolioNoExiste);
}

}  // namespace

// ---- lookups -----------------------------------------------------------------

ReciboACancelar BuscarCobro(db::Connection& c, int plantel, qint64 folio, int tipoFolio) {
    const db::Recordset filas = c.query(kFilasCobro, {plantel, folio, tipoFolio});
    if (filas.empty()) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    if (!cancelable(filas)) throw CancelacionRechazada(mensaje::kYaCancelado);

    ReciboACancelar r;
    r.clase = ClaseRecibo::Colegiatura;
    r.plantel = plantel;
    r.folio = folio;
    r.tipoFolio = tipoFolio;
    r.tipoFolioSesion = tipoFolio;
    r.credencial = filas.text(QStringLiteral("bdcred")).trimmed();
    r.fechaCobro = filas.date(QStringLiteral("bdfcob"));
    const db::Recordset suma = c.query(QStringLiteral("SELECT COUNT(bdimpc) AS bdreg, SUM(bdimpc) AS bdtotal FROM cobros "
                                                      "WHERE bdcred = ? AND bdplan = ? AND bdfoli = ? AND bdtipo = ?"),
                                       {r.credencial, plantel, folio, tipoFolio});
    r.semanas = int(suma.toInt(QStringLiteral("bdreg")));
    r.total = Money::centavos(suma.centavos(QStringLiteral("bdtotal")));
    r.alumno = NombreAlumno(c, r.credencial);
    if (unicoIngreso(c, r.credencial)) throw CancelacionRechazada(mensaje::kUnicoIngreso);
    return r;
}

ReciboACancelar BuscarPrimerPago(db::Connection& c, int plantel, qint64 folio, int tipoFolioSesion) {
    const db::Recordset filas =
        c.query(QStringLiteral("SELECT bdcred, bdtipo, bdfcob, bdimpc FROM cobros WHERE bdplan = ? AND bdfoli = ? AND "
                               "bdcome = 'CPCI' ORDER BY bdfcob DESC, bdhcob DESC, id DESC"),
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
    r.total = Money::centavos(filas.centavos(QStringLiteral("bdimpc")));
    r.alumno = NombreAlumno(c, r.credencial);
    return r;
}

ReciboACancelar BuscarOtroIngreso(db::Connection& c, int plantel, qint64 folio) {
    const db::Recordset filas = c.query(
        QStringLiteral("SELECT id, FechaCobro, HoraCobro, SemanaCobro, Credencial, UsuarioCobro, PCCobro, TurnoCobro, "
                       "Importe FROM OtrosIngresos WHERE PlantelId = ? AND Estatus IN ('C') AND Folio = ? "
                       "ORDER BY FechaCobro DESC, HoraCobro DESC, id DESC"),
        {plantel, folio});
    if (filas.empty()) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    ReciboACancelar r;
    r.clase = ClaseRecibo::OtroIngreso;
    r.plantel = plantel;
    r.folio = folio;
    r.fechaCobro = filas.date(QStringLiteral("FechaCobro"));
    r.credencial = filas.text(QStringLiteral("Credencial")).trimmed();
    const QStringList grupo = claveGrupo(filas, 0);
    qint64 total = 0;
    for (int i = 0; i < filas.recordCount(); ++i) {
        if (claveGrupo(filas, i) != grupo) continue;
        r.filas << filas.value(i, 0).toLongLong();
        total += db::centavosFromVariant(filas.value(i, 8));
    }
    r.total = Money::centavos(total);
    r.alumno = r.credencial.isEmpty() ? QString() : NombreAlumno(c, r.credencial);
    return r;
}

// ---- the cancellation --------------------------------------------------------

void Cancelar(db::Connection& c, const ReciboACancelar& r, const DatosCancelacion& d) {
    db::Transaction tx(c);
    EsperaAcotada(c);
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
    return {sqlCancelarOtroIngreso(3), kPrimerPagoDelAlumno};
}

bool PuedeCancelarRecibos(int puesto, qint32 usuario) {
    if (puesto == rol::kAdministrador || puesto == kPuestoOtrasOpciones) return true;
    return puesto == rol::kSupervisor && usuario >= kUsuarioProcesos;
}

}  // namespace kelba::receipts
