// The receipt reprint: the lookup, the window, and the printed receipt held
// against goldens in character cells.
#include "recibos_fixture.h"
#include "cashier/concepto_recibo.h"
#include "cashier/recibo35.h"
#include "lifecycle/recibo_reingreso.h"
#include "receipts/frmReimprimeRecibo.h"
#include "core/limites.h"
#include "receipts/reimpresion.h"
#include "tuition/impresos_colegiatura.h"
#include "tuition/primer_pago.h"
#include "support/razon.h"

#include <limits>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace kelba;
using namespace kelba::receipts;

namespace {
// The one student whose receipts ReimpresionTest's SetUp writes.
const QString kAnaReimpresion = QStringLiteral("210101A01");

// Inclusive at both ends: semanas(2021, 10, 12) gives weeks 10, 11 and 12 of 2021.
QList<SemanaPagada> semanas(int anio, int desde, int hasta) {
    QList<SemanaPagada> s;
    for (int n = desde; n <= hasta; ++n) s << SemanaPagada{anio, n};
    return s;
}

LineasRazon lineas() {
    return test::lineasRazon({
        {1, QStringLiteral("INSTITUTO VELMORA")},
        {2, QStringLiteral("PLANTEL CENTRO")},
        {11, QStringLiteral("REGIMEN GENERAL")},
        {12, QStringLiteral("RFC IVE-010101-AB1")},
        {13, QStringLiteral("GRACIAS")},
        {17, QStringLiteral("Atendio: ")},
    });
}

// Reprint data for kAnaReimpresion with folio "00123" kept as text, so its leading zeros are
// printed. Only the total, the week count, the detail and the folio type vary.
DatosReimpresion datos(const QString& total, int semanas, const QString& detalle, int tipoFolio = 0) {
    DatosReimpresion d;
    d.credencial = kAnaReimpresion;
    d.concepto = QStringLiteral("COLEGIATURA");
    d.folio = QStringLiteral("00123");
    d.alumno = QStringLiteral("RUIZ SOTO ANA");
    d.total = Money::parse(total).value();
    d.tipoFolio = tipoFolio;
    d.semanas = semanas;
    d.detalle = detalle;
    d.fechaCobro = QDate(2021, 3, 15);
    d.operador = QStringLiteral("ADMINISTRADOR DEMO");
    return d;
}

// The recorder is scoped to this call, so each drawing is captured on its own. endDoc closes the
// document before its last page is read.
print::Page dibujarReimpresion(const LineasRazon& l, const DatosReimpresion& d) {
    print::ScopedRecorder r;
    print::Printer p;
    DibujarReciboReimpreso(p, l, d);
    p.endDoc();
    return r->lastPage();
}

// The amounts printed beside "SUBTOTAL --->", "I.V.A. --->" and "TOTAL --->".
QStringList bloqueTotales(const print::Page& page) {
    // For each label, takes the '$' text drawn on the same cell row; if several match, the last
    // one drawn wins. A missing label yields "(sin …)" and a missing amount yields an empty
    // string, so a mismatch shows which part is absent.
    QStringList out;
    for (const QString& etiqueta :
         {QStringLiteral("SUBTOTAL --->"), QStringLiteral("I.V.A. --->"), QStringLiteral("TOTAL --->")}) {
        const print::TextItem* e = page.find(etiqueta);
        if (!e) {
            out << QStringLiteral("(sin %1)").arg(etiqueta);
            continue;
        }
        QString importe;
        for (const print::TextItem& t : page.texts)
            if (t.cells.y() == e->cells.y() && t.text.startsWith(QLatin1Char('$'))) importe = t.text;
        out << importe;
    }
    return out;
}

// The page a cashier's own drawing leaves.
template <typename Dibujo>
print::Page original(Dibujo&& dibujo) {
    // Same capture as dibujarReimpresion, but for any cashier's drawing passed in as a callable.
    print::ScopedRecorder r;
    print::Printer p;
    dibujo(p);
    p.endDoc();
    return r->lastPage();
}
}  // namespace

// For each receipt class, the reprinted totals are held both against fixed strings and against
// what that class's cashier printed for the same amount. Worked example at 16 %: 1050 / 1.16 gives
// 905.17, and the tax is 1050 − 905.17 = 144.83.
TEST(TotalesReimpresos, EachReceiptClassPrintsItsCashiersTotals) {
    const TasaIva tasa = TasaIva::porcentaje(16);
    const LineasRazon l = lineas();
    struct Caso {
        OrigenRecibo origen;
        qint64 pesos;
        QStringList esperado;
        print::Page impreso;  // what that cashier printed for the same amount
    };
    // These cashier receipts carry only what the totals need: an amount and, where the class
    // splits tax, the rate.
    tuition::ReciboColegiatura semanas;
    semanas.total = Money::pesos(1050);
    semanas.tasaIva = tasa;
    tuition::ReciboColegiatura abono;
    abono.abono = true;
    abono.total = Money::pesos(200);
    abono.tasaIva = tasa;
    tuition::ReciboPrimerPago pago;
    pago.concepto = tuition::kConceptoPrimerPago;
    pago.importe = Money::pesos(850);
    tuition::ReciboPrimerPago reporte;
    reporte.concepto = tuition::kConceptoReporte;
    reporte.importe = Money::pesos(1500);
    lifecycle::ReciboReingreso reingreso;
    reingreso.importe = Money::pesos(350);
    reingreso.tasaIva = tasa;
    tuition::ReciboCobroRepetido repetido;
    repetido.importe = Money::pesos(1200);
    repetido.tasaIva = tasa;
    // Instalments print an unsplit "$00.00" tax. The report and the repeated charge print their
    // total with a thousands separator ("$1,500.00"). The reprint must copy each format exactly.
    const Caso casos[] = {
        {OrigenRecibo::Colegiatura, 1050, {"$905.17", "$144.83", "$1050.00"},
         original([&](print::Printer& p) { tuition::DibujarReciboColegiatura(p, l, semanas); })},
        {OrigenRecibo::Abono, 200, {"$200.00", "$00.00", "$200.00"},
         original([&](print::Printer& p) { tuition::DibujarReciboColegiatura(p, l, abono); })},
        {OrigenRecibo::PrimerPago, 850, {"$732.76", "$117.24", "$850.00"},
         original([&](print::Printer& p) { tuition::dibujarReciboPrimerPago(p, l, tasa, pago); })},
        {OrigenRecibo::Reporte, 1500, {"$1293.10", "$206.90", "$1,500.00"},
         original([&](print::Printer& p) { tuition::dibujarReciboPrimerPago(p, l, tasa, reporte); })},
        {OrigenRecibo::Reingreso, 350, {"$301.72", "$48.28", "$350.00"},
         original([&](print::Printer& p) { lifecycle::dibujarReciboReingreso(p, l, reingreso); })},
        {OrigenRecibo::CobroRepetido, 1200, {"$1034.48", "$165.52", "$1,200.00"},
         original([&](print::Printer& p) { tuition::DibujarReciboCobroRepetido(p, l, repetido); })},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.origen));
        // Every case reprints one week; only the amount, the class and the concept change.
        DatosReimpresion d = datos(QString::number(c.pesos) + QStringLiteral(".00"), 1, QStringLiteral("(2021) - 3"));
        d.origen = c.origen;
        d.tasaIva = tasa;
        d.concepto = cashier::ConceptoRecibo(c.origen);
        const print::Page reimpreso = dibujarReimpresion(l, d);
        EXPECT_EQ(bloqueTotales(reimpreso), c.esperado);
        // Compared with the cashier's own page, so the test keeps holding if a cashier's format
        // changes.
        EXPECT_EQ(bloqueTotales(reimpreso), bloqueTotales(c.impreso));
        // The concept is the one that cashier printed.
        const print::TextItem* concepto = c.impreso.findStartingWith(QStringLiteral("Concepto: "));
        ASSERT_NE(concepto, nullptr);
        // The reprint's concept line must be the exact text of the line the cashier printed.
        EXPECT_NE(reimpreso.find(concepto->text), nullptr) << concepto->text.toStdString();
        // The words are those of the total printed.
        EXPECT_NE(reimpreso.findStartingWith(QStringLiteral("(")), nullptr);
    }
    // Without a rate nothing is split, as the cashiers print it.
    DatosReimpresion sin = datos(QStringLiteral("1050.00"), 3, QStringLiteral("(2021) - 10 - 11 - 12"));
    // datos leaves tasaIva unset, and then the whole amount is the subtotal and the tax is $0.00.
    EXPECT_EQ(bloqueTotales(dibujarReimpresion(l, sin)), (QStringList{"$1050.00", "$0.00", "$1050.00"}));
}

