/*
 * Carries out the administrative corrections of a student's data and of a campus's fixed amount.
 * Role checks decide whether a window may offer a change. Each write first checks its inputs
 * through exigir, which throws CorreccionRechazada before any statement runs, and then issues its
 * update. Status, transfer and fixed-amount changes insert their history row in the same
 * db::Transaction as the change and commit only after both, while CambiarDatosRP runs its single
 * update with no transaction of its own. The paid-week move instead runs as the body of a money
 * save over db::SaveTx and returns a Commit describing the rows it moved.
 */
#include "lifecycle/correcciones.h"

#include "core/limites.h"
#include "lifecycle/consulta_alumno.h"
#include "platform/ui/ui.h"
#include "server/schema.h"
#include "session/calendario.h"
#include "session/roles.h"
#include "students/academia.h"
#include "tuition/cargo_semanas.h"
#include "tuition/cobros_tabla.h"

#include <algorithm>

namespace kelba::lifecycle {

namespace {
// Credentials are compared trimmed and upper-cased, so " ab12 " and "AB12" name the same student;
// every statement, history row and message here uses this form.
QString clave(const QString& credencial) { return credencial.trimmed().toUpper(); }
// What a correction is given is checked before the database sees it: the
// same refusal, naming the field, on both backends.
void exigir(const std::optional<QString>& defecto) {
    if (defecto) throw CorreccionRechazada(*defecto);
}
// The normalized key, not the raw input, is what is held against the limit of 9, so blanks that
// the key drops do not count.
void exigirCredencial(const QString& credencial) { exigir(DefectoTexto(QStringLiteral("Credencial"), clave(credencial), 9)); }
// The statuses the role may give, by the catalogue's names, and whether
// the one given is among them.
students::estatus::Asignables EstatusAsignables(const Estacion& e) {
    // Only the administrator gets SalvoInicio; every other role, the coordinator included, gets
    // SoloAlta.
    return OperadorEs(e, {rol::kAdministrador}) ? students::estatus::Asignables::SalvoInicio
                                                : students::estatus::Asignables::SoloAlta;
}
QString sentenciaEstatusPermitido(students::estatus::Asignables a) {
    // The count is above zero only when the number exists in the catalogue and passes the same
    // role filter as the offered list, so a typed status outside that list is refused.
    return QStringLiteral("SELECT COUNT(*) FROM estatus WHERE bdno = ? AND %1").arg(students::sqlEstatusAsignables(a));
}

}  // namespace

bool PuedeCorregirVacaciones(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador, rol::kCoordinador}); }
bool PuedeCambiarEstatus(const Estacion& e) {
    return OperadorEs(e, {rol::kAdministrador, rol::kCoordinador, rol::kReportesProcesos});
}
bool PuedeCambiarColegiatura(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }
bool PuedeCambiarDatosRP(const Estacion& e) { return OperadorEs(e, {rol::kOpcionesPersonalizadas}); }
bool PuedeCambiarImporteFijo(const Estacion& e) { return OperadorEs(e, {rol::kAdministrador}); }
bool PuedeTransferirAlumnos(const Estacion& e) {
    // True for the administrator, or for any operator when the station's plantelLibre flag is set.
    return SegunOperador(e, [&e](const Operador& o) { return o.puesto == rol::kAdministrador || e.plantelLibre; });
}

void MostrarSinPermiso() {
    ui::MsgBox(QStringLiteral("Tu puesto no tiene permiso para hacer este cambio; no se grabó nada."), ui::Buttons::Ok,
               ui::Icon::Exclamation, QStringLiteral("Permiso denegado"));
}

void MostrarSinAlumno() {
    ui::MsgBox(QStringLiteral("Primero localiza al alumno; no se grabó nada."), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("Atención"));
}

