// The settings of the PostgreSQL link: TLS, the bound of lock waits and the
// time limit of reports, from kelba.ini or the environment.
#include "platform/db/db.h"
#include "session/dataaccess.h"
#include "session/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelba;

namespace {
// Sets an environment variable for a scope.
struct Variable {
    Variable(const char* n, const QByteArray& v) : nombre(n), antes(qgetenv(n)), habia(qEnvironmentVariableIsSet(n)) {
        qputenv(n, v);
    }
    ~Variable() {
        if (habia) qputenv(nombre, antes);
        else qunsetenv(nombre);
    }
    const char* nombre;
    QByteArray antes;
    bool habia;
};
}  // namespace

TEST(AjustesEnlace, TlsBoundsAndLimitFromTheFileTheEnvironmentWins) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("kelba.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[General]\nSslMode=verify-full\nSslRootCert=/etc/kelba/raiz.crt\nEsperaBloqueo=4\nLimiteReporte=30\n");
    f.close();
    Variable archivo("KELBA_INI", ini.toUtf8());
    Ajustes a = leerAjustes();
    EXPECT_EQ(a.sslMode, QStringLiteral("verify-full"));
    EXPECT_EQ(a.sslRootCert, QStringLiteral("/etc/kelba/raiz.crt"));
    EXPECT_EQ(a.esperaBloqueoMs, 4000);
    EXPECT_EQ(a.limiteReporteMs, 30000);
    {
        Variable modo("KELBA_SSLMODE", "require");
        Variable espera("KELBA_ESPERA_BLOQUEO", "diez");  // not a number: the default
        a = leerAjustes();
        EXPECT_EQ(a.sslMode, QStringLiteral("require"));
        EXPECT_EQ(a.esperaBloqueoMs, 10000);
    }
    a = leerAjustes();
    // Every connection to the central database takes them.
    const Ajustes antes = ajustes();
    ajustes() = a;
    db::ConnectionSettings s = db::ConnectionSettings::fromLink(QStringLiteral("central:5433"), QStringLiteral("kelba"),
                                                                QStringLiteral("u"), QStringLiteral("p"));
    aplicarAjustesEnlace(s);
    ajustes() = antes;
    EXPECT_EQ(s.sslMode, QStringLiteral("verify-full"));
    EXPECT_EQ(s.sslRootCert, QStringLiteral("/etc/kelba/raiz.crt"));
    EXPECT_EQ(s.lockWaitMs, 4000);
    EXPECT_EQ(s.longQueryLimitMs, 30000);
}
