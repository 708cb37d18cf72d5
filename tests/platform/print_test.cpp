#include "platform/print/code39.h"
#include "platform/print/fonts.h"
#include "platform/print/print.h"
#include "platform/report/form2.h"
#include "platform/print/recorder.h"
#include "platform/ui/ui.h"
#include "support/disco_lleno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelba::print;

namespace {

constexpr double kEps = 1e-9;

}  // namespace

TEST(Print, CharacterCellsAreFixedWhateverTheFont) {
    ScopedRecorder rec;
    Printer p;
    p.setScaleMode(ScaleMode::Characters);
    p.setFontName(QStringLiteral("Courier10 BT Bold"));
    p.setFontSize(10);
    p.printAt(21, 2.1, QStringLiteral("Folio: 7"));
    p.setFontName(QStringLiteral("ARIAL"));
    p.setFontSize(20);
    p.printAt(7.5, -0.7, QStringLiteral("X"));
    p.endDoc();

    const Page& page = rec->lastPage();
    ASSERT_EQ(page.texts.size(), 2);
    EXPECT_NEAR(page.texts[0].inches.x(), 21.0 / 12, kEps);
    EXPECT_NEAR(page.texts[0].inches.y(), 2.1 / 6, kEps);
    EXPECT_NEAR(page.texts[0].cells.x(), 21, kEps);
    EXPECT_NEAR(page.texts[0].cells.y(), 2.1, kEps);
    // Half columns and negative rows stay where they were asked for.
    EXPECT_NEAR(page.texts[1].cells.x(), 7.5, kEps);
    EXPECT_NEAR(page.texts[1].cells.y(), -0.7, kEps);
}

TEST(Print, MillimetresCentimetresAndUserScale) {
    ScopedRecorder rec;
    Printer p;
    const PageGeometry g;  // the recorder's page: letter, printable 8 x 10.5 in

    p.setScaleMode(ScaleMode::Millimeters);
    p.printAt(25.4, 50.8, QStringLiteral("mm"));
    p.setScaleMode(ScaleMode::Centimeters);
    p.printAt(2.54, 5.08, QStringLiteral("cm"));
    // A user scale over the printable area, set axis by axis from millimetres.
    p.setScaleMode(ScaleMode::Millimeters);
    p.setScaleWidth(21590);
    EXPECT_EQ(p.scaleMode(), ScaleMode::User);
    EXPECT_NEAR(p.scaleHeight(), g.printable.height() * 25.4, 1e-6);  // still millimetres
    p.setScaleHeight(27940);
    p.printAt(21590.0 / 2, 27940.0 / 2, QStringLiteral("user"));
    p.line(500, 3500, 20000, 3500);
    p.endDoc();

    const Page& page = rec->lastPage();
    EXPECT_NEAR(page.find(QStringLiteral("mm"))->inches.x(), 1.0, kEps);
    EXPECT_NEAR(page.find(QStringLiteral("mm"))->inches.y(), 2.0, kEps);
    EXPECT_NEAR(page.find(QStringLiteral("cm"))->inches.x(), 1.0, kEps);
    EXPECT_NEAR(page.find(QStringLiteral("cm"))->inches.y(), 2.0, kEps);
    const TextItem* u = page.find(QStringLiteral("user"));
    EXPECT_EQ(u->mode, ScaleMode::User);
    EXPECT_NEAR(u->at.x(), 10795, 1e-6);
    EXPECT_NEAR(u->inches.x(), g.printable.width() / 2, kEps);
    EXPECT_NEAR(u->inches.y(), g.printable.height() / 2, kEps);
    EXPECT_NEAR(page.lines[0].toInches.x(), 20000 * g.printable.width() / 21590, kEps);
}

