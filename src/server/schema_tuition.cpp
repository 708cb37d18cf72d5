#include "server/schema_parts.h"

#include "server/marca_factura.h"

namespace kelba::server {

namespace {

// The tuition movement rows as databases first received them (from the
// studio part, whose daily cut reads them). A database created before this
// part existed already holds exactly this table; a new one gets it here.
constexpr const char* kCobrosPrimeraForma = R"(
CREATE TABLE cobros (
  id %ID%,
  bdfoli INTEGER,
  bdtipo SMALLINT,
  bdcred VARCHAR(9),
  bdplan INTEGER,
  bdcome VARCHAR(10),
  bdfcob DATE,
  bdhcob TIME,
  bdturn SMALLINT,
  bdimpc NUMERIC(12,2),
  bdusua INTEGER,
  bdspag INTEGER,
  bdavig INTEGER,
  bdfact INTEGER,
  bddesc VARCHAR(255),
  bdjust VARCHAR(255))
)";

void cobrosV1(db::Connection& c) {
    if (!c.tableExists(QStringLiteral("cobros"))) ddl(c, QString::fromLatin1(kCobrosPrimeraForma));
    // Validity date of a payment row: read by the weekly maintenance, written
    // by no window. Added after the first form on both paths, so a new and an
    // upgraded database end with the same columns in the same order.
    if (!c.columnExists(QStringLiteral("cobros"), QStringLiteral("bdfVigencia")))
        c.exec(QStringLiteral("ALTER TABLE cobros ADD COLUMN bdfVigencia DATE"));
    ddl(c, QStringLiteral(R"(
CREATE INDEX IF NOT EXISTS ix_cobros_cred ON cobros (bdcred, bdavig, bdspag);
CREATE INDEX IF NOT EXISTS ix_cobros_fecha ON cobros (bdplan, bdfcob);
CREATE INDEX IF NOT EXISTS ix_cobros_folio ON cobros (bdplan, bdtipo, bdfoli);
CREATE INDEX ix_cobros_abonos_abiertos ON cobros (bdcred) WHERE bdcome IN ('ABOC', 'AVAC') AND bddesc IS NULL;

CREATE VIEW v_SumAbonosParciales AS
SELECT bdcred, bdavig, bdspag, bdcome, SUM(bdimpc) AS Cobrado
FROM cobros
WHERE bdcome IN ('ABOC', 'AVAC') AND bddesc IS NULL
GROUP BY bdcred, bdavig, bdspag, bdcome;

CREATE VIEW v_ExistenAbonosPendientes AS
SELECT DISTINCT bdcred
FROM cobros
WHERE bdcome IN ('ABOC', 'AVAC') AND bddesc IS NULL;
)"));
}

// Two series of a campus can reach one number under one folio type (folioIns
// and a shift's series), so a row says which counter column numbered it
// (bdserie), and a closed instalment says which series numbered the folio its
// "FOLIO FINAL" mark names (bdseriefinal). Rows stored before hold NULL in
// both and keep being told apart by campus, folio, type and kind alone.
void serieV2(db::Connection& c) {
    c.exec(QStringLiteral("ALTER TABLE cobros ADD COLUMN bdserie VARCHAR(20)"));
    c.exec(QStringLiteral("ALTER TABLE cobros ADD COLUMN bdseriefinal VARCHAR(20)"));
}

// A registration part invoiced on its own used to take the mark of any
// invoiced row, and with it the name of the payment's receipt. The rows it
// left are told where they can be: a first-payment row marked invoiced that
// is its student's first one and holds exactly the registration amount of
// his enrolment (a new student's save writes that part first, and only when
// his enrolment had one). Anything else keeps its mark.
void registroFacturadoV3(db::Connection& c) {
    // An enrolment table without the registration amount has no part to tell.
    if (!c.columnExists(QStringLiteral("academia"), QStringLiteral("bdRegistro"))) return;
    const QString primerPago = QStringLiteral("('CPCI', 'CANCCPCI')");
    c.exec(QStringLiteral("UPDATE cobros SET bdfact = %1 WHERE bdfact = %2 AND bdcome IN %3 "
                          "AND EXISTS (SELECT 1 FROM academia a WHERE a.bdcred = cobros.bdcred "
                          "AND a.bdRegistro > 0 AND a.bdRegistro = cobros.bdimpc) "
                          "AND NOT EXISTS (SELECT 1 FROM cobros p WHERE p.bdcred = cobros.bdcred "
                          "AND p.bdcome IN %3 AND p.id < cobros.id)")
               .arg(int(factura::RegistroFacturada))
               .arg(int(factura::Facturada))
               .arg(primerPago));
}

}  // namespace

SchemaPart schemaTuition() {
    SchemaPart p;
    p.name = QStringLiteral("tuition");
    p.steps.push_back({1, cobrosV1});
    p.steps.push_back({2, serieV2});
    p.steps.push_back({3, registroFacturadoV3});
    return p;
}

}  // namespace kelba::server
