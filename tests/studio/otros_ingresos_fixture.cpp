/*
 * Gives the other-income tests a seeded database and session. SetUp runs the operator fixture,
 * registers status 2 as 'ALTA', adds campuses 1–3 and makes the session a cashier's on kHoy at
 * kHora, week 11, workstation CAJA-01. The row helpers insert straight into the tables, while
 * movimiento builds a movement stamped with user 27 and that workstation, hour and week, which
 * grabar saves through studio::GrabarOtroIngreso inside test::grabar. ultimoFolio reads back the
 * campus counter that those saves advance.
 */
#include "otros_ingresos_fixture.h"

#include "core/money.h"
#include "session/dataaccess.h"
#include "support/grabar.h"

namespace kelba::test {

void OtrosIngresosBase::SetUp() {
    OperadorBase::SetUp();
    // Nothing below can run without the base setup's connection, so a skipped or fatally failed
    // base stops here.
    if (IsSkipped() || HasFatalFailure()) return;
    // The status that alumno's academia rows point at through bdscom = 2.
    conn().exec(QStringLiteral("INSERT INTO estatus (bdno, bdstat) VALUES (2, 'ALTA')"));
    campus(1, QStringLiteral("GUADALAJARA"));
    campus(2, QStringLiteral("ZAPOPAN"));
    campus(3, QStringLiteral("TONALA"));
    Sesion& s = sesion();
    s.intPuesto = rol::kCajero;  // a cashier
    s.strNombreUsuario = QStringLiteral("MARTA CAJERA");
    s.datFechaActual = kHoy;
    s.datHoraActual = kHora;
    s.intSemanaActual = 11;
    s.strPCLocal = QStringLiteral("CAJA-01");
}

void OtrosIngresosBase::campus(int plantel, const QString& ciudad, bool activo, bool libre) {
    // activo and libre are stored as 1/0. The receipt lines are fixed, so campuses differ only by
    // number and city.
    conn().exec(QStringLiteral("INSERT INTO razon (bdplan, ln01, ln02, ln03, ln13, ln17, bdciud, libre, bdActivo) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {plantel, QStringLiteral("INSTITUTO VELMORA"), QStringLiteral("PLANTEL ") + ciudad,
                 QStringLiteral("AV. JUAREZ 120"), QStringLiteral("GRACIAS POR SU PAGO"), QStringLiteral("Atendio: "),
                 ciudad, libre ? 1 : 0, activo ? 1 : 0});
}

void OtrosIngresosBase::alumno(const QString& cred, const QString& nombre, const QString& apat, const QString& amat,
                               int plantel, qint64 coleCentavos, int semana, int anio, const QDate& fcob) {
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES (?, ?, ?, ?)"),
                {cred, nombre, apat, amat});
    // Tuition is stored as a decimal from centavos: the default 50000 becomes 500.00.
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdcole, bdscom) VALUES (?, ?, ?, 2)"),
                {cred, plantel, Money::centavos(coleCentavos).decimal()});
    // With the default semana 0 no tuition row is written, so a lookup finds week 0 and a null
    // date.
    if (semana > 0)
        fixture().exec(QStringLiteral("INSERT INTO cobros (bdcred, bdspag, bdavig, bdfcob) VALUES (?, ?, ?, ?)"),
                       {cred, semana, anio, fcob});
}

void OtrosIngresosBase::lineaEstudio(int plantel, qint64 folio, const QString& concepto, qint64 importeCentavos) {
    // Written directly, bypassing the save, so the folios counter does not move and the folio may
    // repeat one a charge holds.
    fixture().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, FechaCobro, Credencial, Importe, DescripcionTexto, "
                                  "PlantelId, NombreLibre, Tipo) VALUES (?, ?, 'N/A', ?, ?, ?, 'MOSTRADOR', 1)"),
                   {folio, kHoy, Money::centavos(importeCentavos).decimal(), concepto, plantel});
}

void OtrosIngresosBase::justificacion(int plantel, const QString& cred, const QString& concepto) {
    // A justification carries Estatus 'JUSTI', amount 0 and the concept in both description
    // columns.
    fixture().exec(QStringLiteral("INSERT INTO OtrosIngresos (Estatus, pagocubierto, Folio, FechaCobro, Credencial, "
                                  "Importe, DescripcionTexto, PlantelId, Descripcion, TipoMovimiento) "
                                  "VALUES ('JUSTI', 1, 0, ?, ?, 0, ?, ?, ?, 2)"),
                   {kHoy, cred, concepto, plantel, concepto});
}

studio::MovimientoOtroIngreso OtrosIngresosBase::movimiento(int plantel, const QString& cred, qint64 centavos,
                                                           const QString& concepto, bool deposito) {
    studio::MovimientoOtroIngreso m;
    // The station's campus starts equal to the movement's. Tests change either one to reach the
    // campus rules.
    m.estacion = {.usuario = 27, .plantel = plantel, .pc = QStringLiteral("CAJA-01"), .hora = kHora, .semana = 11};
    m.fecha = kHoy;
    m.credencial = cred;
    m.importe = Money::centavos(centavos);
    m.descripcion = concepto;
    m.turno = 1;
    m.plantel = plantel;
    m.deposito = deposito;
    return m;
}

studio::OtroIngresoGrabado OtrosIngresosBase::grabar(const studio::MovimientoOtroIngreso& m) { return grabar(conn(), m); }

studio::OtroIngresoGrabado OtrosIngresosBase::grabar(db::Connection& c, const studio::MovimientoOtroIngreso& m) {
    return test::grabar(c, [&](db::SaveTx& t) { return studio::GrabarOtroIngreso(t, m); });
}

qint64 OtrosIngresosBase::ultimoFolio(int plantel) {
    // COALESCE turns a NULL counter into 0. A campus with no folios row gives an empty value,
    // which also reads as 0.
    return conn()
        .scalar(QStringLiteral("SELECT COALESCE(FolioOtrosIngresos, 0) FROM folios WHERE bdplan = ?"), {plantel})
        .toLongLong();
}

}  // namespace kelba::test
