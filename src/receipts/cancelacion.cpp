#include "receipts/cancelacion.h"

#include "cashier/codigos.h"
#include "cashier/recibo_cobros.h"
#include "core/limites.h"
#include "receipts/comun.h"
#include "receipts/origen_recibo.h"
#include "session/roles.h"
#include "students/alumno.h"
#include "studio/otros_ingresos_tabla.h"
#include "tuition/cobros_tabla.h"

namespace kelba::receipts {

namespace {

namespace codigo = cashier::codigo;

cashier::ReciboCobros reciboCobros(const ReciboACancelar& r) {
    return {.plantel = r.plantel,
            .folio = r.folio,
            .tipoFolio = r.tipoFolio,
            .clase = r.clase == ClaseRecibo::PrimerPago ? cashier::ClaseRecibo::PrimerPago
                                                        : cashier::ClaseRecibo::Colegiatura,
            .serie = r.serie,
            .credencial = r.credencial};
}

// The rows of a folio a lookup considers (the latest first), of every series
// and student, with the student's name and what tells each receipt's paper:
// cashier::RecibosDeFilas tells the receipts among them.
// A first payment's lookup names its live code (`codigo`).
db::Statement filasFolio(int plantel, qint64 folio, std::optional<int> tipoFolio, cashier::ClaseRecibo clase,
                         const std::optional<QString>& codigo = std::nullopt) {
    db::Statement donde = cashier::CondicionFolio(plantel, folio, tipoFolio, clase, QStringLiteral("c"));
    if (codigo) {
        donde.sql += QStringLiteral(" AND c.bdcome = ?");
        donde.params << *codigo;
    }
    const db::Statement hechos = ColumnasHechosRecibo();
    return {QStringLiteral("SELECT c.id, c.bdcred, c.bdcome, c.bddesc, c.bdfcob, c.bdimpc, c.bdspag, c.bdavig, "
                           "c.bdtipo, c.bdserie, a.bdapat, a.bdamat, a.bdnomb, ") +
                hechos.sql +
                QStringLiteral(" FROM cobros c LEFT JOIN alumnos a ON a.bdcred = c.bdcred WHERE ") + donde.sql +
                QStringLiteral(" ORDER BY c.bdfcob DESC, c.bdhcob DESC, c.id DESC"),
            hechos.params + donde.params};
}
// The rows of the receipt a lookup found, locked, the latest first.
db::Statement filasCobroBloqueo(const db::Connection& c, const ReciboACancelar& r) {
    const db::Statement recibo = cashier::CondicionRecibo(reciboCobros(r));
    return {QStringLiteral("SELECT id, bdcome, bddesc FROM cobros WHERE ") + recibo.sql +
                QStringLiteral(" ORDER BY bdfcob DESC, bdhcob DESC, id DESC") + c.forUpdate(),
            recibo.params};
}
// The student's income rows ("C", "CRA", "CPCI") at every campus, up to three.
const QString kIngresos = QStringLiteral(
    "SELECT COUNT(*) AS ingresos FROM (SELECT bdcome FROM cobros WHERE bdcred = ? "
    "AND bdcome IN ('C', 'CRA', 'CPCI') LIMIT 3) t");
const QString kPrimerPagoDelAlumno =
    QStringLiteral("SELECT IdPrimerPago FROM PrimerPago WHERE ClvPlan = ? AND CredAlum = ? ORDER BY IdPrimerPago DESC");

// Whether the latest row of a tuition receipt lets it be cancelled.
bool cancelable(const db::Recordset& filas) {
    const QString come = filas.text(QStringLiteral("bdcome")).trimmed().toUpper();
    if (come == codigo::CANCEL || come == codigo::JUSTIF) return false;
    if ((come == codigo::ABOC || come == codigo::AVAC) && !filas.isNull(QStringLiteral("bddesc"))) return false;
    return true;
}

// What tells a receipt found by a lookup from the others of its folio, as
// its paper says it: the rows of `g` in `filas` (read by filasFolio), the
// latest first.
OpcionRecibo opcionDe(db::Recordset& filas, const cashier::FilasDeRecibo& g, const ReciboACancelar& r) {
    QList<SemanaPagada> semanas;
    for (int i : g.filas) {
        filas.move(i);
        semanas << SemanaPagada{int(filas.toInt(QStringLiteral("bdavig"))), int(filas.toInt(QStringLiteral("bdspag")))};
    }
    filas.move(g.filas.first());
    return {.credencial = r.credencial.trimmed(),
            .alumno = r.alumno,
            .fecha = r.fechaCobro,
            .concepto = r.concepto,
            .serie = r.serie,
            .total = r.total,
            .semanas = TextoSemanas(semanas)};
}

// The student's name on the current row of a lookup.
QString alumnoDe(const db::Recordset& filas) {
    const std::optional<students::Alumno> alumno = students::AlumnoUnido(filas);
    return alumno ? students::NombreCompleto(*alumno) : QString();
}

// When the cancellation was made, as both logs keep it: the working date
// and the session time to the minute.
QString horaCancelacion(const DatosCancelacion& d) { return d.estacion.hora.toString(QStringLiteral("HH:mm")); }
// The concept a log records: the receipt's paper's, none for a receipt
// whose look-up named none.
QVariant conceptoLog(const ReciboACancelar& r) { return r.concepto.isEmpty() ? QVariant() : QVariant(r.concepto); }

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
QString cancelarCobro(db::SaveTx& t, const ReciboACancelar& r, const DatosCancelacion& d) {
    // The instalments this receipt completed open again.
    const QList<db::StatementResult> hecho = t.batch({
        filasCobroBloqueo(t.connection(), r),
        {kIngresos, {r.credencial}},
        tuition::SentenciaCancelarRecibo(reciboCobros(r)),
        tuition::SentenciaReabrirAbonos(reciboCobros(r)),
        {QStringLiteral("INSERT INTO cancelaciones (bdfoli, bdusua, bdfcan, bdhcan, bdcomen, bdtipo, bdplan, bdconcepto) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
         {r.folio, d.estacion.usuario, d.estacion.fecha, horaCancelacion(d), d.comentario, r.tipoFolio, r.plantel,
          conceptoLog(r)}},
    });
    const db::Recordset& filas = hecho[0].rows;
    if (filas.empty()) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    if (!cancelable(filas)) throw CancelacionRechazada(mensaje::kYaCancelado);
    if (unicoIngreso(hecho[1].rows)) throw CancelacionRechazada(mensaje::kUnicoIngreso);
    // Exactly the rows the lookup counted (and their total), or the receipt
    // is no longer the one shown.
    if (hecho[2].affected != r.filasCobro || hecho[4].affected != 1) throw CancelacionRechazada(mensaje::kYaCancelado);
    return QueRecibo(kObraCancelacionCobro.nombre, r.total, r.credencial, r.folio);
}

// Round trips on PostgreSQL: the mark with the obligation's locked read, the
// log row with the reset, the commit.
QString cancelarPrimerPago(db::SaveTx& t, const ReciboACancelar& r, const DatosCancelacion& d) {
    // The receipt's own rows, of its own folio type.
    const QList<db::StatementResult> marcado = t.batch({
        tuition::SentenciaCancelarPrimerPago(reciboCobros(r)),
        {kPrimerPagoDelAlumno + t.connection().forUpdate(), {r.plantel, r.credencial.trimmed()}},
    });
    if (marcado[0].affected < 1) throw CancelacionRechazada(mensaje::kPrimerPagoNoExiste);
    if (marcado[1].rows.empty()) throw CancelacionRechazada(mensaje::kSinPrimerPago);
    const qint64 id = marcado[1].rows.toInt(QStringLiteral("IdPrimerPago"));

    const QList<db::StatementResult> escrito = t.batch({
        {QStringLiteral("INSERT INTO cancelaAbono (NoFolio, TipoFolio, TipoCanc, usuario, comenta, plantel, "
                        "IdPrimerPag, FechaCanc, HoraCanc, Concepto) VALUES (?, ?, 'CANCCPCI', ?, ?, ?, ?, ?, ?, ?)"),
         {r.folio, r.tipoFolioSesion, d.estacion.usuario, d.comentario.trimmed(), r.plantel, id, d.estacion.fecha,
          horaCancelacion(d), conceptoLog(r)}},
        {QStringLiteral("UPDATE PrimerPago SET bolPagado = 0 WHERE IdPrimerPago = ? AND ClvPlan = ? AND CredAlum = ?"),
         {id, r.plantel, r.credencial.trimmed()}},
    });
    if (escrito[1].affected != 1) throw CancelacionRechazada(mensaje::kSinPrimerPago);
    return QueRecibo(kObraCancelacionPrimerPago.nombre, r.total, r.credencial, r.folio);
}

QString cancelarOtroIngreso(db::SaveTx& t, const ReciboACancelar& r) {
    if (r.filas.isEmpty()) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    // Exactly the rows shown, while they are all still valid.
    const int marcadas = t.exec(studio::SentenciaCancelarOtrosIngresos(r.plantel, r.folio, r.filas));
    if (marcadas != r.filas.size()) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    return QueRecibo(kObraCancelacionOtroIngreso.nombre, r.total, r.credencial, r.folio);
}

}  // namespace

// ---- lookups -----------------------------------------------------------------

ReciboACancelar BuscarCobro(db::Connection& c, int plantel, qint64 folio, int tipoFolio,
                            const ElegirRecibo& elegir) {
    if (!CabeEnEntero(folio)) throw CancelacionRechazada(mensaje::kFolioNoExiste);
    const db::Statement leer = filasFolio(plantel, folio, tipoFolio, cashier::ClaseRecibo::Colegiatura);
    db::Recordset filas = c.query(leer.sql, leer.params);
    if (filas.empty()) throw CancelacionRechazada(mensaje::kFolioNoExiste);

    // Each receipt of the folio stands or falls by its own latest row.
    QList<ReciboACancelar> vivos;
    QList<OpcionRecibo> opciones;
    for (const cashier::FilasDeRecibo& g : cashier::RecibosDeFilas(plantel, folio, filas)) {
        filas.move(g.filas.first());
        if (!cancelable(filas)) continue;
        ReciboACancelar r;
        r.clase = ClaseRecibo::Colegiatura;
        r.plantel = plantel;
        r.folio = folio;
        r.tipoFolio = tipoFolio;
        r.tipoFolioSesion = tipoFolio;
        r.serie = g.recibo.serie;
        r.credencial = g.recibo.credencial;
        r.fechaCobro = filas.date(QStringLiteral("bdfcob"));
        r.alumno = alumnoDe(filas);
        // What the window shows and what the cancellation marks: the
        // receipt's rows, those with an amount counted as weeks.
        for (int i : g.filas) {
            const QVariant importe = filas.value(i, filas.indexOf(QStringLiteral("bdimpc")));
            if (!importe.isNull()) {
                ++r.semanas;
                r.total += db::moneyFromVariant(importe);
            }
        }
        r.filasCobro = int(g.filas.size());
        r.concepto = ConceptoDeRecibo(HechosDeFilas(filas, g.filas));
        opciones << opcionDe(filas, g, r);
        vivos << r;
    }
    if (vivos.isEmpty()) throw CancelacionRechazada(mensaje::kYaCancelado);
    const ReciboACancelar r = vivos[ElegirUno(folio, opciones, elegir)];
    if (unicoIngreso(c.query(kIngresos, {r.credencial}))) throw CancelacionRechazada(mensaje::kUnicoIngreso);
    return r;
}

ReciboACancelar BuscarPrimerPago(db::Connection& c, int plantel, qint64 folio, int tipoFolioSesion,
                                 const ElegirRecibo& elegir) {
    if (!CabeEnEntero(folio)) throw CancelacionRechazada(mensaje::kPrimerPagoNoExiste);
    const db::Statement leer = filasFolio(plantel, folio, std::nullopt, cashier::ClaseRecibo::PrimerPago, codigo::CPCI);
    db::Recordset filas = c.query(leer.sql, leer.params);
    if (filas.empty()) throw CancelacionRechazada(mensaje::kPrimerPagoNoExiste);
    QList<ReciboACancelar> recibos;
    QList<OpcionRecibo> opciones;
    for (const cashier::FilasDeRecibo& g : cashier::RecibosDeFilas(plantel, folio, filas)) {
        filas.move(g.filas.first());
        ReciboACancelar r;
        r.clase = ClaseRecibo::PrimerPago;
        r.plantel = plantel;
        r.folio = folio;
        r.tipoFolio = *g.recibo.tipoFolio;
        r.tipoFolioSesion = tipoFolioSesion;
        r.serie = g.recibo.serie;
        r.credencial = g.recibo.credencial;
        r.fechaCobro = filas.date(QStringLiteral("bdfcob"));
        r.alumno = alumnoDe(filas);
        // What the cancellation marks: every row of the receipt.
        for (int i : g.filas) r.total += db::moneyFromVariant(filas.value(i, filas.indexOf(QStringLiteral("bdimpc"))));
        r.concepto = ConceptoDeRecibo(HechosDeFilas(filas, g.filas));
        opciones << opcionDe(filas, g, r);
        recibos << r;
    }
    return recibos[ElegirUno(folio, opciones, elegir)];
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

std::optional<QString> DefectoComentarioCancelacion(const QString& comentario) {
    // Both logs keep 250 characters: a longer description is refused whole, never cut.
    return DefectoTexto(QStringLiteral("Descripción de la cancelación"), comentario, 250);
}

db::Commit<std::monostate> Cancelar(db::SaveTx& t, const ReciboACancelar& r, const DatosCancelacion& d) {
    if (!PuedeCancelarRecibos(d.estacion)) throw CancelacionRechazada(mensaje::kSinPermiso);
    if (const auto defecto = DefectoComentarioCancelacion(d.comentario)) throw CancelacionRechazada(*defecto);
    const QString que = [&] {
        switch (r.clase) {
        case ClaseRecibo::PrimerPago:
            return cancelarPrimerPago(t, r, d);
        case ClaseRecibo::OtroIngreso:
            return cancelarOtroIngreso(t, r);
        case ClaseRecibo::Colegiatura:
            break;
        }
        return cancelarCobro(t, r, d);
    }();
    // Should the answer to the commit be lost, its mark is looked for; found,
    // the receipt it cancelled is read again.
    db::Commit<std::monostate> k = db::Commit<std::monostate>::known(que, {});
    k.data = r.clase == ClaseRecibo::OtroIngreso ? studio::DatosCancelacionOtroIngreso(r.plantel, r.folio, r.filas)
                                                 : cashier::DatosDeRecibo(reciboCobros(r));
    return k;
}

const cashier::TipoObra& ObraCancelacion(ClaseRecibo clase) {
    switch (clase) {
    case ClaseRecibo::PrimerPago:
        return kObraCancelacionPrimerPago;
    case ClaseRecibo::OtroIngreso:
        return kObraCancelacionOtroIngreso;
    case ClaseRecibo::Colegiatura:
        break;
    }
    return kObraCancelacionCobro;
}

cashier::Desenlace<std::monostate> CancelarRecibo(db::Connection& c, const ReciboACancelar& r,
                                                  const DatosCancelacion& d) {
    return cashier::GrabarObra(c, d.estacion,
                               {.tipo = ObraCancelacion(r.clase),
                                .sujeto = SujetoRecibo(reciboCobros(r)),
                                .leeAlSujeto = false,
                                .ventana = d.ventana},
                               [&](db::SaveTx& t) { return Cancelar(t, r, d); });
}

QStringList SentenciasCancelacion() {
    QStringList out{studio::SentenciaCancelarOtrosIngresos(1, 1, {1, 2, 3}).sql};
    out << filasFolio(1, 1, 0, cashier::ClaseRecibo::Colegiatura).sql
        << filasFolio(1, 1, std::nullopt, cashier::ClaseRecibo::PrimerPago, codigo::CPCI).sql;
    return out;
}

bool PuedeCancelarRecibos(const Estacion& e) {
    return SegunOperador(e, [](const Operador& o) {
        if (o.puesto == rol::kAdministrador || o.puesto == rol::kReportesProcesos) return true;
        // From this employee number up, role 800 keeps the items of "Procesos".
        return o.puesto == rol::kSupervisor && o.usuario >= rol::kPrimerUsuarioConMovimientos;
    });
}

}  // namespace kelba::receipts
