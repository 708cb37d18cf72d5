// The demo's products and course manuals: in stock at both campuses, so that
// the point of sale and the hand-out can be tried on fresh demo data.
#include "products/manuales.h"
#include "products/productos.h"
#include "server/demo.h"
#include "support/dbtest.h"
#include "support/grabar.h"
#include "tuition/registro.h"

using namespace kelba;

class DemoProductosTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        tuition::RegistrarDemo();
        server::cargarDemo(conn(), kHoy);
        server::cargarDemo(conn(), kHoy);  // a second load adds no stock
    }
    static inline const QDate kHoy{2025, 3, 10};
};
KELBA_DB_TEST_SUITE(DemoProductosTest);

TEST_P(DemoProductosTest, ProductsAreOnSaleAtBothCampuses) {
    for (int plantel : {1, 2}) {
        const QList<products::Producto> l = products::ProductosConExistencia(conn(), plantel);
        ASSERT_EQ(l.size(), 4) << plantel;
        for (const products::Producto& p : l) {
            const auto e = products::LeerExistencia(conn(), p.clave, plantel);
            ASSERT_TRUE(e) << p.clave.toStdString();
            EXPECT_GT(e->existencia, 0) << p.clave.toStdString();
            EXPECT_GT(e->precio, Money()) << p.clave.toStdString();
        }
    }
    const auto tijera = products::LeerExistencia(conn(), QStringLiteral("TIJ-6"), 1);
    ASSERT_TRUE(tijera);
    EXPECT_EQ(tijera->existencia, 10);
    EXPECT_EQ(tijera->precio, Money::pesos(350));
    // The stock came in by the stock-in log, as the window writes it.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SUM(cantidad) FROM ProductIngresa WHERE idProduct = 'TIJ-6'")).toInt(), 18);

    // A sale of two takes them from the campus's stock.
    products::VentaProductos v;
    v.estacion = {.usuario = 1, .puesto = rol::kAdministrador, .plantel = 1, .fecha = kHoy, .hora = QTime(10, 0)};
    v.lineas << products::LineaVenta{QStringLiteral("TIJERA PROFESIONAL DE CORTE 6 PULGADAS"), QStringLiteral("TIJ-6"), 2,
                                     Money::pesos(350), 10};
    v.efectivo = Money::pesos(700);
    const products::ResultadoVentaProductos r =
        test::grabar(conn(), [&](db::SaveTx& t) { return products::GrabarVentaProductos(t, v); });
    EXPECT_EQ(r.total, Money::pesos(700));
    EXPECT_EQ(products::LeerExistencia(conn(), QStringLiteral("TIJ-6"), 1)->existencia, 8);
}

TEST_P(DemoProductosTest, ManualsAreInStockAtBothCampuses) {
    struct Caso {
        const char* clave;
        int plantel;
        qint64 existencia;
    };
    for (const Caso& c : {Caso{"COM01", 1, 30}, Caso{"ING01", 1, 25}, Caso{"BEL01", 2, 10}, Caso{"COM02", 2, 20}}) {
        const products::ManualAceptado m = products::AceptarManual(conn(), QString::fromLatin1(c.clave), c.plantel);
        EXPECT_EQ(m.existencia, c.existencia) << c.clave;
        EXPECT_FALSE(m.manual.modulo.isEmpty()) << c.clave;
    }
    // The books sold count in the book-sale deposits; the beauty manual is not one.
    EXPECT_TRUE(products::BuscarManual(conn(), QStringLiteral("COM01"))->venta);
    EXPECT_FALSE(products::BuscarManual(conn(), QStringLiteral("BEL01"))->venta);
}
