// The SQLite file is a plain SQLite file: the stock `sqlite3` shell, which
// registers none of the program's functions, checks, copies, repairs and
// writes it, and what it reloads or copies the program opens with every index
// and view it makes; what another tool lost or changed, the program makes
// again. PostgreSQL keeps its own form of its objects' SQL: these are the
// SQLite file's tests.
#include "server/schema.h"
#include "server/vistas_carrera.h"
#include "students/clave.h"
#include "support/dbtest.h"
#include "support/escuela.h"
#include "support/esquema_anterior.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace kelba;

namespace {

struct Salida {
    int codigo = -1;
    QString out, err;
};

Salida correr(const QString& programa, const QStringList& args, const QByteArray& entrada = {},
              const QString& ini = {}) {
    QProcess p;
    if (!ini.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KELBA_INI"), ini);
        p.setProcessEnvironment(env);
    }
    p.start(programa, args);
    if (!p.waitForStarted(10000)) return {-1, {}, QStringLiteral("no arrancó ") + programa};
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) return {-1, {}, QStringLiteral("no terminó ") + programa};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Debian's sqlite3 shell (scripts/install-deps), run on `archivo` with the
// script on its input.
QString shell() { return QStandardPaths::findExecutable(QStringLiteral("sqlite3")); }
Salida sqlite3(const QString& archivo, const QString& guion) {
    return correr(shell(), {QStringLiteral("-batch"), archivo}, guion.toUtf8());
}

Salida kelbaAdmin(const QString& archivo, const QStringList& args) {
    const QString programa = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../kelba-admin"));
    if (!QFile::exists(programa)) return {-2, {}, QStringLiteral("build kelba-admin first")};
    // No workstation's settings: only the file named.
    return correr(programa, QStringList{QStringLiteral("--db"), QStringLiteral("sqlite:") + archivo} + args, {},
                  archivo + QStringLiteral(".ini"));
}

db::ConnectionSettings archivoSqlite(const QString& archivo) {
    db::ConnectionSettings s;
    s.backend = db::Backend::SQLite;
    s.sqliteFile = archivo;
    return s;
}

// (type, name, sql) of every index, view and trigger, by name.
QStringList objetos(db::Connection& c) {
    const db::Statement leer = c.schemaObjectsStatement();
    QStringList out;
    for (const auto& f : c.query(leer.sql, leer.params).rows())
        out << f.value(0).toString() + QLatin1Char(' ') + f.value(1).toString() + QStringLiteral(": ") + f.value(2).toString();
    out.sort();
    return out;
}

QString plan(db::Connection& c, const db::Statement& q) {
    QStringList lineas;
    const db::Recordset r = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params);
    for (int i = 0; i < r.recordCount(); ++i) lineas << r.value(i, r.fieldCount() - 1).toString();
    return lineas.join(QLatin1Char('\n'));
}

}  // namespace

class ArchivoSqliteTest : public test::DbTest {
protected:
    void SetUp() override {
        test::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (isPg()) GTEST_SKIP() << "PostgreSQL keeps its own form of its objects' SQL; its tools are its own";
        if (shell().isEmpty()) GTEST_SKIP() << "the sqlite3 shell is not installed (scripts/install-deps installs it)";
    }
    QString archivo() const { return settings().sqliteFile; }
};
KELBA_DB_TEST_SUITE(ArchivoSqliteTest);

