// The README's commands for the school's own tools, read from the README
// itself and run as it puts them, with only the host, the database and the
// user changed, on a demo school of each backend that a day's saves filled:
// the catalogue's statements, then every backup, restore and correction of
// "Backups, restores and corrections". Every command ends well and says so,
// every table gives every row back (the money tables included), and the
// program then opens each database they made and records a save, its money
// guard back with it.
#include "platform/db/money_guard.h"
#include "server/schema.h"
#include "support/admin_fixture.h"
#include "support/grabacion_directa.h"
#include "support/herramientas_escuela.h"
#include "support/kelba_admin.h"
#include "support/leeme.h"
#include "support/personal_datos.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>

using namespace kelba;

namespace {

// ---- the README, read ---------------------------------------------------------

using test::bloquesDe;
using test::seccionLeeme;

// The backend a command of the school's tools is for; nullopt for a command
// the README should not give (the test knows no other).
std::optional<db::Backend> backendDe(const QString& comando) {
    const QString programa = comando.section(QLatin1Char(' '), 0, 0);
    if (programa == QLatin1String("psql") || programa == QLatin1String("pg_dump") ||
        programa == QLatin1String("pg_restore"))
        return db::Backend::PostgreSQL;
    if (programa == QLatin1String("sqlite3") || programa == QLatin1String("cp")) return db::Backend::SQLite;
    return std::nullopt;
}

// The catalogue's statements as the README gives them: the lines of its
// blocks and the texts in backticks that are a statement of SQL.
QStringList sentenciasCatalogo(const QStringList& seccion) {
    static const QRegularExpression sql(QStringLiteral(R"(^(INSERT|UPDATE)\s.*;$)"));
    static const QRegularExpression enComillas(QStringLiteral("`([^`]+)`"));
    QStringList out;
    for (const QString& l : seccion) {
        if (l.startsWith(QLatin1String("    ")) && sql.match(l.trimmed()).hasMatch()) out << l.trimmed();
        auto m = enComillas.globalMatch(l);
        while (m.hasNext()) {
            const QString t = m.next().captured(1).trimmed();
            if (sql.match(t).hasMatch()) out << t;
        }
    }
    return out;
}

// ---- the school's database ----------------------------------------------------

QAtomicInt g_escuelas;

// Where the README's names stand in the test: its server's host, its login,
// the school's database and the copy a restore goes into, or the
// workstation's file.
struct Nombres {
    QString host, usuario, base, copia, archivo;
};

// A command with the README's host, database and user made the test's; what
// cannot be made so is said in `faltas`.
QString sustituir(QString comando, const Nombres& n, QStringList& faltas) {
    comando.replace(QStringLiteral("host=servidor.escuela.mx"), QStringLiteral("host=") + n.host);
    comando.replace(QStringLiteral("user=zrv0_users"), QStringLiteral("user=") + n.usuario);
    comando.replace(QStringLiteral("build/datos/kelba.db"), n.archivo);
    static const QRegularExpression base(QStringLiteral(R"(dbname=(\w+))"));
    QString out;
    qsizetype desde = 0;
    auto m = base.globalMatch(comando);
    while (m.hasNext()) {
        const auto hallado = m.next();
        const QString nombre = hallado.captured(1);
        QString propio = nombre == QLatin1String("kelba") ? n.base : nombre == QLatin1String("kelba_copia") ? n.copia : QString();
        if (propio.isEmpty()) {
            faltas << QStringLiteral("a database the test does not know: %1").arg(nombre);
            propio = nombre;
        }
        out += comando.mid(desde, hallado.capturedStart() - desde) + QStringLiteral("dbname=") + propio;
        desde = hallado.capturedEnd();
    }
    out += comando.mid(desde);
    for (const char* readme : {"servidor.escuela.mx", "zrv0_users", "build/datos/kelba.db"})
        if (out.contains(QLatin1String(readme)))
            faltas << QStringLiteral("the README's %1 left in: %2").arg(QLatin1String(readme), out);
    return out;
}

// Every table's rows, by name.
QMap<QString, qint64> filasPorTabla(db::Connection& c) {
    const QString tablas = c.isPg() ? QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = 'public'")
                                    : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                                     "NOT LIKE 'sqlite%'");
    QMap<QString, qint64> out;
    for (const auto& fila : c.query(tablas).rows()) {
        const QString t = fila.value(0).toString();
        out.insert(t.toLower(), c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)).toLongLong());
    }
    return out;
}

