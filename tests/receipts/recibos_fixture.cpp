#include "recibos_fixture.h"

#include "server/schema.h"
#include "session/dataaccess.h"

namespace kelba::test {

void RecibosBase::SetUp() {
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    conn().execScript(QStringLiteral(
        "INSERT INTO estatus (bdno, bdstat) VALUES (2, 'ALTA');"
        "INSERT INTO estatus (bdno, bdstat) VALUES (4, 'BAJA DEFINITIVA');"
        "INSERT INTO ciudades (bdno, bdciud) VALUES (14, 'GUADALAJARA');"
        "INSERT INTO folios (bdplan) VALUES (1);"
        "INSERT INTO iva (id, bdiva) VALUES (1, 16)"));
    for (int plantel : {1, 2})
        conn().exec(QStringLiteral("INSERT INTO razon (bdplan, ln01, ln02, ln03, ln11, ln12, ln13, ln17, bdciud) "
                                   "VALUES (?, 'INSTITUTO VELMORA', ?, 'AV. JUAREZ 120', 'REGIMEN GENERAL', "
                                   "'R.F.C. IVE-010101-AB1', 'GRACIAS POR SU PAGO', 'Atendio: ', 'GDL')"),
                    {plantel, QStringLiteral("PLANTEL %1").arg(plantel)});
    server::createCalendarTables(conn(), 2021);
    // Weeks of 2021: week n starts on Monday 4 January + 7(n - 1).
    for (int n = 1; n <= 52; ++n) {
        const QDate ini = QDate(2021, 1, 4).addDays(7 * (n - 1));
        conn().exec(QStringLiteral("INSERT INTO calendario2021 (bdsema, bdfini, bdffin) VALUES (?, ?, ?)"),
                    {n, ini, ini.addDays(6)});
    }
    Sesion& s = sesion();
    s.intPlantel = 1;
    s.lngUsuario = 27;
    s.intPuesto = 900;
    s.strNombreUsuario = QStringLiteral("ADMINISTRADOR DEMO");
    s.datFechaActual = kHoy;
    s.datHoraActual = kHora;
    s.strPCLocal = QStringLiteral("CAJA-01");
}

db::Connection& RecibosBase::conn() {
    if (!DbTest::conn().isOpen()) AbrirConexion();
    return DbTest::conn();
}

void RecibosBase::alumno(const QString& cred, int plantel, const QDate& alta, const QVariant& inscrip,
                         const QVariant& cole) {
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat, bddomi, bdtuto, bdtele, bdciud) "
                               "VALUES (?, 'ANA', 'RUIZ', 'SOTO', 'AV. VALLARTA 10', 'LUZ SOTO', '33-1111-2222', 14)"),
                {cred});
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdscom, bdStatBeza, bdfalt, bdInscrip, bdcole, "
                               "bdgere) VALUES (?, ?, 2, 2, ?, ?, ?, 'ESCUELA')"),
                {cred, plantel, alta, inscrip, cole});
}

void RecibosBase::cobro(const Fila& f) {
    conn().exec(QStringLiteral("INSERT INTO cobros (bdfoli, bdtipo, bdcred, bdplan, bdcome, bdfcob, bdhcob, bdturn, "
                               "bdimpc, bdusua, bdspag, bdavig, bdfact, bddesc) "
                               "VALUES (?, ?, ?, ?, ?, ?, '09:00:00', 0, ?, 27, ?, ?, ?, ?)"),
                {f.folio, f.tipo, f.cred, f.plantel, f.come, f.fecha, Money::pesos(f.pesos).decimal(), f.semana, f.anio,
                 f.fact, f.desc});
}

void RecibosBase::otroIngreso(int plantel, qint64 folio, const QString& cred, qint64 pesos, const QTime& hora,
                              const QVariant& tipo, const QString& estatus) {
    conn().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, FechaCobro, HoraCobro, SemanaCobro, Credencial, "
                               "Importe, UsuarioCobro, PCCobro, DescripcionTexto, TurnoCobro, PlantelId, Estatus, Tipo) "
                               "VALUES (?, ?, ?, 11, ?, ?, 27, 'CAJA-01', 'CONSTANCIA', 0, ?, ?, ?)"),
                {folio, kHoy, hora.toString(QStringLiteral("HH:mm:ss")), cred, Money::pesos(pesos).decimal(), plantel,
                 estatus, tipo});
}

void RecibosBase::primerPago(const QString& cred, int plantel, int pagado) {
    conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar, bolPagado) VALUES (?, ?, 850, ?)"),
                {cred, plantel, pagado});
}

int RecibosBase::contar(const QString& tabla, const QString& where, const QVariantList& v) {
    return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, where), v).toInt();
}

QString RecibosBase::come(qint64 folio, const QString& cred) {
    return conn()
        .scalar(QStringLiteral("SELECT MIN(bdcome) FROM cobros WHERE bdfoli = ? AND bdcred = ?"), {folio, cred})
        .toString();
}

}  // namespace kelba::test
