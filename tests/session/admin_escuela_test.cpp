// `kelba-admin init --escuela` as a school runs it: a refused file leaves no
// database behind, the example makes one whose administrator gets his
// password from `passwd`, and every line the tool writes ends as a line.
#include "session/claves.h"
#include "support/kelba_admin.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelba;
using test::SalidaAdmin;

namespace {

class AdminEscuela : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(test::programaAdmin().isEmpty()) << "build kelba-admin first"; }
    SalidaAdmin correr(const QStringList& args, const QByteArray& entrada = {}) const {
        return test::correrAdmin(QStringLiteral("sqlite:") + base(), dir_.path(), args, entrada);
    }
    QString base() const { return dir_.filePath(QStringLiteral("kelba.db")); }
    // The example with one line changed, written beside the database.
    QString archivo(const QString& antes = {}, const QString& despues = {}) const {
        QFile f(test::rutaFuente(QStringLiteral("docs/escuela-ejemplo.txt")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QString texto = QString::fromUtf8(f.readAll());
        if (!antes.isEmpty()) texto.replace(antes, despues);
        const QString ruta = dir_.filePath(QStringLiteral("escuela.txt"));
        QFile o(ruta);
        EXPECT_TRUE(o.open(QIODevice::WriteOnly | QIODevice::Truncate));
        o.write(texto.toUtf8());
        return ruta;
    }
    QTemporaryDir dir_;
};

// Whether each stream is empty or ends its last line.
::testing::AssertionResult LineasTerminadas(const SalidaAdmin& s) {
    for (const QString& t : {s.out, s.err})
        if (!t.isEmpty() && !t.endsWith(QLatin1Char('\n')))
            return ::testing::AssertionFailure() << "sin salto al final: «" << t.right(60).toStdString() << "»";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(AdminEscuela, ARefusedFileLeavesNoDatabase) {
    const QString ruta = archivo(QStringLiteral("plantel = 1"), QStringLiteral("plantel = 3"));
    const SalidaAdmin s = correr({QStringLiteral("init"), QStringLiteral("--escuela"), ruta});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("No se cargó %1. Línea ").arg(ruta))) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral(": el plantel 3 no está en el archivo (falta su [plantel]). No se grabó nada.\n")))
        << s.err.toStdString();
    EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
    EXPECT_FALSE(QFile::exists(base()));
    EXPECT_TRUE(LineasTerminadas(s));
}

TEST_F(AdminEscuela, TheExampleMakesADatabaseWhoseAdministratorGetsHisPassword) {
    const QString ruta = archivo();
    const SalidaAdmin init = correr({QStringLiteral("init"), QStringLiteral("--escuela"), ruta});
    ASSERT_EQ(init.codigo, 0) << init.err.toStdString();
    EXPECT_TRUE(init.out.contains(QStringLiteral("Escuela de %1 cargada: planteles 1; calendarios ").arg(ruta)))
        << init.out.toStdString();
    EXPECT_TRUE(init.out.endsWith(QStringLiteral("Falta su contraseña: kelba-admin passwd 2 (y las de supervisor: "
                                                 "kelba-admin supervisor-passwd).\n")))
        << init.out.toStdString();
    const SalidaAdmin clave = correr({QStringLiteral("passwd"), QStringLiteral("2")}, "secreta\n");
    ASSERT_EQ(clave.codigo, 0) << clave.err.toStdString();

    db::Connection c;
    ASSERT_TRUE(c.open(db::ConnectionSettings::fromLink(QStringLiteral("sqlite:") + base(), {}, {}, {})));
    EXPECT_TRUE(verificarClave(QStringLiteral("secreta"),
                               c.scalar(QStringLiteral("SELECT bdcont FROM personal WHERE bdno = 2")).toString()));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM razon")).toInt(), 1);
    c.close();

    // A second load of the same file writes nothing and says why.
    const SalidaAdmin otra = correr({QStringLiteral("init"), QStringLiteral("--escuela"), ruta});
    EXPECT_EQ(otra.codigo, 1);
    EXPECT_TRUE(otra.err.contains(QStringLiteral("La base de datos ya tiene una escuela"))) << otra.err.toStdString();
}

// Whatever the command and however it ends, its last line is a whole line.
TEST_F(AdminEscuela, EveryCommandEndsItsLastLine) {
    ASSERT_EQ(correr({QStringLiteral("init"), QStringLiteral("--escuela"), archivo()}).codigo, 0);
    const QList<std::pair<QStringList, QByteArray>> comandos{
        {{}, {}},
        {{QStringLiteral("init")}, {}},
        {{QStringLiteral("init"), QStringLiteral("--escuela")}, {}},
        {{QStringLiteral("init"), QStringLiteral("--escuela"), dir_.filePath(QStringLiteral("no-existe.txt"))}, {}},
        {{QStringLiteral("passwd"), QStringLiteral("2")}, "otra\n"},
        {{QStringLiteral("passwd"), QStringLiteral("99")}, "otra\n"},
        {{QStringLiteral("passwd"), QStringLiteral("2")}, ""},
        {{QStringLiteral("supervisor-passwd")}, "super\n"},
        {{QStringLiteral("report")}, {}},
        {{QStringLiteral("report"), QStringLiteral("rptProdExisXPlan.rpt"), QStringLiteral("--param"),
          QStringLiteral("fecha=2026-03-10"), QStringLiteral("--param"), QStringLiteral("sem=11"), QStringLiteral("--param"),
          QStringLiteral("responsable=ADMIN"), QStringLiteral("--param"), QStringLiteral("plan=1"), QStringLiteral("--out"),
          dir_.filePath(QStringLiteral("existencias.csv"))},
         {}},
        {{QStringLiteral("liberar-candado"), QStringLiteral("1")}, {}},
        {{QStringLiteral("mantenimiento"), QStringLiteral("2026-03-10")}, {}},
        {{QStringLiteral("no-existe")}, {}},
    };
    for (const auto& [args, entrada] : comandos) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const SalidaAdmin s = correr(args, entrada);
        EXPECT_NE(s.codigo, -1);
        EXPECT_TRUE(LineasTerminadas(s));
    }
}

