// The SEP halves receipt, checked on what it draws: every line's row and
// column with every settings line present, the second receipt of a click
// below the first, and the absent and blank lines.
#include "sep_earlier/recibo_mitades_sep.h"

#include "platform/print/recorder.h"

#include <gtest/gtest.h>

using namespace kelba;
using namespace kelba::sep_earlier;

namespace {

LineasRazon completas() {
    LineasRazon l;
    for (int n = 1; n <= 20; ++n) l[n] = QStringLiteral("LINEA %1").arg(n);
    l[17] = QStringLiteral("Atendio: ");
    return l;
}

// The expectations depend on these defaults: 400 pesos is spelled "(CUATROCIENTOS PESOS 00/100
// M.N.)", and 10 March 2025 prints as "lunes, 10-marzo-2025".
ReciboMitad recibo(qint64 folio = 42, Money importe = Money::pesos(400)) {
    return {folio, QStringLiteral("250301A01"), QStringLiteral("ANA RUIZ SOTO"), QStringLiteral("1er Pago SEP COMPUTACION"),
            importe, QDate(2025, 3, 10), QStringLiteral("MARTA")};
}

// Holds the recorded page plus, for each drawn receipt in order, the row its drawing call
// returned.
struct Dibujo {
    print::Page pagina;
    QList<double> siguientes;
};
// Draws each receipt in turn, starting the first at row 0 and each later one at the row the
// previous call returned. The recorder's last page is read only after the printer's document has
// ended.
Dibujo dibujar(const LineasRazon& l, const QList<ReciboMitad>& recibos) {
    print::ScopedRecorder rec;
    Dibujo d;
    {
        print::Printer p;
        double fila = 0;
        // With two receipts, the first starts at 0 and returns 33, and the second starts at 33 and
        // returns 66.
        for (const ReciboMitad& r : recibos) d.siguientes << (fila = dibujarReciboMitad(p, l, r, fila));
        p.endDoc();
    }
    d.pagina = rec->lastPage();
    return d;
}

// Row and column of the first text equal to `texto`.
std::pair<double, double> donde(const print::Page& p, const QString& texto) {
    const auto* t = p.find(texto);
    // A missing text gives (-1, -1), which matches no expected position, so the EXPECT fails
    // instead of dereferencing null.
    if (!t) return {-1, -1};
    // The pair is (row, column): y comes first, then x.
    return {t->cells.y(), t->cells.x()};
}

}  // namespace

