// The bench's operations of src/receipts/. The cancellation of a tuition receipt.
#include "comun.h"
#include "operaciones.h"

#include "receipts/cancelacion.h"
#include "session/dataaccess.h"

#include <optional>

namespace kelba::bench {

namespace {

// A tuition receipt of two weeks (and an earlier week, so that it is not the
// student's only income) written untimed under a folio of its own; the
// receipt's folio and the student.
struct ReciboBanco {
    qint64 folio = 0;
    QByteArray credencial;
};
struct SemanaBanco {
    qint64 folio = 0;
    int semana = 0;
};
ReciboBanco reciboACancelar(PgCrudo& pg, const Escuela& e) {
    static qint64 folio = 900000000;
    ++folio;
    const QByteArray cred =
        pg.exec("SELECT bdcred FROM academia WHERE bdplan = $1 ORDER BY bdcred LIMIT 1 OFFSET $2",
                {n(kPlantel), n(folio % 500)})
            .value(0)
            .value(0)
            .toUtf8();
    const QByteArray hoy = e.hoy.toString(Qt::ISODate).toUtf8();
    for (const SemanaBanco& s : {SemanaBanco{.folio = folio + 500000, .semana = 8}, SemanaBanco{.folio = folio, .semana = 9},
                                 SemanaBanco{.folio = folio, .semana = 10}})
        pg.exec("INSERT INTO cobros (bdfoli, bdtipo, bdcred, bdplan, bdcome, bdfcob, bdhcob, bdturn, bdimpc, bdusua, "
                "bdspag, bdavig, bdfact) VALUES ($1, 0, $2, $3, 'C', $4, '10:00:00', 0, '350.00', $5, $6, $7, 1)",
                {n(s.folio), cred, n(kPlantel), hoy, n(kCajero), n(s.semana), n(e.hoy.year())});
    return {.folio = folio, .credencial = cred};
}

// The bare cancellation: the locked re-read, the income count, the mark, the
// re-opened instalments and the log row, one statement each.
void cancelacionBase(PgCrudo& pg, qint64 folio, const QByteArray& cred) {
    pg.exec("BEGIN");
    pg.exec("SELECT id, bdcred, bdcome, bddesc FROM cobros WHERE bdplan = $1 AND bdcome IN ('CRA', 'C', 'CANCEL', "
            "'JUSTIF', 'ABOC', 'AVAC') AND bdfoli = $2 AND bdtipo = 0 ORDER BY bdfcob DESC, bdhcob DESC, id DESC "
            "FOR UPDATE",
            {n(kPlantel), n(folio)});
    pg.exec("SELECT COUNT(*) FROM (SELECT bdcome FROM cobros WHERE bdcred = $1 AND bdcome IN ('C', 'CRA', 'CPCI') "
            "LIMIT 3) t",
            {cred});
    pg.exec("UPDATE cobros SET bdcome = 'CANCEL' WHERE bdplan = $1 AND bdfoli = $2 AND bdtipo = 0 AND bdcred = $3",
            {n(kPlantel), n(folio), cred});
    pg.exec("UPDATE cobros SET bddesc = NULL WHERE bdcred = $1 AND bddesc = $2", {cred, "FOLIO FINAL " + n(folio)});
    pg.exec("INSERT INTO cancelaciones (bdfoli, bdusua, bdfcan, bdhcan, bdcomen, bdtipo, bdplan) "
            "VALUES ($1, $2, CURRENT_DATE, '10:30', '', 0, $3)",
            {n(folio), n(kCajero), n(kPlantel)});
    pg.exec("COMMIT");
}

std::optional<receipts::ReciboACancelar>& reciboCancelable() {
    static std::optional<receipts::ReciboACancelar> r;
    return r;
}
ReciboBanco& reciboBase() {
    static ReciboBanco r;
    return r;
}

QList<Operacion> operacionesRecibos(const Escuela& escuela) {
    const Escuela e = escuela;
    QList<Operacion> ops;
    // ---- the cancellation of a tuition receipt --------------------------------
    ops << Operacion{.nombre = QStringLiteral("Cancelación de un recibo de colegiatura (relectura, marcas, bitácora)"),
                     .preparar = [e](Enlace& l) {
                         sesionCajero(e);
                         AbrirConexion();
                         const qint64 folio = reciboACancelar(*l.crudo, e).folio;
                         reciboCancelable() = receipts::BuscarCobro(cnConexion, kPlantel, folio, 0);
                     },
                     .correr = [e](Enlace&) {
                         receipts::DatosCancelacion d;
                         // A cashier's number in a role that may cancel receipts.
                         d.estacion = estacionBanco(kCajero, rol::kAdministrador);
                         d.estacion.fecha = e.hoy;
                         d.estacion.hora = QTime(10, 30, 0);
                         d.comentario = QStringLiteral("bench");
                         grabar(cnConexion, [&](db::SaveTx& t) { return receipts::Cancelar(t, *reciboCancelable(), d); });
                     },
                     .base = [](Enlace& l) { cancelacionBase(*l.crudo, reciboBase().folio, reciboBase().credencial); },
                     .prepararBase = [e](Enlace& l) { reciboBase() = reciboACancelar(*l.crudo, e); },
                     .viajes = 2};
    return ops;
}

const RegistroOperaciones registroRecibos(QStringLiteral("receipts"), operacionesRecibos);

}  // namespace

}  // namespace kelba::bench
