/*
 * Builds one student's debt statement. LeerEstadoCuenta sends six queries in one batch, reads the
 * calendars of the years between his earliest valid row and the current year, and hands the rows
 * to CalcularAdeudoIndividual. That function walks week by week and lists each week that no row
 * covers. TextosDe turns the statement into texts, and DeudaIndividual keeps the credential and
 * statement of the last successful lookup, so textos and parametros come from the same lookup.
 */
#include "debtors/estado_cuenta.h"

#include "core/limites.h"
#include "students/alumno.h"
#include "students/programa_alumno.h"

#include <QSet>

namespace kelba::debtors {

namespace {

// His tuition and computing group (the teacher as the papers name him).
QString sqlGrupoEstadoCuenta() {
    // The left joins keep the row when the schedule or career is missing, giving null texts there;
    // only a missing academia row leaves the group empty.
    return QStringLiteral("SELECT a.bdcole, h.bdhora, ca.bdcarr, %1 FROM academia a "
                          "LEFT JOIN horarios h ON h.bdno = a.bdhcom LEFT JOIN carreras ca ON ca.bdno = a.bdcarr "
                          "WHERE a.bdcred = ?")
        .arg(students::sqlNombreProfesor(QStringLiteral("a.bdpcom")));
}

}  // namespace

AdeudoIndividual CalcularAdeudoIndividual(const QList<FilaValida>& validas, int W, int Y,
                                          const UltimaSemana& ultimaSemana) {
    AdeudoIndividual a;
    // Without valid rows the result is an empty list and zero weeks.
    if (validas.isEmpty()) return a;
    const FilaValida& primera = validas.first();
    // A first row in a year after Y also gives an empty list, not kSinAdeudos.
    if (primera.anio > Y) return a;
    // There is nothing before the current week to walk: the first row is at or after week W of
    // year Y.
    if (primera.anio == Y && primera.semana >= W) {
        a.lista = kSinAdeudos;
        return a;
    }
    // A set, so duplicate (year, week) rows count as one paid week.
    QSet<QPair<int, int>> pagadas;
    for (const FilaValida& f : validas) pagadas.insert({f.anio, f.semana});
    // An empty lookup function or a year without a calendar stops the walk with DeudaIncompleta,
    // so no partial list is returned.
    auto ultimaDe = [&](int anio) {
        const std::optional<int> l = ultimaSemana ? ultimaSemana(anio) : std::nullopt;
        if (!l) throw DeudaIncompleta(MensajeCalendarioFaltante(anio));
        return *l;
    };
    const bool empiezaEsteAnio = primera.anio == Y;
    int A = primera.anio;
    // The walk starts at the first row's own week, which is paid, so the earliest week that can be
    // owed is the one after it.
    int w = primera.semana - 1;
    int L = ultimaDe(A);
    int anioEtiqueta = 0;
    // Example: rows (2012,50), (2012,52), (2013,2), W 3, Y 2013, with 2012 ending at week 52. Week
    // 51 is owed under " (2012)", week 52 rolls into 2013, then 1 and 3 are owed under " (2013)".
    // The result is " (2012)-51 (2013)-1-3" and 3 weeks.
    for (;;) {
        ++w;
        if (!pagadas.contains({A, w})) {
            // A year label goes before the first owed week and again whenever the owed weeks move
            // to another year. It has a leading space unless the walk started in year Y.
            if (a.semanas == 0 || A != anioEtiqueta) {
                a.lista += (empiezaEsteAnio ? QStringLiteral("(%1)") : QStringLiteral(" (%1)")).arg(A);
                anioEtiqueta = A;
            }
            a.lista += QStringLiteral("-%1").arg(w);
            ++a.semanas;
        }
        // Week W of year Y is checked before stopping, so the current week itself can be owed. The
        // stop comes before the rollover, so reaching week W of Y never asks for the next year's
        // calendar.
        if (A >= Y && w >= W) break;
        // Past the year's last calendar week the walk moves to week 1 of the next year.
        if (w >= L) {
            ++A;
            w = 0;
            L = ultimaDe(A);
        }
    }
    return a;
}

EstadoCuenta LeerEstadoCuenta(db::Connection& c, const QString& cred, int W, int Y) {
    // Results are read by position: name, group, valid rows, justified count, paid count (which
    // also leaves out CPCI), and settled first payments. Valid rows exclude the two cancel
    // comments but keep rows with no comment.
    const QList<db::StatementResult> r = c.batch({
        students::SentenciaNombreAlumno(cred),
        {sqlGrupoEstadoCuenta(), {cred}},
        {QStringLiteral("SELECT bdavig, bdspag, bdcome FROM cobros WHERE bdcred = ? AND "
                        "(bdcome IS NULL OR bdcome NOT IN ('CANCEL', 'CANCCPCI')) ORDER BY bdavig, bdspag, id"),
         {cred}},
        {QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdcred = ? AND bdcome = 'JUSTIF'"), {cred}},
        {QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdcred = ? AND "
                        "(bdcome IS NULL OR bdcome NOT IN ('CANCEL', 'CANCCPCI', 'CPCI'))"),
         {cred}},
        {QStringLiteral("SELECT COUNT(*) FROM PrimerPago WHERE bolPagado = 1 AND CredAlum = ?"), {cred.trimmed()}},
    });
    EstadoCuenta e;
    const db::Recordset& alumno = r.at(0).rows;
    if (!alumno.empty()) {
        e.encontrado = true;
        e.nombre = students::NombreCompleto(students::AlumnoDeFila(alumno), students::OrdenNombre::ApellidosNombre,
                                            students::RecorteNombre::CadaNombre);
    }
    const db::Recordset& academia = r.at(1).rows;
    if (!academia.empty()) {
        const auto& f = academia.rows().at(0);
        e.colegiatura = db::moneyFromVariant(f.at(0));
        e.horario = f.at(1).toString();
        e.carrera = f.at(2).toString();
        e.profesor = f.at(3).toString();
    }
    QList<FilaValida> validas;
    for (const auto& f : r.at(2).rows.rows())
        validas << FilaValida{f.at(0).toInt(), f.at(1).toInt(), f.at(2).toString(), f.at(2).isNull()};
    e.justificadas = r.at(3).rows.rows().value(0).value(0).toInt();
    e.semanasPagadas = r.at(4).rows.rows().value(0).value(0).toInt();
    // A settled first payment adds one paid week, however many PrimerPago rows match.
    if (r.at(5).rows.rows().value(0).value(0).toInt() > 0) ++e.semanasPagadas;
    // Without valid rows there is no last paid week and no debt, so TextosDe leaves every payment
    // text empty.
    if (validas.isEmpty()) return e;
    e.ultimaSemanaPagada = validas.last().semana;

    // The calendars of the years the walk crosses.
    QList<int> anios;
    const int desde = validas.first().anio;
    // Calendars are read only when the walk will run, from the first row's year through Y.
    // Otherwise the list stays empty and CalcularAdeudoIndividual returns before asking for a
    // calendar.
    if (desde < Y || (desde == Y && validas.first().semana < W))
        for (int a = desde; a <= Y; ++a) anios << a;
    e.adeudo = CalcularAdeudoIndividual(validas, W, Y, LeerCalendarios(c, anios).ultimaSemana());
    // Without an academia row the weekly tuition is zero, so the amount owed is zero. For example,
    // tuition rounded to 150 with 3 weeks owed gives 450.
    const Money cole = e.colegiatura ? e.colegiatura->redondeadoAPesos() : Money();
    e.importe = cole * e.adeudo.semanas;
    return e;
}

TextosEstadoCuenta TextosDe(const EstadoCuenta& e) {
    TextosEstadoCuenta t;
    t.nombre = e.nombre;
    // The group texts are filled only when an academia row was found.
    if (e.colegiatura) {
        t.horario = e.horario;
        t.profesor = e.profesor;
        t.carrera = e.carrera;
        t.colegiatura = e.colegiatura->textoMoneda();
    }
    if (!e.ultimaSemanaPagada) return t;
    t.ultimaSemanaPagada = QString::number(*e.ultimaSemanaPagada);
    t.justificadas = QString::number(e.justificadas);
    t.semanasPagadas = QString::number(e.semanasPagadas);
    t.pendientes = e.adeudo.lista;
    t.totalPendientes = QString::number(e.adeudo.semanas);
    t.adeudo = e.importe.textoMoneda();
    return t;
}

void DeudaIndividual::consultar(db::Connection& c, const QString& credencial, int W, int Y) {
    // Clearing comes first, so a check or read that throws leaves no earlier student behind. The
    // credential is stored only after the statement is read.
    limpiar();
    RevisarBusqueda(QStringLiteral("Credencial"), credencial);
    const QString cred = credencial.trimmed();
    EstadoCuenta e = LeerEstadoCuenta(c, cred, W, Y);
    credencial_ = cred;
    estado_ = std::move(e);
}

void DeudaIndividual::limpiar() {
    credencial_.clear();
    estado_.reset();
}

TextosEstadoCuenta DeudaIndividual::textos() const { return estado_ ? TextosDe(*estado_) : TextosEstadoCuenta{}; }

QList<QPair<QString, QVariant>> DeudaIndividual::parametros(int plantel) const {
    const TextosEstadoCuenta t = textos();
    return {{QStringLiteral("cred"), credencial_},
            {QStringLiteral("nombre"), t.nombre},
            {QStringLiteral("hora"), t.horario},
            {QStringLiteral("profe"), t.profesor},
            {QStringLiteral("carrera"), t.carrera},
            {QStringLiteral("coleg"), t.colegiatura},
            {QStringLiteral("sempag"), t.semanasPagadas},
            {QStringLiteral("semjus"), t.justificadas},
            {QStringLiteral("ultsempag"), t.ultimaSemanaPagada},
            {QStringLiteral("sempen"), t.pendientes + QStringLiteral(" (") + t.totalPendientes + QStringLiteral(" Sem.)")},
            {QStringLiteral("deuda"), t.adeudo},
            {QStringLiteral("plan"), plantel}};
}

// Only the group statement is assembled from parts; the others are fixed text.
QStringList SentenciasEstadoCuenta() { return {sqlGrupoEstadoCuenta()}; }

}  // namespace kelba::debtors
