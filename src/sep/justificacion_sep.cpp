/*
 * Looks up a student's live SEP fee justifications and payments for one area, and records a new
 * justification inside a save transaction. ConsultarJustificacion reads the student, the
 * justifications and the payments in one batch, and renglonesDe merges the two row lists.
 * GrabarJustificacionArancel validates the input. It then sends, in one batch, the table lock, the
 * counter-row hold and the reads of the highest folio, the campus receipt lines and fee, the
 * student and the live rows. It uses OpcionesPorRenglones to decide whether the requested
 * instalment is still open, takes the next folio, runs `dentro` and returns a commit that carries
 * the insert. JustificarArancel and SaldarJustificacionArancel both build the same cashier::Obra
 * through obraJustificacion, so the concept check and the subject and work texts match between the
 * dialog path and the save.
 */
#include "sep/justificacion_sep.h"

#include "core/limites.h"
#include "sep/cuotas_sep.h"
#include "sep/pagos_sep.h"
#include "session/roles.h"
#include "students/alumno.h"
#include "students/programa_alumno.h"

#include <limits>

namespace kelba::sep {

namespace {

// The student, his own programme and its schedule.
db::Statement sentenciaAlumno(const QString& credencial) {
    // Static, so the text is built once. %1 becomes the expression for the schedule number of the
    // programme under alias `ac`, and %2 becomes the student's programme expression.
    static const QString kAlumno =
        QStringLiteral("SELECT a.bdcred, a.bdapat, a.bdamat, a.bdnomb, ac.bdplan, h.bdhora, %2 AS programa "
                       "FROM alumnos a LEFT JOIN academia ac ON ac.bdcred = a.bdcred "
                       "LEFT JOIN carreras ca ON ca.bdno = ac.bdcarr "
                       "LEFT JOIN horarios h ON h.bdno = %1 WHERE a.bdcred = ?")
            .arg(students::sqlColumnaDelPrograma(&students::ColumnasPrograma::horario, QStringLiteral("ac")),
                 students::sqlProgramaDelAlumno(QStringLiteral("ac")));
    // The credential is trimmed and upper-cased, the same form that SentenciaInsertarJustificacion
    // writes.
    return {kAlumno, {credencial.trimmed().toUpper()}};
}

// Only uncancelled payments (bdcanc = 0) are read. The area is compared in lower case, so a stored
// "EST" matches "est".
db::Statement sentenciaPagosVivos(const QString& credencial, const QString& area) {
    return {QStringLiteral("SELECT bdnuco, bdimp FROM sep WHERE bdcred = ? AND LOWER(bdarea) = ? AND bdcanc = 0 "
                           "ORDER BY id"),
            {credencial.trimmed().toUpper(), area.trimmed().toLower()}};
}

// The live justifications, then the live payments, of the area.
QList<RenglonArancel> renglonesDe(const db::Recordset& justificaciones, const db::Recordset& pagos) {
    // Justifications come first and payments second. The order does not change
    // OpcionesPorRenglones' result, because each row only clears flags or selects the second
    // instalment.
    QList<RenglonArancel> out;
    for (const JustificacionArancel& j : JustificacionesDe(justificaciones)) out.push_back({j.numCobro, j.importe});
    for (const PagoArancel& p : PagosArancelDe(pagos)) out.push_back({p.numCobro, p.importe});
    return out;
}

// The counter rows of the operator's campus and of the student's, held (and
// made when missing, counters untouched) in campus order as a SEP payment
// holds them while it reads the student's debt: a payment that began first
// ends before this save reads the live rows.
db::Statement sentenciaRetenerCobros(const QString& credencial, int plantel) {
    // The UNION drops a duplicate when both campuses are the same, and WHERE drops the NULL of a
    // student without an `academia` row. ORDER BY p takes the row locks in ascending campus order.
    // The no-op DO UPDATE locks an existing row without touching its counters. Example: operator
    // campus 3 and student campus 1 lock row 1, then row 3.
    return {QStringLiteral("INSERT INTO folios (bdplan) SELECT p FROM (SELECT CAST(? AS INTEGER) AS p UNION "
                           "SELECT bdplan FROM academia WHERE bdcred = ?) x WHERE p IS NOT NULL ORDER BY p "
                           "ON CONFLICT (bdplan) DO UPDATE SET bdplan = folios.bdplan"),
            {plantel, credencial.trimmed().toUpper()}};
}

// Compares exactly, so callers must pass the area already trimmed and lower-cased.
bool areaJustificable(const QString& area) {
    return area == QLatin1String("com") || area == QLatin1String("ing") || area == QLatin1String("est");
}

}  // namespace

const QString kSinPermisoArancel =
    QStringLiteral("No tienes permiso para justificar aranceles de la SEP. No se grabó nada.");

// The stored fee is rounded to whole pesos before any comparison, so rows are matched against the
// rounded amount.
Money CuotaArancel(Money bdsep) { return bdsep.redondeadoAPesos(); }

// Only the first row's first column is read. Without a row the result is a default Money.
Money CuotaDelPlantel(db::Connection& c, int plantel) {
    const db::Recordset r = c.query(QStringLiteral("SELECT bdsep FROM razon WHERE bdplan = ?"), {plantel});
    if (r.empty()) return {};
    return CuotaArancel(db::moneyFromVariant(r.value(0, 0)));
}

// Halves the whole-peso fee with ties to the even peso. For example, 801 becomes 400.5 and rounds
// to 400, while 803 becomes 401.5 and rounds to 402.
Money MitadCuota(Money cuota) { return Money::pesos(dividirRedondeoPar(cuota.pesosRedondeados(), 2)); }

// Example with a fee of 800, so f = 800 and h = 400. The rows {1,400} clear costo1 and cobro1 and
// select cobro 2, so instalment 2 stays open. The rows {1,400},{2,400} clear every flag, so
// nadaPorJustificar is true.
OpcionesJustificacion OpcionesPorRenglones(OpcionesJustificacion o, Money cuota, const QList<RenglonArancel>& renglones) {
    o.costo1 = o.costo2 = o.cobro1 = o.cobro2 = true;
    const Money f = CuotaArancel(cuota);
    const Money h = MitadCuota(f);
    for (const RenglonArancel& r : renglones) {
        // Matches must be exact. A row of any other amount, such as {1,300}, leaves every flag as
        // it was.
        if (r.numCobro == 1 && r.importe == f) {
            o.costo1 = o.costo2 = o.cobro1 = o.cobro2 = false;
        } else if (r.numCobro == 1 && r.importe == h) {
            o.costo1 = o.cobro1 = false;
            o.cobro = 2;
        } else if (r.numCobro == 2 && (r.importe == f || r.importe == h)) {
            o.costo1 = o.costo2 = o.cobro1 = o.cobro2 = false;
        }
    }
    // This can only move the selection to 1 while the first instalment is still enabled. It never
    // overrides the 2 chosen above, because that branch also clears cobro1.
    if (o.cobro1) o.cobro = 1;
    return o;
}

// Any number other than 2 gets the first-instalment label.
QString EtiquetaCobro(int numCobro) { return numCobro == 2 ? QStringLiteral("2o. ") : QStringLiteral("1er."); }

// An empty or all-NULL table gives 1. A stored maximum of 2147483647 would give 2147483648, which
// is above the qint32 range and refused. A negative stored maximum gives a value below 1, which is
// also refused.
qint64 SiguienteFolioJustificacion(std::optional<qint64> ultimo) {
    const qint64 siguiente = ultimo.value_or(0) + 1;
    if (siguiente > std::numeric_limits<qint32>::max() || siguiente < 1)
        throw JustificacionRechazada(
            QStringLiteral("Se agotaron los folios de las justificaciones de arancel. No se grabó nada."));
    return siguiente;
}

// Administrators always pass. Supervisors pass only from employee number
// rol::kPrimerUsuarioConMovimientos on. Every other role is refused.
bool PuedeOperarArancel(const Estacion& e) {
    return SegunOperador(e, [](const Operador& o) {
        return o.puesto == rol::kAdministrador ||
               (o.puesto == rol::kSupervisor && o.usuario >= rol::kPrimerUsuarioConMovimientos);
    });
}

ConsultaJustificacion ConsultarJustificacion(db::Connection& c, const QString& credencial, const QString& area) {
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    ConsultaJustificacion out;
    // A blank credential returns an empty result without touching the database.
    if (credencial.trimmed().isEmpty()) return out;
    const auto r = c.batch({sentenciaAlumno(credencial), SentenciaJustificacionesVivas(credencial, area),
                            sentenciaPagosVivos(credencial, area)});
    db::Recordset a = r[0].rows;
    // With no student, `renglones` is left empty even if justification or payment rows exist for
    // that credential.
    if (a.empty()) return out;
    a.moveFirst();
    AlumnoJustificacion al;
    al.credencial = a.text(QStringLiteral("bdcred")).trimmed();
    al.nombre = students::NombreCompleto(students::AlumnoDeFila(a));
    al.horario = a.text(QStringLiteral("bdhora"));
    // Because of the LEFT JOIN, a student without an `academia` row keeps `plantel` unset.
    if (!a.isNull(QStringLiteral("bdplan"))) al.plantel = int(a.toInt(QStringLiteral("bdplan")));
    al.programa = students::ProgramaDeNumero(int(a.toInt(QStringLiteral("programa"))));
    out.alumno = al;
    out.renglones = renglonesDe(r[1].rows, r[2].rows);
    return out;
}

void RevisarConceptoJustificacion(const NuevaJustificacion& j) {
    if (const auto defecto = DefectoTexto(QStringLiteral("Concepto"), j.concepto, 255, Renglones::Varios))
        throw JustificacionRechazada(*defecto);
}

db::Commit<ResultadoJustificacion> GrabarJustificacionArancel(
    db::SaveTx& t, const NuevaJustificacion& j, const std::function<void(const ResultadoJustificacion&)>& dentro) {
    // The role is checked before any field, so an operator without permission gets
    // kSinPermisoArancel whatever else is wrong.
    if (!PuedeOperarArancel(j.estacion)) throw JustificacionRechazada(kSinPermisoArancel);
    const QString cred = j.credencial.trimmed().toUpper();
    if (cred.isEmpty() || j.concepto.trimmed().isEmpty())
        throw JustificacionRechazada(QStringLiteral("Faltan datos por ingresar"));
    const QString area = j.area.trimmed().toLower();
    if (!areaJustificable(area))
        throw JustificacionRechazada(QStringLiteral("El área '%1' no se justifica. No se grabó nada.").arg(j.area));
    if (j.numCobro != 1 && j.numCobro != 2)
        throw JustificacionRechazada(QStringLiteral("El cobro a justificar debe ser el 1 o el 2. No se grabó nada."));
    // The 12-character limit is checked on the normalized credential, not on the credential as
    // typed.
    if (const auto defecto = DefectoTexto(QStringLiteral("Credencial"), cred, 12)) throw JustificacionRechazada(*defecto);
    RevisarConceptoJustificacion(j);
    for (const auto& defecto : {DefectoTexto(QStringLiteral("Equipo"), j.estacion.pc, 100),
                                DefectoImporte(QStringLiteral("Importe"), j.importe, true)})
        if (defecto) throw JustificacionRechazada(*defecto);

    // The row is filled from the input and the station. Its folio is set only after the batch has
    // read the highest folio under the lock.
    ResultadoJustificacion res;
    res.fila.fechaJustificacion = j.estacion.fecha;
    res.fila.fechaCobro = j.fechaCobro;
    res.fila.concepto = j.concepto;
    res.fila.usuario = j.estacion.usuario;
    res.fila.pc = j.estacion.pc;
    res.fila.hora = j.estacion.hora;
    res.fila.area = area;
    res.fila.numCobro = j.numCobro;
    res.fila.importe = j.importe;
    res.fila.credencial = cred;
    res.fila.semana = j.estacion.semana;
    res.fila.plantel = j.estacion.plantel;

    // The table held first: two workstations never read the same highest
    // folio, and the student's live justifications and payments are read
    // again under that hold, so an instalment is never justified twice nor
    // justified after a payment that another workstation committed.
    QList<db::Statement> vuelo = SentenciasBloqueoJustificaciones(t.connection());
    // n counts the lock statements plus the counter hold. The reads that follow are at n (highest
    // folio), n+1 (receipt lines and fee), n+2 (student), n+3 (justifications) and n+4 (payments).
    vuelo << sentenciaRetenerCobros(cred, j.estacion.plantel);
    const int n = int(vuelo.size());
    vuelo << SentenciaUltimoFolioJustificacion() << sentenciaRazon(j.estacion.plantel) << sentenciaAlumno(cred)
          << SentenciaJustificacionesVivas(cred, area) << sentenciaPagosVivos(cred, area);
    const auto r = t.batch(vuelo);
    // An unknown credential is refused before the folio or the campus data are looked at.
    if (r[n + 2].rows.empty())
        throw JustificacionRechazada(
            QStringLiteral("La credencial %1 no es de ningún alumno. No se grabó nada.").arg(cred));
    res.fila.folio = SiguienteFolioJustificacion(UltimoFolioDe(r[n].rows));
    const auto razon = razonDe(r[n + 1].rows);
    if (!razon)
        throw JustificacionRechazada(
            QStringLiteral("No están los datos del plantel %1 para el recibo. No se grabó nada.")
                .arg(j.estacion.plantel));
    // The fee is read from the same row that gave the receipt lines, and it exists because `razon`
    // was found.
    const Money cuota = CuotaArancel(r[n + 1].rows.money(QStringLiteral("bdsep")));
    // An amount above the fee gets its own message before the half-or-whole check. With a fee of
    // 800, the amount 900 fails here and 500 fails below.
    if (j.importe > cuota)
        throw JustificacionRechazada(QStringLiteral("Importe: $%1 excede la cuota de la SEP del plantel ($%2). No se grabó nada.")
                                         .arg(j.importe.formato(QStringLiteral("0.00")), cuota.formato(QStringLiteral("0.00"))));
    // An instalment is closed only by a row of half the fee or of the whole
    // fee (OpcionesPorRenglones): any other amount would be recorded and yet
    // leave its instalment open, so none other is taken.
    if (j.importe != MitadCuota(cuota) && j.importe != cuota)
        throw JustificacionRechazada(
            QStringLiteral("Importe: $%1 no es la mitad ($%2) ni el total ($%3) de la cuota de la SEP del plantel. "
                           "No se grabó nada.")
                .arg(j.importe.formato(QStringLiteral("0.00")), MitadCuota(cuota).formato(QStringLiteral("0.00")),
                     cuota.formato(QStringLiteral("0.00"))));
    // Starting from default options means the window's earlier selection plays no part in the
    // decision; only the rows read under the lock do.
    const OpcionesJustificacion abiertas = OpcionesPorRenglones({}, cuota, renglonesDe(r[n + 3].rows, r[n + 4].rows));
    // A mismatch while nothing is closed can only be a request for 2 while the first is still
    // enabled. A request for 1 after a half-fee first payment gets the "already paid or justified"
    // message.
    if (abiertas.nadaPorJustificar() || abiertas.cobro != j.numCobro)
        throw JustificacionRechazada(
            abiertas.nadaPorJustificar() || j.numCobro == 1
                ? QStringLiteral("El %1 cobro de arancel de %2 ya está pagado o justificado. No se grabó nada.")
                      .arg(EtiquetaCobro(j.numCobro).trimmed(), area)
                : QStringLiteral("El 1er. cobro de arancel de %1 sigue por pagar o justificar; el 2o. no se justifica "
                                 "antes. No se grabó nada.")
                      .arg(area));
    res.razon = *razon;
    // `dentro` runs after the folio and receipt lines are set, so the receipt it draws shows the
    // folio that will be inserted.
    if (dentro) dentro(res);
    db::Commit<ResultadoJustificacion> k = db::Commit<ResultadoJustificacion>::known(
        QStringLiteral("%1 «%2» de %3 del alumno %4")
            .arg(kObraJustificacionArancel.nombre, area, res.fila.importe.textoMoneda(), cred),
        res, {SentenciaInsertarJustificacion(res.fila)}, QString::number(res.fila.folio));
    // The stored data carries the keys that VigenteJustificacionArancel reads back to decide
    // whether this row stands.
    k.data = DatosJustificacionArancel(res.fila);
    return k;
}

cashier::Sujeto SujetoJustificacion(const NuevaJustificacion& j) {
    // The area is added to the student's subject text, so each area of the same student is named
    // apart.
    cashier::Sujeto s = cashier::SujetoAlumno(j.credencial);
    s.texto = QStringLiteral("«%1» %2").arg(j.area.trimmed().toLower(), s.texto);
    return s;
}

QString TrabajoJustificacion(const NuevaJustificacion& j) {
    // The work text includes the area, the instalment and the amount, so another instalment or
    // amount counts as different work.
    return QStringLiteral("área %1 cobro %2 por %3").arg(j.area.trimmed().toLower()).arg(j.numCobro).arg(j.importe.decimal());
}

namespace {
cashier::Obra obraJustificacion(const NuevaJustificacion& j) {
    return {.tipo = kObraJustificacionArancel,
            .sujeto = SujetoJustificacion(j),
            .trabajo = TrabajoJustificacion(j),
            .trabajoTexto = TextoArancel(j.area, {{j.numCobro, j.importe}}),
            .ventana = j.ventana,
            // The concept is refused before the question, as the save refuses it.
            .revisar = [j] { RevisarConceptoJustificacion(j); },
            .noSeGrabo = QStringLiteral("No se grabó la justificación ni se imprimió el recibo: %1")};
}
}  // namespace

cashier::Desenlace<ResultadoJustificacion> JustificarArancel(
    db::Connection& c, const NuevaJustificacion& j, print::Printer* recibo, const std::function<bool()>& antes,
    const std::function<void(const ResultadoJustificacion&)>& dentro) {
    // `antes` and the receipt printer are added only here. SaldarJustificacionArancel uses the
    // bare obra, which asks nothing and prints nothing.
    cashier::Obra o = obraJustificacion(j);
    o.antes = antes;
    o.papeles = {{recibo, QStringLiteral("el recibo")}};
    return cashier::GrabarObra(c, j.estacion, o,
                               [&](db::SaveTx& t) { return GrabarJustificacionArancel(t, j, dentro); });
}

std::optional<cashier::Desenlace<ResultadoJustificacion>> SaldarJustificacionArancel(db::Connection& c,
                                                                                      const NuevaJustificacion& j) {
    return cashier::SaldarAntesDelDialogo<ResultadoJustificacion>(c, j.estacion, obraJustificacion(j));
}

}  // namespace kelba::sep