// The texts drawn between a receipt's credential line and its totals block,
// in the order they read.
QStringList cuerpo(const print::Page& page) {
    // The credential line is included and the subtotal line is not.
    const print::TextItem* desde = page.findStartingWith(QStringLiteral("Credencial:"));
    const print::TextItem* hasta = page.find(QStringLiteral("SUBTOTAL --->"));
    // A one-item placeholder makes a missing anchor fail the comparison visibly instead of
    // yielding an empty list.
    if (!desde || !hasta) return {QStringLiteral("(sin credencial o sin totales)")};
    QList<const print::TextItem*> entre;
    for (const print::TextItem& t : page.texts)
        if (t.cells.y() >= desde->cells.y() && t.cells.y() < hasta->cells.y()) entre << &t;
    // Sorted by row, then by column, so the list reads like the paper. The stable sort keeps
    // drawing order for items in the same cell.
    std::stable_sort(entre.begin(), entre.end(), [](const print::TextItem* a, const print::TextItem* b) {
        return a->cells.y() < b->cells.y() || (a->cells.y() == b->cells.y() && a->cells.x() < b->cells.x());
    });
    QStringList out;
    for (const print::TextItem* t : entre) out << t->text.trimmed();
    return out;
}

// A reprint is filed as the paper it repeats, under its cashier's own name
// for it (a re-enrolment's is no tuition receipt's), and a first payment's two
// papers, which print no weeks, are reprinted with the lines they printed and
// no others.
TEST(PapelReimpreso, EachReprintIsFiledAsItsPaperAndAFirstPaymentAddsNoWeeks) {
    // Unlike the helpers above, documento keeps the whole Document, so both its name and its pages
    // can be checked.
    const TasaIva tasa = TasaIva::porcentaje(16);
    const LineasRazon l = lineas();
    const auto documento = [](const std::function<void(print::Printer&)>& dibujo) {
        print::ScopedRecorder r;
        print::Printer p;
        dibujo(p);
        p.endDoc();
        return r->last();
    };
    tuition::ReciboColegiatura semanas;
    semanas.folio = 123;
    semanas.credencial = kAnaReimpresion;
    semanas.total = Money::pesos(1050);
    tuition::ReciboColegiatura abono = semanas;
    abono.abono = true;
    tuition::ReciboPrimerPago pago;
    pago.folio = QStringLiteral("123");
    pago.credencial = kAnaReimpresion;
    pago.alumno = QStringLiteral("RUIZ SOTO ANA");
    pago.concepto = tuition::kConceptoPrimerPago;
    pago.importe = pago.efectivo = Money::pesos(850);
    tuition::ReciboPrimerPago reporte = pago;
    reporte.concepto = tuition::kConceptoReporte;
    reporte.importe = reporte.efectivo = Money::pesos(1500);
    lifecycle::ReciboReingreso reingreso;
    reingreso.folio = 123;
    reingreso.credencial = kAnaReimpresion;
    reingreso.importe = Money::pesos(350);
    tuition::ReciboCobroRepetido repetido;
    repetido.folio = 123;
    repetido.credencial = kAnaReimpresion;
    repetido.importe = Money::pesos(1200);
    // mismoCuerpo is true only for the two first-payment papers, whose body lines the reprint must
    // repeat exactly.
    const struct {
        OrigenRecibo origen;
        qint64 pesos;
        print::Document impreso;  // what that cashier printed
        bool mismoCuerpo;         // the reprint's lines are the paper's own
    } casos[] = {
        {OrigenRecibo::Colegiatura, 1050, documento([&](print::Printer& p) { tuition::DibujarReciboColegiatura(p, l, semanas); }),
         false},
        {OrigenRecibo::Abono, 1050, documento([&](print::Printer& p) { tuition::DibujarReciboColegiatura(p, l, abono); }), false},
        {OrigenRecibo::PrimerPago, 850,
         documento([&](print::Printer& p) { tuition::dibujarReciboPrimerPago(p, l, tasa, pago); }), true},
        {OrigenRecibo::Reporte, 1500,
         documento([&](print::Printer& p) { tuition::dibujarReciboPrimerPago(p, l, tasa, reporte); }), true},
        {OrigenRecibo::Reingreso, 350, documento([&](print::Printer& p) { lifecycle::dibujarReciboReingreso(p, l, reingreso); }),
         false},
        {OrigenRecibo::CobroRepetido, 1200,
         documento([&](print::Printer& p) { tuition::DibujarReciboCobroRepetido(p, l, repetido); }), false},
    };
    // Each reprint is handed the week detail "(2026) - 51", even for classes that must not print
    // it.
    for (const auto& c : casos) {
        SCOPED_TRACE(int(c.origen));
        DatosReimpresion d = datos(QString::number(c.pesos) + QStringLiteral(".00"), 1, QStringLiteral("(2026) - 51"));
        d.folio = QStringLiteral("123");
        d.origen = c.origen;
        d.tasaIva = tasa;
        d.concepto = cashier::ConceptoRecibo(c.origen);
        const print::Document reimpreso = documento([&](print::Printer& p) { DibujarReciboReimpreso(p, l, d); });
        // The reprint's document name is the cashier's name for the same paper, prefixed with
        // "reimpresion ".
        EXPECT_EQ(reimpreso.name, QStringLiteral("reimpresion ") + c.impreso.name);
        ASSERT_FALSE(reimpreso.pages.isEmpty());
        ASSERT_FALSE(c.impreso.pages.isEmpty());
        // The body is compared on the first page only.
        const QStringList lineas = cuerpo(reimpreso.pages.first());
        // A first payment's reprint prints none of the weeks it was handed, neither "Semana" nor
        // the year.
        if (c.mismoCuerpo) {
            EXPECT_EQ(lineas, cuerpo(c.impreso.pages.first()));
            EXPECT_TRUE(lineas.filter(QStringLiteral("Semana")).isEmpty()) << lineas.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(lineas.filter(QStringLiteral("(2026)")).isEmpty()) << lineas.join(QLatin1Char('|')).toStdString();
        } else {
            // A tuition paper's reprint lists the weeks it paid.
            EXPECT_TRUE(lineas.contains(QStringLiteral("No. Semana(s) que paga: 1"))) << lineas.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(lineas.contains(QStringLiteral("(2026) - 51"))) << lineas.join(QLatin1Char('|')).toStdString();
        }
    }
}

