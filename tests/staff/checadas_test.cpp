// Time-clock punch import: entry/exit decision, duplicates, unknown numbers,
// and the stop at a malformed line.
#include "support/personal_datos.h"
#include "staff/checadas.h"
#include "session/dataaccess.h"
#include "staff/frmLeerChecadas.h"
#include "session/sesion.h"
#include "support/dbtest.h"

#include "server/schema_parts.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <atomic>
#include <thread>

using namespace kelba;
using namespace kelba::staff;
using namespace kelba::test;

namespace {
// The station that imports: employee 1 at campus 1, as the fixture's session.
const Estacion kEstacion{.usuario = 1, .plantel = 1};

// Builds a punch line in the layout cortarLineaChecada cuts by position: the number
// right-justified to 9 columns, a space, the date and time, three spaces, then the status. For
// example, linea(401, "2013-01-05 08:00:00") gives "      401 2013-01-05 08:00:00   0".
QString linea(int numero, const QString& fechaHora, const QString& estatus = QStringLiteral("0")) {
    return QString::number(numero).rightJustified(9) + QLatin1Char(' ') + fechaHora + QStringLiteral("   ") + estatus;
}
// Each line's result, in file order, for comparison with the kChecada* words.
QStringList resultados(const ImportacionChecadas& imp) {
    QStringList out;
    for (const auto& r : imp.lineas) out << r.resultado;
    return out;
}
}  // namespace

// Anything after the status, such as " 0001", is not part of any field. A line that ends after the
// date and time has an empty status.
TEST(LineaChecada, FieldsByPosition) {
    const LineaChecada l = cortarLineaChecada(QStringLiteral("      401 2013-01-05 08:00:00   I 0001"));
    EXPECT_EQ(l.numero, QStringLiteral("401"));
    EXPECT_EQ(l.fechaHora, QStringLiteral("2013-01-05 08:00:00"));
    EXPECT_EQ(l.estatus, QStringLiteral("I"));
    const LineaChecada corta = cortarLineaChecada(QStringLiteral("      401 2013-01-05 08:00:00"));
    EXPECT_TRUE(corta.estatus.isEmpty());
    EXPECT_EQ(corta.fechaHora, QStringLiteral("2013-01-05 08:00:00"));
}

