#include "tuition/justificacion.h"

#include "server/schema.h"
#include "tuition/cobros.h"

#include <QStringList>

namespace kelba::tuition {

namespace {
QString clave(const QString& credencial) { return credencial.trimmed().toUpper(); }

// Year of a vacation week of vacation year `anio`: one numbered below 10 lies
// in the following year.
int anioDeVacacion(int semana, int anio) { return semana < 10 ? anio + 1 : anio; }
}  // namespace

bool EgresadoOBaja(int scom, int sing) { return (scom == 4 && sing == 4) || (scom == 7 && sing == 7); }

std::optional<AlumnoJustificacion> LeerAlumnoJustificacion(db::Connection& c, const QString& credencial) {
    const QString cred = clave(credencial);
    const db::Recordset r = c.query(
        QStringLiteral("SELECT al.bdcred, al.bdnomb, al.bdapat, al.bdamat, al.bddomi, al.bdtele, "
                       "COALESCE(ci.bdciud, al.bdciudtxt) AS ciudad, a.bdcred AS acad, a.bdplan, a.bdscom, a.bdsing, "
                       "a.bdcole, a.bdhvac, ca.bdcarr AS carrera, pe.bdnomb AS profesor, h.bdhora AS horario, "
                       "(SELECT COUNT(*) FROM v_ExistenAbonosPendientes v WHERE v.bdcred = al.bdcred) AS abonos, "
                       "(SELECT COUNT(*) FROM cobros cb WHERE cb.bdcred = al.bdcred AND cb.bdcome IN ('CRA', 'C')) "
                       "AS pagadas "
                       "FROM alumnos al "
                       "LEFT JOIN academia a ON a.bdcred = al.bdcred "
                       "LEFT JOIN ciudades ci ON ci.bdno = al.bdciud "
                       "LEFT JOIN carreras ca ON ca.bdno = a.bdcarr "
                       "LEFT JOIN personal pe ON pe.bdno = a.bdpcom "
                       "LEFT JOIN horarios h ON h.bdno = a.bdhcom "
                       "WHERE al.bdcred = ?"),
        {cred});
    if (r.empty()) return std::nullopt;
    AlumnoJustificacion a;
    a.credencial = r.text(QStringLiteral("bdcred")).trimmed();
    a.nombre = r.text(QStringLiteral("bdapat")) + QLatin1Char(' ') + r.text(QStringLiteral("bdamat")) + QLatin1Char(' ') +
               r.text(QStringLiteral("bdnomb"));
    a.conAcademia = !r.isNull(QStringLiteral("acad"));
    a.plantel = int(r.toInt(QStringLiteral("bdplan")));
    a.scom = int(r.toInt(QStringLiteral("bdscom")));
    a.sing = int(r.toInt(QStringLiteral("bdsing")));
    a.colegiatura = r.money(QStringLiteral("bdcole"));
    a.hvac = r.text(QStringLiteral("bdhvac")).trimmed().toUpper();
    a.horario = r.text(QStringLiteral("horario"));
    a.carrera = r.text(QStringLiteral("carrera"));
    a.profesor = r.text(QStringLiteral("profesor"));
    a.domicilio = r.text(QStringLiteral("bddomi"));
    a.ciudad = r.text(QStringLiteral("ciudad"));
    a.telefono = r.text(QStringLiteral("bdtele"));
    a.abonoPendiente = r.toInt(QStringLiteral("abonos")) > 0;
    a.semanasPagadas = int(r.toInt(QStringLiteral("pagadas")));

    // Registered weeks, the latest first; a week with several rows counts once.
    const db::Recordset w = c.query(QStringLiteral("SELECT bdavig, bdspag, MAX(bdfcob) AS bdfcob FROM cobros "
                                                   "WHERE bdcred = ? AND bdcome NOT IN ('CANCEL', 'CANCCPCI') "
                                                   "GROUP BY bdavig, bdspag ORDER BY bdavig DESC, bdspag DESC"),
                                    {cred});
    db::Recordset x = w;
    for (x.moveFirst(); !x.eof(); x.moveNext())
        a.registradas.push_back({int(x.toInt(QStringLiteral("bdspag"))), int(x.toInt(QStringLiteral("bdavig"))),
                                 QString(), x.date(QStringLiteral("bdfcob"))});
    return a;
}

SituacionJustificacion CalcularSituacionJustificacion(db::Connection& c, Calendarios& calendarios,
                                                      const AlumnoJustificacion& a, int anio, int semana) {
    SituacionJustificacion out;
    const db::Recordset lv =
        c.query(QStringLiteral("SELECT bdapar, bdanov FROM vacLV WHERE bdanov = ?"), {anio});
    if (lv.empty()) {
        out.error = QStringLiteral("No existe la configuración de vacaciones (vacLV) del año %1; no se puede "
                                   "calcular el adeudo del alumno.")
                        .arg(anio);
        return out;
    }
    const int semanaApar = lv.value(0, 0).toInt();
    const ReglasSituacion reglas = ReglasSituacion::justificacion();

    EntradaSituacion e;
    e.anio = anio;
    e.periodo = semana;
    e.idStatus = 2;
    e.totalSPag = a.semanasPagadas;
    e.pagadas = a.registradas;
    e.reglas = reglas;
    e.numSemVac = 2;
    e.ultimoPeriodo = [&](int y) { return calendarios.ultimo(c, y, false); };
    e.conVacaciones = !(semana >= 2 && semana < semanaApar);
    if (e.conVacaciones) {
        const int anioConfig = anioVacaciones(anio, semana, reglas);
        const QString tabla = server::vacationTable(a.hvac);
        if (!tabla.isEmpty()) {
            const db::Recordset v = c.query(
                QStringLiteral("SELECT bdanov, bd1vac, bd2vac FROM %1 WHERE bdanov = ?").arg(tabla), {anioConfig});
            if (!v.empty() && !v.value(0, 1).isNull() && !v.value(0, 2).isNull()) {
                const int s1 = v.value(0, 1).toInt();
                const int s2 = v.value(0, 2).toInt();
                e.vacaciones = SemanasVacaciones{s1, s2};
                e.vac1Adeudada = !semanaEnLista(a.registradas, anioDeVacacion(s1, anioConfig), s1);
                e.vac2Adeudada = !semanaEnLista(a.registradas, anioDeVacacion(s2, anioConfig), s2);
            }
        }
    }
    out.conVacaciones = e.conVacaciones;
    out.s = CalcularSituacion(e);
    out.error = out.s.error;
    return out;
}

QString GrabarJustificacion(db::Connection& c, const Justificacion& j) {
    const QString cred = clave(j.credencial);
    db::Transaction tx(c);
    // What the lookup let through must still hold now that the rows go in.
    const db::Recordset estado =
        c.query(QStringLiteral("SELECT bdscom, bdsing FROM academia WHERE bdcred = ?") + c.forUpdate(), {cred});
    if (estado.empty()) {
        tx.rollback();
        return QStringLiteral("El alumno ya no tiene datos académicos; no se grabó ningún registro.");
    }
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM v_ExistenAbonosPendientes WHERE bdcred = ?"), {cred}).toInt() > 0) {
        tx.rollback();
        return QStringLiteral("El Alumno cuenta con ABONO pendiente, No se realizará la justificación");
    }
    if (EgresadoOBaja(estado.value(0, 0).toInt(), estado.value(0, 1).toInt())) {
        tx.rollback();
        return QStringLiteral("El alumno Egresó o está dado de Baja Difinitiva, Verifica su Reingreso");
    }
    if (!j.semanas.isEmpty()) {
        QStringList marcas;
        QVariantList valores;
        for (const SemanaEscrita& w : j.semanas) {
            marcas << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            valores << codigo::JUSTIF << j.fecha << j.hora << j.turno << j.importe.decimal() << j.usuario << w.semana
                    << cred << w.anio << j.descripcion << j.plantel;
        }
        c.exec(QStringLiteral("INSERT INTO cobros (bdcome, bdfcob, bdhcob, bdturn, bdimpc, bdusua, bdspag, bdcred, "
                              "bdavig, bddesc, bdplan) VALUES ") +
                   marcas.join(QStringLiteral(", ")),
               valores);
    }
    c.exec(QStringLiteral("UPDATE academia SET bdscom = 2, bdsing = 2 WHERE bdcred = ?"), {cred});
    tx.commit();
    return {};
}

}  // namespace kelba::tuition