void MostrarFueraDePlantel(const QString& credencial) {
    ui::MsgBox(QStringLiteral("El alumno %1 no está inscrito en este plantel; no se grabó nada.").arg(clave(credencial)),
               ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Sin cambios"));
}

int AnioVacacionesCorreccion(const QDate& fechaActual, int semanaActual) {
    // Weeks below 20 belong to the previous year: on a 2014 date at week 5 the result is 2013, and
    // at week 20 it is 2014.
    return fechaActual.year() - (semanaActual < 20 ? 1 : 0);
}

QString CodigoVacacionesOpcion(int opcion) {
    switch (opcion) {
    case 1: return QStringLiteral("LV");
    case 2: return QStringLiteral("DOS");
    // Any option other than 1 or 2, including 0 and out-of-range values, yields GOS.
    default: return QStringLiteral("GOS");
    }
}

db::Commit<int> MoverSemanaPagada(db::SaveTx& t, const MovimientoSemana& m) {
    exigirCredencial(m.credencial);
    try {
        // The target year must pass validYear and the week must exist in that year's calendar. A
        // CalendarioFaltante from BuscarSemana means the year has no calendar at all, and it
        // becomes its own refusal.
        if (!server::validYear(m.anioNuevo) || !BuscarSemana(t, m.anioNuevo, m.semanaNueva))
            throw CorreccionRechazada(QStringLiteral("La semana %1 no existe en el calendario del año %2; no se cambió nada.")
                                          .arg(m.semanaNueva)
                                          .arg(m.anioNuevo));
    } catch (const CalendarioFaltante&) {
        throw CorreccionRechazada(
            QStringLiteral("No existe el calendario del año %1; no se cambió nada.").arg(m.anioNuevo));
    }
    // The move returns one row per payment it moved, and the first column of each row is its key.
    const db::Recordset movidas = t.query(tuition::SentenciaMoverSemana(clave(m.credencial), m.plantel, m.folio, m.anio,
                                                                        m.semana, m.anioNuevo, m.semanaNueva));
    const int n = movidas.recordCount();
    // Nothing matched: nothing to record (the transaction rolls back).
    if (n == 0)
        throw SinPagosQueMover(QStringLiteral("No hay pagos de la semana %1 del %2 registrados en este plantel para este "
                                              "alumno; no se cambió nada.")
                                   .arg(m.semana)
                                   .arg(m.anio));
    // Without a folio the phrase is empty, so the text reads "...del 2013 del alumno X"; with
    // folio 7 it reads "...del 2013 con el folio 7 del alumno X".
    const QString folio = m.folio ? QStringLiteral(" con el folio %1").arg(*m.folio) : QString();
    // The description and n, the number of rows moved, form the commit's known result.
    db::Commit<int> k =
        db::Commit<int>::known(QStringLiteral("el cambio de la semana %1 del %2%3 del alumno %4 a la semana %5 del %6")
                                   .arg(m.semana)
                                   .arg(m.anio)
                                   .arg(folio, clave(m.credencial))
                                   .arg(m.semanaNueva)
                                   .arg(m.anioNuevo),
                               n);
    // The rows it moved, by their keys: found recorded later, the move stands
    // while they are all still at the week they were moved to.
    QList<qint64> filas;
    for (int i = 0; i < n; ++i) filas << movidas.value(i, 0).toLongLong();
    // The keys are kept with the normalized credential and the new week, which is what
    // VigenteSemanaMovida has to go on when the save is found later.
    k.data = tuition::DatosSemanaMovida(clave(m.credencial), m.plantel, {m.anioNuevo, m.semanaNueva}, filas);
    return k;
}

cashier::Sujeto SujetoMovimiento(const MovimientoSemana& m) {
    cashier::Sujeto s = cashier::SujetoAlumno(m.credencial);
    QString semana = QStringLiteral("semana %1 del %2").arg(m.semana).arg(m.anio);
    if (m.folio) semana += QStringLiteral(", folio %1").arg(*m.folio);
    // Appends the week and the optional folio to the student's subject text, for example " (semana
    // 10 del 2013, folio 7)".
    s.texto += QStringLiteral(" (%1)").arg(semana);
    return s;
}

QString TrabajoMovimiento(const MovimientoSemana& m) {
    // Gives a compact key such as "2013-10 folio 7 a 2013-11", or "2013-10 a 2013-11" without a
    // folio.
    return QStringLiteral("%1-%2%3 a %4-%5")
        .arg(m.anio)
        .arg(m.semana)
        .arg(m.folio ? QStringLiteral(" folio %1").arg(*m.folio) : QString())
        .arg(m.anioNuevo)
        .arg(m.semanaNueva);
}

QString TextoTrabajoMovimiento(const MovimientoSemana& m) {
    // Only the destination week is named, because the origin already appears in the subject.
    return QStringLiteral("a ") + tuition::TextoSemanas({tuition::SemanaEscrita{m.semanaNueva, m.anioNuevo}});
}

int CambiarHorarioVacaciones(db::Connection& c, const QString& credencial, const QString& codigo,
                             const Estacion& estacion) {
    exigirCredencial(credencial);
    // A code of at most 3 characters fits the "LV", "DOS" and "GOS" that CodigoVacacionesOpcion
    // yields.
    exigir(DefectoTexto(QStringLiteral("Horario de vacaciones"), codigo, 3));
    db::Transaction tx(c);
    const db::Statement horario = students::SentenciaHorarioVacaciones(clave(credencial), estacion.plantel, codigo);
    // The campus is part of the statement, so a student at another campus gives 0 and nothing
    // changes; the transaction commits either way.
    const int n = c.exec(horario);
    tx.commit();
    return n;
}

QString SentenciaEstatusAsignables(const Estacion& e) {
    // The list is ordered by number and uses the same filter as EstatusPermitido, so what is
    // offered is exactly what is accepted.
    return QStringLiteral("SELECT bdno, bdstat FROM estatus WHERE %1 ORDER BY bdno")
        .arg(students::sqlEstatusAsignables(EstatusAsignables(e)));
}

bool EstatusPermitido(db::Connection& c, int estatus, const Estacion& e) {
    return c.scalar(sentenciaEstatusPermitido(EstatusAsignables(e)), {estatus}).toInt() > 0;
}

int CambiarEstatusAlumno(db::Connection& c, const QString& credencial, int estatus, const Estacion& estacion) {
    exigirCredencial(credencial);
    db::Transaction tx(c);
    const db::Statement cambio =
        students::SentenciaEstatus(clave(credencial), estacion.plantel, students::estatus::DeCatalogo(estatus));
    const int n = c.exec(cambio);
    // Returns before the history insert and without committing, so a student who is not at this
    // campus leaves no history row.
    if (n == 0) return 0;
    // The history keeps the catalogue number as given, the station's user and its working date,
    // not the clock.
    c.exec(QStringLiteral("INSERT INTO Mov_StatusXAlumno (bdcred, bdStat, bdClvPer, bdfmov) VALUES (?, ?, ?, ?)"),
           {clave(credencial), estatus, estacion.usuario, estacion.fecha});
    tx.commit();
    return n;
}

int CambiarColegiatura(db::Connection& c, const QString& credencial, Money colegiatura, Money colegiaturaVac,
                       const Estacion& estacion) {
    exigirCredencial(credencial);
    // Both amounts are checked before the transaction opens, so a negative amount leaves nothing
    // begun.
    exigir(DefectoImporteNoNegativo(QStringLiteral("Colegiatura"), colegiatura));
    exigir(DefectoImporteNoNegativo(QStringLiteral("Colegiatura de vacaciones"), colegiaturaVac));
    db::Transaction tx(c);
    const db::Statement cambio =
        students::SentenciaColegiaturas(clave(credencial), estacion.plantel, colegiatura, colegiaturaVac);
    const int n = c.exec(cambio);
    tx.commit();
    return n;
}

int CambiarDatosRP(db::Connection& c, const QString& credencial, const QString& asesor, const QString& gerente,
                   const QString& coordinador, const Estacion& estacion) {
    exigirCredencial(credencial);
    exigir(DefectoTexto(QStringLiteral("Asesor"), asesor, 100));
    exigir(DefectoTexto(QStringLiteral("Gerente"), gerente, 100));
    exigir(DefectoTexto(QStringLiteral("Coordinador"), coordinador, 100));
    const db::Statement cambio =
        students::SentenciaAsesores(clave(credencial), estacion.plantel, asesor, gerente, coordinador);
    // This is one update with no history row, and it runs without a transaction of its own.
    return c.exec(cambio);
}

std::optional<int> TransferirAlumno(db::Connection& c, const QString& credencial, int destino,
                                    const Estacion& estacion) {
    exigirCredencial(credencial);
    db::Transaction tx(c);
    // The origin is the campus the student is at when he is moved.
    const db::Recordset actual =
        c.query(QStringLiteral("SELECT bdplan FROM academia WHERE bdcred = ?") + c.forUpdate(), {clave(credencial)});
    // With no `academia` row the function returns before any write.
    if (actual.empty()) return std::nullopt;
    const int origen = int(actual.toInt(QStringLiteral("bdplan")));
    const db::Statement cambio = students::SentenciaPlantel(clave(credencial), destino);
    c.exec(cambio);
    c.exec(QStringLiteral("INSERT INTO Mov_TransferXAlumno (bdcred, bdplanorigen, bdClvPer, bdplandestino) VALUES (?, ?, ?, ?)"),
           {clave(credencial), origen, estacion.usuario, destino});
    tx.commit();
    return origen;
}

bool GrabarImporteFijo(db::Connection& c, int plantel, qint64 pesos, const Estacion& estacion) {
    // Whole pesos beyond the column are past it in centavos too, without overflow.
    const qint64 tope = kCentavosMaximosColumna / 100 + 1;
    // Clamping only bounds the value that is checked. A huge negative becomes -tope and is still
    // refused as below 0, while a huge positive becomes tope, one peso past the column, and is
    // refused for size.
    exigir(DefectoImporteNoNegativo(QStringLiteral("Importe fijo"), Money::pesos(std::clamp(pesos, -tope, tope))));
    db::Transaction tx(c);
    // This is reached only after the check passed, so the unclamped value converts within the
    // column.
    const QString importe = Money::pesos(pesos).decimal();
    // When the campus has no `razon` row, the function returns false before the history insert and
    // without committing.
    if (c.exec(QStringLiteral("UPDATE razon SET minimoins = ? WHERE bdplan = ?"), {importe, plantel}) == 0) return false;
    c.exec(QStringLiteral("INSERT INTO Mov_ImporteFijoAlta (minimoins, plantel, bdClvPer) VALUES (?, ?, ?)"),
           {importe, plantel, estacion.usuario});
    tx.commit();
    return true;
}

QStringList SentenciasCorrecciones() {
    QStringList out;
    // The empty code is listed alongside the three options because it selects its own vacation
    // table.
    for (const QString& codigo : {QStringLiteral("LV"), QStringLiteral("DOS"), QStringLiteral("GOS"), QString()})
        out << QStringLiteral("SELECT bd1vac, bd2vac FROM %1 WHERE bdanov = ?").arg(server::vacationTable(codigo));
    for (const char* columnas : {"ac.bdscom", "ac.bdscom, ac.bdCole, ac.bdcolevac"})
        out << SentenciaConsultaAlumno(QString::fromLatin1(columnas));
    // An administrator and a cashier cover both filters, SalvoInicio and SoloAlta.
    for (Rol puesto : {rol::kAdministrador, rol::kCajero}) {
        // Only the role shapes these statements; user 1 merely fills the field.
        const Estacion e{.usuario = 1, .puesto = puesto};
        out << SentenciaEstatusAsignables(e) << sentenciaEstatusPermitido(EstatusAsignables(e));
    }
    return out;
}

}  // namespace kelba::lifecycle
