/*
 * Tests the workbook layer: the address and date helpers, the xlsx and xls readers behind
 * openWorkbook, and the Writer. writePackage and handMadeBook zip packages by hand with libzip, so
 * a test controls every XML part; other input comes from an openpyxl fixture script or a stored
 * .xls file. Reader results are checked cell by cell through expectCells, which compares both
 * value and QVariant type, and refusals are checked by the text of the thrown Error, taken through
 * refusal. Writer output is read back by openWorkbook and, when a Python with openpyxl is found,
 * by an openpyxl dump parsed as JSON; checks that need openpyxl are skipped otherwise.
 */
#include "platform/workbook/workbook.h"
#include "support/disco_lleno.h"
#include "support/openpyxl.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace kelba::workbook;
using kelba::test::dumpWithOpenpyxl;
using kelba::test::fixturePath;
using kelba::test::pythonWithOpenpyxl;
using kelba::test::runFixtureScript;

namespace {

// Writes a zip package of the given parts (an .xlsx made by hand).
void writePackage(const QString& path, const QList<QPair<QString, QByteArray>>& parts) {
    // err receives libzip's error code if zip_open fails; it is not looked at, since the assert on
    // the handle already reports the failure.
    int err = 0;
    // ZIP_TRUNCATE makes an existing file at path start empty, so a package rewritten under the
    // same name holds only these parts.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // zip_close reads the buffers, so they live until then.
    for (const auto& [name, data] : parts) {
        // The last argument 0 keeps libzip from freeing this memory, which belongs to the caller's
        // QByteArray.
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_NE(s, nullptr);
        // ZIP_FL_OVERWRITE makes a later part of the same name replace an earlier one instead of
        // failing. A failed ASSERT here returns only from this helper, and the calling test goes
        // on.
        ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_OVERWRITE), 0);
    }
    // The archive is written to disk only inside zip_close, so its result is the one that says
    // whether the file exists.
    ASSERT_EQ(zip_close(z), 0);
}

// A workbook of one sheet, or more, as a package made by hand: the sheets'
// XML (their <sheetData> and whatever else) and, when given, the shared texts.
QString handMadeBook(const QTemporaryDir& dir, const QString& name, const QList<QByteArray>& sheets,
                     const QByteArray& sharedStrings = {}) {
    // Declares the spreadsheetml default namespace and the r prefix used by each sheet entry's
    // r:id.
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // Gathers one Relationship per sheet, plus one for the shared texts, and is closed only after
    // the loop.
    QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    QByteArray list;
    QList<QPair<QString, QByteArray>> parts;
    // Sheet i gets id rId(i+1), name Hoja(i+1) and part sheet(i+1).xml; with two sheets that gives
    // rId1/Hoja1/sheet1.xml and rId2/Hoja2/sheet2.xml. The error tests below look for "Hoja1" in
    // the messages.
    for (int i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        list += "<sheet name=\"Hoja" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        // Built in place: a sheet may be tens of megabytes.
        QByteArray sheet;
        // The 32 extra bytes cover the wrapper tags: "<worksheet " (11), ">" (1) and
        // "</worksheet>" (12) make 24, so the appends below never grow the buffer again.
        sheet.reserve(ns.size() + sheets[i].size() + 32);
        sheet.append("<worksheet ").append(ns).append(">").append(sheets[i]).append("</worksheet>");
        parts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), sheet});
    }
    // Only a default-constructed, null array skips the shared-strings part; an empty but non-null
    // one still writes an empty <sst>.
    if (!sharedStrings.isNull()) {
        rels += "<Relationship Id=\"rIdS\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
        QByteArray sst;
        sst.reserve(ns.size() + sharedStrings.size() + 32);
        sst.append("<sst ").append(ns).append(">").append(sharedStrings).append("</sst>");
        parts.append({QStringLiteral("xl/sharedStrings.xml"), sst});
    }
    // The relationships are closed here, after the optional shared-strings entry has been added.
    parts.append({QStringLiteral("xl/_rels/workbook.xml.rels"), rels + "</Relationships>"});
    // The workbook part holds only the sheet list, with no bookViews, so the reader starts on
    // sheet 0, as AnUnreadableSheetLeavesTheSheetShownBefore checks.
    parts.append({QStringLiteral("xl/workbook.xml"), "<workbook " + ns + "><sheets>" + list + "</sheets></workbook>"});
    const QString path = dir.filePath(name);
    writePackage(path, parts);
    return path;
}

// The reason openWorkbook gives, or empty when it opened.
QString refusal(const QString& path) {
    // The opened book is dropped at once; a workbook that opens yields the empty string returned
    // below.
    try {
        openWorkbook(path);
    } catch (const Error& e) {
        // Only Error is caught; any other exception escapes and fails the calling test.
        return e.text();
    }
    return {};
}

// One expected cell: an A1-style address and the QVariant the reader should return, type included.
struct Expected {
    const char* address;
    QVariant value;
};

// Value and type of each cell of the current sheet.
void expectCells(const Reader& book, std::initializer_list<Expected> cells) {
    for (const auto& e : cells) {
        // cell is asked by address text, not by row and column.
        const QVariant v = book.cell(QLatin1String(e.address));
        EXPECT_EQ(v, e.value) << e.address << ": " << v.toString().toStdString();
        // Checked apart from the value because QVariant equality compares numbers across types;
        // this keeps an int from passing for a double. A null expectation has an invalid metaType,
        // so an empty string cannot pass for an empty cell.
        EXPECT_EQ(v.metaType(), e.value.metaType()) << e.address;
    }
}

