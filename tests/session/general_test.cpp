/*
 * Tests the session helpers in two groups: pure rules needing no database (vacation schedule
 * codes, notice markup, shift and weekday numbers, a null default), then services run against a
 * test database. The services read their inputs from sesion() fields and write their results back
 * there, so each case sets those fields before the call. GeneralTest extends test::DbTest: its
 * SetUp puts the session on campus 1 with program version 1.08, and tipos() seeds folio-type rows.
 * Messages the code shows are captured in ui.script, and the connection state is checked after
 * each call.
 */
#include "server/candado.h"
#include "server/schema.h"
#include "session/dataaccess.h"
#include "session/general.h"
#include "session/sesion.h"
#include "support/dbtest.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>

using namespace kelba;

// ---------------------------------------------------------------- rules

TEST(CodigoHorarioVacaciones, Cases) {
    // Each case pairs the two schedule texts with the code CodigoHorarioVacaciones must derive
    // from them.
    struct Caso {
        const char* primero;
        const char* segundo;
        const char* codigo;
    } casos[] = {
        {"08:00 A 10:00 LUNES A VIERNES", "", "DOS"},  // "NES" becomes "DOS"
        {"09:00 A 14:00 SABADOS", "", "DOS"},
        {"09:00 A 14:00 DOMINGOS", "", "GOS"},
        {"08:00 A 10:00 LV", "", "LV"},
        {"NO ASIGNADO", "16:00 A 18:00 LV", "LV"},
        {"NO ASIGNADO", "16:00 A 18:00 lv", "LV"},  // the second text is taken in capitals
        {"NO ASIGNADO", "NO ASIGNADO", "LV"},
        {"NO ASIGNADO", "09:00 A 14:00 DOMINGOS", "GOS"},
        {"no asignado", "09:00 A 14:00 SABADOS", "DOS"},
        {"CERRADO", "08:00 LV", "LV"},  // any first text ending in "ADO"
        {"", "", "DOS"},
        {"08:00 A 10:00 lv", "08:00 LV", "DOS"},  // exact comparison: lower case is no code
        {"LV", "", "LV"},
        {"X", "", "DOS"},
    };
    // Both inputs are streamed on failure so the broken case can be identified from the output.
    for (const auto& c : casos)
        EXPECT_EQ(CodigoHorarioVacaciones(QString::fromUtf8(c.primero), QString::fromUtf8(c.segundo)), QString::fromUtf8(c.codigo))
            << c.primero << " / " << c.segundo;
}

// A notice exactly 35 characters long stays whole. With 36, it splits into a 35-character piece
// and "b", each followed by "-" and the normal style marker. A notice whose version is newer than
// the program's gets the red style in place of the normal one.
TEST(MarcadoAvisos, PiecesOf35AndStyles) {
    const QString normal = QStringLiteral("<H 2> ");
    const QString rojo = QStringLiteral("<H 3><COLOR R255G0B0>");
    const QString sep = QStringLiteral("<H 2>") + QString(45, QLatin1Char('_'));
    const QString t35(35, QLatin1Char('a'));
    const QString t36 = t35 + QLatin1Char('b');
    // With no notices there is no "AVISOS:" header either, just an empty string.
    EXPECT_EQ(MarcadoAvisos({}, QStringLiteral("1.08")), QString());
    EXPECT_EQ(MarcadoAvisos({{t35, QVariant()}}, QStringLiteral("1.08")),
              QStringLiteral("<H 1> AVISOS:") + normal + normal + QStringLiteral("1.- ") + t35 + sep);
    EXPECT_EQ(MarcadoAvisos({{t36, QVariant()}, {QStringLiteral("NUEVA VERSION"), QVariant(QStringLiteral("1.090"))}},
                            QStringLiteral("1.08")),
              QStringLiteral("<H 1> AVISOS:") + normal + normal + QStringLiteral("1.- ") + t35 + QStringLiteral("-") + normal +
                  QStringLiteral("b-") + normal + sep + rojo + rojo + QStringLiteral("2.- NUEVA VERSION") + sep);
    // The same version as the program's is no newer version.
    EXPECT_EQ(MarcadoAvisos({{QStringLiteral("X"), QVariant(1.08)}}, QStringLiteral("1.08")),
              QStringLiteral("<H 1> AVISOS:") + normal + normal + QStringLiteral("1.- X") + sep);
}

