// The products' and manuals' saves whose commit's answer is lost (the
// database layer's hook, on both backends): not recorded, they say that
// nothing was and the stock is as it was; recorded, they return as after any
// commit.
#include "productos_fixture.h"
#include "support/respuesta_perdida.h"

using namespace kelba;
using namespace kelba::products;

namespace {
class RespuestaPerdidaProductosTest : public test::ProductosBase {};
KELBA_DB_TEST_SUITE(RespuestaPerdidaProductosTest);
}  // namespace

TEST_P(RespuestaPerdidaProductosTest, ASaleAndAStockEntryWhoseAnswerWasLostSayWhatTheServerHolds) {
    producto(QStringLiteral("A"), QStringLiteral("PLUMA"), 1, 10, 12);
    const VentaProductos v = venta({linea(QStringLiteral("A"), 2, 12)}, Money::pesos(24));
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabarVenta(conn(), v); }, QStringLiteral("la venta de productos de $24.00"));
    EXPECT_EQ(existencia(QStringLiteral("A")), 10);
    EXPECT_EQ(filas(QStringLiteral("productVenta")), 0);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return grabarVenta(conn(), v); }).folio, 1);
    EXPECT_EQ(existencia(QStringLiteral("A")), 8);

    const IngresoProducto i{QStringLiteral("A"), 1, estacionActual(), 5};
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabarIngresoProducto(conn(), i); }, QStringLiteral("la entrada de 5 piezas del producto A al plantel 1"));
    EXPECT_EQ(existencia(QStringLiteral("A")), 8);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return grabarIngresoProducto(conn(), i); }), 13);
    EXPECT_EQ(existencia(QStringLiteral("A")), 13);
}

TEST_P(RespuestaPerdidaProductosTest, AManualsHandOutAndEntryWhoseAnswerWasLostSayWhatTheServerHolds) {
    test::alumno(bd(), {.cred = QStringLiteral("250301A01")});
    manual(QStringLiteral("M1"), QStringLiteral("WORD"));
    const IngresoManual entrada{QStringLiteral("M1"), 3, estacionActual()};
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabarIngresoManual(conn(), entrada); }, QStringLiteral("la entrada de 3 manuales M1"));
    EXPECT_EQ(filas(QStringLiteral("ingresos")), 0);
    test::GrabadaConRespuestaPerdida(conn(), [&] { grabarIngresoManual(conn(), entrada); });
    EXPECT_EQ(filas(QStringLiteral("ingresos")), 1);

    const EgresoManual u = unidad(QStringLiteral("M1"), QStringLiteral("250301A01"));
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabarEgresoManual(conn(), u); }, QStringLiteral("la entrega del manual M1 a 250301A01"));
    EXPECT_EQ(filas(QStringLiteral("egresos")), 0);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return grabarEgresoManual(conn(), u); }), 2);
    EXPECT_EQ(filas(QStringLiteral("egresos")), 1);
}

// Two saves alike in one second (the clock pinned, the same station): the
// second lost before its commit is not recorded while the first's rows stand
// (its folio free, the stock what the books hold); lost after it, it is found
// as its own, with its own folio and stock.
TEST_P(RespuestaPerdidaProductosTest, TwoSalesAndTwoStockEntriesAlikeInOneSecondAreToldApart) {
    producto(QStringLiteral("A"), QStringLiteral("PLUMA"), 1, 10, 12);
    const VentaProductos v = venta({linea(QStringLiteral("A"), 2, 12)}, Money::pesos(24));
    ASSERT_EQ(grabarVenta(conn(), v).folio, 1);
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabarVenta(conn(), v); }, QStringLiteral("la venta de productos de $24.00"));
    EXPECT_EQ(filas(QStringLiteral("productVenta")), 1);
    EXPECT_EQ(folioProd().toInt(), 1);
    EXPECT_EQ(existencia(QStringLiteral("A")), 8);
    const ResultadoVentaProductos r =
        test::GrabadaConRespuestaPerdida(conn(), [&] { return grabarVenta(conn(), v); });
    EXPECT_EQ(r.folio, 2);
    EXPECT_EQ(r.total, Money::pesos(24));
    EXPECT_EQ(filas(QStringLiteral("productVenta")), 2);
    EXPECT_EQ(existencia(QStringLiteral("A")), 6);

    const IngresoProducto i{QStringLiteral("A"), 1, estacionActual(), 5};
    ASSERT_EQ(grabarIngresoProducto(conn(), i), 11);
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabarIngresoProducto(conn(), i); }, QStringLiteral("la entrada de 5 piezas del producto A al plantel 1"));
    EXPECT_EQ(filas(QStringLiteral("ProductIngresa")), 1);
    EXPECT_EQ(existencia(QStringLiteral("A")), 11);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return grabarIngresoProducto(conn(), i); }), 16);
    EXPECT_EQ(filas(QStringLiteral("ProductIngresa")), 2);
    EXPECT_EQ(existencia(QStringLiteral("A")), 16);
}

