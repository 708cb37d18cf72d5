/*
 * Runs the Excel export end to end. exportExcel writes a recordset into an .xlsx workbook, which
 * is read back cell by cell with ObtenerExcel and, when Python with openpyxl is found, dumped to
 * JSON for fonts, fills, borders and page setup. RelojFijo pins the workstation and server clocks
 * to different times so that the source of each stamp shows. Further tests cover the file-name
 * rule, empty input, an unreachable server, unwritable paths and bad sheet names, a full disk, a
 * bare name going to the documents folder, opening workbooks and the text of error messages.
 */
#include "session/dataaccess.h"
#include "widgets/excel.h"
#include "session/sesion.h"
#include "support/dbtest.h"
#include "support/disco_lleno.h"
#include "support/openpyxl.h"
#include "support/servidor_caido.h"
#include "widgets/exportar_xl.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace kelba;

namespace {

// The stamps checked below read 14/03/2025 13:45:30, so they come from this clock. The server and
// the session both sit at 2020-01-02 08:00.
const QDateTime kEstacion(QDate(2025, 3, 14), QTime(13, 45, 30));
const QDateTime kServidor(QDate(2020, 1, 2), QTime(8, 0));

// What the ExportXL commands pass, with the path and the few values that vary.
struct Exportacion {
    QString archivo;
    QString hoja = QStringLiteral("Datos Exportados");
    // -1 gives a portrait page and 0 a landscape one, as the two page-setup tests show.
    qint16 vertical = -1;
    // fila1 and fila2 become the repeated title rows: 1 and 1 give $1:$1, and fila2 = 2 gives
    // $1:$2.
    qint32 fila1 = 1;
    qint32 fila2 = 1;
    // With this text, the header's left part and the footer carry the export stamp. Cleared, the
    // header left is four spaces and a newline, and the footer is the contact text alone.
    QString izquierda = EstampaExportado();
};

void exportar(db::Recordset& rs, const Exportacion& e) {
    // Only path, sheet, orientation, title rows and left header vary. The fixed 4 comes back as
    // fitHeight, and the two titles joined by " - " form the header's centre.
    exportExcel(cnConexion, rs, QStringLiteral("datos exportados"), QStringLiteral("Datos Exportados"),
                QStringLiteral("Contact: SISTEMAS"), e.archivo, e.hoja, QString(), e.vertical, 4, e.fila1, e.fila2,
                e.izquierda, QString());
}

// Each value is row*100 + column, so a number shows where it came from: data row 2, field 21 holds
// 221.
db::Recordset tabla(int campos, int filas) {
    QStringList nombres;
    for (int c = 1; c <= campos; ++c) nombres << QStringLiteral("campo%1").arg(c);
    QVector<QVector<QVariant>> datos;
    for (int r = 1; r <= filas; ++r) {
        QVector<QVariant> fila;
        for (int c = 1; c <= campos; ++c) fila << QVariant(r * 100 + c);
        datos << fila;
    }
    return db::Recordset(nombres, datos);
}

// The openpyxl dump holds a sheets array, and the exported sheet is its first entry.
QJsonObject hojaDe(const QJsonDocument& d) { return d.object()[QStringLiteral("sheets")].toArray()[0].toObject(); }
QJsonObject celdaDe(const QJsonObject& hoja, const QString& a) {
    return hoja[QStringLiteral("cells")].toObject()[a].toObject();
}

// The workstation's clock is pinned apart from the server's, so that a stamp
// taken from the wrong one shows.
class RelojFijo {
public:
    RelojFijo() {
        setRelojEstacion([] { return kEstacion; });
        db::Connection::pinServerNow(kServidor);
    }
    ~RelojFijo() {
        setRelojEstacion({});
        db::Connection::pinServerNow(std::nullopt);
    }
};

}  // namespace

class ExportExcelTest : public test::DbTest {
protected:
    // No shared schema is made; each test creates the table it queries.
    bool createSchema() const override { return false; }
    void SetUp() override {
        DbTest::SetUp();
        // The clock is pinned only after the base setup succeeded, and TearDown releases it before
        // the base tears down.
        if (IsSkipped() || HasFatalFailure()) return;
        reloj.emplace();
        // The session follows the server, so a stamp read from the session would show 2020 instead
        // of the workstation's 2025.
        sesion().datFechaActual = kServidor.date();
        sesion().datHoraActual = kServidor.time();
    }
    void TearDown() override {
        reloj.reset();
        DbTest::TearDown();
    }
    std::optional<RelojFijo> reloj;
};
KELBA_DB_TEST_SUITE(ExportExcelTest);