// What differs between two tables' counts, said by table.
QStringList diferencias(const QMap<QString, qint64>& esperadas, const QMap<QString, qint64>& halladas) {
    QStringList out;
    for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it)
        if (halladas.value(it.key(), -1) != it.value())
            out << QStringLiteral("%1: %2 rows, %3 back").arg(it.key()).arg(it.value()).arg(halladas.value(it.key(), -1));
    for (auto it = halladas.cbegin(); it != halladas.cend(); ++it)
        if (!esperadas.contains(it.key())) out << QStringLiteral("%1: a table not there before").arg(it.key());
    return out;
}

db::Statement otroIngreso(int folio) {
    return {QStringLiteral("INSERT INTO OtrosIngresos (Folio, PlantelId, Credencial, FechaCobro, Importe) VALUES (?, 1, "
                           "'RESPALDO', CURRENT_DATE, 125)"),
            {folio}};
}

class LeemeRespaldosTest : public test::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        trabajo_ = tmp.filePath(QStringLiteral("trabajo"));
        ASSERT_TRUE(QDir().mkpath(trabajo_));
        if (isPg()) {
            const auto pg = test::pgSettings();
            ASSERT_TRUE(pg);
            admin_ = *pg;
            admin_.schema.clear();
            const QString raiz = QStringLiteral("leeme_%1_%2_%3")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(g_escuelas.fetchAndAddRelaxed(1))
                                     .arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
            nombres_ = {admin_.host, raiz + QStringLiteral("_zrv0"), raiz, raiz + QStringLiteral("_copia"), {}};
            clave_ = QString::number(QRandomGenerator::system()->generate64(), 36);
            // The README's "PostgreSQL": a login of the school's, no superuser,
            // and its database, owned by it.
            db::Connection a;
            ASSERT_TRUE(a.open(admin_));
            a.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(nombres_.usuario, clave_));
            rolHecho_ = true;
            nuevaBase(nombres_.base);
        } else {
            ASSERT_TRUE(QDir().mkpath(tmp.filePath(QStringLiteral("datos"))));
            nombres_.archivo = tmp.filePath(QStringLiteral("datos/kelba.db"));
        }
    }

    void TearDown() override {
        if (rolHecho_) {
            db::Connection a;
            if (a.open(admin_)) {
                try {
                    for (const QString& b : bases_) a.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(b));
                    a.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(nombres_.usuario));
                } catch (const db::DbError&) {
                    // A server gone: nothing left on it to drop.
                }
            }
        }
        AdminTest::TearDown();
    }

    // An empty database owned by the school's login, as its superuser makes
    // one (the README's "PostgreSQL"): the copy a restore goes into is made
    // anew before each restore.
    void nuevaBase(const QString& nombre) {
        db::Connection a;
        ASSERT_TRUE(a.open(admin_));
        a.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
        a.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(nombre, nombres_.usuario));
        if (!bases_.contains(nombre)) bases_ << nombre;
    }

    // A program's session on the database `nombre` (or the file `archivo`).
    db::ConnectionSettings delPrograma(const QString& nombre) const {
        db::ConnectionSettings s;
        if (isPg()) {
            s = admin_;
            s.database = nombre;
            s.user = nombres_.usuario;
            s.password = clave_;
        } else {
            s.backend = db::Backend::SQLite;
            s.sqliteFile = nombre;
        }
        s.moneyOutsideSaves = false;
        return s;
    }

    QMap<QString, qint64> filas(const QString& nombre) const {
        db::Connection c;
        if (!c.open(delPrograma(nombre))) return {};
        return filasPorTabla(c);
    }

    // The school as kelba-admin makes it, then a day's saves: a row in each
    // money table the demo leaves empty, written by the program's one call.
    void escuelaDeUnDia() {
        QProcessEnvironment ajustes;
        QString enlace = QStringLiteral("sqlite:") + nombres_.archivo;
        if (isPg()) {
            enlace = QStringLiteral("pg:%1:%2").arg(admin_.host).arg(admin_.port);
            ajustes.insert(QStringLiteral("KELBA_BASEDATOS"), nombres_.base);
            ajustes.insert(QStringLiteral("KELBA_USUARIOBD"), nombres_.usuario);
            ajustes.insert(QStringLiteral("KELBA_PASSWORDBD"), clave_);
        }
        const test::SalidaAdmin hecho =
            test::correrAdmin(enlace, tmp.path(), {QStringLiteral("init"), QStringLiteral("--demo")}, {}, ajustes);
        ASSERT_EQ(hecho.codigo, 0) << hecho.out.toStdString() << hecho.err.toStdString();

        db::Connection c;
        ASSERT_TRUE(c.open(delPrograma(vivo())));
        QList<db::Statement> dia;
        for (const auto& [tabla, fila] : kFilasDelDia)
            if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).toInt() == 0)
                dia << db::Statement{QString::fromLatin1(fila), {}};
        test::correrGrabacion(c, [&](db::SaveTx&) { return db::Commit<int>::known(QStringLiteral("el día"), 0, dia); });
    }

    QString vivo() const { return isPg() ? nombres_.base : nombres_.archivo; }

    // The program opens the database: nothing of its schema to make again,
    // its money guard there, and a save recorded.
    void elProgramaGraba(const QString& nombre) {
        SCOPED_TRACE(nombre.toStdString());
        db::Connection c;
        ASSERT_TRUE(c.open(delPrograma(nombre)));
        QStringList hecho;
        server::ensureSchema(
            c, [&](const QString& parte, int pasos) { hecho << QStringLiteral("%1: %2 steps").arg(parte).arg(pasos); },
            [&](const server::ObjetoEsquema& o) { hecho << o.descripcion(); });
        EXPECT_EQ(hecho, QStringList{});
        try {
            c.exec(QStringLiteral("UPDATE productExitencia SET existencia = existencia + 1"));
            ADD_FAILURE() << "written outside a save";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.text(), db::moneyOutsideSaveMessage());
        }
        const int antes = c.scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt();
        const int folio = c.scalar(QStringLiteral("SELECT COALESCE(MAX(Folio), 0) + 1 FROM OtrosIngresos")).toInt();
        EXPECT_EQ(test::correrGrabacion(c,
                                        [&](db::SaveTx&) {
                                            return db::Commit<int>::known(QStringLiteral("el ingreso"), folio,
                                                                          {otroIngreso(folio)});
                                        }),
                  folio);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM OtrosIngresos")).toInt(), antes + 1);
    }

    // A command of the README, the test's names in it, run in the work folder.
    test::SalidaHerramienta correr(const QString& comando) {
        QStringList faltas;
        const QString linea = sustituir(comando, nombres_, faltas);
        EXPECT_EQ(faltas, QStringList{});
        return test::correrLinea(linea, trabajo_, test::entornoHerramientas(delPrograma(vivo())));
    }

    // A row of each money table, as a day's saves leave it.
    static inline const QList<std::pair<const char*, const char*>> kFilasDelDia = {
        {"cobros", "INSERT INTO cobros (bdfoli, bdtipo, bdcred, bdplan, bdcome, bdfcob, bdimpc) "
                   "VALUES (9001, 0, 'RESPALDO', 1, 'C', CURRENT_DATE, 320)"},
        {"OtrosIngresos", "INSERT INTO OtrosIngresos (Folio, FechaCobro, PlantelId, Credencial, Importe) "
                          "VALUES (9001, CURRENT_DATE, 1, 'RESPALDO', 125)"},
        {"sep", "INSERT INTO sep (bdfoli, bdcred, bdplan, bdarea, bdnuco, bdimp, bdfcob) "
                "VALUES (9001, 'RESPALDO', 1, 'com', 1, 450, CURRENT_DATE)"},
        {"justificasep", "INSERT INTO justificasep (bdfoli, bdfjus, bdfant, bdconc, bdarea, bdnuco, bdimp, bdcred, bdplan) "
                         "VALUES (9001, CURRENT_DATE, CURRENT_DATE, 'BECA', 'com', 2, 450, 'RESPALDO', 1)"},
        {"productVenta", "INSERT INTO productVenta (idProduct, idPlantel, cantvendida, preciounit, folioNo, fecha) "
                         "VALUES ('TIJ-6', 1, 1, 120, 9001, CURRENT_DATE)"},
        {"ProductIngresa", "INSERT INTO ProductIngresa (idProduct, idPlantel, cantidad, fecha) "
                           "VALUES ('TIJ-6', 1, 5, CURRENT_DATE)"},
        {"productExitencia", "INSERT INTO productExitencia (idProduct, idPlantel, existencia, precio) "
                             "VALUES ('TIJ-6', 1, 12, 120)"},
        {"egresos", "INSERT INTO egresos (clavman, fecha, bdcred, bdplan) VALUES ('COM01', CURRENT_DATE, 'RESPALDO', 1)"},
        {"ingresos", "INSERT INTO ingresos (clavman, fecha, cantidad, bdplan) VALUES ('COM01', CURRENT_DATE, 10, 1)"},
        {"depositoslib", "INSERT INTO depositoslib (fecha, nolib, imp, costo, bdplan) "
                         "VALUES (CURRENT_DATE, 2, 360, 180, 1)"},
    };

    db::ConnectionSettings admin_;
    Nombres nombres_;
    QString clave_;
    QString trabajo_;
    QStringList bases_;
    bool rolHecho_ = false;
};
KELBA_DB_TEST_SUITE(LeemeRespaldosTest);

}  // namespace

