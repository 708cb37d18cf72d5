// The product sale and the stock-in: stock never lost nor negative, one folio
// of the product series per sale, the ticket drawn inside the sale and sent
// after it, and the stock-in added to whatever the stock holds.
#include "platform/print/recorder.h"
#include "products/productos.h"
#include "productos_fixture.h"
#include "server/folios.h"
#include "support/rol.h"
#include "support/sin_operador.h"

#include <latch>
#include <thread>

using namespace kelba;
using namespace kelba::products;

namespace {

class VentaProductosTest : public test::ProductosBase {};
KELBA_DB_TEST_SUITE(VentaProductosTest);

// Returns the refusal text, or "(sin rechazo)" when `f` returns normally. Any other exception,
// such as TicketSinEspacio, passes through to the test.
template <typename F>
QString rechazoVenta(F&& f) {
    try {
        f();
    } catch (const Rechazo& r) {
        return r.texto();
    }
    return QStringLiteral("(sin rechazo)");
}

}  // namespace

// Adding 2 and then 3 of P1, with 5 in stock, merges into one line of 5 at 12 pesos, totalling 60.
// One more would make 6, which is over 5, so it is refused and the line stays at 5.
TEST(VentaProductos, TwoAndThreeOfFiveMakeOneLineAndOneMoreIsRefused) {
    QList<LineaVenta> lineas;
    const Producto p{QStringLiteral("P1"), QStringLiteral("PLUMA AZUL")};
    const Existencia e{Money::pesos(12), 5};
    EXPECT_EQ(AgregarProducto(lineas, p, 2, e), Agregado::Nueva);
    EXPECT_EQ(AgregarProducto(lineas, p, 3, e), Agregado::Sumada);
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_EQ(lineas.at(0).cantidad, 5);
    EXPECT_EQ(lineas.at(0).total(), Money::pesos(60));
    EXPECT_EQ(AgregarProducto(lineas, p, 1, e), Agregado::ExcedeExistencia);
    EXPECT_EQ(lineas.at(0).cantidad, 5);
    // More than the stock shown, on a line of its own.
    EXPECT_EQ(AgregarProducto(lineas, {QStringLiteral("P2"), QStringLiteral("LAPIZ")}, 6, e), Agregado::SinExistencia);
    // The refused P2 added no line of its own.
    EXPECT_EQ(lineas.size(), 1);
}

// The description is cut to 17 characters. Quantity starts at column 19, price at 25 and the
// amount at 33, and 3 × 45 gives 135.
TEST(VentaProductos, TheTicketLineSetsQuantityPriceAndTotalAtTheirColumns) {
    const QString t = RenglonTicket({QStringLiteral("CUADERNO PROFESIONAL 100 HOJAS"), QStringLiteral("C1"), 3,
                                     Money::pesos(45), 10});
    EXPECT_EQ(t, QStringLiteral("CUADERNO PROFESIO  3     45      135"));
    EXPECT_EQ(t.indexOf(QLatin1Char('3')), 19);
    EXPECT_EQ(t.indexOf(QStringLiteral("45")), 25);
    EXPECT_EQ(t.indexOf(QStringLiteral("135")), 33);
    // The longest figures that still fit: six digits of quantity, eight of price.
    EXPECT_NO_THROW(RenglonTicket({QStringLiteral("X"), QStringLiteral("X"), 999999, Money::pesos(99999999), 0}));
    // A seven-digit quantity, or a nine-digit price in the next check, no longer fits its column
    // and throws.
    EXPECT_THROW(RenglonTicket({QStringLiteral("X"), QStringLiteral("X"), 1000000, Money::pesos(1), 0}), TicketSinEspacio);
    EXPECT_THROW(RenglonTicket({QStringLiteral("X"), QStringLiteral("X"), 1, Money::pesos(100000000), 0}), TicketSinEspacio);
}

