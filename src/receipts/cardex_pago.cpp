/*
 * Reads what a student's payment card shows besides its report rows. LeerDatosCardex gets the
 * student, his enrolment, career, statuses, plan and city in one query. It turns the career and
 * programme number into a card kind through ProgramaDeCardex, and the enrolment date into a school
 * week through SemanaDeFecha. LeerPagosCardex sends two reads in one batch: counts over the
 * student's cobros rows, and the first-payment balance, which can add one paid week. Every
 * function here only reads.
 */
#include "receipts/cardex_pago.h"

#include "server/schema.h"
#include "students/alumno.h"
#include "students/programa_alumno.h"
#include "tuition/primer_pago.h"

namespace kelba::receipts {

std::optional<DatosCardex> LeerDatosCardex(db::Connection& c, const QString& credencial) {
    // His programme and its status by the one rule; his campus's fourth programme.
    static const QString kDatos =
        QStringLiteral("SELECT a.bdapat, a.bdamat, a.bdnomb, a.bddomi, a.bdtuto, a.bdtele, ci.bdciud AS ciudad, "
                       "e.bdstat AS estatus, eb.bdstat AS estatusBelleza, ac.bdfalt, ca.bdno AS carrera, "
                       "ca.bdcarr AS nombreCarrera, %1 AS programa, r.CarreraVar, ac.bdcred AS credAcademia "
                       "FROM alumnos a "
                       "LEFT JOIN academia ac ON ac.bdcred = a.bdcred "
                       "LEFT JOIN carreras ca ON ca.bdno = ac.bdcarr "
                       "LEFT JOIN estatus e ON e.bdno = %2 "
                       "LEFT JOIN estatus eb ON eb.bdno = ac.bdStatBeza "
                       "LEFT JOIN razon r ON r.bdplan = ac.bdplan "
                       "LEFT JOIN ciudades ci ON ci.bdno = a.bdciud WHERE a.bdcred = ?")
            .arg(students::sqlProgramaDelAlumno(QStringLiteral("ac")),
                 students::sqlColumnaDelPrograma(&students::ColumnasPrograma::estatus, QStringLiteral("ac")));
    // The credential is trimmed before binding. No alumnos row gives an empty recordset and so
    // nullopt; a missing enrolment row does not.
    const db::Recordset r = c.query(kDatos, {credencial.trimmed()});
    if (r.empty()) return std::nullopt;
    DatosCardex d;
    // The academia join is a LEFT JOIN, so without an enrolment row credAcademia comes back null
    // while the student's own columns still fill in.
    d.conAcademia = !r.isNull(QStringLiteral("credAcademia"));
    d.nombre = students::NombreCompleto(students::AlumnoDeFila(r));
    d.dom = r.text(QStringLiteral("bddomi"));
    d.tut = r.text(QStringLiteral("bdtuto"));
    d.tel = r.text(QStringLiteral("bdtele"));
    d.sta = r.text(QStringLiteral("estatus"));
    d.staBelleza = r.text(QStringLiteral("estatusBelleza"));
    // A null career (no enrolment row, or a career number absent from carreras) yields Desconocido
    // before the programme number is looked at.
    d.programa = ProgramaDeCardex(r.field(QStringLiteral("carrera")), int(r.toInt(QStringLiteral("programa"))));
    const QString cuarto = r.text(QStringLiteral("CarreraVar")).trimmed();
    // The plan's CarreraVar wins when it is not blank; otherwise the career's name is used. Either
    // one is upper-cased, so a blank CarreraVar with career "computación" gives "COMPUTACIÓN".
    d.nombrePrograma = (cuarto.isEmpty() ? r.text(QStringLiteral("nombreCarrera")).trimmed() : cuarto).toUpper();
    d.ciu = r.text(QStringLiteral("ciudad"));
    d.fechaAlta = r.date(QStringLiteral("bdfalt"));
    // Without an enrolment row fechaAlta is null, and SemanaDeFecha returns 0 for it.
    d.si = SemanaDeFecha(c, d.fechaAlta);
    return d;
}

ProgramaCardex ProgramaDeCardex(const QVariant& carrera, int programa) {
    if (carrera.isNull()) return ProgramaCardex::Desconocido;
    switch (students::ProgramaDeNumero(programa)) {
    case students::Programa::Belleza: return ProgramaCardex::Belleza;
    case students::Programa::Cuarto: return ProgramaCardex::Cuarto;
    case students::Programa::Ingles: return ProgramaCardex::Ingles;
    // Computacion leaves the switch and takes the return below.
    case students::Programa::Computacion: break;
    }
    return ProgramaCardex::Computacion;
}

int SemanaDeFecha(db::Connection& c, const QDate& fecha) {
    if (!fecha.isValid()) return 0;
    // The year's calendar, then the next one (its first week may start in
    // December); never further.
    QStringList tablas;
    // Only the date's year and the next are tried, and a year whose calendarTable name is empty is
    // skipped. A late-December date that its own year's calendar lacks is then found in the next
    // year's.
    for (int anio = fecha.year(); anio <= fecha.year() + 1; ++anio)
        if (!server::calendarTable(anio).isEmpty()) tablas << server::calendarTable(anio);
    // One call tells which calendar tables exist, so a missing table is skipped rather than
    // failing its query.
    const QStringList existen = c.existingTables(tablas);
    for (const QString& tabla : tablas) {
        if (!existen.contains(tabla, Qt::CaseInsensitive)) continue;
        // The table name can't be bound, so it is inserted with arg. ORDER BY bdsema takes the
        // lowest week when several ranges hold the date.
        const db::Recordset r =
            c.query(QStringLiteral("SELECT bdsema FROM %1 WHERE bdfini <= ? AND bdffin >= ? ORDER BY bdsema").arg(tabla),
                    {fecha, fecha});
        // The first table holding the date wins, so the date's own year is preferred over the
        // next.
        if (!r.empty()) return int(r.toInt(QStringLiteral("bdsema")));
    }
    return 0;
}

PagosCardex LeerPagosCardex(db::Connection& c, const QString& credencial) {
    const QString cred = credencial.trimmed();
    // Both reads go out together. The first binds the credential twice, for the subquery and the
    // outer WHERE. COALESCE turns the sums into 0 when the student has no rows, and usr is null,
    // read as 0, when every row is cancelled.
    const QList<db::StatementResult> leidos = c.batch(
        {{QStringLiteral("SELECT (SELECT u.bdspag FROM cobros u WHERE u.bdcred = ? AND u.bdcome NOT IN ('CANCEL', "
                         "'CANCCPCI') ORDER BY u.bdavig DESC, u.bdspag DESC LIMIT 1) AS usr, "
                         "COALESCE(SUM(CASE WHEN bdcome IN ('CRA', 'C') THEN 1 ELSE 0 END), 0) AS sp, "
                         "COALESCE(SUM(CASE WHEN bdcome = 'JUSTIF' THEN 1 ELSE 0 END), 0) AS sj "
                         "FROM cobros WHERE bdcred = ?"),
          {cred, cred}},
         tuition::SentenciaSaldoPrimerPago(cred)});
    const db::Recordset& r = leidos.value(0).rows;
    PagosCardex p;
    p.usr = int(r.toInt(QStringLiteral("usr")));
    p.sp = int(r.toInt(QStringLiteral("sp")));
    p.sj = int(r.toInt(QStringLiteral("sj")));
    // Nothing paid toward it is no first payment made, whatever it owes.
    const std::optional<tuition::SaldoPrimerPago> primerPago = tuition::SaldoDe(leidos.value(1).rows);
    // Only a first payment with something paid and nothing owed counts. A balance with cubierto 0
    // and adeudo 0 adds nothing to sp.
    if (primerPago && primerPago->cubierto > Money() && primerPago->adeudo() <= Money()) ++p.sp;
    return p;
}

}  // namespace kelba::receipts