// The origin is read from the facts a save leaves on the rows. A re-enrolment mark wins over an
// instalment, and a repeated-charge mark turns an instalment into a repeated charge. With two
// rows, the marks give way and the receipt is tuition.
TEST(TotalesReimpresos, TheClassComesFromWhatEachSaveLeftOnTheRows) {
    struct Caso {
        HechosRecibo h;
        OrigenRecibo origen;
    };
    // The defaults describe one plain row with invoice mark 1. Mark 2 on a CPCI row makes it a
    // report.
    const auto hechos = [](const char* codigo, int filas, bool abono = false, bool reingreso = false,
                           bool repetido = false, int fact = 1) {
        HechosRecibo h;
        h.codigo = QString::fromLatin1(codigo);
        h.filas = filas;
        h.abono = abono;
        h.reingreso = reingreso;
        h.repetido = repetido;
        h.marcaFactura = fact;
        return h;
    };
    const Caso casos[] = {
        {hechos("C", 3), OrigenRecibo::Colegiatura},
        {hechos("C", 1, true), OrigenRecibo::Abono},                 // closed instalments
        {hechos("ABOC", 1, true), OrigenRecibo::Abono},
        {hechos("CPCI", 1), OrigenRecibo::PrimerPago},
        {hechos("CPCI", 1, false, false, false, 2), OrigenRecibo::Reporte},
        {hechos("CRA", 1), OrigenRecibo::Reingreso},
        {hechos("C", 1, false, true), OrigenRecibo::Reingreso},
        {hechos("ABOC", 1, true, true), OrigenRecibo::Reingreso},    // a re-enrolment's instalment
        {hechos("ABOC", 1, true, false, true), OrigenRecibo::CobroRepetido},
        {hechos("C", 1, false, false, true), OrigenRecibo::CobroRepetido},
        {hechos("C", 2, false, true, true), OrigenRecibo::Colegiatura},  // those write one row
    };
    // The row code and count are printed on failure to name the case.
    for (const Caso& c : casos) {
        EXPECT_EQ(int(OrigenDeRecibo(c.h)), int(c.origen)) << c.h.codigo.toStdString() << c.h.filas;
        // Named as that cashier's paper names it.
        EXPECT_EQ(ConceptoDeRecibo(c.h), cashier::ConceptoRecibo(c.origen)) << c.h.codigo.toStdString();
    }
}

// A change of year closes the earlier year with " - " before the new "(year)", which leaves two
// spaces ("52 -  (2021)"). An empty list gives an empty string.
TEST(DetalleSemanas, FollowsYearAndWeekAndStartsEachYearAfresh) {
    EXPECT_EQ(DetalleSemanas(semanas(2021, 10, 12)), QStringLiteral("(2021) - 10 - 11 - 12"));
    EXPECT_EQ(DetalleSemanas({{2020, 51}, {2020, 52}, {2021, 1}}), QStringLiteral("(2020) - 51 - 52 -  (2021) - 1"));
    EXPECT_EQ(DetalleSemanas({}), QString());
}

// Worked lengths: the first piece of weeks 1–11 is 36 characters long. Weeks 10–25 split into
// pieces of 34, 34 and 18 characters.
TEST(PiezasDetalle, CutsAt36WhenTheCutIsCleanElseAt34) {
    EXPECT_EQ(Recibo35::piezasDetalle(DetalleSemanas(semanas(2021, 1, 11))),
              (QStringList{QStringLiteral("(2021) - 1 - 2 - 3 - 4 - 5 - 6 - 7 -"), QStringLiteral(" 8 - 9 - 10 - 11")}));
    // 86 characters: "(2021)" is 6, plus 16 weeks of " - NN" at 5 each.
    const QString diez = DetalleSemanas(semanas(2021, 10, 25));
    EXPECT_EQ(diez.size(), 86);
    EXPECT_EQ(Recibo35::piezasDetalle(diez), (QStringList{QStringLiteral("(2021) - 10 - 11 - 12 - 13 - 14 - "),
                                                QStringLiteral("15 - 16 - 17 - 18 - 19 - 20 - 21 -"),
                                                QStringLiteral(" 22 - 23 - 24 - 25")}));
    // A detail that fits whole is returned as one piece. An empty detail gives no pieces.
    EXPECT_EQ(Recibo35::piezasDetalle(QStringLiteral("(2021) - 7")), QStringList{QStringLiteral("(2021) - 7")});
    EXPECT_TRUE(Recibo35::piezasDetalle(QString()).isEmpty());
}