TEST(Print, FontsMapOntoLiberation) {
    struct Case {
        QString asked;
        bool bold;
        QString family;
        bool drawnBold;
    };
    const Case cases[] = {
        {QStringLiteral("Courier New"), false, QStringLiteral("Liberation Mono"), false},
        {QStringLiteral("Courier10 BT Bold"), false, QStringLiteral("Liberation Mono"), true},
        {QStringLiteral("COURIER"), false, QStringLiteral("Liberation Mono"), false},
        {QStringLiteral("ARIAL"), false, QStringLiteral("Liberation Sans"), false},
        {QStringLiteral("Arial"), true, QStringLiteral("Liberation Sans"), true},
        {QStringLiteral("Book Antiqua"), false, QStringLiteral("Liberation Serif"), false},
    };
    for (const Case& c : cases) {
        const FontChoice font{c.asked, 9, c.bold};
        const MappedFont m = mapFont(font);
        EXPECT_EQ(m.family, c.family) << c.asked.toStdString();
        EXPECT_EQ(m.bold, c.drawnBold) << c.asked.toStdString();
        EXPECT_FALSE(m.barcode);
        // The face really is the loaded one, not a look-alike.
        EXPECT_EQ(QFontInfo(qfont(font)).family(), c.family) << c.asked.toStdString();
    }
    EXPECT_TRUE(mapFont(FontChoice{QStringLiteral("C39HrP24DhTt"), 30, false}).barcode);
}

TEST(Print, TextWidthInCurrentUnits) {
    Printer p(std::make_shared<Recorder>());
    p.setScaleMode(ScaleMode::Characters);
    // A 10-point monospaced face is twelve characters to the inch: one column
    // each; at 12 points, ten to the inch.
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(10);
    EXPECT_NEAR(p.textWidth(QString(12, QLatin1Char('X'))), 12.0, 0.02);
    p.setFontName(QStringLiteral("Courier10 BT Bold"));
    EXPECT_NEAR(p.textWidth(QString(12, QLatin1Char('X'))), 12.0, 0.02);
    p.setFontSize(12);
    p.setScaleMode(ScaleMode::Millimeters);
    EXPECT_NEAR(p.textWidth(QString(10, QLatin1Char('X'))), 25.4, 0.05);
    // Proportional faces measure each character.
    p.setFontName(QStringLiteral("ARIAL"));
    EXPECT_LT(p.textWidth(QStringLiteral("iiii")), p.textWidth(QStringLiteral("WWWW")));
    EXPECT_GT(p.textHeight(), 0);
}

TEST(Print, PrintMovesToTheNextLineOrStaysOnIt) {
    Printer p(std::make_shared<Recorder>());
    p.setScaleMode(ScaleMode::Characters);
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(10);
    p.setCurrentX(5);
    p.setCurrentY(3);
    p.print(QStringLiteral("abc"), true);
    EXPECT_NEAR(p.currentX(), 5 + 3, 0.01);
    EXPECT_NEAR(p.currentY(), 3, kEps);
    const double h = p.textHeight();
    p.print(QStringLiteral("def"));
    EXPECT_NEAR(p.currentX(), 0, kEps);
    EXPECT_NEAR(p.currentY(), 3 + h, kEps);
}

TEST(Print, EndDocSendsTheWholeDocumentAndKillDocSendsNothing) {
    ScopedRecorder rec;
    {
        Printer p;
        p.printAt(0, 0, QStringLiteral("descartado"));
        p.killDoc();
        p.endDoc();  // nothing left to send
        p.printAt(0, 0, QStringLiteral("sin terminar"));
    }  // destroyed unsent: discarded
    EXPECT_EQ(rec->count(), 0);

    Printer p;
    p.printAt(0, 0, QStringLiteral("uno"));
    p.newPage();
    p.printAt(0, 0, QStringLiteral("dos"));
    EXPECT_EQ(rec->count(), 0);  // drawing never reaches the device
    p.newPage();                 // a page asked for and never drawn on
    p.endDoc();
    ASSERT_EQ(rec->count(), 1);
    ASSERT_EQ(rec->last().pages.size(), 2);
    EXPECT_EQ(rec->last().pages[0].allTexts(), QStringList{QStringLiteral("uno")});
    EXPECT_EQ(rec->last().pages[1].allTexts(), QStringList{QStringLiteral("dos")});

    // The same printer starts a fresh document afterwards.
    p.printAt(0, 0, QStringLiteral("tres"));
    p.endDoc();
    ASSERT_EQ(rec->count(), 2);
    EXPECT_EQ(rec->last().pages.size(), 1);
}