// Every object of a fresh file, tables' checks and defaults included, is
// free of the functions the program's connections add or replace, and the
// stock shell reads every view and rebuilds every index.
TEST_P(ArchivoSqliteTest, NoSchemaObjectCallsAFunctionOfTheProgramsConnections) {
    const QStringList propias = conn().ownFunctions();
    ASSERT_TRUE(propias.contains(QStringLiteral("translate")));
    const QRegularExpression llamada(QStringLiteral("\\b(%1)\\s*\\(").arg(propias.join(QLatin1Char('|'))),
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList vistas;
    for (const auto& f : conn().query(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL")).rows()) {
        EXPECT_FALSE(llamada.match(f.value(2).toString()).hasMatch())
            << f.value(0).toString().toStdString() << " " << f.value(1).toString().toStdString() << ": "
            << llamada.match(f.value(2).toString()).captured(0).toStdString();
        if (f.value(0).toString() == QLatin1String("view")) vistas << f.value(1).toString();
    }
    ASSERT_FALSE(vistas.isEmpty());
    QString guion = QStringLiteral("REINDEX;\n");
    for (const QString& v : vistas) guion += QStringLiteral("SELECT * FROM \"%1\" LIMIT 1;\n").arg(v);
    const Salida s = sqlite3(archivo(), guion);
    EXPECT_EQ(s.codigo, 0);
    EXPECT_EQ(s.err, QString());
}

// A programme's module list compares the programme names folded, with the
// file's own functions: the stock shell reads each list as the program does,
// whatever spelling a module was given by hand.
TEST_P(ArchivoSqliteTest, TheStockShellReadsAProgrammesModuleListAsTheProgramDoes) {
    conn().exec(QStringLiteral("INSERT INTO modulos (bdno, bdmodu, programa) VALUES (1, 'REDES', 'computacion'), "
                               "(2, 'WEB', ' COMPUTACIÓN '), (3, 'OFFICE', 'Computacion'), (20, 'POSTRES', 'chéf'), "
                               "(21, 'PAN', 'Chef'), (30, 'OTRO', 'Gastronomia'), (1000, 'NO ASIGNADO', NULL)"));
    const struct {
        const char* vista;
        QStringList modulos;
    } listas[] = {{"vModulosComputacion", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1000")}},
                  {"vModulosChef", {QStringLiteral("20"), QStringLiteral("21"), QStringLiteral("1000")}}};
    for (const auto& l : listas) {
        SCOPED_TRACE(l.vista);
        const QString sql = QStringLiteral("SELECT bdno FROM %1 ORDER BY bdno").arg(QString::fromUtf8(l.vista));
        QStringList programa;
        for (const auto& f : conn().query(sql).rows()) programa << f.value(0).toString();
        EXPECT_EQ(programa, l.modulos);
        const Salida s = sqlite3(archivo(), sql + QLatin1Char(';'));
        EXPECT_EQ(s.err, QString());
        EXPECT_EQ(s.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), l.modulos);
    }
}

// What a technician does with the file in the stock shell: check it, rebuild
// its indexes, write students with accents in small letters, copy it (VACUUM
// INTO, .dump reloaded, .clone). Each copy opens in the program with every
// object it makes, and its look-up by names finds the shell's student through
// the index: the index the shell wrote is the one the program reads.
TEST_P(ArchivoSqliteTest, TheStockShellChecksCopiesRepairsAndWritesTheFile) {
    conn().exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES ('250101A01', ?, ?, ?), "
                               "('250101A02', 'ANA', 'RUIZ', 'SOTO')"),
                {QStringLiteral("JOSÉ"), QStringLiteral("MUÑOZ"), QStringLiteral("PÉREZ")});
    const QStringList antes = objetos(conn());
    QDir dir(tmp.path());
    const QString copia = dir.filePath(QStringLiteral("copia.db")), recargada = dir.filePath(QStringLiteral("recargada.db")),
                  clon = dir.filePath(QStringLiteral("clon.db"));

    const Salida trabajo = sqlite3(archivo(), QStringLiteral(
        "PRAGMA integrity_check;\n"
        "REINDEX;\n"
        "INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES ('250101Z01', 'maría', 'muñoz', 'lópez');\n"
        "UPDATE alumnos SET bdapat = 'núñez  ' WHERE bdcred = '250101Z01';\n"
        "DELETE FROM alumnos WHERE bdcred = '250101A02';\n"
        "PRAGMA integrity_check;\n"
        "VACUUM INTO '%1';\n").arg(copia));
    EXPECT_EQ(trabajo.err, QString());
    EXPECT_EQ(trabajo.out, QStringLiteral("ok\nok\n"));
    // The shell's .clone cannot copy the counters of AUTOINCREMENT keys on any
    // file (it says so and goes on); everything else it copies.
    const Salida clonado = sqlite3(archivo(), QStringLiteral(".clone %1\n").arg(clon));
    EXPECT_EQ(clonado.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("Error: object name reserved for internal use: sqlite_sequence"),
                           QStringLiteral("SQL: [CREATE TABLE sqlite_sequence(name,seq)]")}));
    const Salida volcado = sqlite3(archivo(), QStringLiteral(".dump\n"));
    ASSERT_EQ(volcado.err, QString());
    const Salida recarga = sqlite3(recargada, volcado.out);
    EXPECT_EQ(recarga.err, QString());

    for (const QString& f : {archivo(), copia, recargada, clon}) {
        SCOPED_TRACE(f.toStdString());
        db::Connection c;
        ASSERT_TRUE(c.open(archivoSqlite(f)));
        EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(objetos(c), antes);
        const db::Statement q = ConsultaNombreDuplicado(c, QStringLiteral("MARIA"), QStringLiteral("NÚÑEZ"), QStringLiteral("LOPEZ"));
        const db::Recordset r = c.batch({q}).value(0).rows;
        ASSERT_EQ(r.recordCount(), 1);
        EXPECT_EQ(r.text(QStringLiteral("bdcred")), QStringLiteral("250101Z01"));
        EXPECT_TRUE(plan(c, q).contains(QStringLiteral("ix_alumnos_nombre_plegado"))) << plan(c, q).toStdString();
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM alumnos WHERE bdcred = '250101A02'")).toInt(), 0);
    }
}