// The boundary is inclusive: 12:00:00 is still shift 0, and one second later is shift 1.
// DiaSemanaFolio counts from Sunday = 1 to Saturday = 7.
TEST(TurnoDeHora, NoonIsMorning) {
    EXPECT_EQ(TurnoDeHora(QTime(0, 0, 0)), 0);
    EXPECT_EQ(TurnoDeHora(QTime(12, 0, 0)), 0);
    EXPECT_EQ(TurnoDeHora(QTime(12, 0, 1)), 1);
    EXPECT_EQ(TurnoDeHora(QTime(23, 59, 59)), 1);
    EXPECT_EQ(DiaSemanaFolio(QDate(2025, 6, 15)), 1);  // Sunday
    EXPECT_EQ(DiaSemanaFolio(QDate(2025, 6, 16)), 2);  // Monday
    EXPECT_EQ(DiaSemanaFolio(QDate(2025, 6, 21)), 7);  // Saturday
}

TEST(ValorNoNulo, NullIsOne) {
    // Only null maps to 1, so 0 is kept as a real value and not treated as missing.
    EXPECT_EQ(ValorNoNulo(QVariant()), QVariant(1));
    EXPECT_EQ(ValorNoNulo(QVariant(0)), QVariant(0));
    EXPECT_EQ(ValorNoNulo(QVariant(7)), QVariant(7));
}

// ---------------------------------------------------------------- services

