// Invoices on pre-printed stationery: the IVA split, the amount texts and the
// wrap; the layout held against goldens in millimetres; the day's selection;
// the invoice of one receipt and its mark; the three windows.
#include "recibos_fixture.h"
#include "eleccion.h"
#include "receipts/Form6.h"
#include "receipts/Form6x.h"
#include "receipts/factura.h"
#include "receipts/facturacion.h"
#include "receipts/frmFacturaRecibos.h"
#include "receipts/ventanas_factura.h"
#include "server/marca_factura.h"
#include "session/estacion.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace kelba;
using namespace kelba::receipts;

namespace {
const QString kAnaFactura = QStringLiteral("210101A01");
const QString kLuisFactura = QStringLiteral("210101A02");
const QString kRosa = QStringLiteral("210101B03");

// One line per text: "x|y|size|text", x and y in millimetres, top to bottom.
QStringList enMilimetros(const print::Page& page) {
    QStringList out;
    for (const print::TextItem& t : page.texts) {
        EXPECT_EQ(t.mode, print::ScaleMode::Millimeters);
        EXPECT_EQ(t.fontName, QStringLiteral("Courier10 BT Bold"));
        out << QStringLiteral("%1|%2|%3|%4").arg(t.at.x()).arg(t.at.y()).arg(t.size).arg(t.text);
    }
    return out;
}

print::Document dibujarFactura(const FacturaImpresa& f) {
    print::ScopedRecorder r;
    ImprimirFactura(f);
    return r->documents.value(0);
}

FacturaImpresa libre(const QString& concepto, qint64 pesos, bool formato2 = false) {
    FacturaImpresa f;
    f.fecha = QDate(2021, 3, 15);
    f.nombre = QStringLiteral("COMERCIAL LOPEZ SA");
    f.domicilio = QStringLiteral("AV. JUAREZ 120");
    f.ciudad = QStringLiteral("GUADALAJARA");
    f.rfc = QStringLiteral("CLO-010101-AB1");
    f.concepto = concepto;
    f.importe = Money::pesos(pesos);
    f.tasaIva = TasaIva::porcentaje(16);
    f.conLetra = QStringLiteral("(CIEN PESOS 00/100 M.N.)");
    f.formato2 = formato2;
    return f;
}

// A text of `n` characters made of words of four letters and a blank.
QString palabras(int n) {
    QString t;
    while (t.size() < n) t += QStringLiteral("abcd ");
    t.truncate(n);
    return t;
}
}  // namespace

TEST(FacturaImporte, IvaSplitAndAmountTexts) {
    struct Caso {
        qint64 pesos;
        int tasa;
        QString subtotal, iva, total;
    };
    for (const Caso& c : {
             Caso{100, 16, QStringLiteral("     $86.21"), QStringLiteral("     $13.79"), QStringLiteral("    $100.00")},
             Caso{100, 0, QStringLiteral("    $100.00"), QStringLiteral("      $0.00"), QStringLiteral("    $100.00")},
             Caso{1234, 0, QStringLiteral("  $1,234.00"), QStringLiteral("      $0.00"), QStringLiteral("  $1,234.00")},
             // Above 32,767 pesos: exact, and the text grows past 11 unpadded.
             Caso{40000, 16, QStringLiteral(" $34,482.76"), QStringLiteral("  $5,517.24"), QStringLiteral(" $40,000.00")},
             Caso{1000000, 16, QStringLiteral("$862,068.97"), QStringLiteral("$137,931.03"), QStringLiteral("$1,000,000.00")},
         }) {
        SCOPED_TRACE(c.pesos);
        const DesgloseIva d = DesglosarIva(Money::pesos(c.pesos), TasaIva::porcentaje(c.tasa), RedondeoIva::CadaParte);
        EXPECT_EQ(d.subtotalMilesimos + d.ivaMilesimos, d.totalMilesimos);
        EXPECT_EQ(TextoImporteFactura(d.subtotal), c.subtotal);
        // At rate 0 the invoice prints a fixed "$0.00" (see DayAndReceiptBodies).
        if (c.tasa != 0) {
            EXPECT_EQ(TextoImporteFactura(d.iva), c.iva);
        }
        EXPECT_EQ(TextoImporteFactura(d.total), c.total);
    }
    // The subtotal is kept to three decimals: 100 / 1.16 = 86.2068... -> 86.207.
    EXPECT_EQ(DesglosarIva(Money::pesos(100), TasaIva::porcentaje(16), RedondeoIva::CadaParte).subtotalMilesimos, 86207);
    // The invoice's amount is whole pesos, a half to the even peso.
    EXPECT_EQ(ImporteFactura(*Money::parse(QStringLiteral("350.50"))), Money::pesos(350));
    EXPECT_EQ(ImporteFactura(*Money::parse(QStringLiteral("351.50"))), Money::pesos(352));
    EXPECT_EQ(ImporteFactura(*Money::parse(QStringLiteral("40000.51"))), Money::pesos(40001));
}