// Golden page for 1050 over three weeks with no tax rate. Each line is its cell row, then "|",
// then the text placed at its column. The payment line is 1050 / 3 = 350.
TEST(ReciboReimpreso, GoldenOf1050OverThreeWeeks) {
    const print::Page page = dibujarReimpresion(lineas(), datos(QStringLiteral("1050.00"), 3, QStringLiteral("(2021) - 10 - 11 - 12")));
    EXPECT_EQ(print::cellLines(page), (QStringList{
        QStringLiteral("0.00|  INSTITUTO VELMORA"),
        QStringLiteral("1.00|          PLANTEL CENTRO"),
        QStringLiteral("1.70|============================="),
        QStringLiteral("2.40|REIMPRESIÓN        Folio: 00123"),
        QStringLiteral("3.40|Credencial:  210101A01"),
        QStringLiteral("4.40|RUIZ SOTO ANA"),
        QStringLiteral("5.40|Concepto: COLEGIATURA"),
        QStringLiteral("6.40|Importe del Pago: $350.00"),
        QStringLiteral("7.40|No. Semana(s) que paga: 3"),
        QStringLiteral("8.40|Detalle de semana(s) pagada(s):"),
        QStringLiteral("9.10|(2021) - 10 - 11 - 12"),
        QStringLiteral("10.10|       SUBTOTAL ---> $1050.00"),
        QStringLiteral("11.10|         I.V.A. --->    $0.00"),
        QStringLiteral("12.10|          TOTAL ---> $1050.00"),
        QStringLiteral("13.10|-----------------------------"),
        QStringLiteral("14.10|       Efectivo ---> $1050.00"),
        QStringLiteral("15.10|         Cambio --->    $0.00"),
        QStringLiteral("16.80|(MIL CINCUENTA PESOS 00/100 M.N.)"),
        QStringLiteral("17.80|============================="),
        QStringLiteral("18.50|           REGIMEN GENERAL"),
        QStringLiteral("19.20|         RFC IVE-010101-AB1"),
        QStringLiteral("19.90|        lunes, 15-marzo-2021"),
        QStringLiteral("20.60|GRACIAS"),
        QStringLiteral("21.30|    Atendio: ADMINISTRADOR DEMO"),
    }));
    // Amounts are right-aligned. "$1050.00" has 8 characters and starts at column 21; "$0.00" has
    // 5 and starts at 24. Both end at column 29.
    for (const char* t : {"$1050.00"}) {
        int vistos = 0;
        for (const print::TextItem& x : page.texts)
            if (x.text == QLatin1String(t)) {
                EXPECT_DOUBLE_EQ(x.cells.x(), 21);
                ++vistos;
            }
        EXPECT_EQ(vistos, 3);  // SUBTOTAL, TOTAL, Efectivo
    }
    int ceros = 0;
    for (const print::TextItem& x : page.texts)
        if (x.text == QLatin1String("$0.00")) {
            EXPECT_DOUBLE_EQ(x.cells.x(), 24);
            ++ceros;
        }
    EXPECT_EQ(ceros, 2);  // I.V.A., Cambio
    // The week detail is the one text checked for its font name and size.
    const print::TextItem* detalle = page.find(QStringLiteral("(2021) - 10 - 11 - 12"));
    ASSERT_NE(detalle, nullptr);
    EXPECT_EQ(detalle->fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(detalle->size, 8);
}

// Sixteen weeks print as three detail pieces at rows 9.10, 9.80 and 10.50, 0.7 apart. The subtotal
// then moves from 10.10 down to 11.50, and the payment line stays 5600 / 16 = 350.
TEST(ReciboReimpreso, WeekDetailPrintsPieceByPiece) {
    const QString diez = DetalleSemanas(semanas(2021, 10, 25));
    const QStringList l = print::cellLines(dibujarReimpresion(lineas(), datos(QStringLiteral("5600.00"), 16, diez)));
    EXPECT_TRUE(l.contains(QStringLiteral("9.10|(2021) - 10 - 11 - 12 - 13 - 14 -")));
    EXPECT_TRUE(l.contains(QStringLiteral("9.80|15 - 16 - 17 - 18 - 19 - 20 - 21 -")));
    EXPECT_TRUE(l.contains(QStringLiteral("10.50| 22 - 23 - 24 - 25")));
    EXPECT_TRUE(l.contains(QStringLiteral("11.50|       SUBTOTAL ---> $5600.00")));
    EXPECT_TRUE(l.contains(QStringLiteral("6.40|Importe del Pago: $350.00")));

    // Eleven weeks split into two pieces, the second starting with a blank.
    const QStringList once =
        print::cellLines(dibujarReimpresion(lineas(), datos(QStringLiteral("3850.00"), 11, DetalleSemanas(semanas(2021, 1, 11)))));
    EXPECT_TRUE(once.contains(QStringLiteral("9.10|(2021) - 1 - 2 - 3 - 4 - 5 - 6 - 7 -")));
    EXPECT_TRUE(once.contains(QStringLiteral("9.80| 8 - 9 - 10 - 11")));
}

TEST(ReciboReimpreso, HeaderSizeFollowsLn01AndFooterLinesFollowTheFolioType) {
    LineasRazon sinLn01 = lineas();
    sinLn01[1].clear();
    const print::Page a = dibujarReimpresion(lineas(), datos(QStringLiteral("350.00"), 1, QStringLiteral("(2021) - 3")));
    const print::Page b = dibujarReimpresion(sinLn01, datos(QStringLiteral("350.00"), 1, QStringLiteral("(2021) - 3")));
    EXPECT_EQ(a.find(QStringLiteral("PLANTEL CENTRO"))->size, 8);
    EXPECT_EQ(b.find(QStringLiteral("PLANTEL CENTRO"))->size, 9);
    EXPECT_DOUBLE_EQ(b.find(QStringLiteral("PLANTEL CENTRO"))->cells.y(), 1.0);
    EXPECT_NE(a.find(QStringLiteral("REGIMEN GENERAL")), nullptr);

    const print::Page tipo1 = dibujarReimpresion(lineas(), datos(QStringLiteral("350.00"), 1, QStringLiteral("(2021) - 3"), 1));
    EXPECT_EQ(tipo1.find(QStringLiteral("REGIMEN GENERAL")), nullptr);
    EXPECT_EQ(tipo1.find(QStringLiteral("RFC IVE-010101-AB1")), nullptr);
    // The date follows the closing rule at 0.7.
    EXPECT_DOUBLE_EQ(tipo1.find(QStringLiteral("lunes, 15-marzo-2021"))->cells.y(), 18.5);
}

// "$40000.00" is 9 characters, so to end at column 29 it starts at 20 and touches the arrow, with
// no space between them.
TEST(ReciboReimpreso, AmountsAbove32767AndWithCentavosPrintExactly) {
    const QStringList l = print::cellLines(
        dibujarReimpresion(lineas(), datos(QStringLiteral("40000.00"), 3, QStringLiteral("(2021) - 10 - 11 - 12"))));
    EXPECT_TRUE(l.contains(QStringLiteral("10.10|       SUBTOTAL --->$40000.00")));
    EXPECT_TRUE(l.contains(QStringLiteral("12.10|          TOTAL --->$40000.00")));
    // 40000 / 3, halves to even on the centavo.
    EXPECT_TRUE(l.contains(QStringLiteral("6.40|Importe del Pago: $13333.33")));
}

TEST(ReciboReimpreso, LongCampusLinesStartLeftOfTheMargin) {
    LineasRazon l = lineas();
    l[2] = QStringLiteral("INSTITUTO DE CAPACITACION VELMORA PLANTEL CENTRO");  // 48 characters
    const print::Page page = dibujarReimpresion(l, datos(QStringLiteral("350.00"), 1, QStringLiteral("(2021) - 3")));
    const print::TextItem* t = page.find(l[2]);
    ASSERT_NE(t, nullptr);
    // (35 − 48) / 2 is −6.5, and Int takes it down to −7 rather than to −6.
    EXPECT_DOUBLE_EQ(t->cells.x(), -7);  // Int((35 - 48) / 2)
}

// Each test starts with the student and a three-week receipt, folio 123 of today, at campus 1.
class ReimpresionTest : public test::RecibosBase {
protected:
    void SetUp() override {
        RecibosBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kAnaReimpresion);
        // The weeks go in out of order, 12, 10, 11. The lookup must still list them as 10 - 11 -
        // 12.
        for (int semana : {12, 10, 11}) cobro({kAnaReimpresion, 123, QStringLiteral("C"), semana});
    }
    // Fills the folio, credential and date boxes and then clicks Recuperar. The default date,
    // kHoy, is the date cobro writes.
    void recuperar(frmReimprimeRecibo& w, const QString& folio, const QString& cred, const QDate& fecha = kHoy) {
        w.txtfoli->setText(folio);
        w.txtcred->setText(cred);
        w.dtpFechaCobro->setDate(fecha);
        w.cmdRecuperar->click();
    }
    const QString kNoEncontrado = QStringLiteral("No se encontro recibo, favor de verificar los datos...");
};
KELBA_DB_TEST_SUITE(ReimpresionTest);