TEST_P(LeemeRespaldosTest, TheCatalogueThenEveryBackupRestoreAndCorrectionGiveEveryRowBack) {
    escuelaDeUnDia();
    if (HasFatalFailure()) return;

    // The catalogue: its statements in catalogo.sql, run by the README's line
    // for this backend.
    const QStringList productos = seccionLeeme(QStringLiteral("Products and manuals"));
    const QStringList sentencias = sentenciasCatalogo(productos);
    ASSERT_FALSE(sentencias.isEmpty());
    {
        QFile f(QDir(trabajo_).filePath(QStringLiteral("catalogo.sql")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((sentencias.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    QStringList lineasCatalogo;
    for (const QStringList& b : bloquesDe(productos))
        for (const QString& l : b)
            if (l.contains(QLatin1String("catalogo.sql")) && backendDe(l) == GetParam()) lineasCatalogo << l;
    ASSERT_EQ(lineasCatalogo.size(), 1);
    const auto antesDelCatalogo = filas(vivo());
    const test::SalidaHerramienta catalogo = correr(lineasCatalogo.first());
    ASSERT_EQ(catalogo.codigo, 0) << catalogo.todo().toStdString();
    {
        // Each row inserted is there, each change holds.
        auto esperadas = antesDelCatalogo;
        static const QRegularExpression insert(QStringLiteral(R"(^INSERT INTO (\w+))"));
        static const QRegularExpression update(QStringLiteral(R"(^UPDATE (\w+) SET (.+) WHERE (.+);$)"));
        db::Connection c;
        ASSERT_TRUE(c.open(delPrograma(vivo())));
        for (const QString& s : sentencias) {
            if (const auto m = insert.match(s); m.hasMatch()) esperadas[m.captured(1).toLower()] += 1;
            if (const auto m = update.match(s); m.hasMatch()) {
                EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND %3")
                                       .arg(m.captured(1), m.captured(3), m.captured(2)))
                              .toInt(),
                          1)
                    << s.toStdString();
            }
        }
        EXPECT_EQ(diferencias(esperadas, filasPorTabla(c)), QStringList{});
    }

    // Every row of the school, the money tables' included.
    const auto escuela = filas(vivo());
    for (const QString& t : server::tablasDeDinero())
        EXPECT_GT(escuela.value(t.toLower()), 0) << t.toStdString() << ": no row to give back";

    // The section's blocks of this backend, in the README's order: each
    // command ends well; the copies they make, and the school's database,
    // hold every row; the program records a save in each copy.
    int bloquesCorridos = 0;
    for (const QStringList& bloque : bloquesDe(seccionLeeme(QStringLiteral("Backups, restores and corrections")))) {
        for (const QString& l : bloque) EXPECT_TRUE(backendDe(l)) << "a command the test does not know: " << l.toStdString();
        if (backendDe(bloque.first()) != GetParam()) continue;
        SCOPED_TRACE(bloque.join(QLatin1Char('\n')).toStdString());
        ++bloquesCorridos;
        const bool aLaCopia = bloque.join(QLatin1Char(' ')).contains(QLatin1String("dbname=kelba_copia"));
        if (aLaCopia) nuevaBase(nombres_.copia);
        // SQLite: the files the block makes.
        static const QRegularExpression archivo(QStringLiteral(R"(([\w./-]+\.db)\b)"));
        QStringList nuevos;
        if (!isPg())
            for (const QString& l : bloque) {
                auto m = archivo.globalMatch(l);
                while (m.hasNext()) {
                    const QString nombre = m.next().captured(1);
                    if (nombre == QLatin1String("build/datos/kelba.db")) continue;  // the school's own file
                    const QString ruta = QDir(trabajo_).filePath(nombre);
                    if (!QFileInfo::exists(ruta) && !nuevos.contains(ruta)) nuevos << ruta;
                }
            }
        for (const QString& l : bloque) {
            const test::SalidaHerramienta dicho = correr(l);
            ASSERT_EQ(dicho.codigo, 0) << l.toStdString() << "\n" << dicho.todo().toStdString();
            // A correction says the one row it changed.
            if (l.contains(QLatin1String("UPDATE "))) {
                EXPECT_EQ(dicho.out.trimmed(), isPg() ? QStringLiteral("UPDATE 1") : QStringLiteral("1")) << l.toStdString();
            }
        }
        EXPECT_EQ(diferencias(escuela, filas(vivo())), QStringList{});
        if (aLaCopia) {
            EXPECT_EQ(diferencias(escuela, filas(nombres_.copia)), QStringList{});
            elProgramaGraba(nombres_.copia);
        }
        for (const QString& nuevo : nuevos) {
            SCOPED_TRACE(nuevo.toStdString());
            ASSERT_TRUE(QFileInfo::exists(nuevo));
            EXPECT_EQ(diferencias(escuela, filas(nuevo)), QStringList{});
            // The program writes on a copy of it: later blocks read it as made.
            const QString aparte = tmp.filePath(QStringLiteral("aparte-") + QFileInfo(nuevo).fileName());
            QFile::remove(aparte);
            ASSERT_TRUE(QFile::copy(nuevo, aparte));
            elProgramaGraba(aparte);
        }
    }
    EXPECT_GT(bloquesCorridos, 0) << "no command of this backend in the README's section";
    elProgramaGraba(vivo());
}