TEST(PartirLineas, CutsAtTheSixtiethBlankOrTheLastBlankBeforeIt) {
    const QString de59 = palabras(59);
    EXPECT_EQ(PartirLineas(de59, false), QStringList{de59});

    // 60 characters, the last no blank: the last word goes to a second line.
    const QString de60 = palabras(58) + QStringLiteral("xy");  // "...abcd abcxy"
    ASSERT_EQ(de60.size(), 60);
    const qsizetype blanco = de60.lastIndexOf(QLatin1Char(' '));
    EXPECT_EQ(PartirLineas(de60, false), (QStringList{de60.left(blanco), de60.mid(blanco)}));

    // 100 characters, the 60th no blank, the last blank of the first 60 the 50th.
    QString de100 = QString(49, QLatin1Char('a')) + QLatin1Char(' ') + QString(50, QLatin1Char('b'));
    EXPECT_EQ(PartirLineas(de100, false), (QStringList{de100.left(49), de100.mid(49)}));

    // 110 characters whose 60th is a blank: 1 to 60 and 61 to 110.
    QString de110 = QString(59, QLatin1Char('a')) + QLatin1Char(' ') + QString(50, QLatin1Char('b'));
    EXPECT_EQ(PartirLineas(de110, false), (QStringList{de110.left(60), de110.mid(60)}));

    // A run of 58 characters or more without a blank is cut at the 60th;
    // the wrap ends and keeps every character.
    const QString corrido = QString(130, QLatin1Char('x'));
    EXPECT_EQ(PartirLineas(corrido, false),
              (QStringList{corrido.left(60), corrido.mid(60, 60), corrido.mid(120)}));
    const QString inicio = QStringLiteral("   ") + QString(60, QLatin1Char('y'));
    EXPECT_EQ(PartirLineas(inicio, false).join(QString()), inicio);

    // The excepted folios may also end a line on a "-".
    const QString folios = QString(59, QLatin1Char('1')) + QStringLiteral("- 2");
    EXPECT_EQ(PartirLineas(folios, true), (QStringList{folios.left(60), folios.mid(60)}));
    EXPECT_EQ(PartirLineas(folios, false), (QStringList{folios.left(60), folios.mid(60)}));  // hard cut

    EXPECT_TRUE(PartirLineas(QString(), false).isEmpty());
    EXPECT_TRUE(PartirLineas(QStringLiteral("   "), false).isEmpty());
}

TEST(FacturaImpresa, FreeInvoiceGoldenInBothLayouts) {
    const QString concepto = QString(49, QLatin1Char('a')) + QLatin1Char(' ') + QString(50, QLatin1Char('b'));
    const print::Document doc = dibujarFactura(libre(concepto, 100));
    EXPECT_EQ(doc.printQuality, print::kQualityHigh);
    ASSERT_EQ(doc.pages.size(), 1);
    const QStringList uno = enMilimetros(doc.pages[0]);
    EXPECT_EQ(uno, (QStringList{
                       QStringLiteral("170|24|12|15/03/21"),
                       QStringLiteral("21|37|10|COMERCIAL LOPEZ SA"),
                       QStringLiteral("21|42|10|AV. JUAREZ 120"),
                       QStringLiteral("21|47|10|GUADALAJARA"),
                       QStringLiteral("21|52|10|CLO-010101-AB1"),
                       QStringLiteral("25|70|9|") + concepto.left(49),
                       QStringLiteral("25|74|9|") + concepto.mid(49),
                       QStringLiteral("167|70|9|     $86.21"),
                       QStringLiteral("167|101|9|     $86.21"),
                       QStringLiteral("167|104|9|     $13.79"),
                       QStringLiteral("167|107|9|    $100.00"),
                       QStringLiteral("57|109|9|(CIEN PESOS 00/100 M.N.)"),
                   }));
    // The second layout: every item 2 mm higher, body lines still 4 mm apart.
    QStringList dos;
    const print::Document segundo = dibujarFactura(libre(concepto, 100, true));
    for (const print::TextItem& t : segundo.pages[0].texts)
        dos << QStringLiteral("%1|%2|%3|%4").arg(t.at.x()).arg(t.at.y() + 2).arg(t.size).arg(t.text);
    EXPECT_EQ(dos, uno);

    // An empty concept prints no body line and no amount beside it; empty
    // customer fields print nothing.
    FacturaImpresa vacia = libre(QString(), 100);
    vacia.domicilio.clear();
    const QStringList sin = enMilimetros(dibujarFactura(vacia).pages[0]);
    EXPECT_EQ(sin.size(), 8);
    EXPECT_FALSE(sin.contains(QStringLiteral("167|70|9|     $86.21")));
    EXPECT_TRUE(sin.filter(QStringLiteral("|42|")).isEmpty());
}