TEST_P(ExportExcelTest, ThreeFieldsFiveRowsReadBackCellByCell) {
    conn().exec(QStringLiteral("CREATE TABLE exporta (bdcred VARCHAR(9), bdnomb VARCHAR(40), bdsema INTEGER)"));
    const QStringList nombres{QStringLiteral("ANA"), QStringLiteral("JOSÉ"), QStringLiteral("MARÍA"),
                              QStringLiteral("PEDRO"), QStringLiteral("ÑOÑO")};
    for (int i = 0; i < 5; ++i)
        conn().exec(QStringLiteral("INSERT INTO exporta VALUES (?, ?, ?)"),
                    {QStringLiteral("2503%1A0%2").arg(i + 10).arg(i + 1), nombres[i], i == 2 ? QVariant() : QVariant(i + 40)});
    strSQL = QStringLiteral("SELECT bdcred, bdnomb, bdsema FROM exporta ORDER BY bdcred");
    AbrirConsulta();
    const QString ruta = tmp.filePath(QStringLiteral("datos"));
    exportar(rsConsulta, {ruta});

    // A successful export closes the recordset, shows one information message and puts the pointer
    // back to default.
    EXPECT_FALSE(rsConsulta.isOpen());
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_EQ(ui.script.messages[0].text, QStringLiteral("The data has been exported !!"));
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Done .."));
    EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(ui.script.pointer, ui::Pointer::Default);
    // The given path has no extension; only the name with .xlsx added exists afterwards.
    EXPECT_FALSE(QFile::exists(ruta));
    const QString archivo = ruta + QStringLiteral(".xlsx");
    ASSERT_TRUE(QFile::exists(archivo));

    auto libro = ObtenerExcel(archivo);
    EXPECT_EQ(libro->sheetNames(), QStringList{QStringLiteral("Datos Exportados")});
    EXPECT_EQ(libro->cell(QStringLiteral("A1")), QVariant(QStringLiteral("bdcred")));
    EXPECT_EQ(libro->cell(QStringLiteral("B1")), QVariant(QStringLiteral("bdnomb")));
    EXPECT_EQ(libro->cell(QStringLiteral("C1")), QVariant(QStringLiteral("bdsema")));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(libro->cell(i + 2, 1), QVariant(QStringLiteral("2503%1A0%2").arg(i + 10).arg(i + 1)));
        EXPECT_EQ(libro->cell(i + 2, 2), QVariant(nombres[i]));
        // Integers come back as doubles, the way xlsx stores numbers, and the NULL comes back as
        // an empty cell.
        EXPECT_EQ(libro->cell(i + 2, 3), i == 2 ? QVariant() : QVariant(double(i + 40))) << i;
    }
    // Rows 7 and 8 stay blank. The total sits four rows below the last data row: data in rows 2 to
    // 6 puts it at row 9.
    for (int c = 1; c <= 3; ++c) {
        EXPECT_FALSE(libro->cell(7, c).isValid());
        EXPECT_FALSE(libro->cell(8, c).isValid());
    }
    EXPECT_EQ(libro->cell(QStringLiteral("A9")), QVariant(QStringLiteral("Total Records")));
    EXPECT_EQ(libro->cell(QStringLiteral("B9")), QVariant(5.0));
    EXPECT_EQ(libro->lastRow(), 9);
    EXPECT_EQ(libro->lastColumn(), 3);

    const auto py = test::pythonWithOpenpyxl();
    // The checks above need no Python; only the style and page checks below depend on openpyxl.
    if (!py) GTEST_SKIP() << test::kSinOpenpyxl;
    const QJsonDocument d = test::dumpWithOpenpyxl(*py, archivo);
    ASSERT_FALSE(d.object()[QStringLiteral("sheets")].toArray().isEmpty());
    const QJsonObject hoja = hojaDe(d);
    EXPECT_EQ(hoja[QStringLiteral("name")].toString(), QStringLiteral("Datos Exportados"));
    EXPECT_EQ(celdaDe(hoja, QStringLiteral("B3"))[QStringLiteral("value")][QStringLiteral("value")].toString(),
              QStringLiteral("JOSÉ"));
    EXPECT_EQ(celdaDe(hoja, QStringLiteral("C2"))[QStringLiteral("value")][QStringLiteral("type")].toString(),
              QStringLiteral("number"));
    const auto borde = [&](const char* a, const char* lado) {
        return celdaDe(hoja, QLatin1String(a))[QStringLiteral("border")][QLatin1String(lado)].toString();
    };
    for (const char* a : {"A1", "B1", "C1"}) {
        const QJsonObject c = celdaDe(hoja, QLatin1String(a));
        EXPECT_TRUE(c[QStringLiteral("font")][QStringLiteral("bold")].toBool()) << a;
        // Header cells are bold, filled with FFFFFF00 and framed by medium lines on all four
        // sides.
        EXPECT_EQ(c[QStringLiteral("fill")].toString(), QStringLiteral("FFFFFF00")) << a;
        for (const char* lado : {"left", "right", "top", "bottom"}) EXPECT_EQ(borde(a, lado), QStringLiteral("medium")) << a << lado;
    }
    // The box: 7-point type, thin outer and horizontal lines, no vertical
    // lines inside, a medium line under its last row.
    for (int r = 2; r <= 8; ++r)
        for (const char* col : {"A", "B", "C"}) {
            const QString a = QLatin1String(col) + QString::number(r);
            const QJsonObject c = celdaDe(hoja, a);
            EXPECT_EQ(c[QStringLiteral("font")][QStringLiteral("size")].toDouble(), 7) << a.toStdString();
            EXPECT_FALSE(c[QStringLiteral("font")][QStringLiteral("bold")].toBool()) << a.toStdString();
            EXPECT_EQ(c[QStringLiteral("border")][QStringLiteral("bottom")].toString(),
                      r == 8 ? QStringLiteral("medium") : QStringLiteral("thin"))
                << a.toStdString();
        }
    // Only the outer left and right edges of the box are drawn. Inner vertical edges and tops
    // inside the box stay empty.
    EXPECT_EQ(borde("A4", "left"), QStringLiteral("thin"));
    EXPECT_EQ(borde("C4", "right"), QStringLiteral("thin"));
    EXPECT_EQ(borde("A4", "right"), QString());
    EXPECT_EQ(borde("B4", "left"), QString());
    EXPECT_EQ(borde("B2", "top"), QString());
    // The total row lies outside the 7-point box.
    EXPECT_NE(celdaDe(hoja, QStringLiteral("A9"))[QStringLiteral("font")][QStringLiteral("size")].toDouble(), 7);

    const QJsonObject pg = hoja[QStringLiteral("page")].toObject();
    EXPECT_EQ(pg[QStringLiteral("orientation")].toString(), QStringLiteral("portrait"));
    EXPECT_TRUE(pg[QStringLiteral("fitToPage")].toBool());
    EXPECT_EQ(pg[QStringLiteral("fitWidth")].toInt(), 1);
    // Fit to one page wide and four pages tall; the 4 is the value exportar passes.
    EXPECT_EQ(pg[QStringLiteral("fitHeight")].toInt(), 4);
    EXPECT_EQ(pg[QStringLiteral("titleRows")].toString(), QStringLiteral("$1:$1"));
    EXPECT_TRUE(pg[QStringLiteral("centerH")].toBool());
    EXPECT_TRUE(pg[QStringLiteral("centerV")].toBool());
    EXPECT_TRUE(pg[QStringLiteral("gridlines")].toBool());
    const QJsonObject m = pg[QStringLiteral("margins")].toObject();
    EXPECT_DOUBLE_EQ(m[QStringLiteral("left")].toDouble(-1), 0);
    EXPECT_DOUBLE_EQ(m[QStringLiteral("right")].toDouble(-1), 0);
    EXPECT_DOUBLE_EQ(m[QStringLiteral("top")].toDouble(), 0.7);
    EXPECT_DOUBLE_EQ(m[QStringLiteral("bottom")].toDouble(), 0.6);
    EXPECT_DOUBLE_EQ(m[QStringLiteral("header")].toDouble(), 0.2);
    EXPECT_DOUBLE_EQ(m[QStringLiteral("footer")].toDouble(), 0.2);
    const QJsonObject enc = pg[QStringLiteral("header")].toObject();
    // The header's left part carries the workstation stamp as day/month/year -- time; a stamp
    // taken from the server would read 2020.
    EXPECT_EQ(enc[QStringLiteral("left")].toString(), QStringLiteral("    \nExported: 14/03/2025 -- 13:45:30"));
    EXPECT_EQ(enc[QStringLiteral("center")].toString(), QStringLiteral("\ndatos exportados - Datos Exportados\n"));
    // &D, &T, &P and &N are Excel header codes filled in at print time: date, time, page and page
    // count.
    EXPECT_EQ(enc[QStringLiteral("right")].toString(), QStringLiteral("Printed On &D &T"));
    const QJsonObject pie = pg[QStringLiteral("footer")].toObject();
    EXPECT_EQ(pie[QStringLiteral("left")].toString(),
              QStringLiteral("Contact: SISTEMAS - Exported On: 14/03/2025 13:45:30"));
    EXPECT_EQ(pie[QStringLiteral("right")].toString(), QStringLiteral("Page &P of &N"));
}