// The date starts at the session's date, and printing is disabled until a receipt is found.
TEST_P(ReimpresionTest, FindsTheReceiptAndReprintsTheFolioAsTyped) {
    frmReimprimeRecibo w;
    EXPECT_EQ(w.dtpFechaCobro->date(), kHoy);
    EXPECT_FALSE(w.cmdImprimir->isEnabled());
    recuperar(w, QStringLiteral("00123"), kAnaReimpresion);
    // A successful lookup shows no message.
    EXPECT_TRUE(ui.script.texts().isEmpty());
    EXPECT_EQ(w.lblCredencial->text(), kAnaReimpresion);
    EXPECT_EQ(w.lblFechaCobro->text(), QStringLiteral("lunes, 15-marzo-2021"));
    EXPECT_EQ(w.lblAlumno->text(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("1050.00"));
    EXPECT_EQ(w.lblSemanas->text(), QStringLiteral("(2021) - 10 - 11 - 12"));
    EXPECT_EQ(w.intSemanas, 3);
    EXPECT_EQ(w.strConcepto, QStringLiteral("COLEGIATURA"));
    ASSERT_TRUE(w.cmdImprimir->isEnabled());

    // Printing first asks the operator to check the printer, then confirms. Exactly one document
    // is recorded, named after the class, folio and credential.
    w.cmdImprimir->click();
    EXPECT_EQ(ui.script.texts(), (QStringList{QStringLiteral("Verifica tu Impresora para imprimir el Recibo..."),
                                              QStringLiteral("Reimpresión realizada correctamente...")}));
    EXPECT_EQ(ui.script.messages.last().title, QStringLiteral("¡Reimpresión Finalizada!"));
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_EQ(impresora->last().name, QStringLiteral("reimpresion recibo de colegiatura folio 00123 ") + kAnaReimpresion);
    const print::Page& page = impresora->lastPage();
    ASSERT_NE(page.find(QStringLiteral("Folio: 00123")), nullptr);
    EXPECT_DOUBLE_EQ(page.find(QStringLiteral("Folio: 00123"))->cells.x(), 19);
    EXPECT_NE(page.find(QStringLiteral("Importe del Pago: $350.00")), nullptr);
    EXPECT_NE(page.findStartingWith(QStringLiteral("(MIL CINCUENTA PESOS")), nullptr);
    EXPECT_NE(page.find(QStringLiteral("Atendio: ADMINISTRADOR DEMO")), nullptr);
}

// Cancelled codes CANCEL and CANCCPCI, a campus-2 receipt looked up from a campus-1 session, a
// credential with a trailing blank, and the wrong day are each "not found".
TEST_P(ReimpresionTest, CancelledReceiptsOtherCampusesAndATrailingBlankAreNotFound) {
    cobro({kAnaReimpresion, 124, QStringLiteral("CANCEL"), 13});
    cobro({kAnaReimpresion, 125, QStringLiteral("CANCCPCI"), 2});
    cobro({kAnaReimpresion, 126, QStringLiteral("C"), 14, 2021, 350, 0, 2});
    // A credential shorter than the box: followed by a blank it is another text.
    const QString corta = QStringLiteral("210101A0");
    // The shorter credential "210101A0" has its own receipt, 127. With an appended blank it must
    // not match, because the text is not trimmed.
    alumno(corta);
    cobro({corta, 127, QStringLiteral("C"), 15});
    struct Caso {
        QString folio, cred;
        QDate fecha;
    };
    for (const Caso& c : {Caso{QStringLiteral("124"), kAnaReimpresion, kHoy}, Caso{QStringLiteral("125"), kAnaReimpresion, kHoy},
                          Caso{QStringLiteral("126"), kAnaReimpresion, kHoy}, Caso{QStringLiteral("127"), corta + QLatin1Char(' '), kHoy},
                          Caso{QStringLiteral("123"), kAnaReimpresion, kHoy.addDays(-1)}}) {
        SCOPED_TRACE(c.folio.toStdString() + " [" + c.cred.toStdString() + "]");
        ui.script.clear();
        frmReimprimeRecibo w;
        recuperar(w, c.folio, c.cred, c.fecha);
        EXPECT_EQ(ui.script.texts(), QStringList{kNoEncontrado});
        // A failed lookup empties the folio box, disables printing and clears the labels.
        EXPECT_TRUE(w.txtfoli->text().isEmpty());
        EXPECT_FALSE(w.cmdImprimir->isEnabled());
        EXPECT_TRUE(w.lblCredencial->text().isEmpty());
    }
    // The same receipt, 127, is found once the credential is typed without the blank.
    frmReimprimeRecibo w;
    recuperar(w, QStringLiteral("127"), corta);
    EXPECT_EQ(w.lblCredencial->text(), corta);
}

// A folio the folio column cannot hold is no receipt's: the same "not found"
// on both backends, the number never sent; the column's last folio is found.
TEST_P(ReimpresionTest, AFolioBeyondTheFolioColumnIsNotFoundOnBothBackends) {
    // 2147483647 is the largest 32-bit signed integer, the last folio the column holds. This
    // receipt is found at the end of the test.
    cobro({kAnaReimpresion, 2147483647, QStringLiteral("C"), 20});
    // 4294967419 is 2^32 + 123, so a lookup that kept only the low 32 bits would land on receipt
    // 123. Zero and negative folios are refused too. No transaction may remain open after any of
    // them.
    for (const QString& folio : {QStringLiteral("2147483648"), QStringLiteral("4294967419"), QStringLiteral("99999999999"),
                                 QStringLiteral("999999999999999999"), QStringLiteral("9223372036854775807"),
                                 QStringLiteral("123456789012345678901234567890"), QStringLiteral("0"),
                                 QStringLiteral("-123"), QStringLiteral("-2147483649")}) {
        SCOPED_TRACE(folio.toStdString());
        ui.script.clear();
        frmReimprimeRecibo w;
        recuperar(w, folio, kAnaReimpresion);
        EXPECT_EQ(ui.script.texts(), QStringList{kNoEncontrado});
        EXPECT_FALSE(w.cmdImprimir->isEnabled());
        EXPECT_FALSE(conn().inTransaction());
    }
    // The rule itself, whatever number it is handed.
    for (qint64 folio : {qint64(2147483648LL), std::numeric_limits<qint64>::max(), qint64(-2147483649LL),
                         std::numeric_limits<qint64>::min()})
        EXPECT_FALSE(BuscarReciboReimpresion(conn(), 1, folio, kAnaReimpresion, kHoy)) << folio;
    // Only receipt 2147483647 is then looked up, to show the column's last folio is found.
    ui.script.clear();
    frmReimprimeRecibo w;
    recuperar(w, QStringLiteral("2147483647"), kAnaReimpresion);
    EXPECT_TRUE(ui.script.texts().isEmpty());
    EXPECT_EQ(w.lblSemanas->text(), QStringLiteral("(2021) - 20"));
}

// Folio 200 is a first payment (CPCI) and takes that concept. Folio 201's rows span 2020 and 2021,
// are written out of order, and carry folio type 1.
TEST_P(ReimpresionTest, WeeksAcrossAYearAndAFirstPayment) {
    cobro({kAnaReimpresion, 200, QStringLiteral("CPCI"), 1, 2021, 850, 0, 1, QDate(2021, 1, 8)});
    cobro({kAnaReimpresion, 201, QStringLiteral("C"), 52, 2020, 350, 1, 1, QDate(2021, 1, 8)});
    cobro({kAnaReimpresion, 201, QStringLiteral("C"), 1, 2021, 350, 1, 1, QDate(2021, 1, 8)});
    cobro({kAnaReimpresion, 201, QStringLiteral("C"), 51, 2020, 350, 1, 1, QDate(2021, 1, 8)});
    frmReimprimeRecibo w;
    recuperar(w, QStringLiteral("200"), kAnaReimpresion, QDate(2021, 1, 8));
    EXPECT_EQ(w.strConcepto, QStringLiteral("Inscrip. y/o 1er. Coleg."));
    recuperar(w, QStringLiteral("201"), kAnaReimpresion, QDate(2021, 1, 8));
    EXPECT_EQ(w.lblSemanas->text(), QStringLiteral("(2020) - 51 - 52 -  (2021) - 1"));
    EXPECT_EQ(w.intTipoFolioRecibo, 1);
    w.cmdImprimir->click();
    ASSERT_EQ(impresora->count(), 1);
    EXPECT_EQ(impresora->lastPage().find(QStringLiteral("REGIMEN GENERAL")), nullptr);
}

TEST_P(ReimpresionTest, TotalsAbove32767AreExact) {
    // Each of the three rows gets 16000.50, so the total is 48001.50. Both values are above 32767
    // and must print to the centavo.
    fixture().exec(QStringLiteral("UPDATE cobros SET bdimpc = 16000.50"));
    frmReimprimeRecibo w;
    recuperar(w, QStringLiteral("123"), kAnaReimpresion);
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("48001.50"));
    w.cmdImprimir->click();
    const print::Page& page = impresora->lastPage();
    EXPECT_NE(page.find(QStringLiteral("$48001.50")), nullptr);
    EXPECT_NE(page.find(QStringLiteral("Importe del Pago: $16000.50")), nullptr);
}

