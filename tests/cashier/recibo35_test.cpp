/*
 * Tests the 35-column receipt layout by drawing onto a recording printer and checking where each
 * text item lands, in what font and at what size. They cover the folio line, amount rows, split
 * concepts, header and footer lines, a golden listing of a whole studio receipt, a PDF written and
 * read back with poppler tools, and campus lines read from the database. `campus()` and `venta()`
 * build the inputs. `dibujar` runs one drawing and returns the single page it sent. `texto` turns
 * a missing text into a thrown error that names it.
 */
#include "platform/print/recorder.h"
#include "core/numeros.h"
#include "cashier/recibo35.h"
#include "studio/recibo_estudio.h"
#include "support/dbtest.h"
#include "support/razon.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::studio;
using print::Page;
using print::TextItem;

namespace {

// Cell coordinates are fractional because header and footer rows step by 0.7, so positions are
// compared with a tolerance.
constexpr double kEps = 1e-9;

// Campus lines are keyed by line number; ln01 is stored with surrounding blanks, yet the tests
// find it printed as "ESCUELA KELBA".
LineasRazon campus() {
    return test::lineasRazon({
        {1, QStringLiteral("  ESCUELA KELBA  ")},
        {2, QStringLiteral("PLANTEL CENTRO")},
        {3, QStringLiteral("AV. JUAREZ 100")},
        {13, QStringLiteral("GRACIAS POR SU PAGO")},
        {17, QStringLiteral("Le atendio: ")},
    });
}

// The amounts agree with each other (150 + 1050 = 1200 total, 1500 cash − 1200 = 300 change), and
// the golden listing depends on their printed forms.
ReciboEstudio venta() {
    ReciboEstudio r;
    r.folio = 7;
    r.fecha = QDate(2024, 11, 15);
    r.cliente = QStringLiteral("MARIA LOPEZ");
    r.lineas = {{QStringLiteral("CORTE DE CABELLO"), Money::pesos(150)}, {QStringLiteral("TINTE"), Money::pesos(1050)}};
    r.total = Money::pesos(1200);
    r.efectivo = Money::pesos(1500);
    r.cambio = Money::pesos(300);
    r.operador = QStringLiteral("ANA RUIZ");
    return r;
}

// Draws with `draw` on a recorder and returns the page sent.
template <typename F>
Page dibujar(F draw) {
    // Declared before the printer, so it is destroyed after it and sees everything up to `endDoc`;
    // the count check fails the test unless exactly one page was sent.
    print::ScopedRecorder rec;
    print::Printer p;
    draw(p);
    p.endDoc();
    EXPECT_EQ(rec->count(), 1);
    return rec->lastPage();
}

// Throwing rather than returning null keeps a missing text from being dereferenced, and gtest
// reports the exception, with the text, as a failure.
const TextItem& texto(const Page& page, const QString& t) {
    const TextItem* item = page.find(t);
    if (!item) throw std::runtime_error("not printed: " + t.toStdString());
    return *item;
}

}  // namespace

// The folio line is right-aligned: it ends at column 29 in the studio format and at column 31 in
// the centred one, whatever the folio's width.
TEST(Recibo35, FolioLineEndsAtTheFormatsEdge) {
    struct Case {
        Recibo35::Formato formato;
        qint64 folio;
        double columna;
    };
    // Worked starts: "Folio: 7" is 8 characters, 29 − 8 = 21; "Folio: 1234" is 11, 29 − 11 = 18;
    // centred 31 − 8 = 23; "Folio: 100000" is 13, 29 − 13 = 16.
    const Case cases[] = {
        {Recibo35::Formato::estudio(), 7, 21},     // 35 - 10 - 4, ends at 29
        {Recibo35::Formato::estudio(), 1234, 18},
        {Recibo35::Formato::centrado(), 7, 23},    // no trailing blanks: ends at 31
        {Recibo35::Formato::estudio(), 100000, 16},  // no 16-bit limit
    };
    for (const Case& c : cases) {
        const Page page = dibujar([&](print::Printer& p) {
            Recibo35 r(p, campus(), c.formato, QStringLiteral("recibo de prueba"));
            r.encabezado();
            r.folio(c.folio);
        });
        const TextItem& t = texto(page, QStringLiteral("Folio: %1").arg(c.folio));
        EXPECT_NEAR(t.cells.x(), c.columna, kEps) << c.folio;
        EXPECT_EQ(t.fontName, QStringLiteral("Courier New"));
        // Both formats print the folio in Courier New at size 9.
        EXPECT_EQ(t.size, 9);
    }
}