TEST(FacturaImpresa, DayAndReceiptBodies) {
    FacturaImpresa d;
    d.fecha = QDate(2021, 3, 15);
    d.nombre = QStringLiteral("INGRESOS DEL DIA");
    d.cuerpo = CuerpoFactura::Dia;
    d.encabezadoDia = EncabezadoDia(d.fecha);
    d.rangoFolios = QStringLiteral("DEL FOLIO 10 AL FOLIO 40");
    QString exceptuados = QStringLiteral(" EXCEPTUANDO FOLIOS ");
    for (int f = 11; f <= 30; ++f) exceptuados += QStringLiteral(" - %1").arg(f);
    d.foliosExceptuados = exceptuados;
    d.importe = Money::pesos(40000);
    d.tasaIva = TasaIva::porcentaje(16);
    d.conLetra = QStringLiteral("(CUARENTA MIL PESOS 00/100 M.N.)");
    d.formato2 = true;
    const QStringList dia = enMilimetros(dibujarFactura(d).pages[0]);
    // 120 characters: cut at the blank before the 60th, then a whole window
    // that ends on a "-", then the last folio.
    const QStringList partes = PartirLineas(exceptuados, true);
    ASSERT_EQ(partes.size(), 3);
    EXPECT_EQ(partes[0], exceptuados.left(57));
    EXPECT_TRUE(partes[1].endsWith(QLatin1Char('-')));
    EXPECT_EQ(partes[2], QStringLiteral(" 30"));
    QStringList esperado{
        QStringLiteral("170|22|12|15/03/21"),
        QStringLiteral("21|35|10|INGRESOS DEL DIA"),
        QStringLiteral("25|64|9|COBRO DE COLEGIATURAS DEL DIA LUNES, 15/MARZO/2021 "),
        QStringLiteral("167|64|9| $34,482.76"),
        QStringLiteral("25|68|9|DEL FOLIO 10 AL FOLIO 40"),
    };
    for (int i = 0; i < partes.size(); ++i) esperado << QStringLiteral("25|%1|9|").arg(72 + 4 * i) + partes[i];
    esperado << QStringLiteral("167|99|9| $34,482.76") << QStringLiteral("167|102|9|  $5,517.24")
             << QStringLiteral("167|105|9| $40,000.00") << QStringLiteral("57|107|9|(CUARENTA MIL PESOS 00/100 M.N.)");
    EXPECT_EQ(dia, esperado);

    FacturaImpresa r = libre(QString(), 100);
    r.cuerpo = CuerpoFactura::Recibo;
    r.semanas = QStringLiteral(" 3 ");
    r.folio = QStringLiteral("123");
    r.tasaIva = TasaIva();
    const QStringList recibo = enMilimetros(dibujarFactura(r).pages[0]);
    EXPECT_TRUE(recibo.contains(QStringLiteral("25|66|9|Pago correspondiente a 3 semana(s)")));
    EXPECT_TRUE(recibo.contains(QStringLiteral("167|66|9|    $100.00")));
    EXPECT_TRUE(recibo.contains(QStringLiteral("25|70|9|con el folio 123")));
    EXPECT_TRUE(recibo.contains(QStringLiteral("167|104|9|      $0.00")));
}

// ---- with the database ------------------------------------------------------

class FacturaTest : public test::RecibosBase {
protected:
    void SetUp() override {
        RecibosBase::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        alumno(kAnaFactura);
        alumno(kLuisFactura);
        alumno(kRosa);
        conn().exec(QStringLiteral("UPDATE academia SET bdgere = 'COMPUTACION' WHERE bdcred = ?"), {kRosa});
        conn().exec(QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) "
                                   "VALUES (?, 'LUZ SOTO', 'AV. VALLARTA 10', 'GUADALAJARA', 'SOLL-800101-XY1')"),
                    {kAnaFactura});
    }
    QVariant marca(qint64 folio, const QString& cred, int plantel = 1) {
        return conn().scalar(QStringLiteral("SELECT MAX(bdfact) FROM cobros WHERE bdfoli = ? AND bdcred = ? AND "
                                            "bdplan = ?"),
                             {folio, cred, plantel});
    }
    void buscar(frmFacturaRecibos& w, const QString& folio) {
        w.txtfoli->setText(folio);
        int enter = 13;
        w.txtfoli_KeyPress(enter);
    }
};
KELBA_DB_TEST_SUITE(FacturaTest);