TEST_P(ExportExcelTest, NoRowsOrNoPathWritesAndShowsNothing) {
    conn().exec(QStringLiteral("CREATE TABLE exporta (bdcred VARCHAR(9))"));
    strSQL = QStringLiteral("SELECT bdcred FROM exporta");
    AbrirConsulta();
    // A query with no rows writes no file and shows no message.
    exportar(rsConsulta, {tmp.filePath(QStringLiteral("vacio"))});
    db::Recordset cinco = tabla(3, 5);
    // Rows with an empty path also do nothing, and the recordset stays open, unlike after an
    // export or a failure.
    exportar(cinco, {QString()});
    EXPECT_TRUE(ui.script.messages.isEmpty());
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).filter(QStringLiteral("xlsx")), QStringList());
    EXPECT_TRUE(cinco.isOpen());
}

TEST_P(ExportExcelTest, AServerOutOfReachIsSaidOnceAndNoFileIsAskedFor) {
    PasoExportXL paso;
    paso.abreConexion = true;
    paso.consulta = QStringLiteral("SELECT 1");
    paso.palabras = QStringLiteral("prueba");
    // A file name is queued, so asking for one would produce a file; none appearing shows the
    // export never got that far.
    ui.script.queueFileName(tmp.filePath(QStringLiteral("nunca")));
    {
        // The server is out of reach only inside this block.
        test::ServidorCaido caido(settings());
        EXPECT_FALSE(ExportXL(paso));
    }
    // Exactly one message, the server one; the export adds nothing after it.
    EXPECT_EQ(ui.script.texts(), QStringList{test::kSinServidor});
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).filter(QStringLiteral("xlsx")), QStringList());
}