// A credential of blanks counts as missing. Both missing give one message with the two lines
// joined by CR-LF.
TEST_P(ReimpresionTest, MissingDataAreSaidBeforeAnyLookup) {
    struct Caso {
        QString folio, cred, mensaje;
    };
    for (const Caso& c :
         {Caso{QString(), kAnaReimpresion, QStringLiteral("Escriba Número de Folio")},
          Caso{QStringLiteral("123"), QStringLiteral("  "), QStringLiteral("Escriba número de credencial")},
          Caso{QString(), QString(), QStringLiteral("Escriba Número de Folio\r\nEscriba número de credencial")}}) {
        ui.script.clear();
        frmReimprimeRecibo w;
        recuperar(w, c.folio, c.cred);
        ASSERT_EQ(ui.script.messages.size(), 1);
        EXPECT_EQ(ui.script.messages[0].text, c.mensaje);
        EXPECT_EQ(ui.script.messages[0].title, QStringLiteral("Falta Información"));
    }
}

// A credential holding a NUL is refused by its name, as every other window
// refuses it, before any look-up; the receipt found before is cleared.
TEST_P(ReimpresionTest, ACredentialHoldingANulIsRefusedByItsName) {
    frmReimprimeRecibo w;
    recuperar(w, QStringLiteral("123"), kAnaReimpresion);
    ASSERT_TRUE(w.cmdImprimir->isEnabled());
    ui.script.clear();
    // The round-trip count before and after shows the refusal sends nothing to the server.
    const qint64 antes = conn().roundTrips();
    recuperar(w, QStringLiteral("123"), QStringLiteral("210101A0") + QChar(0));
    EXPECT_EQ(ui.script.texts(),
              QStringList{QStringLiteral("Credencial: contiene un carácter nulo, que no puede grabarse. No se grabó nada.")});
    EXPECT_EQ(conn().roundTrips(), antes);
    EXPECT_FALSE(w.cmdImprimir->isEnabled());
    EXPECT_TRUE(w.lblCredencial->text().isEmpty());
    // Called directly, the lookup throws ValorRechazado instead of returning empty.
    EXPECT_THROW(BuscarReciboReimpresion(conn(), 1, 123, QStringLiteral("2101") + QChar(0) + QStringLiteral("01A01"), kHoy),
                 ValorRechazado);
}

