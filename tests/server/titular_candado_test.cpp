// Who holds a hold: the operator, his workstation and the program that took
// it, in a text that fits the column on both backends and reads back; what
// the operator is told of a busy campus names the program's process.
#include "server/candado.h"
#include "server/schema.h"
#include "support/dbtest.h"

#include <limits>

using namespace kelba;
using server::Titular;

TEST(TitularCandado, NamesTheProgramAndReadsBack) {
    const QString texto = server::textoTitular({27, QStringLiteral("CAJA-01"), 4711, QStringLiteral("2bq9d1")});
    EXPECT_EQ(texto, QStringLiteral("27@CAJA-01#4711-2bq9d1"));
    EXPECT_EQ(server::prefijoTitular(27, QStringLiteral("CAJA-01")), QStringLiteral("27@CAJA-01#"));
    const std::optional<Titular> t = server::leerTitular(texto);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->usuario, 27);
    EXPECT_EQ(t->estacion, QStringLiteral("CAJA-01"));
    EXPECT_EQ(t->proceso, 4711);
    EXPECT_EQ(t->arranque, QStringLiteral("2bq9d1"));
    EXPECT_EQ(server::palabrasTitular(texto), QStringLiteral("27@CAJA-01, proceso 4711"));
}

TEST(TitularCandado, AHolderOfAnotherFormIsReadAsItIs) {
    for (const char* otro : {"15@CAJA-1", "15@CAJA-1#", "15@CAJA-1#x-k", "15@CAJA-1#4711", "15@CAJA-1#4711-",
                             "@CAJA-1#4711-k", "administrador"}) {
        SCOPED_TRACE(otro);
        EXPECT_FALSE(server::leerTitular(QString::fromLatin1(otro)));
        EXPECT_EQ(server::palabrasTitular(QString::fromLatin1(otro)), QString::fromLatin1(otro));
    }
}

// A workstation name longer than a host name's label is shortened the same
// way every time, so that its prefix still names all of its holders, and two
// long names that differ only at their end stay two workstations.
TEST(TitularCandado, ALongWorkstationNameStillFitsTheColumnAndStaysItsOwn) {
    const QString largo = QString(200, QLatin1Char('P'));
    const qint64 mayor = std::numeric_limits<qint64>::max();
    const QString a = server::textoTitular({mayor, largo + QLatin1Char('A'), mayor, QStringLiteral("3w5e11264sgsf")});
    const QString b = server::textoTitular({mayor, largo + QLatin1Char('B'), mayor, QStringLiteral("3w5e11264sgsf")});
    EXPECT_LE(a.size(), server::kLargoTitular);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(server::prefijoTitular(mayor, largo + QLatin1Char('A'))));
    EXPECT_FALSE(b.startsWith(server::prefijoTitular(mayor, largo + QLatin1Char('A'))));
    ASSERT_TRUE(server::leerTitular(a));
    EXPECT_EQ(server::leerTitular(a)->proceso, mayor);
    // A host name's longest label is kept whole.
    const QString etiqueta = QString(63, QLatin1Char('h'));
    EXPECT_EQ(server::leerTitular(server::textoTitular({1, etiqueta, 2, QStringLiteral("k")}))->estacion, etiqueta);
}

class TitularCandadoDb : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        server::createLockTable(conn(), 1);
    }
};
KELBA_DB_TEST_SUITE(TitularCandadoDb);

// The longest holder goes into the column on both backends (PostgreSQL
// refuses a text longer than a VARCHAR holds); the campus is said busy by the
// program's process, not by its start key.
TEST_P(TitularCandadoDb, TheLongestHolderIsKeptAndABusyCampusNamesItsProcess) {
    const qint64 mayor = std::numeric_limits<qint64>::max();
    const QString largo =
        server::textoTitular({mayor, QString(300, QLatin1Char('P')), mayor, QStringLiteral("3w5e11264sgsf")});
    server::tomarCandado(conn(), 1, largo, 0);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT holder FROM valida1")).toString(), largo);
    server::forzarLiberacionCandado(conn(), 1);

    server::tomarCandado(conn(), 1, server::textoTitular({27, QStringLiteral("CAJA-01"), 4711, QStringLiteral("2bq9d1")}));
    auto otra = openAnother();
    ASSERT_TRUE(otra);
    try {
        server::tomarCandado(*otra, 1, server::textoTitular({27, QStringLiteral("CAJA-01"), 4712, QStringLiteral("2bq9d5")}),
                             100);
        FAIL() << "a second program of the workstation took the first one's hold";
    } catch (const server::CandadoOcupado& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("El plantel está ocupado por otra operación (27@CAJA-01, proceso 4711, "
                                                       "desde las ")))
            << e.text().toStdString();
        EXPECT_FALSE(e.text().contains(QStringLiteral("2bq9d1")));
    }
}
