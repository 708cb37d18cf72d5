#include "sep/justificacion_sep.h"

#include "core/limites.h"
#include "session/roles.h"

#include <limits>

namespace kelba::sep {

namespace {

db::Statement sentenciaAlumno(const QString& credencial) {
    return {QStringLiteral("SELECT a.bdcred, a.bdapat, a.bdamat, a.bdnomb, ac.bdplan, h.bdhora "
                           "FROM alumnos a LEFT JOIN academia ac ON ac.bdcred = a.bdcred "
                           "LEFT JOIN horarios h ON h.bdno = ac.bdhcom WHERE a.bdcred = ?"),
            {credencial.trimmed().toUpper()}};
}

db::Statement sentenciaPagosVivos(const QString& credencial, const QString& area) {
    return {QStringLiteral("SELECT bdnuco, bdimp FROM sep WHERE bdcred = ? AND LOWER(bdarea) = ? AND bdcanc = 0 "
                           "ORDER BY id"),
            {credencial.trimmed().toUpper(), area.trimmed().toLower()}};
}

void agregarRenglones(QList<RenglonArancel>& out, db::Recordset r) {
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out.push_back({int(r.toInt(QStringLiteral("bdnuco"))), r.money(QStringLiteral("bdimp"))});
}

bool areaJustificable(const QString& area) {
    return area == QLatin1String("com") || area == QLatin1String("ing") || area == QLatin1String("est");
}

}  // namespace

const QString kSinPermisoArancel =
    QStringLiteral("No tienes permiso para justificar aranceles de la SEP. No se grabó nada.");

Money CuotaArancel(Money bdsep) { return Money::pesos(bdsep.pesosRedondeados()); }

Money CuotaDelPlantel(db::Connection& c, int plantel) {
    const db::Recordset r = c.query(QStringLiteral("SELECT bdsep FROM razon WHERE bdplan = ?"), {plantel});
    if (r.empty()) return {};
    return CuotaArancel(db::moneyFromVariant(r.value(0, 0)));
}

Money MitadCuota(Money cuota) { return Money::pesos(dividirRedondeoPar(cuota.pesosRedondeados(), 2)); }

OpcionesJustificacion OpcionesPorRenglones(OpcionesJustificacion o, Money cuota, const QList<RenglonArancel>& renglones) {
    o.costo1 = o.costo2 = o.cobro1 = o.cobro2 = true;
    const Money f = CuotaArancel(cuota);
    const Money h = MitadCuota(f);
    for (const RenglonArancel& r : renglones) {
        if (r.numCobro == 1 && r.importe == f) {
            o.costo1 = o.costo2 = o.cobro1 = o.cobro2 = false;
        } else if (r.numCobro == 1 && r.importe == h) {
            o.costo1 = o.cobro1 = false;
            o.cobro = 2;
        } else if (r.numCobro == 2 && (r.importe == f || r.importe == h)) {
            o.costo1 = o.costo2 = o.cobro1 = o.cobro2 = false;
        }
    }
    if (o.cobro1) o.cobro = 1;
    return o;
}

QString EtiquetaCobro(int numCobro) { return numCobro == 2 ? QStringLiteral("2o. ") : QStringLiteral("1er."); }

qint64 SiguienteFolioJustificacion(std::optional<qint64> ultimo) {
    const qint64 siguiente = ultimo.value_or(0) + 1;
    if (siguiente > std::numeric_limits<qint32>::max() || siguiente < 1)
        throw JustificacionRechazada(
            QStringLiteral("Se agotaron los folios de las justificaciones de arancel. No se grabó nada."));
    return siguiente;
}

bool PuedeOperarArancel(int puesto, qint32 usuario) {
    return puesto == rol::kAdministrador || (puesto == rol::kSupervisor && usuario >= 400);
}

ConsultaJustificacion ConsultarJustificacion(db::Connection& c, const QString& credencial, const QString& area) {
    ConsultaJustificacion out;
    if (credencial.trimmed().isEmpty()) return out;
    const auto r = c.batch({sentenciaAlumno(credencial), SentenciaJustificacionesVivas(credencial, area),
                            sentenciaPagosVivos(credencial, area)});
    db::Recordset a = r[0].rows;
    if (a.empty()) return out;
    a.moveFirst();
    AlumnoJustificacion al;
    al.credencial = a.text(QStringLiteral("bdcred")).trimmed();
    al.nombre = a.text(QStringLiteral("bdapat")) + QLatin1Char(' ') + a.text(QStringLiteral("bdamat")) +
                QLatin1Char(' ') + a.text(QStringLiteral("bdnomb"));
    al.horario = a.text(QStringLiteral("bdhora"));
    if (!a.isNull(QStringLiteral("bdplan"))) al.plantel = int(a.toInt(QStringLiteral("bdplan")));
    out.alumno = al;
    for (const JustificacionArancel& j : JustificacionesDe(r[1].rows)) out.renglones.push_back({j.numCobro, j.importe});
    agregarRenglones(out.renglones, r[2].rows);
    return out;
}

ResultadoJustificacion GrabarJustificacionArancel(db::Connection& c, const NuevaJustificacion& j,
                                                  const std::function<void(const ResultadoJustificacion&)>& dentro) {
    if (!PuedeOperarArancel(j.puesto, j.usuario)) throw JustificacionRechazada(kSinPermisoArancel);
    const QString cred = j.credencial.trimmed().toUpper();
    if (cred.isEmpty() || j.concepto.trimmed().isEmpty())
        throw JustificacionRechazada(QStringLiteral("Faltan datos por ingresar"));
    const QString area = j.area.trimmed().toLower();
    if (!areaJustificable(area))
        throw JustificacionRechazada(QStringLiteral("El área '%1' no se justifica. No se grabó nada.").arg(j.area));
    if (j.numCobro != 1 && j.numCobro != 2)
        throw JustificacionRechazada(QStringLiteral("El cobro a justificar debe ser el 1 o el 2. No se grabó nada."));
    for (const auto& defecto : {DefectoTexto(QStringLiteral("Credencial"), cred, 12),
                                DefectoTexto(QStringLiteral("Concepto"), j.concepto, 255),
                                DefectoTexto(QStringLiteral("Equipo"), j.pc, 100),
                                DefectoImporte(QStringLiteral("Importe"), j.importe)})
        if (defecto) throw JustificacionRechazada(*defecto);

    ResultadoJustificacion res;
    res.fila.fechaJustificacion = j.fecha;
    res.fila.fechaCobro = j.fechaCobro;
    res.fila.concepto = j.concepto;
    res.fila.usuario = j.usuario;
    res.fila.pc = j.pc;
    res.fila.hora = j.hora;
    res.fila.area = area;
    res.fila.numCobro = j.numCobro;
    res.fila.importe = j.importe;
    res.fila.credencial = cred;
    res.fila.semana = j.semana;
    res.fila.plantel = j.plantel;

    db::Transaction tx(c);
    // The table held first: two workstations never read the same highest folio.
    QList<db::Statement> vuelo = SentenciasBloqueoJustificaciones(c);
    const int n = int(vuelo.size());
    vuelo << SentenciaUltimoFolioJustificacion() << sentenciaRazon(j.plantel);
    const auto r = c.batch(vuelo);
    res.fila.folio = SiguienteFolioJustificacion(UltimoFolioDe(r[n].rows));
    const auto razon = razonDe(r[n + 1].rows);
    if (!razon)
        throw JustificacionRechazada(
            QStringLiteral("No están los datos del plantel %1 para el recibo. No se grabó nada.").arg(j.plantel));
    res.razon = *razon;
    if (dentro) dentro(res);
    tx.commitWith({SentenciaInsertarJustificacion(res.fila)});
    return res;
}

}  // namespace kelba::sep