// Any edit of folio, credential or date drops the receipt already found. Clicking Imprimir
// afterwards prints nothing.
TEST_P(ReimpresionTest, EditingTheFolioTheCredentialOrTheDateClearsTheReceipt) {
    const std::function<void(frmReimprimeRecibo&)> ediciones[] = {
        [](frmReimprimeRecibo& w) { w.txtfoli->setText(QStringLiteral("12")); },
        [](frmReimprimeRecibo& w) { w.txtcred->setText(QStringLiteral("210101A02")); },
        [](frmReimprimeRecibo& w) { w.dtpFechaCobro->setDate(kHoy.addDays(-1)); },
    };
    int n = 0;
    for (const auto& editar : ediciones) {
        SCOPED_TRACE(n++);
        frmReimprimeRecibo w;
        recuperar(w, QStringLiteral("123"), kAnaReimpresion);
        ASSERT_TRUE(w.cmdImprimir->isEnabled());
        editar(w);
        EXPECT_FALSE(w.cmdImprimir->isEnabled());
        for (QLabel* l : {w.lblCredencial, w.lblFechaCobro, w.lblAlumno, w.lblTotal, w.lblSemanas})
            EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
        EXPECT_EQ(w.intSemanas, 0);
        EXPECT_TRUE(w.strConcepto.isEmpty());
        w.cmdImprimir->click();
        EXPECT_EQ(impresora->count(), 0);
    }
    // A new lookup with the boxes as they are finds it again.
    frmReimprimeRecibo w;
    recuperar(w, QStringLiteral("123"), kAnaReimpresion);
    // Changing the credential and then putting it back still clears the receipt. Only a new
    // Recuperar brings it back.
    w.txtcred->setText(QStringLiteral("210101A02"));
    w.txtcred->setText(kAnaReimpresion);
    EXPECT_FALSE(w.cmdImprimir->isEnabled());
    w.cmdRecuperar->click();
    EXPECT_TRUE(w.cmdImprimir->isEnabled());
    EXPECT_EQ(w.lblTotal->text(), QStringLiteral("1050.00"));
}