TEST_P(RespuestaPerdidaProductosTest, TwoEntriesAndTwoSalesOfAManualAlikeInOneSecondAreToldApart) {
    manual(QStringLiteral("M1"), QStringLiteral("WORD"));
    const IngresoManual entrada{QStringLiteral("M1"), 3, estacionActual()};
    grabarIngresoManual(conn(), entrada);
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabarIngresoManual(conn(), entrada); }, QStringLiteral("la entrada de 3 manuales M1"));
    EXPECT_EQ(filas(QStringLiteral("ingresos")), 1);
    EXPECT_EQ(ExistenciaManual(conn(), QStringLiteral("M1"), 1), 3);
    test::GrabadaConRespuestaPerdida(conn(), [&] { grabarIngresoManual(conn(), entrada); });
    EXPECT_EQ(filas(QStringLiteral("ingresos")), 2);
    EXPECT_EQ(ExistenciaManual(conn(), QStringLiteral("M1"), 1), 6);

    // Sold to one buyer twice: a sale may be made again.
    const EgresoManual u = unidad(QStringLiteral("M1"), QStringLiteral("JUAN PEREZ GOMEZ"), true);
    ASSERT_EQ(grabarEgresoManual(conn(), u), 5);
    test::NoGrabadaConRespuestaPerdida(
        conn(), [&] { grabarEgresoManual(conn(), u); }, QStringLiteral("la entrega del manual M1 a JUAN PEREZ GOMEZ"));
    EXPECT_EQ(filas(QStringLiteral("egresos")), 1);
    EXPECT_EQ(ExistenciaManual(conn(), QStringLiteral("M1"), 1), 5);
    EXPECT_EQ(test::GrabadaConRespuestaPerdida(conn(), [&] { return grabarEgresoManual(conn(), u); }), 4);
    EXPECT_EQ(filas(QStringLiteral("egresos")), 2);
}

// A book-sale deposit whose answer is lost: not recorded, it says so and no
// row is there; recorded, it returns as after any commit. Two deposits alike
// in one second: the second lost before its commit is not recorded while
// the first stands; lost after it, it is found as its own.
TEST_P(RespuestaPerdidaProductosTest, ADepositWhoseAnswerWasLostSaysWhatTheServerHolds) {
    const Deposito d = LeerDeposito(QDate(2025, 3, 7), QStringLiteral("12"), QStringLiteral("150"), QStringLiteral("1800"));
    const QString que = QStringLiteral("el depósito de libros de $1,800.00 del plantel 1");
    const auto depositar = [&] { grabarDeposito(conn(), d, estacionActual()); };
    test::NoGrabadaConRespuestaPerdida(conn(), depositar, que);
    EXPECT_EQ(filas(QStringLiteral("depositoslib")), 0);
    test::GrabadaConRespuestaPerdida(conn(), depositar);
    EXPECT_EQ(filas(QStringLiteral("depositoslib")), 1);
    test::NoGrabadaConRespuestaPerdida(conn(), depositar, que);
    EXPECT_EQ(filas(QStringLiteral("depositoslib")), 1);
    test::GrabadaConRespuestaPerdida(conn(), depositar);
    EXPECT_EQ(filas(QStringLiteral("depositoslib")), 2);
}