// An amount prints as "$" plus the value and ends at column 29, so it starts at 35 − L − 7. For
// "1200.00", L = 7 gives 21, and 21 + 1 + 7 = 29.
TEST(Recibo35, FiguresEndAtColumn29) {
    EXPECT_EQ(Recibo35::columnaCifra(QStringLiteral("1200.00")), 21);
    for (const QString& valor : {QStringLiteral("0.00"), QStringLiteral("1200.00"), QStringLiteral("12345.00")}) {
        const Page page = dibujar([&](print::Printer& p) {
            Recibo35 r(p, campus(), Recibo35::Formato::estudio(), QStringLiteral("recibo de prueba"));
            r.encabezado();
            r.renglonImporte(QStringLiteral("TOTAL --->"), valor);
        });
        const TextItem& cifra = texto(page, QStringLiteral("$") + valor);
        // L counts the value without the dollar sign, which is why the end check adds 1.
        const int L = valor.size();
        EXPECT_NEAR(cifra.cells.x(), 35 - L - 7, kEps) << valor.toStdString();
        EXPECT_NEAR(cifra.cells.x() + 1 + L, 29, kEps);
        // The label ends at column 20, on the same row.
        const TextItem& etiqueta = texto(page, QStringLiteral("TOTAL --->"));
        // "TOTAL --->" is 10 characters starting at column 10, so it ends at 20, on the amount's
        // row.
        EXPECT_NEAR(etiqueta.cells.x(), 10, kEps);
        EXPECT_NEAR(etiqueta.cells.y(), cifra.cells.y(), kEps);
    }
}

TEST(Recibo35, LongConceptSplitsIntoPiecesOf33) {
    // 33 + 33 + 4 = 70 characters, so `piezas` must give two full pieces of 33 and a remainder of
    // 4.
    const QString concepto = QString(33, QLatin1Char('A')) + QString(33, QLatin1Char('B')) + QStringLiteral("CCCC");
    ASSERT_EQ(concepto.size(), 70);
    EXPECT_EQ(Recibo35::piezas(concepto),
              (QStringList{QString(33, QLatin1Char('A')), QString(33, QLatin1Char('B')), QStringLiteral("CCCC")}));
    EXPECT_TRUE(Recibo35::piezas(QString()).isEmpty());
    // Trailing blanks do not make a piece of their own; leading ones stay in the text.
    EXPECT_EQ(Recibo35::piezas(QStringLiteral("  X") + QString(40, QLatin1Char(' '))).size(), 1);

    ReciboEstudio r = venta();
    // The second line has an empty concept and tests the case where no concept row is printed.
    r.lineas = {{concepto, Money::pesos(150)}, {QString(), Money::pesos(50)}};
    const Page page = dibujar([&](print::Printer& p) { dibujarReciboEstudio(p, campus(), r); });
    const TextItem& a = texto(page, QString(33, QLatin1Char('A')));
    const TextItem& b = texto(page, QString(33, QLatin1Char('B')));
    const TextItem& c = texto(page, QStringLiteral("CCCC"));
    // Successive pieces of one concept fall on successive rows, and the last piece also starts at
    // column 0.
    EXPECT_NEAR(b.cells.y() - a.cells.y(), 1.0, kEps);
    EXPECT_NEAR(c.cells.y() - b.cells.y(), 1.0, kEps);
    EXPECT_NEAR(c.cells.x(), 0, kEps);
    // The empty concept prints only its amount row, one row after the first amount.
    const TextItem& primero = texto(page, QStringLiteral("$150.00"));
    const TextItem& segundo = texto(page, QStringLiteral("$50.00"));
    // Each amount row sits one row below the concept above it; the empty concept adds no row, so
    // its amount comes right after the first one.
    EXPECT_NEAR(primero.cells.y() - c.cells.y(), 1.0, kEps);
    EXPECT_NEAR(segundo.cells.y() - primero.cells.y(), 1.0, kEps);
}