// Each case writes rows the way its cashier's save leaves them. The reprint must print that
// cashier's totals, concept and document name.
TEST_P(ReimpresionTest, TheReprintSplitsTheTaxAsTheReceiptWasPrinted) {
    // Rows as each cashier's save leaves them, at the fixture's 16 %.
    const QString kLuis = QStringLiteral("210101A02");
    alumno(kLuis);
    // An instalment, and the later one that completed the week (its folio on
    // the earlier instalment).
    cobro({kLuis, 130, QStringLiteral("ABOC"), 5, 2021, 200});
    cobro({kLuis, 131, QStringLiteral("C"), 5, 2021, 150});
    // Receipt 130's description points at folio 131, which completed the week. Both reprint as
    // instalments, with the tax unsplit.
    fixture().exec(QStringLiteral("UPDATE cobros SET bddesc = 'FOLIO FINAL 131' WHERE bdfoli = 130"));
    // A first payment and its registration part.
    cobro({kLuis, 140, QStringLiteral("CPCI"), 1, 2021, 850});
    // Invoice mark 2 on a CPCI row makes folio 141 the registration report.
    cobro({kLuis, 141, QStringLiteral("CPCI"), 1, 2021, 1500, 0, 1, kHoy, {}, 2});
    // A re-enrolment's week.
    cobro({kLuis, 150, QStringLiteral("C"), 9, 2021, 350});
    // This reingresos row for week 9 of 2021 makes folio 150 a re-enrolment's week.
    conn().exec(QStringLiteral("INSERT INTO reingresos (bdcred, bdrfsi, bdtipo, bdases, bdsant, bdspag, bdavig, "
                               "bdimpc, bddesc) VALUES (?, ?, 1, 'ESCUELA', '8/2021', 9, 2021, 350, 'REINGRESO')"),
                {kLuis, kHoy});
    // A week charged again as an instalment: the earlier row carries the mark.
    cobro({kLuis, 160, QStringLiteral("C"), 10, 2021, 350, 0, 1, kHoy.addDays(-7)});
    // The mark sits on the earlier row, 160, dated a week ago. The later instalment, 161, for the
    // same week reprints as a repeated charge: 100 / 1.16 gives 86.21 plus 13.79.
    fixture().exec(QStringLiteral("UPDATE cobros SET bdjust = 'SemanaDuplicada PAGO PERDIDO' WHERE bdfoli = 160"));
    cobro({kLuis, 161, QStringLiteral("ABOC"), 10, 2021, 100});
    // The document is named after the receipt it repeats: a first payment's,
    // a re-enrolment's or a repeated charge's reprint is never filed as a
    // tuition receipt's.
    // Each is reprinted with the concept its cashier printed.
    struct Caso {
        QString folio, cred;
        QStringList totales;
        const char* documento;
        const char* concepto;
    };
    const Caso casos[] = {
        {QStringLiteral("123"), kAnaReimpresion, {"$905.17", "$144.83", "$1050.00"}, "reimpresion recibo de colegiatura",
         "COLEGIATURA"},
        {QStringLiteral("130"), kLuis, {"$200.00", "$00.00", "$200.00"}, "reimpresion recibo de colegiatura",
         "COLEGIATURA ABONO"},
        {QStringLiteral("131"), kLuis, {"$150.00", "$00.00", "$150.00"}, "reimpresion recibo de colegiatura",
         "COLEGIATURA ABONO"},
        {QStringLiteral("140"), kLuis, {"$732.76", "$117.24", "$850.00"}, "reimpresion recibo de primer pago",
         "Inscrip. y/o 1er. Coleg."},
        {QStringLiteral("141"), kLuis, {"$1293.10", "$206.90", "$1,500.00"}, "reimpresion recibo de reporte de alta",
         "Reporte Efectivo Alta."},
        {QStringLiteral("150"), kLuis, {"$301.72", "$48.28", "$350.00"}, "reimpresion recibo de reingreso",
         "COLEGIATURA DE REINGRESO"},
        {QStringLiteral("161"), kLuis, {"$86.21", "$13.79", "$100.00"}, "reimpresion recibo de cobro repetido",
         "PAGO DE COLEGIATURA"},
    };
    // The last document's name must be the class name followed by " folio ", the folio as typed
    // and the credential.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.folio.toStdString());
        ui.script.clear();
        frmReimprimeRecibo w;
        recuperar(w, c.folio, c.cred);
        ASSERT_TRUE(w.cmdImprimir->isEnabled()) << ui.script.texts().join(QLatin1Char('|')).toStdString();
        w.cmdImprimir->click();
        EXPECT_EQ(bloqueTotales(impresora->lastPage()), c.totales);
        EXPECT_NE(impresora->lastPage().find(QStringLiteral("Concepto: ") + QString::fromUtf8(c.concepto)), nullptr);
        EXPECT_EQ(w.strConcepto, QString::fromUtf8(c.concepto));
        EXPECT_EQ(impresora->last().name,
                  QString::fromUtf8(c.documento) + QStringLiteral(" folio ") + c.folio + QLatin1Char(' ') + c.cred);
    }

    // The rate of `iva` as it stands; without one nothing is split.
    conn().exec(QStringLiteral("DELETE FROM iva"));
    // The rate is read when the reprint is drawn, so after deleting the iva rows the same receipt
    // prints unsplit.
    frmReimprimeRecibo w;
    recuperar(w, QStringLiteral("123"), kAnaReimpresion);
    w.cmdImprimir->click();
    EXPECT_EQ(bloqueTotales(impresora->lastPage()), (QStringList{"$1050.00", "$0.00", "$1050.00"}));
}

// The single row holds only the charged 300. Cash and change are derived as 300 and 0, and the 200
// of change from the original payment never appears.
TEST_P(ReimpresionTest, AReprintSaysSoAndClaimsNoCashOfThePayment) {
    // Receipt 290 was charged 300 with 500 in cash; the rows keep no cash.
    cobro({kAnaReimpresion, 290, QStringLiteral("C"), 13, 2021, 300});
    frmReimprimeRecibo w;
    recuperar(w, QStringLiteral("290"), kAnaReimpresion);
    ASSERT_TRUE(w.cmdImprimir->isEnabled());
    w.cmdImprimir->click();
    const print::Page& page = impresora->lastPage();
    const print::TextItem* marca = page.find(QStringLiteral("REIMPRESIÓN"));
    const print::TextItem* folio = page.find(QStringLiteral("Folio: 290"));
    ASSERT_NE(marca, nullptr);
    ASSERT_NE(folio, nullptr);
    // The reprint mark shares the folio's row and starts at column 0.
    EXPECT_EQ(marca->cells.y(), folio->cells.y());
    EXPECT_DOUBLE_EQ(marca->cells.x(), 0);
    // The reprint's own cash and change: the total again and nothing, on a
    // receipt that says it is a reprint.
    const QStringList l = print::cellLines(page);
    EXPECT_TRUE(l.filter(QStringLiteral("|       Efectivo --->  $300.00")).size() == 1) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(l.filter(QStringLiteral("|         Cambio --->    $0.00")).size() == 1) << l.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(l.filter(QStringLiteral("$200.00")).isEmpty());
}

TEST_P(ReimpresionTest, APrinterFailureIsSaidNotReportedAsSuccess) {
    frmReimprimeRecibo w;
    recuperar(w, QStringLiteral("123"), kAnaReimpresion);
    // With the printer not ready, the first answer, Ok, goes to the printer prompt. The second
    // message must then report that nothing was printed.
    impresora->notReady = true;
    ui.script.queueAnswer(ui::Answer::Ok);
    ui.script.queueAnswer(ui::Answer::Cancel);  // not sent again at the message
    w.cmdImprimir->click();
    EXPECT_EQ(impresora->count(), 0);
    ASSERT_EQ(ui.script.messages.size(), 2);
    EXPECT_TRUE(ui.script.messages[1].text.startsWith(QStringLiteral("No se imprimió el recibo")));
    // The window keeps the receipt: printing again works.
    ui.script.clear();
    // The receipt stays loaded after the failure, so a second click prints it.
    w.cmdImprimir->click();
    EXPECT_EQ(impresora->count(), 1);
    EXPECT_EQ(ui.script.texts().last(), QStringLiteral("Reimpresión realizada correctamente..."));
}

TEST_P(ReimpresionTest, TheLookupIsOneRoundTrip) {
    // Round trips are only counted against the server backend, so the other backend skips this
    // test.
    if (!isPg()) GTEST_SKIP() << "round trips are counted against the server";
    const qint64 antes = conn().roundTrips();
    const auto r = BuscarReciboReimpresion(conn(), 1, 123, kAnaReimpresion, kHoy);
    // Exactly one round trip, including the student's name.
    EXPECT_EQ(conn().roundTrips() - antes, 1);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->alumno, QStringLiteral("RUIZ SOTO ANA"));
}