class GeneralTest : public test::DbTest {
protected:
    // It returns before touching the session if the base class skipped the test or failed to
    // prepare the database.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sesion().intPlantel = 1;
        sesion().strVersion = QStringLiteral("1.08");
    }
    // It inserts one ConfigFoliType row: campus, shift, then Day1..Day7 in that order. dias must
    // hold seven values to fill the nine placeholders.
    void tipos(int plantel, int turno, const QVariantList& dias) {
        QVariantList v{plantel, turno};
        v << dias;
        conn().exec(QStringLiteral("INSERT INTO ConfigFoliType (bdplan, bdTurn, Day1, Day2, Day3, Day4, Day5, Day6, Day7) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    v);
    }
};
// It registers the fixture so every TEST_P below runs once per database parameter of the suite.
KELBA_DB_TEST_SUITE(GeneralTest);

// Traced example: Sunday, 15 June, is Day1, so campus 1 gives morning type 4 and afternoon type 5.
// At 12:00:00 the current type is 4, and at 12:00:01 it is 5. Monday reads Day2, where the
// afternoon value is Null and so becomes 0.
TEST_P(GeneralTest, FolioTypesOfTheDayAndShift) {
    // Campus 1: two shifts, ordered by bdTurn whatever the insert order; Monday's afternoon is Null.
    tipos(1, 2, {5, QVariant(), 5, 5, 5, 5, 5});
    tipos(1, 1, {4, 3, 3, 3, 3, 3, 3});
    // Campus 2: one shift only.
    tipos(2, 1, {9, 9, 9, 9, 9, 9, 9});
    // Inputs are campus, date and time; the three expected outputs are the morning, afternoon and
    // current folio types.
    struct Caso {
        int plantel;
        QDate dia;
        QTime hora;
        int matutino, vespertino, vigente;
    } casos[] = {
        {1, QDate(2025, 6, 15), QTime(12, 0, 0), 4, 5, 4},  // Sunday is Day1; noon is morning
        {1, QDate(2025, 6, 15), QTime(12, 0, 1), 4, 5, 5},
        {1, QDate(2025, 6, 16), QTime(18, 0, 0), 3, 0, 0},  // Null Day column: type 0
        {2, QDate(2025, 6, 16), QTime(18, 0, 0), 9, 0, 0},  // one row: the afternoon type is 0
        {3, QDate(2025, 6, 16), QTime(9, 0, 0), 0, 0, 0},   // no rows at all
    };
    // The session's campus, date and time are set before LeerTiposFolio, which reads them and
    // fills the three type fields.
    for (const auto& c : casos) {
        sesion().intPlantel = c.plantel;
        sesion().datFechaActual = c.dia;
        sesion().datHoraActual = c.hora;
        LeerTiposFolio();
        EXPECT_EQ(sesion().intTipoFolioMatutino, c.matutino) << c.plantel << " " << c.hora.toString().toStdString();
        EXPECT_EQ(sesion().intTipoFolioVespertino, c.vespertino);
        EXPECT_EQ(sesion().intTipoFolio, c.vigente);
    }
    // TurnoYTipoFolio reads no table: the types of the last read, the shift of the session's time.
    sesion().intTipoFolioMatutino = 4;
    sesion().intTipoFolioVespertino = 5;
    int turno = -1, tipo = -1;
    sesion().datHoraActual = QTime(12, 0, 0);
    // At noon the shift is 0, and the morning type is both returned and copied into intTipoFolio.
    TurnoYTipoFolio(turno, tipo);
    EXPECT_EQ(turno, 0);
    EXPECT_EQ(tipo, 4);
    EXPECT_EQ(sesion().intTipoFolio, 4);
    sesion().datHoraActual = QTime(12, 0, 1);
    TurnoYTipoFolio(turno, tipo);
    EXPECT_EQ(turno, 1);
    EXPECT_EQ(tipo, 5);
    EXPECT_EQ(sesion().intTipoFolio, 5);
}

TEST_P(GeneralTest, NoticesOfTheCampusTheDateAndNewerVersions) {
    sesion().datFechaActual = QDate(2025, 6, 18);
    const auto aviso = [&](const QString& texto, const QDate& fin, const QVariant& version, int plantel) {
        conn().exec(QStringLiteral("INSERT INTO Aviso (bdAviso, bdFechaFin, bdVersionSist, bdPlantel) VALUES (?, ?, ?, ?)"),
                    {texto, fin, version, plantel});
    };
    aviso(QStringLiteral("TODOS"), QDate(2025, 6, 18), QVariant(), 0);
    aviso(QStringLiteral("OTRO PLANTEL"), QDate(2025, 12, 31), QVariant(), 2);
    aviso(QStringLiteral("VENCIDO"), QDate(2025, 6, 17), QVariant(), 1);
    aviso(QStringLiteral("MISMA VERSION"), QDate(2025, 6, 17), QStringLiteral("1.08"), 0);
    aviso(QStringLiteral("ACTUALIZA"), QDate(2020, 1, 1), QStringLiteral("1.09"), 2);
    aviso(QStringLiteral("PROPIO"), QDate(2025, 7, 1), QVariant(), 1);
    const QString n = QStringLiteral("<H 2> ");
    const QString r = QStringLiteral("<H 3><COLOR R255G0B0>");
    const QString sep = QStringLiteral("<H 2>") + QString(45, QLatin1Char('_'));
    EXPECT_EQ(GenerarAvisos(), QStringLiteral("<H 1> AVISOS:") + n + n + QStringLiteral("1.- TODOS") + sep + r + r +
                                   QStringLiteral("2.- ACTUALIZA") + sep + n + n + QStringLiteral("3.- PROPIO") + sep);
    // GenerarAvisos leaves the shared connection closed after it runs.
    EXPECT_FALSE(cnConexion.isOpen());
    // Moving past PROPIO's end date and onto a campus with no notices leaves only the
    // newer-version notice.
    sesion().datFechaActual = QDate(2025, 7, 2);
    sesion().intPlantel = 3;
    EXPECT_EQ(GenerarAvisos(), QStringLiteral("<H 1> AVISOS:") + r + r + QStringLiteral("1.- ACTUALIZA") + sep);
    // The connection is reopened only to drop Aviso, so that the next call has to fail.
    conn().open(settings());
    conn().exec(QStringLiteral("DROP TABLE Aviso"));
    EXPECT_EQ(GenerarAvisos(), QString());  // any failure: no marquee
    EXPECT_FALSE(cnConexion.isOpen());
}

// With two columns, the second gives the text and the first the item data, and older items are
// removed. Passing indice switches to the first column as text with row positions 0, 1, 2 as data,
// and indice receives the row count, 3. The return is 1 when there are rows and 0 when there are
// none.
TEST_P(GeneralTest, KeyListTextsAndItemData) {
    conn().exec(QStringLiteral("INSERT INTO razon (bdplan, bdciud, bdActivo) VALUES (0, 'OFICINA', 1), (1, 'TOLUCA', 1), "
                               "(3, 'PUEBLA', 1), (4, 'CERRADO', 0), (5, 'O''HIGGINS', 1)"));
    const QString sql = QStringLiteral("SELECT bdplan, bdciud FROM razon where bdactivo=1 and bdplan>0 ORDER BY bdplan");
    const auto datos = [](const QComboBox& c) {
        QList<QPair<QString, QVariant>> out;
        for (int i = 0; i < c.count(); ++i) out.push_back({c.itemText(i), c.itemData(i)});
        return out;
    };
    using L = QList<QPair<QString, QVariant>>;
    QComboBox combo;
    combo.addItem(QStringLiteral("viejo"));
    EXPECT_EQ(KeyList(&combo, sql), 1);
    EXPECT_EQ(datos(combo), (L{{QStringLiteral("TOLUCA"), qint64(1)}, {QStringLiteral("PUEBLA"), qint64(3)},
                               {QStringLiteral("O'HIGGINS"), qint64(5)}}));
    // The first item is selected after loading.
    EXPECT_EQ(combo.currentIndex(), 0);

    qint16 indice = 99;
    EXPECT_EQ(KeyList(&combo, sql, QVariant(), &indice), 1);
    EXPECT_EQ(datos(combo), (L{{QStringLiteral("1"), qint64(0)}, {QStringLiteral("3"), qint64(1)}, {QStringLiteral("5"), qint64(2)}}));
    EXPECT_EQ(indice, 3);

    // One column without an index: the texts, with 0, 1, 2, ... as item data.
    QListWidget lista;
    EXPECT_EQ(KeyList(&lista, QStringLiteral("SELECT bdciud FROM razon WHERE bdplan IN (1, 3) ORDER BY bdplan")), 1);
    ASSERT_EQ(lista.count(), 2);
    EXPECT_EQ(lista.item(1)->text(), QStringLiteral("PUEBLA"));
    EXPECT_EQ(lista.item(1)->data(Qt::UserRole), QVariant(qint64(1)));
    EXPECT_EQ(lista.currentRow(), 0);

    // A value is bound, quote and all; no rows leave the list empty.
    EXPECT_EQ(KeyList(&combo, QStringLiteral("SELECT bdplan, bdciud FROM razon WHERE bdciud = ?"), QStringLiteral("O'HIGGINS")), 1);
    EXPECT_EQ(datos(combo), (L{{QStringLiteral("O'HIGGINS"), qint64(5)}}));
    // The text is bound as a plain value, so it matches no city; the list ends up empty and the
    // return is 0.
    EXPECT_EQ(KeyList(&combo, QStringLiteral("SELECT bdplan, bdciud FROM razon WHERE bdciud = ?"), QStringLiteral("X' OR '1'='1")), 0);
    EXPECT_EQ(combo.count(), 0);
    // Success shows no message, keeps the connection open and closes the recordset.
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_TRUE(cnConexion.isOpen());
    EXPECT_FALSE(rsConsulta.isOpen());
}

// Both failures return nullopt, show one message and still clear the old items.
TEST_P(GeneralTest, KeyListRefusalsAndFailuresLeaveNoStaleItems) {
    QComboBox combo;
    combo.addItem(QStringLiteral("anterior"));
    // A bound value with SQL that has no "?" is refused before any query runs.
    EXPECT_EQ(KeyList(&combo, QStringLiteral("SELECT bdplan, bdciud FROM razon"), 5), std::nullopt);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("Hey!... Is not a SQL with insert parameter -?-"));
    EXPECT_EQ(ui.script.messages[0].title, ui::kProgramTitle);
    EXPECT_EQ(combo.count(), 0);

    ui.script.clear();
    combo.addItem(QStringLiteral("anterior"));
    EXPECT_EQ(KeyList(&combo, QStringLiteral("SELECT x FROM tabla_inexistente")), std::nullopt);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(QStringLiteral("Error in KeyList function...")));
    // The message carries more than its fixed prefix, meaning the error detail is appended.
    EXPECT_GT(ui.script.messages[0].text.size(), QStringLiteral("Error in KeyList function...").size());
    EXPECT_EQ(combo.count(), 0);
}