TEST(Recibo35, EmptyLn01KeepsSize9AndTakesNoRow) {
    LineasRazon sin = campus();
    // A blank-only ln01 prints nothing; ln02 still sits at row 1.0, and ln02 and ln03 both print
    // at size 9.
    sin[1] = QStringLiteral("   ");
    const Page vacia = dibujar([&](print::Printer& p) {
        Recibo35 r(p, sin, Recibo35::Formato::estudio(), QStringLiteral("recibo de prueba"));
        r.encabezado();
    });
    EXPECT_EQ(vacia.findStartingWith(QStringLiteral("ESCUELA")), nullptr);
    const TextItem& ln02 = texto(vacia, QStringLiteral("PLANTEL CENTRO"));
    EXPECT_NEAR(ln02.cells.y(), 1.0, kEps);
    EXPECT_EQ(ln02.size, 9);
    EXPECT_EQ(texto(vacia, QStringLiteral("AV. JUAREZ 100")).size, 9);

    const Page llena = dibujar([&](print::Printer& p) {
        Recibo35 r(p, campus(), Recibo35::Formato::estudio(), QStringLiteral("recibo de prueba"));
        r.encabezado();
    });
    const TextItem& ln01 = texto(llena, QStringLiteral("ESCUELA KELBA"));
    EXPECT_NEAR(ln01.cells.x(), 4, kEps);
    EXPECT_NEAR(ln01.cells.y(), 0, kEps);
    // With ln01 present, it prints at size 10 at column 4 on row 0, and ln02 drops to size 8.
    EXPECT_EQ(ln01.size, 10);
    EXPECT_TRUE(ln01.bold);  // "Courier10 BT Bold" is drawn bold
    EXPECT_EQ(texto(llena, QStringLiteral("PLANTEL CENTRO")).size, 8);
    // An empty ln03 takes no row: the rule follows ln02 by 0.7.
    LineasRazon corta = campus();
    // Clearing ln03 leaves the rule as the only drawn line: row 1.0 + 0.7 = 1.7, ending at column
    // 29, the width of the 29-character rule in the golden listing.
    corta[3].clear();
    const Page sinLn03 = dibujar([&](print::Printer& p) {
        Recibo35 r(p, corta, Recibo35::Formato::estudio(), QStringLiteral("recibo de prueba"));
        r.encabezado();
    });
    ASSERT_EQ(sinLn03.lines.size(), 1);
    EXPECT_NEAR(sinLn03.lines[0].fromCells.y(), 1.7, kEps);
    EXPECT_NEAR(sinLn03.lines[0].toCells.x(), 29, kEps);
}

