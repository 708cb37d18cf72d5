/*
 * Checks the demo staff load and password hashing. Loading twice still yields one row each for
 * staff 1 and 2 and one parametros row. Their stored passwords verify against known clear texts,
 * and the cashier appears in v_personal with campus 1's name. A second test hashes with salt and
 * checks that verification fails on changed, empty or clear-text input.
 */
#include "server/demo.h"
#include "session/claves.h"
#include "session/dataaccess.h"
#include "support/dbtest.h"

using namespace kelba;

class DemoStaffTest : public test::DbTest {};
KELBA_DB_TEST_SUITE(DemoStaffTest);

TEST_P(DemoStaffTest, DemoLoginsAndSupervisorPasswordsAreHashes) {
    const QDate hoy(2025, 3, 10);
    server::cargarDemo(conn(), hoy);
    // The recordCount checks below, 2 staff rows and 1 parametros row, show the second load added
    // no duplicates.
    server::cargarDemo(conn(), hoy);  // a second load changes nothing
    auto rs = conn().query(QStringLiteral("SELECT bdno, bdnomb, bdcont, bdpues, bdplan, bdstat FROM personal WHERE bdno IN (1, 2) ORDER BY bdno"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text(QStringLiteral("bdnomb")), QStringLiteral("ADMINISTRADOR DEMO"));
    EXPECT_EQ(rs.toInt(QStringLiteral("bdpues")), 900);
    // The stored value is checked by verifying against it. A value stored in clear would fail, as
    // the last test shows.
    EXPECT_TRUE(verificarClave(QStringLiteral("admin"), rs.text(QStringLiteral("bdcont"))));
    rs.moveNext();
    EXPECT_EQ(rs.text(QStringLiteral("bdnomb")), QStringLiteral("CAJERO DEMO"));
    EXPECT_EQ(rs.toInt(QStringLiteral("bdpues")), 100);
    EXPECT_EQ(rs.toInt(QStringLiteral("bdplan")), 1);
    EXPECT_EQ(rs.toInt(QStringLiteral("bdstat")), 1);
    EXPECT_TRUE(verificarClave(QStringLiteral("cajero"), rs.text(QStringLiteral("bdcont"))));

    auto p = conn().query(QStringLiteral("SELECT bddire, bdsupe, bdadmi FROM parametros"));
    ASSERT_EQ(p.recordCount(), 1);
    EXPECT_TRUE(verificarClave(QStringLiteral("super"), p.text(QStringLiteral("bdsupe"))));
    // Hashes are salted, so equal text means the same stored hash string is reused for all three.
    EXPECT_EQ(p.text(QStringLiteral("bddire")), p.text(QStringLiteral("bdsupe")));
    EXPECT_EQ(p.text(QStringLiteral("bdadmi")), p.text(QStringLiteral("bdsupe")));

    // States are numbered 1, 2, 3 ... without gaps.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM estados")).toInt(),
              conn().scalar(QStringLiteral("SELECT MAX(bdno) FROM estados")).toInt());
    auto v = conn().query(QStringLiteral("SELECT nombre, plantelactual, plantelactualnum FROM v_personal WHERE bdno = 2"));
    ASSERT_EQ(v.recordCount(), 1);
    EXPECT_EQ(v.text(QStringLiteral("nombre")), QStringLiteral("CAJERO DEMO"));
    EXPECT_EQ(v.toInt(QStringLiteral("plantelactualnum")), 1);
    // The cashier's current campus name is ln02 of campus 1's razon row.
    EXPECT_EQ(v.text(QStringLiteral("plantelactual")),
              conn().scalar(QStringLiteral("SELECT ln02 FROM razon WHERE bdplan = 1")).toString());
}

TEST(Claves, HashAndVerify) {
    // With this setting on, two hashes of the same input differ. It is switched back off before
    // the verification checks.
    setLimitesClaveMinimos(true);
    const QString h = hashClave(QStringLiteral("ñandú 'x'"));
    EXPECT_NE(hashClave(QStringLiteral("a")), hashClave(QStringLiteral("a")));  // salted
    setLimitesClaveMinimos(false);
    EXPECT_TRUE(h.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(verificarClave(QStringLiteral("ñandú 'x'"), h));
    // A single missing accent is enough to fail.
    EXPECT_FALSE(verificarClave(QStringLiteral("ñandu 'x'"), h));
    // An empty password, or an empty stored hash, never verifies.
    EXPECT_FALSE(verificarClave(QString(), h));
    EXPECT_FALSE(verificarClave(QStringLiteral("x"), QString()));
    EXPECT_FALSE(verificarClave(QStringLiteral("x"), QStringLiteral("x")));  // a password stored in clear never matches
}