// A command the tool does not know, or an option init does not take, is
// answered with the usage on the error output before any database is
// opened: no file is made where none was.
TEST_F(AdminEscuela, AnUnknownCommandOpensNoDatabase) {
    for (const QStringList& args : {QStringList{QStringLiteral("no-existe")},
                                    QStringList{QStringLiteral("init"), QStringLiteral("--esceula"), QStringLiteral("x.txt")},
                                    QStringList{QStringLiteral("init"), QStringLiteral("--demo"), QStringLiteral("--escuela"),
                                                QStringLiteral("x.txt")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const SalidaAdmin s = correr(args);
        EXPECT_EQ(s.codigo, 2);
        EXPECT_TRUE(s.err.startsWith(QStringLiteral("uso: kelba-admin [--db ENLACE] COMANDO\n"))) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        EXPECT_FALSE(QFile::exists(base()));
    }
}

// The usage asked for goes to the standard output, and the tool ends well.
TEST_F(AdminEscuela, TheUsageAskedForGoesToTheOutput) {
    for (const QStringList& args : {QStringList{QStringLiteral("help")}, QStringList{QStringLiteral("--help")},
                                    QStringList{QStringLiteral("-h")},
                                    QStringList{QStringLiteral("init"), QStringLiteral("--help")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const SalidaAdmin s = correr(args);
        EXPECT_EQ(s.codigo, 0);
        EXPECT_TRUE(s.out.startsWith(QStringLiteral("uso: kelba-admin [--db ENLACE] COMANDO\n"))) << s.out.toStdString();
        EXPECT_TRUE(s.out.contains(QStringLiteral("\n  passwd EMPLEADO "))) << s.out.toStdString();
        EXPECT_TRUE(s.err.isEmpty()) << s.err.toStdString();
        EXPECT_FALSE(QFile::exists(base()));
    }
}

// What the tool says of a file it cannot read and of a server it cannot
// reach, in Spanish: never the system's or libpq's English.
TEST_F(AdminEscuela, AFileOrServerOutOfReachIsToldInSpanish) {
    const QString falta = dir_.filePath(QStringLiteral("no-existe.txt"));
    SalidaAdmin s = correr({QStringLiteral("init"), QStringLiteral("--escuela"), falta});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.err, QStringLiteral("No se cargó %1. No existe el archivo. No se grabó nada.\n").arg(falta));
    s = correr({QStringLiteral("init"), QStringLiteral("--escuela"), dir_.path()});
    EXPECT_EQ(s.err, QStringLiteral("No se cargó %1. Es una carpeta, no un archivo. No se grabó nada.\n").arg(dir_.path()));
    EXPECT_FALSE(QFile::exists(base()));

    // A port where nothing listens.
    s = test::correrAdmin(QStringLiteral("pg:127.0.0.1:1"), dir_.path(), {QStringLiteral("passwd"), QStringLiteral("2")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.err, QStringLiteral("No se estableció conexion con el servidor: PostgreSQL 127.0.0.1:1/kelba\n"
                                    "  El servidor 127.0.0.1:1 no responde: revise que esté encendido y acepte conexiones, "
                                    "que su nombre y su puerto sean los correctos y que este equipo llegue a él por la red.\n"));
    // A SQLite file another command expects and that is not there.
    s = correr({QStringLiteral("passwd"), QStringLiteral("2")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.err, QStringLiteral("No se estableció conexion con el servidor: SQLite %1\n  No existe la base de datos '%1'.\n")
                         .arg(base()));
}

// A database the program did not make (another tool's file) is told so by
// every command but init, before the engine's "no such table".
TEST_F(AdminEscuela, ADatabaseWithoutTheProgramsSchemaIsToldSo) {
    {
        db::ConnectionSettings s = db::ConnectionSettings::fromLink(QStringLiteral("sqlite:") + base(), {}, {}, {});
        s.createSqliteFile = true;
        db::Connection c;
        ASSERT_TRUE(c.open(s));
        c.exec(QStringLiteral("CREATE TABLE otra (a INTEGER)"));
    }
    for (const QStringList& args :
         {QStringList{QStringLiteral("passwd"), QStringLiteral("2")}, QStringList{QStringLiteral("supervisor-passwd")},
          QStringList{QStringLiteral("liberar-candado"), QStringLiteral("1")},
          QStringList{QStringLiteral("mantenimiento"), QStringLiteral("2026-03-10")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const SalidaAdmin s = correr(args, "otra\n");
        EXPECT_EQ(s.codigo, 1);
        EXPECT_EQ(s.err, QStringLiteral("La base de datos SQLite %1 no tiene el esquema del programa: hágalo con kelba-admin "
                                        "init antes de este comando.\n")
                             .arg(base()));
    }
}
