/*
 * Maps each grouping and role to a view name and a procedure name by plain concatenation, lists
 * the annual starts, and builds an export step. That step runs the role's procedure in its own
 * committed transaction, then reads the view's rows for one start. Both procedures are registered
 * with empty bodies so the by-name call finds them.
 */
#include "groups/presentados_anuales.h"

#include "server/procedimientos.h"

namespace kelba::groups {

namespace {

QString consulta(AgrupacionAnual g, RolAnual r) {
    // The table name comes only from VistaAnual; the start is bound as a parameter to the quoted
    // "Inicio" column.
    return QStringLiteral("SELECT * FROM %1 WHERE \"Inicio\" = ?").arg(VistaAnual(g, r));
}

const QList<AgrupacionAnual> kAgrupaciones{AgrupacionAnual::XCarreraYPlantel, AgrupacionAnual::TresCarreras,
                                           AgrupacionAnual::TresCarrerasYPlantel};

}  // namespace

QString PalabraAgrupacion(AgrupacionAnual g) {
    switch (g) {
    case AgrupacionAnual::XCarreraYPlantel: return QStringLiteral("xcarrerayplantel");
    case AgrupacionAnual::TresCarreras: return QStringLiteral("3carreras");
    case AgrupacionAnual::TresCarrerasYPlantel: return QStringLiteral("3carrerasyplantel");
    }
    return {};
}

QString PalabraRol(RolAnual r) { return r == RolAnual::Coordinador ? QStringLiteral("Coordinador") : QString(); }

QString VistaAnual(AgrupacionAnual g, RolAnual r) {
    // For example TresCarreras with Coordinador gives "v_Presentados3carrerasCoordinador"; with
    // Asesor the role word is empty, giving "v_Presentados3carreras".
    return QStringLiteral("v_Presentados") + PalabraAgrupacion(g) + PalabraRol(r);
}

QString ProcedimientoAnual(RolAnual r) { return QStringLiteral("SP_RPANUAL") + PalabraRol(r); }

QStringList IniciosAnuales(db::Connection& c) {
    db::Recordset r = c.query(QStringLiteral("SELECT bdnini FROM iniciosanuales ORDER BY idno DESC"));
    QStringList out;
    for (r.moveFirst(); !r.eof(); r.moveNext()) out << r.text(QStringLiteral("bdnini")).trimmed();
    return out;
}

PasoExportXL PasoExportacionAnual(AgrupacionAnual g, RolAnual r, const QString& inicio) {
    PasoExportXL p;
    p.abreConexion = true;
    // r is captured by value, so the step can run after this call returns; the procedure's
    // transaction commits before the view is read.
    p.preparar = [r](db::Connection& c) {
        server::Parametros ninguno;
        db::Transaction t(c);
        server::ejecutarProcedimiento(c, ProcedimientoAnual(r), ninguno);
        t.commit();
    };
    p.consulta = consulta(g, r);
    p.valores = {inicio};
    p.palabras = PalabraAgrupacion(g) + PalabraRol(r);
    return p;
}

void RegistrarProcedimientosAnuales() {
    // Both names get a body that does nothing.
    for (RolAnual r : {RolAnual::Asesor, RolAnual::Coordinador})
        server::registrarProcedimiento(ProcedimientoAnual(r), [](db::Connection&, server::Parametros&) {});
}

QStringList SentenciasPresentadosAnuales() {
    QStringList out;
    for (AgrupacionAnual g : kAgrupaciones)
        for (RolAnual r : {RolAnual::Asesor, RolAnual::Coordinador}) out << consulta(g, r);
    return out;
}

}  // namespace kelba::groups