// What another tool lost or made otherwise, `kelba-admin init` notices and
// makes again, saying so: every kind the program makes, a campus's fourth
// programme's lists and a calendar's index among them; an object of the
// technician's own is left alone.
TEST_P(ArchivoSqliteTest, TheAdminToolMakesAgainWhatAToolLostOrChanged) {
    test::plantelConRecibo(conn(), 2, {{QStringLiteral("CarreraVar"), QStringLiteral("Diseño")}});
    server::crearVistasCarrera(conn(), QStringLiteral("Diseño"));
    test::semanas(conn(), 2025, QDate(2024, 12, 30), 52);
    test::meses(conn(), 2025);
    const QStringList antes = objetos(conn());
    const struct {
        const char* que;
        const char* guion;
        const char* dice;
    } casos[] = {
        {"an index lost", "DROP INDEX ix_alumnos_nombre_plegado;",
         "Esquema: el índice ix_alumnos_nombre_plegado faltaba; se hizo de nuevo."},
        {"an index made otherwise", "DROP INDEX ix_alumnos_nombre_plegado; "
                                    "CREATE INDEX ix_alumnos_nombre_plegado ON alumnos (bdapat, bdamat, bdnomb);",
         "Esquema: el índice ix_alumnos_nombre_plegado tenía otra forma; se hizo de nuevo."},
        {"a view lost", "DROP VIEW V_DatosAlumno;", "Esquema: la vista V_DatosAlumno faltaba; se hizo de nuevo."},
        {"a view made otherwise", "DROP VIEW V_DatosAlumno; CREATE VIEW V_DatosAlumno AS SELECT bdcred FROM alumnos;",
         "Esquema: la vista V_DatosAlumno tenía otra forma; se hizo de nuevo."},
        {"a campus's programme views lost", "DROP VIEW vModulosDiseño; DROP VIEW vHDiseño;",
         "Esquema: la vista vModulosDiseño faltaba; se hizo de nuevo.\nEsquema: la vista vHDiseño faltaba; se hizo de nuevo."},
        {"a campus's programme view as an older program made it",
         "DROP VIEW vModulosDiseño; CREATE VIEW vModulosDiseño AS SELECT bdno, bdmodu FROM modulos;",
         "Esquema: la vista vModulosDiseño tenía otra forma; se hizo de nuevo."},
        {"a calendar's indexes lost", "DROP INDEX ix_calendario2025_fechas; DROP INDEX ix_calendario2025Mensual_fechas;",
         "Esquema: el índice ix_calendario2025_fechas faltaba; se hizo de nuevo.\n"
         "Esquema: el índice ix_calendario2025Mensual_fechas faltaba; se hizo de nuevo."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.que);
        ASSERT_EQ(sqlite3(archivo(), QString::fromUtf8(k.guion)).err, QString());
        EXPECT_NE(objetos(conn()), antes);
        const Salida init = kelbaAdmin(archivo(), {QStringLiteral("init")});
        ASSERT_EQ(init.codigo, 0) << init.err.toStdString();
        EXPECT_TRUE(init.out.contains(QString::fromUtf8(k.dice))) << init.out.toStdString();
        EXPECT_TRUE(init.out.contains(QStringLiteral("Esquema al día"))) << init.out.toStdString();
        EXPECT_EQ(objetos(conn()), antes);
        // A second run finds nothing to make.
        EXPECT_FALSE(kelbaAdmin(archivo(), {QStringLiteral("init")}).out.contains(QStringLiteral("se hizo de nuevo")));
    }
    ASSERT_EQ(sqlite3(archivo(), QStringLiteral("CREATE INDEX ix_del_tecnico ON alumnos (bdcurp);")).err, QString());
    const Salida init = kelbaAdmin(archivo(), {QStringLiteral("init")});
    EXPECT_FALSE(init.out.contains(QStringLiteral("se hizo de nuevo"))) << init.out.toStdString();
    EXPECT_TRUE(objetos(conn()).join('\n').contains(QStringLiteral("ix_del_tecnico")));
}