TEST(Print, APrinterThatIsNotReadyRaisesItsOwnError) {
    ScopedRecorder rec;
    rec->notReady = true;
    Printer p;
    p.printAt(0, 0, QStringLiteral("recibo"));
    try {
        p.endDoc();
        FAIL() << "no error";
    } catch (const PrinterNotReady& e) {
        EXPECT_TRUE(e.mensaje().startsWith(kImpresoraNoLista));
    }
    EXPECT_EQ(rec->count(), 0);
    EXPECT_FALSE(p.hasContent());
}

// A PDF folder on a full disk: the document is not printed, says so, and
// leaves no cut-off file that could pass for it.
TEST(Print, APdfFolderThatCannotTakeTheFileIsNotReady) {
    kelba::ui::ScopedScript ui;
    QTemporaryDir dir;
    const QString carpeta = dir.filePath(QStringLiteral("impresiones"));
    auto pdf = std::make_shared<PdfFolder>(carpeta);
    Printer p(pdf);
    p.printAt(0, 0, QStringLiteral("recibo"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    {
        kelba::test::DiscoLleno lleno(512);
        ASSERT_TRUE(lleno.activo());
        try {
            p.endDoc();
            ADD_FAILURE() << "sent to a full disk";
        } catch (const PrinterNotReady& e) {
            EXPECT_TRUE(e.mensaje().startsWith(kImpresoraNoLista));
            EXPECT_TRUE(e.detalle().startsWith(QStringLiteral("no se pudo escribir ") + carpeta)) << e.detalle().toStdString();
        }
    }
    EXPECT_TRUE(pdf->lastFile().isEmpty());
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(ui.script.messages.isEmpty());  // no notice of a file that was not written

    p.printAt(0, 0, QStringLiteral("recibo"));
    p.endDoc();
    ASSERT_FALSE(pdf->lastFile().isEmpty());
    QFile f(pdf->lastFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    EXPECT_TRUE(datos.startsWith("%PDF-"));
    EXPECT_TRUE(datos.trimmed().endsWith("%%EOF"));
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).size(), 1);
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.endsWith(QFileInfo(pdf->lastFile()).fileName()));
}

TEST(Print, ScopedRecorderPutsThePreviousDeviceBack) {
    ScopedRecorder outer;
    {
        ScopedRecorder inner;
        Printer p;
        p.printAt(0, 0, QStringLiteral("x"));
        p.endDoc();
        EXPECT_EQ(inner->count(), 1);
    }
    Printer p;
    p.printAt(0, 0, QStringLiteral("y"));
    p.endDoc();
    EXPECT_EQ(outer->count(), 1);
}

TEST(Print, CellLinesRenderACharacterPage) {
    ScopedRecorder rec;
    Printer p;
    p.setScaleMode(ScaleMode::Characters);
    p.printAt(4, 0, QStringLiteral("ESCUELA"));
    p.printAt(7.5, 0.7, QStringLiteral("medio"));
    p.line(0, 1.4, 29, 1.4);
    p.printAt(21, 2.1, QStringLiteral("Folio: 7"));
    p.endDoc();
    const QStringList expected = {
        QStringLiteral("0.00|    ESCUELA"),
        QStringLiteral("0.70|       medio"),
        QStringLiteral("1.40|") + QString(29, QLatin1Char('=')),
        QStringLiteral("2.10|                     Folio: 7"),
    };
    EXPECT_EQ(cellLines(rec->lastPage()), expected);
}

