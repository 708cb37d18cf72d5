/*
 * Builds the receipt tests' database and session on top of the operator fixture, then offers
 * writers that put students, tuition charges, other-income and first-payment rows into it. SetUp
 * seeds the lookup rows that later rows point at: statuses 2 and 4, city 14, a folio row for
 * campus 1, a 16 % tax rate, receipt lines for campuses 1 and 2, and the 52 weeks of 2021. It then
 * fills the session fields that the windows read. Every helper goes through conn(), so it may only
 * run after SetUp has prepared that database.
 */
#include "recibos_fixture.h"

#include "session/dataaccess.h"
#include "support/escuela.h"

namespace kelba::test {

// The base SetUp runs first. If it skipped or failed, this returns before any insert, so nothing
// is written to a database that was never set up.
void RecibosBase::SetUp() {
    OperadorBase::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Status 2 and city 14 are the values that alumno stores. The single iva row, 16, is the rate
    // the reprint tests split their totals by.
    conn().execScript(QStringLiteral(
        "INSERT INTO estatus (bdno, bdstat) VALUES (2, 'ALTA');"
        "INSERT INTO estatus (bdno, bdstat) VALUES (4, 'BAJA DEFINITIVA');"
        "INSERT INTO ciudades (bdno, bdciud) VALUES (14, 'GUADALAJARA');"
        "INSERT INTO folios (bdplan) VALUES (1);"
        "INSERT INTO iva (id, bdiva) VALUES (1, 16)"));
    // Both campuses get the same two footer lines, so a receipt of either campus prints them.
    for (int plantel : {1, 2})
        plantelConRecibo(conn(), plantel,
                         {{QStringLiteral("ln11"), QStringLiteral("REGIMEN GENERAL")},
                          {QStringLiteral("ln12"), QStringLiteral("R.F.C. IVE-010101-AB1")}});
    // Weeks of 2021: week n starts on Monday 4 January + 7(n - 1).
    semanas(conn(), 2021, QDate(2021, 1, 4), 52);
    // The operator name is the one printed after "Atendio:". kHoy and kHora are also the defaults
    // of the rows written below, so lookups by today's date find them.
    Sesion& s = sesion();
    s.strNombreUsuario = QStringLiteral("ADMINISTRADOR DEMO");
    s.datFechaActual = kHoy;
    s.datHoraActual = kHora;
    s.strPCLocal = QStringLiteral("CAJA-01");
}

// Checks on every call whether the connection is open. If it is not, it is opened again before the
// same connection object is handed back.
db::Connection& RecibosBase::conn() {
    if (!DbTest::conn().isOpen()) AbrirConexion();
    return DbTest::conn();
}

// Every student gets the same name, RUIZ SOTO ANA, so tests tell students apart only by
// credential.
void RecibosBase::alumno(const QString& cred, int plantel, const QDate& alta, const QVariant& inscrip,
                         const QVariant& cole) {
    test::alumno(conn(), {cred, plantel, QStringLiteral("ANA"), QStringLiteral("RUIZ"), QStringLiteral("SOTO"),
                          {{QStringLiteral("bddomi"), QStringLiteral("AV. VALLARTA 10")},
                           {QStringLiteral("bdtuto"), QStringLiteral("LUZ SOTO")},
                           {QStringLiteral("bdtele"), QStringLiteral("33-1111-2222")},
                           {QStringLiteral("bdciud"), 14}},
                          {{QStringLiteral("bdscom"), 2},
                           {QStringLiteral("bdStatBeza"), 2},
                           {QStringLiteral("bdfalt"), alta},
                           {QStringLiteral("bdInscrip"), inscrip},
                           {QStringLiteral("bdcole"), cole},
                           {QStringLiteral("bdgere"), QStringLiteral("ESCUELA")}}});
}

// The hour is fixed at 9:00 and the user at 27. The desc, serie and seriefinal fields go in as
// null when Fila leaves them unset.
void RecibosBase::cobro(const Fila& f) {
    test::cobro(conn(), {f.cred, f.anio, f.semana, f.come, Money::pesos(f.pesos), f.plantel, f.fecha, QTime(9, 0),
                         f.folio, f.tipo, 0,
                         {{QStringLiteral("bdusua"), 27}, {QStringLiteral("bdfact"), f.fact},
                          {QStringLiteral("bddesc"), f.desc}, {QStringLiteral("bdserie"), f.serie},
                          {QStringLiteral("bdseriefinal"), f.seriefinal}}});
}

// Writes through fixture() rather than conn(). Week 11, PC CAJA-01 and user 27 are fixed, and the
// amount is stored as the Money's decimal form.
void RecibosBase::otroIngreso(int plantel, qint64 folio, const QString& cred, qint64 pesos, const QTime& hora,
                              const QVariant& tipo, const QString& estatus) {
    fixture().exec(QStringLiteral("INSERT INTO OtrosIngresos (Folio, FechaCobro, HoraCobro, SemanaCobro, Credencial, "
                                  "Importe, UsuarioCobro, PCCobro, DescripcionTexto, TurnoCobro, PlantelId, Estatus, Tipo) "
                                  "VALUES (?, ?, ?, 11, ?, ?, 27, 'CAJA-01', 'CONSTANCIA', 0, ?, ?, ?)"),
                   {folio, kHoy, hora.toString(QStringLiteral("HH:mm:ss")), cred, Money::pesos(pesos).decimal(), plantel,
                 estatus, tipo});
}

// The amount to pay is always 850. Only the credential, the campus and the paid flag vary.
void RecibosBase::primerPago(const QString& cred, int plantel, int pagado) {
    conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar, bolPagado) VALUES (?, ?, 850, ?)"),
                {cred, plantel, pagado});
}

// The table and the where clause are pasted into the SQL text; only the values in v are bound. The
// default "1 = 1" counts every row.
int RecibosBase::contar(const QString& tabla, const QString& where, const QVariantList& v) {
    return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabla, where), v).toInt();
}

// Looks only at folio and credential, across any campus. A null MIN, when no row matches, reads
// back as an empty string.
QString RecibosBase::come(qint64 folio, const QString& cred) {
    return conn()
        .scalar(QStringLiteral("SELECT MIN(bdcome) FROM cobros WHERE bdfoli = ? AND bdcred = ?"), {folio, cred})
        .toString();
}

}  // namespace kelba::test