// "\r\n", a lone "\r" and a lone "\n" each end a line. A final terminator adds no empty line, and
// empty input gives no lines.
TEST(LineaChecada, LineEndings) {
    EXPECT_EQ(lineasArchivoChecadas("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(lineasArchivoChecadas("a\r\n"), QStringList{"a"});
    EXPECT_EQ(lineasArchivoChecadas("a\r\n\r\nb"), (QStringList{"a", "", "b"}));
    EXPECT_TRUE(lineasArchivoChecadas("").isEmpty());
}

// Three employees: 401 active at campus 1, 402 inactive at campus 1, and 403 at campus 2. The
// session is employee 1 at campus 1, the same station as kEstacion.
class ChecadasTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dosPlanteles(conn());
        empleado(conn(), {401, QStringLiteral("EVA MORA"), 1});
        empleado(conn(), {402, QStringLiteral("INACTIVO"), 1, 100, 0});
        empleado(conn(), {403, QStringLiteral("OTRO PLANTEL"), 2});
        sesion().lngUsuario = 1;
        sesion().intPlantel = 1;
    }
    // Imports on the test's own connection as kEstacion, without the window.
    ImportacionChecadas importar(const QStringList& lineas) { return importarChecadas(conn(), lineas, kEstacion); }
    // An employee's stored punches in time order as "HH:mm=detipo". In these tests an entry is
    // stored with detipo 0 and an exit with detipo 1, so "14:00=1" is an exit at 14:00.
    QStringList guardadas(int bdno) {
        QStringList out;
        db::Recordset r = conn().query(
            QStringLiteral("SELECT bdhora, detipo FROM asist2004per WHERE bdno = ? ORDER BY bdhora"), {bdno});
        for (r.moveFirst(); !r.eof(); r.moveNext())
            out << r.time(QStringLiteral("bdhora")).toString(QStringLiteral("HH:mm")) + QLatin1Char('=') +
                       QString::number(r.toInt(QStringLiteral("detipo")));
        return out;
    }
    // Every stored punch of every employee, whatever its origin.
    int filas() { return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM asist2004per")).toInt(); }
};
KELBA_DB_TEST_SUITE(ChecadasTest);

TEST_P(ChecadasTest, TheFixtureThroughTheWindowStopsAtTheMalformedLine) {
    frmLeerChecadas w;
    EXPECT_EQ(w.Command1->text(), QStringLiteral(" Cargar Archivo Checadas ... "));
    ui.script.queueFileName(rutaFixture(QStringLiteral("checadas.dat")));
    w.Command1_Click();

    const QStringList esperado{kChecadaEntrada,   kChecadaSalida,     kChecadaEntrada, kChecadaDuplicada,
                               kChecadaSinEmpleado, kChecadaEntrada, kChecadaEntrada};
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 8);  // the empty top row and lines 1 to 7
    EXPECT_EQ(w.MSFlexGrid1->item(0, 0), nullptr);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(w.MSFlexGrid1->item(n, 3)->text(), esperado[n - 1]) << "line " << n;
    EXPECT_EQ(w.MSFlexGrid1->item(5, 0)->text(), QStringLiteral("999"));
    EXPECT_EQ(w.MSFlexGrid1->item(2, 1)->text(), QStringLiteral("2013-01-05 14:00:00"));
    EXPECT_EQ(w.MSFlexGrid1->item(2, 2)->text(), QStringLiteral("1"));

    // The stop is the window's only message; no "Importado OK" follows it.
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Informe Sistema"));
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(QStringLiteral("La importación se detuvo en la línea 8 del archivo: ")));
    EXPECT_TRUE(ui.script.messages[0].text.contains(QStringLiteral("\"ABC\"")));

    // Rows before the bad line stay; the line after it is never read.
    EXPECT_EQ(guardadas(401), (QStringList{"08:00=0", "14:00=1", "15:00=0"}));
    EXPECT_EQ(guardadas(402), QStringList{"08:10=0"});  // an inactive employee's punch is stored
    const db::Recordset otro = conn().query(
        QStringLiteral("SELECT bdplan, tipo, bdusua, usrtipo, bdfecha FROM asist2004per WHERE bdno = 403"));
    ASSERT_EQ(otro.recordCount(), 1);
    EXPECT_EQ(otro.toInt(QStringLiteral("bdplan")), 1);  // the operator's campus, not the employee's
    // Punches imported from the file are stored with tipo 3, while the row inserted by hand
    // further down uses tipo 1 as a punch of another origin.
    EXPECT_EQ(otro.toInt(QStringLiteral("tipo")), 3);
    // bdusua is the importing station's employee, 1, not the employee who punched.
    EXPECT_EQ(otro.toInt(QStringLiteral("bdusua")), 1);
    EXPECT_EQ(otro.toInt(QStringLiteral("usrtipo")), 1);
    EXPECT_EQ(filas(), 5);
}

// On a second import of the same lines, every punch already stored is a duplicate, while 999 stays
// unknown because it was never stored.
TEST_P(ChecadasTest, AReImportListsEveryKnownPunchAsDuplicate) {
    const QStringList archivo{linea(401, QStringLiteral("2013-01-05 08:00:00")), linea(999, QStringLiteral("2013-01-05 08:00:00")),
                              linea(402, QStringLiteral("2013-01-05 14:00:00"), QStringLiteral("1"))};
    const ImportacionChecadas primera = importar(archivo);
    EXPECT_TRUE(primera.completa);
    EXPECT_EQ(resultados(primera), (QStringList{kChecadaEntrada, kChecadaSinEmpleado, kChecadaEntrada}));
    const ImportacionChecadas segunda = importar(archivo);
    EXPECT_TRUE(segunda.completa);
    EXPECT_EQ(resultados(segunda), (QStringList{kChecadaDuplicada, kChecadaSinEmpleado, kChecadaDuplicada}));
    // Only the first import's two punches are stored; the second adds nothing.
    EXPECT_EQ(filas(), 2);
}