TEST(ExportExcel, TheFileNameGetsXlsxUnlessItEndsInIt) {
    const struct {
        const char* ruta;
        const char* archivo;
    } casos[] = {
        {"datos", "datos.xlsx"},
        {"datos.xlsx", "datos.xlsx"},
        {"datos.XLSX", "datos.XLSX.xlsx"},
        {"datos.xls", "datos.xls.xlsx"},
        {"reporte xlsx", "reporte xlsx"},
    };
    for (const auto& c : casos) EXPECT_EQ(NombreLibroExportado(QLatin1String(c.ruta)), QLatin1String(c.archivo)) << c.ruta;

    ui::ScopedScript ui;
    QTemporaryDir dir;
    db::Recordset rs = tabla(2, 1);
    // A path already ending in .xlsx is written once under that name, with no doubled extension.
    exportar(rs, {dir.filePath(QStringLiteral("ya.xlsx"))});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ya.xlsx")});
}

TEST(ExportExcel, LandscapeAndNoStampLeaveTheFooterText) {
    const auto py = test::pythonWithOpenpyxl();
    if (!py) GTEST_SKIP() << test::kSinOpenpyxl;
    ui::ScopedScript ui;
    RelojFijo reloj;
    QTemporaryDir dir;
    db::Recordset rs = tabla(2, 3);
    Exportacion e{dir.filePath(QStringLiteral("apaisado"))};
    // Landscape, no stamp and two title rows, to see each page-setup value follow its argument.
    e.vertical = 0;
    e.izquierda.clear();
    e.fila2 = 2;
    exportar(rs, e);
    const QJsonDocument d = test::dumpWithOpenpyxl(*py, e.archivo + QStringLiteral(".xlsx"));
    ASSERT_FALSE(d.object()[QStringLiteral("sheets")].toArray().isEmpty());
    const QJsonObject pg = hojaDe(d)[QStringLiteral("page")].toObject();
    EXPECT_EQ(pg[QStringLiteral("orientation")].toString(), QStringLiteral("landscape"));
    EXPECT_EQ(pg[QStringLiteral("footer")][QStringLiteral("left")].toString(), QStringLiteral("Contact: SISTEMAS"));
    EXPECT_EQ(pg[QStringLiteral("header")][QStringLiteral("left")].toString(), QStringLiteral("    \n"));
    EXPECT_EQ(pg[QStringLiteral("titleRows")].toString(), QStringLiteral("$1:$2"));
}

