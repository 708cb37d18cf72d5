// A paper printed again marked (print::markedAs): the mark is drawn where
// nothing else of the page is, on a line of its own where the page begins at
// its very top (what it draws moved down, all of it alike), just above its
// first line where there is room, in a free band of a page drawn to its end;
// a mark wider than the paper is broken between words.
#include "platform/print/print.h"
#include "platform/print/recorder.h"
#include "support/marca_copia.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::print;

namespace {

struct CasoMarca {
    const char* nombre;
    std::function<void(Printer&)> dibujar;
    QString marca = QStringLiteral("COPIA");
    bool baja = false;  // what the page draws goes down to make room
    int lineas = 1;     // the mark's lines
};

// The top of everything a page draws besides its first `saltar` texts, in order.
QList<double> alturas(const Page& p, qsizetype saltar = 0) {
    QList<double> y;
    for (qsizetype i = saltar; i < p.texts.size(); ++i) y << p.texts[i].inches.y();
    for (const LineItem& l : p.lines) y << l.fromInches.y() << l.toInches.y();
    for (const BarcodeItem& b : p.barcodes) y << b.inches.y() << b.bars.first().y();
    for (const ImageItem& i : p.images) y << i.inches.y();
    return y;
}

// Units of a scale per inch down the page, as the page drew in it.
double escala(const Page& p, ScaleMode m) {
    for (const TextItem& t : p.texts)
        if (t.mode == m && t.inches.y() != 0) return t.at.y() / t.inches.y();
    return 0;
}

void recibo(Printer& p, double desde) {
    p.setScaleMode(ScaleMode::Characters);
    p.setFontName(QStringLiteral("Courier10 BT Bold"));
    p.setFontSize(10);
    p.printAt(2, desde, QStringLiteral("INSTITUTO DE EJEMPLO"));
    p.setFontSize(8);
    p.printAt(3, desde + 1, QStringLiteral("CALLE UNO 100"));
    p.line(0, desde + 1.7, 29, desde + 1.7);
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(9);
    p.printAt(20, desde + 2.4, QStringLiteral("Folio: 7"));
}

const CasoMarca kCasos[] = {
    {"a receipt whose first line is at the very top of its paper", [](Printer& p) { recibo(p, 0); }, QStringLiteral("COPIA"),
     true},
    {"a receipt with room above its first line", [](Printer& p) { recibo(p, 3); }},
    {"a rule at the very top", [](Printer& p) {
         p.line(0, 0, 29, 0);
         p.printAt(0, 0.4, QStringLiteral("-PASE COMPROMISO-"));
     }, QStringLiteral("COPIA — cobró ANA LOPEZ"), true},
    {"bars and a picture at the top", [](Printer& p) {
         p.code39(0, 0, 1, QStringLiteral("*2501*"));
         p.picture(10, 0, 5, 2, QStringLiteral("logo.bmp"));
         p.printAt(0, 2, QStringLiteral("CREDENCIAL"));
     }, QStringLiteral("COPIA"), true},
    {"a page drawn to its end, a gap in it", [](Printer& p) {
         for (int fila = 0; fila < 63; ++fila)
             if (fila < 20 || fila > 23) p.printAt(0, fila, QStringLiteral("RENGLON %1").arg(fila));
     }},
    {"a user scale", [](Printer& p) {
         p.setScaleWidth(100);
         p.setScaleHeight(100);
         p.printAt(10, 0, QStringLiteral("ENCABEZADO"));
         p.printAt(10, 5, QStringLiteral("CUERPO"));
     }, QStringLiteral("COPIA"), true},
    {"a cashier's name longer than a receipt", [](Printer& p) { recibo(p, 0); },
     QStringLiteral("COPIA — cobró MARIA GUADALUPE HERNANDEZ MARTINEZ DE LA O"), true, 2},
};

}  // namespace

TEST(MarcaCopia, TheMarkIsDrawnWhereNothingElseOfThePageIs) {
    for (const CasoMarca& caso : kCasos) {
        SCOPED_TRACE(caso.nombre);
        ScopedRecorder rec;
        Printer p;
        caso.dibujar(p);
        p.endDoc();
        const Page antes = rec->lastPage();
        const Document marcado = markedAs(rec->last(), caso.marca);
        ASSERT_EQ(marcado.pages.size(), 1);
        const Page& despues = marcado.pages.first();
        EXPECT_TRUE(test::MarcaLegible(despues, caso.marca));
        ASSERT_EQ(despues.texts.size(), antes.texts.size() + caso.lineas);
        for (qsizetype i = 0; i < caso.lineas; ++i) {
            EXPECT_TRUE(despues.texts[i].bold);
            // Within the narrowest paper: a 35-column receipt.
            EXPECT_LE(textBox(despues.texts[i]).right(), 35.0 / 12.0 + 1e-9) << despues.texts[i].text.toStdString();
        }
        // Everything else kept as drawn, moved down alike where it had to make room.
        const QList<double> a = alturas(antes), d = alturas(despues, caso.lineas);
        ASSERT_EQ(a.size(), d.size());
        const double bajada = d.first() - a.first();
        if (caso.baja) {
            EXPECT_GT(bajada, 0);
            // The mark's own lines, at the top.
            EXPECT_NEAR(despues.texts.first().inches.y(), 0, 1e-9);
        } else {
            EXPECT_NEAR(bajada, 0, 1e-9);
        }
        for (qsizetype i = 0; i < a.size(); ++i) EXPECT_NEAR(d[i] - a[i], bajada, 1e-9) << i;
        for (qsizetype i = 0; i < antes.texts.size(); ++i) {
            const TextItem& t = despues.texts[caso.lineas + i];
            EXPECT_EQ(t.text, antes.texts[i].text);
            EXPECT_NEAR(t.inches.x(), antes.texts[i].inches.x(), 1e-9);
            // In every unit it keeps: its cells, and its own scale as the page drew in it.
            EXPECT_NEAR(t.cells.y(), t.inches.y() * 6, 1e-9);
            if (t.inches.y() != 0) {
                EXPECT_NEAR(t.at.y() / t.inches.y(), escala(antes, t.mode), 1e-6);
            }
        }
    }
}

// Kept in the journal and read back, the marked paper is the same.
TEST(MarcaCopia, APaperReadBackFromItsDataIsMarkedAlike) {
    ScopedRecorder rec;
    Printer p;
    recibo(p, 0);
    p.endDoc();
    const Document leido = documentFromJson(documentToJson(rec->last()));
    EXPECT_EQ(markedAs(leido, QStringLiteral("COPIA")).pages.first().allTexts(),
              markedAs(rec->last(), QStringLiteral("COPIA")).pages.first().allTexts());
    EXPECT_TRUE(test::MarcaLegible(markedAs(leido, QStringLiteral("COPIA")).pages.first(), QStringLiteral("COPIA")));
}