TEST_P(FacturaTest, TheDaySumsMarkOneExceptsTheRestAndKeepsOthersOut) {
    using F = test::RecibosBase::Fila;
    const QString C = QStringLiteral("C");
    // Folio, code, mark: what each row does to the day's invoice.
    cobro(F{kAnaFactura, 10, C, 1, 2021, 350});                                        // summed
    cobro(F{kAnaFactura, 10, C, 2, 2021, 350});                                        // summed
    cobro(F{kLuisFactura, 11, C, 1, 2021, 350, 0, 1, kHoy, {}, 2});                    // excepted
    cobro(F{kLuisFactura, 12, QStringLiteral("ABOC"), 2, 2021, 200, 0, 1, kHoy, {}, 100});  // excepted
    cobro(F{kAnaFactura, 13, QStringLiteral("CPCI"), 3, 2021, 850});                   // summed (school student)
    cobro(F{kAnaFactura, 13, QStringLiteral("CPCI"), 3, 2021, 150, 0, 1, kHoy, {}, 2});  // its report part: excepted
    cobro(F{kLuisFactura, 14, C, 3, 2021, 350, 0, 1, kHoy, {}, 0});                    // not invoiceable
    cobro(F{kLuisFactura, 16, QStringLiteral("CANCEL"), 4, 2021, 350});                // range only
    cobro(F{kRosa, 9, QStringLiteral("CPCI"), 1, 2021, 850});                   // not a school student: out
    cobro(F{kRosa, 8, QStringLiteral("CRA"), 1, 2021, 850});                    // other codes: out
    cobro(F{kAnaFactura, 5, C, 4, 2021, 350, 1});                                      // folio type 1: out
    cobro(F{kAnaFactura, 20, C, 5, 2021, 350, 0, 2});                                  // other campus: out
    cobro(F{kAnaFactura, 21, C, 6, 2021, 350, 0, 1, kHoy.addDays(-1)});                // other day: out
    const RecibosDelDia d = LeerRecibosDelDia(conn(), 1, kHoy);
    EXPECT_EQ(d.folios, (QList<qint64>{10, 11, 12, 13, 14, 16}));
    EXPECT_EQ(d.exceptuados, (QList<qint64>{11, 12, 13}));
    EXPECT_EQ(d.noFacturables, QList<qint64>{14});
    EXPECT_EQ(d.total, Money::pesos(350 + 350 + 850));
    EXPECT_EQ(d.rangoFolios(), QStringLiteral("DEL FOLIO 10 AL FOLIO 16"));
    EXPECT_EQ(d.textoExceptuados(), QStringLiteral(" EXCEPTUANDO FOLIOS  - 11 - 12 - 13 - 14"));
    EXPECT_TRUE(LeerRecibosDelDia(conn(), 1, kHoy.addDays(1)).vacio());
}

