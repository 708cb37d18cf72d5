#include "studio/otros_ingresos.h"

#include "core/money.h"
#include "server/folios.h"

namespace kelba::studio {

qint64 GrabarOtroIngreso(db::Connection& c, const MovimientoOtroIngreso& m) {
    db::Transaction tx(c);
    // The counter, the row under the folio just taken (read back inside the
    // transaction) and the commit go as one flight.
    const db::Statement folio = server::sentenciaSiguienteFolio(c, m.plantel, kColumnaFolioOtrosIngresos);
    QString sql = QStringLiteral(
        "INSERT INTO OtrosIngresos (Folio, FechaCobro, HoraCobro, SemanaCobro, Credencial, Importe, UsuarioCobro, "
        "PCCobro, DescripcionTexto, TurnoCobro, PlantelId, NombreLibre, DireccionLibre, TelefonoLibre, RFCLibre, "
        "CiudadyEstadoLibre");
    QVariantList v{m.plantel,
                   m.fecha,
                   m.hora.toString(QStringLiteral("HH:mm:ss")),
                   m.semana,
                   m.credencial.trimmed(),
                   m.importe.decimal(),
                   m.usuario,
                   m.pc,
                   m.descripcion,
                   m.turno,
                   m.plantel,
                   m.nombre,
                   m.direccion,
                   m.telefono,
                   m.rfc,
                   m.ciudad};
    const QString valores = server::folioEnTransaccion(kColumnaFolioOtrosIngresos) +
                            QStringLiteral(",?,?,?,?,?,?,?,?,?,?,?,?,?,?,?");
    if (m.deposito) {
        sql += QStringLiteral(", TipoMovimiento) VALUES (%1,?)").arg(valores);
        v << 1;
    } else {
        sql += QStringLiteral(") VALUES (%1)").arg(valores);
    }
    const auto r = tx.commitWith({folio, {sql, v}});
    return server::folioTomado(r[0]);
}

std::optional<AlumnoOtrosIngresos> BuscarAlumnoOtrosIngresos(db::Connection& c, const QString& credencial) {
    // The latest tuition row (year, then week) gives the last week paid; a
    // student without tuition rows still comes back, with week 0.
    const db::Recordset r = c.query(
        QStringLiteral(
            "SELECT a.bdcred, COALESCE(a.bdnomb,'') || ' ' || COALESCE(a.bdapat,'') || ' ' || COALESCE(a.bdamat,'') "
            "AS nombreAlumno, COALESCE(c.bdcole,0) AS bdcole, COALESCE(u.bdspag,0) AS spag, u.bdfcob AS bdfcob, "
            "COALESCE(e.bdstat,'') AS bdstat, c.bdplan AS bdplan "
            "FROM alumnos a INNER JOIN academia c ON a.bdcred = c.bdcred "
            "INNER JOIN estatus e ON c.bdscom = e.bdno "
            "LEFT OUTER JOIN cobros u ON a.bdcred = u.bdcred "
            "WHERE a.bdcred = ? ORDER BY u.bdavig DESC NULLS LAST, u.bdspag DESC NULLS LAST LIMIT 1"),
        {credencial.trimmed().toUpper()});  // credentials are kept in capitals
    if (r.empty()) return std::nullopt;
    AlumnoOtrosIngresos a;
    a.bdcred = r.text(QStringLiteral("bdcred")).trimmed();
    a.nombreAlumno = r.text(QStringLiteral("nombreAlumno"));
    a.bdstat = r.text(QStringLiteral("bdstat"));
    a.bdcole = r.money(QStringLiteral("bdcole"));
    a.spag = r.toInt(QStringLiteral("spag"));
    a.bdfcob = r.field(QStringLiteral("bdfcob"));
    a.fechaCobro = r.date(QStringLiteral("bdfcob"));
    a.bdplan = static_cast<qint32>(r.toInt(QStringLiteral("bdplan")));
    return a;
}

// Column names are quoted so that they come back as written on every
// backend (PostgreSQL folds unquoted names to lower case): the grids show them
// as headings.
db::Recordset HistorialOtrosIngresos(db::Connection& c, const QString& credencial) {
    return c.query(QStringLiteral("SELECT Folio AS \"Folio\", FechaCobro AS \"FechaCobro\", Importe AS \"Importe\", "
                                  "SemanaCobro AS \"SemanaCobro\", DescripcionTexto AS \"DescripcionTexto\", "
                                  "UsuarioCobro AS \"UsuarioCobro\" FROM OtrosIngresos WHERE Credencial = ? ORDER BY id"),
                   {credencial.trimmed().toUpper()});
}

std::optional<CargoOtroIngreso> CargarFolioOtroIngreso(db::Connection& c, qint32 plantel, qint64 folio) {
    const db::Recordset r = c.query(
        QStringLiteral("SELECT Folio, Credencial, Importe, DescripcionTexto, Estatus, NombreLibre, DireccionLibre, "
                       "TelefonoLibre, RFCLibre, CiudadyEstadoLibre, FechaCobro FROM v_OtrosIngresosLoadFolio "
                       "WHERE COALESCE(TipoMovimiento,0) = 0 AND PlantelId = ? AND Folio = ?"),
        {plantel, folio});
    if (r.empty()) return std::nullopt;
    CargoOtroIngreso g;
    g.folio = r.toInt(QStringLiteral("Folio"));
    g.credencial = r.text(QStringLiteral("Credencial"));
    g.importe = r.money(QStringLiteral("Importe"));
    g.descripcion = r.text(QStringLiteral("DescripcionTexto"));
    g.estatus = r.text(QStringLiteral("Estatus"));
    g.nombre = r.text(QStringLiteral("NombreLibre"));
    g.direccion = r.text(QStringLiteral("DireccionLibre"));
    g.telefono = r.text(QStringLiteral("TelefonoLibre"));
    g.rfc = r.text(QStringLiteral("RFCLibre"));
    g.ciudad = r.text(QStringLiteral("CiudadyEstadoLibre"));
    g.fecha = r.date(QStringLiteral("FechaCobro"));
    return g;
}

db::Recordset DepositosDePlantel(db::Connection& c, qint32 plantel) {
    return c.query(QStringLiteral("SELECT Folio AS \"Folio\", FechaCobro AS \"FechaDeposito\", Importe AS \"Importe\", "
                                  "DescripcionTexto AS \"DescripcionTexto\" FROM OtrosIngresos "
                                  "WHERE COALESCE(TipoMovimiento,0) = 1 AND PlantelId = ? ORDER BY id"),
                   {plantel});
}

}  // namespace kelba::studio