// The centred format places header lines by integer or half-column arithmetic depending on the
// line number.
TEST(Recibo35, CentredHeaderLinesAndHalfColumns) {
    const QString veinte = QStringLiteral("12345678901234567890");
    LineasRazon l;
    l[1] = QStringLiteral("ESCUELA");
    l[2] = veinte;
    l[6] = QStringLiteral("  SEXTA  ");
    l[7] = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    l[8] = QStringLiteral(" OCHO ");
    const Page page = dibujar([&](print::Printer& p) {
        Recibo35 r(p, l, Recibo35::Formato::centrado(), QStringLiteral("recibo de prueba"));
        r.encabezado();
    });
    EXPECT_NEAR(texto(page, QStringLiteral("ESCUELA")).cells.x(), 2, kEps);
    // The 20-character ln02 gives (35 − 20) / 2 = 7.5, truncated to 7, unlike ln07 of the same
    // length below.
    EXPECT_NEAR(texto(page, veinte).cells.x(), 7, kEps);
    // ln06 as stored, placed by its trimmed length: (35 - 5) / 2.
    EXPECT_NEAR(texto(page, QStringLiteral("  SEXTA  ")).cells.x(), 15, kEps);
    // ln07 to ln09 on the unrounded half column, as stored.
    const TextItem& ln07 = texto(page, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_NEAR(ln07.cells.x(), 7.5, kEps);
    // " OCHO " trims to 4 characters, and (35 − 4) / 2 = 15.5, so ln08 is also placed by its
    // trimmed length but kept on the half column.
    EXPECT_NEAR(texto(page, QStringLiteral(" OCHO ")).cells.x(), 15.5, kEps);
    // Rows: ln02 at 1.0, ln06 at 1.7, ln07 at 2.4, ln08 at 3.1, the rule at 3.8.
    EXPECT_NEAR(texto(page, QStringLiteral("  SEXTA  ")).cells.y(), 1.7, kEps);
    EXPECT_NEAR(ln07.cells.y(), 2.4, kEps);
    EXPECT_NEAR(page.lines[0].fromCells.y(), 3.8, kEps);
}

// The operator's name is appended to ln17 to form one text item, and the whole string is centred;
// no separate item starts with the name.
TEST(Recibo35, OperatorJoinsLn17AndIsCentredWithIt) {
    LineasRazon l = campus();
    l[17] = QStringLiteral("Le atendio: ");
    const Page page = dibujar([&](print::Printer& p) {
        Recibo35 r(p, l, Recibo35::Formato::estudio(), QStringLiteral("recibo de prueba"));
        r.pie(0, QDate(2024, 11, 15), QStringLiteral("ANA RUIZ"));
    });
    const QString unido = QStringLiteral("Le atendio: ANA RUIZ");  // no blank added
    const TextItem& t = texto(page, unido);
    EXPECT_NEAR(t.cells.x(), (35 - 20) / 2, kEps);  // 7: the whole part of 7.5
    EXPECT_EQ(page.findStartingWith(QStringLiteral("ANA RUIZ")), nullptr);

    // Without ln17 neither it nor the name is printed.
    l[17].clear();
    const Page sin = dibujar([&](print::Printer& p) {
        Recibo35 r(p, l, Recibo35::Formato::estudio(), QStringLiteral("recibo de prueba"));
        r.pie(0, QDate(2024, 11, 15), QStringLiteral("ANA RUIZ"));
    });
    // Every recorded text is scanned, so the name is absent even inside other items.
    for (const QString& s : sin.allTexts()) EXPECT_FALSE(s.contains(QStringLiteral("ANA RUIZ")));
}

// The footer's ln11 and ln12 appear only for the centred format with folio type 0; the other cases
// print neither.
TEST(Recibo35, FooterLinesAndTheDate) {
    LineasRazon l;
    l[11] = QStringLiteral("ONCE");
    l[12] = QStringLiteral("DOCE");
    l[13] = QStringLiteral("  TRECE");
    l[14] = QStringLiteral("CATORCE");
    l[15] = QStringLiteral("QUINCE");
    l[16] = QStringLiteral("DIECISEIS");
    l[18] = QStringLiteral("DIECIOCHO");
    struct Case {
        Recibo35::Formato formato;
        int tipoFolio;
        bool conOnceYDoce;
    };
    const Case cases[] = {
        {Recibo35::Formato::centrado(), 0, true},
        {Recibo35::Formato::centrado(), 1, false},
        {Recibo35::Formato::estudio(), 0, false},  // the studio receipt never prints them
    };
    for (const Case& c : cases) {
        const Page page = dibujar([&](print::Printer& p) {
            Recibo35 r(p, l, c.formato, QStringLiteral("recibo de prueba"));
            r.reglaCierre();
            r.pie(c.tipoFolio, QDate(2024, 11, 15), QStringLiteral("X"));
        });
        // 26 characters, so the date starts at floor((35 − 26) / 2) + 1 = 5.
        const QString fecha = QStringLiteral("viernes, 15-noviembre-2024");
        const TextItem& dia = texto(page, fecha);
        EXPECT_NEAR(dia.cells.x(), std::floor((35 - 26) / 2.0) + 1, kEps);
        EXPECT_EQ(page.find(QStringLiteral("ONCE")) != nullptr, c.conOnceYDoce) << c.tipoFolio;
        EXPECT_EQ(page.find(QStringLiteral("DOCE")) != nullptr, c.conOnceYDoce) << c.tipoFolio;
        // The date follows the rule by 0.7, or the two lines by 0.7 each.
        EXPECT_NEAR(dia.cells.y(), c.conOnceYDoce ? 3.1 : 1.7, kEps);
        if (c.conOnceYDoce) {
            // ONCE: (35 − 4) / 2 = 15, plus 1 gives 16. CATORCE: 14 + 1 = 15. QUINCE: 14 − 1 = 13.
            // So each footer line carries its own offset, and "  TRECE" stays at column 0 as
            // stored.
            EXPECT_NEAR(texto(page, QStringLiteral("ONCE")).cells.x(), 15 + 1, kEps);
        }
        EXPECT_NEAR(texto(page, QStringLiteral("  TRECE")).cells.x(), 0, kEps);
        EXPECT_NEAR(texto(page, QStringLiteral("CATORCE")).cells.x(), 14 + 1, kEps);
        EXPECT_NEAR(texto(page, QStringLiteral("QUINCE")).cells.x(), 14 - 1, kEps);
        EXPECT_NEAR(texto(page, QStringLiteral("DIECISEIS")).cells.x(), 13, kEps);
        EXPECT_NEAR(texto(page, QStringLiteral("DIECIOCHO")).cells.x(), 13, kEps);
        // Rows after the date are ln13, ln14, ln15, ln16, then ln18, so the unset ln17 takes no
        // row. Five steps of 0.7 add up rounding, hence the looser tolerance.
        EXPECT_NEAR(texto(page, QStringLiteral("DIECIOCHO")).cells.y() - dia.cells.y(), 5 * 0.7, 1e-6);
        EXPECT_EQ(dia.size, 8);
        EXPECT_EQ(dia.fontName, QStringLiteral("Courier10 BT Bold"));
    }
}

TEST(Recibo35, StudioReceiptGolden) {
    const Page page = dibujar([&](print::Printer& p) { dibujarReciboEstudio(p, campus(), venta()); });
    const QString regla = QString(29, QLatin1Char('='));
    const QStringList expected = {
        QStringLiteral("0.00|    ESCUELA KELBA"),
        QStringLiteral("1.00|PLANTEL CENTRO"),
        QStringLiteral("1.70|AV. JUAREZ 100"),
        QStringLiteral("2.40|") + regla,
        QStringLiteral("3.10|                     Folio: 7"),
        QStringLiteral("4.10|Cliente:  MARIA LOPEZ"),
        QStringLiteral("5.10|CORTE DE CABELLO"),
        QStringLiteral("6.10|        IMPORTE --->  $150.00"),
        QStringLiteral("7.10|TINTE"),
        QStringLiteral("8.10|        IMPORTE ---> $1050.00"),
        QStringLiteral("8.80|") + regla,
        QStringLiteral("10.50|       SUBTOTAL ---> $1200.00"),
        QStringLiteral("11.50|         I.V.A. --->    $0.00"),
        QStringLiteral("12.50|          TOTAL ---> $1200.00"),
        QStringLiteral("13.50|-----------------------------"),
        QStringLiteral("14.50|       Efectivo ---> $1500.00"),
        QStringLiteral("15.50|         Cambio --->  $300.00"),
        QStringLiteral("17.20|(MIL DOSCIENTOS PESOS 00/100 M.N.)"),
        QStringLiteral("18.20|") + regla,
        QStringLiteral("18.90|     viernes, 15-noviembre-2024"),
        QStringLiteral("19.60|GRACIAS POR SU PAGO"),
        QStringLiteral("20.30|       Le atendio: ANA RUIZ"),
    };
    EXPECT_EQ(print::cellLines(page), expected);
    // The client line keeps two blanks after "Cliente:" and is in Courier New; amount figures are
    // size 10.
    EXPECT_EQ(texto(page, QStringLiteral("Cliente:  MARIA LOPEZ")).fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(texto(page, QStringLiteral("$1200.00")).size, 10);
}

// The test skips when either poppler tool is missing. It renders the PDF to PNG at 50 dpi to show
// the file opens, then extracts its text with -layout.
TEST(Recibo35, PdfBackendWritesAReadableReceipt) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftotext.isEmpty() || pdftoppm.isEmpty()) GTEST_SKIP() << "poppler-utils not installed";

    QTemporaryDir dir;
    // Captures the messages shown to the user so the single file-location message can be checked.
    ui::ScopedScript ui;
    auto pdf = std::make_shared<print::PdfFolder>(dir.filePath(QStringLiteral("recibos")));
    {
        print::Printer p(pdf);
        dibujarReciboEstudio(p, campus(), venta());
        p.endDoc();
    }
    ASSERT_FALSE(pdf->lastFile().isEmpty());
    // The user is told which file the receipt went to.
    ASSERT_EQ(ui.script.messages.size(), 1);
    EXPECT_TRUE(ui.script.messages[0].text.endsWith(QDir::toNativeSeparators(pdf->lastFile())))
        << ui.script.messages[0].text.toStdString();

    QProcess ppm;
    ppm.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), pdf->lastFile(),
                         dir.filePath(QStringLiteral("pagina"))});
    // The timeout is in milliseconds: one minute per tool.
    ASSERT_TRUE(ppm.waitForFinished(60000));
    EXPECT_EQ(ppm.exitCode(), 0) << ppm.readAllStandardError().toStdString();
    EXPECT_FALSE(QDir(dir.path()).entryList({QStringLiteral("pagina*.png")}).isEmpty());

    QProcess txt;
    txt.start(pdftotext, {QStringLiteral("-layout"), pdf->lastFile(), QStringLiteral("-")});
    ASSERT_TRUE(txt.waitForFinished(60000));
    const QString text = QString::fromUtf8(txt.readAllStandardOutput());
    for (const QString& s : {QStringLiteral("ESCUELA KELBA"), QStringLiteral("Folio: 7"),
                             QStringLiteral("Cliente: MARIA LOPEZ"), QStringLiteral("$1200.00"),
                             QStringLiteral("viernes, 15-noviembre-2024"), QStringLiteral("Le atendio: ANA RUIZ")})
        EXPECT_TRUE(text.simplified().contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

// ---- the campus lines from the database ---------------------------------------

class LeerRazonTest : public kelba::test::DbTest {};

TEST_P(LeerRazonTest, ReadsTheCampusLines) {
    // Values are bound as parameters, so the apostrophe in O'HIGGINS needs no quoting; ln20 is
    // inserted as NULL.
    conn().exec(QStringLiteral("INSERT INTO razon (bdplan, ln01, ln02, ln17, ln20) VALUES (?, ?, ?, ?, ?)"),
                {4, QStringLiteral("ESCUELA"), QStringLiteral("O'HIGGINS"), QStringLiteral("Atendio: "), QVariant()});
    const std::optional<LineasRazon> l = leerRazon(conn(), 4);
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ((*l)[1], QStringLiteral("ESCUELA"));
    EXPECT_EQ((*l)[2], QStringLiteral("O'HIGGINS"));
    EXPECT_EQ((*l)[17], QStringLiteral("Atendio: "));
    // The NULL column reads back as an empty line, and a bdplan with no row gives no value at all.
    EXPECT_TRUE((*l)[20].isEmpty());
    EXPECT_FALSE(leerRazon(conn(), 5).has_value());
}

KELBA_DB_TEST_SUITE(LeerRazonTest);