// The entry or exit type is decided against the day's latest punch already in the table, not
// against the order of the file or of the clock's times.
TEST_P(ChecadasTest, TheTypeFollowsTheLatestStoredPunchOfTheDay) {
    // 07:00 arrives after the 08:00 entry is stored: it becomes the exit.
    EXPECT_EQ(resultados(importar({linea(401, QStringLiteral("2013-01-05 08:00:00"))})), QStringList{kChecadaEntrada});
    EXPECT_EQ(resultados(importar({linea(401, QStringLiteral("2013-01-05 07:00:00"))})), QStringList{kChecadaSalida});
    // Another day starts again with an entry.
    EXPECT_EQ(resultados(importar({linea(401, QStringLiteral("2013-01-06 07:00:00"))})), QStringList{kChecadaEntrada});
    // A punch of another origin with another type counts as the latest too.
    conn().exec(QStringLiteral("INSERT INTO asist2004per (bdno, bdfecha, bdhora, detipo, tipo) "
                               "VALUES (401, '2013-01-06 12:00:00', '2013-01-06 12:00:00', 2, 1)"));
    // The day's latest punch is now the hand-inserted 12:00 row with detipo 2, which is not an
    // entry, so 13:00 becomes an entry rather than an exit.
    EXPECT_EQ(resultados(importar({linea(401, QStringLiteral("2013-01-06 13:00:00"))})), QStringList{kChecadaEntrada});
}

TEST_P(ChecadasTest, MalformedLinesStopTheImportNamingTheLine) {
    struct Caso {
        QString mala;
        QString motivo;
    };
    const QList<Caso> casos{
        {QString(), QStringLiteral("no trae número de empleado.")},
        {QStringLiteral("   12 4   2013-01-05 09:00:00   0"), QStringLiteral("el número de empleado \"12 4\" no es válido.")},
        {linea(401, QStringLiteral("2013-02-30 09:00:00")),
         QStringLiteral("la fecha y hora \"2013-02-30 09:00:00\" no es válida (se espera aaaa-mm-dd hh:mm:ss).")},
        {linea(401, QStringLiteral("05/01/2013 09:00:00")),
         QStringLiteral("la fecha y hora \"05/01/2013 09:00:00\" no es válida (se espera aaaa-mm-dd hh:mm:ss).")},
    };
    // Each case's first line falls on a new day (the 10th to the 13th), so it is an entry and
    // never a duplicate of an earlier case's line.
    int dia = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mala.toStdString());
        const QString antes = linea(401, QStringLiteral("2013-01-%1 08:00:00").arg(dia++));
        const ImportacionChecadas imp = importar({antes, c.mala, linea(401, QStringLiteral("2013-01-31 18:00:00"))});
        EXPECT_FALSE(imp.completa);
        EXPECT_EQ(imp.lineaDetenida, 2);
        EXPECT_EQ(imp.motivo, c.motivo);
        EXPECT_EQ(resultados(imp), QStringList{kChecadaEntrada});
    }
    // One stored row per case, its first line; the 2013-01-31 line of each case was never reached.
    EXPECT_EQ(filas(), casos.size());
    // An unknown number is listed before its date is ever read.
    EXPECT_EQ(resultados(importar({linea(999, QStringLiteral("2013-99-99 99:99:99"))})), QStringList{kChecadaSinEmpleado});
}