TEST(ReciboMitadesSEP, EveryLineFallsOnItsRowWithEveryLinePresent) {
    const Dibujo d = dibujar(completas(), {recibo()});
    const print::Page& p = d.pagina;
    struct Caso {
        QString texto;
        double fila, columna;
    };
    const QList<Caso> casos = {
        {QStringLiteral("LINEA 1"), 0, 2},
        {QStringLiteral("LINEA 2"), 1, 14},
        {QStringLiteral("LINEA 6"), 5, 14},
        {QStringLiteral("LINEA 7"), 6, 14},
        {QStringLiteral("LINEA 9"), 8, 14},
        {QStringLiteral("Folio: 42"), 10, 22},
        {QStringLiteral("Credencial:  250301A01"), 11, 0},
        {QStringLiteral("ANA RUIZ SOTO"), 12, 0},
        {QStringLiteral("Concepto: 1er Pago SEP COMPUTACION"), 13, 0},
        {QStringLiteral("SUBTOTAL --->"), 14, 7},
        {QStringLiteral("I.V.A. --->"), 15, 9},
        {QStringLiteral("$0.00"), 15, 24},
        {QStringLiteral("TOTAL --->"), 16, 10},
        {QStringLiteral("(CUATROCIENTOS PESOS 00/100 M.N.)"), 18, 0},
        {QStringLiteral("LINEA 11"), 20, 14},
        {QStringLiteral("LINEA 12"), 21, 14},
        {QStringLiteral("lunes, 10-marzo-2025"), 22, 8},
        {QStringLiteral("LINEA 13"), 23, 0},
        {QStringLiteral("LINEA 14"), 24, 14},
        {QStringLiteral("LINEA 15"), 25, 12},
        {QStringLiteral("LINEA 16"), 26, 13},
        {QStringLiteral("Atendio: MARTA"), 27, 10},
        {QStringLiteral("LINEA 20"), 30, 13},
    };
    // The streamed text names the failing case.
    for (const Caso& c : casos)
        EXPECT_EQ(donde(p, c.texto), std::make_pair(c.fila, c.columna)) << c.texto.toStdString();
    // SUBTOTAL and TOTAL carry the same amount, ending where the rules end.
    int importes = 0;
    // "$400.00" must appear exactly twice, once for SUBTOTAL and once for TOTAL, both at column
    // 22. The I.V.A. line shows "$0.00" instead.
    for (const auto& t : p.texts)
        if (t.text == QStringLiteral("$400.00")) {
            ++importes;
            EXPECT_EQ(t.cells.x(), 22);
        }
    EXPECT_EQ(importes, 2);
    ASSERT_EQ(p.lines.size(), 2);
    // 33 is the row where a following receipt begins, as the next test shows.
    EXPECT_EQ(d.siguientes, QList<double>{33});
    // From the folio on the text is in "Courier New"; the header in the frame's face.
    EXPECT_EQ(p.find(QStringLiteral("LINEA 3"))->fontName, QStringLiteral("Courier10 BT Bold"));
    EXPECT_EQ(p.find(QStringLiteral("Folio: 42"))->fontName, QStringLiteral("Courier New"));
    // Sizes differ within Courier New: 10 here, and 8 for LINEA 20.
    EXPECT_EQ(p.find(QStringLiteral("SUBTOTAL --->"))->size, 10);
    EXPECT_EQ(p.find(QStringLiteral("LINEA 20"))->fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(p.find(QStringLiteral("LINEA 20"))->size, 8);
}

// The second receipt's rows are the first's plus 33. LINEA 1 lands at 33, the folio at 33+10=43,
// and the concept at 33+13=46.
TEST(ReciboMitadesSEP, TheSecondReceiptOfAClickStartsWhereTheFirstEnded) {
    // The folio and concept differ from the first receipt, so each one's lookup finds only the
    // second receipt.
    ReciboMitad segundo = recibo(18);
    segundo.concepto = QStringLiteral("2do Pago de la SEP COMPUTACION");
    const Dibujo d = dibujar(completas(), {recibo(42), segundo});
    EXPECT_EQ(d.siguientes, (QList<double>{33, 66}));
    double primera = -1, ultima = -1;
    for (const auto& t : d.pagina.texts) {
        // ultima keeps the last row seen and primera only the first.
        if (t.text == QStringLiteral("LINEA 1")) ultima = t.cells.y(), primera = primera < 0 ? t.cells.y() : primera;
    }
    EXPECT_EQ(primera, 0);
    EXPECT_EQ(ultima, 33);
    EXPECT_EQ(donde(d.pagina, QStringLiteral("Folio: 18")).first, 43);
    EXPECT_EQ(donde(d.pagina, QStringLiteral("Concepto: 2do Pago de la SEP COMPUTACION")).first, 46);
}

TEST(ReciboMitadesSEP, AbsentLinesAreSkippedAndBlankOnesTakeTheirRow) {
    LineasRazon l = completas();
    l[1].clear();                   // ln01 absent: its row stays blank
    l[3].clear();                   // one header line less
    l[5] = QStringLiteral("   ");   // blanks: printed, its row kept
    l[14].clear();
    const Dibujo d = dibujar(l, {recibo()});
    EXPECT_EQ(donde(d.pagina, QStringLiteral("LINEA 2")).first, 1);
    EXPECT_EQ(donde(d.pagina, QStringLiteral("LINEA 4")).first, 2);
    EXPECT_EQ(donde(d.pagina, QStringLiteral("LINEA 6")).first, 4);
    EXPECT_EQ(donde(d.pagina, QStringLiteral("Folio: 42")).first, 9);
    EXPECT_EQ(donde(d.pagina, QStringLiteral("LINEA 15")).first, 23);
    EXPECT_EQ(d.siguientes, QList<double>{31});

    // No settings row at all: the receipt without campus lines.
    const Dibujo vacio = dibujar(LineasRazon{}, {recibo()});
    // With no settings lines at all, the folio drops to row 2 and the receipt ends at row 15.
    EXPECT_EQ(donde(vacio.pagina, QStringLiteral("Folio: 42")).first, 2);
    EXPECT_EQ(donde(vacio.pagina, QStringLiteral("lunes, 10-marzo-2025")).first, 12);
    EXPECT_EQ(vacio.siguientes, QList<double>{15});
}

// Figures end in a fixed column. "$1250.00" (8 characters) at 21 and "$400.00" (7) at 22 both end
// at 29. "Folio: 7" (8) at 23 and "Folio: 1234" (11) at 20 both end at 31.
TEST(ReciboMitadesSEP, HeaderLinesAndFiguresArePlacedByTheirLengths) {
    LineasRazon l = completas();
    l[3] = QStringLiteral("ABCDEFGHIJKLMNOPQRST");  // 20 characters: column 7
    l[8] = QStringLiteral("ABCDEFGHIJKLMNOPQRST");  // on a half column: 7.5
    const Dibujo d = dibujar(l, {recibo(7, Money::pesos(1250)), recibo(1234, Money::pesos(400))});
    QList<double> columnas;
    for (const auto& t : d.pagina.texts)
        if (t.text == l[3] && t.cells.y() < 33) columnas << t.cells.x();
    EXPECT_EQ(columnas, (QList<double>{7, 7.5}));
    EXPECT_EQ(donde(d.pagina, QStringLiteral("$1250.00")).second, 21);
    EXPECT_EQ(donde(d.pagina, QStringLiteral("$400.00")).second, 22);
    EXPECT_EQ(donde(d.pagina, QStringLiteral("Folio: 7")).second, 23);
    EXPECT_EQ(donde(d.pagina, QStringLiteral("Folio: 1234")).second, 20);
}
