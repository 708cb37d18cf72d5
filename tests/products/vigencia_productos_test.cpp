// What the products' and manuals' saves keep for a look after a lost answer:
// each one run for real, its kind's look-up built from the data it kept
// finds its work while its rows are in the books, and nothing once they were
// taken out. The same saves with their COMMIT delivered late
// (support/commit_tardio.h).
#include "productos_fixture.h"

#include "support/commit_tardio.h"

using namespace kelba;
using namespace kelba::products;

namespace {
// Its rows taken out of the books (no window undoes these works).
std::function<void(const test::Guardado&)> borrar(db::Connection& c, const QString& tabla, const QString& donde) {
    return [&c, tabla, donde](const test::Guardado&) { c.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabla, donde)); };
}

class VigenciaProductosTest : public test::ProductosBase {
protected:
    QList<test::CasoVigencia> casos() {
        test::alumno(bd(), {.cred = QStringLiteral("250301A01")});
        manual(QStringLiteral("M1"), QStringLiteral("WORD"));
        recibido(QStringLiteral("M1"), 4);
        producto(QStringLiteral("A"), QStringLiteral("PLUMA"), 1, 10, 12);
        producto(QStringLiteral("B"), QStringLiteral("LAPIZ"), 1, 10, 5);
        const auto con = [&](auto cuerpo) { return [this, cuerpo] { return test::grabarGuardando(bd(), cuerpo); }; };
        const Deposito deposito =
            LeerDeposito(QDate(2025, 3, 7), QStringLiteral("12"), QStringLiteral("150"), QStringLiteral("1800"));
        const VentaProductos v = venta({linea(QStringLiteral("A"), 2, 12), linea(QStringLiteral("B"), 1, 5)}, Money::pesos(30));
        return {
            {"a manual handed out", &kObraEntregaManual,
             con([=, this](db::SaveTx& t) { return GrabarEgresoManual(t, unidad(QStringLiteral("M1"), QStringLiteral("250301A01"))); }),
             borrar(bd(), QStringLiteral("egresos"), QStringLiteral("clavman = 'M1'"))},
            {"manuals received", &kObraEntradaManual,
             con([=, this](db::SaveTx& t) { return GrabarIngresoManual(t, {QStringLiteral("M1"), 3, estacionActual()}); }),
             borrar(bd(), QStringLiteral("ingresos"), QStringLiteral("cantidad = 3"))},
            {"a book-sale deposit", &kObraDepositoLibros,
             con([=, this](db::SaveTx& t) { return GrabarDeposito(t, {deposito, estacionActual()}); }),
             borrar(bd(), QStringLiteral("depositoslib"), QStringLiteral("nolib = 12"))},
            {"a sale, one of its lines gone", &kObraVentaProductos,
             con([=, this](db::SaveTx& t) { return GrabarVentaProductos(t, v); }),
             borrar(bd(), QStringLiteral("productVenta"), QStringLiteral("idProduct = 'B'"))},
            {"a stock-in", &kObraEntradaProducto,
             con([=, this](db::SaveTx& t) { return GrabarIngresoProducto(t, {QStringLiteral("A"), 1, estacionActual(), 5}); }),
             borrar(bd(), QStringLiteral("ProductIngresa"), QStringLiteral("idProduct = 'A'"))},
        };
    }
};
KELBA_DB_TEST_SUITE(VigenciaProductosTest);
}  // namespace

TEST_P(VigenciaProductosTest, EachSavesLookUpFindsItsWorkUntilItsRowsAreGone) { test::ComprobarVigencia(bd(), casos()); }

KELBA_COMMIT_TARDIO(VigenciaProductosTest)