// An empty file stores nothing and reports success with an information icon, and the grid keeps
// only its empty top row.
TEST_P(ChecadasTest, AnEmptyFileSaysImportadoOk) {
    QFile f(tmp.filePath(QStringLiteral("vacio.dat")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    frmLeerChecadas w;
    ui.script.queueFileName(f.fileName());
    w.Command1_Click();
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Importado OK")});
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(w.MSFlexGrid1->rowCount(), 1);
    // A cancelled chooser does nothing.
    ui.script.clear();
    // No file name is queued this time, so the chooser is cancelled.
    w.Command1_Click();
    EXPECT_TRUE(ui.script.messages.isEmpty());
}

// Trailing lines that are empty or only whitespace end the file, while a blank line inside it is
// kept. A leading UTF-8 byte-order mark is dropped, so a mark alone or blank lines alone give no
// lines.
TEST(LineaChecada, TrailingBlankLinesEndTheFileAndAByteOrderMarkIsSkipped) {
    const struct {
        QByteArray contenido;
        QStringList lineas;
    } casos[] = {
        {"a\r\nb\r\n\r\n", {"a", "b"}},
        {"a\r\nb\r\n\r\n\r\n", {"a", "b"}},
        {"a\nb\n \n\t\n", {"a", "b"}},
        {"a\r\n\r\nb\r\n\r\n", {"a", "", "b"}},  // a blank line inside the file stays a line
        {"\xEF\xBB\xBF" "a\r\nb", {"a", "b"}},
        {"\xEF\xBB\xBF" "a\r\n\r\n", {"a"}},
        {"\xEF\xBB\xBF", {}},
        {"\r\n\r\n", {}},
    };
    for (const auto& c : casos) EXPECT_EQ(lineasArchivoChecadas(c.contenido), c.lineas) << c.contenido.toStdString();
}

// With a byte-order mark, trailing blank lines or both, the whole file imports: two punches,
// "Importado OK", and a grid of the top row plus two.
TEST_P(ChecadasTest, AFileWithAByteOrderMarkAndBlankLinesAtTheEndImportsWhole) {
    const QByteArray punches = (linea(401, QStringLiteral("2013-01-05 08:00:00")) + QStringLiteral("\r\n") +
                                linea(401, QStringLiteral("2013-01-05 14:00:00")) + QStringLiteral("\r\n"))
                                   .toLatin1();
    const struct {
        const char* caso;
        QByteArray contenido;
    } casos[] = {
        {"blank lines at the end", punches + "\r\n\r\n"},
        {"a byte-order mark", "\xEF\xBB\xBF" + punches},
        {"both", "\xEF\xBB\xBF" + punches + "\r\n   \r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Without clearing the table, the second and third cases would find both punches stored
        // and list them as duplicates.
        conn().exec(QStringLiteral("DELETE FROM asist2004per"));
        QFile f(tmp.filePath(QStringLiteral("reloj.dat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenido);
        f.close();
        ui.script.clear();
        frmLeerChecadas w;
        ui.script.queueFileName(f.fileName());
        w.Command1_Click();
        EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("Importado OK")});
        EXPECT_EQ(w.MSFlexGrid1->rowCount(), 3);
        EXPECT_EQ(guardadas(401), (QStringList{"08:00=0", "14:00=1"}));
    }
}

// Two threads, each acting as a workstation, import the same 60 lines at once. Across both threads
// each punch must be stored exactly once.
TEST_P(ChecadasTest, TheSameFileImportedAtOnceOnTwoWorkstationsStoresEachPunchOnce) {
    QStringList archivo;
    for (int e = 0; e < 30; ++e) {
        empleado(conn(), {500 + e, QStringLiteral("EMPLEADO %1").arg(e), 1});
        for (const char* hora : {"08:00:00", "14:00:00"})
            archivo << linea(500 + e, QStringLiteral("2013-01-07 ") + QString::fromLatin1(hora));
    }
    std::vector<ImportacionChecadas> imp(2);
    std::vector<std::string> errores(2);
    std::atomic<int> listos{0};
    std::vector<std::thread> estaciones;
    // The settings are copied before the threads start, so each thread opens its own connection
    // instead of sharing the test's.
    const db::ConnectionSettings s = settings();
    for (int i = 0; i < 2; ++i) {
        estaciones.emplace_back([&, i] {
            db::Connection c;
            if (!c.open(s)) {
                errores[size_t(i)] = "no abre";
                return;
            }
            ++listos;
            while (listos.load() < 2) std::this_thread::yield();
            try {
                imp[size_t(i)] = importarChecadas(c, archivo, kEstacion);
            } catch (const std::exception& e) {
                errores[size_t(i)] = e.what();
            }
        });
    }
    for (auto& t : estaciones) t.join();
    ASSERT_EQ(errores, (std::vector<std::string>{"", ""}));
    ASSERT_TRUE(imp[0].completa && imp[1].completa) << imp[0].motivo.toStdString() << imp[1].motivo.toStdString();
    // 30 employees with two punches each give 60 rows, one per line.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM asist2004per")).toInt(), archivo.size());
    // Each punch: stored by one workstation, a duplicate for the other.
    int duplicados = 0;
    for (int n = 0; n < archivo.size(); ++n) {
        const bool d0 = imp[0].lineas[n].resultado == kChecadaDuplicada;
        const bool d1 = imp[1].lineas[n].resultado == kChecadaDuplicada;
        // For each line exactly one thread sees a duplicate, the one that lost the race for that
        // punch.
        EXPECT_NE(d0, d1) << "line " << n + 1;
        duplicados += int(d0) + int(d1);
    }
    EXPECT_EQ(duplicados, archivo.size());
}

// ---- the unique punch on a database of an earlier version --------------------

class ChecadasEsquemaTest : public DbTest {
protected:
    // The database starts without the program's schema, so the test can build the table as an
    // earlier version left it.
    bool createSchema() const override { return false; }
};
KELBA_DB_TEST_SUITE(ChecadasEsquemaTest);

TEST_P(ChecadasEsquemaTest, AnUpgradeKeepsTheFirstOfEachDuplicatedPunchAndMakesPunchesUnique) {
    // Only the first step of the time-clock schema part is kept, so the table is created without
    // the later steps and accepts repeated punches.
    server::SchemaPart v1 = server::schemaTimeClock();
    while (v1.steps.size() > 1) v1.steps.removeLast();
    server::ensureSchema(conn(), {v1});
    // Six rows, ids 1 to 6: 401 at 08:00 three times, 401 at 14:00, and 402 at 08:00 twice.
    const char* const filas[][2] = {
        {"401", "2013-01-05 08:00:00"}, {"401", "2013-01-05 08:00:00"}, {"401", "2013-01-05 08:00:00"},
        {"401", "2013-01-05 14:00:00"}, {"402", "2013-01-05 08:00:00"}, {"402", "2013-01-05 08:00:00"},
    };
    for (const auto& f : filas)
        conn().exec(QStringLiteral("INSERT INTO asist2004per (bdno, bdfecha, bdhora, detipo, tipo) VALUES (?, ?, ?, 0, 3)"),
                    {QString::fromLatin1(f[0]).toInt(), QDateTime::fromString(QString::fromLatin1(f[1]), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                     QDateTime::fromString(QString::fromLatin1(f[1]), QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    // The full part applied to the existing table runs the remaining steps. Afterwards only ids 1,
    // 4 and 5 remain: the first row of each repeated punch.
    server::ensureSchema(conn(), {server::schemaTimeClock()});
    const db::Recordset r = conn().query(QStringLiteral("SELECT id, bdno FROM asist2004per ORDER BY id"));
    ASSERT_EQ(r.recordCount(), 3);
    EXPECT_EQ(r.value(0, 0).toInt(), 1);  // the first one kept
    EXPECT_EQ(r.value(2, 0).toInt(), 5);
    // A punch already kept is now refused, even though this insert carries detipo 1 where the kept
    // row has 0.
    EXPECT_THROW(conn().exec(QStringLiteral("INSERT INTO asist2004per (bdno, bdfecha, bdhora, detipo) "
                                            "VALUES (401, '2013-01-05 14:00:00', '2013-01-05 14:00:00', 1)")),
                 db::DbError);
}