// Surrounding blanks are trimmed (" 12 " gives 12). Blank, non-numeric, fractional, zero, negative
// and above-32767 entries give nullopt.
TEST(VentaProductos, AStockInQuantityIsAWholeNumberFromOneTo32767) {
    const struct {
        const char* texto;
        std::optional<qint32> cantidad;
    } casos[] = {{"", std::nullopt},      {"   ", std::nullopt}, {"abc", std::nullopt}, {"0", std::nullopt},
                 {"-1", std::nullopt},    {"1.5", std::nullopt}, {"32768", std::nullopt}, {"99999999999", std::nullopt},
                 {"1", 1},                {" 12 ", 12},          {"32767", 32767}};
    // The typed text is streamed so that a failing case names itself.
    for (const auto& c : casos) EXPECT_EQ(CantidadTecleada(QString::fromLatin1(c.texto)), c.cantidad) << c.texto;
}

// textoImporte always shows two decimals, and textoPesos shows whole pesos only. centavos(5050) is
// 50.50.
TEST(VentaProductos, CashPrintsAsMoney) {
    EXPECT_EQ(Money::centavos(5050).textoImporte(), QStringLiteral("50.50"));
    EXPECT_EQ(Money::pesos(150).textoImporte(), QStringLiteral("150.00"));
    EXPECT_EQ(Money::pesos(150).textoPesos(), QStringLiteral("150"));
}

// The lines are A 2×12 = 24, B 3×5 = 15 and C 4×3 = 12, so the total is 51, and 100 cash gives 49
// change.
TEST_P(VentaProductosTest, ThreeLinesAreThreeRowsUnderOneFolioInTwoRoundTrips) {
    producto(QStringLiteral("A"), QStringLiteral("PLUMA"), 1, 10, 12);
    producto(QStringLiteral("B"), QStringLiteral("LAPIZ"), 1, 8, 5);
    producto(QStringLiteral("C"), QStringLiteral("GOMA"), 1, 4, 3);
    // The folios row exists with a NULL counter, which the sale must treat as zero.
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, folioProd) VALUES (1, NULL)"));
    // Round trips are counted from here to after the save.
    const qint64 antes = conn().roundTrips();
    int dibujos = 0;
    const ResultadoVentaProductos r = grabarVenta(
        conn(),
        venta({linea(QStringLiteral("A"), 2, 12), linea(QStringLiteral("B"), 3, 5), linea(QStringLiteral("C"), 4, 3)},
              Money::pesos(100)),
        [&](const ResultadoVentaProductos& g) {
            // The callback runs once, inside the open transaction, with the campus's receipt lines
            // already read.
            ++dibujos;
            EXPECT_TRUE(conn().inTransaction());
            EXPECT_TRUE(g.razon.has_value());
        });
    const qint64 viajes = conn().roundTrips() - antes;
    // On PostgreSQL the whole sale must take exactly two round trips.
    EXPECT_LE(viajes, isPg() ? 5 : 11);  // SQLite counts every statement
    if (isPg()) {
        EXPECT_EQ(viajes, 2);
    }
    EXPECT_EQ(dibujos, 1);
    EXPECT_EQ(r.folio, 1);  // a Null counter starts at 1
    EXPECT_EQ(r.total, Money::pesos(51));
    EXPECT_EQ(r.cambio, Money::pesos(49));
    EXPECT_EQ(folioProd().toLongLong(), 1);
    const db::Recordset v = conn().query(QStringLiteral(
        "SELECT idProduct, idUsuario, idPlantel, cantvendida, preciounit, strIP, strPC, folioNo, fecha, hora "
        "FROM productVenta ORDER BY idProduct"));
    ASSERT_EQ(v.recordCount(), 3);
    EXPECT_EQ(v.text(QStringLiteral("idProduct")), QStringLiteral("A"));
    EXPECT_EQ(v.toInt(QStringLiteral("idUsuario")), 5);
    EXPECT_EQ(v.toInt(QStringLiteral("cantvendida")), 2);
    EXPECT_EQ(v.money(QStringLiteral("preciounit")), Money::pesos(12));
    EXPECT_EQ(v.text(QStringLiteral("strPC")), QStringLiteral("CAJA-01"));
    EXPECT_EQ(v.date(QStringLiteral("fecha")), test::kHoyProductos);
    EXPECT_EQ(v.time(QStringLiteral("hora")), test::kHoraProductos);
    // All three rows share one folio.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(DISTINCT folioNo) FROM productVenta")).toInt(), 1);
    EXPECT_EQ(existencia(QStringLiteral("A")), 8);
    EXPECT_EQ(existencia(QStringLiteral("B")), 5);
    // C's 4 units are sold out to exactly 0, which is allowed.
    EXPECT_EQ(existencia(QStringLiteral("C")), 0);
}