// Past the 19th field the header runs through T1 and beyond: every field
// name must still be there.
TEST(ExportExcel, TwentyOneFieldsKeepEveryHeader) {
    ui::ScopedScript ui;
    QTemporaryDir dir;
    db::Recordset rs = tabla(21, 2);
    exportar(rs, {dir.filePath(QStringLiteral("ancho"))});
    auto libro = ObtenerExcel(dir.filePath(QStringLiteral("ancho.xlsx")));
    EXPECT_EQ(libro->cell(QStringLiteral("T1")), QVariant(QStringLiteral("campo20")));
    EXPECT_EQ(libro->cell(QStringLiteral("U1")), QVariant(QStringLiteral("campo21")));
    // U3 is data row 2, field 21: 2*100+21. B6 holds the count of 2 rows, four rows below the last
    // data row at 3.
    EXPECT_EQ(libro->cell(QStringLiteral("U3")), QVariant(221.0));
    EXPECT_EQ(libro->cell(QStringLiteral("B6")), QVariant(2.0));
    EXPECT_EQ(libro->lastColumn(), 21);
}

TEST(ExportExcel, FailuresAreShownUnderTheProcedureTitle) {
    QTemporaryDir dir;
    const struct {
        QString archivo;
        QString hoja;
        const char* dice;
    } casos[] = {
        {dir.filePath(QStringLiteral("no/existe/datos")), QStringLiteral("Datos Exportados"), "No se pudo"},
        {dir.filePath(QStringLiteral("datos")), QStringLiteral("Datos: [mal]"), "Nombre de hoja no válido"},
    };
    for (const auto& c : casos) {
        // A fresh script per case keeps each message count to that case.
        ui::ScopedScript ui;
        db::Recordset rs = tabla(3, 5);
        Exportacion e{c.archivo};
        e.hoja = c.hoja;
        exportar(rs, e);
        ASSERT_EQ(ui.script.messages.size(), 1) << c.dice;
        EXPECT_TRUE(ui.script.messages[0].text.contains(QString::fromUtf8(c.dice))) << ui.script.messages[0].text.toStdString();
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Sub: exportExcel"));
        EXPECT_EQ(ui.script.messages[0].icon, ui::Icon::Information);
        EXPECT_EQ(ui.script.pointer, ui::Pointer::Default);
        // The recordset is closed even when writing fails.
        EXPECT_FALSE(rs.isOpen());
    }
    // Hidden files are listed too, so no temporary file may be left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A full disk is a failure shown as such, never "exported", and no file is left.
TEST(ExportExcel, AFullDiskIsShownAsAFailure) {
    QTemporaryDir dir;
    ui::ScopedScript ui;
    db::Recordset rs = tabla(3, 200);
    {
        test::DiscoLleno lleno(1024);
        // Asserted first: without an active full disk, the checks below would prove nothing.
        ASSERT_TRUE(lleno.activo());
        exportar(rs, {dir.filePath(QStringLiteral("lleno"))});
    }
    ASSERT_EQ(ui.script.messages.size(), 1);
    // The message names the full .xlsx path, then a colon and the reason.
    EXPECT_TRUE(ui.script.messages[0].text.startsWith(
        QStringLiteral("No se pudo guardar el libro %1: ").arg(dir.filePath(QStringLiteral("lleno.xlsx")))))
        << ui.script.messages[0].text.toStdString();
    EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Sub: exportExcel"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(ExportExcel, APathWithoutFolderGoesToTheDocumentsFolder) {
    QTemporaryDir dir;
    const QString docs = dir.filePath(QStringLiteral("Documentos"));
    ASSERT_TRUE(QDir().mkpath(docs));
    QFile dirs(dir.filePath(QStringLiteral("user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // The XDG user-dirs file names the documents folder; with XDG_CONFIG_HOME pointed here,
    // CarpetaDocumentos must return docs.
    dirs.write("XDG_DOCUMENTS_DIR=\"" + docs.toUtf8() + "\"\n");
    dirs.close();
    const QByteArray antes = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    const QString carpeta = CarpetaDocumentos();
    ui::ScopedScript ui;
    db::Recordset rs = tabla(1, 1);
    // A bare name carries no folder, so the workbook goes to the documents folder.
    exportar(rs, {QStringLiteral("suelto")});
    // The variable is restored before any ASSERT can return early; isNull tells an unset variable
    // from one set empty.
    if (antes.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", antes);
    ASSERT_EQ(carpeta, docs);
    EXPECT_TRUE(QFile::exists(QDir(docs).filePath(QStringLiteral("suelto.xlsx"))));
}

TEST(ObtenerExcel, OpensForReadingAndShowsThroughTheDesktop) {
    ui::ScopedScript ui;
    // A missing file throws workbook::Error, and the older .xls format is read as well.
    EXPECT_THROW(ObtenerExcel(QStringLiteral("/no/existe/notas.xlsx")), workbook::Error);
    EXPECT_EQ(ObtenerExcel(test::fixturePath(QStringLiteral("workbook/notas.xls")))->cell(QStringLiteral("B2")),
              QVariant(QStringLiteral("José Ñúñez")));
    // MostrarLibro hands the path to the desktop, which the script records instead of opening.
    EXPECT_TRUE(MostrarLibro(QStringLiteral("/tmp/libro.xlsx")));
    EXPECT_EQ(ui.script.opened, QStringList{QStringLiteral("/tmp/libro.xlsx")});
}

TEST(MensajeErrorExcel, NamesTheNumberTheDescriptionAndWhatRaisedIt) {
    db::ProviderError bd;
    bd.number = 23505;
    bd.description = QStringLiteral("llave duplicada");
    bd.source = QStringLiteral("PostgreSQL");
    // The same error without a source, to see the form name used in its place.
    db::ProviderError sinFuente = bd;
    sinFuente.source.clear();
    struct Caso {
        std::function<void()> falla;
        QString error, info, objeto;
    };
    const QList<Caso> casos{
        {[&] { throw db::DbError(bd); }, QStringLiteral("23505"), QStringLiteral("llave duplicada"), QStringLiteral("PostgreSQL")},
        {[&] { throw db::DbError(sinFuente); }, QStringLiteral("23505"), QStringLiteral("llave duplicada"), QStringLiteral("frmgencalif")},
        {[] { throw workbook::Error(QStringLiteral("No se pudo crear la carpeta C:\\Ñandú")); }, QStringLiteral("0"),
         QStringLiteral("No se pudo crear la carpeta C:\\Ñandú"), QStringLiteral("frmgencalif")},
        {[] { throw std::runtime_error("disco lleno"); }, QStringLiteral("0"), QStringLiteral("disco lleno"),
         QStringLiteral("frmgencalif")},
    };
    for (const Caso& c : casos) {
        try {
            c.falla();
            // Reached only when a case fails to throw.
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& e) {
            // The message joins number, description and source with CRLF. Errors that are not
            // database errors give 0 as the number, and when there is no source the form name
            // passed in is used.
            EXPECT_EQ(MensajeErrorExcel(e, QStringLiteral("frmgencalif")),
                      QStringLiteral("Ha ocurrido un error de conexión con Excel.\r\n\r\nError : ") + c.error +
                          QStringLiteral("\r\nInfo : ") + c.info + QStringLiteral("\r\nObjeto : ") + c.objeto);
        }
    }
}