// A table the technician made where the program makes a view: `init` says
// what holds the name and what to do, and makes nothing, not even what was
// lost beside it; the table renamed, it makes both.
TEST_P(ArchivoSqliteTest, TheAdminToolNamesATableWhereAViewBelongsAndMakesNothing) {
    const QStringList antes = objetos(conn());
    ASSERT_EQ(sqlite3(archivo(), QStringLiteral("DROP VIEW vPagosSep; CREATE TABLE vPagosSep (folio INTEGER); "
                                                "INSERT INTO vPagosSep VALUES (7); DROP INDEX ix_cobros_fecha;"))
                  .err,
              QString());
    const Salida init = kelbaAdmin(archivo(), {QStringLiteral("init")});
    EXPECT_EQ(init.codigo, 1);
    // Its last line (Qt may say something of its own before).
    EXPECT_TRUE((QLatin1Char('\n') + init.err)
                    .endsWith(QStringLiteral(
                        "\nError: La base de datos tiene una tabla vPagosSep donde el programa hace la vista vPagosSep. "
                        "Esa tabla no es del programa: cámbiale el nombre o bórrala con la herramienta con que se hizo "
                        "(guarda antes lo que tenga), y el programa hará la vista vPagosSep al volver a entrar a la "
                        "consola o con kelba-admin init. No se cambió nada del esquema.\n")))
        << init.err.toStdString();
    EXPECT_FALSE(init.out.contains(QStringLiteral("se hizo de nuevo"))) << init.out.toStdString();
    EXPECT_EQ(sqlite3(archivo(), QStringLiteral("SELECT folio FROM vPagosSep;")).out, QStringLiteral("7\n"));
    EXPECT_FALSE(objetos(conn()).join('\n').contains(QStringLiteral("ix_cobros_fecha")));

    ASSERT_EQ(sqlite3(archivo(), QStringLiteral("ALTER TABLE vPagosSep RENAME TO pagos_del_tecnico;")).err, QString());
    const Salida otra = kelbaAdmin(archivo(), {QStringLiteral("init")});
    ASSERT_EQ(otra.codigo, 0) << otra.err.toStdString();
    EXPECT_TRUE(otra.out.contains(QStringLiteral("Esquema: la vista vPagosSep faltaba; se hizo de nuevo.")))
        << otra.out.toStdString();
    QStringList ahora = objetos(conn());
    ahora.removeIf([](const QString& o) { return o.contains(QStringLiteral("pagos_del_tecnico")); });
    EXPECT_EQ(ahora, antes);
}

// A file of an older program, whose index called translate(): the shell's
// dump reloads without it (the one error the stock shell gives), and the
// program's upgrade gives the reloaded file the index in the form every tool
// computes.
TEST_P(ArchivoSqliteTest, AnOlderFileReloadedWithoutItsIndexGetsItBackFromTheUpgrade) {
    const QString vieja = QDir(tmp.path()).filePath(QStringLiteral("vieja.db"));
    {
        db::ConnectionSettings s = archivoSqlite(vieja);
        s.createSqliteFile = true;
        db::Connection c;
        ASSERT_TRUE(c.open(s));
        server::ensureSchema(c, test::partesHasta({{QStringLiteral("students"), 3}}));
        c.exec(QStringLiteral("INSERT INTO alumnos (bdcred, bdnomb, bdapat, bdamat) VALUES ('250101A01', ?, ?, ?)"),
               {QStringLiteral("maría"), QStringLiteral("MUÑOZ"), QStringLiteral("PÉREZ")});
    }
    EXPECT_TRUE(sqlite3(vieja, QStringLiteral("PRAGMA integrity_check;\n")).err.contains(QStringLiteral("translate")));
    const QString recargada = QDir(tmp.path()).filePath(QStringLiteral("recargada.db"));
    const Salida recarga = sqlite3(recargada, sqlite3(vieja, QStringLiteral(".dump\n")).out);
    EXPECT_TRUE(recarga.err.contains(QStringLiteral("translate"))) << recarga.err.toStdString();

    const Salida init = kelbaAdmin(recargada, {QStringLiteral("init")});
    ASSERT_EQ(init.codigo, 0) << init.err.toStdString();
    db::Connection c;
    ASSERT_TRUE(c.open(archivoSqlite(recargada)));
    const QList<db::StatementResult> leido = c.batch(server::sentenciasEsquemaEnLaBase(c));
    EXPECT_TRUE(server::objetosPorRehacer(leido[0].rows, leido[1].rows).isEmpty());
    const db::Statement q = ConsultaNombreDuplicado(c, QStringLiteral("MARÍA"), QStringLiteral("muñoz"), QStringLiteral("PEREZ"));
    EXPECT_EQ(c.batch({q}).value(0).rows.recordCount(), 1);
    EXPECT_TRUE(plan(c, q).contains(QStringLiteral("ix_alumnos_nombre_plegado"))) << plan(c, q).toStdString();
    const Salida revision = sqlite3(recargada, QStringLiteral("PRAGMA integrity_check;\nREINDEX;\n"));
    EXPECT_EQ(revision.out, QStringLiteral("ok\n"));
    EXPECT_EQ(revision.err, QString());
}
