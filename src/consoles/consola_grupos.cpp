#include "consoles/consola_grupos.h"

#include <QRegularExpression>

namespace kelba::consolas {

// Sent at every fill and group click: its plan is kept on the connection.
db::Statement SentenciaGrupos(int plantel) {
    return {QStringLiteral("SELECT ID, IDTEXT FROM V_LOADHMP WHERE bdplan = ? ORDER BY IDTEXT, bdHBeza, bdModBeza, bdProfBeza"),
            {plantel}, true};
}

namespace {
QList<GrupoConsola> gruposDe(db::Recordset r) {
    QList<GrupoConsola> out;
    for (r.moveFirst(); !r.eof(); r.moveNext())
        out << GrupoConsola{r.text(QStringLiteral("ID")).trimmed(), r.text(QStringLiteral("IDTEXT"))};
    return out;
}
}  // namespace

QList<GrupoConsola> LeerGrupos(db::Connection& c, int plantel) {
    const db::Statement s = SentenciaGrupos(plantel);
    return gruposDe(c.query(s.sql, s.params));
}

std::optional<tuition::GrupoBelleza> ClaveGrupo(const QString& id) {
    static const QRegularExpression forma(QStringLiteral(R"(^\s*(\d{1,9})-(\d{1,9})-(\d{1,9})\s*$)"));
    const QRegularExpressionMatch m = forma.match(id);
    if (!m.hasMatch()) return std::nullopt;
    return tuition::GrupoBelleza{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
}

AlumnosGrupo LeerAlumnosGrupo(db::Connection& c, int plantel, const QString& id, int anio, int semana) {
    AlumnosGrupo out;
    const std::optional<tuition::GrupoBelleza> g = ClaveGrupo(id);
    if (!g) return out;
    out.alumnos = tuition::LeerResumenGrupo(c, plantel, *g, anio, semana);
    out.hallado = !out.alumnos.isEmpty();
    return out;
}

GruposYPrimero LeerGruposYPrimero(db::Connection& c, int plantel, int anio, int semana) {
    // The first group of the list is picked by the same order inside the
    // students' statements, so both travel together.
    const db::Statement grupos = SentenciaGrupos(plantel);
    const tuition::CondicionGrupo primero{
        QStringLiteral("(g.bdHBeza, g.bdModBeza, g.bdProfBeza) = (SELECT bdHBeza, bdModBeza, bdProfBeza FROM V_LOADHMP "
                       "WHERE bdplan = ? ORDER BY IDTEXT, bdHBeza, bdModBeza, bdProfBeza LIMIT 1)"),
        {plantel}};
    const QList<db::StatementResult> r =
        c.batch(QList<db::Statement>{grupos} + tuition::SentenciasResumenGrupo(plantel, primero, anio, semana));
    GruposYPrimero out;
    out.grupos = gruposDe(r.value(0).rows);
    // A key that does not parse names no group, as a click on it would find.
    if (out.grupos.isEmpty() || !ClaveGrupo(out.grupos.first().id)) return out;
    out.primero.alumnos = tuition::ResumenGrupoDe(r, 1, anio, semana);
    out.primero.hallado = !out.primero.alumnos.isEmpty();
    return out;
}

DecisionCobro DecidirCobro(BotonCobro boton, const std::optional<FilaCobro>& fila) {
    DecisionCobro d;
    if (!fila) {
        d.vacio = true;
        return d;
    }
    const QString ucome = fila->ucome.trimmed();
    switch (boton) {
    case BotonCobro::Cobra1:
    case BotonCobro::Cobra2:
        // A week charge last ("C", "CRA", "CPCI"): charge on; anything else
        // (an instalment, nothing) only looks the student up.
        if (ucome.startsWith(QLatin1Char('C'))) d.semanas = boton == BotonCobro::Cobra1 ? 1 : 2;
        break;
    case BotonCobro::Abono:
        // An open instalment is offered by the cashier's own look-up.
        if (!ucome.startsWith(QLatin1Char('A'))) d.semanas = 0;
        break;
    case BotonCobro::AbonoVacaciones: {
        const bool vac1 = fila->vac1.trimmed().endsWith(QLatin1Char('C'));
        const bool vac2 = fila->vac2.trimmed().endsWith(QLatin1Char('C'));
        if (vac1 && vac2) {
            d = DecidirCobro(BotonCobro::Abono, fila);
            d.avisoVacaciones = true;
        } else {
            d.vacaciones = true;
        }
        break;
    }
    }
    return d;
}

}  // namespace kelba::consolas
