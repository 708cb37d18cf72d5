/*
 * Lists and cancels the SEP payments and justifications of one campus. BuscarCancelables reads
 * either table over a date range into LineaCancelacion lines, with the student's name joined in;
 * the Texto helpers format those lines for the list. CancelarArancel hands a chosen line to
 * cashier::GrabarObra, which runs CancelarLinea inside its save transaction: a permission check,
 * one update scoped by key and campus, a commit mark naming the row, and a refusal when that row
 * is no longer the campus's.
 */
#include "sep/cancelacion_sep.h"

#include "sep/justificacion_sep.h"
#include "sep/justificasep.h"
#include "sep/pagos_sep.h"
#include "students/alumno.h"

namespace kelba::sep {

namespace {

db::Statement sentenciaPagos(int plantel, const QDate& desde, const QDate& hasta) {
    // The LEFT JOIN keeps payments whose student row is missing; the student's credential comes
    // aliased as `alumno`, so that its null marks that case for nombreDe. Ordering by date, folio
    // and id keeps rows with the same date and folio in a stable order.
    return {QStringLiteral("SELECT s.id, s.bdcred, s.bdimp, s.bdfoli, s.bdfcob, s.bdarea, s.bdnuco, s.bdcanc, "
                           "a.bdcred AS alumno, a.bdapat, a.bdamat, a.bdnomb FROM sep s "
                           "LEFT JOIN alumnos a ON a.bdcred = s.bdcred "
                           "WHERE s.bdplan = ? AND s.bdfcob >= ? AND s.bdfcob <= ? ORDER BY s.bdfcob, s.bdfoli, s.id"),
            {plantel, desde, hasta}};
}

QString nombreDe(const db::Recordset& r) {
    // With no student row joined, the name is empty rather than built from null columns.
    if (r.isNull(QStringLiteral("alumno"))) return {};
    return students::NombreCompleto(students::AlumnoDeFila(r));
}

QString nombreArea(const QString& codigo) {
    // Codes are compared trimmed and lower-cased, so " ING" gives "Inglés"; any other code gives
    // an empty name.
    const QString c = codigo.trimmed().toLower();
    if (c == QLatin1String("com")) return QStringLiteral("Computación");
    if (c == QLatin1String("ing")) return QStringLiteral("Inglés");
    if (c == QLatin1String("est")) return QStringLiteral("Estilista Profesional");
    if (c == QLatin1String("che")) return QStringLiteral("Chef");
    return {};
}

}  // namespace

const QString kSinPermisoCancelacion =
    QStringLiteral("No tienes permiso para cancelar aranceles de la SEP. No se canceló nada.");

QList<LineaCancelacion> BuscarCancelables(db::Connection& c, TablaArancel t, int plantel, const QDate& desde,
                                          const QDate& hasta) {
    // Both statements must yield the columns read below under the same names; only the date column
    // differs between them.
    const db::Statement s = t == TablaArancel::Pagos ? sentenciaPagos(plantel, desde, hasta)
                                                     : SentenciaJustificacionesDePlantel(plantel, desde, hasta);
    db::Recordset r = c.query(s.sql, s.params);
    QList<LineaCancelacion> out;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        LineaCancelacion l;
        l.id = r.toInt(QStringLiteral("id"));
        l.credencial = r.text(QStringLiteral("bdcred")).trimmed();
        l.nombre = nombreDe(r);
        l.importe = r.money(QStringLiteral("bdimp"));
        l.folio = r.toInt(QStringLiteral("bdfoli"));
        // Payments carry their date in bdfcob, justifications in bdfant.
        l.fecha = r.date(t == TablaArancel::Pagos ? QStringLiteral("bdfcob") : QStringLiteral("bdfant"));
        l.area = r.text(QStringLiteral("bdarea")).trimmed();
        l.numCobro = int(r.toInt(QStringLiteral("bdnuco")));
        l.cancelada = r.toInt(QStringLiteral("bdcanc")) != 0;
        out.push_back(l);
    }
    return out;
}