TEST(Code39, TableHasThreeWideElementsPerCharacter) {
    const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%");
    QSet<QString> seen;
    for (QChar c : alphabet) {
        const QList<bool> pat = code39Pattern(c);
        ASSERT_EQ(pat.size(), 9) << c.toLatin1();
        EXPECT_EQ(pat.count(true), 3) << c.toLatin1();
        QString key;
        for (bool w : pat) key += w ? QLatin1Char('w') : QLatin1Char('n');
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), alphabet.size());
    // The start/stop character: narrow bar, wide space, narrow bar, narrow
    // space, wide bar, narrow space, wide bar, narrow space, narrow bar.
    const QList<bool> star = {false, true, false, false, true, false, true, false, false};
    EXPECT_EQ(code39Pattern(QLatin1Char('*')), star);
    EXPECT_TRUE(code39Pattern(QLatin1Char('#')).isEmpty());
}

TEST(Code39, BarsOfASymbol) {
    // "*A*": three characters of 15 modules and two gaps.
    EXPECT_EQ(code39Modules(QStringLiteral("*A*")), 47);
    const QList<QRectF> bars = code39Bars(QStringLiteral("*A*"), 10, 20, 1, 8);
    ASSERT_EQ(bars.size(), 15);  // five bars a character
    // '*' starts with a narrow bar; 'A' (wide bar first) starts after the
    // 15 modules of '*' and one gap.
    EXPECT_DOUBLE_EQ(bars[0].x(), 10);
    EXPECT_DOUBLE_EQ(bars[0].width(), 1);
    EXPECT_DOUBLE_EQ(bars[5].x(), 10 + 16);
    EXPECT_DOUBLE_EQ(bars[5].width(), 3);
    EXPECT_DOUBLE_EQ(bars.last().right(), 10 + 47);
    for (const QRectF& b : bars) {
        EXPECT_DOUBLE_EQ(b.top(), 20);
        EXPECT_DOUBLE_EQ(b.height(), 8);
    }
}

TEST(Code39, PrinterDrawsBarsAtAPositionInCurrentUnits) {
    ScopedRecorder rec;
    Printer p;
    p.setScaleMode(ScaleMode::Millimeters);
    p.code39(25.4, 12.7, 12.7, QStringLiteral("*2411A01*"));
    // The bar-code face of a document prints bars too, and keeps the text.
    p.setFontName(QStringLiteral("C39HrP24DhTt"));
    p.setFontSize(30);
    p.printAt(124, 65.2, QStringLiteral("*X*"));
    p.endDoc();

    const Page& page = rec->lastPage();
    ASSERT_EQ(page.barcodes.size(), 2);
    const BarcodeItem& b = page.barcodes[0];
    EXPECT_EQ(b.text, QStringLiteral("*2411A01*"));
    EXPECT_NEAR(b.inches.x(), 1.0, kEps);
    EXPECT_NEAR(b.inches.y(), 0.5, kEps);
    EXPECT_NEAR(b.bars.first().height(), 0.5, kEps);
    EXPECT_NEAR(b.inches.width(), code39Modules(b.text) * kCode39Narrow, kEps);
    const TextItem* t = page.find(QStringLiteral("*X*"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fontName, QStringLiteral("C39HrP24DhTt"));
    EXPECT_NEAR(t->at.x(), 124, kEps);
    EXPECT_EQ(page.barcodes[1].text, QStringLiteral("*X*"));
    EXPECT_NEAR(page.barcodes[1].inches.x(), 124 / 25.4, kEps);
}

// A line that starts left of the margin (a centred campus line longer than
// the receipt) reaches the paper there: the device does not cut it at the
// printable area.
TEST(Print, TextLeftOfTheMarginReachesThePage) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm not installed";
    kelba::ui::ScopedScript ui;  // the notice of where the PDF went
    QTemporaryDir dir;
    auto pdf = std::make_shared<PdfFolder>(dir.path());
    Printer p(pdf);
    p.setScaleMode(ScaleMode::Characters);
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(12);
    p.printAt(-2, 1, QStringLiteral("XXXXXXXXXX"));
    p.endDoc();
    const QString png = dir.filePath(QStringLiteral("pagina"));
    ASSERT_EQ(QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                           QStringLiteral("-singlefile"), pdf->lastFile(), png}),
              0);
    const QImage img(png + QStringLiteral(".png"));
    ASSERT_FALSE(img.isNull());
    // At 72 dots per inch the printable area starts 18 dots in; the text
    // starts two columns (12 dots) before it, on the line from 30 dots down.
    auto tinta = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 26; y < 50; ++y)
                if (qGray(img.pixel(x, y)) < 128) return true;
        return false;
    };
    EXPECT_TRUE(tinta(0, 17));   // in the margin
    EXPECT_TRUE(tinta(19, 60));  // and on inside it
}