// No folios row is inserted here, so the first sale creates one.
TEST_P(VentaProductosTest, ACampusWithoutAFoliosRowStartsAtOneAndTheNextSaleTakesTwo) {
    producto(QStringLiteral("A"), QStringLiteral("PLUMA"), 1, 10, 12);
    EXPECT_EQ(grabarVenta(conn(), venta({linea(QStringLiteral("A"), 1, 12)}, Money::pesos(12))).folio, 1);
    EXPECT_EQ(grabarVenta(conn(), venta({linea(QStringLiteral("A"), 1, 12)}, Money::pesos(12))).folio, 2);
    EXPECT_EQ(folioProd().toLongLong(), 2);
}

// The counter starts at 41, so the first sale takes 42 and leaves A at 5 − 3 = 2. The second
// sale's B line comes first, then its A line asks for 3 of those 2, so the whole sale is refused.
TEST_P(VentaProductosTest, TwoSalesOfThreeFromFiveRecordOneAndRefuseTheOtherWhole) {
    producto(QStringLiteral("A"), QStringLiteral("PLUMA"), 1, 5, 12);
    producto(QStringLiteral("B"), QStringLiteral("LAPIZ"), 1, 9, 5);
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, folioProd) VALUES (1, 41)"));
    // Both screens read a stock of 5.
    grabarVenta(conn(), venta({linea(QStringLiteral("A"), 3, 12, 5)}, Money::pesos(36)));
    const QString r = rechazoVenta([&] {
        grabarVenta(conn(), venta({linea(QStringLiteral("B"), 1, 5, 9), linea(QStringLiteral("A"), 3, 12, 5)},
                                           Money::pesos(41)));
    });
    EXPECT_TRUE(r.startsWith(kVenderMasQueExistencia)) << r.toStdString();
    EXPECT_EQ(existencia(QStringLiteral("A")), 2);
    EXPECT_EQ(existencia(QStringLiteral("B")), 9);  // the refused sale's other line is rolled back too
    EXPECT_EQ(filas(QStringLiteral("productVenta")), 1);
    EXPECT_EQ(folioProd().toLongLong(), 42);  // the refused sale gave its folio back
    // The refusal leaves no transaction open on the connection.
    EXPECT_FALSE(conn().inTransaction());
}

// Each thread opens its own connection, and the latch releases both saves together. Each sells 3
// of 10, leaving 4, and takes the folios after 41. Completion order is free, so the folios are
// sorted before comparing.
TEST_P(VentaProductosTest, TwoStationsAtOnceGetFolios42And43AndLeaveFourOfTen) {
    producto(QStringLiteral("A"), QStringLiteral("PLUMA"), 1, 10, 12);
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, folioProd) VALUES (1, 41)"));
    std::latch salida(2);
    std::vector<std::string> fallas(2);
    std::vector<qint64> folios(2);
    std::vector<std::thread> hilos;
    const VentaProductos v = venta({linea(QStringLiteral("A"), 3, 12, 10)}, Money::pesos(36));
    for (int caja = 0; caja < 2; ++caja)
        hilos.emplace_back([&, caja] {
            try {
                auto c = openAnother();
                salida.arrive_and_wait();
                folios[caja] = grabarVenta(*c, v).folio;
            } catch (const std::exception& e) {
                // A failure is kept as text so both threads are still joined and compared against
                // empty strings.
                fallas[caja] = e.what();
            }
        });
    for (auto& h : hilos) h.join();
    EXPECT_EQ(fallas, (std::vector<std::string>{"", ""}));
    std::sort(folios.begin(), folios.end());
    EXPECT_EQ(folios, (std::vector<qint64>{42, 43}));
    EXPECT_EQ(existencia(QStringLiteral("A")), 4);
    EXPECT_EQ(folioProd().toLongLong(), 43);
}