TEST_P(FacturaTest, DayWindowShowsLoadsAgainAndPrintsSumsAbove32767) {
    using F = test::RecibosBase::Fila;
    for (int s = 1; s <= 3; ++s) cobro(F{kAnaFactura, 30, QStringLiteral("C"), s, 2021, 15000});
    cobro(F{kLuisFactura, 31, QStringLiteral("C"), 1, 2021, 350, 0, 1, kHoy, {}, 100});
    cobro(F{kLuisFactura, 40, QStringLiteral("C"), 1, 2021, 350, 0, 1, kHoy.addDays(-1)});
    Form6 w;
    EXPECT_EQ(w.DTPicker1->date(), kHoy);
    EXPECT_TRUE(ui.script.texts().isEmpty());
    EXPECT_EQ(w.Label8->text(), QStringLiteral("45,000.00"));
    EXPECT_EQ(w.txtdesc->text(), QStringLiteral("COBRO DE COLEGIATURAS DEL DIA LUNES, 15/MARZO/2021 DEL FOLIO 30 "
                                                "AL FOLIO 31 EXCEPTUANDO FOLIOS  - 31"));
    EXPECT_EQ(w.txtimp->text(), QStringLiteral("(CUARENTA Y CINCO MIL PESOS 00/100 M.N.)"));
    ASSERT_EQ(w.Grid2->rowCount(), 1);
    EXPECT_EQ(w.Grid2->item(0, 0)->text(), QStringLiteral("31"));
    ASSERT_TRUE(w.Command1->isEnabled());

    w.Command1->click();
    EXPECT_EQ(ui.script.texts(), QStringList{kImpresionEnviada});
    ASSERT_EQ(impresora->count(), 1);
    const print::Page& p = impresora->lastPage();
    ASSERT_NE(p.find(QStringLiteral("INGRESOS DEL DIA")), nullptr);
    EXPECT_NE(p.find(QStringLiteral(" $45,000.00")), nullptr);
    EXPECT_DOUBLE_EQ(p.find(QStringLiteral(" $45,000.00"))->at.y(), 107);
    EXPECT_NE(p.find(QStringLiteral("DEL FOLIO 30 AL FOLIO 31")), nullptr);
    EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdfact = 100")), 1);

    // A day without receipts: said, nothing of the previous day left, no print.
    ui.script.clear();
    w.DTPicker1->setDate(kHoy.addDays(1));
    EXPECT_EQ(ui.script.texts(), QStringList{QStringLiteral("no hay folios a facturar con esta fecha")});
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_EQ(w.Label8->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(w.txtdesc->text().isEmpty());
    EXPECT_EQ(w.Grid2->rowCount(), 0);

    // Another day loads its own receipts only.
    w.DTPicker1->setDate(kHoy.addDays(-1));
    EXPECT_EQ(w.Label8->text(), QStringLiteral("350.00"));
    EXPECT_TRUE(w.txtdesc->text().endsWith(QStringLiteral("DEL FOLIO 40 AL FOLIO 40")));

    // A printer that does not take the invoice is said, not success.
    ui.script.clear();
    impresora->notReady = true;
    ui.script.queueAnswer(ui::Answer::Cancel);  // not sent again at the message
    w.Command1->click();
    ASSERT_EQ(ui.script.texts().size(), 1);
    EXPECT_TRUE(ui.script.texts()[0].startsWith(QStringLiteral("No se imprimió la factura")));
}

TEST_P(FacturaTest, OneReceiptLookupRefusals) {
    using F = test::RecibosBase::Fila;
    cobro(F{kAnaFactura, 50, QStringLiteral("C"), 1, 2021, 350, 1});        // folio type 1 only
    cobro(F{kAnaFactura, 51, QStringLiteral("C"), 1, 2021, 350, 0, 1, kHoy.addDays(-1)});
    cobro(F{kAnaFactura, 51, QStringLiteral("CANCEL"), 2});                 // latest row cancelled
    cobro(F{kAnaFactura, 52, QStringLiteral("CANCCPCI"), 1, 2021, 850});
    cobro(F{kAnaFactura, 53, QStringLiteral("C"), 1, 2021, 350, 0, 1, kHoy, {}, 100});
    cobro(F{kAnaFactura, 54, QStringLiteral("C"), 1, 2021, 350, 0, 2});     // other campus
    cobro(F{kLuisFactura, 55, QStringLiteral("C"), 1});                     // no tax data
    alumno(QStringLiteral("210101C04"));
    conn().exec(QStringLiteral("INSERT INTO rfc (bdcred, bdnomb, bddomi, bdciud, bdrfc) "
                               "VALUES ('210101C04', 'PEDRO', 'CALLE 1', NULL, 'PEPR-800101')"));
    cobro(F{QStringLiteral("210101C04"), 56, QStringLiteral("C"), 1});  // a Null city
    struct Caso {
        QString folio, mensaje;
    };
    for (const Caso& c : {Caso{QStringLiteral("50"), mensaje::kFolioNoExisteFactura},
                          Caso{QStringLiteral("54"), mensaje::kFolioNoExisteFactura},
                          Caso{QStringLiteral("99"), mensaje::kFolioNoExisteFactura},
                          // Beyond the folio column: not found, the same on both backends.
                          Caso{QStringLiteral("999999999999999999"), mensaje::kFolioNoExisteFactura},
                          Caso{QStringLiteral("51"), mensaje::kFolioCanceladoFactura},
                          Caso{QStringLiteral("52"), mensaje::kFolioCanceladoFactura},
                          Caso{QStringLiteral("55"), mensaje::kFaltanDatosRfc},
                          Caso{QStringLiteral("56"), mensaje::kFaltanDatosRfc}}) {
        SCOPED_TRACE(c.folio.toStdString());
        ui.script.clear();
        frmFacturaRecibos w;
        buscar(w, c.folio);
        EXPECT_EQ(ui.script.texts(), QStringList{c.mensaje});
        EXPECT_FALSE(w.Command1->isEnabled());
        EXPECT_TRUE(w.Label10->text().isEmpty());
        EXPECT_TRUE(w.Label15->text().isEmpty());
        // A refused folio is emptied; incomplete tax data keeps it typed.
        EXPECT_EQ(w.txtfoli->text().isEmpty(), c.mensaje != mensaje::kFaltanDatosRfc);
    }
    // Keys: digits, Backspace and Enter only; Backspace clears the receipt.
    frmFacturaRecibos w;
    int letra = 'a';
    w.txtfoli_KeyPress(letra);
    EXPECT_EQ(letra, 7);
}

TEST_P(FacturaTest, OneReceiptIsMarkedOnlyWhenPrintedAndTheDayThenExceptsIt) {
    using F = test::RecibosBase::Fila;
    // Another student's row under the folio, older: the folio names two
    // receipts, and the operator picks the latest one, Ana's.
    cobro(F{kLuisFactura, 60, QStringLiteral("C"), 1, 2021, 350});
    for (int s = 1; s <= 3; ++s) cobro(F{kAnaFactura, 60, QStringLiteral("C"), s, 2021, 12000});
    cobro(F{kAnaFactura, 60, QStringLiteral("C"), 9, 2021, 350, 0, 2});      // the folio at another campus
    cobro(F{kAnaFactura, 61, QStringLiteral("C"), 9, 2021, 350});

    frmFacturaRecibos w;
    test::RecibosListados listados;
    test::elegirRecibo(ui.script, 0, &listados);
    buscar(w, QStringLiteral("60"));
    EXPECT_EQ(ui.script.texts(), QStringList());
    ASSERT_EQ(listados.size(), 2);
    EXPECT_EQ(listados[0].value(0), kAnaFactura);
    EXPECT_EQ(listados[0].value(5), QStringLiteral("$36,000.00"));
    EXPECT_EQ(listados[0].value(3), QStringLiteral("COLEGIATURA"));
    EXPECT_EQ(listados[1].value(0), kLuisFactura);
    EXPECT_EQ(listados[1].value(5), QStringLiteral("$350.00"));
    EXPECT_EQ(w.Label10->text(), kAnaFactura);
    EXPECT_EQ(w.Label11->text(), QStringLiteral("15/marzo/2021"));
    EXPECT_EQ(w.Label12->text(), QStringLiteral("RUIZ SOTO ANA"));
    EXPECT_EQ(w.Label14->text(), QStringLiteral("3"));
    EXPECT_EQ(w.Label13->text(), QStringLiteral("36000.00"));
    EXPECT_EQ(w.Label24->text(), QStringLiteral("(TREINTA Y SEIS MIL PESOS 00/100 M.N.)"));
    EXPECT_EQ(w.Label19->text(), QStringLiteral("LUZ SOTO"));
    EXPECT_EQ(w.Label15->text(), QStringLiteral("SOLL-800101-XY1"));
    ASSERT_TRUE(w.Command1->isEnabled());

    // Refusing the confirmation clears the window and marks nothing.
    ui.script.queueAnswer(ui::Answer::Cancel);
    w.Command1->click();
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_EQ(impresora->count(), 0);
    EXPECT_EQ(marca(60, kAnaFactura).toInt(), 1);

    // A printer failure: said, and the receipt stays unmarked.
    test::elegirRecibo(ui.script, 0);
    buscar(w, QStringLiteral("60"));
    ui.script.clear();
    impresora->notReady = true;
    w.Command1->click();
    ASSERT_EQ(ui.script.texts().size(), 2);
    EXPECT_TRUE(ui.script.texts()[1].startsWith(QStringLiteral("No se imprimió la factura")));
    EXPECT_TRUE(ui.script.texts()[1].contains(QStringLiteral("no quedó marcado")));
    EXPECT_EQ(marca(60, kAnaFactura).toInt(), 1);
    EXPECT_TRUE(w.Command1->isEnabled());

    impresora->notReady = false;
    ui.script.clear();
    w.Command1->click();
    EXPECT_EQ(ui.script.texts(),
              (QStringList{QStringLiteral("estas bien seguro, porque cuando des clic no podrás deshacer la operación"),
                           kImpresionEnviada}));
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_TRUE(w.txtfoli->text().isEmpty());
    ASSERT_EQ(impresora->count(), 1);
    const print::Page& p = impresora->lastPage();
    EXPECT_NE(p.find(QStringLiteral("LUZ SOTO")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("15/03/21")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("Pago correspondiente a 3 semana(s)")), nullptr);
    EXPECT_NE(p.find(QStringLiteral("con el folio 60")), nullptr);
    EXPECT_NE(p.find(QStringLiteral(" $36,000.00")), nullptr);
    // Only this student's rows of this campus's receipt carry the mark.
    EXPECT_EQ(contar(QStringLiteral("cobros"), QStringLiteral("bdfact = 100")), 3);
    EXPECT_EQ(marca(60, kAnaFactura).toInt(), 100);
    EXPECT_EQ(marca(60, kLuisFactura).toInt(), 1);
    EXPECT_EQ(marca(60, kAnaFactura, 2).toInt(), 1);

    // Invoiced once: it is still found, to print the invoice again.
    ui.script.clear();
    test::elegirRecibo(ui.script, 0);
    buscar(w, QStringLiteral("60"));
    EXPECT_EQ(ui.script.texts(), QStringList());
    EXPECT_TRUE(w.Command1->isEnabled());

    // The day's invoice lists the folio as excepted and sums the rest.
    const RecibosDelDia d = LeerRecibosDelDia(conn(), 1, kHoy);
    EXPECT_EQ(d.exceptuados, QList<qint64>{60});
    EXPECT_EQ(d.total, Money::pesos(350 + 350));
}

TEST_P(FacturaTest, AnInvoicedReceiptPrintsTheSameInvoiceAgainAndWritesNothing) {
    using F = test::RecibosBase::Fila;
    for (int s = 1; s <= 2; ++s) cobro(F{kAnaFactura, 80, QStringLiteral("C"), s, 2021, 350});
    // Invoiced, then cancelled: refused as any cancelled receipt.
    cobro(F{kAnaFactura, 81, QStringLiteral("CANCEL"), 3, 2021, 350, 0, 1, kHoy, {}, 100});
    const auto filas = [this] {
        QStringList out;
        db::Recordset r = conn().query(QStringLiteral(
            "SELECT id, bdfoli, bdcome, bdfact, bdimpc, bddesc, bdjust FROM cobros ORDER BY id"));
        for (const auto& f : r.rows()) {
            QStringList campos;
            for (const QVariant& v : f) campos << v.toString();
            out << campos.join(QLatin1Char('|'));
        }
        return out;
    };

    frmFacturaRecibos w;
    buscar(w, QStringLiteral("80"));
    ui.script.clear();
    w.Command1->click();
    ASSERT_EQ(impresora->count(), 1);
    ASSERT_EQ(marca(80, kAnaFactura).toInt(), 100);
    const QStringList marcadas = filas();

    // Looked up again: shown as before, and the same invoice prints again.
    ui.script.clear();
    buscar(w, QStringLiteral("80"));
    EXPECT_EQ(ui.script.texts(), QStringList());
    EXPECT_EQ(w.Label14->text(), QStringLiteral("2"));
    EXPECT_EQ(w.Label13->text(), QStringLiteral("700.00"));
    EXPECT_EQ(w.Label19->text(), QStringLiteral("LUZ SOTO"));
    ASSERT_TRUE(w.Command1->isEnabled());
    ui.script.clear();
    w.Command1->click();
    EXPECT_EQ(ui.script.texts(),
              (QStringList{QStringLiteral("estas bien seguro, porque cuando des clic no podrás deshacer la operación"),
                           kImpresionEnviada}));
    ASSERT_EQ(impresora->count(), 2);
    EXPECT_EQ(enMilimetros(impresora->documents[1].pages[0]), enMilimetros(impresora->documents[0].pages[0]));
    EXPECT_EQ(filas(), marcadas);

    // A printer that fails on the reprint: said, and the mark stays.
    buscar(w, QStringLiteral("80"));
    ui.script.clear();
    impresora->notReady = true;
    w.Command1->click();
    ASSERT_EQ(ui.script.texts().size(), 2);
    EXPECT_EQ(ui.script.texts()[1].left(25), QStringLiteral("No se imprimió la factura"));
    EXPECT_FALSE(ui.script.texts()[1].contains(QStringLiteral("no quedó marcado")));
    EXPECT_EQ(filas(), marcadas);
    impresora->notReady = false;

    // Cancelled between the lookup and the print: refused, nothing printed.
    buscar(w, QStringLiteral("80"));
    fixture().exec(QStringLiteral("UPDATE cobros SET bdcome = 'CANCEL' WHERE bdfoli = 80"));
    ui.script.clear();
    w.Command1->click();
    ASSERT_EQ(ui.script.texts().size(), 2);
    EXPECT_EQ(ui.script.texts()[1], mensaje::kReciboCambio);
    EXPECT_EQ(impresora->count(), 2);

    // Cancelled receipts, invoiced or not, are refused at the lookup.
    for (const QString& folio : {QStringLiteral("80"), QStringLiteral("81")}) {
        ui.script.clear();
        buscar(w, folio);
        EXPECT_EQ(ui.script.texts(), QStringList{mensaje::kFolioCanceladoFactura});
        EXPECT_FALSE(w.Command1->isEnabled());
    }
}

// A first payment's two receipts under one number, each invoiced on its own:
// each row takes the invoiced mark of what it is, the registration's its
// own, in the one statement of the mark and the commit.
TEST_P(FacturaTest, EachPartOfAFirstPaymentInvoicedOnItsOwnKeepsWhatItIs) {
    using F = test::RecibosBase::Fila;
    cobro(F{kAnaFactura, 90, QStringLiteral("CPCI"), 3, 2021, 300, 0, 1, kHoy, {}, server::factura::Registro,
            QStringLiteral("bdfoli0")});
    cobro(F{kAnaFactura, 90, QStringLiteral("CPCI"), 3, 2021, 730, 0, 1, kHoy, {}, server::factura::Ordinaria,
            QStringLiteral("folioIns")});
    const auto marca = [this](const char* serie) {
        return conn().scalar(QStringLiteral("SELECT bdfact FROM cobros WHERE bdfoli = 90 AND bdserie = ?"),
                             {QString::fromLatin1(serie)}).toInt();
    };
    for (int fila : {1, 0}) {
        const ReciboAFacturar r = BuscarReciboAFacturar(conn(), 1, 90, [fila](qint64, const QList<OpcionRecibo>&) {
            return std::optional<int>(fila);
        });
        EXPECT_FALSE(r.yaFacturado);
        const qint64 antes = conn().roundTrips();
        // Through the one call that settles what a lost answer left: with
        // nothing kept on the station it costs no round trip of its own.
        EXPECT_TRUE(Facturar(conn(), estacionActual(), r, [] {}, 0).grabada());
        if (isPg()) {
            EXPECT_LE(conn().roundTrips() - antes, 2) << "the mark, then the commit";
        }
        EXPECT_TRUE(BuscarReciboAFacturar(conn(), 1, 90, [fila](qint64, const QList<OpcionRecibo>&) {
                        return std::optional<int>(fila);
                    }).yaFacturado);
    }
    EXPECT_EQ(marca("bdfoli0"), server::factura::RegistroFacturada);
    EXPECT_EQ(marca("folioIns"), server::factura::Facturada);
    // The day's invoice lists the folio apart and sums neither part.
    const RecibosDelDia d = LeerRecibosDelDia(conn(), 1, kHoy);
    EXPECT_EQ(d.exceptuados, QList<qint64>{90});
    EXPECT_EQ(d.total, Money());
}

TEST_P(FacturaTest, AReceiptCancelledAfterTheLookupIsNotMarked) {
    cobro({kAnaFactura, 70, QStringLiteral("C"), 1});
    const ReciboAFacturar r = BuscarReciboAFacturar(conn(), 1, 70);
    fixture().exec(QStringLiteral("UPDATE cobros SET bdcome = 'CANCEL' WHERE bdfoli = 70"));
    bool impreso = false;
    EXPECT_THROW(grabarFactura(conn(), r, [&impreso] { impreso = true; }), FacturaRechazada);
    EXPECT_FALSE(impreso);
    EXPECT_EQ(marca(70, kAnaFactura).toInt(), 1);
}

TEST_P(FacturaTest, FreeInvoicePrintsWhatIsTypedAndRecordsNothing) {
    const int antes = contar(QStringLiteral("cobros"));
    Form6x w;
    EXPECT_EQ(w.DTPicker1->date(), kHoy);
    ASSERT_TRUE(w.tasaIva.has_value());
    EXPECT_EQ(*w.tasaIva, TasaIva::porcentaje(16));
    w.Text1->setText(QStringLiteral("COMERCIAL LOPEZ SA"));
    w.Text4->setText(QStringLiteral("CLO-010101-AB1"));
    w.txtdesc->setText(QStringLiteral("CURSO DE CAPACITACION"));
    w.txt8->setText(QStringLiteral("100"));
    w.fto2->setChecked(true);
    w.Command1->click();
    EXPECT_EQ(w.txtimp->text(), QStringLiteral("(CIEN PESOS 00/100 M.N.)"));
    EXPECT_EQ(ui.script.texts(), QStringList{kImpresionEnviada});
    w.Command1->click();
    ASSERT_EQ(impresora->count(), 2);
    EXPECT_EQ(enMilimetros(impresora->documents[0].pages[0]), enMilimetros(impresora->documents[1].pages[0]));
    const print::Page& p = impresora->lastPage();
    EXPECT_DOUBLE_EQ(p.find(QStringLiteral("CURSO DE CAPACITACION"))->at.y(), 68);
    EXPECT_DOUBLE_EQ(p.find(QStringLiteral("    $100.00"))->at.y(), 105);
    for (const print::TextItem& t : p.texts) EXPECT_NE(t.at.y(), 45) << "an empty city prints nothing";
    EXPECT_EQ(contar(QStringLiteral("cobros")), antes);

    // An amount that is no number is said; nothing goes to the printer.
    ui.script.clear();
    w.txt8->setText(QStringLiteral("cien"));
    w.Command1->click();
    EXPECT_EQ(ui.script.texts(), QStringList{kImporteInvalido});
    EXPECT_EQ(impresora->count(), 2);
}