TEST(Print, APdfFileIsNamedAfterItsDocument) {
    const QDateTime t(QDate(2025, 3, 10), QTime(9, 5, 7));
    EXPECT_EQ(nombreArchivoPdf(QStringLiteral("recibo folio 123"), t), QStringLiteral("recibo-folio-123-20250310-090507"));
    EXPECT_EQ(nombreArchivoPdf(QStringLiteral("CORTE DEL DÍA 2025-03-10"), t),
              QStringLiteral("CORTE-DEL-DIA-2025-03-10-20250310-090507"));
    EXPECT_EQ(nombreArchivoPdf(QStringLiteral("CARDEX DE PAGOS 250101A03"), t),
              QStringLiteral("CARDEX-DE-PAGOS-250101A03-20250310-090507"));
    EXPECT_EQ(nombreArchivoPdf(QStringLiteral(" ../ñ?*"), t), QStringLiteral("n-20250310-090507"));
    EXPECT_EQ(nombreArchivoPdf(QString(), t), QStringLiteral("documento-20250310-090507"));

    kelba::ui::ScopedScript ui;  // the notice of where the PDF went
    QTemporaryDir dir;
    auto pdf = std::make_shared<PdfFolder>(dir.path());
    for (int i = 0; i < 2; ++i) {
        Printer p(pdf);
        p.setDocumentName(QStringLiteral("recibo folio 7"));
        p.printAt(1, 1, QStringLiteral("X"));
        p.endDoc();
        EXPECT_TRUE(QFileInfo(pdf->lastFile()).fileName().startsWith(QStringLiteral("recibo-folio-7-")))
            << pdf->lastFile().toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // the second one beside the first, never over it
}

TEST(Print, APrintedReportIsNamedByItsTitleStudentAndDates) {
    kelba::report::Result r;
    r.parameters.insert(QStringLiteral("credencial"), QStringLiteral("250101A03"));
    r.parameters.insert(QStringLiteral("plan"), 1);
    EXPECT_EQ(kelba::report::NombreDocumento(QStringLiteral("CARDEX DE PAGOS"), r),
              QStringLiteral("CARDEX DE PAGOS 250101A03"));
    kelba::report::Result c;
    c.parameters.insert(QStringLiteral("fecha"), QDate(2025, 3, 3));
    c.parameters.insert(QStringLiteral("fecha2"), QDate(2025, 3, 9));
    c.parameters.insert(QStringLiteral("responsable"), QStringLiteral("ADMIN"));
    EXPECT_EQ(kelba::report::NombreDocumento(QStringLiteral("REPORTE SEMANAL DE INGRESOS"), c),
              QStringLiteral("REPORTE SEMANAL DE INGRESOS 2025-03-03 2025-03-09"));
}

// A wide document is drawn on the sheet turned on its side: the turned
// page's printable area, whatever the margins of the upright one.
TEST(Print, ALandscapeDocumentIsDrawnOnTheTurnedSheet) {
    PageGeometry upright;
    upright.printable = QRectF(QPointF(0.2, 0.3), QPointF(8.5 - 0.3, 11 - 0.4));  // margins left .2, top .3, right .3, bottom .4
    const PageGeometry turned = upright.turned();
    EXPECT_EQ(turned.paper, QSizeF(11, 8.5));
    // Clockwise: the left margin goes on top, the top one right, the right one to the bottom.
    EXPECT_NEAR(turned.printable.left(), 0.4, kEps);
    EXPECT_NEAR(turned.printable.top(), 0.2, kEps);
    EXPECT_NEAR(11 - turned.printable.right(), 0.3, kEps);
    EXPECT_NEAR(8.5 - turned.printable.bottom(), 0.3, kEps);

    ScopedRecorder rec;
    Printer p;
    p.setLandscape(true);
    p.setScaleMode(ScaleMode::Millimeters);
    EXPECT_NEAR(p.scaleWidth(), 10.5 * 25.4, 1e-6);
    EXPECT_NEAR(p.scaleHeight(), 8 * 25.4, 1e-6);
    p.printAt(250, 190, QStringLiteral("al fondo a la derecha"));
    p.endDoc();
    ASSERT_EQ(rec->count(), 1);
    EXPECT_TRUE(rec->last().landscape);
    EXPECT_EQ(rec->last().geometry.paper, QSizeF(11, 8.5));
    EXPECT_NEAR(rec->lastPage().texts[0].inches.x(), 250 / 25.4, kEps);

    // The next document is upright again unless it asks.
    Printer q;
    EXPECT_FALSE(q.landscape());
    EXPECT_EQ(q.document().geometry.paper, QSizeF(8.5, 11));
    q.setLandscape(true);
    q.setLandscape(false);
    EXPECT_EQ(q.document().geometry.printable, PageGeometry{}.printable);
}

// Each orientation comes out of a PDF folder on its own paper, named after
// its document, with what was drawn at the far side of the sheet on it.
TEST(Print, PdfFilesComeOutUprightOrLandscapeAsDrawn) {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm not installed";
    kelba::ui::ScopedScript ui;
    QTemporaryDir dir;
    auto pdf = std::make_shared<PdfFolder>(dir.path());
    const struct {
        bool landscape;
        QSize puntos;  // the page at 72 dots per inch
        double x;      // millimetres: near the right edge of its printable area
    } casos[] = {{false, {612, 792}, 195}, {true, {792, 612}, 260}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.landscape);
        Printer p(pdf);
        p.setDocumentName(QStringLiteral("CONSTANCIA DE ESTUDIOS 250101A01"));
        p.setLandscape(c.landscape);
        p.setScaleMode(ScaleMode::Millimeters);
        p.setFontName(QStringLiteral("Arial"));
        p.setFontSize(12);
        p.printAt(c.x, 100, QStringLiteral("XX"));
        p.endDoc();
        EXPECT_TRUE(QFileInfo(pdf->lastFile()).fileName().startsWith(QStringLiteral("CONSTANCIA-DE-ESTUDIOS-250101A01-")));
        const QString png = dir.filePath(c.landscape ? QStringLiteral("horizontal") : QStringLiteral("vertical"));
        ASSERT_EQ(QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf->lastFile(), png}),
                  0);
        const QImage img(png + QStringLiteral(".png"));
        ASSERT_EQ(img.size(), c.puntos);
        // The text starts 18 dots (the margin) plus x millimetres in.
        const int x0 = 18 + int(c.x / 25.4 * 72);
        bool tinta = false;
        for (int x = x0; x < x0 + 20 && x < img.width(); ++x)
            for (int y = 18 + 280; y < 18 + 300; ++y) tinta = tinta || qGray(img.pixel(x, y)) < 128;
        EXPECT_TRUE(tinta);
    }
}