// An invalid or null date shows as blank.
QString TextoFechaArancel(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QString TextoAreaArancel(TablaArancel t, const QString& area, int numCobro) {
    const QString nombre = nombreArea(area);
    // An unknown code stays blank even for payments, with no bare instalment; Pagos, "est", 2
    // gives "2 Estilista Profesional".
    if (nombre.isEmpty() || t == TablaArancel::Justificaciones) return nombre;
    return QString::number(numCobro) + QLatin1Char(' ') + nombre;
}

db::Commit<std::monostate> CancelarLinea(db::SaveTx&, TablaArancel t, const LineaCancelacion& l,
                                         const Estacion& estacion) {
    // The permission is checked before anything is queued, so a refused employee writes nothing.
    if (!PuedeOperarArancel(estacion))
        throw CancelacionRechazada(kSinPermisoCancelacion);
    const bool pago = t == TablaArancel::Pagos;
    // One statement and its mark, committed in one flight; the mark names the
    // line only when the campus holds it, so that it is there exactly when
    // the line was cancelled: should the answer be lost, it is looked for.
    db::Commit<std::monostate> k = db::Commit<std::monostate>::known(
        QStringLiteral("%1 de %2 del alumno %3 con el folio %4")
            .arg(ObraCancelacionArancel(t).nombre, l.importe.textoMoneda(), l.credencial)
            .arg(l.folio),
        {},
        {pago ? SentenciaCancelarPagoArancel(l.id, estacion.plantel) : SentenciaCancelarJustificacion(l.id, estacion.plantel)});
    // The mark takes its value from statement 0, the only one, in the id column the work type
    // names (sep.id or justificasep.id); both work types set that column, so value() finds it.
    k.markValue = db::MarkValue{0, ObraCancelacionArancel(t).valorDeMarca.value().column};
    // The save keeps the campus, key and folio of the row it cancels.
    k.data = DatosFilaArancel({estacion.plantel, l.id, l.folio});
    // Not the campus's line (gone, or another campus's): nothing cancelled,
    // the mark refused with the flight.
    k.ifNoRow = [folio = l.folio](db::Connection&) {
        throw CancelacionRechazada(
            QStringLiteral("El folio %1 ya no está registrado en este plantel. No se canceló nada.").arg(folio));
    };
    k.value = [folio = l.folio](const QList<db::StatementResult>& r) {
        // The update is keyed by id and campus, so one affected row means this line was cancelled;
        // zero means it is gone or belongs to another campus, and the throw leaves nothing
        // committed.
        if (r.value(0).affected != 1)
            throw CancelacionRechazada(
                QStringLiteral("El folio %1 ya no está registrado en este plantel. No se canceló nada.").arg(folio));
        return std::monostate{};
    };
    return k;
}

const cashier::TipoObra& ObraCancelacionArancel(TablaArancel t) {
    return t == TablaArancel::Pagos ? kObraCancelacionPagoArancel : kObraCancelacionJustificacionArancel;
}

cashier::Sujeto SujetoLinea(const LineaCancelacion& l, int plantel) {
    // For id 57 on campus 3 the first text is "renglón 57 plantel 3"; the credential is trimmed
    // and upper-cased in the second.
    return {QStringLiteral("renglón %1 plantel %2").arg(l.id).arg(plantel),
            QStringLiteral("con el folio %1 del alumno %2").arg(l.folio).arg(l.credencial.trimmed().toUpper())};
}

cashier::Desenlace<std::monostate> CancelarArancel(db::Connection& c, TablaArancel t, const LineaCancelacion& l,
                                                   const Estacion& estacion, quint64 ventana) {
    // The line and station are captured by reference; GrabarObra calls the lambda with its own
    // save transaction.
    return cashier::GrabarObra(c, estacion,
                               {.tipo = ObraCancelacionArancel(t),
                                .sujeto = SujetoLinea(l, estacion.plantel),
                                .leeAlSujeto = false,
                                .ventana = ventana},
                               [&](db::SaveTx& k) { return CancelarLinea(k, t, l, estacion); });
}

}  // namespace kelba::sep