// Here the first column, bdstat, is the text, and the data is the row position: ALTA, the second
// row, gets 1.
TEST_P(GeneralTest, KeyListHabilitarEnablesOnlyWithRows) {
    conn().exec(QStringLiteral("INSERT INTO estatus (bdno, bdstat) VALUES (2, 'ALTA'), (1, 'INICIO')"));
    QListWidget lista;
    EXPECT_EQ(KeyListHabilitar(&lista, QStringLiteral("SELECT bdstat, bdno FROM estatus WHERE bdno >= ? ORDER BY bdno"), 1), 1);
    ASSERT_EQ(lista.count(), 2);
    EXPECT_EQ(lista.item(0)->text(), QStringLiteral("INICIO"));
    EXPECT_EQ(lista.item(1)->data(Qt::UserRole), QVariant(qint64(1)));
    EXPECT_TRUE(lista.isEnabled());
    // A query with no rows both empties the list and disables it.
    EXPECT_EQ(KeyListHabilitar(&lista, QStringLiteral("SELECT bdstat FROM estatus WHERE bdno > ?"), 5), 0);
    EXPECT_EQ(lista.count(), 0);
    EXPECT_FALSE(lista.isEnabled());
}

// The holder string starts with "user@station#pid-", and server::leerTitular can parse it back
// into user, station and start key.
TEST_P(GeneralTest, SessionLockIsHeldByThisWorkstationAndUser) {
    sesion().lngUsuario = 15;
    sesion().strPCLocal = QStringLiteral("CAJA-1");
    // This program: its process and the key of its start.
    const std::optional<server::Titular> yo = server::leerTitular(TitularCandado());
    ASSERT_TRUE(yo) << TitularCandado().toStdString();
    EXPECT_TRUE(TitularCandado().startsWith(QStringLiteral("15@CAJA-1#%1-").arg(QCoreApplication::applicationPid())));
    EXPECT_EQ(yo->usuario, 15);
    EXPECT_EQ(yo->estacion, QStringLiteral("CAJA-1"));
    EXPECT_FALSE(yo->arranque.isEmpty());
    // Without the campus lock table valida1, the lock is refused with a message naming that table.
    EXPECT_FALSE(TomarCandado(0));  // campus 1 has no lock table yet
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text,
              QStringLiteral("No existe la tabla de candado del plantel 1 (valida1). Avisa al administrador del sistema."));

    server::createLockTable(conn(), 1);
    ui.script.clear();
    ASSERT_TRUE(TomarCandado(0));
    // The lock stores this program's full holder string.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT holder FROM valida1")).toString(), TitularCandado());
    sesion().lngUsuario = 20;  // another operator
    // A different user on the same station is refused. The message names the holder's
    // user@station, process and start time.
    EXPECT_FALSE(TomarCandado(0));
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(
        QStringLiteral("El plantel está ocupado por otra operación (15@CAJA-1, proceso %1, desde las ")
            .arg(QCoreApplication::applicationPid())))
        << ui.script.messages[0].text.toStdString();
    // Release by a user who is not the holder leaves vali at 0, meaning held. Only the holder's
    // release sets it back to 1.
    LiberarCandado();  // not this operator's hold: it stays
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT vali FROM valida1")).toInt(), 0);
    sesion().lngUsuario = 15;
    LiberarCandado();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT vali FROM valida1")).toInt(), 1);
    // Lock handling leaves the shared connection open.
    EXPECT_TRUE(cnConexion.isOpen());
}