// Gives the i-th entry of the dump's "sheets" array. An index out of range or a missing key gives
// an empty object, so the checks that follow fail instead of crashing.
QJsonObject sheetOf(const QJsonDocument& d, int i) { return d.object()[QStringLiteral("sheets")].toArray()[i].toObject(); }
// The dump keys each sheet's cells by address under "cells"; a cell it doesn't list comes back as
// an empty object.
QJsonObject cellOf(const QJsonObject& sheet, const QString& a) { return sheet[QStringLiteral("cells")].toObject()[a].toObject(); }

}  // namespace

TEST(WorkbookAddress, ColumnsAndCells) {
    struct Case {
        int col;
        const char* letters;
    } cases[] = {{1, "A"}, {14, "N"}, {19, "S"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& c : cases) {
        // Each pair is checked in both directions, letters from number and number from letters.
        EXPECT_EQ(columnLetters(c.col), QLatin1String(c.letters));
        EXPECT_EQ(columnNumber(QLatin1String(c.letters)), c.col);
    }
    // XFE, one past the last column, gives 0 rather than 16385.
    EXPECT_EQ(columnNumber(QStringLiteral("XFE")), 0);
    // Absolute-reference dollar signs and lower case letters are both accepted.
    const CellRef b7 = parseCell(QStringLiteral("$b$7"));
    EXPECT_EQ(b7.row, 7);
    EXPECT_EQ(b7.col, 2);
    // Empty text, a row before its column, row 0, a missing row, a range and a column past XFD all
    // throw; the << adds the input to the failure message.
    for (const char* bad : {"", "7B", "B0", "B", "A1:B2", "XFE1"}) EXPECT_THROW(parseCell(QLatin1String(bad)), Error) << bad;
    // Range::parse orders its corners, so N3:A1 gives rows 1 to 3 and columns 1 to 14.
    const Range r = Range::parse(QStringLiteral("N3:A1"));
    EXPECT_EQ(r.row1, 1);
    EXPECT_EQ(r.col1, 1);
    EXPECT_EQ(r.row2, 3);
    EXPECT_EQ(r.col2, 14);
}

TEST(WorkbookDates, SerialsInBothSystems) {
    struct Case {
        double serial;
        bool date1904;
        QDateTime expected;
    } cases[] = {
        {1, false, QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {59, false, QDateTime(QDate(1900, 2, 28), QTime(0, 0))},
        {61, false, QDateTime(QDate(1900, 3, 1), QTime(0, 0))},
        {45366.5729166667, false, QDateTime(QDate(2024, 3, 15), QTime(13, 45))},
        {0.9999999999, false, QDateTime(QDate(1900, 1, 1), QTime(0, 0))},  // rounds up to the next day
        {0, true, QDateTime(QDate(1904, 1, 1), QTime(0, 0))},
        {43904.25, true, QDateTime(QDate(2024, 3, 15), QTime(6, 0))},
    };
    // In the 1900 system serial 1 is 1900-01-01 and 59 is 1900-02-28, but 61 is 1900-03-01, so
    // serial 60 is skipped. 0.5729166667 days is 825 minutes, which is 13:45, and 0.9999999999
    // rounds up to midnight of day 1. The 1904 serial for 2024-03-15 is 1462 less than the 1900
    // one: 45366 − 1462 = 43904.
    for (const auto& c : cases) EXPECT_EQ(dateFromSerial(c.serial, c.date1904), c.expected) << c.serial;
    // A negative serial gives an invalid QDateTime rather than a date before the epoch.
    EXPECT_FALSE(dateFromSerial(-1, false).isValid());
}

TEST(WorkbookDates, NumberFormatsThatShowDates) {
    struct Case {
        int id;
        const char* code;
        DateKind kind;
    } cases[] = {
        {14, "", DateKind::Date},          {22, "", DateKind::DateTime},
        {20, "", DateKind::Time},          {2, "", DateKind::None},
        {49, "", DateKind::None},          {164, "dd/mm/yyyy", DateKind::Date},
        {164, "[$-80A]d-mmm-yy;@", DateKind::Date},
        {164, "h:mm AM/PM", DateKind::Time}, {164, "[h]:mm:ss", DateKind::Time},
        {164, "yyyy-mm-dd h:mm:ss", DateKind::DateTime},
        {164, "0.00\"d\"", DateKind::None},  {164, "#,##0.00;[Red]-#,##0.00", DateKind::None},
        {164, "\\d0", DateKind::None},       {164, "General", DateKind::None},
        {164, "mm:ss", DateKind::Time},      {164, "mmm-yy", DateKind::Date},
    };
    // Built-in ids 14, 22 and 20 are a date, a date-time and a time with no code, while 2 and 49
    // are not dates. For the custom id 164 the code decides. Locale tags and colors in brackets,
    // quoted literals such as "d", an escaped \d and "General" hold no date token. mm next to a
    // colon reads as minutes (mm:ss is a Time), and next to yy as months (mmm-yy is a Date). The
    // cast to int makes a failure print a number.
    for (const auto& c : cases)
        EXPECT_EQ(int(dateKindOfFormat(c.id, QLatin1String(c.code))), int(c.kind)) << c.id << " " << c.code;
}

// A package made by hand with what other writers produce and openpyxl never
// does: inline strings, rich text with phonetic guides, booleans, errors,
// formula texts, rows and cells without references, prefixed elements,
// absolute relationship targets, the 1904 system and a second active sheet.
TEST(WorkbookXlsxReader, ReadsEveryKindOfCell) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hecho.xlsx"));
    // The same namespaces as handMadeBook, repeated because this package is laid out differently.
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The book is reached through the root _rels/.rels with the absolute target /xl/wb.xml. One
    // sheet target is relative to xl/ and the other absolute, and the part names differ from the
    // usual workbook.xml and sharedStrings.xml, so the reader has to follow the relationships. The
    // numFmtId 14 in cellStyleXfs must not reach the cells, which take their format from cellXfs
    // by the s index.
    writePackage(path, {
        {QStringLiteral("_rels/.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"/xl/wb.xml\"/></Relationships>"},
        {QStringLiteral("xl/_rels/wb.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/s1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + rel + "worksheet\" Target=\"/xl/worksheets/s2.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"" + rel + "sharedStrings\" Target=\"strings.xml\"/>"
         "<Relationship Id=\"rId4\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/></Relationships>"},
        {QStringLiteral("xl/wb.xml"),
         "<workbook " + ns + "><workbookPr date1904=\"1\"/><bookViews><workbookView activeTab=\"1\"/></bookViews>"
         "<sheets><sheet name=\"Primera\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Notas\" sheetId=\"2\" r:id=\"rId2\"/>"
         "</sheets></workbook>"},
        {QStringLiteral("xl/strings.xml"),
         "<sst " + ns + "><si><t>Hola</t></si>"
         "<si><r><rPr><b/></rPr><t>Mar</t></r><r><t xml:space=\"preserve\">ía </t></r>"
         "<rPh sb=\"0\" eb=\"1\"><t>ZZZ</t></rPh></si><si><t>A_x0009_B</t></si></sst>"},
        {QStringLiteral("xl/styles.xml"),
         "<styleSheet " + ns + "><numFmts><numFmt numFmtId=\"164\" formatCode=\"[$-80A]dd/mm/yyyy;@\"/>"
         "<numFmt numFmtId=\"165\" formatCode=\"0.00&quot;h&quot;\"/></numFmts>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
         "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/><xf numFmtId=\"165\"/>"
         "<xf numFmtId=\"22\"/><xf numFmtId=\"0\"/><xf numFmtId=\"20\"/></cellXfs></styleSheet>"},
        {QStringLiteral("xl/worksheets/s1.xml"),
         "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
         "<x:row r=\"1\"><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>uno</x:t></x:is></x:c></x:row>"
         "</x:sheetData></x:worksheet>"},
        {QStringLiteral("xl/worksheets/s2.xml"),
         "<worksheet " + ns + "><sheetData>"
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
         "<c r=\"C1\" t=\"inlineStr\"><is><t>en línea</t></is></c></row>"
         "<row r=\"2\"><c r=\"A2\"><v>7.25</v></c><c r=\"B2\" s=\"1\"><v>0</v></c><c r=\"C2\" s=\"2\"><v>43904.5</v></c>"
         "<c r=\"D2\" s=\"3\"><v>12</v></c><c r=\"E2\" s=\"4\"><v>1.5</v></c><c r=\"F2\" s=\"6\"><v>0.75</v></c></row>"
         "<row r=\"3\"><c t=\"b\"><v>1</v></c><c t=\"e\"><v>#N/A</v></c><c t=\"str\"><f>A1&amp;\"x\"</f><v>Holax</v></c>"
         "<c s=\"1\"/><c t=\"s\"><v>2</v></c></row>"
         "<row><c r=\"B4\"><v>3</v></c></row>"
         "</sheetData></worksheet>"},
    });

    // The styles decide each number's type. B2 uses s=1 (format 164 with a locale tag), and serial
    // 0 in the 1904 system is 1904-01-01. C2 uses id 14, a date only, so the half day of 43904.5
    // is dropped. D2's 0.00"h" leaves 12 a number. E2 uses id 22, so 1.5 is 1904-01-02 at 12:00.
    // F2 uses id 20, so 0.75 is 18:00.
    auto book = openWorkbook(path);
    // The names follow the order of <sheets>.
    EXPECT_EQ(book->sheetNames(), (QStringList{QStringLiteral("Primera"), QStringLiteral("Notas")}));
    // activeTab 1 makes the second sheet current on open.
    EXPECT_EQ(book->currentSheet(), 1);
    // B1 joins the rich-text runs "Mar" and "ía " and leaves out the phonetic run. E3 is shared
    // text 2, where _x0009_ turns into a tab. The row 3 cells have no r and take columns A to E in
    // order; D3 has a style but no value, so it is null. The next row has no r and follows row 3
    // as row 4.
    expectCells(*book, {
        {"A1", QStringLiteral("Hola")},
        {"B1", QStringLiteral("María ")},
        {"C1", QStringLiteral("en línea")},
        {"A2", 7.25},
        {"B2", QDate(1904, 1, 1)},
        {"C2", QDate(2024, 3, 15)},
        {"D2", 12.0},
        {"E2", QDateTime(QDate(1904, 1, 2), QTime(12, 0))},
        {"F2", QTime(18, 0)},
        {"A3", true},
        {"B3", QStringLiteral("#N/A")},
        {"C3", QStringLiteral("Holax")},
        {"D3", QVariant()},
        {"E3", QStringLiteral("A\tB")},
        {"B4", 3.0},
        {"A4", QVariant()},
    });
    // The last column is F (6), from row 2; rows 3 and 4 reach only E and B.
    EXPECT_EQ(book->lastRow(), 4);
    EXPECT_EQ(book->lastColumn(), 6);

    // Sheet names match without regard to case. The first sheet's x:-prefixed elements read like
    // unprefixed ones.
    book->selectSheet(QStringLiteral("primera"));
    EXPECT_EQ(book->currentSheet(), 0);
    EXPECT_EQ(book->cell(1, 1), QVariant(QStringLiteral("uno")));
    EXPECT_EQ(book->lastRow(), 1);
    // An unknown name and index 2 of a two-sheet book both throw.
    EXPECT_THROW(book->selectSheet(QStringLiteral("Tercera")), Error);
    EXPECT_THROW(book->selectSheet(2), Error);
}

// What a teacher's Excel gives back, written by openpyxl: shared strings,
// numbers, dates and times, gaps, in the 1900 and the 1904 date systems.
TEST(WorkbookXlsxReader, ReadsWorkbooksWrittenByOpenpyxl) {
    const auto py = pythonWithOpenpyxl();
    // Without a Python that imports openpyxl the test is skipped, not failed.
    if (!py) GTEST_SKIP() << kelba::test::kSinOpenpyxl;
    QTemporaryDir dir;
    // The same fixture script writes the book once per date system, and every date except G2 must
    // come back alike from both.
    for (const QString& system : {QStringLiteral("1900"), QStringLiteral("1904")}) {
        // Labels any failure in this pass with its date system.
        SCOPED_TRACE(system.toStdString());
        const QString path = dir.filePath(system + QStringLiteral(".xlsx"));
        const auto made = runFixtureScript(*py, QStringLiteral("workbook/make_xlsx.py"), {path, system});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        // openpyxl's own reading confirms that the 1904 flag is set only in the 1904 run, so both
        // systems are really exercised.
        EXPECT_EQ(dumpWithOpenpyxl(*py, path).object()[QStringLiteral("date1904")].toBool(), system == QLatin1String("1904"));

        auto book = openWorkbook(path);
        EXPECT_EQ(book->sheetNames(), (QStringList{QStringLiteral("Calificaciones"), QStringLiteral("Otra")}));
        EXPECT_EQ(book->currentSheet(), 0);
        expectCells(*book, {
            {"A1", QStringLiteral("PROF.:")},
            {"B1", QStringLiteral("María Pérez Ñúñez")},
            {"C1", QVariant()},
            {"A2", 1.0},
            {"B2", 9.5},
            {"C2", -3.0},
            {"D2", QDate(2024, 2, 29)},
            {"E2", QDateTime(QDate(2025, 3, 14), QTime(13, 45, 30))},
            {"F2", QTime(7, 30)},
            {"G2", system == QLatin1String("1904") ? QDate(1904, 1, 2) : QDate(1900, 1, 1)},
            {"A3", QVariant()},
            {"B3", QStringLiteral("ORDINARIO")},
            {"D3", QDate(2023, 12, 31)},
            {"E3", 45000.0},
        });
        EXPECT_EQ(book->lastRow(), 3);
        // After a selection by name, addresses refer to the newly selected sheet.
        book->selectSheet(QStringLiteral("Otra"));
        EXPECT_EQ(book->cell(QStringLiteral("A1")), QVariant(QStringLiteral("segunda")));
    }
}

TEST(WorkbookXlsReader, ReadsBiffThroughFreexl) {
    // The same kinds of values as the openpyxl book, read from a stored legacy .xls, so no Python
    // is needed.
    auto book = openWorkbook(fixturePath(QStringLiteral("workbook/notas.xls")));
    EXPECT_EQ(book->sheetNames(), (QStringList{QStringLiteral("Calificaciones"), QStringLiteral("Otra")}));
    EXPECT_EQ(book->currentSheet(), 0);
    // Z99 lies far past the used range and reads as null rather than throwing.
    expectCells(*book, {
        {"A1", QStringLiteral("NUMERO")},
        {"B1", QStringLiteral("NOMBRE DEL ALUMNO")},
        {"A2", 1.0},
        {"B2", QStringLiteral("José Ñúñez")},
        {"C2", 8.5},
        {"D2", QDate(2025, 3, 14)},
        {"E2", QDateTime(QDate(2025, 3, 14), QTime(13, 45, 30))},
        {"A3", 2.0},
        {"A4", QVariant()},
        {"B4", QStringLiteral("FIN")},
        {"Z99", QVariant()},
    });
    EXPECT_EQ(book->lastRow(), 4);
    EXPECT_EQ(book->lastColumn(), 5);
    // Selection by index, zero-based.
    book->selectSheet(1);
    EXPECT_EQ(book->cell(1, 1), QVariant(QStringLiteral("segunda")));
}

TEST(WorkbookReader, RefusesWhatIsNoWorkbook) {
    QTemporaryDir dir;
    // Uses EXPECT rather than ASSERT because ASSERT cannot be used in a lambda that returns a
    // value; it returns the path written.
    const auto write = [&](const char* name, const QByteArray& data) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    };
    // A missing file and CSV text named .xlsx are refused as not found and as no workbook. The two
    // roto files begin with leading bytes that take them past that check, so they are refused
    // later, with the read failure.
    const struct {
        QString path;
        const char* says;
    } cases[] = {
        {dir.filePath(QStringLiteral("no_existe.xlsx")), "No se encontró el archivo"},
        {write("texto.xlsx", "NUMERO,NOMBRE\n1,ANA\n"), "no es un libro de Excel"},
        {write("roto.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x')), "No se pudo leer el libro"},
        {write("roto.xls", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\0')), "No se pudo leer el libro"},
    };
    for (const auto& c : cases) {
        // Each case must throw Error; reaching ADD_FAILURE means the file opened.
        try {
            openWorkbook(c.path);
            ADD_FAILURE() << "opened " << c.path.toStdString();
        } catch (const Error& e) {
            // Matched by substring, so the path inside each message doesn't matter.
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.says))) << e.text().toStdString();
        }
    }
}

// Everything the grade workbooks and the exports need from the writer, read
// back by openpyxl and by our reader.
TEST(WorkbookWriter, CellsStylesAndPageSetupReachTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("escrito.xlsx"));
    Writer w;
    Sheet& s = w.addSheet(QStringLiteral("Hoja Uno"));
    s.setValue(QStringLiteral("A1"), QStringLiteral("Título"));
    // format takes a range and a callback that edits the Style in place. Later calls add to
    // earlier ones, so A1 keeps this font when the next call sets the alignment of A1:D1.
    s.format(QStringLiteral("A1"), [](Style& st) {
        st.font = QStringLiteral("Liberation Sans");
        st.size = 14;
        st.bold = true;
        st.color = QColor(255, 0, 0);
    });
    // CenterAcross is stored as centerContinuous on each of A1 to D1, and the dump checks every
    // one of them.
    s.format(QStringLiteral("A1:D1"), [](Style& st) { st.align = HAlign::CenterAcross; });
    // Row, then column: (2, 1) is A2.
    s.setValue(2, 1, QStringLiteral("Negrita cursiva"));
    s.format(QStringLiteral("A2"), [](Style& st) {
        st.bold = st.italic = st.wrap = true;
        st.color = QColor(0, 0, 255);
        st.fill = QColor(255, 255, 0);
    });
    s.setValue(2, 2, 12.5);
    s.format(QStringLiteral("B2"), [](Style& st) { st.numberFormat = QStringLiteral("0.00"); });
    // The date, date-time and time come back from the reader with those same QVariant types (C2 to
    // E2), so the writer has to give each its own kind of date format.
    s.setValue(2, 3, QDate(2025, 3, 14));
    s.setValue(2, 4, QDateTime(QDate(2025, 3, 14), QTime(13, 45, 30)));
    s.setValue(2, 5, QTime(7, 30));
    s.setValue(2, 6, true);
    // A qint64 comes back as the double 1234567.0, the only number type the reader returns.
    s.setValue(2, 7, qint64(1234567));
    // The value after the formula is its cached result: our reader returns 22.5, while openpyxl
    // returns the formula text.
    s.setFormula(3, 1, QStringLiteral("=SUM(B2,10)"), 22.5);
    // The medium bottom edge on A7:C7 changes only the bottom lines of row 7. B6, an inner cell,
    // has thin lines on all four sides, which shows that AllBorders also draws the inner lines.
    s.borders(QStringLiteral("A5:C7"), AllBorders, Line::Thin);
    s.borders(QStringLiteral("A7:C7"), EdgeBottom, Line::Medium);
    // (2, 20) sets column B to 20; (4, 6, 5) sets columns D to F to 5, and the dump checks E.
    s.setColumnWidth(2, 20);
    s.setColumnWidth(4, 6, 5);
    s.setRowHeight(4, 30);
    PageSetup& p = s.page();
    p.orientation = Orientation::Landscape;
    p.paper = 9;
    p.leftMargin = 0.5;
    p.rightMargin = 0.4;
    p.topMargin = 0.7;
    p.bottomMargin = 0.6;
    p.headerMargin = 0.2;
    p.footerMargin = 0.25;
    // headerText turns the & in "Pérez & Hijos" into && (checked below), while the center and
    // footer texts keep their &P, &N and &D codes because they are passed as they are.
    // headerFooter takes the left, center and right sections.
    p.header = headerFooter(headerText(QStringLiteral("Pérez & Hijos")), QStringLiteral("&P de &N"), QString());
    p.footer = headerFooter(QString(), QString(), QStringLiteral("Impreso &D"));
    p.centerHorizontally = true;
    p.printGridlines = true;
    // Setting fitWidth and fitHeight also turns on fitToPage in the file.
    p.fitWidth = 1;
    p.fitHeight = 3;
    // Rows 1 to 2 repeat on each page and are written as $1:$2; the print area becomes $A$1:$F$7.
    p.repeatFirstRow = 1;
    p.repeatLastRow = 2;
    p.printArea = Range::parse(QStringLiteral("A1:F7"));
    Sheet& second = w.addSheet(QStringLiteral("Segunda"));
    second.setValue(1, 1, QStringLiteral("x"));
    // Index 1 becomes current both for our reader and as openpyxl's active sheet, "Segunda".
    w.setActiveSheet(1);
    w.save(path);

    auto book = openWorkbook(path);
    EXPECT_EQ(book->currentSheet(), 1);
    book->selectSheet(0);
    EXPECT_EQ(book->cell(QStringLiteral("A1")), QVariant(QStringLiteral("Título")));
    EXPECT_EQ(book->cell(QStringLiteral("B2")), QVariant(12.5));
    EXPECT_EQ(book->cell(QStringLiteral("C2")), QVariant(QDate(2025, 3, 14)));
    EXPECT_EQ(book->cell(QStringLiteral("D2")), QVariant(QDateTime(QDate(2025, 3, 14), QTime(13, 45, 30))));
    EXPECT_EQ(book->cell(QStringLiteral("E2")), QVariant(QTime(7, 30)));
    EXPECT_EQ(book->cell(QStringLiteral("F2")), QVariant(true));
    EXPECT_EQ(book->cell(QStringLiteral("G2")), QVariant(1234567.0));
    EXPECT_EQ(book->cell(QStringLiteral("A3")), QVariant(22.5));
    // B1 received only a style, through the A1:D1 range.
    EXPECT_EQ(book->cell(QStringLiteral("B1")), QVariant());  // styled, no value

    // The openpyxl checks come after our reader's, so those still count when this skips.
    const auto py = pythonWithOpenpyxl();
    if (!py) GTEST_SKIP() << kelba::test::kSinOpenpyxl;
    const QJsonDocument d = dumpWithOpenpyxl(*py, path);
    // Stops here so that sheetOf(d, 0) is never read from an empty dump.
    ASSERT_FALSE(d.object()[QStringLiteral("sheets")].toArray().isEmpty());
    EXPECT_EQ(d.object()[QStringLiteral("active")].toString(), QStringLiteral("Segunda"));
    const QJsonObject sh = sheetOf(d, 0);
    EXPECT_EQ(sh[QStringLiteral("name")].toString(), QStringLiteral("Hoja Uno"));
    const QJsonObject a1 = cellOf(sh, QStringLiteral("A1"));
    EXPECT_EQ(a1[QStringLiteral("font")][QStringLiteral("name")].toString(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(a1[QStringLiteral("font")][QStringLiteral("size")].toDouble(), 14);
    EXPECT_TRUE(a1[QStringLiteral("font")][QStringLiteral("bold")].toBool());
    // Colors are written as ARGB with alpha FF: red is FFFF0000.
    EXPECT_EQ(a1[QStringLiteral("font")][QStringLiteral("color")].toString(), QStringLiteral("FFFF0000"));
    for (const char* a : {"A1", "B1", "C1", "D1"})
        EXPECT_EQ(cellOf(sh, QLatin1String(a))[QStringLiteral("align")].toString(), QStringLiteral("centerContinuous")) << a;
    const QJsonObject a2 = cellOf(sh, QStringLiteral("A2"));
    EXPECT_TRUE(a2[QStringLiteral("font")][QStringLiteral("italic")].toBool());
    EXPECT_TRUE(a2[QStringLiteral("wrap")].toBool());
    EXPECT_EQ(a2[QStringLiteral("font")][QStringLiteral("color")].toString(), QStringLiteral("FF0000FF"));
    EXPECT_EQ(a2[QStringLiteral("fill")].toString(), QStringLiteral("FFFFFF00"));
    EXPECT_EQ(cellOf(sh, QStringLiteral("B2"))[QStringLiteral("format")].toString(), QStringLiteral("0.00"));
    // openpyxl gives the date as ISO text starting with the day.
    EXPECT_TRUE(cellOf(sh, QStringLiteral("C2"))[QStringLiteral("value")][QStringLiteral("value")].toString().startsWith(
        QLatin1String("2025-03-14")));
    const QJsonObject a3 = cellOf(sh, QStringLiteral("A3"));
    EXPECT_EQ(a3[QStringLiteral("value")][QStringLiteral("value")].toString(), QStringLiteral("=SUM(B2,10)"));
    EXPECT_EQ(a3[QStringLiteral("cached")][QStringLiteral("value")].toDouble(), 22.5);
    const auto border = [&](const char* a, const char* edge) {
        return cellOf(sh, QLatin1String(a))[QStringLiteral("border")][QLatin1String(edge)].toString();
    };
    for (const char* edge : {"left", "right", "top", "bottom"}) EXPECT_EQ(border("B6", edge), QStringLiteral("thin")) << edge;
    EXPECT_EQ(border("A7", "bottom"), QStringLiteral("medium"));
    EXPECT_EQ(border("C7", "bottom"), QStringLiteral("medium"));
    EXPECT_EQ(border("C5", "right"), QStringLiteral("thin"));
    const QJsonObject widths = sh[QStringLiteral("widths")].toObject();
    EXPECT_NEAR(widths[QStringLiteral("B")].toDouble(), 20, 1);
    EXPECT_NEAR(widths[QStringLiteral("E")].toDouble(), 5, 1);
    EXPECT_EQ(sh[QStringLiteral("heights")][QStringLiteral("4")].toDouble(), 30);
    const QJsonObject pg = sh[QStringLiteral("page")].toObject();
    EXPECT_EQ(pg[QStringLiteral("orientation")].toString(), QStringLiteral("landscape"));
    EXPECT_EQ(pg[QStringLiteral("paper")].toVariant().toInt(), 9);
    EXPECT_TRUE(pg[QStringLiteral("fitToPage")].toBool());
    EXPECT_EQ(pg[QStringLiteral("fitWidth")].toInt(), 1);
    EXPECT_EQ(pg[QStringLiteral("fitHeight")].toInt(), 3);
    const QJsonObject m = pg[QStringLiteral("margins")].toObject();
    EXPECT_DOUBLE_EQ(m[QStringLiteral("left")].toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(m[QStringLiteral("right")].toDouble(), 0.4);
    EXPECT_DOUBLE_EQ(m[QStringLiteral("top")].toDouble(), 0.7);
    EXPECT_DOUBLE_EQ(m[QStringLiteral("bottom")].toDouble(), 0.6);
    EXPECT_DOUBLE_EQ(m[QStringLiteral("header")].toDouble(), 0.2);
    EXPECT_DOUBLE_EQ(m[QStringLiteral("footer")].toDouble(), 0.25);
    EXPECT_TRUE(pg[QStringLiteral("centerH")].toBool());
    EXPECT_FALSE(pg[QStringLiteral("centerV")].toBool());
    EXPECT_TRUE(pg[QStringLiteral("gridlines")].toBool());
    EXPECT_EQ(pg[QStringLiteral("header")][QStringLiteral("left")].toString(), QStringLiteral("Pérez && Hijos"));
    EXPECT_EQ(pg[QStringLiteral("header")][QStringLiteral("center")].toString(), QStringLiteral("&P de &N"));
    EXPECT_EQ(pg[QStringLiteral("footer")][QStringLiteral("right")].toString(), QStringLiteral("Impreso &D"));
    EXPECT_EQ(pg[QStringLiteral("titleRows")].toString(), QStringLiteral("$1:$2"));
    EXPECT_EQ(pg[QStringLiteral("printArea")].toString(), QStringLiteral("$A$1:$F$7"));
}

// A save that fails (a bad sheet name, a missing folder, a full disk) says so
// and leaves the earlier file as it was, with nothing half-written beside it.
TEST(WorkbookWriter, AFailedSaveLeavesTheEarlierFileAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("libro.xlsx"));
    {
        Writer w;
        w.addSheet(QStringLiteral("Buena")).setValue(1, 1, QStringLiteral("antes"));
        w.save(path);
    }
    Writer w;
    // The brackets in "Mala[1]" make the sheet name invalid, so the save must throw.
    w.addSheet(QStringLiteral("Mala[1]")).setValue(1, 1, QStringLiteral("después"));
    try {
        w.save(path);
        ADD_FAILURE() << "saved a sheet with an invalid name";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Nombre de hoja no válido"))) << e.text().toStdString();
    }
    EXPECT_EQ(openWorkbook(path)->cell(1, 1), QVariant(QStringLiteral("antes")));
    // Hidden files included, the folder holds only libro.xlsx, so a failed save leaves no
    // temporary file beside its target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("libro.xlsx")});
    // A path whose folders don't exist throws too.
    EXPECT_THROW(w.save(dir.filePath(QStringLiteral("no/existe/libro.xlsx"))), Error);

    // A disk that fills up while the workbook is written.
    Writer grande;
    Sheet& hoja = grande.addSheet(QStringLiteral("Nueva"));
    // 200 rows, read back at row 200 once the disk has room again.
    for (int r = 1; r <= 200; ++r) hoja.setValue(r, 1, QStringLiteral("después %1").arg(r));
    QString msg;
    {
        // The limit lasts only as long as this object, inside these braces; activo reports whether
        // it could be set, and the test stops when it could not.
        kelba::test::DiscoLleno lleno(256);
        ASSERT_TRUE(lleno.activo());
        try {
            // Should the save succeed, msg stays empty and the check below fails.
            grande.save(path);
        } catch (const Error& e) {
            msg = e.text();
        }
    }
    // The message starts with the target path and a colon, then the cause.
    EXPECT_TRUE(msg.startsWith(QStringLiteral("No se pudo guardar el libro %1: ").arg(path))) << msg.toStdString();
    EXPECT_EQ(openWorkbook(path)->cell(1, 1), QVariant(QStringLiteral("antes")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("libro.xlsx")});

    // A device is written in place and never replaced.
    if (kelba::test::hayDispositivoLleno()) {
        const QString full = QString::fromLatin1(kelba::test::kDispositivoLleno);
        try {
            grande.save(full);
            ADD_FAILURE() << "saved to " << kelba::test::kDispositivoLleno;
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), QStringLiteral("No se pudo guardar el libro /dev/full: no queda espacio en el disco"));
        }
        // Afterwards the device still exists and is still not a regular file, so the save did not
        // swap a file in for it.
        EXPECT_TRUE(QFileInfo(full).exists() && !QFileInfo(full).isFile());
    }
    // With the limit gone, the same Writer saves at once, so a failed save leaves the Writer
    // usable.
    grande.save(path);
    EXPECT_EQ(openWorkbook(path)->cell(200, 1), QVariant(QStringLiteral("después 200")));
}

TEST(WorkbookXlsxReader, RefusesCellsOutsideTheSheetAndMalformedReferences) {
    QTemporaryDir dir;
    const struct {
        const char* sheetData;
        const char* says;
    } cases[] = {
        {"<row r=\"2147483647\"><c r=\"A2147483647\"><v>1</v></c></row>", "tiene la fila 2147483647, fuera de las 1048576 filas de una hoja"},
        {"<row r=\"1048577\"><c><v>1</v></c></row>", "tiene la fila 1048577, fuera de las 1048576 filas"},
        {"<row r=\"99999999999\"/>", "número de fila no válido: \"99999999999\""},
        {"<row r=\"x1\"><c><v>1</v></c></row><row><c><v>2</v></c></row>", "número de fila no válido: \"x1\""},
        {"<row r=\"0\"/>", "número de fila no válido: \"0\""},
        {"<row r=\"-2\"/>", "número de fila no válido: \"-2\""},
        {"<row r=\"\"/>", "número de fila no válido: \"\""},
        {"<row r=\"2.5\"/>", "número de fila no válido: \"2.5\""},
        {"<row r=\"3\"/><row r=\"2\"/>", "repite la fila 2 o la pone fuera de orden"},
        {"<row r=\"3\"/><row r=\"3\"/>", "repite la fila 3"},
        {"<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", "tiene la celda XFE1, fuera de las columnas de una hoja (A a XFD)"},
        {"<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>", "tiene más de 16384 columnas en la fila 1"},
        {"<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>", "referencia de celda no válida: \"1A\""},
        {"<row r=\"1\"><c r=\"A\"><v>1</v></c></row>", "referencia de celda no válida: \"A\""},
        {"<row r=\"1\"><c r=\"A0\"><v>1</v></c></row>", "referencia de celda no válida: \"A0\""},
        {"<row r=\"1\"><c r=\"AAAA1\"><v>1</v></c></row>", "referencia de celda no válida: \"AAAA1\""},
        {"<row r=\"1\"><c r=\"A 1\"><v>1</v></c></row>", "referencia de celda no válida: \"A 1\""},
        {"<row r=\"2\"><c r=\"B3\"><v>1</v></c></row>", "pone la celda B3 en la fila 2"},
        {"<row><c r=\"A2\"><v>1</v></c></row>", "pone la celda A2 en la fila 1"},
        {"<row r=\"1\"><c r=\"B1\"><v>1</v></c><c r=\"A1\"><v>2</v></c></row>", "repite la celda A1 o la pone fuera de orden"},
        {"<row r=\"1\"><c r=\"B1\"><v>1</v></c><c r=\"B1\"><v>2</v></c></row>", "repite la celda B1"},
    };
    // Numbers each case's file, mal1.xlsx, mal2.xlsx and so on. Rows above 1048576 are out of
    // range, while text that is not a positive whole number, or that overflows like 99999999999,
    // is an invalid row number. Rows and cells must strictly increase. A cell without r takes the
    // next column, so one after XFD1 would be column 16385. A row without r at the start is row 1,
    // so A2 inside it is in the wrong row.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheetData);
        const QString path = handMadeBook(dir, QStringLiteral("mal%1.xlsx").arg(++n),
                                          {QByteArray("<sheetData>") + c.sheetData + "</sheetData>"});
        const QString why = refusal(path);
        // The message names the file and the sheet, by the name handMadeBook gave it.
        EXPECT_TRUE(why.startsWith(QStringLiteral("No se pudo leer el libro %1: la hoja \"Hoja1\" ").arg(path)))
            << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << why.toStdString();
    }

    // The last cell of a sheet is still one of its cells.
    auto book = openWorkbook(handMadeBook(dir, QStringLiteral("borde.xlsx"),
                                          {"<sheetData><row r=\"1\"><c r=\"a1\"><v>1</v></c></row>"
                                           "<row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row></sheetData>"}));
    EXPECT_EQ(book->cell(1, 1), QVariant(1.0));
    EXPECT_EQ(book->cell(QStringLiteral("XFD1048576")), QVariant(2.0));
    EXPECT_EQ(book->lastRow(), 1048576);
    EXPECT_EQ(book->lastColumn(), 16384);
    // A row past the end reads as null rather than throwing.
    EXPECT_EQ(book->cell(1048577, 1), QVariant());
}

TEST(WorkbookXlsxReader, AnUnreadableSheetLeavesTheSheetShownBefore) {
    QTemporaryDir dir;
    // The book opens although its second sheet has a bad row, so that sheet is parsed only when
    // selected.
    auto book = openWorkbook(handMadeBook(dir, QStringLiteral("dos.xlsx"),
                                          {"<sheetData><row r=\"1\"><c r=\"A1\"><v>5</v></c></row></sheetData>",
                                           "<sheetData><row r=\"1\"><c r=\"A1\"><v>6</v></c></row><row r=\"x\"/></sheetData>"}));
    EXPECT_THROW(book->selectSheet(1), Error);
    // After the failed selection the reader still holds sheet 0 and its values.
    EXPECT_EQ(book->currentSheet(), 0);
    EXPECT_EQ(book->cell(1, 1), QVariant(5.0));
}

// Bombs: parts that inflate past what the reader takes, too many or too long
// texts, a document type that could blow entities up. Each is refused by
// what it declares or holds, before it can take the memory it asks for.
TEST(WorkbookXlsxReader, RefusesPackagesBuiltToExhaustMemory) {
    QTemporaryDir dir;
    QByteArray huge;
    huge.reserve(65 * 1024 * 1024 + 32);
    // 65 MiB of spaces inside a comment is valid XML that compresses to very little, so the file
    // stays small but inflates past the 64 MB limit.
    huge.append("<sheetData/><!--").append(65 * 1024 * 1024, ' ').append("-->");
    QByteArray manyTexts;
    manyTexts.reserve(18 * 1000001);
    // 1000001 entries, one more than the reader takes; each is 17 bytes, inside the 18 reserved.
    for (int i = 0; i <= 1000000; ++i) manyTexts += "<si><t>a</t></si>";
    // The one cell refers to shared text 0, so the text table is read.
    const QByteArray oneRow = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>";
    const struct {
        const char* name;
        QList<QByteArray> sheets;
        QByteArray shared;
        const char* says;
    } cases[] = {
        {"inflada.xlsx", {huge}, {}, "la parte xl/worksheets/sheet1.xml excede los 64 MB que se admiten"},
        {"textos.xlsx", {oneRow}, manyTexts, "tiene más de 1000000 textos compartidos"},
        {"largo.xlsx", {oneRow}, "<si><t>" + QByteArray(32768, 'x') + "</t></si>", "excede los 32767 caracteres de una celda"},
        {"largo_en_linea.xlsx",
         {"<sheetData><row><c t=\"inlineStr\"><is><t>" + QByteArray(40000, 'x') + "</t></is></c></row></sheetData>"},
         {},
         "excede los 32767 caracteres de una celda"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = handMadeBook(dir, QString::fromLatin1(c.name), c.sheets, c.shared);
        // Each package stays under 2 MB on disk, so the refusal comes from what the parts declare
        // or hold, not from the file's size.
        EXPECT_LT(QFileInfo(path).size(), 2 * 1024 * 1024);
        const QString why = refusal(path);
        EXPECT_TRUE(why.startsWith(QStringLiteral("No se pudo leer el libro %1: ").arg(path))) << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << why.toStdString();
    }

    // Shared texts that declare a document type (entities inside entities).
    const QString path = handMadeBook(dir, QStringLiteral("dtd.xlsx"), {oneRow}, "<si><t>a</t></si>");
    // Reopened without ZIP_TRUNCATE, so only xl/sharedStrings.xml is replaced below.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), 0, nullptr);
    ASSERT_NE(z, nullptr);
    // b expands to only 8 × 10 = 80 characters, so the refusal must come from the DOCTYPE itself
    // and not from its size.
    const QByteArray bomb =
        "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>&b;</t></si></sst>";
    zip_source_t* src = zip_source_buffer(z, bomb.constData(), zip_uint64_t(bomb.size()), 0);
    ASSERT_NE(src, nullptr);
    ASSERT_GE(zip_file_add(z, "xl/sharedStrings.xml", src, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);
    // The stream after << runs only on failure, when refusal is called once more for the message.
    EXPECT_TRUE(refusal(path).endsWith(QStringLiteral("la parte xl/sharedStrings.xml declara un tipo de documento")))
        << refusal(path).toStdString();
}