// A sale of 2 and a stock-in of 3 run at once on separate connections. Neither may overwrite the
// other's change to the stock of 7.
TEST_P(VentaProductosTest, ASaleDuringAStockInKeepsBoth) {
    producto(QStringLiteral("A"), QStringLiteral("PLUMA"), 1, 7, 12);
    std::latch salida(2);
    std::vector<std::string> fallas(2);
    const VentaProductos v = venta({linea(QStringLiteral("A"), 2, 12, 7)}, Money::pesos(24));
    IngresoProducto i{QStringLiteral("A"), 1,
                      {.usuario = 5, .puesto = rol::kAdministrador, .pc = QStringLiteral("ALMACEN"), .ip = QStringLiteral("10.0.0.8"),
                       .fecha = test::kHoyProductos, .hora = test::kHoraProductos},
                      3};
    std::thread venta([&] {
        try {
            auto c = openAnother();
            salida.arrive_and_wait();
            grabarVenta(*c, v);
        } catch (const std::exception& e) {
            fallas[0] = e.what();
        }
    });
    std::thread ingreso([&] {
        try {
            auto c = openAnother();
            salida.arrive_and_wait();
            grabarIngresoProducto(*c, i);
        } catch (const std::exception& e) {
            fallas[1] = e.what();
        }
    });
    venta.join();
    ingreso.join();
    EXPECT_EQ(fallas, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(existencia(QStringLiteral("A")), 8);  // 7 - 2 + 3
}

// The line of 1,000,000 units has a seven-digit quantity. DibujarTicketProductos throws
// TicketSinEspacio inside the callback, so the sale is rolled back: stock, rows and folio 7 are
// untouched, and nothing reaches the recorder.
TEST_P(VentaProductosTest, ALineThatCannotBeLaidOutRollsTheSaleBack) {
    producto(QStringLiteral("A"), QStringLiteral("PLUMA"), 1, 2000000, 1);
    conn().exec(QStringLiteral("INSERT INTO folios (bdplan, folioProd) VALUES (1, 7)"));
    // The recorder captures the documents the printer sends, for the count checked at the end.
    print::ScopedRecorder grabadora;
    // A failure of the ticket, not a refusal of the sale.
    QString r = QStringLiteral("(sin falla)");
    try {
        print::Printer p;
        grabarVenta(conn(), venta({linea(QStringLiteral("A"), 1000000, 1, 2000000)}, Money::pesos(1000000)),
                             [&](const ResultadoVentaProductos& g) {
                                 DibujarTicketProductos(p, *g.razon, {g.folio, g.lineas, g.total, g.efectivo, g.cambio,
                                                                      test::kHoyProductos, QStringLiteral("X")});
                             });
    } catch (const TicketSinEspacio& e) {
        r = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(r.contains(QStringLiteral("no cabe en el ticket"))) << r.toStdString();
    EXPECT_EQ(existencia(QStringLiteral("A")), 2000000);
    EXPECT_EQ(filas(QStringLiteral("productVenta")), 0);
    EXPECT_EQ(folioProd().toLongLong(), 7);
    EXPECT_EQ(grabadora->count(), 0);
}

// Every refusal here must leave the stock at 10, write no sale row and create no folios row.
TEST_P(VentaProductosTest, RefusalsWriteNothing) {
    producto(QStringLiteral("A"), QStringLiteral("PLUMA"), 1, 10, 12);
    // The products role does not sell; neither does a cashier below employee 400.
    for (const auto& [puesto, usuario] : {std::pair{14, 500}, std::pair{100, 27}, std::pair{700, 500}}) {
        VentaProductos v = venta({linea(QStringLiteral("A"), 1, 12)}, Money::pesos(12));
        v.estacion.puesto = test::rolNumero(puesto);
        v.estacion.usuario = usuario;
        EXPECT_EQ(rechazoVenta([&] { grabarVenta(conn(), v); }), kSinPermiso) << puesto;
    }
    // 23 pesos of cash is below the 2 × 12 = 24 total.
    EXPECT_EQ(rechazoVenta([&] { grabarVenta(conn(), venta({linea(QStringLiteral("A"), 2, 12)}, Money::pesos(23))); }),
              QStringLiteral("¡¡¡El importe tiene que ser mayor o igual al total a pagar!!!"));
    // A sale with no lines is refused; its exact text is not checked.
    EXPECT_NE(rechazoVenta([&] { grabarVenta(conn(), venta({}, Money::pesos(1))); }), QStringLiteral("(sin rechazo)"));
    // A price below nothing, or beyond what the column holds, whatever the window showed.
    EXPECT_EQ(rechazoVenta([&] { grabarVenta(conn(), venta({linea(QStringLiteral("A"), 1, -50)}, Money::pesos(0))); }),
              QStringLiteral("El precio de A: no puede ser negativo. No se grabó nada."));
    // A key with an apostrophe is only a key: bound, and not in the stock.
    const QString r = rechazoVenta(
        [&] { grabarVenta(conn(), venta({linea(QStringLiteral("A' OR '1'='1"), 1, 12)}, Money::pesos(12))); });
    // The quoted key is bound as a parameter, so it matches no stock row and is refused as selling
    // more than the stock.
    EXPECT_TRUE(r.startsWith(kVenderMasQueExistencia)) << r.toStdString();
    EXPECT_EQ(existencia(QStringLiteral("A")), 10);
    EXPECT_EQ(filas(QStringLiteral("productVenta")), 0);
    // Still null: no refused sale created or advanced the counter.
    EXPECT_TRUE(folioProd().isNull());
}

TEST_P(VentaProductosTest, TheTicketSetsItsColumnsAndSkipsEmptyCampusLines) {
    // ln03 is emptied and ln14 nulled to check that both are skipped. ln05 and ln18 get printable
    // text.
    conn().exec(QStringLiteral("UPDATE razon SET ln03 = '', ln05 = 'TEL. 33 1234', ln14 = NULL, ln18 = 'VUELVA PRONTO' "
                               "WHERE bdplan = 1"));
    producto(QStringLiteral("C1"), QStringLiteral("CUADERNO PROFESIONAL"), 1, 10, 45);
    producto(QStringLiteral("P7"), QStringLiteral("PLUMA"), 1, 10, 12);
    print::ScopedRecorder grabadora;
    print::Printer p;
    const ResultadoVentaProductos r = grabarVenta(
        conn(), venta({linea(QStringLiteral("C1"), 3, 45, 10, QStringLiteral("CUADERNO PROFESIONAL")),
                       linea(QStringLiteral("P7"), 2, 12, 10, QStringLiteral("PLUMA"))},
                      Money::centavos(20050)),
        [&](const ResultadoVentaProductos& g) {
            DibujarTicketProductos(p, *g.razon, {g.folio, g.lineas, g.total, g.efectivo, g.cambio, test::kHoyProductos,
                                                 QStringLiteral("MARTA CAJERA")});
        });
    EXPECT_EQ(grabadora->count(), 0);  // drawn, not sent: the caller sends it after the commit
    // endDoc is what sends the page.
    p.endDoc();
    ASSERT_EQ(grabadora->count(), 1);
    // 200.50 − 159.00 = 41.50.
    EXPECT_EQ(r.cambio, Money::centavos(4150));
    // Empty campus lines take no row; the folio ends at 31, the amounts at 29.
    const QStringList esperado{
        QStringLiteral("0.00|  INSTITUTO VELMORA"),
        QStringLiteral("1.00|             PLANTEL 1"),
        QStringLiteral("1.70|           TEL. 33 1234"),
        QStringLiteral("2.40|============================="),
        QStringLiteral("3.10|                       Folio: 1"),
        QStringLiteral("4.10|  DESCRIP.     CANT. PRECIO  IMP."),
        QStringLiteral("5.10|CUADERNO PROFESIO  3     45      135"),
        QStringLiteral("6.10|PLUMA              2     12      24"),
        QStringLiteral("7.10|          TOTAL --->  $159.00"),
        QStringLiteral("8.10|-----------------------------"),
        QStringLiteral("9.10|       Efectivo --->  $200.50"),
        QStringLiteral("10.10|         Cambio --->   $41.50"),
        QStringLiteral("11.80|(CIENTO CINCUENTA Y NUEVE PESOS 00/100 M.N.)"),
        QStringLiteral("12.80|============================="),
        QStringLiteral("13.50|        lunes, 10-marzo-2025"),
        QStringLiteral("14.20|GRACIAS POR SU PAGO"),
        QStringLiteral("14.90|       Atendio: MARTA CAJERA"),
        QStringLiteral("15.60|           VUELVA PRONTO"),
    };
    // Each recorded item reads as "row|text", where the row is its vertical position.
    EXPECT_EQ(print::cellLines(grabadora->lastPage()), esperado);
    const print::Page& pagina = grabadora->lastPage();
    const print::TextItem* total = pagina.find(QStringLiteral("$159.00"));
    ASSERT_TRUE(total);
    // "$159.00" is seven characters, so its start plus 7 is column 29, the width of the 29 '='
    // rules.
    EXPECT_DOUBLE_EQ(total->cells.x() + 7, 29);  // the amounts end where the rules end
    EXPECT_EQ(pagina.findStartingWith(QStringLiteral("CUADERNO"))->size, 7.8);
}

// N is catalogued but stocked nowhere. A has 7 at campus 2.
TEST_P(VentaProductosTest, AStockInCreatesTheRowAtPriceZeroOrAddsToIt) {
    producto(QStringLiteral("N"), QStringLiteral("NUEVO"), 1, -1);
    producto(QStringLiteral("A"), QStringLiteral("PLUMA"), 2, 7, 12);
    IngresoProducto i{QStringLiteral("N"), 2,
                      {.usuario = 5, .puesto = rol::kAdministrador, .pc = QStringLiteral("CAJA-01"), .ip = QStringLiteral("10.0.0.7"),
                       .fecha = test::kHoyProductos, .hora = test::kHoraProductos},
                      10};
    // N has no stock row at campus 2, so one is created with the 10 received and a zero price.
    EXPECT_EQ(grabarIngresoProducto(conn(), i), 10);
    EXPECT_EQ(existencia(QStringLiteral("N"), 2), 10);
    EXPECT_EQ(LeerExistencia(conn(), QStringLiteral("N"), 2)->precio, Money());
    i.clave = QStringLiteral("A");
    i.cantidad = 3;
    // A's 7 plus 3 is 10, and its price of 12 is kept.
    EXPECT_EQ(grabarIngresoProducto(conn(), i), 10);
    EXPECT_EQ(LeerExistencia(conn(), QStringLiteral("A"), 2)->precio, Money::pesos(12));
    // Ordered by id, so the first log row is N's entry of 10.
    const db::Recordset log = conn().query(QStringLiteral(
        "SELECT idProduct, idPlantel, idUsuario, cantidad, strIP, strPC, fecha, hora FROM ProductIngresa ORDER BY id"));
    ASSERT_EQ(log.recordCount(), 2);
    EXPECT_EQ(log.toInt(QStringLiteral("idPlantel")), 2);
    EXPECT_EQ(log.toInt(QStringLiteral("idUsuario")), 5);
    EXPECT_EQ(log.toInt(QStringLiteral("cantidad")), 10);
    EXPECT_EQ(log.text(QStringLiteral("strIP")), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(log.date(QStringLiteral("fecha")), test::kHoyProductos);
    EXPECT_EQ(log.time(QStringLiteral("hora")), test::kHoraProductos);
    // Nothing of the other campus moved.
    EXPECT_FALSE(LeerExistencia(conn(), QStringLiteral("N"), 1));
}

// The sale and the stock-in ask the role of the station they are given: one
// that names no operator is refused in the administrator's role too, and no
// stock, folio or row moves.
TEST_P(VentaProductosTest, AStationWithoutAnOperatorSellsAndReceivesNothing) {
    producto(QStringLiteral("A"), QStringLiteral("PLUMA"), 1, 7, 12);
    // The counter is read before the loop so it can be compared unchanged afterwards.
    const QVariant folio = folioProd();
    // Each station without an operator is derived from the session's own station, which keeps the
    // administrator role.
    for (const auto& c : test::EstacionesSinOperador(venta({}, Money()).estacion)) {
        SCOPED_TRACE(c.nombre);
        VentaProductos v = venta({linea(QStringLiteral("A"), 1, 12)}, Money::pesos(12));
        v.estacion = c.estacion;
        EXPECT_EQ(rechazoVenta([&] { grabarVenta(conn(), v); }), kSinPermiso);
        const IngresoProducto i{QStringLiteral("A"), 1, c.estacion, 3};
        EXPECT_EQ(rechazoVenta([&] { grabarIngresoProducto(conn(), i); }), kSinPermiso);
    }
    EXPECT_EQ(existencia(QStringLiteral("A")), 7);
    EXPECT_EQ(folioProd(), folio);
    EXPECT_EQ(filas(QStringLiteral("productVenta")), 0);
    EXPECT_EQ(filas(QStringLiteral("ProductIngresa")), 0);
}

// User 27 with roles 14, 100 and 800 is refused. The products role with user 500 is accepted.
TEST_P(VentaProductosTest, AStockInIsRefusedForOtherRolesAndOutOfRangeQuantities) {
    producto(QStringLiteral("A"), QStringLiteral("PLUMA"), 1, 7, 12);
    IngresoProducto i{QStringLiteral("A"), 1,
                      {.usuario = 27, .puesto = rol::kAdministrador, .fecha = test::kHoyProductos, .hora = test::kHoraProductos}, 3};
    for (const auto& [puesto, usuario] : {std::pair{14, 27}, std::pair{100, 500}, std::pair{800, 500}}) {
        i.estacion.puesto = test::rolNumero(puesto);
        i.estacion.usuario = usuario;
        EXPECT_EQ(rechazoVenta([&] { grabarIngresoProducto(conn(), i); }), kSinPermiso) << puesto;
    }
    i.estacion.puesto = rol::kProductos;
    i.estacion.usuario = 500;
    // 7 + 3 = 10.
    EXPECT_EQ(grabarIngresoProducto(conn(), i), 10);
    // Zero, negative, and one over 32767 are refused with the same message.
    for (qint32 q : {0, -3, 32768}) {
        i.cantidad = q;
        EXPECT_EQ(rechazoVenta([&] { grabarIngresoProducto(conn(), i); }), kCantidadMayorACero) << q;
    }
    // Stock is 32-bit: a stock-in that would pass it is refused whole.
    fixture().exec(QStringLiteral("UPDATE productExitencia SET existencia = 2147483600"));
    // 2147483600 + 100 = 2147483700, which is past 2147483647, so the stock and the single log row
    // stay as they were.
    i.cantidad = 100;
    EXPECT_NE(rechazoVenta([&] { grabarIngresoProducto(conn(), i); }), QStringLiteral("(sin rechazo)"));
    EXPECT_EQ(existencia(QStringLiteral("A")), 2147483600);
    EXPECT_EQ(filas(QStringLiteral("ProductIngresa")), 1);
}

// B has 3 at campus 1, A has 0 there, C is stocked only at campus 2, and D has no stock row.
TEST_P(VentaProductosTest, TheListsOfferStockAtTheCampusOrTheWholeCatalogue) {
    producto(QStringLiteral("B"), QStringLiteral("BORRADOR"), 1, 3);
    producto(QStringLiteral("A"), QStringLiteral("ACUARELAS"), 1, 0);
    producto(QStringLiteral("C"), QStringLiteral("COMPAS"), 2, 5);
    producto(QStringLiteral("D"), QStringLiteral("DADO"), 1, -1);
    // Only B is listed: a zero stock is not offered, and other campuses' stock is not counted.
    EXPECT_EQ(ProductosConExistencia(conn(), 1), (QList<Producto>{{QStringLiteral("B"), QStringLiteral("BORRADOR")}}));
    // The catalogue lists all four products whatever their stock.
    EXPECT_EQ(CatalogoProductos(conn()).size(), 4);
    EXPECT_EQ(CatalogoProductos(conn()).first().descripcion, QStringLiteral("ACUARELAS"));
    const QList<PlantelProducto> p = PlantelesProductos(conn());
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p.at(0).nombre, QStringLiteral("PLANTEL 1"));
}
