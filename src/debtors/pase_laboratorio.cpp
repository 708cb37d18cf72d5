/*
 * Reads what the laboratory pass needs and draws it. LeerAlumnoPase sends the name query and a
 * count of the week's tuition rows as one batch. DibujarPaseLaboratorio writes five fixed lines to
 * a printer set to character-cell scaling. The dialog calls them in that order and draws only when
 * the read reports a student who is up to date.
 */
#include "debtors/pase_laboratorio.h"

#include "core/formato.h"
#include "students/alumno.h"

namespace kelba::debtors {

AlumnoPase LeerAlumnoPase(db::Connection& c, const QString& cred, int anio, int semana) {
    const QList<db::StatementResult> r = c.batch({
        students::SentenciaNombreAlumno(cred),
        // A cancelled row earns no pass.
        {QStringLiteral("SELECT COUNT(*) FROM cobros WHERE bdavig = ? AND bdspag = ? AND bdcred = ? AND "
                        "(bdcome IS NULL OR bdcome NOT IN ('CANCEL', 'CANCCPCI'))"),
         {anio, semana, cred}},
    });
    AlumnoPase a;
    // An empty first result means no such student: existe and alCorriente stay false and the name
    // stays empty.
    if (r.at(0).rows.empty()) return a;
    a.existe = true;
    a.nombre = students::NombreCompleto(students::AlumnoDeFila(r.at(0).rows), students::OrdenNombre::ApellidosNombre,
                                        students::RecorteNombre::CadaNombre);
    // Any count above zero marks the student as up to date. An empty result gives an invalid
    // variant, whose toInt is 0, so it reads as not up to date.
    a.alCorriente = r.at(1).rows.rows().value(0).value(0).toInt() > 0;
    return a;
}

void DibujarPaseLaboratorio(print::Printer& p, const QString& cred, const QString& nombre, const QDate& fecha,
                            int semana) {
    p.setDocumentName(QStringLiteral("pase de laboratorio %1").arg(cred.trimmed()));
    p.setFontName(QStringLiteral("Courier10 BT Bold"));
    p.setFontSize(8);
    p.setPrintQuality(print::kQualityHigh);
    p.setScaleMode(print::ScaleMode::Characters);
    const QStringList lineas{
        QStringLiteral("ZORV COMPUTACIÓN E INGLES"),
        QStringLiteral("CRED: ") + cred,
        QStringLiteral("NOMB: ") + nombre,
        QStringLiteral("FECHA: ") + formatoFecha(fecha, QStringLiteral("dd/mm/yy")) + QStringLiteral("  SEM:") +
            QString::number(semana),
        QStringLiteral("PASE PARA LABORATORIO"),
    };
    // Lines start in column 0 and step 0.9 character rows apart, so the five lines sit at 0, 0.9,
    // 1.8, 2.7 and 3.6.
    for (int i = 0; i < lineas.size(); ++i) p.printAt(0, 0.9 * i, lineas.at(i));
}

}  // namespace kelba::debtors
