// The student tables of a database made before they were complete are
// upgraded in place.
#include "server/schema.h"
#include "students/ficha_alumno.h"
#include "support/dbtest.h"

using namespace kelba;

class EsquemaAlumnosTest : public test::DbTest {
protected:
    bool createSchema() const override { return false; }
};
KELBA_DB_TEST_SUITE(EsquemaAlumnosTest);

TEST_P(EsquemaAlumnosTest, AnEnrolmentTableOfTheFirstVersionGainsEveryColumnAndKeepsItsRows) {
    QList<server::SchemaPart> antes = server::allSchemaParts();
    for (server::SchemaPart& p : antes)
        if (p.name == QLatin1String("students")) p.steps = p.steps.mid(0, 1);
    // The receipts' views read the student tables of the later steps: that
    // part came after them.
    antes.removeIf([](const server::SchemaPart& p) { return p.name == QLatin1String("receipts"); });
    // Such a database predates the maintenance tables, which index the later columns.
    antes.removeIf([](const server::SchemaPart& p) { return p.name == QLatin1String("lifecycle"); });
    // And the cuts' views, which read the later enrolment columns.
    antes.removeIf([](const server::SchemaPart& p) { return p.name == QLatin1String("cuts"); });
    // And the course starts' views, which read the advisers and the other programmes' careers.
    antes.removeIf([](const server::SchemaPart& p) { return p.name == QLatin1String("groups"); });
    // And the registrations view of the debtors, which reads the later enrolment columns.
    antes.removeIf([](const server::SchemaPart& p) { return p.name == QLatin1String("debtors"); });
    // And the grades' views over the cuts' budget history.
    antes.removeIf([](const server::SchemaPart& p) { return p.name == QLatin1String("grades"); });
    // And the group console's beauty groups, which read the later enrolment columns.
    antes.removeIf([](const server::SchemaPart& p) { return p.name == QLatin1String("consoles"); });
    server::ensureSchema(conn(), antes);
    EXPECT_EQ(server::schemaVersion(conn(), QStringLiteral("students")), 1);
    conn().exec(QStringLiteral("INSERT INTO academia (bdcred, bdplan, bdhvac) VALUES ('240301A01', 3, 'LV')"));

    server::ensureSchema(conn());
    EXPECT_GE(server::schemaVersion(conn(), QStringLiteral("students")), 2);
    const db::Recordset r = conn().query(
        QStringLiteral("SELECT bdplan, bdhvac, bdcole, bdscom, bdStatBeza, bdStatChef, bdfsis, Uspag, Vac2 FROM academia"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.toInt(QStringLiteral("bdplan")), 3);
    EXPECT_EQ(r.text(QStringLiteral("bdhvac")), QStringLiteral("LV"));
    EXPECT_TRUE(r.isNull(QStringLiteral("bdcole")));
    for (const char* t : {"alumnos", "rfc", "PrimerPago", "V_DatosAlumno", "vModulosChef", "vHChef"})
        EXPECT_TRUE(conn().tableExists(QString::fromLatin1(t))) << t;
    // The credential is the key of each table.
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb) VALUES ('240301A01', 'ANA')"));
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb) VALUES ('240301A01', 'OTRA')")),
                 db::DbError);
    // A new obligation is numbered by the database and starts open.
    conn().exec(QStringLiteral("INSERT INTO PrimerPago (CredAlum, ClvPlan, cantPagar) VALUES ('240301A01', 3, 850)"));
    const db::Recordset p = conn().query(QStringLiteral("SELECT IdPrimerPago, bolPagado FROM PrimerPago"));
    EXPECT_GT(p.toInt(QStringLiteral("IdPrimerPago")), 0);
    EXPECT_EQ(p.toInt(QStringLiteral("bolPagado")), 0);
    const auto f = students::CargarAlumnoPorCredencial(conn(), QStringLiteral("240301A01"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->bdplan, 3);
}
