// The prepared PostgreSQL database a test program's tests copy goes when the
// program's run ends, never under another process of the program that holds
// it: a copy of this program, run by hand, drops it at its end unless this
// test holds it; run as ctest runs a test, it leaves it to the run's cleanup,
// which drops it. The prepared database of an earlier build of the program
// goes when the next build makes its own.
#include "support/dbtest.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelba;

namespace {

bool existe(db::Connection& c, const QString& base) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {base}).toInt() > 0;
}

// The copy of this program at `programa`, running one test on PostgreSQL
// (or, with `argumentos`, what they ask), as ctest runs it or by hand.
QString correr(const QString& programa, bool comoCtest, const QStringList& argumentos = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KELBA_PLANTILLA_DE_CTEST"));
    if (comoCtest) env.insert(QStringLiteral("KELBA_PLANTILLA_DE_CTEST"), QStringLiteral("1"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos.isEmpty() ? QStringList{QStringLiteral(
                                                 "--gtest_filter=Db/DbLayerTest.AwkwardTextsNullsDatesAndMoneyGoInBoundAndComeBackIntact/PostgreSQL")}
                                           : argumentos);
    if (!p.waitForFinished(120000)) return QStringLiteral("(no terminó)");
    return QString::fromUtf8(p.readAll()) + QStringLiteral("\n(código %1)").arg(p.exitCode());
}

class PlantillaPgTest : public test::DbTest {
protected:
    bool createSchema() const override { return false; }
};
KELBA_DB_TEST_SUITE(PlantillaPgTest);

}  // namespace

TEST_P(PlantillaPgTest, ThePreparedDatabaseGoesWhenTheProgramsRunEndsAndNeverUnderAHolder) {
    if (!isPg()) GTEST_SKIP() << "a SQLite test copies a file of the temporary folder";
    const auto pg = test::pgSettings();
    QTemporaryDir dir;
    const QString copia = dir.filePath(QStringLiteral("test_copia"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copia));
    const QString plantilla = test::pgTemplateName(copia);
    // An earlier build of the same program: its name, but for the build.
    const QString anterior = plantilla.left(plantilla.lastIndexOf(QLatin1Char('_')) + 1) + QStringLiteral("0123456789abcdef");
    db::Connection c;
    ASSERT_TRUE(c.open(*pg));
    struct Limpieza {
        db::Connection& c;
        QStringList bases;
        ~Limpieza() {
            for (const QString& b : bases) c.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(b));
        }
    } limpieza{c, {plantilla, anterior}};
    c.exec(QStringLiteral("CREATE DATABASE %1").arg(anterior));

    const QString paso = QStringLiteral("[  PASSED  ] 1 test.");
    {
        // Held here as a running test holds it: the copy's run leaves it.
        db::Connection tenedor;
        ASSERT_TRUE(tenedor.open(*pg));
        test::holdPgTemplate(tenedor, plantilla);
        const QString salida = correr(copia, false);
        EXPECT_TRUE(salida.contains(paso)) << salida.toStdString();
        EXPECT_TRUE(existe(c, plantilla));
        EXPECT_FALSE(existe(c, anterior));
    }
    // Nobody else holds it: the run by hand drops it at its end.
    QString salida = correr(copia, false);
    EXPECT_TRUE(salida.contains(paso)) << salida.toStdString();
    EXPECT_FALSE(existe(c, plantilla));
    // A test of a ctest run leaves it for the next; the run's cleanup drops it.
    salida = correr(copia, true);
    EXPECT_TRUE(salida.contains(paso)) << salida.toStdString();
    EXPECT_TRUE(existe(c, plantilla));
    salida = correr(copia, true, {QString::fromLatin1(test::kEndOfRunArgument)});
    EXPECT_TRUE(salida.endsWith(QStringLiteral("(código 0)"))) << salida.toStdString();
    EXPECT_FALSE(existe(c, plantilla));
}
